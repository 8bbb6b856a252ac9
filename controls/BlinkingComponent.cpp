/*
 * Keeps a plain fallback timer, built in the constructor, and an OnScreenTimer created lazily at
 * the first startBlinking(). The OnScreenTimer can only be created then because the dynamic_cast
 * to Component needs the finished object. Whichever timer is active calls toggleBlinkState(),
 * which flips the state and calls blink().
 */
#include "BlinkingComponent.h"

#include "OnScreenTimer.h"

BlinkingComponent::BlinkingComponent() : blinkTimer (std::make_unique<BlinkingComponentTimer> (*this)) {}

BlinkingComponent::~BlinkingComponent()
{
    // The on-screen timer, whose callback captures this, is dropped before the fallback timer is
    // stopped.
    onScreenTimer.reset();
    blinkTimer->stopTimer();
}

void BlinkingComponent::startBlinking()
{
    blinking = true;
    const int period = juce::jmax (1, blinkPeriod);
    if (onScreenTimer == nullptr)
        if (auto* component = dynamic_cast<juce::Component*> (this))
            onScreenTimer = std::make_unique<OnScreenTimer> (*component, [this] { toggleBlinkState(); });

    if (onScreenTimer != nullptr)
        onScreenTimer->start (period);
    else
        blinkTimer->startTimer (period);
}

void BlinkingComponent::stopBlinking()
{
    const bool wasBlinking = blinking;
    blinking = false;
    if (onScreenTimer != nullptr)
        onScreenTimer->stop();
    blinkTimer->stopTimer();
    // Only redraws when something was shown as blinking; for example, a second stopBlinking() call
    // does nothing.
    if (wasBlinking || blinkState)
    {
        blinkState = false;
        blink();
    }
}

bool BlinkingComponent::isBlinkTimerRunning() const noexcept
{
    return onScreenTimer != nullptr ? onScreenTimer->isRunning() : blinkTimer->isTimerRunning();
}

void BlinkingComponent::toggleBlinkState()
{
    blinkState = ! blinkState;
    blink();
}
