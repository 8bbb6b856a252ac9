#pragma once

#include "LookAndFeelFollower.h"
#include "OnScreenTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The one-line message bar under the editor's skin. A message replaces the
    shown one only when its text differs and the shown priority is not
    higher; lower ones are dropped, not queued. A timeout clears the bar;
    it counts only while the bar is on screen. Message thread only. */
class StatusBar : public juce::Component
{
public:
    enum ColourIds
    {
        backgroundColourId = 0x0F004001,
        textColourId = 0x0F004002
    };

    StatusBar();

    /** Shows text unless it is already shown or a higher priority is shown;
        a positive timeout (re)starts the clearing timer, else stops it. */
    void showMessage (const juce::String& newText, int newPriority, int timeoutMs);

    /** Priority 0; an empty bar. */
    void clearMessage();

    const juce::String& getText() const noexcept { return text; }
    int getPriority() const noexcept { return priority; }
    const juce::Font& getFont() const noexcept { return font; }

    /** A timeout is pending (it counts while the bar is shown). */
    bool isTimeoutRunning() const noexcept { return timeout.isRequested(); }
    int getTimeoutMs() const noexcept { return timeout.getPeriod(); }
    /** The timeout's timer runs now: pending and on screen. */
    bool isTimeoutTimerRunning() const noexcept { return timeout.isRunning(); }

    /** The timeout's end; public so the owner's tests can step it. */
    void timerCallback();

    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;

private:
    juce::Colour colourFor (int colourId, juce::Colour fallback) const;

    juce::Font font;
    juce::String text;
    int priority = 0;
    LookAndFeelFollower lookAndFeelFollower { *this };
    OnScreenTimer timeout { *this, [this] { timerCallback(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusBar)
};
