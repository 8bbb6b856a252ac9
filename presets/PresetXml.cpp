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

// Our deepest document (state, presets state, bank, group, preset, param)
// has six levels; a host thread's stack holds a few thousand of the parser's.
constexpr int maximumDocumentDepth = 256;

/** The deepest element nesting of a document's text, counted up to limit + 1.
    Comments, CDATA, declarations and quoted attribute values do not count. */
int measureDepth (juce::String::CharPointerType p, int limit)
{
    int depth = 0;

    const auto skipPast = [&p] (const char* end)
    {
        const auto found = juce::CharacterFunctions::find (p, juce::CharPointer_ASCII (end));
        p = found.isEmpty() ? found : found + (int) std::strlen (end);
    };

    while (! p.isEmpty())
    {
        if (*p++ != '<')
            continue;

        if (juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII ("!--"), 3) == 0)
            skipPast ("-->");
        else if (juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII ("![CDATA["), 8) == 0)
            skipPast ("]]>");
        else if (*p == '?')
            skipPast ("?>");
        else if (*p == '!')
            skipPast (">");
        else if (*p == '/')
        {
            --depth;
            skipPast (">");
        }
        else
        {
            // An opening tag: to its end, past quoted values; "/>" closes it at once.
            juce::juce_wchar quote = 0, previous = 0;
            for (; ! p.isEmpty(); ++p)
            {
                const auto c = *p;
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
                previous = c;
            }

            if (! p.isEmpty())
                ++p;
            if (previous != '/' && ++depth > limit)
                return depth;
        }
    }

    return depth;
}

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
    if (measureDepth (text.getCharPointer(), maximumDocumentDepth) > maximumDocumentDepth)
        return nullptr;

    return juce::parseXML (text);
}

bool writeDocument (const juce::XmlElement& element, const juce::File& file)
{
    return writeXmlDocument (element, file);
}
} // namespace PresetXml
