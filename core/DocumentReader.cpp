/*
 * Reads XML documents under fixed limits. parse first checks the byte count and handles a UTF-16
 * or UTF-8 byte order mark. It then cuts the text at its first zero byte, checks that it is valid
 * UTF-8 and hands it to a Parser. The Parser walks the text once and keeps open elements on a
 * vector instead of recursing. It refuses a document type, declarations inside the document and
 * unknown entity references. It counts every element, attribute and text piece against
 * maximumNodes and caps nesting at maximumDepth. readFile checks that a path names a regular file
 * within maximumBytes, both before and after opening it, then reads and parses the bytes and
 * reports the outcome as a FileStatus. The remaining functions test for or replace characters that
 * XML forbids in a juce::String, using the same rule as the parser.
 */
#include "DocumentReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DocumentReader
{
namespace
{
// Written in place of any character XML forbids, whether it comes from the input, from a numeric
// reference or from a string given to withOnlyXmlCharacters.
constexpr juce::uint32 replacementCharacter = 0xFFFD;
constexpr juce::uint32 largestCodePoint = 0x10FFFF;

// XML's character rule allows tab, LF and CR, plus U+0020 to U+10FFFF except the surrogates U+D800
// to U+DFFF and U+FFFE and U+FFFF. For example, 0x01 is refused, while 0x20 and 0x10000 pass.
bool isAllowed (juce::uint32 c) noexcept
{
    return c == '\t' || c == '\n' || c == '\r'
        || (c >= 0x20 && c <= 0xD7FF)
        || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= largestCodePoint);
}

/** Length of the UTF-8 sequence at p, 0 when it is broken, overlong, a
    surrogate or beyond U+10FFFF; value receives the code point. */
size_t decodeSequence (const unsigned char* p, const unsigned char* end, juce::uint32& value) noexcept
{
    // An ASCII byte is its own code point. The caller must ensure p < end.
    const unsigned char lead = *p;
    if (lead < 0x80)
    {
        value = lead;
        return 1;
    }

    // The lead byte's high bits give the length and its low bits the top of the value. A
    // continuation byte (10xxxxxx) or a byte of 0xF8 or above as a lead is broken. smallest is the
    // lowest value that needs this length, so overlong forms can be caught.
    size_t length = 0;
    juce::uint32 smallest = 0;
    if ((lead & 0xE0) == 0xC0)      { length = 2; smallest = 0x80;    value = lead & 0x1Fu; }
    else if ((lead & 0xF0) == 0xE0) { length = 3; smallest = 0x800;   value = lead & 0x0Fu; }
    else if ((lead & 0xF8) == 0xF0) { length = 4; smallest = 0x10000; value = lead & 0x07u; }
    else                            return 0;

    // A sequence cut off by the end of the text counts as broken, so nothing is read past end.
    if ((size_t) (end - p) < length)
        return 0;

    for (size_t i = 1; i < length; ++i)
    {
        // Each following byte must be 10xxxxxx and adds six bits. E2 82 AC gives 0x2, then 0x82,
        // then (0x82 << 6) | 0x2C = 0x20AC.
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (p[i] & 0x3Fu);
    }

    // Overlong forms such as C0 80 decode below smallest (0 < 0x80) and are refused. So are
    // surrogates and values past U+10FFFF, which an F4 or higher lead can produce.
    if (value < smallest || value > largestCodePoint || (value >= 0xD800 && value <= 0xDFFF))
        return 0;

    return length;
}

// Encodes one code point as 1 to 4 bytes. Every caller passes an allowed character or U+FFFD, so
// the value never exceeds U+10FFFF.
void appendUtf8 (std::string& out, juce::uint32 c)
{
    if (c < 0x80)
    {
        out += (char) c;
    }
    else if (c < 0x800)
    {
        out += (char) (0xC0 | (c >> 6));
        out += (char) (0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += (char) (0xE0 | (c >> 12));
        out += (char) (0x80 | ((c >> 6) & 0x3F));
        out += (char) (0x80 | (c & 0x3F));
    }
    else
    {
        out += (char) (0xF0 | (c >> 18));
        out += (char) (0x80 | ((c >> 12) & 0x3F));
        out += (char) (0x80 | ((c >> 6) & 0x3F));
        out += (char) (0x80 | (c & 0x3F));
    }
}

// XML white space. Used to skip gaps in tags and the prolog, and to drop text pieces that hold
// nothing else.
bool isWhiteSpace (unsigned char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/** The toolkit parser's identifier characters: ASCII letters and digits,
    '-', '.', ':', '_', and letters or digits beyond ASCII. */
bool isAsciiNameCharacter (unsigned char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || c == '-' || c == '.' || c == ':' || c == '_';
}

/** One pass over valid UTF-8 without recursion: the open elements live on a
    vector, so hostile nesting costs no stack, and each byte is looked at a
    bounded number of times. */
class Parser
{
public:
    // textEnd is the first zero byte or the end of the data. The whole range must already be valid
    // UTF-8, which parse checks before building a Parser.
    Parser (const unsigned char* begin, const unsigned char* textEnd) noexcept : p (begin), end (textEnd) {}

    std::unique_ptr<juce::XmlElement> parseDocument()
    {
        if (! skipProlog())
            return nullptr;

        return readElements();
    }

private:
    // The read position. It only moves forward, except when the content of a CDATA section is read
    // a second time.
    const unsigned char* p;
    const unsigned char* const end;
    // Elements, attributes and text pieces counted so far across the whole document, checked
    // against maximumNodes.
    int numNodes = 0;
    std::string buffer; // the value or text being decoded

    bool atEnd() const noexcept { return p >= end; }

    bool startsWith (const char* literal) const noexcept
    {
        const auto length = std::strlen (literal);
        return (size_t) (end - p) >= length && std::memcmp (p, literal, length) == 0;
    }

    // Moves p just past the next terminator. Returns false and leaves p where it was when no
    // terminator follows.
    bool skipPast (const char* terminator) noexcept
    {
        const auto* t = reinterpret_cast<const unsigned char*> (terminator);
        const auto found = std::search (p, end, t, t + std::strlen (terminator));
        if (found == end)
            return false;

        p = found + std::strlen (terminator);
        return true;
    }

    void skipWhiteSpace() noexcept
    {
        while (! atEnd() && isWhiteSpace (*p))
            ++p;
    }

    // Returns false once the count passes maximumNodes. The count keeps growing, so every later
    // check fails as well.
    bool countNode() noexcept { return ++numNodes <= maximumNodes; }

    juce::String bufferText() const { return juce::String::fromUTF8 (buffer.data(), (int) buffer.size()); }

    // The number of bytes in the name starting at q, or 0 when q holds no name character. A
    // non-ASCII character counts only when it decodes to a letter or digit, so a name stops at a
    // symbol or a broken sequence.
    size_t nameLengthAt (const unsigned char* q) const noexcept
    {
        const auto* start = q;
        while (q < end)
        {
            if (*q < 0x80)
            {
                if (! isAsciiNameCharacter (*q))
                    break;
                ++q;
                continue;
            }

            juce::uint32 c = 0;
            const auto length = decodeSequence (q, end, c);
            if (length == 0 || ! juce::CharacterFunctions::isLetterOrDigit ((juce::juce_wchar) c))
                break;
            q += length;
        }
        return (size_t) (q - start);
    }

    /** Comments, processing instructions and the XML declaration before the
        root. A document type is refused: none of our formats has one, and its
        entities are what let a small document expand without bound. */
    bool skipProlog() noexcept
    {
        // Each turn skips white space and then one processing instruction or comment. An
        // unterminated one fails the document.
        for (;;)
        {
            skipWhiteSpace();

            if (startsWith ("<?"))
            {
                p += 2;
                if (! skipPast ("?>"))
                    return false;
            }
            else if (startsWith ("<!--"))
            {
                p += 4;
                if (! skipPast ("-->"))
                    return false;
            }
            else
            {
                // Stops at anything else, which must be the '<' of the root and not '<!' (a
                // document type or CDATA). Empty or text-only input fails here.
                return ! atEnd() && *p == '<' && ! startsWith ("<!");
            }
        }
    }

    /** One character of the input into the buffer; characters XML forbids become U+FFFD. */
    void appendInputCharacter (bool normaliseLineEnds)
    {
        // Advances p by one character: one byte for ASCII, two for CR LF when line ends are
        // normalised, otherwise the sequence length.
        const unsigned char c = *p;
        if (c < 0x80)
        {
            ++p;
            // normaliseLineEnds is false for attribute values and CDATA, where a CR is kept as it
            // is.
            if (c == '\r' && normaliseLineEnds)
            {
                // Text reads CR LF and a lone CR as LF, as the toolkit's parser does.
                buffer += '\n';
                if (! atEnd() && *p == '\n')
                    ++p;
            }
            else if (isAllowed (c))
            {
                buffer += (char) c;
            }
            else
            {
                // ASCII control bytes other than tab, LF and CR (for example 0x01) become the
                // three bytes EF BF BD.
                appendUtf8 (buffer, replacementCharacter);
            }
            return;
        }

        juce::uint32 value = 0;
        const auto length = decodeSequence (p, end, value); // the whole text was validated
        // Sequences such as U+FFFE are valid UTF-8 but not XML characters, so they are replaced
        // too.
        if (isAllowed (value))
            buffer.append (reinterpret_cast<const char*> (p), length);
        else
            appendUtf8 (buffer, replacementCharacter);
        p += length;
    }

    /** A reference at p ('&') into the buffer: a numeric one, or one of the
        five predefined entities in any case. Anything else is refused. */
    bool appendReference()
    {
        // Skips the '&'. A false return from this method fails the whole document.
        ++p;
        if (atEnd())
            return false;

        if (*p == '#')
        {
            ++p;
            // An 'x' or 'X' selects hexadecimal. Digits then run until the first non-digit, which
            // must be ';'.
            const bool hex = ! atEnd() && (*p == 'x' || *p == 'X');
            if (hex)
                ++p;

            // Saturates just past the largest code point, so no number overflows.
            juce::uint32 value = 0;
            int numDigits = 0;
            for (; ! atEnd(); ++p, ++numDigits)
            {
                const int digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) *p)
                                      : (*p >= '0' && *p <= '9' ? *p - '0' : -1);
                if (digit < 0)
                    break;
                // For example, &#x41; gives 0x4 and then 0x41. In &#99999999; the value stops at
                // 0x110000, which isAllowed refuses, so U+FFFD is written.
                value = std::min (value * (hex ? 16u : 10u) + (juce::uint32) digit, largestCodePoint + 1);
            }

            // A reference with no digits, such as &#;, or without a closing ';' is refused.
            if (numDigits == 0 || atEnd() || *p != ';')
                return false;

            ++p;
            // &#0; decodes to 0, which isAllowed refuses, so it becomes U+FFFD instead of a zero
            // byte.
            appendUtf8 (buffer, isAllowed (value) ? value : replacementCharacter);
            return true;
        }

        struct Entity
        {
            const char* nameAndSemicolon;
            char character;
        };
        // Names are compared after toLowerCase, so &AMP; and &Lt; read as & and <. The semicolon
        // is part of each name, so &amp with no semicolon matches nothing and is refused.
        static constexpr Entity predefined[] = { { "amp;", '&' }, { "quot;", '"' }, { "apos;", '\'' }, { "lt;", '<' }, { "gt;", '>' } };

        for (const auto& entity : predefined)
        {
            const auto length = std::strlen (entity.nameAndSemicolon);
            // A name longer than the bytes left cannot match, so the next entity is tried.
            if ((size_t) (end - p) < length)
                continue;

            bool matches = true;
            for (size_t i = 0; i < length && matches; ++i)
                matches = juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) p[i]) == (juce::juce_wchar) entity.nameAndSemicolon[i];

            if (matches)
            {
                buffer += entity.character;
                p += length;
                return true;
            }
        }

        return false;
    }

    // Reads up to the closing quote, which must be the same kind as the opening one; the other
    // kind is kept as text. Returns false when the input ends first or a reference is bad.
    bool readAttributeValue (unsigned char quote)
    {
        buffer.clear();
        while (! atEnd())
        {
            if (*p == quote)
            {
                ++p;
                return true;
            }

            if (*p == '&')
            {
                if (! appendReference())
                    return false;
            }
            else
            {
                appendInputCharacter (false);
            }
        }
        return false;
    }

    /** The tag at p ('<') with its attributes; null when malformed or over a
        limit. Leaves the buffer empty for the element's text. */
    std::unique_ptr<juce::XmlElement> readStartTag (bool& selfClosing)
    {
        // After readTagAndAttributes the buffer still holds the last attribute value. Clearing it
        // keeps that value out of the element's text.
        auto element = readTagAndAttributes (selfClosing);
        buffer.clear();
        return element;
    }

    std::unique_ptr<juce::XmlElement> readTagAndAttributes (bool& selfClosing)
    {
        // Skips the '<' at p.
        ++p;
        skipWhiteSpace(); // the toolkit's parser allows a gap after '<'

        const auto nameLength = nameLengthAt (p);
        // The element name counts as a node. An empty name, as in "<>", fails the document.
        if (nameLength == 0 || ! countNode())
            return nullptr;

        auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (reinterpret_cast<const char*> (p), (int) nameLength));
        p += nameLength;

        // Each turn reads either one attribute or the end of the tag. Input that ends inside the
        // tag fails.
        for (int numAttributes = 0;;)
        {
            skipWhiteSpace();
            if (atEnd())
                return nullptr;

            if (startsWith ("/>"))
            {
                p += 2;
                selfClosing = true;
                return element;
            }

            if (*p == '>')
            {
                ++p;
                selfClosing = false;
                return element;
            }

            const auto attributeNameLength = nameLengthAt (p);
            // Each attribute counts against maximumAttributesPerElement and also as a node.
            if (attributeNameLength == 0 || ++numAttributes > maximumAttributesPerElement || ! countNode())
                return nullptr;

            const auto attributeName = juce::String::fromUTF8 (reinterpret_cast<const char*> (p), (int) attributeNameLength);
            p += attributeNameLength;

            skipWhiteSpace();
            if (atEnd() || *p != '=')
                return nullptr;
            ++p;
            skipWhiteSpace();
            // Values must be quoted with " or '. The opening quote is passed on as the closing one
            // to look for.
            if (atEnd() || (*p != '"' && *p != '\''))
                return nullptr;

            if (! readAttributeValue (*p++))
                return nullptr;

            // Of two attributes with one name the first counts, as with the toolkit's parser.
            if (! element->hasAttribute (attributeName))
                element->setAttribute (juce::Identifier (attributeName), bufferText());
        }
    }

    /** Adds the text gathered so far as a text piece when it holds more than white space. */
    bool flushText (std::vector<std::unique_ptr<juce::XmlElement>>& children)
    {
        // Text that is only white space, such as indentation between elements, is dropped
        // entirely. Text with content keeps its surrounding white space.
        const bool hasContent = std::any_of (buffer.begin(), buffer.end(), [] (char c) { return ! isWhiteSpace ((unsigned char) c); });
        if (hasContent)
        {
            if (! countNode())
                return false;
            children.emplace_back (juce::XmlElement::createTextElement (bufferText()));
        }
        buffer.clear();
        return true;
    }

    // children is one flat vector holding, in document order, the finished children of every open
    // element. Each open element records where its own children begin, so closing it moves the
    // tail of the vector into it.
    std::unique_ptr<juce::XmlElement> readElements()
    {
        struct OpenElement
        {
            std::unique_ptr<juce::XmlElement> element;
            size_t firstChild; // index into children
        };

        bool selfClosing = false;
        auto root = readStartTag (selfClosing);
        // A null root means the first tag was malformed. A self-closing root is the whole
        // document.
        if (root == nullptr || selfClosing)
            return root;

        std::vector<OpenElement> open;
        std::vector<std::unique_ptr<juce::XmlElement>> children; // of every open element, in order
        open.push_back ({ std::move (root), 0 });
        buffer.clear();

        while (! atEnd())
        {
            // References in text are decoded into the buffer like characters; a bad one fails the
            // document.
            if (*p == '&')
            {
                if (! appendReference())
                    return nullptr;
                continue;
            }

            if (*p != '<')
            {
                appendInputCharacter (true);
                continue;
            }

            // A comment neither ends the pending text nor adds a node, so the text on both sides
            // of it joins into one piece.
            if (startsWith ("<!--"))
            {
                p += 4;
                if (! skipPast ("-->"))
                    return nullptr;
                continue;
            }

            // Any other markup ends the pending text, which becomes a child of the innermost open
            // element.
            if (! flushText (children))
                return nullptr;

            if (startsWith ("</"))
            {
                // Closes the innermost element whatever the name, as the toolkit's parser does.
                if (! skipPast (">"))
                    return nullptr;

                auto closed = std::move (open.back());
                open.pop_back();

                // Prepending from the back keeps the order without walking the child list.
                for (auto i = children.size(); i > closed.firstChild; --i)
                    closed.element->prependChildElement (children[i - 1].release());
                // For example, with firstChild 2 and five entries, entries 4, 3 and 2 are
                // prepended in that order and stay as 2, 3, 4. The vector then shrinks back to 2.
                children.resize (closed.firstChild);

                if (open.empty())
                    return std::move (closed.element); // content after the root is ignored

                // The closed element becomes the next child of its parent, after the parent's
                // earlier children.
                children.push_back (std::move (closed.element));
            }
            else if (startsWith ("<![CDATA["))
            {
                // Skips "<![CDATA[". The content runs to the first "]]>" and is taken literally,
                // with no references or markup.
                p += 9;
                const auto* contentStart = p;
                if (! skipPast ("]]>"))
                    return nullptr;

                // Reads the content a second time through appendInputCharacter so forbidden
                // characters become U+FFFD, then continues after "]]>".
                const auto* contentEnd = p - 3;
                const auto* after = p;
                p = contentStart;
                buffer.clear();
                while (p < contentEnd)
                    appendInputCharacter (false);
                p = after;

                // Each CDATA section is its own text piece and is not joined with the text around
                // it.
                if (! countNode())
                    return nullptr;
                children.emplace_back (juce::XmlElement::createTextElement (bufferText()));
                buffer.clear();
            }
            else if (startsWith ("<?"))
            {
                p += 2;
                if (! skipPast ("?>"))
                    return nullptr;
            }
            else if (startsWith ("<!"))
            {
                return nullptr; // a declaration inside the document
            }
            else
            {
                // A self-closing child is complete at once. An open child is pushed, with its
                // children starting at the current end of the vector, unless that would exceed
                // maximumDepth open elements, root included.
                auto child = readStartTag (selfClosing);
                if (child == nullptr)
                    return nullptr;

                if (selfClosing)
                    children.push_back (std::move (child));
                else if ((int) open.size() >= maximumDepth)
                    return nullptr;
                else
                    open.push_back ({ std::move (child), children.size() });
            }
        }

        return nullptr; // the root was never closed
    }
};

// True when the range is whole UTF-8 with no overlong forms, surrogates or values past U+10FFFF.
// Characters XML forbids pass here and are replaced later.
bool isUtf8 (const unsigned char* p, const unsigned char* end) noexcept
{
    while (p < end)
    {
        if (*p < 0x80)
        {
            ++p;
            continue;
        }

        juce::uint32 value = 0;
        const auto length = decodeSequence (p, end, value);
        if (length == 0)
            return false;
        p += length;
    }
    return true;
}

// Accepts either byte order, FF FE or FE FF.
bool isByteOrderMarkUtf16 (const unsigned char* p, size_t numBytes) noexcept
{
    return numBytes >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF));
}

bool isByteOrderMarkUtf8 (const unsigned char* p, size_t numBytes) noexcept
{
    return numBytes >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF;
}
} // namespace

//==============================================================================
std::unique_ptr<juce::XmlElement> parse (const void* data, size_t numBytes)
{
    // Null or oversized input is refused before any byte is looked at.
    if (data == nullptr || numBytes > maximumBytes)
        return nullptr;

    const auto* begin = static_cast<const unsigned char*> (data);

    // Files saved as UTF-16 by an editor read as they did through the toolkit.
    if (isByteOrderMarkUtf16 (begin, numBytes))
    {
        // createStringFromData reads the byte order mark and decodes the text. The UTF-8 result
        // goes through parse again, which applies the size limit to its own byte count.
        const auto text = juce::String::createStringFromData (data, (int) numBytes);
        return parse (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    if (isByteOrderMarkUtf8 (begin, numBytes))
    {
        // The UTF-8 mark is dropped so the prolog starts at the first real character.
        begin += 3;
        numBytes -= 3;
    }

    // Everything from the first zero byte on is ignored, such as the zero bytes that end a state
    // blob.
    const auto* zero = static_cast<const unsigned char*> (std::memchr (begin, 0, numBytes));
    const auto* end = zero != nullptr ? zero : begin + numBytes;

    // Invalid UTF-8 anywhere before the end refuses the whole document, so the Parser can decode
    // without checking again.
    if (! isUtf8 (begin, end))
        return nullptr;

    return Parser (begin, end).parseDocument();
}

// Uses the string's UTF-8 bytes, so the same limits and checks apply.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    return parse (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

FileResult readFile (const juce::File& file)
{
    FileResult result;
    const auto path = file.getFullPathName();
    // An empty path returns the default-constructed result without touching the file system.
    if (path.isEmpty())
        return result;

    // The type and size first, so a FIFO or a device is never opened.
    struct stat info {};
    if (::stat (path.toRawUTF8(), &info) != 0)
    {
        // A missing file, or a missing folder on the way to it, reads as missing. Any other stat
        // failure, such as denied permission, reads as refused.
        result.status = (errno == ENOENT || errno == ENOTDIR) ? FileStatus::missing : FileStatus::refused;
        return result;
    }

    // From here on, every early return reports refused.
    result.status = FileStatus::refused;
    if (! S_ISREG (info.st_mode) || (juce::uint64) info.st_size > maximumBytes)
        return result;

    // Non-blocking, and checked again on what was opened: the path may have been replaced meanwhile.
    const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return result;

    std::vector<char> bytes;
    // fstat checks the file that was actually opened, so a path swapped between stat and open is
    // caught.
    bool readOk = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && (juce::uint64) info.st_size <= maximumBytes;
    size_t numRead = 0;

    if (readOk)
    {
        // One byte beyond the size shows a file that grew past the limit while read.
        bytes.resize ((size_t) info.st_size + 1);

        for (;;)
        {
            // A full buffer doubles, up to one byte past maximumBytes. Once it holds more than
            // maximumBytes the file has grown past the limit and is refused. For example, a
            // 10-byte file gets 11 bytes, and read returns 10 and then 0.
            if (numRead == bytes.size())
            {
                if (bytes.size() > maximumBytes)
                {
                    readOk = false;
                    break;
                }
                bytes.resize (std::min (bytes.size() * 2, maximumBytes + 1));
            }

            const auto n = ::read (fd, bytes.data() + numRead, bytes.size() - numRead);
            if (n == 0)
                break;
            if (n < 0)
            {
                // An interrupted read is retried; any other error refuses the file.
                if (errno == EINTR)
                    continue;
                readOk = false;
                break;
            }
            numRead += (size_t) n;
        }
    }

    ::close (fd);

    if (! readOk)
        return result;

    // A file whose text fails to parse stays refused. Only a document that parse accepts becomes
    // parsed.
    result.element = parse (bytes.data(), numRead);
    if (result.element != nullptr)
        result.status = FileStatus::parsed;

    return result;
}

bool isXmlCharacter (juce::juce_wchar character) noexcept
{
    return isAllowed ((juce::uint32) character);
}

// Walks the string's code points and returns true at the first one isAllowed refuses.
bool hasNonXmlCharacters (const juce::String& text) noexcept
{
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (! isAllowed ((juce::uint32) p.getAndAdvance()))
            return true;

    return false;
}

juce::String withOnlyXmlCharacters (const juce::String& text)
{
    // Returns the string unchanged when nothing needs replacing, so no copy is built.
    if (! hasNonXmlCharacters (text))
        return text;

    std::string out;
    out.reserve (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = (juce::uint32) p.getAndAdvance();
        // Each forbidden code point becomes U+FFFD and every other one is re-encoded as it is.
        appendUtf8 (out, isAllowed (c) ? c : replacementCharacter);
    }
    return juce::String::fromUTF8 (out.data(), (int) out.size());
}
} // namespace DocumentReader
