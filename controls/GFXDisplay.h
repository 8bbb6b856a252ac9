#pragma once

#include "GUIController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class GFXDisplay;

/** Told when the user finished editing a display and its text changed. */
class GFXDisplayListener
{
public:
    virtual ~GFXDisplayListener() = default;
    virtual void displayTextChanged (GFXDisplay* display) = 0;
    /** An edit began on the text the display shows now: when the user
        starts one, and again when a parameter update replaced the text
        being edited. What the edit will change is what shows now. */
    virtual void displayEditStarted (GFXDisplay*) {}
};

/** One line of text drawn from a bitmap font, in fixed-width cells, and
    edited in place: gaining the focus starts an edit, Return, Escape or a
    focus loss ends it, and only then do the display listeners hear of a
    change. While editing inside a window the display lifts itself into a
    window of its own inside the editor's window (its top-level component's),
    over the same place, so that it gets the keys inside a host's window; it
    moves and hides with the editor and the host's window stays the window
    manager's active one (Alt+F4 acts on it). The edit ends, as with a focus
    loss, when its parent window is hidden, re-parented or deleted, so that
    no window is left behind.

    The font image is one column of cells, glyphWidth (the image width) by
    fontHeight: the glyphs of firstASCII ... lastASCII, then the same glyphs
    in their caret form. Message thread only. */
class GFXDisplay : public GUIController,
                   public juce::Component,
                   public juce::Timer
{
public:
    static constexpr int defaultGlyphWidth = 8;
    static constexpr int defaultFirstASCII = ' ';
    static constexpr int defaultLastASCII = 160;

    explicit GFXDisplay (const juce::String& name);
    ~GFXDisplay() override;

    /** Shows the text; listeners are not told. */
    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }
    /** What paint draws: the text, or nothing in the blink off phase. */
    const juce::String& getShownText() const noexcept { return shownText; }

    /** Loads the embedded image as the font; nothing changes when it does
        not load. */
    void setFontImage (const juce::String& resourceName);
    /** The same with an image at hand; a null image changes nothing. */
    void setFontImage (const juce::Image& image);
    /** Glyph width, last code and glyph count from the font image. */
    void computeGlyphMetrics();

    /** Appends the listener (duplicates are kept). */
    void addDisplayListener (GFXDisplayListener* listener);

    /** Shows the parameter's text; during an edit the text being edited is
        replaced by it and the edit starts over on it. */
    void updateFromParameter (Parameter* parameter) override;
    void loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                      juce::Component* editor) override;

    /** No text in the blink off phase. */
    void blink() override;

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void colourChanged() override;
    void lookAndFeelChanged() override;
    /** Caret blink step. */
    void timerCallback() override;

    bool isEditing() const noexcept { return editing; }
    /** The text the current edit started from. */
    const juce::String& getTextBeforeEditing() const noexcept { return textBeforeEditing; }
    int getCaretPosition() const noexcept { return caretPosition; }
    int getScrollOffset() const noexcept { return scrollOffset; }
    int getGlyphWidth() const noexcept { return glyphWidth; }
    int getFontHeight() const noexcept { return fontHeight; }
    int getFirstASCII() const noexcept { return firstASCII; }
    int getLastASCII() const noexcept { return lastASCII; }
    int getGlyphCount() const noexcept { return glyphCount; }

    /** Whole cells across the width; 0 when a cell has no width. */
    int getNumCells() const noexcept;

protected:
    /** A value from the parameter: shown now; during an edit it replaces
        the text being edited. */
    void showParameterText (const juce::String& newText);

private:
    class ParentWatcher;

    /** Caret at the end of the text, the listeners told that an edit began. */
    void beginEditOfText();
    void finishEditing();
    void updateOpacity();
    void liftIntoOwnWindow();
    void returnToParent();
    void updateScrollOffset();
    void restartCaret();
    /** Last added first. */
    void notifyDisplayListeners (void (GFXDisplayListener::*callback) (GFXDisplay*));
    int glyphRowFor (juce::juce_wchar character) const noexcept;
    juce::Rectangle<int> getCellBounds (int cell) const noexcept;

    juce::Image fontImage;
    int glyphWidth = defaultGlyphWidth;
    int fontHeight = 0;
    int firstASCII = defaultFirstASCII;
    int lastASCII = defaultLastASCII;
    int glyphCount = 0;
    bool caretVisible = false;
    int caretPosition = 0;
    int scrollOffset = 0;
    juce::Array<GFXDisplayListener*> displayListeners;
    juce::String shownText;
    juce::String textBeforeEditing;
    juce::Component::SafePointer<juce::Component> savedParent;
    juce::Rectangle<int> savedBounds;
    juce::String text;

    bool editing = false;
    bool liftedOut = false;
    // Set while moving between the parent and its own window: the toolkit's own
    // focus moves then are not the user's.
    bool reparenting = false;
    // Defined with the editing code, which alone makes watchers.
    struct ParentWatcherDeleter
    {
        void operator() (ParentWatcher*) const;
    };
    std::unique_ptr<ParentWatcher, ParentWatcherDeleter> parentWatcher;

    JUCE_DECLARE_NON_COPYABLE (GFXDisplay)
};
