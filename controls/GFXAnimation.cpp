/*
 * Draws a film-strip frame picked from a 0..1 value, or a grey square with a disc sized by the
 * frame when no strip is loaded. Frame changes repaint only when the frame really changes, and the
 * blink off phase always draws frame 0.
 */
#include "GFXAnimation.h"

#include "GreyLevel.h"

#include <cmath>

namespace
{
constexpr int squareSize = 16;
constexpr float squareGreyLevel = 0.9f;
constexpr float largestDiscDiameter = 10.0f;
} // namespace

GFXAnimation::GFXAnimation (const juce::String& name) : juce::Component (name) {}

void GFXAnimation::setValue (float value)
{
    const float limited = juce::jlimit (0.0f, 1.0f, value);
    // A strip declared with fewer than one frame has one: always frame 0.
    setFrame ((int) std::floor ((float) (getUsableFrames() - 1) * limited + 0.5f));
}

void GFXAnimation::setFrame (int frameIndex)
{
    // An unchanged frame skips the repaint.
    if (frameIndex == frame)
        return;
    frame = frameIndex;
    repaint();
}

void GFXAnimation::updateFromParameter (Parameter* parameter)
{
    if (parameter != nullptr)
        setValue (parameter->getNormalisedValue());
}

void GFXAnimation::loadFromXml (const juce::XmlElement& element, ParameterManager& parameters, EventsMap& events,
                                juce::Component* editor)
{
    BaseGFXController::loadFromXml (element, parameters, events, editor);
    setFrame (0);
    repaint();
}

void GFXAnimation::frameSizeChanged()
{
    applyFrameSize (*this);
}

void GFXAnimation::positionChanged()
{
    applyPosition (*this);
}

void GFXAnimation::blink()
{
    repaint();
}

void GFXAnimation::timerCallback()
{
    // The timer fires once per start: stopping it first keeps the rest frame from being set again
    // on later ticks.
    stopTimer();
    setFrame (restFrame);
}

void GFXAnimation::paint (juce::Graphics& g)
{
    const int shownFrame = isInBlinkOffPhase() ? 0 : frame;
    if (hasStrip())
        drawFrame (g, shownFrame);
    else
        paintWithoutStrip (g, shownFrame);
}

void GFXAnimation::paintWithoutStrip (juce::Graphics& g, int frameIndex) const
{
    // A component smaller than the square pins it to the top left instead of going negative.
    const int left = juce::jmax (0, (getWidth() - squareSize) / 2);
    const int top = juce::jmax (0, (getHeight() - squareSize) / 2);
    const juce::Rectangle<int> square (left, top, squareSize, squareSize);

    g.setColour (greyLevel (squareGreyLevel));
    g.fillRect (square);
    g.setColour (juce::Colours::black);
    g.drawRect (square, 1);

    // One frame has no scale to show: the disc is left out rather than divide by zero.
    const int lastFrame = getUsableFrames() - 1;
    if (lastFrame == 0)
        return;
    // The disc grows linearly with the frame: with 5 frames (last frame 4), frame 2 gives 2 / 4 ×
    // 10 = a 5-pixel disc, and frame 0 none.
    const float diameter = (float) clampFrame (frameIndex) / (float) lastFrame * largestDiscDiameter;
    const auto centre = square.getCentre().toFloat();
    g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre));
}
