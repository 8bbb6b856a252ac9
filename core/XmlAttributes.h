#pragma once

#include <juce_core/juce_core.h>

// Our XML files match attribute names without regard to ASCII case (hosts
// and users hand-edit them); JUCE's own lookup is exact.

/** The value of the first attribute whose name matches, any case; empty text
    when there is none. */
juce::String getAttributeIgnoringCase (const juce::XmlElement& element, const juce::String& attributeName);

/** Whether such an attribute exists. */
bool hasAttributeIgnoringCase (const juce::XmlElement& element, const juce::String& attributeName);

/** The toolkit's text of the element, with each character XML 1.0 forbids
    (controls, surrogates, U+FFFE/U+FFFF) replaced by U+FFFD first: the
    toolkit would write them as references that strict readers refuse, and
    ours reads them as U+FFFD, so what is written reads back as written. */
juce::String createDocumentText (const juce::XmlElement& element, const juce::XmlElement::TextFormat& format);

/** Writes the element as a UTF-8 document (declaration, no DTD, lines of 60)
    to a temporary file beside target, then replaces target with it. False,
    and target untouched, when any byte fails to land (a full disk writes
    short without an error, which the toolkit's own writer lets through). */
bool writeXmlDocument (const juce::XmlElement& element, const juce::File& target);

/** Parses outside input (chunks, settings, presets, maps) with
    DocumentReader::parse; null when refused. */
std::unique_ptr<juce::XmlElement> parseXmlDocument (const juce::String& text);
