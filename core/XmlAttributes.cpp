#include "XmlAttributes.h"

namespace
{
int findAttribute (const juce::XmlElement& element, const juce::String& attributeName)
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (element.getAttributeName (i).equalsIgnoreCase (attributeName))
            return i;
    return -1;
}
} // namespace

juce::String getAttributeIgnoringCase (const juce::XmlElement& element, const juce::String& attributeName)
{
    const int position = findAttribute (element, attributeName);
    return position < 0 ? juce::String() : element.getAttributeValue (position);
}

bool hasAttributeIgnoringCase (const juce::XmlElement& element, const juce::String& attributeName)
{
    return findAttribute (element, attributeName) >= 0;
}
