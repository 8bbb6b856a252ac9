/*
 * Draws one digit cell, either as a frame cut from a strip image or as text on a fill, and
 * repaints only when its digit or blank flag changes. The display sets both through setDigit.
 */
#include "NumericDisplayDigit.h"

#include "GreyLevel.h"

namespace
{
constexpr int blankFrame = 0;
const juce::Colour integerFill = juce::Colours::white;
const juce::Colour fractionFill = greyLevel (0.8f);
constexpr float smallestFontHeight = 0.1f;
constexpr float largestFontHeight = 10000.0f;
constexpr float minimumHorizontalScale = 0.7f;
} // namespace

NumericDisplayDigit::NumericDisplayDigit (int width, int height, bool isIntegerDigit, const juce::Image& image)
    : cellWidth (width), cellHeight (height), integerDigit (isIntegerDigit), strip (image)
{
    // Drags pass through to the display underneath.
    setInterceptsMouseClicks (false, false);
    if (strip.isValid())
        setSize (strip.getWidth(), strip.getHeight() / stripFrames);
    else
        setSize (cellWidth, cellHeight);
}

void NumericDisplayDigit::setDigit (int newDigit, bool shouldBeBlank)
{
    // refreshCells calls this on every value change, so unchanged cells skip the repaint.
    if (newDigit == digit && shouldBeBlank == blank)
        return;
    digit = newDigit;
    blank = shouldBeBlank;
    repaint();
}

void NumericDisplayDigit::paint (juce::Graphics& g)
{
    // A strip takes precedence over text. Digit d is frame d + 1, and a disabled or blank cell
    // shows frame 0.
    if (strip.isValid())
    {
        // A number wider than its digits gives a first digit above 9: the strip's last frame.
        const int frame = ! isEnabled() || blank ? blankFrame : juce::jlimit (1, stripFrames - 1, digit + 1);
        const int frameHeight = strip.getHeight() / stripFrames;
        g.drawImage (strip, 0, 0, getWidth(), getHeight(), 0, frame * frameHeight, strip.getWidth(), frameHeight);
        return;
    }

    if (! isEnabled())
    {
        g.fillAll (juce::Colours::black);
        return;
    }
    g.fillAll (integerDigit ? integerFill : fractionFill);
    if (blank)
        return;
    g.setColour (juce::Colours::black);
    // The font height follows the cell height, held between 0.1 and 10000.
    g.setFont (juce::Font (juce::jlimit (smallestFontHeight, largestFontHeight, (float) cellHeight)));
    g.drawFittedText (juce::String (digit), getLocalBounds(), juce::Justification::centred, 1, minimumHorizontalScale);
}
