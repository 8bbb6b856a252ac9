#pragma once

#include "LookAndFeelFollower.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class FileDialogs;
class TextButtonEx;

/** A file path in a rounded field with a "Browse" button beside it that
    opens a dialog for one existing file. A path too wide for the field
    shows its beginning followed by a half-transparent "[...]". The owner
    sets the dialog's title, start and patterns and hands in the dialogs.
    Message thread only. */
class PathComponent : public juce::Component,
                      public juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The user picked a file. */
        virtual void pathChanged (PathComponent* component) = 0;
        /** The user closed the dialog without picking one. */
        virtual void pathChoiceCancelled (PathComponent* component) { juce::ignoreUnused (component); }
    };

    static constexpr float defaultFontHeight = 14.0f;

    PathComponent();
    ~PathComponent() override;

    /** A path naming the same file as the shown one changes nothing;
        otherwise it is shown and, when notify is set, the listeners hear,
        last added first, until one of them shows another path. */
    void setPath (const juce::String& newPath, bool notify);
    const juce::String& getPath() const noexcept { return path; }

    /** Whether two paths name the same file here: exact on file systems
        that tell case apart (Linux), ignoring case elsewhere. */
    static bool isSamePath (const juce::String& a, const juce::String& b);

    /** Null and present listeners are ignored. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Where Browse opens its dialog; null (the default) makes it do nothing.
        The dialogs must outlive this component or be reset first. */
    void setFileDialogs (FileDialogs* dialogs) noexcept { fileDialogs = dialogs; }

    /** Measures the path and the marker again and repaints. */
    void updateTextLayout();

    TextButtonEx& getBrowseButton() noexcept { return *browseButton; }
    juce::Rectangle<int> getFrameArea() const noexcept { return frameArea; }
    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }
    const juce::Font& getFont() const noexcept { return font; }
    int getPathWidth() const noexcept { return pathWidth; }
    int getMarkerWidth() const noexcept { return markerWidth; }

    // The dialog's settings, written by the owning page.
    juce::String chooserTitle;
    juce::File initialLocation;
    juce::String filePatterns;

    void lookAndFeelChanged() override;
    void enablementChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void childBoundsChanged (juce::Component* child) override;
    void buttonClicked (juce::Button* button) override;

private:
    static constexpr int browseButtonStyle = 1;
    static constexpr int frameInset = 4; // above and below the field
    static constexpr int textInset = 4; // left and right inside the field
    static constexpr float cornerSize = 4.0f;
    static constexpr float disabledAlpha = 0.5f;
    static constexpr float markerAlpha = 0.5f;

    void paintFrame (juce::Graphics& g, float alpha);
    void notifyCancelled();

    juce::String path;
    juce::Rectangle<int> frameArea;
    juce::Rectangle<int> textArea;
    std::unique_ptr<TextButtonEx> browseButton;
    juce::Font font { defaultFontHeight };
    int buttonGap = 0;
    int pathWidth = 0;
    int markerWidth = 0;
    const juce::String marker { "[...]" };
    FileDialogs* fileDialogs = nullptr;
    juce::Array<Listener*> listeners;
    LookAndFeelFollower lookAndFeelFollower { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PathComponent)
};
