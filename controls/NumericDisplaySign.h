#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The sign cell in front of a NumericDisplay's digits: frame 1 of a
    2-frame strip (no sign, minus) when negative or, without a strip, "-" on
    white. Mouse input passes through to the display. Message thread only. */
class NumericDisplaySign : public juce::Component
{
public:
    static constexpr int stripFrames = 2;

    /** Takes the strip's frame size, or the cell size without a strip. */
    NumericDisplaySign (int cellWidth, int cellHeight, const juce::Image& strip);

    /** Repaints only when the flag changed. */
    void setNegative (bool shouldBeNegative);
    bool isNegative() const noexcept { return negative; }
    bool hasStrip() const noexcept { return strip.isValid(); }

    void paint (juce::Graphics& g) override;

private:
    int cellWidth;
    int cellHeight;
    juce::Image strip;
    bool negative = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumericDisplaySign)
};
