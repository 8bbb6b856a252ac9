#pragma once

#include "GUIController.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Shows a MIDI note (0 to 127) of its linked parameter as three cells:
    letter, accidental ("#" or "-") and octave, each from its own film strip
    or, without one, as black text on white. Dragging up by 20 pixels raises
    the note by one and writes it to the parameter in a change gesture. The
    cells sit side by side along the top; the display is as wide as the
    three together and as high as the tallest. Disabled or in the off phase
    of blinking, the cells go dark. Message thread only.

    The dashes state and turning the mouse off are not reached from the
    skin: only setDashes() and setMouseEnabled() set them. */
class NoteDisplay : public GUIController,
                    public juce::Component
{
public:
    enum Cell
    {
        letterCell = 0,
        accidentalCell,
        octaveCell,
        numCells
    };

    static constexpr int lowestNote = 0;
    static constexpr int highestNote = 127;
    static constexpr int defaultCellWidth = 10;
    static constexpr int defaultCellHeight = 16;
    static constexpr int pixelsPerStep = 20;
    static constexpr double dragStep = 1.0;
    /** Frames of the notes, tones and octaves strips. */
    static constexpr int cellFrames[numCells] = { 9, 3, 13 };

    explicit NoteDisplay (const juce::String& name);

    /** The parameter's integer value limited to 0..127. */
    void updateFromParameter (Parameter* parameter) override;

    /** Links and actions, then, for a "NoteDisplay" element, the cell size,
        the strips, the position and the size of the cells side by side. */
    void loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                      juce::Component* editor) override;

    int getValue() const noexcept { return value; }
    juce::Rectangle<int> getCellBounds (int cell) const noexcept;

    void setDashes (bool shouldShowDashes);
    bool isShowingDashes() const noexcept { return dashes; }
    void setMouseEnabled (bool shouldBeEnabled) noexcept { mouseEnabled = shouldBeEnabled; }
    bool isMouseEnabled() const noexcept { return mouseEnabled; }

    /** Lit: enabled and not in the off phase of blinking. */
    bool isLit() const noexcept;
    /** What the cell shows when lit: its strip frame and its text. */
    int getLitFrame (int cell) const;
    juce::String getLitText (int cell) const;

    void blink() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    void setShownValue (int newValue);
    void paintCell (juce::Graphics& g, int cell, bool lit) const;

    juce::Image strips[numCells];
    juce::Rectangle<int> cells[numCells];
    bool mouseEnabled = true;
    bool dashes = false;
    int cellWidth = defaultCellWidth;
    int cellHeight = defaultCellHeight;
    double dragStartValue = 0.0;
    bool dragging = false;
    int value = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteDisplay)
};
