/*
 * Draws the sign cell, either as frame 0 or 1 of a strip or as "-" on white. It repaints only when
 * the negative flag changes.
 */
#include "NumericDisplaySign.h"

namespace
{
constexpr int noSignFrame = 0;
constexpr int minusFrame = 1;
constexpr float smallestFontHeight = 0.1f;
constexpr float largestFontHeight = 10000.0f;
constexpr float minimumHorizontalScale = 0.7f;
} // namespace

NumericDisplaySign::NumericDisplaySign (int width, int height, const juce::Image& image)
    : cellWidth (width), cellHeight (height), strip (image)
{
    // Drags pass through to the display underneath.
    setInterceptsMouseClicks (false, false);
    if (strip.isValid())
        setSize (strip.getWidth(), strip.getHeight() / stripFrames);
    else
        setSize (cellWidth, cellHeight);
}

void NumericDisplaySign::setNegative (bool shouldBeNegative)
{
    // refreshCells calls this on every value change, so an unchanged flag skips the repaint.
    if (shouldBeNegative == negative)
        return;
    negative = shouldBeNegative;
    repaint();
}

void NumericDisplaySign::paint (juce::Graphics& g)
{
    if (strip.isValid())
    {
        // A disabled cell shows frame 0 even when the value is negative.
        const int frame = negative && isEnabled() ? minusFrame : noSignFrame;
        const int frameHeight = strip.getHeight() / stripFrames;
        g.drawImage (strip, 0, 0, getWidth(), getHeight(), 0, frame * frameHeight, strip.getWidth(), frameHeight);
        return;
    }

    if (! isEnabled())
    {
        g.fillAll (juce::Colours::black);
        return;
    }
    g.fillAll (juce::Colours::white);
    if (! negative)
        return;
    g.setColour (juce::Colours::black);
    g.setFont (juce::Font (juce::jlimit (smallestFontHeight, largestFontHeight, (float) cellHeight)));
    g.drawFittedText ("-", getLocalBounds(), juce::Justification::centred, 1, minimumHorizontalScale);
}
