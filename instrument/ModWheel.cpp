#include "ModWheel.h"

ModWheel::ModWheel (const juce::String& name) : GFXKnob (name)
{
    setValue (restValue, juce::dontSendNotification);
}

void ModWheel::stoppedDragging()
{
    GFXKnob::stoppedDragging();
    springReturn.springBack();
}
