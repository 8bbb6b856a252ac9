#pragma once

#include "GFXKnob.h"
#include "SpringReturn.h"

/** A spring-loaded film-strip knob over the knob's 0..1 that returns to its
    first frame (0.0) when a drag ends. Message thread only. */
class ModWheel : public GFXKnob
{
public:
    static constexpr double restValue = 0.0;

    explicit ModWheel (const juce::String& name);

    /** Ends the knob's gesture, then springs back; the return reaches the
        parameter asynchronously, after the end of the gesture. */
    void stoppedDragging() override;
    /** A notch moves the wheel and writes that one value: no spring back. */
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

private:
    SpringReturn springReturn { *this, restValue };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModWheel)
};
