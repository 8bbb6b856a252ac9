#pragma once

#include <juce_core/juce_core.h>

/** The XML rules shared by preset, bank, state and settings documents.
    Stored files may spell tags and attribute names in any case, so reading
    ignores case; the toolkit's own attribute lookup does not. */
namespace PresetXml
{
/** Tag equal to tag, ignoring ASCII case. */
bool hasTag (const juce::XmlElement& element, const juce::String& tag);

/** Whether the element has the attribute, its name compared ignoring case. */
bool hasAttribute (const juce::XmlElement& element, const juce::String& name);

/** The attribute's value (name compared ignoring case), or fallback when missing. */
juce::String getAttribute (const juce::XmlElement& element, const juce::String& name, const juce::String& fallback = {});

/** The attribute's leading decimal number (our own reading: no "inf", "nan"
    or hex forms; too large a magnitude reads as infinity); 0 when missing. */
double getDoubleAttribute (const juce::XmlElement& element, const juce::String& name);

/** The same as a finite float, saturated to float's range. */
float getFiniteFloatAttribute (const juce::XmlElement& element, const juce::String& name);

/** The attribute's leading decimal integer, saturated to the int range; 0
    when missing or not a number. */
int getIntAttribute (const juce::XmlElement& element, const juce::String& name);

/** A stored preset value rounded to six decimals: times 1000000 in float,
    to the nearest integer (ties to even), times 0.000001 in double. */
double roundToSixDecimals (float value);

/** Up to nine significant digits, no trailing zeros ("%.9g"). */
juce::String formatNumber (double value);

/** A path as the toolkit's file object makes it absolute (relative to the
    working directory); empty stays empty. */
juce::String toFullPath (const juce::String& path);

/** Parses a whole document with DocumentReader::parse; null when refused. */
std::unique_ptr<juce::XmlElement> parseDocument (const juce::String& text);

/** Reads and parses a file with DocumentReader::readFile; null when it is
    missing or refused (no regular file, too large, unreadable, not parsed). */
std::unique_ptr<juce::XmlElement> readDocumentFile (const juce::File& file);

/** A stored preset value as read from a document: clamped to 0..1. */
float toUnitValue (double value);

/** Writes a document with the XML declaration, encoding "UTF-8" and lines
    of at most 60 characters, through a temporary file that replaces the
    target; a failed write keeps the old file. */
bool writeDocument (const juce::XmlElement& element, const juce::File& file);
} // namespace PresetXml
