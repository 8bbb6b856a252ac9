#pragma once

#include <juce_core/juce_core.h>

// What the instrument controls share in reading their skin elements and
// naming notes. Stateless; any thread.

/** True when the text, leading blanks skipped, starts with 1, t, T, y or Y. */
bool readsAsTrue (const juce::String& text);

/** The attribute (any case) as an integer: its leading figures, 0 for text
    without any and for a missing attribute. */
int readInteger (const juce::XmlElement& element, const char* name);

/** The same, with defaultValue for a missing attribute. */
int readInteger (const juce::XmlElement& element, const char* name, int defaultValue);

/** A black key of the piano; false for a negative note. */
bool isSharp (int note);
