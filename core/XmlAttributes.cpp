/*
 * Provides case-insensitive attribute lookup and the writing side of XML documents.
 * createDocumentText scans the element tree for characters XML 1.0 forbids and replaces them in a
 * copy only when some are present; the toolkit formats the result. writeXmlDocument writes that
 * text to a temporary file beside the target and checks the stream status and the size on disk.
 * Only then does it swap the file in. Parsing is passed to DocumentReader.
 */
#include "XmlAttributes.h"

#include "DocumentReader.h"

namespace
{
// Attributes are scanned in their stored order, so the first name that matches in any case wins;
// -1 means none matches.
int findAttribute (const juce::XmlElement& element, const juce::String& attributeName)
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (element.getAttributeName (i).equalsIgnoreCase (attributeName))
            return i;
    return -1;
}

constexpr int documentLineLength = 60;

/** Replaces, in place, each character XML 1.0 forbids in the element's
    attribute values and texts and those of its children. */
void replaceNonXmlCharacters (juce::XmlElement& element)
{
    // A text element holds its content as text and has no attributes or children to visit.
    if (element.isTextElement())
    {
        element.setText (DocumentReader::withOnlyXmlCharacters (element.getText()));
        return;
    }

    // Only values that contain a forbidden character are rewritten, each set under its own
    // existing name.
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (DocumentReader::hasNonXmlCharacters (element.getAttributeValue (i)))
            element.setAttribute (juce::Identifier (element.getAttributeName (i)),
                                  DocumentReader::withOnlyXmlCharacters (element.getAttributeValue (i)));

    for (auto* child : element.getChildIterator())
        replaceNonXmlCharacters (*child);
}

// This read-only pass lets the common case format the element without making a copy.
bool hasNonXmlCharacters (const juce::XmlElement& element)
{
    if (element.isTextElement())
        return DocumentReader::hasNonXmlCharacters (element.getText());

    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (DocumentReader::hasNonXmlCharacters (element.getAttributeValue (i)))
            return true;

    for (auto* child : element.getChildIterator())
        if (hasNonXmlCharacters (*child))
            return true;

    return false;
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
    format.lineWrapLength = documentLineLength;
    const juce::String text = createDocumentText (element, format);
    // The UTF-8 byte count is kept to compare against the file size after writing.
    const auto numBytes = text.getNumBytesAsUTF8();

    // An early return leaves the target alone; the temporary object removes its file when it goes
    // out of scope.
    juce::TemporaryFile temporary (target);
    {
        // The inner scope closes the stream before the size is read and the file is swapped in.
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk())
            return false;

        const bool written = out.write (text.toRawUTF8(), numBytes);
        // Flushing first lets the status check see failures of buffered writes.
        out.flush();
        if (! written || out.getStatus().failed())
            return false;
    }

    // A write cut short without any error, as on a full disk, shows up here as a smaller file.
    if (temporary.getFile().getSize() != (juce::int64) numBytes)
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}

juce::String createDocumentText (const juce::XmlElement& element, const juce::XmlElement::TextFormat& format)
{
    // A copy is made only when a forbidden character is present.
    if (! hasNonXmlCharacters (element))
        return element.toString (format);

    // The toolkit would write them as character references that strict readers refuse.
    juce::XmlElement copy (element);
    replaceNonXmlCharacters (copy);
    return copy.toString (format);
}

std::unique_ptr<juce::XmlElement> parseXmlDocument (const juce::String& text)
{
    return DocumentReader::parse (text);
}
