#pragma once

#include "LookAndFeelFollower.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The framework's check box: an image button showing the look and feel's
    check-box picture (ticked while toggled on) followed by a text label.
    It sizes itself to the picture and the text. Message thread only. */
class CheckBox : public juce::Component,
                 public juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** After a click has toggled the box; read the new state from it. */
        virtual void checkBoxChanged (CheckBox* box) = 0;
    };

    static constexpr float defaultFontHeight = 14.0f;

    CheckBox();
    ~CheckBox() override;

    /** A different label (case counts) relays out and repaints; the
        auxiliary text is cleared in every case. */
    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    void setAuxText (const juce::String& newAuxText) { auxText = newAuxText; }
    const juce::String& getAuxText() const noexcept { return auxText; }

    /** Null and present listeners are ignored. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    bool getToggleState() const noexcept { return button->getToggleState(); }
    void setToggleState (bool shouldBeTicked, juce::NotificationType notification);

    /** Puts the button at the left, centred on the height before this call,
        and takes the width of picture, gap and text. */
    void updateLayout();

    juce::ImageButton& getButton() noexcept { return *button; }
    const juce::Font& getFont() const noexcept { return font; }
    int getGap() const noexcept { return gap; }

    /** Under the framework's look and feel: its pictures, font and gap. */
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* clicked) override;
    void buttonStateChanged (juce::Button*) override {}

private:
    juce::Array<Listener*> listeners;
    std::unique_ptr<juce::ImageButton> button;
    juce::String text;
    juce::String auxText;
    juce::Font font { defaultFontHeight };
    int gap = 0;
    LookAndFeelFollower lookAndFeelFollower { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CheckBox)
};
