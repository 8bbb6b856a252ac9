#include "PresetXml.h"

#include "XmlAttributes.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace PresetXml
{
namespace
{
constexpr float sixDecimalsScale = 1000000.0f;
constexpr double sixDecimalsStep = 0.000001;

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
        return value->getDoubleValue();

    return 0.0;
}

int getIntAttribute (const juce::XmlElement& element, const juce::String& name)
{
    if (const auto* value = findAttribute (element, name))
        return value->getIntValue();

    return 0;
}

double roundToSixDecimals (float value)
{
    // nearbyint rounds ties to even under the default rounding mode; staying in
    // float avoids an integer overflow for values far outside 0..1.
    const float scaled = std::nearbyint (value * sixDecimalsScale);
    return (double) scaled * sixDecimalsStep;
}

juce::String formatNumber (double value)
{
    char text[40];
    std::snprintf (text, sizeof (text), "%.9g", value);
    return text;
}

juce::String toFullPath (const juce::String& path)
{
    if (path.isEmpty())
        return {};

    return juce::File::getCurrentWorkingDirectory().getChildFile (path).getFullPathName();
}

std::unique_ptr<juce::XmlElement> parseDocument (const juce::String& text)
{
    return parseXmlDocument (text);
}

bool writeDocument (const juce::XmlElement& element, const juce::File& file)
{
    return writeXmlDocument (element, file);
}
} // namespace PresetXml
