#include "GFXDisplayFloat.h"

#include <cstdio>

void GFXDisplayFloat::updateFromParameter (Parameter* parameter)
{
    showParameterText (formatValue (parameter->getValue(), getNumCells()));
}

juce::String GFXDisplayFloat::formatValue (float value, int cells)
{
    // Room for any double in "%.9g" with its sign and exponent.
    char buffer[32];
    std::snprintf (buffer, sizeof (buffer), "%.9g", static_cast<double> (value));
    const juce::String number (buffer);

    // With no cell at all there is no last visible character to look at.
    if (cells >= 1 && number.length() >= cells && number[cells - 1] == '.')
        return " " + number;
    return number;
}
