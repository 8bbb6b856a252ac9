#pragma once

#include <juce_core/juce_core.h>

// Our XML files match attribute names without regard to ASCII case (hosts
// and users hand-edit them); JUCE's own lookup is exact.

/** The value of the first attribute whose name matches, any case; empty text
    when there is none. */
juce::String getAttributeIgnoringCase (const juce::XmlElement& element, const juce::String& attributeName);

/** Whether such an attribute exists. */
bool hasAttributeIgnoringCase (const juce::XmlElement& element, const juce::String& attributeName);

/** Writes the element as a UTF-8 document (declaration, no DTD, lines of 60)
    to a temporary file beside target, then replaces target with it. False,
    and target untouched, when any byte fails to land (a full disk writes
    short without an error, which the toolkit's own writer lets through). */
bool writeXmlDocument (const juce::XmlElement& element, const juce::File& target);

/** Parses outside input (chunks, settings, presets, maps). Null when the text
    does not parse, is not valid UTF-8, or nests elements deeper than any of
    our documents can (which would overflow the parser's stack). */
std::unique_ptr<juce::XmlElement> parseXmlDocument (const juce::String& text);
