/*
 * Draws one digit of the pattern display from its current frame. With a strip it draws that
 * frame's image; without one it draws a light grey cell with a black border and the text that the
 * digit's kind gives for the frame. The display sets the frame through setDigitValue, each
 * subclass's getFallbackText maps frames to text, and figureText covers the shared figure frames.
 */
#include "GreyLevel.h"
#include "PatternNumberDisplayDigit.h"

namespace
{
constexpr float cellGreyLevel = 0.9f;
constexpr float textHeight = 13.0f;
constexpr const char* noteLetters = "CDEFGAB";
constexpr const char* dashText = "-";
} // namespace

PatternNumberDisplay::PatternNumberDisplayDigit::PatternNumberDisplayDigit (int numFrames, int x,
                                                                            const juce::Image& strip, int width,
                                                                            int height)
    : GFXAnimation ({})
{
    // A strip that is not valid gives a text cell of the given width and height instead.
    if (strip.isValid())
        setImage (strip, numFrames); // the frame size arrives through frameSizeChanged
    else
        setSize (width, height);
    setTopLeftPosition (x, 0);
}

void PatternNumberDisplay::PatternNumberDisplayDigit::setDigitValue (int newValue)
{
    digitValue = newValue;
    setFrame (newValue);
}

void PatternNumberDisplay::PatternNumberDisplayDigit::paint (juce::Graphics& g)
{
    // During the blink-off phase the blank frame is drawn, so a strip shows frame 0 and a cell
    // shows no text.
    const int frame = isInBlinkOffPhase() ? blankFrame : getFrame();
    if (hasStrip())
    {
        // A frame beyond the strip (note 127's octave) draws nothing rather than the last one.
        if (juce::isPositiveAndBelow (frame, getUsableFrames()))
            drawFrame (g, frame);
        return;
    }

    const auto bounds = getLocalBounds();
    g.setColour (greyLevel (cellGreyLevel));
    g.fillRect (bounds);
    g.setColour (juce::Colours::black);
    g.drawRect (bounds, 1);
    g.setFont (juce::Font ("Tahoma", textHeight, juce::Font::plain));
    g.drawText (getFallbackText (frame), bounds, juce::Justification::centred, true);
}

juce::String PatternNumberDisplay::PatternNumberDisplayDigit::figureText (int frame)
{
    if (frame >= firstFigureFrame && frame <= lastFigureFrame)
        return juce::String (frame - firstFigureFrame);
    return {};
}

juce::String PatternNumberDisplay::PatternNumberDisplayFirstDigit::getFallbackText (int frame) const
{
    return frame == prefixFrame ? juce::String ("P.") : figureText (frame);
}

juce::String PatternNumberDisplay::PatternNumberDisplaySecondDigit::getFallbackText (int frame) const
{
    if (frame >= firstLetterFrame && frame < dashFrame)
        return juce::String::charToString ((juce::juce_wchar) noteLetters[frame - firstLetterFrame]);
    return frame == dashFrame ? juce::String (dashText) : figureText (frame);
}

juce::String PatternNumberDisplay::PatternNumberDisplayThirdDigit::getFallbackText (int frame) const
{
    if (frame == sharpFrame)
        return "#";
    return frame == dashFrame ? juce::String (dashText) : figureText (frame);
}

juce::String PatternNumberDisplay::PatternNumberDisplayFourthDigit::getFallbackText (int frame) const
{
    // A negative frame also gives empty text.
    return frame > blankFrame ? juce::String (frame - firstFigureFrame) : juce::String();
}
