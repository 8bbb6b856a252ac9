#include "XmlAttributes.h"

#include <cstring>
#include <limits>

namespace
{
int findAttribute (const juce::XmlElement& element, const juce::String& attributeName)
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (element.getAttributeName (i).equalsIgnoreCase (attributeName))
            return i;
    return -1;
}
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

std::unique_ptr<juce::XmlElement> parseXmlDocument (const juce::String& text)
{
    // The toolkit steps through UTF-8 by lead bytes, so a broken sequence at
    // the end would carry it past the terminator: refuse such text first.
    const char* bytes = text.toRawUTF8();
    const auto numBytes = std::strlen (bytes);
    if (numBytes > (size_t) std::numeric_limits<int>::max()
        || ! juce::CharPointer_UTF8::isValidString (bytes, (int) numBytes))
        return nullptr;

    // The toolkit's parser recurses once per level; a hostile document nested
    // deeply enough overflows the host thread's stack.
    if (measureDepth (text.getCharPointer(), maximumDocumentDepth) > maximumDocumentDepth)
        return nullptr;

    return juce::parseXML (text);
}
