#pragma once

#include <juce_events/juce_events.h>

#include <memory>

class OnScreenTimer;

/** Gives a control a blink flag that its own timer toggles. Nothing starts
    the timer by itself: an owner that wants a control to blink calls
    startBlinking() and stopBlinking(). When the control is a component, its
    timer runs only while the control is on screen. Message thread only. */
class BlinkingComponent
{
public:
    static constexpr int defaultBlinkPeriodMs = 150;

    BlinkingComponent();
    virtual ~BlinkingComponent();

    /** Called after each toggle of the blink state; empty here. */
    virtual void blink() {}

    /** Starts toggling with the stored period; the first tick enters the
        off phase. */
    void startBlinking();
    /** Stops toggling; the state returns to false and blink() is called so
        the control shows its normal picture again. */
    void stopBlinking();

    /** True from startBlinking() to stopBlinking(), shown or not. */
    bool isBlinking() const noexcept { return blinking; }
    /** True while the blink timer really runs (blinking and on screen). */
    bool isBlinkTimerRunning() const noexcept;
    bool getBlinkState() const noexcept { return blinkState; }

    /** True in the off phase: blinking and the state is true. */
    bool isInBlinkOffPhase() const noexcept { return isBlinking() && blinkState; }

    int getBlinkPeriod() const noexcept { return blinkPeriod; }
    void setBlinkPeriod (int periodMs) noexcept { blinkPeriod = periodMs; }

    /** One tick of the timer; public so tests can step it. */
    void toggleBlinkState();

    /** The timer of a blinking object that is not a component. */
    class BlinkingComponentTimer : public juce::Timer
    {
    public:
        explicit BlinkingComponentTimer (BlinkingComponent& ownerToToggle) : owner (ownerToToggle) {}
        void timerCallback() override { owner.toggleBlinkState(); }

    private:
        BlinkingComponent& owner;
    };

private:
    bool blinkState = false;
    bool blinking = false;
    std::unique_ptr<BlinkingComponentTimer> blinkTimer;
    // Made at the first startBlinking(), when the control is whole and its
    // component part can be found.
    std::unique_ptr<OnScreenTimer> onScreenTimer;
    int blinkPeriod = defaultBlinkPeriodMs;
};
