// Files the user hands the preset layer: a preset saved from the current
// settings, and a start-up bank file that turns out to be no bank.

#include "TestProduct.h"

#include "PresetXml.h"

namespace
{
class PresetUserFilesTest : public PresetFixture
{
protected:
    // Overwrites the settings file in the fixture folder so that its Presets element selects
    // user-defined presets and points at bank. Products made afterwards by makeProduct are
    // expected to load that bank at start-up, so call this before makeProduct.
    void chooseStartupBank (const juce::File& bank)
    {
        folder.getChildFile ("Halvenor.ini")
            .replaceWithText ("<UserSettings application=\"Halvenor\"><ResourcesSettings><Presets default=\"userDefinedPresets\" file=\""
                              + bank.getFullPathName() + "\"/></ResourcesSettings></UserSettings>");
    }

    /** name and the twenty values of the preset document in file. */
    static std::pair<juce::String, std::vector<float>> readPresetFile (const juce::File& file)
    {
        std::vector<float> values;
        // parseXML gives null for a missing or unparsable file; the empty pair returned then has
        // no name and no values, so the test's comparisons fail instead of crashing.
        const auto element = juce::parseXML (file);
        if (element == nullptr)
            return {};
        // Only param children count, in document order; a param without a value attribute reads as
        // 0.
        for (auto* param : element->getChildWithTagNameIterator ("param"))
            values.push_back ((float) param->getDoubleAttribute ("value"));
        return { element->getStringAttribute ("name"), values };
    }

    /** What a preset file holds for these values: rounded to six decimals. */
    static std::vector<float> asWritten (const std::vector<float>& values)
    {
        std::vector<float> rounded;
        for (auto value : values)
            rounded.push_back ((float) PresetXml::roundToSixDecimals (value));
        return rounded;
    }

    /** A bank of that many empty groups. */
    static juce::String bankOfGroups (int groups)
    {
        juce::String text ("<PresetBank name=\"Many\">");
        // Groups are named G0, G1 and so on; called with maxGroups + 1, it makes a bank one group
        // over the limit.
        for (int g = 0; g < groups; ++g)
            text << "<PresetGroup name=\"G" << g << "\"/>";
        return text + "</PresetBank>";
    }
};
} // namespace

//==============================================================================
TEST_F (PresetUserFilesTest, CurrentSettingsAreSavedUnderThePresetNameAndLeaveTheBank)
{
    // Each storing mode gets a fresh product, so whatever one mode stores cannot affect the
    // other's checks.
    for (const int mode : { (int) BasePluginOldStyle::onDemandStoring, (int) BasePluginOldStyle::automaticStoring })
    {
        SCOPED_TRACE (mode == BasePluginOldStyle::onDemandStoring ? "on demand" : "automatic");
        auto product = makeProduct();
        product->storingMode = mode;
        // The name is read before any edit; the saved file must carry this name even though its
        // values differ.
        product->changeCurrentPreset (5);
        const auto stored = product->getPresetName (5);
        // Values that differ from the stored ones and need the six-decimal rounding.
        for (const int id : { 0, 14, 19 })
            setValue (*product, id, 1.0f / (float) (id + 3));
        // Taken after the edits, so any storing the mode itself does is already in the snapshot,
        // and the last check isolates the effect of saving.
        const BankSnapshot bank (*product);

        const auto file = folder.getChildFile ("settings.hvprs");
        product->saveCurrentSettingsFile (file);

        const auto [name, values] = readPresetFile (file);
        EXPECT_EQ (name, stored);
        // The expected values come from the live parameters rather than preset 5, proving that the
        // current settings were written.
        EXPECT_EQ (values, asWritten (liveValues (*product)));
        EXPECT_EQ (BankSnapshot (*product), bank) << "saving changes no preset";
    }
}

TEST_F (PresetUserFilesTest, BankFilesAreTheOnesTheBankLoaderTakes)
{
    // Every text goes into the same file and is judged twice, by isBankFile and by loadBankFile.
    // The lower-case empty bank counting as a bank means the tag is expected to match regardless
    // of case.
    const struct
    {
        const char* what;
        juce::String text;
        bool bank;
    } cases[] = {
        { "a bank", "<PresetBank><PresetGroup name=\"A\"><Preset application=\"Halvenor\" name=\"P\"/></PresetGroup></PresetBank>", true },
        { "an empty bank", "<presetbank/>", true },
        { "a preset file", "<Preset application=\"Halvenor\" name=\"X\"><param name=\"FX\" value=\"1\"/></Preset>", false },
        { "a map file", "<MidiControlMap name=\"Halvenor\"/>", false },
        { "plain text", "plain text, no markup", false },
        { "an empty file", "", false },
        { "a bank of too many groups", bankOfGroups (BasePluginOldStyle::maxGroups + 1), false },
    };

    auto product = makeProduct();
    const auto file = folder.getChildFile ("candidate.hvprsb");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        file.replaceWithText (c.text);
        EXPECT_EQ (product->isBankFile (file), c.bank);

        // The loader agrees, and keeps the bank when it refuses.
        product->clearPresets();
        // Marks group 0 so a refused load can be told apart: the name must survive exactly when
        // the file is no bank.
        product->setGroupName (0, "Before");
        EXPECT_EQ (product->loadBankFile (file), c.bank);
        EXPECT_EQ (product->getGroupName (0) == "Before", ! c.bank);
    }

    // A missing file and a directory are both rejected, not only files with the wrong content.
    EXPECT_FALSE (product->isBankFile (folder.getChildFile ("missing.hvprsb")));
    EXPECT_FALSE (product->isBankFile (folder));
}

TEST_F (PresetUserFilesTest, AStartupBankThatCannotBeReadGivesTheFactoryBankAndIsNamed)
{
    // What a missing file gives; the factory bank's first preset is not silent.
    const auto factory = makeProduct();
    // Made before any settings file points at a bank, so this product holds the factory bank that
    // every unreadable case must reproduce.
    const BankSnapshot factoryBank (*factory);
    // A non-zero Output Volume shows the factory values are really applied, not a zeroed fallback.
    ASSERT_NE (valueOf (*factory, 19), 0.0f) << "Output Volume";

    const struct
    {
        const char* what;
        juce::String text;
    } unreadable[] = {
        { "a preset file", "<Preset application=\"Halvenor\" name=\"X\"><param name=\"FX\" value=\"1\"/></Preset>" },
        { "plain text", "plain text, no markup" },
        { "a bank of too many groups", bankOfGroups (BasePluginOldStyle::maxGroups + 1) },
    };

    const auto bankFile = folder.getChildFile ("chosen.hvprsb");
    // Written once; each pass only rewrites the bank file and builds a new product that reads it
    // at start-up.
    chooseStartupBank (bankFile);
    for (const auto& c : unreadable)
    {
        SCOPED_TRACE (c.what);
        bankFile.replaceWithText (c.text);
        auto product = makeProduct();
        EXPECT_EQ (BankSnapshot (*product), factoryBank);
        EXPECT_EQ (liveValues (*product), liveValues (*factory));
        // The refused path is reported while the user's choice in the settings is kept.
        EXPECT_EQ (product->getRefusedStartupBankFile(), bankFile.getFullPathName());
        EXPECT_EQ (product->getUserPresetsFile(), bankFile.getFullPathName()) << "the choice stays";
    }

    // A readable bank, a missing file and the factory choice name nothing.
    bankFile.replaceWithText ("<PresetBank name=\"Mine\"><PresetGroup name=\"Only\">"
                              "<Preset application=\"Halvenor\" name=\"Solo\"/></PresetGroup></PresetBank>");
    {
        auto product = makeProduct();
        EXPECT_EQ (product->getBankName(), "Mine");
        // An empty string means nothing was refused.
        EXPECT_EQ (product->getRefusedStartupBankFile(), "");
    }
    // Once the file is deleted, the product falls back to the factory bank with nothing refused,
    // unlike the unreadable cases, which name the file.
    bankFile.deleteFile();
    {
        auto product = makeProduct();
        EXPECT_EQ (BankSnapshot (*product), factoryBank);
        EXPECT_EQ (product->getRefusedStartupBankFile(), "");
    }
}
