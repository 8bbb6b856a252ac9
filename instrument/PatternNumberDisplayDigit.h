#pragma once

#include "GFXAnimation.h"
#include "PatternNumberDisplay.h"

/** One digit of the pattern display: an animation whose frame is its digit
    value. Frame 0 is blank and frames 1 to 10 are the figures "0" to "9" in
    every digit; the four kinds differ only in their further frames and in
    the text they draw without a strip. A frame the strip does not hold draws
    nothing. Message thread only. */
class PatternNumberDisplay::PatternNumberDisplayDigit : public GFXAnimation
{
public:
    static constexpr int blankFrame = 0;
    static constexpr int firstFigureFrame = 1;
    static constexpr int lastFigureFrame = 10;

    /** At (x, 0); with a strip, the strip of that many frames and one frame's
        size, else width x height. */
    PatternNumberDisplayDigit (int numFrames, int x, const juce::Image& strip, int width, int height);

    /** Shows that frame; repaints when it changed. */
    void setDigitValue (int newValue);
    int getDigitValue() const noexcept { return digitValue; }

    /** The text drawn for the frame without a strip; empty for none. */
    virtual juce::String getFallbackText (int frame) const = 0;

    void paint (juce::Graphics& g) override;

protected:
    /** "0" to "9" for the figure frames, else empty. */
    static juce::String figureText (int frame);

private:
    int digitValue = blankFrame;
};

/** Figures and "P." (frame 11); 12 frames. */
class PatternNumberDisplay::PatternNumberDisplayFirstDigit final : public PatternNumberDisplayDigit
{
public:
    static constexpr int numFrames = 12;
    static constexpr int prefixFrame = 11;
    PatternNumberDisplayFirstDigit (int x, const juce::Image& strip, int width, int height)
        : PatternNumberDisplayDigit (numFrames, x, strip, width, height)
    {
    }
    juce::String getFallbackText (int frame) const override;
};

/** Figures, the letters C D E F G A B (frames 11 to 17) and "-" (18); 19 frames. */
class PatternNumberDisplay::PatternNumberDisplaySecondDigit final : public PatternNumberDisplayDigit
{
public:
    static constexpr int numFrames = 19;
    static constexpr int firstLetterFrame = 11;
    static constexpr int dashFrame = 18;
    PatternNumberDisplaySecondDigit (int x, const juce::Image& strip, int width, int height)
        : PatternNumberDisplayDigit (numFrames, x, strip, width, height)
    {
    }
    juce::String getFallbackText (int frame) const override;
};

/** Figures, "#" (11) and "-" (12); 13 frames. */
class PatternNumberDisplay::PatternNumberDisplayThirdDigit final : public PatternNumberDisplayDigit
{
public:
    static constexpr int numFrames = 13;
    static constexpr int sharpFrame = 11;
    static constexpr int dashFrame = 12;
    PatternNumberDisplayThirdDigit (int x, const juce::Image& strip, int width, int height)
        : PatternNumberDisplayDigit (numFrames, x, strip, width, height)
    {
    }
    juce::String getFallbackText (int frame) const override;
};

/** Figures only; 11 frames. Without a strip any frame above 0 shows frame - 1
    in decimal, so note 127's octave frame 11 reads "10". */
class PatternNumberDisplay::PatternNumberDisplayFourthDigit final : public PatternNumberDisplayDigit
{
public:
    static constexpr int numFrames = 11;
    PatternNumberDisplayFourthDigit (int x, const juce::Image& strip, int width, int height)
        : PatternNumberDisplayDigit (numFrames, x, strip, width, height)
    {
    }
    juce::String getFallbackText (int frame) const override;
};
