#include "SpringReturn.h"

#include "GFXKnob.h"

SpringReturn::SpringReturn (GFXKnob& knobToReturn, double restValueToUse)
    : knob (knobToReturn),
      restValue (restValueToUse)
{
}

SpringReturn::~SpringReturn()
{
    cancelPendingUpdate();
}

void SpringReturn::springBack()
{
    if (wheelTurning || knob.getValue() == restValue)
        return;
    knob.setValue (restValue, juce::dontSendNotification);
    triggerAsyncUpdate();
}

void SpringReturn::handleAsyncUpdate()
{
    // The parameter's own update from the drag may have arrived first and
    // shown the dragged value again: rest once more before writing.
    knob.setValue (restValue, juce::dontSendNotification);
    knob.valueChanged();
}
