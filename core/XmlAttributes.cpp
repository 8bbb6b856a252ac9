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

bool writeXmlDocument (const juce::XmlElement& element, const juce::File& target)
{
    juce::XmlElement::TextFormat format; // declaration, "UTF-8", no DTD
    format.lineWrapLength = 60;
    const juce::String text = element.toString (format);
    const auto numBytes = text.getNumBytesAsUTF8();

    juce::TemporaryFile temporary (target);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk())
            return false;

        const bool written = out.write (text.toRawUTF8(), numBytes);
        out.flush();
        if (! written || out.getStatus().failed())
            return false;
    }

    if (temporary.getFile().getSize() != (juce::int64) numBytes)
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}
