/*
 * Implements the skin's rotary knob on top of the toolkit slider. The constructor fixes a
 * continuous 0..1 range, so slider values and the parameter's normalised values are the same
 * numbers. A user drag goes startedDragging, then valueChanged for each move (which writes the
 * parameter and then tells listeners), then stoppedDragging. Values coming back from the parameter
 * enter through updateFromParameter without notification, so they never loop back as user changes.
 * The static helpers take the slider and the controller separately, so another control can reuse
 * them.
 */
#include "GFXKnob.h"

#include "GreyLevel.h"

#include <cmath>

namespace
{
constexpr float outlineGreyLevel = 0.7f;
constexpr float fallbackFontHeight = 13.0f;
constexpr int maximumTextLines = 2;
constexpr float minimumHorizontalScale = 0.7f;
} // namespace

GFXKnob::GFXKnob (const juce::String& name) : juce::Slider (name)
{
    // No text box: the value is shown by the strip frame, or by the text that paintWithoutStrip
    // draws.
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setRange (0.0, 1.0, 0.0);
    // Without notification, so setting the start value does not run valueChanged.
    setValue (0.0, juce::dontSendNotification);
}

void GFXKnob::updateFromParameter (Parameter* parameter)
{
    // A null parameter means no link; the slider keeps its current value.
    if (parameter != nullptr)
        showParameterValue (*this, *parameter);
}

void GFXKnob::loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                           juce::Component* editor)
{
    // The common reading comes first because placeComponent then applies the position and frame
    // size read there.
    BaseGFXController::loadFromXml (element, parameters, events, editor);
    placeComponent (*this);
}

void GFXKnob::startedDragging()
{
    beginUserGesture (*this);
}

void GFXKnob::stoppedDragging()
{
    endUserGesture (*this);
}

void GFXKnob::valueChanged()
{
    writeUserValue (*this, *this);
}

void GFXKnob::paint (juce::Graphics& g)
{
    if (! hasStrip())
    {
        // Unlinked, the text is the raw value through "%f", so 0.5 shows as "0.500000".
        paintWithoutStrip (g, *this, *this, juce::String::formatted ("%f", getValue()));
        return;
    }

    // A disabled knob always shows frame 0, whatever its value.
    int frameIndex = 0;
    if (isEnabled())
    {
        const double span = getMaximum() - getMinimum();
        // A span of zero or less would divide by zero, so the first frame is shown then; a
        // proportion of 1 gives the last usable frame.
        const float proportion = span > 0.0 ? (float) ((getValue() - getMinimum()) / span) : 0.0f;
        // Rounded in 32-bit float: 0.01 of 61 frames is frame 1, 0.008 frame 0.
        frameIndex = (int) std::floor ((float) (getUsableFrames() - 1) * proportion + 0.5f);
    }
    drawFrame (g, frameIndex);
}

void GFXKnob::showParameterValue (juce::Slider& slider, const Parameter& parameter)
{
    // Without notification, valueChanged does not fire, so the parameter's value is not written
    // back to it.
    slider.setValue (parameter.getNormalisedValue(), juce::dontSendNotification);
}

void GFXKnob::writeUserValue (GUIController& control, const juce::Slider& slider)
{
    // Unlinked controls report nothing, not even to their own listeners.
    auto* parameter = control.getLinkedParameter();
    if (parameter == nullptr)
        return;
    // The control's own picture follows through the parameter's asynchronous update.
    parameter->setNormalisedValue ((float) slider.getValue(), true);
    // Listeners hear only after the parameter already holds the new value.
    control.sendValueChanged();
}

void GFXKnob::beginUserGesture (GUIController& control)
{
    auto* parameter = control.getLinkedParameter();
    if (parameter == nullptr)
        return;
    // Each drag gets one begin and one end (from startedDragging and stoppedDragging), with the
    // parameter told before the listeners.
    parameter->beginChangeGesture();
    control.sendGestureBegin();
}

void GFXKnob::endUserGesture (GUIController& control)
{
    auto* parameter = control.getLinkedParameter();
    if (parameter == nullptr)
        return;
    parameter->endChangeGesture();
    control.sendGestureEnd();
}

void GFXKnob::paintWithoutStrip (juce::Graphics& g, juce::Slider& slider, const GUIController& control,
                                 const juce::String& unlinkedValueText)
{
    const auto bounds = slider.getLocalBounds();
    g.setColour (greyLevel (outlineGreyLevel));
    g.drawRect (bounds, 1);

    // The qualified call runs the toolkit slider's drawing directly and skips the override, so
    // GFXKnob::paint does not call itself again.
    slider.juce::Slider::paint (g);

    const auto* parameter = control.getLinkedParameter();
    // When linked, both texts come from the parameter; when unlinked, the caller's text is used
    // with an empty name.
    const auto valueText = parameter != nullptr ? parameter->getText() : unlinkedValueText;
    const auto nameText = parameter != nullptr ? parameter->getName() : juce::String();

    g.setColour (juce::Colours::black);
    g.setFont (juce::Font ("Tahoma", fallbackFontHeight, juce::Font::plain));
    // Each text may be squeezed to 0.7 of its width and wrapped onto at most two lines to fit the
    // bounds.
    g.drawFittedText (valueText, bounds, juce::Justification::centredTop, maximumTextLines, minimumHorizontalScale);
    g.drawFittedText (nameText, bounds, juce::Justification::centredBottom, maximumTextLines, minimumHorizontalScale);
}
