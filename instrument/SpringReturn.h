#pragma once

#include <juce_events/juce_events.h>

class GFXKnob;

/** Springs a knob back to its rest value when a drag ends: the picture at
    once, the write to the linked parameter on a later turn of the message
    loop, after the end of the gesture has been reported. (The toolkit's own
    asynchronous setValue calls the knob's valueChanged at once; only its
    listeners wait.) The write is of the rest value even when the linked
    parameter's update from the drag has meanwhile shown the dragged value
    again. Nothing is sent when the knob already rests. A wheel notch, which
    the slider brackets as a drag of its own, stays where it moved the knob:
    no hand lets go of it. Message thread only. */
class SpringReturn : private juce::AsyncUpdater
{
public:
    SpringReturn (GFXKnob& knobToReturn, double restValueToUse);
    ~SpringReturn() override;

    /** Returns the knob to rest, unless a wheel notch is under way. */
    void springBack();

    /** Runs the knob's wheel handling; the drag it reports does not spring back. */
    template <typename Callback>
    void whileWheelTurns (Callback&& handleWheel)
    {
        const juce::ScopedValueSetter<bool> turning (wheelTurning, true);
        handleWheel();
    }

private:
    void handleAsyncUpdate() override;

    GFXKnob& knob;
    const double restValue;
    bool wheelTurning = false;
};
