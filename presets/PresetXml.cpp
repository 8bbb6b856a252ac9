/*
 * Reads XML elements with tag and attribute names matched ignoring case, turns attribute text into
 * clamped numbers, rounds and formats stored values, and wraps document parsing, file reading and
 * writing. Every attribute reader goes through the one linear lookup, so all of them share its
 * first-match rule and return 0 or the fallback for a missing name.
 */
#include "PresetXml.h"

#include "DocumentReader.h"
#include "TextNumbers.h"
#include "XmlAttributes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace PresetXml
{
namespace
{
constexpr float sixDecimalsScale = 1000000.0f;
constexpr double sixDecimalsStep = 0.000001;

// Scans attributes in stored order and returns the first whose name matches ignoring case, so of
// "Gain" and "gain" on one element the earlier one wins; the pointer refers into the element and
// is only valid while the element is unchanged.
const juce::String* findAttribute (const juce::XmlElement& element, const juce::String& name)
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (element.getAttributeName (i).equalsIgnoreCase (name))
            return &element.getAttributeValue (i);

    return nullptr;
}
} // namespace

bool hasTag (const juce::XmlElement& element, const juce::String& tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
}

bool hasAttribute (const juce::XmlElement& element, const juce::String& name)
{
    return findAttribute (element, name) != nullptr;
}

juce::String getAttribute (const juce::XmlElement& element, const juce::String& name, const juce::String& fallback)
{
    if (const auto* value = findAttribute (element, name))
        return *value;

    return fallback;
}

double getDoubleAttribute (const juce::XmlElement& element, const juce::String& name)
{
    if (const auto* value = findAttribute (element, name))
        return getLeadingNumber (*value);

    return 0.0;
}

float getFiniteFloatAttribute (const juce::XmlElement& element, const juce::String& name)
{
    // Saturated: converting a double beyond float's range would be undefined.
    constexpr double largest = std::numeric_limits<float>::max();
    // jlimit turns an infinite reading into plus or minus float's largest value before the
    // narrowing cast.
    return (float) juce::jlimit (-largest, largest, getDoubleAttribute (element, name));
}

int getIntAttribute (const juce::XmlElement& element, const juce::String& name)
{
    if (const auto* value = findAttribute (element, name))
        return getLeadingInteger (*value);

    return 0;
}

double roundToSixDecimals (float value)
{
    // nearbyint rounds ties to even under the default rounding mode; staying in
    // float avoids an integer overflow for values far outside 0..1.
    const float scaled = std::nearbyint (value * sixDecimalsScale);
    // For example 0.1234567f scales to 123456.7, rounds to 123457 and returns about 0.123457; the
    // double product need not print as exactly six decimals.
    return (double) scaled * sixDecimalsStep;
}

juce::String formatNumber (double value)
{
    char text[40];
    // The 40-byte buffer holds any "%.9g" result; 0.5 gives "0.5" and 1234567891 gives
    // "1.23456789e+09".
    std::snprintf (text, sizeof (text), "%.9g", value);
    return text;
}

juce::String toFullPath (const juce::String& path)
{
    if (path.isEmpty())
        return {};

    // Relative paths resolve against the working directory at the time of the call, so the same
    // text can name different files if that directory changes.
    return juce::File::getCurrentWorkingDirectory().getChildFile (path).getFullPathName();
}

std::unique_ptr<juce::XmlElement> parseDocument (const juce::String& text)
{
    return DocumentReader::parse (text);
}

std::unique_ptr<juce::XmlElement> readDocumentFile (const juce::File& file)
{
    return DocumentReader::readFile (file).element;
}

// For example 1.5 gives 1, -0.2 gives 0 and 0.3 gives 0.3f.
float toUnitValue (double value)
{
    // Also maps NaN and -0 to 0, so neither reaches a saved document.
    return value > 0.0 ? (float) std::min (value, 1.0) : 0.0f;
}

bool writeDocument (const juce::XmlElement& element, const juce::File& file)
{
    return writeXmlDocument (element, file);
}
} // namespace PresetXml
