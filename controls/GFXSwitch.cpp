/*
 * Builds a slider with values from 0 to 1 that draws a frame strip and takes its drag style from
 * the skin. Drag start, drag end and value changes are handed to GFXKnob's shared helpers.
 * Parameter updates are shown through GFXKnob::showParameterValue.
 */
#include "GFXSwitch.h"

#include "GFXKnob.h"
#include "XmlAttributes.h"

#include <cmath>

namespace
{
// The value moves in steps of 0.005, fine enough for any strip of positions.
constexpr double valueInterval = 0.005;
} // namespace

GFXSwitch::GFXSwitch (const juce::String& name) : juce::Slider (name)
{
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    applySliderStyle();
    // The range and step give 201 values: 0, 0.005, and so on up to 1.
    setRange (0.0, 1.0, valueInterval);
    // With no notification, valueChanged is not called, so building the control writes nothing.
    setValue (0.0, juce::dontSendNotification);
}

void GFXSwitch::updateFromParameter (Parameter* parameter)
{
    if (parameter != nullptr)
        GFXKnob::showParameterValue (*this, *parameter);
}

void GFXSwitch::loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                             juce::Component* editor)
{
    BaseGFXController::loadFromXml (element, parameters, events, editor);
    placeComponent (*this);

    const auto styleName = getAttributeIgnoringCase (element, "style");
    const std::pair<const char*, Style> names[] = {
        { "Rotary", rotary }, { "Horizontal", horizontal }, { "Vertical", vertical }
    };
    // The first name that matches, in any case, sets the style and returns. No match leaves both
    // the style and the slider untouched.
    for (const auto& [name, value] : names)
    {
        if (styleName.equalsIgnoreCase (name))
        {
            style = value;
            applySliderStyle();
            repaint();
            return;
        }
    }
}

void GFXSwitch::startedDragging()
{
    GFXKnob::beginUserGesture (*this);
}

void GFXSwitch::stoppedDragging()
{
    GFXKnob::endUserGesture (*this);
}

void GFXSwitch::valueChanged()
{
    GFXKnob::writeUserValue (*this, *this);
}

void GFXSwitch::paint (juce::Graphics& g)
{
    if (! hasStrip())
    {
        GFXKnob::paintWithoutStrip (g, *this, *this, juce::String::formatted ("%.9g", getValue()));
        return;
    }

    int frameIndex = 0;
    // Rounds the value to the nearest usable frame: 0.37 over 3 frames gives floor(0.37 x 2 + 0.5)
    // = floor(1.24) = 1. A disabled switch always shows frame 0.
    if (isEnabled())
        frameIndex = (int) std::floor (getValue() * (double) (getUsableFrames() - 1) + 0.5);
    drawFrame (g, frameIndex);
}

void GFXSwitch::applySliderStyle()
{
    switch (style)
    {
        case vertical: setSliderStyle (juce::Slider::LinearVertical); break;
        case horizontal: setSliderStyle (juce::Slider::LinearHorizontal); break;
        // Rotary and any other value get the vertical-drag rotary style.
        default: setSliderStyle (juce::Slider::RotaryVerticalDrag); break;
    }
}
