/*
 * Tests DocumentReader, which turns bytes or files into a juce::XmlElement, giving null or a
 * refused status rather than a partial tree. The first half feeds text through parse and checks
 * the outcome: refused constructs, the depth, size, node and attribute limits, how character
 * references and raw bytes decode, and agreement with juce::parseXML. It also checks a round trip
 * through createDocumentText. The second half uses a fixture that gives each test a fresh
 * temporary folder, and checks how readFile classifies regular files, links, special files and
 * unreadable files into FileStatus values.
 */
#include "DocumentReader.h"
#include "XmlAttributes.h"

#include "CountingAllocator.h"
#include "FifoWatchdog.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::unique_ptr<juce::XmlElement> parseText (const juce::String& text)
{
    // Passes the byte count without a terminating zero, so parse sees exactly the text's UTF-8
    // bytes.
    return DocumentReader::parse (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

std::unique_ptr<juce::XmlElement> parseBytes (const std::string& bytes)
{
    // Hands bytes over unchanged, so tests can feed invalid UTF-8, embedded zero bytes or
    // byte-order marks that a juce::String would not keep.
    return DocumentReader::parse (bytes.data(), bytes.size());
}

juce::String nested (int depth, const juce::String& inner = {})
{
    // For example, nested (2, "<x/>") gives "<a><a><x/></a></a>", which is depth levels of <a>
    // with inner at the bottom.
    return juce::String::repeatedString ("<a>", depth) + inner + juce::String::repeatedString ("</a>", depth);
}

/** The value of attribute v of the root of a document "<r v='...'/>". */
juce::String valueRead (const std::string& valueBytes)
{
    // valueBytes go in unescaped, so each case supplies only references or raw bytes, never a
    // double quote.
    auto element = parseBytes ("<r v=\"" + valueBytes + "\"/>");
    // A refusal reads as the text "(refused)" rather than an empty string, so it cannot match an
    // expected value by accident and shows plainly in the failure message.
    return element != nullptr ? element->getStringAttribute ("v") : juce::String ("(refused)");
}

// The character that forbidden code points are expected to read as.
const juce::String replacement = juce::String::charToString ((juce::juce_wchar) 0xFFFD);
} // namespace

//==============================================================================
// None of our formats has a document type; its entities crashed the toolkit's
// parser (self-reference), its closing tags fooled the depth measure, and its
// token lists and expansions took minutes.
TEST (DocumentReader, DocumentTypesAndUndeclaredEntitiesAreRefused)
{
    // The last five cases have no document type and fail on their references alone; this root is
    // itself the undeclared-entity case.
    const juce::String root = "<PluginState application=\"Halvenor\" note=\"&e;\"/>";
    const struct
    {
        const char* label;
        juce::String text;
    } cases[] = {
        { "self-referencing entity", "<!DOCTYPE PluginState [<!ENTITY e \"X&e;\">]>" + root },
        { "entity expanding tenfold per level",
          "<!DOCTYPE PluginState [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
          "<!ENTITY e \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>" + root },
        { "closing tags in the declaration against real nesting",
          "<!DOCTYPE PluginState [" + juce::String::repeatedString ("</a>", 40000) + "]>"
              + nested (40000, "<PluginState/>") },
        { "long token list",
          "<!DOCTYPE PluginState [" + juce::String::repeatedString ("<!ATTLIST x y CDATA #IMPLIED> ", 20000)
              + "<!ENTITY e \"X\">]><PluginState note=\"" + juce::String::repeatedString ("&e;", 20000) + "\"/>" },
        { "external entity", "<!DOCTYPE PluginState SYSTEM \"/etc/passwd\">" + root },
        { "declaration without entities", "<!DOCTYPE PluginState><PluginState/>" },
        { "declaration after a comment", "<?xml version=\"1.0\"?><!-- c --><!DOCTYPE x><PluginState/>" },
        { "declaration inside the root", "<PluginState><!DOCTYPE x></PluginState>" },
        { "undeclared entity", root },
        { "entity without semicolon", "<r v=\"&amp\"/>" },
        { "bare ampersand in text", "<r>a & b</r>" },
        { "empty character reference", "<r v=\"&#;\"/>" },
        { "empty hex reference", "<r v=\"&#x;\"/>" },
    };

    // Every case must be refused outright, and the label names the failing one.
    for (const auto& c : cases)
        EXPECT_EQ (parseText (c.text), nullptr) << c.label;
}

TEST (DocumentReader, NestingIsCountedOnTheElementsThemselves)
{
    // Taken from the reader's own constant, so the boundary cases stay one either side of it.
    const auto limit = DocumentReader::maximumDepth;
    // In the fourth case each repetition opens one real <a>, giving limit + 1 levels, so it must
    // fail even though closing tags hidden in the attribute, comment, CDATA and instruction
    // outnumber the openings. In the fifth, a thousand empty <b/> at the deepest level add no
    // depth.
    const struct
    {
        const char* label;
        juce::String text;
        bool parses;
    } cases[] = {
        { "at the limit", nested (limit), true },
        { "one beyond", nested (limit + 1), false },
        { "far beyond, without recursion", nested (1000000), false },
        { "closing tags in comments, values, data and instructions do not count",
          juce::String::repeatedString ("<a x='</a>'><!-- </a> --><![CDATA[</a>]]><?p </a> ?>", limit + 1)
              + juce::String::repeatedString ("</a>", limit + 1),
          false },
        { "empty elements do not nest", nested (limit, juce::String::repeatedString ("<b/>", 1000)), true },
    };

    // Only success against refusal is checked here, not the elements read.
    for (const auto& c : cases)
        EXPECT_EQ (parseText (c.text) != nullptr, c.parses) << c.label;
}

// Two megabytes of "&amp;" in one value took the toolkit's parser 36 s: it
// grew the value by reallocating for every reference. Counted here as heap
// allocations, which are what made it quadratic.
TEST (DocumentReader, ReferencesInOneValueCostLinearWork)
{
    // 400000 five-byte references make about two megabytes of value text.
    constexpr int numReferences = 400000;
    const auto text = "<Preset application=\"Halvenor\" name=\""
                      + juce::String::repeatedString ("&amp;", numReferences) + "\"/>";

    std::unique_ptr<juce::XmlElement> element;
    // The counter is global, so a snapshot before and the difference after isolate the parse.
    const int before = allocationcount::total.load();
    {
        // The block ends before any assertion, so only the parse's allocations fall inside the
        // Scope.
        allocationcount::Scope counting;
        element = parseText (text);
    }
    const int allocations = allocationcount::total.load() - before;

    ASSERT_NE (element, nullptr);
    // Each "&amp;" must decode to one ampersand, giving 400000 characters.
    EXPECT_EQ (element->getStringAttribute ("name"), juce::String::repeatedString ("&", numReferences));
#if HALVENOR_COUNT_ALLOCATIONS
    // Fewer than 200 allocations for 400000 references rules out growing the value once per
    // reference.
    EXPECT_LT (allocations, 200);
#else
    // Builds without counting measure nothing meaningful, so the number is left unchecked.
    juce::ignoreUnused (allocations);
#endif
}

// Strict XML readers refuse these characters even as references, so they
// would make every later save unreadable; they read as U+FFFD instead.
TEST (DocumentReader, CharactersXmlForbidsReadAsTheReplacementCharacter)
{
    // Lone surrogates, values beyond U+10FFFF, a decimal that overflows, controls 0 and 1, and the
    // noncharacters U+FFFE and U+FFFF all read as U+FFFD. U+10FFFF, tab, newline and carriage
    // return stay as they are. The hex, decimal and raw forms of one character read alike, and the
    // five entity names match ignoring case.
    const struct
    {
        std::string value;
        juce::String expected;
    } cases[] = {
        { "&#xD800;", replacement },
        { "&#xDFFF;", replacement },
        { "&#xFFFFFFFF;", replacement },
        { "&#99999999999999999999999;", replacement },
        { "&#x110000;", replacement },
        { "&#0;", replacement },
        { "&#1;", replacement },
        { "&#xFFFE;", replacement },
        { "a\x01" "b", "a" + replacement + "b" },
        { "\xef\xbf\xbf", replacement }, // U+FFFF written out
        { "&#x10FFFF;", juce::String::charToString ((juce::juce_wchar) 0x10FFFF) },
        { "&#9;&#10;&#13;", "\t\n\r" },
        { "&#xE9;&#233;\xc3\xa9", juce::String (juce::CharPointer_UTF8 ("\xc3\xa9\xc3\xa9\xc3\xa9")) },
        { "&AMP;&Lt;&gt;&quot;&apos;", "&<>\"'" },
    };

    // The failure message prints the raw value as written.
    for (const auto& c : cases)
        EXPECT_EQ (valueRead (c.value), c.expected) << c.value;
}

TEST (DocumentReader, BrokenUtf8AndOversizedDocumentsAreRefused)
{
    // Unlike the references above, malformed UTF-8 refuses the whole document instead of becoming
    // U+FFFD; the message gives only the length because the bytes do not print.
    for (const std::string bytes : { "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xff", "\xc3" })
        EXPECT_EQ (parseBytes ("<r v=\"" + bytes + "\"/>"), nullptr) << "bytes of length " << bytes.size();

    // A valid "<r/>" padded with spaces to one byte past maximumBytes, so size alone decides.
    std::string large (DocumentReader::maximumBytes + 1, ' ');
    large.replace (0, 4, "<r/>");
    EXPECT_EQ (parseBytes (large), nullptr);
    // At exactly maximumBytes it must parse, so the limit is inclusive.
    large.pop_back();
    EXPECT_NE (parseBytes (large), nullptr);

    // Many small nodes would claim a hundredfold their size in memory.
    EXPECT_NE (parseText ("<r>" + juce::String::repeatedString ("<a/>", DocumentReader::maximumNodes - 1) + "</r>"), nullptr);
    // The root plus maximumNodes - 1 children makes maximumNodes elements and parses; one more
    // child is refused, so the root counts toward the limit.
    EXPECT_EQ (parseText ("<r>" + juce::String::repeatedString ("<a/>", DocumentReader::maximumNodes) + "</r>"), nullptr);

    juce::String attributes;
    // Empty attributes a0, a1 and so on, exactly maximumAttributesPerElement of them; z below is
    // one too many.
    for (int i = 0; i < DocumentReader::maximumAttributesPerElement; ++i)
        attributes << " a" << i << "=\"\"";
    EXPECT_NE (parseText ("<r" + attributes + "/>"), nullptr);
    EXPECT_EQ (parseText ("<r" + attributes + " z=\"\"/>"), nullptr);
}

// Documents that the toolkit's parser reads, read to the same elements.
TEST (DocumentReader, ReadsWhatTheToolkitsParserReads)
{
    juce::XmlElement written ("PluginState");
    written.setAttribute ("application", "Halvenor");
    // The note holds every character the writer must escape, plus multibyte characters including a
    // four-byte one.
    written.setAttribute ("note", juce::String (juce::CharPointer_UTF8 ("a&b<c>d\"e'f\tg\nh\ri gr\xc3\xbc\xc3\x9f \xf0\x9f\x8e\xb9")));
    auto* child = written.createNewChildElement ("PresetsState");
    child->setAttribute ("currentPreset", 3);
    for (int i = 0; i < 30; ++i)
        child->createNewChildElement ("param")->setAttribute ("value", juce::String (i) + " a long enough value to wrap the line");

    juce::XmlElement::TextFormat wrapped;
    // Sixty columns make the writer wrap the long attribute values across lines.
    wrapped.lineWrapLength = 60;

    // The hand-written cases add spaces around "=" and after "<", mixed quotes, CRLF, CDATA, empty
    // instructions, text between comments, and trailing junk or a second element after the root;
    // each must read as juce::parseXML reads it.
    const juce::String cases[] = {
        written.toString (wrapped),
        written.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
        "<?xml version='1.0'?>\n<!-- before -->\n<?pi x?>\n< r a = 'single' b=\"x\">\n"
        "  <c/><!-- inside --><d>text &amp; more</d>\r\n<![CDATA[<raw> & ]]><?pi?>  </r>trailing <junk",
        "<r><a>one</a>two<!-- c -->three<b/>  </r>",
        "<r v='x'/>\n<second/>",
    };

    for (const auto& text : cases)
    {
        auto expected = juce::parseXML (text);
        auto actual = parseText (text);
        ASSERT_NE (expected, nullptr) << text;
        ASSERT_NE (actual, nullptr) << text;
        // With false, attribute order counts, so the reader must keep attributes in document
        // order.
        EXPECT_TRUE (actual->isEquivalentTo (expected.get(), false)) << text << "\nread as\n" << actual->toString();
    }

    // Of two attributes with one name the first counts.
    auto twice = parseText ("<r a='first' a='second' A='third'/>");
    ASSERT_NE (twice, nullptr);
    // The lookup ignores case, yet the result is "first", so neither the later a nor A displaces
    // the first.
    EXPECT_EQ (getAttributeIgnoringCase (*twice, "a"), "first");

    // Byte-order marks, and the end of the text at a zero byte (chunks carry one).
    EXPECT_NE (parseBytes ("\xef\xbb\xbf<r/>"), nullptr);
    // The twelve bytes include the zero and "garbage"; reading stops at the zero, so what follows
    // is never seen.
    EXPECT_NE (parseBytes (std::string ("<r/>\0garbage", 12)), nullptr);
    // Here the zero ends the text inside an open element, leaving the document incomplete.
    EXPECT_EQ (parseBytes (std::string ("<r>\0</r>", 8)), nullptr);
    // A little-endian UTF-16 byte-order mark followed by "<r/>" in two-byte units; the reader must
    // detect the mark and decode accordingly.
    const char utf16[] = { '\xff', '\xfe', '<', 0, 'r', 0, '/', 0, '>', 0 };
    auto fromUtf16 = DocumentReader::parse (utf16, sizeof (utf16));
    ASSERT_NE (fromUtf16, nullptr);
    EXPECT_EQ (fromUtf16->getTagName(), "r");
}

// Whatever a state holds in memory is written as characters XML allows, and
// what is written reads back as it was written.
TEST (DocumentReader, WrittenDocumentsHoldOnlyXmlCharactersAndReadBackUnchanged)
{
    juce::String name = "a";
    // Two controls, a lone surrogate and two noncharacters are forbidden; é and U+1F3B9 are
    // allowed, the latter beyond the basic plane.
    for (juce::juce_wchar c : { 0x01, 0x1F, 0xD800, 0xFFFE, 0xFFFF, 0xE9, 0x1F3B9 })
        name += juce::String::charToString (c);

    juce::XmlElement element ("Preset");
    element.setAttribute ("name", name);
    element.createNewChildElement ("param")->setAttribute ("name", name);

    const auto format = juce::XmlElement::TextFormat().singleLine().withoutHeader();
    // Written through createDocumentText, so the checks below see that function's output.
    const auto text = createDocumentText (element, format);

    // Every character reference the writer produced is one XML allows.
    for (int i = text.indexOf ("&#"); i >= 0; i = text.indexOf (i + 1, "&#"))
    {
        const auto digits = text.substring (i + 2).upToFirstOccurrenceOf (";", false, false);
        // A reference is hex when its digits start with x in either case, decimal otherwise.
        const auto code = digits.startsWithIgnoreCase ("x") ? digits.substring (1).getHexValue64() : digits.getLargeIntValue();
        EXPECT_TRUE (DocumentReader::isXmlCharacter ((juce::juce_wchar) code)) << "&#" << digits << ";";
    }
    // Raw characters in the text, not only references, must all be allowed.
    EXPECT_FALSE (DocumentReader::hasNonXmlCharacters (text));

    auto back = parseText (text);
    ASSERT_NE (back, nullptr);
    const auto expectedName = DocumentReader::withOnlyXmlCharacters (name);
    EXPECT_EQ (back->getStringAttribute ("name"), expectedName);
    // The five forbidden characters each become U+FFFD while the allowed ones survive.
    EXPECT_EQ (expectedName, "a" + juce::String::repeatedString (replacement, 5) + juce::String::charToString (0xE9)
                                 + juce::String::charToString (0x1F3B9));
    // Rewriting what was read gives identical text, so a second save changes nothing.
    EXPECT_EQ (createDocumentText (*back, format), text);
}

//==============================================================================
namespace
{
// Each test gets its own directory, removed with everything created in it, including links and
// FIFOs.
class DocumentFileTest : public ::testing::Test
{
protected:
    DocumentFileTest()
    {
        // createTempFile only names an unused path; createDirectory then makes it a folder.
        folder = juce::File::createTempFile ("halvenor-documents");
        folder.createDirectory();
    }

    ~DocumentFileTest() override { folder.deleteRecursively(); }

    juce::File folder;
};

} // namespace

TEST_F (DocumentFileTest, OnlyRegularFilesWithinTheLimitAreRead)
{
    using Status = DocumentReader::FileStatus;

    const auto good = folder.getChildFile ("good.xml");
    ASSERT_TRUE (good.replaceWithText ("<r/>"));
    const auto link = folder.getChildFile ("link.xml");
    ASSERT_TRUE (good.createSymbolicLink (link, true));
    const auto empty = folder.getChildFile ("empty.xml");
    ASSERT_TRUE (empty.create());
    const auto notXml = folder.getChildFile ("text.xml");
    ASSERT_TRUE (notXml.replaceWithText ("just text"));
    const auto oversized = folder.getChildFile ("huge.xml");
    ASSERT_TRUE (oversized.replaceWithText ("<r/>"));
    // Truncating extends "<r/>" with zero bytes to one past the limit; since reading would stop at
    // the first zero, refusal here can come only from size.
    ASSERT_EQ (::truncate (oversized.getFullPathName().toRawUTF8(), (off_t) DocumentReader::maximumBytes + 1), 0);
    const auto gigabyte = folder.getChildFile ("gigabyte.xml"); // sparse: takes no disk
    ASSERT_TRUE (gigabyte.create());
    // One gibibyte; sparse, so it uses no disk space.
    ASSERT_EQ (::truncate (gigabyte.getFullPathName().toRawUTF8(), (off_t) 1 << 30), 0);
    const auto zeros = folder.getChildFile ("zeros.xml");
    // A link to an endless stream of zeros, which readFile must refuse.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (zeros, true));
    const auto dangling = folder.getChildFile ("dangling.xml");
    // The target "gone" is never created, so the link dangles.
    ASSERT_TRUE (folder.getChildFile ("gone").createSymbolicLink (dangling, true));

    const struct
    {
        const char* label;
        juce::File file;
        Status status;
    } cases[] = {
        { "regular", good, Status::parsed },
        { "link to a regular file", link, Status::parsed },
        { "missing", folder.getChildFile ("none.xml"), Status::missing },
        { "dangling link", dangling, Status::missing },
        { "directory", folder, Status::refused },
        { "empty", empty, Status::refused },
        { "not a document", notXml, Status::refused },
        { "beyond the size limit", oversized, Status::refused },
        { "a gigabyte", gigabyte, Status::refused },
        { "link to /dev/zero", zeros, Status::refused },
    };

    for (const auto& c : cases)
    {
        const auto result = DocumentReader::readFile (c.file);
        EXPECT_EQ (result.status, c.status) << c.label;
        // An element is returned exactly when the status is parsed.
        EXPECT_EQ (result.element != nullptr, c.status == Status::parsed) << c.label;
    }
}

TEST_F (DocumentFileTest, FifosAreRefusedWithoutWaitingForAWriter)
{
    const auto fifo = folder.getChildFile ("fifo.xml");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    // The watchdog is set up before readFile, and finish reports whether the read had to be freed
    // from blocking.
    FifoWatchdog watchdog (fifo);
    const auto result = DocumentReader::readFile (fifo);
    EXPECT_FALSE (watchdog.finish()) << "the reader blocked on the FIFO";
    EXPECT_EQ (result.status, DocumentReader::FileStatus::refused);
}

TEST_F (DocumentFileTest, UnreadableFilesAreRefusedNotMissing)
{
    // Permission bits do not stop root, so the refusal could not be observed.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";

    const auto locked = folder.getChildFile ("locked.xml");
    ASSERT_TRUE (locked.replaceWithText ("<r/>"));
    // Mode 0 clears every permission bit; the file still exists, so the status must be refused
    // rather than missing.
    ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), 0), 0);
    EXPECT_EQ (DocumentReader::readFile (locked).status, DocumentReader::FileStatus::refused);
}
