#pragma once

#include <juce_core/juce_core.h>

// Numbers at the start of a text, as parameters, tables and map files read
// them: leading blanks are skipped, and a text that does not begin with a
// number reads as 0. Locale-independent; no allocation; any thread.

/** A decimal number: optional sign, digits with an optional point, an
    optional exponent. Too large a magnitude reads as infinity. */
double getLeadingNumber (const juce::String& text);

/** The same narrowed to float; magnitudes beyond float's range read as
    infinity (a plain conversion would be undefined). */
float getLeadingFloat (const juce::String& text);

/** An optional sign and decimal digits, saturated to the int range. */
int getLeadingInteger (const juce::String& text);
