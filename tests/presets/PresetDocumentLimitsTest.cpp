// Hostile or broken documents through the preset layer's readers: host
// chunks, preset and bank files. What is refused changes nothing; what loads
// holds values in range and names that save as valid XML and load back.
#include "ChunkBlob.h"
#include "DocumentReader.h"
#include "TestProduct.h"

#include <cmath>
#include <functional>
#include <iterator>

namespace
{
juce::String textOf (const juce::MemoryBlock& blob)
{
    return juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 10);
}

juce::String presetElement (const juce::String& name, const juce::String& fxValue)
{
    return "<Preset application=\"Halvenor\" name=\"" + name + "\"><param name=\"FX\" value=\"" + fxValue + "\"/></Preset>";
}

juce::String bankElement (int numEmptyGroups, int numPresets)
{
    juce::String presets;
    for (int i = 0; i < numPresets; ++i)
        presets << presetElement ("P" + juce::String (i), "0.25");
    return "<PresetBank name=\"Bounded\"><PresetGroup name=\"Full\">" + presets + "</PresetGroup>"
         + juce::String::repeatedString ("<PresetGroup/>", numEmptyGroups) + "</PresetBank>";
}

juce::String stateWith (const juce::String& children)
{
    return "<PluginState application=\"Halvenor\"><ParametersState><param name=\"FX\" value=\"0.9\"/></ParametersState>"
           "<PresetsState currentPreset=\"5\">" + children + "</PresetsState></PluginState>";
}

const juce::String replacement = juce::String::charToString ((juce::juce_wchar) 0xFFFD);

class PresetDocumentLimitsTest : public PresetFixture
{
protected:
    /** A product with a recognisable state: preset 3 current, FX live at 0.01. */
    std::unique_ptr<TestProduct> makeMarkedProduct()
    {
        auto product = makeProduct();
        product->changeCurrentPreset (3);
        setValue (*product, 18, 0.01f);
        return product;
    }

    juce::File write (const juce::String& name, const juce::String& text)
    {
        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }
};
} // namespace

//==============================================================================
// A self-referencing entity crashed the toolkit's parser in every reader.
TEST_F (PresetDocumentLimitsTest, DocumentTypesChangeNothingThroughAnyReader)
{
    const juce::String doctype = "<!DOCTYPE x [<!ENTITY e \"X&e;\">]>";
    const auto stateChunk = chunkBlobOf (doctype + stateWith (bankElement (0, 3)).replace ("name=\"P0\"", "name=\"&e;\""));
    const auto programChunk = chunkBlobOf (doctype + presetElement ("&e;", "0.9"));
    const auto bankFile = write ("entity.hvprsb", doctype + bankElement (0, 3).replace ("name=\"P0\"", "name=\"&e;\""));
    const auto presetFile = write ("entity.hvprs", doctype + presetElement ("&e;", "0.9"));

    const std::pair<const char*, std::function<void (TestProduct&)>> readers[] = {
        { "state chunk", [&] (TestProduct& p) { p.setStateInformation (stateChunk.getData(), (int) stateChunk.getSize()); } },
        { "program chunk", [&] (TestProduct& p) { p.setCurrentProgramStateInformation (programChunk.getData(), (int) programChunk.getSize()); } },
        { "bank file", [&] (TestProduct& p) { p.loadBankFile (bankFile); } },
        { "preset file", [&] (TestProduct& p) { p.loadPresetFile (presetFile, p.getCurrentPreset()); } },
    };

    for (const auto& [label, read] : readers)
    {
        SCOPED_TRACE (label);
        auto product = makeMarkedProduct();
        const BankSnapshot before (*product);
        const auto values = liveValues (*product);

        read (*product);

        EXPECT_EQ (BankSnapshot (*product), before);
        EXPECT_EQ (liveValues (*product), values);
    }
}

// 50,000 empty groups loaded at once but made every later save take 28 s and
// persisted in each. A bank holds at most one group per preset plus the
// empty groups a user can make; a bank or state beyond that is refused whole.
TEST_F (PresetDocumentLimitsTest, BanksBeyondTheGroupBoundAreRefusedWhole)
{
    constexpr int bound = BasePluginOldStyle::maxGroups;
    const struct
    {
        const char* label;
        juce::String bank;
        bool loads;
    } cases[] = {
        { "50000 empty groups", bankElement (50000, 3), false },
        // "Not used" is appended for the slots left over, and counts.
        { "at the bound with Not used", bankElement (bound - 2, 3), true },
        { "beyond it with Not used", bankElement (bound - 1, 3), false },
        { "at the bound, every slot filled", bankElement (bound - 1, 128), true },
        { "beyond it, every slot filled", bankElement (bound, 128), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);

        auto fromFile = makeMarkedProduct();
        const BankSnapshot before (*fromFile);
        fromFile->loadBankFile (write ("groups.hvprsb", c.bank));
        EXPECT_EQ (fromFile->getNumGroups(), c.loads ? bound : (int) before.groups.size());
        if (! c.loads)
            EXPECT_EQ (BankSnapshot (*fromFile), before);

        auto fromChunk = makeMarkedProduct();
        const auto values = liveValues (*fromChunk);
        const auto chunk = chunkBlobOf (stateWith (c.bank));
        fromChunk->setStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_EQ (fromChunk->getNumGroups(), c.loads ? bound : (int) before.groups.size());
        if (! c.loads)
        {
            EXPECT_EQ (BankSnapshot (*fromChunk), before);
            EXPECT_EQ (liveValues (*fromChunk), values) << "nothing of a refused state is restored";
            continue;
        }

        // A bank at the bound saves and loads back to the same state.
        fromChunk->insertNewGroup (0);
        EXPECT_EQ (fromChunk->getNumGroups(), bound) << "no group beyond the bound can be made";

        juce::MemoryBlock saved;
        fromChunk->getStateInformation (saved);
        auto reloaded = makeProduct();
        reloaded->setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (BankSnapshot (*reloaded), BankSnapshot (*fromChunk));
        juce::MemoryBlock savedAgain;
        reloaded->getStateInformation (savedAgain);
        EXPECT_EQ (savedAgain, saved);
    }
}

// Values of NaN, infinity or beyond 0..1 stayed in the bank and were written
// into every later save; "1e99999999999" reached signed overflow in the
// toolkit's number reader. Our own reading is finite and clamped.
TEST_F (PresetDocumentLimitsTest, OutsideNumbersReadFiniteAndWithinRange)
{
    const struct
    {
        const char* text;
        float value;
    } cases[] = {
        { "nan", 0.0f }, { "NaN", 0.0f }, { "inf", 0.0f }, { "-inf", 0.0f }, { "1e99999999999", 1.0f },
        { "-1e99999999999", 0.0f }, { "1e-99999999999", 0.0f }, { "1e308", 1.0f }, { "2", 1.0f }, { "-0.5", 0.0f },
        { "-0", 0.0f }, { "0x1p-1", 0.0f }, { "0.75", 0.75f },
    };

    juce::String presets;
    for (const auto& c : cases)
        presets << presetElement ("P", c.text);
    const auto chunk = chunkBlobOf ("<PluginState application=\"Halvenor\"><ParametersState><param name=\"FX\" value=\"1e99999999999\"/>"
                                "</ParametersState><PresetsState currentPreset=\"99999999999999999999\"><PresetBank><PresetGroup>"
                                + presets + "</PresetGroup></PresetBank></PresetsState></PluginState>");

    auto product = makeMarkedProduct();
    product->setStateInformation (chunk.getData(), (int) chunk.getSize());

    EXPECT_EQ (valueOf (*product, 18), 1.0f);
    EXPECT_EQ (product->getCurrentPreset(), 3) << "a saturated index is out of range";
    for (int i = 0; i < (int) std::size (cases); ++i)
    {
        const float value = product->getPreset (i)->getValue (18);
        EXPECT_EQ (value, cases[i].value) << cases[i].text;
        EXPECT_FALSE (std::signbit (value)) << cases[i].text;
    }

    // So every value a save writes reads as a number in range.
    juce::MemoryBlock saved;
    product->getStateInformation (saved);
    const auto text = textOf (saved);
    for (const char* bad : { "nan", "inf", "\"-" })
        EXPECT_FALSE (text.containsIgnoreCase (bad)) << bad;

    // A preset file reads the same way.
    product->loadPresetFile (write ("huge.hvprs", presetElement ("Huge", "1e99999999999")), 7);
    EXPECT_EQ (product->getPreset (7)->getValue (18), 1.0f);
}

// A name holding "&#xD800;" or "&#xFFFFFFFF;" was saved as a reference that
// strict XML readers refuse. Such characters read as U+FFFD, names from
// elsewhere are written with U+FFFD, and a save loads back to itself.
TEST_F (PresetDocumentLimitsTest, NamesSaveAsValidXmlAndLoadBackUnchanged)
{
    const struct
    {
        const char* label;
        juce::String reference;
    } cases[] = {
        { "surrogate", "&#xD800;" }, { "beyond Unicode", "&#xFFFFFFFF;" }, { "control", "&#1;" }, { "noncharacter", "&#xFFFF;" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto product = makeMarkedProduct();
        const auto program = chunkBlobOf (presetElement ("a" + c.reference + "b", "0.5"));
        product->setCurrentProgramStateInformation (program.getData(), (int) program.getSize());
        EXPECT_EQ (product->getPresetName (3), "a" + replacement + "b");
    }

    // A name given by the editor may hold anything a text can.
    auto product = makeMarkedProduct();
    product->setPresetName (3, "x" + juce::String::charToString (0x01) + juce::String::charToString (0xD800) + "y");
    product->setGroupName (0, "g" + juce::String::charToString (0x1B));

    for (const bool programOnly : { true, false })
    {
        SCOPED_TRACE (programOnly ? "program chunk" : "state chunk");
        juce::MemoryBlock saved;
        programOnly ? product->getCurrentProgramStateInformation (saved) : product->getStateInformation (saved);
        EXPECT_FALSE (DocumentReader::hasNonXmlCharacters (textOf (saved)));
        for (const char* forbidden : { "&#1;", "&#27;", "&#55296;" })
            EXPECT_FALSE (textOf (saved).contains (forbidden)) << forbidden;

        auto reloaded = makeMarkedProduct();
        programOnly ? reloaded->setCurrentProgramStateInformation (saved.getData(), (int) saved.getSize())
                    : reloaded->setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (reloaded->getPresetName (3), "x" + replacement + replacement + "y");

        juce::MemoryBlock savedAgain;
        programOnly ? reloaded->getCurrentProgramStateInformation (savedAgain) : reloaded->getStateInformation (savedAgain);
        EXPECT_EQ (savedAgain, saved);
        if (! programOnly)
            EXPECT_EQ (reloaded->getGroupName (0), "g" + replacement);
    }
}
