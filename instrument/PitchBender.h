#pragma once

#include "GFXKnob.h"
#include "SpringReturn.h"

/** A spring-loaded film-strip knob over -1..1 that returns to the centre
    (0.0) when a drag ends. The linked parameter holds the knob's proportion
    of its travel: -1..1 is written as the normalised 0..1 (the centre as
    0.5), and a normalised value is shown at the same proportion. Message
    thread only. */
class PitchBender : public GFXKnob
{
public:
    static constexpr double minimumValue = -1.0;
    static constexpr double maximumValue = 1.0;
    static constexpr double restValue = 0.0;

    explicit PitchBender (const juce::String& name);

    /** The bender value at the parameter's normalised value, silently. */
    void updateFromParameter (Parameter* parameter) override;
    /** Writes the value's proportion as the parameter's normalised value. */
    void valueChanged() override;

    /** Ends the knob's gesture, then springs back; the return reaches the
        parameter asynchronously, after the end of the gesture. */
    void stoppedDragging() override;
    /** A notch moves the bender and writes that one value: no spring back. */
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

private:
    SpringReturn springReturn { *this, restValue };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchBender)
};
