#pragma once

#include <juce_events/juce_events.h>

class GFXKnob;

/** Springs a knob back to its rest value when a drag ends: the picture at
    once, the write to the linked parameter on a later turn of the message
    loop, after the end of the gesture has been reported. (The toolkit's own
    asynchronous setValue calls the knob's valueChanged at once; only its
    listeners wait.) The write is of the rest value even when the linked
    parameter's update from the drag has meanwhile shown the dragged value
    again. Nothing is sent when the knob already rests. Message thread only. */
class SpringReturn : private juce::AsyncUpdater
{
public:
    SpringReturn (GFXKnob& knobToReturn, double restValueToUse);
    ~SpringReturn() override;

    void springBack();

private:
    void handleAsyncUpdate() override;

    GFXKnob& knob;
    const double restValue;
};
