#include "PitchBender.h"

PitchBender::PitchBender (const juce::String& name) : GFXKnob (name)
{
    setRange (minimumValue, maximumValue, 0.0);
    setValue (restValue, juce::dontSendNotification);
}

void PitchBender::stoppedDragging()
{
    GFXKnob::stoppedDragging();
    springReturn.springBack();
}
