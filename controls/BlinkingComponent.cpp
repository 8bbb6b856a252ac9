#include "BlinkingComponent.h"

BlinkingComponent::BlinkingComponent() : blinkTimer (std::make_unique<BlinkingComponentTimer> (*this)) {}

BlinkingComponent::~BlinkingComponent()
{
    blinkTimer->stopTimer();
}

void BlinkingComponent::startBlinking()
{
    blinkTimer->startTimer (juce::jmax (1, blinkPeriod));
}

void BlinkingComponent::stopBlinking()
{
    const bool wasRunning = blinkTimer->isTimerRunning();
    blinkTimer->stopTimer();
    if (wasRunning || blinkState)
    {
        blinkState = false;
        blink();
    }
}

bool BlinkingComponent::isBlinking() const noexcept
{
    return blinkTimer->isTimerRunning();
}

void BlinkingComponent::toggleBlinkState()
{
    blinkState = ! blinkState;
    blink();
}
