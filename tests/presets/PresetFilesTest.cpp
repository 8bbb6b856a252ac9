/*
 * Tests the preset layer's XML helpers and the product's preset and bank readers and writers.
 * Covered are number rounding and formatting, case-insensitive lookups, the nesting limit, the
 * shape of saved elements, round trips through files, refusal of foreign or broken documents, the
 * factory bank's contents, the recently used folder, file patterns, and writes that fail under a
 * size limit. Each fixture test builds a fresh product with makeProduct and works in the fixture's
 * folder, so no case sees another's edits. The helpers below build documents as raw text, so each
 * test controls the exact attributes, case and order.
 */
#include "PresetXml.h"
#include "TestProduct.h"
#include "FileSizeLimit.h"

#include <cmath>
#include <csignal>
#include <vector>

#include <sys/resource.h>

namespace
{
// Parses with the toolkit and records a failed expectation showing the offending text, but still
// returns the result unchanged, null included.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    auto element = juce::parseXML (text);
    EXPECT_NE (element, nullptr) << text;
    return element;
}

// Attributes are pasted in verbatim, so a caller can leave out application or change the case of
// names to test refusal.
juce::String presetDocument (const juce::String& attributes, const juce::String& params)
{
    return "<Preset " + attributes + ">" + params + "</Preset>";
}

// Neither name nor value is escaped; callers pass only plain text, or an empty name on purpose.
juce::String param (const juce::String& name, const juce::String& value)
{
    return "<param name=\"" + name + "\" value=\"" + value + "\"/>";
}

class PresetFilesTest : public PresetFixture
{
};
} // namespace

//==============================================================================
TEST (PresetXmlTest, ValuesAreRoundedToSixDecimalsAndWrittenShort)
{
    struct Case
    {
        float value;
        const char* text;
    };

    // Rounding happens before formatting, e.g. 1/3 scales to 333333.33 and rounds to 333333,
    // written "0.333333". Trailing zeros are dropped, so 1.0 writes "1", and a small result such
    // as 0.000002 takes exponent form "2e-06".
    const Case cases[] = {
        { 0.1f, "0.1" },
        { 1.0f / 3.0f, "0.333333" },
        { 1.0f, "1" },
        { 0.0f, "0" },
        { 0.5f, "0.5" },
        { 0.191f, "0.191" },
        { 0.778622f, "0.778622" },
        // Ties at six decimals (exact in float after scaling) go to the even neighbour.
        { 0.0000005f, "0" },
        { 0.0000015f, "2e-06" },
        { 0.0000025f, "2e-06" },
        { 0.1234565f, "0.123456" },
        { 2.5f, "2.5" },         // stored values are not clamped
    };

    // The streamed value names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ (PresetXml::formatNumber (PresetXml::roundToSixDecimals (c.value)), c.text) << c.value;
}

TEST (PresetXmlTest, ReadingIgnoresTheCaseOfTagsAndAttributeNames)
{
    // Tag and attribute names use a case other than the one looked up below; "12abc" shows that
    // the integer reader keeps only the leading digits.
    auto element = juce::parseXML ("<PARAM Name=\"FX\" VALUE=\"0.25\" currentPreset=\"12abc\"/>");
    ASSERT_NE (element, nullptr);
    EXPECT_TRUE (PresetXml::hasTag (*element, "param"));
    EXPECT_EQ (PresetXml::getAttribute (*element, "name"), "FX");
    // A missing attribute returns the given fallback, and a missing number reads as 0.0.
    EXPECT_EQ (PresetXml::getAttribute (*element, "missing", "fallback"), "fallback");
    EXPECT_DOUBLE_EQ (PresetXml::getDoubleAttribute (*element, "value"), 0.25);
    EXPECT_DOUBLE_EQ (PresetXml::getDoubleAttribute (*element, "missing"), 0.0);
    EXPECT_EQ (PresetXml::getIntAttribute (*element, "CURRENTPRESET"), 12);
}

TEST (PresetXmlTest, DocumentsNestedBeyondAnyOfOursAreRefusedWithoutCrashing)
{
    const auto nested = [] (int depth, const juce::String& inner = {})
    {
        // Wraps inner in depth opening tags and the same number of closing tags, so depth equals
        // the nesting of elements.
        return juce::String::repeatedString ("<a>", depth) + inner + juce::String::repeatedString ("</a>", depth);
    };

    struct Case
    {
        const char* label;
        juce::String text;
        bool parses;
    };

    // 256 levels is the deepest accepted and 257 is refused. The last case nests 200 levels around
    // attribute values, comments and CDATA holding "<c>", plus 300 sibling elements, none of which
    // may add depth.
    const Case cases[] = {
        { "256 levels", nested (256), true },
        { "257 levels", nested (257), false },
        { "100000 levels", nested (100000), false },
        { "siblings, comments and quoted text do not nest",
          nested (200, "<b x='<c>' y=\"<c>\"/>" + juce::String::repeatedString ("<b/><!-- <c> --><![CDATA[<c>]]>", 300)), true },
    };

    // A refused document comes back as null rather than as a partial tree.
    for (const auto& c : cases)
        EXPECT_EQ (PresetXml::parseDocument (c.text) != nullptr, c.parses) << c.label;
}

//==============================================================================
TEST_F (PresetFilesTest, PresetElementHasTheDocumentedShape)
{
    auto product = makeProduct();
    product->changeCurrentPreset (0);

    // application comes first, then name, then one param child per parameter id 0..19 in id order;
    // 0.191 is Cristal Cave's first value written short.
    auto element = product->savePresetToXmlByIndex (0);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getTagName(), "Preset");
    EXPECT_EQ (element->getAttributeName (0), "application");
    EXPECT_EQ (element->getAttributeValue (0), "Halvenor");
    EXPECT_EQ (element->getAttributeName (1), "name");
    EXPECT_EQ (element->getAttributeValue (1), "Cristal Cave [d/w]");
    ASSERT_EQ (element->getNumChildElements(), 20);
    EXPECT_EQ (element->getChildElement (0)->getStringAttribute ("name"), "Early Size");
    EXPECT_EQ (element->getChildElement (0)->getStringAttribute ("value"), "0.191");
    EXPECT_EQ (element->getChildElement (19)->getStringAttribute ("name"), "Output Volume");

    // Slots run 0..127, so 128 gives no element.
    EXPECT_EQ (product->savePresetToXmlByIndex (128), nullptr);
}

TEST_F (PresetFilesTest, PresetFileRoundTripKeepsNameAndValues)
{
    auto product = makeProduct();
    auto* preset = product->getPreset (7);
    // The UTF-8 "ä" and the characters & < > check that the name is escaped on save and restored
    // on load.
    preset->setName (juce::CharPointer_UTF8 ("S\xc3\xa4ngerin & <Hall>"));
    // (id + 1) / 23 gives values that are not short decimals, so the reload is compared within
    // 0.0000006, just over half of the six-decimal step of 0.000001.
    for (int id = 0; id < 20; ++id)
        preset->setValue (id, (float) (id + 1) / 23.0f);

    const auto file = folder.getChildFile ("one.hvprs");
    product->savePresetFile (file, 7);
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    // Loading into slot 20 rather than 7 makes the comparison against a second preset, not the
    // same record.
    product->loadPresetFile (file, 20);
    auto* loaded = product->getPreset (20);
    EXPECT_EQ (loaded->getName(), preset->getName());
    for (int id = 0; id < 20; ++id)
        EXPECT_NEAR (loaded->getValue (id), preset->getValue (id), 0.0000006) << id;
}

TEST_F (PresetFilesTest, PresetReaderAcceptsOnlyThisApplication)
{
    struct Case
    {
        juce::String attributes;
        bool accepted;
    };

    // The check ignores the case of the attribute name and of its value; a document without
    // application is refused.
    const Case cases[] = {
        { "application=\"Halvenor\" name=\"A\"", true },
        { "application=\"HALVENOR\" name=\"A\"", true },
        { "APPLICATION=\"Halvenor\" NAME=\"A\"", true },
        { "application=\"Other\" name=\"A\"", false },
        { "name=\"A\"", false },
    };

    for (const auto& c : cases)
    {
        // A fresh product per case lets a refused load show the untouched "Before".
        auto product = makeProduct();
        product->getPreset (30)->setName ("Before");
        auto element = parse (presetDocument (c.attributes, param ("FX", "0.75")));
        product->loadPresetFromXmlByIndex (*element, 30);

        EXPECT_EQ (product->getPresetName (30), c.accepted ? "A" : "Before") << c.attributes;
        // FX is parameter 18; 0.75 arrives only through an accepted document.
        EXPECT_EQ (product->getPreset (30)->getValue (18) == 0.75f, c.accepted) << c.attributes;
    }
}

TEST_F (PresetFilesTest, PresetReaderSkipsUnknownAndInternalParameters)
{
    auto product = makeProduct();
    auto* preset = product->getPreset (40);
    for (int id = 0; id < 20; ++id)
        preset->setValue (id, 0.5f);

    // Quality and Current Preset Number are internal, "Unknown" and lower-case "early size" match
    // no parameter, Predelay appears twice, 1.5 is out of range, the other tag is not a param, and
    // Late Size has no value.
    auto element = parse (presetDocument ("application=\"Halvenor\"",
                                          param ("Quality", "1") + param ("Current Preset Number", "3")
                                              + param ("Unknown", "0.9") + param ("early size", "0.9")
                                              + param ("Predelay", "0.1") + param ("Predelay", "0.2")
                                              + param ("X Fader", "1.5") + "<other name=\"FX\" value=\"0.9\"/>"
                                              + "<param name=\"Late Size\"/>"));
    product->loadPresetFromXmlByIndex (*element, 40);

    // With no name attribute the preset is called "unnamed".
    EXPECT_EQ (preset->getName(), "unnamed");
    for (int id = 0; id < 20; ++id)
    {
        // 1.5 is clamped: normalised values beyond 0..1 would persist in every save.
        const float expected = id == 16 ? 0.2f : id == 14 ? 1.0f : id == 6 ? 0.0f : 0.5f;
        EXPECT_EQ (preset->getValue (id), expected) << id;
    }

    // Only the absence of a crash is checked here.
    product->loadPresetFromXmlByIndex (*element, 128); // out of range: nothing
}

TEST_F (PresetFilesTest, LoadingIntoTheCurrentPresetAppliesItEvenWhenRefused)
{
    auto product = makeProduct();
    product->changeCurrentPreset (3);

    const auto foreign = folder.getChildFile ("foreign.hvprs");
    foreign.replaceWithText (presetDocument ("application=\"Other\"", param ("FX", "0.9")));
    setValue (*product, 18, 0.01f);
    // A parsed but refused preset still re-applies stored preset 3, so the live FX moves from 0.01
    // back to that preset's value.
    product->loadPresetFile (foreign, 3);
    EXPECT_EQ (valueOf (*product, 18), product->getPreset (3)->getValue (18));

    const auto broken = folder.getChildFile ("broken.hvprs");
    broken.replaceWithText ("plain text, no markup");
    setValue (*product, 18, 0.01f);
    // An unparsable or missing file applies nothing, so the live 0.01 survives both calls.
    product->loadPresetFile (broken, 3);
    product->loadPresetFile (folder.getChildFile ("missing.hvprs"), 3);
    EXPECT_EQ (valueOf (*product, 18), 0.01f);

    const auto good = folder.getChildFile ("good.hvprs");
    good.replaceWithText (presetDocument ("application=\"Halvenor\" name=\"Good\"", param ("FX", "0.875")));
    product->loadPresetFile (good, 3);
    EXPECT_EQ (valueOf (*product, 18), 0.875f);
    // An accepted load into the current slot updates the live values and the text of parameter
    // 110001 to the preset's name.
    EXPECT_EQ (product->getParameterManager().getParameter (110001)->getText(), "Good");
}

TEST_F (PresetFilesTest, BankReaderFillsSlotsAndNamesGroups)
{
    auto product = makeProduct();
    const juce::String preset = presetDocument ("application=\"Halvenor\" name=\"X\"", "");
    // A stray Preset directly under the bank is ignored, the unnamed second group holds a foreign
    // preset that is skipped, and Third lands in slot 2 right after the two X presets.
    auto element = parse ("<PresetBank><PresetGroup name=\"Strings\">" + preset + preset
                          + "</PresetGroup><Preset application=\"Halvenor\"/>"
                          + "<PresetGroup>" + presetDocument ("application=\"Other\" name=\"Foreign\"", "")
                          + presetDocument ("application=\"Halvenor\" name=\"Third\"", "")
                          + "</PresetGroup></PresetBank>");
    product->loadBankFromXml (*element);

    ASSERT_EQ (product->getNumGroups(), 3);
    EXPECT_EQ (product->getGroupName (0), "Strings");
    // An unnamed group is named by its one-based position, so the second group becomes "group 2".
    EXPECT_EQ (product->getGroupName (1), "group 2");
    EXPECT_EQ (product->getGroupName (2), "Not used");
    EXPECT_EQ (product->getNumPresetsInGroup (1), 1);
    // 2 + 1 loaded presets leave 125 slots, gathered into a trailing "Not used" group to make up
    // 128.
    EXPECT_EQ (product->getNumPresetsInGroup (2), 125);
    EXPECT_EQ (product->getPresetName (2), "Third");
    // Slots that nothing filled keep names of the form "Preset N"; with no name attribute the bank
    // is called "Preset Bank".
    EXPECT_EQ (product->getPresetName (3), "Preset 3");
    EXPECT_EQ (product->getBankName(), "Preset Bank");

    // Values a loaded preset does not name are the default preset's.
    for (int id = 0; id < 20; ++id)
        EXPECT_EQ (product->getPreset (0)->getValue (id), product->getDefaultPreset().getValue (id));

    // Another root leaves the bank alone.
    auto notABank = parse ("<PresetGroup name=\"Lonely\"/>");
    // A root other than PresetBank leaves the bank as it was.
    product->loadBankFromXml (*notABank);
    EXPECT_EQ (product->getGroupName (0), "Strings");
}

TEST_F (PresetFilesTest, BankReaderStopsAtTheLastSlot)
{
    auto product = makeProduct();
    juce::String presets;
    for (int i = 0; i < 130; ++i)
        presets << presetDocument ("application=\"Halvenor\" name=\"N" + juce::String (i) + "\"", "");

    auto element = parse ("<PresetBank name=\"Big\"><PresetGroup name=\"All\">" + presets
                          + "</PresetGroup><PresetGroup name=\"Late\">" + presets + "</PresetGroup></PresetBank>");
    // Two groups of 130 presets each: the first 128 fill "All", "Late" gets none, and no "Not
    // used" group is added because no slot is left.
    product->loadBankFromXml (*element);

    ASSERT_EQ (product->getNumGroups(), 2);
    EXPECT_EQ (product->getNumPresetsInGroup (0), 128);
    EXPECT_EQ (product->getNumPresetsInGroup (1), 0);
    EXPECT_EQ (product->getPresetName (127), "N127");
    EXPECT_EQ (product->getBankName(), "Big");
}

TEST_F (PresetFilesTest, FactoryBankHasTheListedPresetsInTwoGroups)
{
    auto product = makeProduct();

    // 23 + 24 + 81 = 128 slots.
    ASSERT_EQ (product->getNumGroups(), 3);
    EXPECT_EQ (product->getGroupName (0), "Dry/Wet");
    EXPECT_EQ (product->getNumPresetsInGroup (0), 23);
    EXPECT_EQ (product->getGroupName (1), "Wet");
    EXPECT_EQ (product->getNumPresetsInGroup (1), 24);
    EXPECT_EQ (product->getGroupName (2), "Not used");
    EXPECT_EQ (product->getNumPresetsInGroup (2), 81);

    EXPECT_EQ (product->getPresetName (0), "Cristal Cave [d/w]");
    EXPECT_EQ (product->getPresetName (22), "Just Another Space [d/w]");
    EXPECT_EQ (product->getPresetName (23), "Mutiny on Bounty");
    EXPECT_EQ (product->getPresetName (46), "Big Tunnel");
    EXPECT_EQ (product->getPresetName (47), "Preset 47");

    const float cristal[] = { 0.191f, 0.196f, 1, 0.384f, 0.648f, 0.5f, 0.364f, 0.184f, 0.231f, 1,
                              0, 0.78f, 0.78f, 0.244f, 0.755f, 0.236f, 0.22f, 0, 0.272f, 0.492f };
    const float mutiny[] = { 0.778622f, 1, 0.835f, 0.5f, 0.5f, 0.5f, 0.347244f, 1, 0.748031f, 0.692913f,
                             0.307087f, 0.755906f, 0.826772f, 0.409449f, 0.464567f, 0.330709f, 0.304f, 0, 1, 0.552f };
    for (int id = 0; id < 20; ++id)
    {
        EXPECT_EQ (product->getPreset (0)->getValue (id), cristal[id]) << id;
        EXPECT_EQ (product->getPreset (23)->getValue (id), mutiny[id]) << id;
    }

    for (int i = 0; i < 47; ++i)
    {
        const bool dryWet = i < 23;
        EXPECT_EQ (product->getPresetName (i).endsWith (" [d/w]"), dryWet) << i;
        // Presets in the Dry/Wet group hold FX below 1, while wet ones hold exactly 1.
        EXPECT_EQ (product->getPreset (i)->getValue (18) < 1.0f, dryWet) << i;
    }

    // The first preset is applied at start-up.
    EXPECT_EQ (valueOf (*product, 0), 0.191f);
    // The first preset's name is shown through parameter 110001 at start-up.
    EXPECT_EQ (product->getParameterManager().getParameter (110001)->getText(), "Cristal Cave [d/w]");

    // The embedded default preset replaced the default record.
    EXPECT_EQ (product->getDefaultPreset().getName(), "empty");
    EXPECT_EQ (product->getDefaultPreset().getValue (15), 0.2f);
}

TEST_F (PresetFilesTest, SavedFactoryBankReloadsIdentically)
{
    auto product = makeProduct();
    // The subfolder is created first so that the save has a place to write.
    const auto file = folder.getChildFile ("sub").getChildFile ("bank.hvprsb");
    file.getParentDirectory().createDirectory();

    product->saveBankFile (file);
    // A save moves the recently used folder to the saved file's parent.
    EXPECT_EQ (product->getRecentlyUsedDirectory(), file.getParentDirectory().getFullPathName());

    auto saved = juce::parseXML (file);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getTagName(), "PresetBank");
    EXPECT_EQ (saved->getStringAttribute ("name"), "Preset Bank");
    std::vector<juce::String> groups;
    for (auto* group : saved->getChildIterator())
        groups.push_back (group->getStringAttribute ("name") + " (" + juce::String (group->getNumChildElements()) + ")");
    EXPECT_EQ (groups, (std::vector<juce::String> { "Dry/Wet (23)", "Wet (24)", "Not used (81)" }));

    auto other = makeProduct();
    // The bank is cleared before loading, so every matching value must come from the file. The
    // loop checks every fifth slot, 0 to 125, which is 26 slots.
    other->clearPresets();
    other->loadBankFile (file);
    for (int i = 0; i < 128; i += 5)
    {
        EXPECT_EQ (other->getPresetName (i), product->getPresetName (i));
        for (int id = 0; id < 20; ++id)
            EXPECT_EQ (other->getPreset (i)->getValue (id), product->getPreset (i)->getValue (id));
    }
}

TEST_F (PresetFilesTest, RecentlyUsedFolderFollowsOnlyExistingDirectories)
{
    auto product = makeProduct();
    const auto start = product->getRecentlyUsedDirectory();

    // A file whose parent folder does not exist leaves the recently used folder unchanged.
    product->loadBankFile (folder.getChildFile ("nowhere").getChildFile ("bank.hvprsb"));
    EXPECT_EQ (product->getRecentlyUsedDirectory(), start);

    // A missing file in an existing folder still moves the recently used folder there.
    product->loadBankFile (folder.getChildFile ("absent.hvprsb"));
    EXPECT_EQ (product->getRecentlyUsedDirectory(), folder.getFullPathName());

    // A path naming a file rather than a folder leaves the recorded folder as the test folder.
    product->setRecentlyUsedDirectory (folder.getChildFile ("absent.hvprsb").getFullPathName());
    EXPECT_EQ (product->getRecentlyUsedDirectory(), folder.getFullPathName());
}

TEST_F (PresetFilesTest, ExtensionsAndPatternsComeFromTheShortName)
{
    TestProduct product;
    // Each wildcard or pattern is "*" plus the extension.
    EXPECT_EQ (product.getPresetFileExtension(), ".hvprs");
    EXPECT_EQ (product.getBankFileExtension(), ".hvprsb");
    EXPECT_EQ (product.getMidiMapFileExtension(), ".hvccmap");
    EXPECT_EQ (product.getPresetFileWildcard(), "*.hvprs");
    EXPECT_EQ (product.getBankFilePatterns(), "*.hvprsb");
    EXPECT_EQ (product.getMidiMapFilePatterns(), "*.hvccmap");

    // Overriding the two virtuals appends the extra extensions after the product's own, joined by
    // "; ".
    struct Extras : TestProduct
    {
        int getNumExtraPresetExtensions() const override { return 2; }
        juce::String getExtraPresetExtension (int i) const override { return i == 0 ? ".fxp" : ".old"; }
    };
    Extras extras;
    EXPECT_EQ (extras.getPresetFilePatterns(), "*.hvprs; *.fxp; *.old");
}

//==============================================================================
namespace
{
/** A bank document with one group of count presets; value is FX of each. */
juce::String bankDocument (int count, const juce::String& application = "Halvenor", const juce::String& extraParams = {})
{
    juce::String presets;
    for (int i = 0; i < count; ++i)
        presets << presetDocument ("application=\"" + application + "\" name=\"N" + juce::String (i) + "\"",
                                   param ("FX", "0.25") + extraParams);
    // Fixed names "Loaded" and "All" let the tests check that the bank and group names were read.
    return "<PresetBank name=\"Loaded\"><PresetGroup name=\"All\">" + presets + "</PresetGroup></PresetBank>";
}

struct BadFileCase
{
    const char* label;
    juce::String text; // null text: no file at all
    bool reapplied;    // the parsed root was refused, so the stored preset is applied again
};
} // namespace

TEST_F (PresetFilesTest, UnusableBankFilesKeepTheBank)
{
    const auto valid = bankDocument (3);
    const BadFileCase cases[] = {
        { "missing", {}, false },
        { "empty", "", false },
        { "not XML", "plain text, no markup", false },
        { "truncated", valid.substring (0, valid.length() / 2), false },
        { "truncated huge", [] { auto text = bankDocument (3000); return text.substring (0, text.length() * 2 / 3); }(), false },
        { "nested 100000 deep", "<PresetBank>" + juce::String::repeatedString ("<PresetGroup>", 100000), false },
        { "a preset, not a bank", presetDocument ("application=\"Halvenor\" name=\"X\"", param ("FX", "0.9")), true },
        { "a settings document", "<UserSettings application=\"Halvenor\"/>", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto product = makeProduct();
        product->changeCurrentPreset (3);
        setValue (*product, 18, 0.01f);
        const BankSnapshot before (*product);

        const auto file = folder.getChildFile ("bad.hvprsb");
        file.deleteFile();
        // "missing" and "empty" both have empty text, so the label decides whether a zero-length
        // file is written or no file exists at all.
        if (c.text.isNotEmpty() || std::string (c.label) == "empty")
            file.replaceWithText (c.text);
        product->loadBankFile (file);

        // Whatever the failure, slots, names and groups match the snapshot; only a parsed but
        // refused root re-applies preset 3.
        EXPECT_EQ (BankSnapshot (*product), before);
        EXPECT_EQ (valueOf (*product, 18), c.reapplied ? product->getPreset (3)->getValue (18) : 0.01f);
        // Even a failed load moves the recently used folder to the file's existing folder.
        EXPECT_EQ (product->getRecentlyUsedDirectory(), folder.getFullPathName());
    }
}

TEST_F (PresetFilesTest, BankFilesWithForeignOrSurplusContentLoadWhatFits)
{
    struct Case
    {
        const char* label;
        juce::String text;
        std::vector<juce::String> groups;
        juce::String lastLoadedName; // of slot 127 for a full bank, else of slot 0
    };

    const Case cases[] = {
        { "130 presets", bankDocument (130), { "All (128)" }, "N127" },
        { "5000 presets", bankDocument (5000), { "All (128)" }, "N127" },
        { "another application's presets", bankDocument (5, "Other"), { "All (0)", "Not used (128)" }, "Preset 0" },
        { "unknown parameter names", bankDocument (2, "Halvenor", param ("Reverb Amount", "0.5") + param ("", "1")),
          { "All (2)", "Not used (126)" }, "N0" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto product = makeProduct();
        const auto file = folder.getChildFile ("bank.hvprsb");
        file.replaceWithText (c.text);
        product->loadBankFile (file);

        const BankSnapshot loaded (*product);
        EXPECT_EQ (loaded.groups, c.groups);
        EXPECT_EQ (product->getBankName(), "Loaded");
        // A full bank is checked at its last slot, any other bank at slot 0.
        EXPECT_EQ (product->getPresetName (c.groups.front() == "All (128)" ? 127 : 0), c.lastLoadedName);

        // Loaded presets carry their one value; every other slot the default preset's.
        const int numLoaded = product->getNumPresetsInGroup (0);
        for (int i = 0; i < 128; ++i)
            ASSERT_EQ (product->getPreset (i)->getValue (18), i < numLoaded ? 0.25f : product->getDefaultPreset().getValue (18)) << i;
        // After a bank load the preset in slot 0 is applied live.
        EXPECT_EQ (valueOf (*product, 18), product->getPreset (0)->getValue (18));
    }
}

TEST_F (PresetFilesTest, UnusablePresetFilesKeepThePreset)
{
    const auto valid = presetDocument ("application=\"Halvenor\" name=\"Valid\"", param ("FX", "0.9"));
    const BadFileCase cases[] = {
        { "missing", {}, false },
        { "not XML", "{ \"name\": \"json\" }", false },
        { "truncated", valid.substring (0, valid.length() - 12), false },
        { "a bank, not a preset", bankDocument (1), true },
        { "another application", presetDocument ("application=\"Other\" name=\"X\"", param ("FX", "0.9")), true },
        { "no application", presetDocument ("name=\"X\"", param ("FX", "0.9")), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto product = makeProduct();
        product->changeCurrentPreset (3);
        setValue (*product, 18, 0.01f);
        const BankSnapshot before (*product);

        const auto file = folder.getChildFile ("bad.hvprs");
        file.deleteFile();
        // Unlike the bank test, no zero-length file is written here; an empty text always means a
        // missing file.
        if (c.text.isNotEmpty())
            file.replaceWithText (c.text);
        product->loadPresetFile (file, 3);

        EXPECT_EQ (BankSnapshot (*product), before);
        // A file that reads as XML but is refused re-applies preset 3; one that does not parse
        // leaves the live 0.01.
        EXPECT_EQ (valueOf (*product, 18), c.reapplied ? product->getPreset (3)->getValue (18) : 0.01f);
    }
}

TEST_F (PresetFilesTest, FailedWritesKeepThePreviousFile)
{
    auto product = makeProduct();
    const auto presetFile = folder.getChildFile ("kept.hvprs");
    const auto bankFile = folder.getChildFile ("kept.hvprsb");
    presetFile.replaceWithText ("previous preset");
    bankFile.replaceWithText ("previous bank");

    {
        // A preset document is some 1.5 kB, a bank document far more.
        const FileSizeLimit limit (200);
        product->savePresetFile (presetFile, 0);
        product->saveBankFile (bankFile);
    }

    EXPECT_EQ (presetFile.loadFileAsString(), "previous preset");
    EXPECT_EQ (bankFile.loadFileAsString(), "previous bank");
    // Only the two prepared files may remain in the folder.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false).size(), 2); // no temporary left behind

    // Without the limit both are written.
    product->savePresetFile (presetFile, 0);
    product->saveBankFile (bankFile);
    EXPECT_TRUE (presetFile.loadFileAsString().contains ("Cristal Cave [d/w]"));
    EXPECT_TRUE (bankFile.loadFileAsString().contains ("Not used"));
}
