#pragma once

#include "LookAndFeelFollower.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A titled group of mutually exclusive options: one image radio button and
    one text line per option inside a rounded frame, the title sitting on the
    frame's top line. Images, fonts and metrics come from the framework's
    look and feel; the group grows to fit its texts but never shrinks below
    the width it was given. Message thread only. */
class RadioButtons : public juce::Component,
                     public juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void radioButtonsChanged (RadioButtons* group) = 0;
    };

    static constexpr float defaultFontHeight = 14.0f;

    RadioButtons (const juce::String& title, const juce::StringArray& items);
    ~RadioButtons() override;

    /** An index outside the options clears the selection (-1). Listeners
        hear of it when notify is set; selectedIndexChanged runs always. */
    void setSelectedIndex (int index, bool notify);
    int getSelectedIndex() const noexcept { return selectedIndex; }

    /** Null and present listeners are ignored. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    int getNumOptions() const noexcept { return items.size(); }
    juce::ImageButton* getButton (int index) const noexcept { return buttons[index]; }

    // Metrics and layout results.
    const juce::Font& getTitleFont() const noexcept { return titleFont; }
    const juce::Font& getItemFont() const noexcept { return itemFont; }
    int getMargin() const noexcept { return margin; }
    int getRowHeight() const noexcept { return rowHeight; }
    int getTextGap() const noexcept { return textGap; }
    juce::Rectangle<int> getTitleArea() const noexcept { return titleArea; }
    juce::Rectangle<int> getFrameArea() const noexcept { return frameArea; }
    int getOptionsTop() const noexcept { return optionsTop; }
    int getTextX() const noexcept { return textX; }
    int getTextWidth() const noexcept { return textWidth; }

    /** After every selection, notified or not. */
    virtual void selectedIndexChanged() {}
    /** After every layout; groups with extra content fix their height here. */
    virtual void updateSize() {}

    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void buttonStateChanged (juce::Button*) override {}

protected:
    /** Tells the listeners, last added first. */
    void notifyListeners();

private:
    static constexpr juce::uint32 frameColour = 0xFF7C7C7C;
    static constexpr juce::uint32 titleBackgroundColour = 0xFFC5C5C5; // the option pages' grey

    void updateLayout();

    juce::String title;
    juce::StringArray items;
    juce::OwnedArray<juce::ImageButton> buttons;
    int selectedIndex = -1;
    juce::Font titleFont { defaultFontHeight };
    juce::Font itemFont { defaultFontHeight };
    int titleIndent = 0;
    int titlePadding = 0;
    int indent = 0;
    int margin = 0;
    int rowHeight = 0;
    float cornerSize = 0.0f;
    int textGap = 0;
    juce::Rectangle<int> titleArea;
    juce::Rectangle<int> frameArea;
    int optionsTop = 0;
    int textX = 0;
    int textWidth = 0;
    juce::Array<Listener*> listeners;
    LookAndFeelFollower lookAndFeelFollower { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RadioButtons)
};
