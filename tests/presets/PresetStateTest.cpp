/*
 * Checks how an instance saves and restores its state through three channels: the whole project
 * chunk, the single-program chunk, and the per-user settings file that every instance in the
 * process shares. Each test builds instances with makeProduct, so a settings file written into the
 * fixture folder beforehand is what the new instance reads when it is created. Chunks are read
 * back with BasePlugin::readStateBlob, and blobOf wraps hand-written XML in the same format, so
 * malformed or foreign states can be fed to a restore. The last tests attach a HostReports
 * listener and run restores on a separate thread to check which parameter changes reach the host,
 * and on which thread.
 */
#include "TestProduct.h"

#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <thread>

namespace
{
// Parses XML text for the cases below. A parse failure is recorded as a test failure that shows
// the offending text, but the null result is still returned, so callers that dereference it depend
// on the text being well-formed.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    auto element = juce::parseXML (text);
    EXPECT_NE (element, nullptr) << text;
    return element;
}

class PresetStateTest : public PresetFixture
{
protected:
    // The settings file that instances read when makeProduct creates them and write through
    // saveSettings. Tests that prepare settings must write this path before creating the instance.
    juce::File settingsFile() const { return folder.getChildFile ("Halvenor.ini"); }

    // Overwrites the whole file with a UserSettings root holding the given children. The
    // application attribute defaults to the plug-in's own name; passing another value lets a test
    // check that foreign settings are ignored.
    void writeSettings (const juce::String& children, const juce::String& application = "Halvenor")
    {
        settingsFile().replaceWithText ("<UserSettings application=\"" + application + "\">" + children + "</UserSettings>");
    }
};
} // namespace

//==============================================================================
TEST_F (PresetStateTest, ProjectRoundTripRestoresLiveValuesBankAndMap)
{
    // Makes the source differ from a fresh instance in every part the chunk holds: the current
    // preset, a preset name, a group name, two live values and one MIDI assignment.
    auto source = makeProduct();
    source->changeCurrentPreset (3);
    source->setPresetName (3, "Edited");
    source->setGroupName (1, "Renamed Wet");
    setValue (*source, 0, 0.1f);
    // One third has no short decimal form, so the exact comparison at the end only holds if the
    // chunk keeps the float at full precision.
    setValue (*source, 17, 1.0f / 3.0f);
    source->getMidiControl().assign (7, source->getParameterManager().getParameter (18), false);

    juce::MemoryBlock chunk;
    source->getStateInformation (chunk);

    // The live value is written with nine digits, not the preset rounding.
    auto state = BasePlugin::readStateBlob (chunk.getData(), (int) chunk.getSize());
    // readStateBlob gives null for a chunk it cannot read, and the layout checks below would
    // dereference it.
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getTagName(), "PluginState");
    EXPECT_EQ (state->getStringAttribute ("application"), "Halvenor");
    auto* parametersState = state->getChildByName ("ParametersState");
    ASSERT_NE (parametersState, nullptr);
    // One param element per parameter, 20 in all, matching the ids 0 to 19 compared after the
    // restore.
    EXPECT_EQ (parametersState->getNumChildElements(), 20);
    // The exact value of 0.1f is 0.100000001490116..., and nine significant digits of it,
    // 0.100000001, read back to the identical float.
    EXPECT_EQ (parametersState->getChildElement (0)->getStringAttribute ("value"), "0.100000001");
    // The children come in a fixed order: parameters, then the presets with the current preset
    // index, then the MIDI map.
    EXPECT_EQ (state->getChildElement (1)->getTagName(), "PresetsState");
    EXPECT_EQ (state->getChildElement (1)->getStringAttribute ("currentPreset"), "3");
    EXPECT_EQ (state->getChildElement (2)->getTagName(), "MidiControlMap");

    auto target = makeProduct();
    target->setStateInformation (chunk.getData(), (int) chunk.getSize());

    EXPECT_EQ (target->getCurrentPreset(), 3);
    EXPECT_EQ (target->getPresetName (3), "Edited");
    EXPECT_EQ (target->getGroupName (1), "Renamed Wet");
    EXPECT_EQ (target->getParameterManager().getParameter (110001)->getText(), "Edited");
    // Exact equality for every id, including the one-third value, depends on the nine-digit
    // writing checked above.
    for (int id = 0; id < 20; ++id)
        EXPECT_EQ (valueOf (*target, id), valueOf (*source, id)) << id;
    EXPECT_EQ (target->getMidiControl().getParameterForController (7), target->getParameterManager().getParameter (18));
}

TEST_F (PresetStateTest, StateOfAnotherPluginChangesNothing)
{
    // The foreign state below names a real parameter and a valid preset index, so only the
    // application check can keep both from being applied.
    auto product = makeProduct();
    const float before = valueOf (*product, 0);
    auto element = parse ("<PluginState application=\"Other\"><ParametersState>"
                          "<param name=\"Early Size\" value=\"0.9\"/></ParametersState>"
                          "<PresetsState currentPreset=\"5\"/></PluginState>");
    product->restorePluginState (*element);

    EXPECT_EQ (valueOf (*product, 0), before);
    // Preset 0 is current in a fresh instance, so this shows that preset 5 from the foreign state
    // was not selected.
    EXPECT_EQ (product->getCurrentPreset(), 0);
}

TEST_F (PresetStateTest, PartialStatesChangeOnlyWhatTheyHold)
{
    // A negative earlySize means the value must stay as it was before the restore; currentPreset
    // is the index expected afterwards.
    struct Case
    {
        const char* children;
        float earlySize;
        int currentPreset;
    };

    // The wrapper below tags every state with the application name in lower case, and the second
    // case also spells the element name in lower case, so both are expected to match regardless of
    // case.
    const Case cases[] = {
        // Parameters alone: the bank and the current preset stay.
        { "<ParametersState><param name=\"Early Size\" value=\"0.9\"/></ParametersState>", 0.9f, 2 },
        // A name given twice ends with the second value; unknown names are skipped.
        { "<parametersstate><param name=\"Early Size\" value=\"0.3\"/><param name=\"Nope\" value=\"1\"/>"
          "<param name=\"Early Size\" value=\"0.4\"/></parametersstate>", 0.4f, 2 },
        // A current preset beyond the bank keeps the one there was.
        { "<PresetsState currentPreset=\"200\"/>", -1.0f, 2 },
        // A bank-less presets state only selects, and applies nothing.
        { "<PresetsState currentPreset=\"9\"/>", -1.0f, 9 },
        // Missing attributes read as 0: preset 0 becomes current, the value 0 is set.
        { "<PresetsState/>", -1.0f, 0 },
        { "<ParametersState><param name=\"Early Size\"/><param value=\"0.7\"/></ParametersState>", 0.0f, 2 },
    };

    for (const auto& c : cases)
    {
        // Each case starts from preset 2 with a renamed preset, so the checks can see whether the
        // current preset moved or the bank was replaced.
        auto product = makeProduct();
        product->changeCurrentPreset (2);
        product->setPresetName (2, "Kept");
        const float before = valueOf (*product, 0);

        auto element = parse (juce::String ("<PluginState application=\"halvenor\">") + c.children + "</PluginState>");
        product->restorePluginState (*element);

        SCOPED_TRACE (c.children);
        EXPECT_EQ (valueOf (*product, 0), c.earlySize < 0 ? before : c.earlySize);
        EXPECT_EQ (product->getCurrentPreset(), c.currentPreset);
        EXPECT_EQ (product->getPresetName (2), "Kept");
        // Group 0 keeps its 23 factory presets in every case, which shows that no case replaces
        // the bank.
        EXPECT_EQ (product->getNumPresetsInGroup (0), 23);
    }
}

TEST_F (PresetStateTest, ProgramStateLoadsIntoTheCurrentPresetAndApplies)
{
    auto source = makeProduct();
    // The program chunk carries the source's preset 23, while the target's own current preset is
    // 5.
    source->changeCurrentPreset (23);
    juce::MemoryBlock program;
    source->getCurrentProgramStateInformation (program);

    auto target = makeProduct();
    target->changingMode = BasePluginOldStyle::silentChanging;
    target->changeCurrentPreset (5);
    target->setCurrentProgramStateInformation (program.getData(), (int) program.getSize());

    // The program is loaded into the current slot; the source's index is not selected.
    EXPECT_EQ (target->getCurrentPreset(), 5);
    EXPECT_EQ (target->getPresetName (5), "Mutiny on Bounty");
    EXPECT_FLOAT_EQ (valueOf (*target, 0), 0.778622f);

    // A program of another plug-in re-applies the stored preset.
    setValue (*target, 0, 0.01f);
    auto foreign = parse ("<Preset application=\"Other\" name=\"X\"><param name=\"Early Size\" value=\"0.5\"/></Preset>");
    // The live value was set to 0.01 just before, so getting the stored value back shows the
    // foreign program caused the stored preset to be applied again, while its name stays
    // unchanged.
    target->restoreProgramState (*foreign);
    EXPECT_EQ (target->getPresetName (5), "Mutiny on Bounty");
    EXPECT_FLOAT_EQ (valueOf (*target, 0), 0.778622f);
}

TEST_F (PresetStateTest, NotPresetableParametersElement)
{
    auto product = makeProduct();
    // A newly built element carries the current tag name and holds no children.
    auto empty = product->createNotPresetableParamsXml();
    EXPECT_EQ (empty->getTagName(), "NotPresetableParams");
    EXPECT_EQ (empty->getNumChildElements(), 0);

    // Both tag spellings must be recognised and restored.
    for (const char* tag : { "NotPresetableParams", "NotPresetParams" })
    {
        auto element = parse (juce::String ("<") + tag + "><param name=\"Quality\" value=\"1\"/></" + tag + ">");
        EXPECT_TRUE (product->isNotPresetableParamsXml (*element));
        // Quality is zeroed first, so reading 1.0 afterwards can only come from the restore.
        product->getParameterManager().getParameterByName ("Quality")->setNormalisedValue (0.0f, false);
        product->restoreNotPresetableParams (*element);
        EXPECT_EQ (product->getParameterManager().getParameterByName ("Quality")->getNormalisedValue(), 1.0f) << tag;
    }
}

//==============================================================================
TEST_F (PresetStateTest, SettingsDocumentHasTheDocumentedShape)
{
    auto product = makeProduct();
    product->defaultPresetsMode = BasePluginOldStyle::clearPresetsMode;
    // A user bank file is set while clearPresets is the mode; the Presets element written below
    // must leave the file out in this mode.
    product->setUserPresetsFile ("/somewhere/bank.hvprsb");
    product->saveSettings();

    const auto text = settingsFile().loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    auto settings = juce::parseXML (settingsFile());
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getTagName(), "UserSettings");
    EXPECT_EQ (settings->getStringAttribute ("application"), "Halvenor");
    // There are exactly three children, in order: the directories element holding RecentlyUsed,
    // ResourcesSettings, and PresetSettings.
    ASSERT_EQ (settings->getNumChildElements(), 3);
    // With no recently used folder chosen, the user's home directory is written. This is the same
    // fallback that RecentlyUsedFolderMustBeAnExistingDirectory expects.
    EXPECT_EQ (settings->getChildElement (0)->getChildByName ("RecentlyUsed")->getStringAttribute ("dir"),
               juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName());

    auto* resources = settings->getChildElement (1);
    EXPECT_EQ (resources->getTagName(), "ResourcesSettings");
    auto* presets = resources->getChildByName ("Presets");
    EXPECT_EQ (presets->getStringAttribute ("default"), "clearPresets");
    EXPECT_FALSE (presets->hasAttribute ("file"));
    // With no map chosen, the MIDI map default is written as noMapping.
    EXPECT_EQ (resources->getChildByName ("MidiCCMap")->getStringAttribute ("default"), "noMapping");

    auto* presetSettings = settings->getChildElement (2);
    // These are the words written for the default modes, on-demand storing and normal changing, as
    // the unparsable-file case at the end of SettingsSurviveIntoTheNextInstance confirms.
    EXPECT_EQ (presetSettings->getStringAttribute ("storing"), "onDemand");
    EXPECT_EQ (presetSettings->getStringAttribute ("changing"), "normal");
}

TEST_F (PresetStateTest, SettingsWordsAndTheirCase)
{
    // storing, changing and presetsMode are compared with the integer values of the atomics;
    // useMap is whether the default map file is in use.
    struct Case
    {
        const char* children;
        int storing, changing, presetsMode;
        bool useMap;
    };

    // Words are matched regardless of case: AUTOMATIC gives storing 0, silent gives changing 1,
    // and ClearPresets gives mode 1. Unknown words such as auto, fast and someBank leave the
    // defaults of 1, 0 and 0. When two MidiCCMap elements appear, userDefinedMidiCCMap with a file
    // turns the map on despite the later noMapping, even though that file does not exist; without
    // a file the map stays off.
    const Case cases[] = {
        { "<PresetSettings storing=\"AUTOMATIC\" changing=\"silent\"/>", 0, 1, 0, false },
        { "<PresetSettings storing=\"auto\" changing=\"fast\"/>", 1, 0, 0, false },
        { "<ResourcesSettings><Presets default=\"ClearPresets\"/></ResourcesSettings>", 1, 0, 1, false },
        { "<ResourcesSettings><Presets default=\"someBank\"/></ResourcesSettings>", 1, 0, 0, false },
        { "<ResourcesSettings><MidiCCMap default=\"userDefinedMidiCCMap\" file=\"/none.hvccmap\"/>"
          "<MidiCCMap default=\"NoMapping\"/></ResourcesSettings>", 1, 0, 0, true },
        { "<ResourcesSettings><MidiCCMap default=\"userDefinedMidiCCMap\"/>"
          "<MidiCCMap default=\"noMapping\"/></ResourcesSettings>", 1, 0, 0, false },
    };

    for (const auto& c : cases)
    {
        // The file is rewritten before each makeProduct, because settings are read when an
        // instance is created.
        writeSettings (c.children);
        auto product = makeProduct();
        SCOPED_TRACE (c.children);
        EXPECT_EQ (product->storingMode.load(), c.storing);
        EXPECT_EQ (product->changingMode.load(), c.changing);
        EXPECT_EQ (product->defaultPresetsMode.load(), c.presetsMode);
        EXPECT_EQ (product->getMidiControl().isUsingDefaultMapFile(), c.useMap);
    }

    // Settings tagged for another application are ignored, so storing stays on demand although the
    // file asks for automatic.
    writeSettings ("<PresetSettings storing=\"automatic\"/>", "Other");
    EXPECT_EQ (makeProduct()->storingMode.load(), (int) BasePluginOldStyle::onDemandStoring);
}

TEST_F (PresetStateTest, AutomaticStoringFromSettingsStoresAtOnce)
{
    auto product = makeProduct();
    setValue (*product, 1, 0.625f);
    // Under the default on-demand mode, moving a live value leaves preset 0 unchanged.
    EXPECT_NE (product->getPreset (0)->getValue (1), 0.625f);

    auto element = parse ("<UserSettings application=\"Halvenor\"><PresetSettings storing=\"Automatic\"/></UserSettings>");
    // Switching to automatic storing through restored settings stores the pending live value into
    // the current preset at once, not only on the next change.
    product->restoreUserSettings (*element);
    EXPECT_EQ (product->getPreset (0)->getValue (1), 0.625f);
}

TEST_F (PresetStateTest, DefaultBankChoiceAtStartUp)
{
    // Cleared presets.
    writeSettings ("<ResourcesSettings><Presets default=\"clearPresets\"/></ResourcesSettings>");
    {
        auto product = makeProduct();
        // clearPresets yields a single group of cleared presets with generic names; parameter 15
        // is expected to read 0.2 in such a preset.
        EXPECT_EQ (product->getNumGroups(), 1);
        EXPECT_EQ (product->getPresetName (0), "Preset 0");
        EXPECT_EQ (product->getPreset (0)->getValue (15), 0.2f);
    }

    // A user bank that exists.
    const auto bankFile = folder.getChildFile ("mine.hvprsb");
    bankFile.replaceWithText ("<PresetBank name=\"Mine\"><PresetGroup name=\"Only\">"
                              "<Preset application=\"Halvenor\" name=\"Solo\"><param name=\"FX\" value=\"0.0625\"/></Preset>"
                              "</PresetGroup></PresetBank>");
    writeSettings ("<ResourcesSettings><Presets default=\"userDefinedPresets\" file=\"" + bankFile.getFullPathName()
                   + "\"/></ResourcesSettings>");
    {
        auto product = makeProduct();
        EXPECT_EQ (product->getBankName(), "Mine");
        EXPECT_EQ (product->getPresetName (0), "Solo");
        // The bank's only parameter, FX, is expected at id 18 with 0.0625, so preset 0 of the
        // loaded bank is applied to the live values.
        EXPECT_EQ (valueOf (*product, 18), 0.0625f);
        EXPECT_EQ (product->getUserPresetsFile(), bankFile.getFullPathName());
    }

    // A user bank that is missing, or no file at all: the embedded bank.
    for (const char* file : { " file=\"/no/such/bank.hvprsb\"", "" })
    {
        // A missing file, or no file attribute at all, falls back to the embedded bank but keeps
        // userDefinedPresets as the mode.
        writeSettings (juce::String ("<ResourcesSettings><Presets default=\"userDefinedPresets\"") + file + "/></ResourcesSettings>");
        auto product = makeProduct();
        EXPECT_EQ (product->getPresetName (0), "Cristal Cave [d/w]") << file;
        EXPECT_EQ (product->defaultPresetsMode.load(), (int) BasePluginOldStyle::userDefinedPresetsMode);
    }
    // The last settings written in the loop named no file, so the user bank path reads empty.
    EXPECT_EQ (makeProduct()->getUserPresetsFile(), "");
}

TEST_F (PresetStateTest, RecentlyUsedFolderMustBeAnExistingDirectory)
{
    const auto sub = folder.getChildFile ("sub");
    sub.createDirectory();
    const auto file = folder.getChildFile ("plain.txt");
    file.replaceWithText ("x");

    struct Case
    {
        juce::String dir;
        juce::String expected;
    };

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();
    // Only an existing directory is kept. A plain file, a path that does not exist and an empty
    // string all fall back to the user's home directory.
    const Case cases[] = {
        { sub.getFullPathName(), sub.getFullPathName() },
        { file.getFullPathName(), home },
        { folder.getChildFile ("gone").getFullPathName(), home },
        { "", home },
    };

    for (const auto& c : cases)
    {
        writeSettings ("<PluginDirectories><RecentlyUsed dir=\"" + c.dir + "\"/></PluginDirectories>");
        EXPECT_EQ (makeProduct()->getRecentlyUsedDirectory(), c.expected) << c.dir;
    }
}

TEST_F (PresetStateTest, SettingsSurviveIntoTheNextInstance)
{
    {
        auto product = makeProduct();
        product->changingMode = BasePluginOldStyle::silentChanging;
        product->storingMode = BasePluginOldStyle::automaticStoring;
        product->defaultPresetsMode = BasePluginOldStyle::userDefinedPresetsMode;
        // A bank path that does not exist is still written and read back, even though loading that
        // bank fails at start-up.
        product->setUserPresetsFile ("/missing/bank.hvprsb");
        product->saveSettings();
    }

    auto next = makeProduct();
    EXPECT_EQ (next->changingMode.load(), (int) BasePluginOldStyle::silentChanging);
    EXPECT_EQ (next->storingMode.load(), (int) BasePluginOldStyle::automaticStoring);
    EXPECT_EQ (next->defaultPresetsMode.load(), (int) BasePluginOldStyle::userDefinedPresetsMode);
    EXPECT_EQ (next->getUserPresetsFile(), "/missing/bank.hvprsb");

    // An unparsable file leaves every default.
    settingsFile().replaceWithText ("plain text, no markup");
    // A settings file that does not parse leaves the defaults, normal changing and on-demand
    // storing.
    auto fresh = makeProduct();
    EXPECT_EQ (fresh->changingMode.load(), (int) BasePluginOldStyle::normalChanging);
    EXPECT_EQ (fresh->storingMode.load(), (int) BasePluginOldStyle::onDemandStoring);
}

//==============================================================================
namespace
{
// Wraps an element in the blob format that restores expect, so a test can feed any element in a
// well-formed wrapper. Text that does not parse gives an empty block.
juce::MemoryBlock blobOf (const juce::String& xml)
{
    juce::MemoryBlock blob;
    if (auto element = juce::parseXML (xml))
        BasePlugin::writeStateBlob (*element, blob);
    return blob;
}

// The text's UTF-8 bytes with no header and no terminating zero, for chunks that bypass
// writeStateBlob.
juce::MemoryBlock rawBytes (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// label names the case in SCOPED_TRACE; chunk is the bytes handed to setStateInformation.
struct BadChunkCase
{
    const char* label;
    juce::MemoryBlock chunk;
};
} // namespace

// Every instance in a process shares the one settings file: what one writes
// is the setting of every instance made later, and another instance writing
// its own settings, or closing, never puts an older value of it back.
TEST_F (PresetStateTest, InstancesWriteOnlyTheSettingsTheyChanged)
{
    // The folder must exist, because a recently used folder that does not exist would be replaced
    // by the home directory and the change would not show.
    const auto recent = folder.getChildFile ("recent");
    ASSERT_TRUE (recent.createDirectory());

    // change applies one setting to an instance; read turns it into text, so settings of any type
    // compare with one EXPECT_EQ. The two bank settings read the mode and the file together, so a
    // change to either part is visible.
    struct Setting
    {
        const char* what;
        std::function<void (TestProduct&)> change;
        std::function<juce::String (TestProduct&)> read;
    };
    const Setting settings[] = {
        { "recently used folder", [&] (TestProduct& p) { p.setRecentlyUsedDirectory (recent.getFullPathName()); },
          [] (TestProduct& p) { return p.getRecentlyUsedDirectory(); } },
        { "default presets", [] (TestProduct& p) { p.defaultPresetsMode = BasePluginOldStyle::clearPresetsMode; },
          [] (TestProduct& p) { return juce::String (p.defaultPresetsMode.load()) + " " + p.getUserPresetsFile(); } },
        { "user bank",
          [] (TestProduct& p)
          {
              p.defaultPresetsMode = BasePluginOldStyle::userDefinedPresetsMode;
              p.setUserPresetsFile ("/banks/mine.hvprsb");
          },
          [] (TestProduct& p) { return juce::String (p.defaultPresetsMode.load()) + " " + p.getUserPresetsFile(); } },
        { "default map",
          [] (TestProduct& p)
          {
              p.getMidiControl().setUseDefaultMapFile (true);
              p.getMidiControl().setDefaultMapFile ("/maps/mine.hvccmap");
          },
          [] (TestProduct& p)
          { return juce::String ((int) p.getMidiControl().isUsingDefaultMapFile()) + " " + p.getMidiControl().getDefaultMapFile(); } },
        { "storing", [] (TestProduct& p) { p.storingMode = BasePluginOldStyle::automaticStoring; },
          [] (TestProduct& p) { return juce::String (p.storingMode.load()); } },
        { "changing", [] (TestProduct& p) { p.changingMode = BasePluginOldStyle::silentChanging; },
          [] (TestProduct& p) { return juce::String (p.changingMode.load()); } },
    };

    // The setting the other instance changes; storing and changing share an element.
    const int partners[] = { 2, 3, 0, 1, 5, 4 };
    // Keeps the partner table the same length as the settings list, so every partners[i] indexes a
    // valid setting.
    static_assert (std::size (partners) == std::size (settings));
    // Each pair gives A and B different settings. Pairing storing with changing checks that two
    // values in one element are written separately and do not overwrite each other.
    for (size_t i = 0; i < std::size (settings); ++i)
    {
        const auto& bs = settings[i];
        const auto& as = settings[partners[i]];
        SCOPED_TRACE (juce::String ("B changes the ") + bs.what + ", A the " + as.what);
        // Each pair starts with no settings file, so both instances begin from the defaults.
        settingsFile().deleteFile();

        auto a = makeProduct();
        auto b = makeProduct();
        // A is created before B saves, so A still holds the old value; aBefore records it to check
        // that A never writes it back.
        const auto aBefore = bs.read (*a);
        bs.change (*b);
        // Guards against a change equal to the default, which would let every later check pass
        // trivially.
        ASSERT_NE (bs.read (*b), aBefore);
        b->saveSettings();
        EXPECT_EQ (bs.read (*makeProduct()), bs.read (*b)) << "an instance made afterwards";

        // A closing, having changed nothing.
        a->saveSettings();
        // A saving with nothing changed must not put aBefore back.
        EXPECT_EQ (bs.read (*makeProduct()), bs.read (*b)) << "after A closed";

        // A's own change is written beside B's.
        as.change (*a);
        // A has now changed one setting, and only that one may be written.
        a->saveSettings();
        auto later = makeProduct();
        EXPECT_EQ (bs.read (*later), bs.read (*b)) << "B's after A wrote its own";
        EXPECT_EQ (as.read (*later), as.read (*a)) << "A's own";
        // Saving does not reload, so A keeps its stale copy of B's setting.
        EXPECT_EQ (bs.read (*a), aBefore) << "A keeps its own value until it is made again";
    }
}

TEST_F (PresetStateTest, ProjectRoundTripRestoresTheWholeBank)
{
    auto source = makeProduct();
    // Reordering the groups, adding an empty group and moving a preset make the bank differ from
    // the factory layout, so BankSnapshot equality shows that the bank itself was restored.
    source->moveGroup (1, 0);
    source->insertNewGroup (1);
    source->movePreset (30, 2, 0, 0);
    source->changeCurrentPreset (40);
    // Nine significant digits; the live values must match exactly after the round trip.
    setValue (*source, 5, 0.123456789f);
    source->getMidiControl().assign (64, source->getParameterManager().getParameter (2), false);

    juce::MemoryBlock chunk;
    source->getStateInformation (chunk);

    auto target = makeProduct();
    target->setStateInformation (chunk.getData(), (int) chunk.getSize());

    EXPECT_EQ (BankSnapshot (*target), BankSnapshot (*source));
    // The inserted group keeps its default name across the round trip.
    EXPECT_EQ (target->getGroupName (1), "New Group");
    EXPECT_EQ (liveValues (*target), liveValues (*source));
    EXPECT_EQ (target->getMidiControl().getParameterForController (64), target->getParameterManager().getParameter (2));
    // Controller 7 was never assigned in the source and is expected to be unassigned after the
    // restore.
    EXPECT_EQ (target->getMidiControl().getParameterForController (7), nullptr);
}

TEST_F (PresetStateTest, UnusableChunksChangeNothing)
{
    juce::MemoryBlock valid;
    {
        auto other = makeProduct();
        other->changeCurrentPreset (9);
        other->getStateInformation (valid);
    }

    auto truncated = valid;
    // Half of a valid chunk: the header is intact but the document is cut off.
    truncated.setSize (valid.getSize() / 2);

    juce::String manyPresets;
    // More presets than the bank's 128 slots, inside a bare PresetBank that no PluginState
    // encloses.
    for (int i = 0; i < 3000; ++i)
        manyPresets << "<Preset application=\"Halvenor\" name=\"N\"><param name=\"FX\" value=\"0.5\"/></Preset>";

    // "header only" keeps the first 8 bytes of a valid chunk. "not XML" overwrites the bytes right
    // after that 8-byte header so the document does not parse. The last three are well-formed but
    // are either foreign or not a PluginState.
    const BadChunkCase cases[] = {
        { "empty", {} },
        { "text without a header", rawBytes ("<PluginState application=\"Halvenor\"/>") },
        { "header only", juce::MemoryBlock (valid.getData(), 8) },
        { "truncated", truncated },
        { "not XML", [] { auto blob = blobOf ("<x/>"); std::memcpy (static_cast<char*> (blob.getData()) + 8, "x x", 3); return blob; }() },
        { "another plug-in's state", blobOf ("<PluginState application=\"Other\"><PresetsState currentPreset=\"9\"/>"
                                             "<ParametersState><param name=\"FX\" value=\"0.9\"/></ParametersState></PluginState>") },
        { "a preset", blobOf ("<Preset application=\"Halvenor\" name=\"X\"><param name=\"FX\" value=\"0.9\"/></Preset>") },
        { "a bank outside any state", blobOf ("<PresetBank><PresetGroup>" + manyPresets + "</PresetGroup></PresetBank>") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto product = makeProduct();
        // Each product is moved away from a fresh state in its current preset, a live value and a
        // MIDI assignment, so a chunk that reset anything to defaults would be caught.
        product->changeCurrentPreset (3);
        setValue (*product, 18, 0.01f);
        product->getMidiControl().assign (7, product->getParameterManager().getParameter (18), false);
        const BankSnapshot before (*product);
        const auto values = liveValues (*product);

        product->setStateInformation (c.chunk.getData(), (int) c.chunk.getSize());

        EXPECT_EQ (BankSnapshot (*product), before);
        EXPECT_EQ (liveValues (*product), values);
        EXPECT_EQ (product->getMidiControl().getParameterForController (7), product->getParameterManager().getParameter (18));
    }
}

TEST_F (PresetStateTest, ProgramChunkRestoresAndAppliesTheCurrentPreset)
{
    auto source = makeProduct();
    source->changeCurrentPreset (30);
    setValue (*source, 18, 0.375f);
    // The value is stored into preset 30 and the name is set afterwards, so the program chunk must
    // carry both the stored value and the new name.
    source->storePreset (30);
    source->setPresetName (30, "Stored");
    juce::MemoryBlock program;
    source->getCurrentProgramStateInformation (program);

    auto target = makeProduct();
    target->changeCurrentPreset (12);
    target->setCurrentProgramStateInformation (program.getData(), (int) program.getSize());

    EXPECT_EQ (target->getCurrentPreset(), 12);
    EXPECT_EQ (target->getPresetName (12), "Stored");
    // The current-preset-name parameter follows the name loaded into the current slot.
    EXPECT_EQ (target->getParameterManager().getParameter (BasePluginOldStyle::currentPresetNameIndex)->getText(), "Stored");
    for (int id = 0; id < 20; ++id)
        EXPECT_NEAR (valueOf (*target, id), source->getPreset (30)->getValue (id), 0.0000006) << id;

    // Unusable program chunks change no preset.
    auto truncated = program;
    // Dropping the last 20 bytes cuts the document short.
    truncated.setSize (program.getSize() - 20);
    const BankSnapshot before (*target);
    // A truncated chunk, bytes with no header, and an empty block are each expected to be rejected
    // without touching any preset.
    for (const auto& chunk : { truncated, rawBytes ("garbage"), juce::MemoryBlock() })
        target->setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_EQ (BankSnapshot (*target), before);
}

//==============================================================================
TEST_F (PresetStateTest, SettingsFileRoundTripsEverySetting)
{
    // Loading the user's bank at start-up moves the recently used folder to the
    // bank's, so the bank lives there.
    const auto recent = folder.getChildFile ("recent");
    recent.createDirectory();
    const auto bankFile = recent.getChildFile ("mine.hvprsb");
    const auto mapFile = folder.getChildFile ("mine.hvccmap");
    {
        auto first = makeProduct();
        // The bank is cleared and its first preset renamed, so loading this bank at start-up can
        // be told apart from the embedded bank.
        first->clearPresets();
        first->setPresetName (0, "From my bank");
        first->saveBankFile (bankFile);
        first->getMidiControl().assign (21, first->getParameterManager().getParameter (4), false);
        // The map file holds one assignment, controller 21 to parameter 4, which the next instance
        // should load.
        first->getMidiControl().saveToFile (mapFile);

        first->setRecentlyUsedDirectory (recent.getFullPathName());
        first->defaultPresetsMode = BasePluginOldStyle::userDefinedPresetsMode;
        first->setUserPresetsFile (bankFile.getFullPathName());
        first->getMidiControl().setUseDefaultMapFile (true);
        first->getMidiControl().setDefaultMapFile (mapFile.getFullPathName());
        first->storingMode = BasePluginOldStyle::automaticStoring;
        first->changingMode = BasePluginOldStyle::silentChanging;
        // Writes every setting at once, with the bank and map files already on disk.
        first->saveSettings();
    }

    auto second = makeProduct();
    EXPECT_EQ (second->getRecentlyUsedDirectory(), recent.getFullPathName());
    EXPECT_EQ (second->defaultPresetsMode.load(), (int) BasePluginOldStyle::userDefinedPresetsMode);
    EXPECT_EQ (second->getUserPresetsFile(), bankFile.getFullPathName());
    EXPECT_TRUE (second->getMidiControl().isUsingDefaultMapFile());
    EXPECT_EQ (second->getMidiControl().getDefaultMapFile(), mapFile.getFullPathName());
    EXPECT_EQ (second->storingMode.load(), (int) BasePluginOldStyle::automaticStoring);
    EXPECT_EQ (second->changingMode.load(), (int) BasePluginOldStyle::silentChanging);
    // The chosen bank and map were loaded at start-up.
    EXPECT_EQ (second->getPresetName (0), "From my bank");
    // The map loaded at start-up holds the assignment saved above.
    EXPECT_EQ (second->getMidiControl().getParameterForController (21), second->getParameterManager().getParameter (4));

    // Writing again gives the same document.
    const auto written = settingsFile().loadFileAsString();
    // Saving settings that have not changed must reproduce the file exactly.
    second->saveSettings();
    EXPECT_EQ (settingsFile().loadFileAsString(), written);

    // Once the bank and the map are gone, the next start-up falls back but keeps naming them.
    bankFile.deleteFile();
    mapFile.deleteFile();
    auto third = makeProduct();
    EXPECT_EQ (third->getPresetName (0), "Cristal Cave [d/w]");
    // The embedded bank's three groups replace the missing user bank.
    EXPECT_EQ (third->getNumGroups(), 3);
    // With the map file gone, no assignment is loaded.
    EXPECT_EQ (third->getMidiControl().getParameterForController (21), nullptr);
    EXPECT_EQ (third->getUserPresetsFile(), bankFile.getFullPathName());
    EXPECT_EQ (third->getMidiControl().getDefaultMapFile(), mapFile.getFullPathName());
    // Neither fallback rewrites the recently used folder.
    EXPECT_EQ (third->getRecentlyUsedDirectory(), recent.getFullPathName());
}

TEST_F (PresetStateTest, AFolderAsTheUserBankAtStartUpGivesTheEmbeddedBank)
{
    const auto folderAsBank = folder.getChildFile ("folder.hvprsb");
    // A directory with a bank file's name, to check that the path must be a readable file.
    folderAsBank.createDirectory();
    writeSettings ("<ResourcesSettings><Presets default=\"userDefinedPresets\" file=\"" + folderAsBank.getFullPathName()
                   + "\"/></ResourcesSettings>");
    EXPECT_EQ (makeProduct()->getPresetName (0), "Cristal Cave [d/w]");
}

TEST_F (PresetStateTest, OversizedBankInAStateFillsTheBankAndKeepsTheLiveValues)
{
    juce::String presets;
    for (int i = 0; i < 130; ++i)
        presets << "<Preset application=\"Halvenor\" name=\"N" << i << "\"><param name=\"FX\" value=\"0.25\"/>"
                << "<param name=\"Nonexistent\" value=\"1\"/></Preset>";
    // currentPreset 127 is the last of the 128 slots, so it is in range only if the first 128
    // presets are loaded.
    const auto chunk = blobOf ("<PluginState application=\"Halvenor\"><PresetsState currentPreset=\"127\">"
                               "<PresetBank name=\"Big\"><PresetGroup name=\"All\">" + presets
                               + "</PresetGroup></PresetBank></PresetsState></PluginState>");

    auto product = makeProduct();
    // A live value of 0.01 differs from the 0.25 in every preset, so applying the selected preset
    // would show.
    setValue (*product, 18, 0.01f);
    const auto values = liveValues (*product);
    product->setStateInformation (chunk.getData(), (int) chunk.getSize());

    const BankSnapshot restored (*product);
    // The snapshot lists the single group with its count: 128 of the 130 presets were kept.
    EXPECT_EQ (restored.groups, (std::vector<juce::String> { "All (128)" }));
    EXPECT_EQ (product->getCurrentPreset(), 127);
    EXPECT_EQ (product->getPresetName (127), "N127");
    // FX is id 18, stored as 0.25 in the preset; the unknown parameter was skipped.
    EXPECT_EQ (product->getPreset (127)->getValue (18), 0.25f);
    EXPECT_EQ (product->getParameterManager().getParameter (BasePluginOldStyle::currentPresetNameIndex)->getText(), "N127");
    // The state selects preset 127 and loads the bank, but the live values are kept as they were.
    EXPECT_EQ (liveValues (*product), values);
}

//==============================================================================
namespace
{
/** The host's side of the bridge: every value report with the thread it came on. */
struct HostReports : BasePlugin::HostListener
{
    // One host notification: the slot, the value and the id of the thread that delivered it.
    struct Report
    {
        int slot;
        float value;
        std::thread::id thread;
    };

    // Records the calling thread with each value; gesture calls are ignored.
    void hostParameterChanged (int slot, float value) override { reports.push_back ({ slot, value, std::this_thread::get_id() }); }
    void hostGestureBegin (int) override {}
    void hostGestureEnd (int) override {}

    std::vector<Report> reports;
};

// Parameter ids used below; the program chunk checks show child 6 is Late Size, and the chunk
// lists parameters in id order.
constexpr int lateSize = 6;
constexpr int fx = 18;

/** A host thread of its own, as a host calls the chunk functions; waits for it. */
std::thread::id runOnHostThread (const std::function<void()>& call)
{
    std::thread::id id;
    // Joining before returning means id has been written and every reference captured by call is
    // still alive when the caller reads them.
    std::thread ([&] { id = std::this_thread::get_id(); call(); }).join();
    return id;
}
} // namespace

TEST_F (PresetStateTest, ProgramChunkHoldsTheCurrentPresetAsHeard)
{
    // "Cristal Cave [d/w]" stores Late Size 0.364; the knob moved to 0.524 is what plays.
    for (const int storing : { (int) BasePluginOldStyle::onDemandStoring, (int) BasePluginOldStyle::automaticStoring })
    {
        SCOPED_TRACE (storing == BasePluginOldStyle::onDemandStoring ? "on demand" : "automatic");
        auto product = makeProduct();
        // The same checks run under both storing modes.
        product->storingMode = storing;
        setValue (*product, lateSize, 0.524f);
        // The stored value before the chunk is taken, to show that taking it stores nothing.
        const auto stored = product->getPreset (0)->getValue (lateSize);

        juce::MemoryBlock program;
        product->getCurrentProgramStateInformation (program);
        const auto element = BasePlugin::readStateBlob (program.getData(), (int) program.getSize());
        ASSERT_NE (element, nullptr);

        // The preset document older chunks hold too, under the current preset's name.
        EXPECT_EQ (element->getTagName(), "Preset");
        EXPECT_EQ (element->getStringAttribute ("application"), "Halvenor");
        EXPECT_EQ (element->getStringAttribute ("name"), "Cristal Cave [d/w]");
        // One child per parameter in id order, so a child's index is its parameter id.
        ASSERT_EQ (element->getNumChildElements(), 20);
        EXPECT_EQ (element->getChildElement (lateSize)->getStringAttribute ("name"), "Late Size");
        // The written value is the live 0.524, not the stored one.
        EXPECT_EQ (element->getChildElement (lateSize)->getStringAttribute ("value"), "0.524");
        // FX was not moved, so its value comes from the preset unchanged.
        EXPECT_EQ (element->getChildElement (fx)->getStringAttribute ("value"), "0.272");

        // Taking the chunk stores nothing.
        EXPECT_EQ (product->getPreset (0)->getValue (lateSize), stored);
    }
}

TEST_F (PresetStateTest, ProgramChunkRestoreReportsEachChangedParameterOnTheCallingThread)
{
    auto source = makeProduct();
    setValue (*source, lateSize, 0.524f);
    // The source moves two parameters away from the preset that a fresh instance also plays.
    setValue (*source, fx, 0.75f);
    juce::MemoryBlock program;
    source->getCurrentProgramStateInformation (program);

    struct Case
    {
        const char* label;
        // Whether the restore runs inside a ScopedHostRestore opened on the host thread.
        bool inHostRestoreScope;
        std::map<int, float> expected;
    };

    const Case cases[] = {
        // A fresh instance plays the same preset: only the two moved values change.
        { "reported", false, { { lateSize, 0.524f }, { fx, 0.75f } } },
        // Changes the host itself makes under a restore scope are not reported back.
        { "inside a host restore", true, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto target = makeProduct();
        HostReports host;
        target->setHostListener (&host);

        // The scope, when used, is created on the host thread and destroyed when the lambda
        // returns, after the restore.
        const auto hostThread = runOnHostThread ([&] {
            std::unique_ptr<BasePlugin::ScopedHostRestore> scope;
            if (c.inHostRestoreScope)
                scope = std::make_unique<BasePlugin::ScopedHostRestore>();
            target->setCurrentProgramStateInformation (program.getData(), (int) program.getSize());
        });
        // host is destroyed before target at the end of each iteration, so the listener is removed
        // before that.
        target->setHostListener (nullptr);

        std::map<int, float> reported;
        for (const auto& report : host.reports)
        {
            // Each slot may be reported once, and every report must come on the thread that called
            // the restore.
            EXPECT_EQ (reported.count (report.slot), 0u) << "slot " << report.slot << " reported twice";
            reported[report.slot] = report.value;
            EXPECT_EQ (report.thread, hostThread) << "slot " << report.slot;
        }
        // Exact map equality, so any parameter the chunk left unchanged must not be reported.
        EXPECT_EQ (reported, c.expected);

        // Either way the instance plays the chunk, and its current preset holds it.
        EXPECT_EQ (valueOf (*target, lateSize), 0.524f);
        EXPECT_EQ (valueOf (*target, fx), 0.75f);
        // The restored program is also stored into preset 0, the current preset of a fresh
        // instance.
        EXPECT_EQ (target->getPreset (0)->getValue (lateSize), 0.524f);
    }
}

TEST_F (PresetStateTest, WholeChunkRestoreReportsNothing)
{
    auto source = makeProduct();
    source->changeCurrentPreset (23);
    // Moves the current preset and a live value, so the target's live values really change during
    // the restore.
    setValue (*source, lateSize, 0.524f);
    juce::MemoryBlock chunk;
    source->getStateInformation (chunk);

    // A session restore on the host's thread, with no scope opened around it.
    auto target = makeProduct();
    HostReports host;
    target->setHostListener (&host);
    runOnHostThread ([&] { target->setStateInformation (chunk.getData(), (int) chunk.getSize()); });
    target->setHostListener (nullptr);

    EXPECT_EQ (liveValues (*target), liveValues (*source));
    // Unlike a program restore outside a scope, a whole-state restore reports nothing to the host
    // even though the live values change.
    EXPECT_EQ (host.reports.size(), 0u);
}
