#pragma once

#include "GFXKnob.h"
#include "SpringReturn.h"

/** A spring-loaded film-strip knob over -1..1 that returns to the centre
    (0.0) when a drag ends. Like every knob it writes its slider value to the
    linked parameter unconverted, so the parameter receives -1..1. Message
    thread only. */
class PitchBender : public GFXKnob
{
public:
    static constexpr double minimumValue = -1.0;
    static constexpr double maximumValue = 1.0;
    static constexpr double restValue = 0.0;

    explicit PitchBender (const juce::String& name);

    /** Ends the knob's gesture, then springs back; the return reaches the
        parameter asynchronously, after the end of the gesture. */
    void stoppedDragging() override;

private:
    SpringReturn springReturn { *this, restValue };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchBender)
};
