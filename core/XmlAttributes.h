#pragma once

#include <juce_core/juce_core.h>

// Our XML files match attribute names without regard to ASCII case (hosts
// and users hand-edit them); JUCE's own lookup is exact.

/** The value of the first attribute whose name matches, any case; empty text
    when there is none. */
juce::String getAttributeIgnoringCase (const juce::XmlElement& element, const juce::String& attributeName);

/** Whether such an attribute exists. */
bool hasAttributeIgnoringCase (const juce::XmlElement& element, const juce::String& attributeName);
