#pragma once

#include "GFXDisplay.h"

/** A bitmap-font display showing a float parameter's value as a number
    ("%.9g"), right-aligned by pushing a decimal point that would end the
    visible cells out of view. Message thread only. */
class GFXDisplayFloat : public GFXDisplay
{
public:
    using GFXDisplay::GFXDisplay;

    void updateFromParameter (Parameter* parameter) override;

private:
    /** The text shown for value in a display of that many cells. */
    static juce::String formatValue (float value, int cells);
};
