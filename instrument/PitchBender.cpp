/*
 * Keeps a -1..1 knob and its linked parameter's normalised 0..1 value in step. User moves write
 * the parameter and notify, and parameter updates set the knob silently. The spring return
 * recentres the knob after a drag but not after a wheel notch.
 */
#include "PitchBender.h"

PitchBender::PitchBender (const juce::String& name) : GFXKnob (name)
{
    setRange (minimumValue, maximumValue, 0.0);
    setValue (restValue, juce::dontSendNotification);
}

void PitchBender::updateFromParameter (Parameter* parameter)
{
    // The clamp puts a normalised value outside 0..1 at one end of the travel; a null parameter
    // leaves the knob as it is.
    if (parameter != nullptr)
        setValue (proportionOfLengthToValue (juce::jlimit (0.0, 1.0, (double) parameter->getNormalisedValue())),
                  juce::dontSendNotification);
}

void PitchBender::valueChanged()
{
    auto* parameter = getLinkedParameter();
    if (parameter == nullptr)
        return;
    // The control's own picture follows through the parameter's asynchronous update.
    parameter->setNormalisedValue ((float) valueToProportionOfLength (getValue()), true);
    sendValueChanged();
}

void PitchBender::stoppedDragging()
{
    GFXKnob::stoppedDragging();
    springReturn.springBack();
}

void PitchBender::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    springReturn.whileWheelTurns ([&] { GFXKnob::mouseWheelMove (event, wheel); });
}
