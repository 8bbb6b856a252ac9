/*
 * A knob that starts at its rest value, springs back there after a drag, and routes wheel turns
 * through the spring return.
 */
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

void ModWheel::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    springReturn.whileWheelTurns ([&] { GFXKnob::mouseWheelMove (event, wheel); });
}
