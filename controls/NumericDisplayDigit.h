#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One digit cell of a NumericDisplay: a frame of an 11-frame strip (blank,
    then the digits 0 to 9) or, without a strip, the digit as text on white
    (integer places) or light grey (fractional places). Mouse input passes
    through to the display. Message thread only. */
class NumericDisplayDigit : public juce::Component
{
public:
    static constexpr int stripFrames = 11;

    /** Takes the strip's frame size, or the cell size without a strip. */
    NumericDisplayDigit (int cellWidth, int cellHeight, bool integerDigit, const juce::Image& strip);

    /** Repaints only when the digit or the blank flag changed. */
    void setDigit (int newDigit, bool shouldBeBlank);

    int getDigit() const noexcept { return digit; }
    bool isBlank() const noexcept { return blank; }
    bool isIntegerDigit() const noexcept { return integerDigit; }
    bool hasStrip() const noexcept { return strip.isValid(); }

    void paint (juce::Graphics& g) override;

private:
    int cellWidth;
    int cellHeight;
    bool integerDigit;
    bool blank = true;
    int digit = 0;
    juce::Image strip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumericDisplayDigit)
};
