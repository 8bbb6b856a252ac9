#pragma once

#include <juce_events/juce_events.h>

#include <memory>

/** Gives a control a blink flag that its own timer toggles. Nothing starts
    the timer by itself: an owner that wants a control to blink calls
    startBlinking() and stopBlinking(). Message thread only. */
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

    bool isBlinking() const noexcept;
    bool getBlinkState() const noexcept { return blinkState; }

    /** True in the off phase: the timer runs and the state is true. */
    bool isInBlinkOffPhase() const noexcept { return isBlinking() && blinkState; }

    int getBlinkPeriod() const noexcept { return blinkPeriod; }
    void setBlinkPeriod (int periodMs) noexcept { blinkPeriod = periodMs; }

    /** One tick of the timer; public so tests can step it. */
    void toggleBlinkState();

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
    std::unique_ptr<BlinkingComponentTimer> blinkTimer;
    int blinkPeriod = defaultBlinkPeriodMs;
};
