// Files a musician picks through the product's editor, through the built
// module in a real X window on a private Xvfb server: saving the current
// settings as a preset, loading a file that is no MIDI map, and a start-up
// bank that is no bank, chosen on the presets page or found at start-up.
// The file dialogs are the desktop's own, answered by a stand-in for zenity
// that the test puts first on PATH.

#include "EditorHost.h"
#include "EditorWaits.h"
#include "ModuleCopy.h"
#include "VirtualDisplay.h"
#include "VstTestSupport.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace vsttest;

namespace
{
// Points of the product skin (resources/skin/skin.xml) and of the panels
// docked under it, in window coordinates.
constexpr int skinWidth = 720, skinHeight = 260, panelHeight = 256;
constexpr int optionsX = 695, optionsY = 28;
constexpr int browseX = 470, browseY = 28;
constexpr int midiControlTabX = 130, tabY = 286;
constexpr int savePresetX = 526, savePresetY = 497; // the browser's preset "Save"
constexpr int loadMapX = 699, loadMapY = 386, saveMapX = 699, saveMapY = 412;
constexpr int mapListX = 8, mapListY = 320, mapListWidth = 670, mapListHeight = 138;
constexpr int userDefinedX = 20, userDefinedY = 430; // "Default presets", third option
constexpr int bankBrowseX = 672, bankBrowseY = 430;
constexpr int bankPathX = 120, bankPathY = 422, bankPathWidth = 510, bankPathHeight = 16;
constexpr int fxSlot = 18, outputVolumeSlot = 19;
const juce::String firstPresetName = "Cristal Cave [d/w]";

const juce::String presetDocument = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<Preset application=\"Halvenor\" name=\"Renamed\"><param name=\"FX\" value=\"0.5\"/></Preset>";

/** A zenity of the test's own, first on PATH for the whole process (the
    toolkit looks for zenity once): it notes each dialog it is asked for and
    answers with the path the test wrote last. */
class DialogAnswers
{
public:
    DialogAnswers()
    {
        folder = juce::File (::testing::TempDir()).getChildFile ("halvenor-fake-zenity-" + juce::String (::getpid()));
        folder.createDirectory();
        const auto script = folder.getChildFile ("zenity");
        script.replaceWithText ("#!/bin/sh\necho \"$*\" >> '" + asked().getFullPathName() + "'\ncat '"
                                    + answerFile().getFullPathName() + "'\n",
                                false, false, "\n");
        script.setExecutePermission (true);
        const char* path = std::getenv ("PATH");
        setenv ("PATH", (folder.getFullPathName() + ":" + (path != nullptr ? path : "/usr/bin:/bin")).toRawUTF8(), 1);
    }

    ~DialogAnswers() { folder.deleteRecursively(); }

    /** The next dialog chooses file. */
    void willChoose (const juce::File& file) { answerFile().replaceWithText (file.getFullPathName()); }

    /** How many dialogs were shown. */
    int count() const
    {
        juce::StringArray lines;
        lines.addLines (asked().loadFileAsString());
        lines.removeEmptyStrings();
        return lines.size();
    }

    /** The last dialog's arguments, for messages. */
    std::string last() const
    {
        juce::StringArray lines;
        lines.addLines (asked().loadFileAsString());
        lines.removeEmptyStrings();
        return lines.isEmpty() ? "(none)" : lines[lines.size() - 1].toStdString();
    }

private:
    juce::File asked() const { return folder.getChildFile ("asked"); }
    juce::File answerFile() const { return folder.getChildFile ("answer"); }

    juce::File folder;
};

DialogAnswers& dialogAnswers()
{
    static DialogAnswers answers;
    return answers;
}

class ProductEditorFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (server.name.empty())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE (module.copied) << productModulePath();
        dialogAnswers();
        environment = std::make_unique<DisplayEnvironment> (server.name);
    }

    void TearDown() override
    {
        if (HasFailure() && window != nullptr)
            vsthost::writePng (::testing::TempDir() + "editor-files-"
                                   + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png",
                               window->capture());
        closeInstance();
        environment.reset();
    }

    /** Loads the module, opens the editor and waits until it is drawn. */
    void start()
    {
        instance = std::make_unique<Instance> (module.path);
        (*instance)->resume();
        display = std::make_unique<vsthost::EditorDisplay>();
        window = std::make_unique<vsthost::EditorWindow> (**instance, *display);
        ASSERT_TRUE (window->open());
        ASSERT_TRUE (waitfor::untilDrawn (*window));
        statusBarHeight = window->getHeight() - skinHeight;
        ASSERT_GT (statusBarHeight, 0);
    }

    /** Closes the editor and the instance, which writes the user settings. */
    void closeInstance()
    {
        window.reset();
        display.reset();
        instance.reset();
    }

    juce::File settingsFile() const { return module.folder.getChildFile ("Halvenor.ini"); }

    /** A click that docks a panel, then until the window has grown and rests. */
    ::testing::AssertionResult clickOpeningThePanel (int x, int y)
    {
        const int closed = window->getHeight();
        window->click (x, y);
        const auto grown = waitfor::untilEqual ("the host window's height", [&] { return window->getHeight(); },
                                                closed + panelHeight, waitfor::idling (*window));
        return grown ? waitfor::untilStill (*window) : grown;
    }

    /** A click on the docked panel, then until the rectangle has changed and the window rests. */
    ::testing::AssertionResult clickChanging (const std::string& what, int clickX, int clickY, int x, int y, int width,
                                              int height)
    {
        const auto before = window->capture();
        window->click (clickX, clickY);
        const auto changed = waitfor::until (what + " (changed pixels)",
                                             [&] { return vsthost::Image::countDifferences (window->capture(), before, x, y, width, height); },
                                             [] (int pixels) { return pixels > 0; }, waitfor::idling (*window));
        return changed ? waitfor::untilStill (*window) : changed;
    }

    /** Pixels of the status bar, the bottom strip of the window, that are
        not its background (taken at its right end, where no text reaches). */
    int statusInk()
    {
        const auto picture = window->capture();
        const int top = picture.height - statusBarHeight;
        const auto background = picture.pixel (picture.width - 2, top + statusBarHeight / 2);
        int ink = 0;
        for (int y = top; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                ink += picture.pixel (x, y) != background ? 1 : 0;
        return ink;
    }

    ::testing::AssertionResult untilStatusShowsText()
    {
        return waitfor::until ("a message in the status bar (pixels that are not its background)", [&] { return statusInk(); },
                               [] (int ink) { return ink > 20; }, waitfor::idling (*window));
    }

    /** Until the stand-in zenity has been asked for count dialogs in all. */
    ::testing::AssertionResult untilDialogsAsked (int count)
    {
        return waitfor::untilEqual ("the dialogs asked for", [&] { return dialogAnswers().count(); }, count,
                                    waitfor::idling (*window));
    }

    /** Until the file exists and parses, written by the plug-in. */
    ::testing::AssertionResult untilWritten (const juce::File& file)
    {
        return waitfor::untilTrue (
            file.getFileName().toStdString() + " to be written", [&] { return juce::parseXML (file) != nullptr; },
            [&] { return file.existsAsFile() ? "a file that does not parse" : "no file"; }, waitfor::idling (*window));
    }

    std::unique_ptr<juce::XmlElement> savedState()
    {
        return juce::parseXML (juce::String (blobText ((*instance)->getChunk (false))));
    }

    /** CC=parameter pairs of the map in the saved state or a map file. */
    static std::string assignments (const juce::XmlElement* map)
    {
        std::string text;
        if (map != nullptr)
            for (auto* assign : map->getChildWithTagNameIterator ("assign"))
                text += (assign->getStringAttribute ("CC") + "=" + assign->getStringAttribute ("param") + ";").toStdString();
        return text;
    }

    std::string savedMapAssignments()
    {
        const auto state = savedState();
        return assignments (state != nullptr ? state->getChildByName ("MidiControlMap") : nullptr);
    }

    /** The named value of a preset element. */
    static float valueIn (const juce::XmlElement& preset, const juce::String& name)
    {
        for (auto* param : preset.getChildWithTagNameIterator ("param"))
            if (param->getStringAttribute ("name") == name)
                return (float) param->getDoubleAttribute ("value");
        return -1.0f;
    }

    /** The bank's first preset in the saved state. */
    std::unique_ptr<juce::XmlElement> savedFirstPreset()
    {
        const auto state = savedState();
        auto* presets = state != nullptr ? state->getChildByName ("PresetsState") : nullptr;
        auto* bank = presets != nullptr ? presets->getChildByName ("PresetBank") : nullptr;
        auto* group = bank != nullptr ? bank->getChildByName ("PresetGroup") : nullptr;
        auto* preset = group != nullptr ? group->getChildByName ("Preset") : nullptr;
        return preset != nullptr ? std::make_unique<juce::XmlElement> (*preset) : nullptr;
    }

    VirtualDisplay server;
    ModuleCopy module { "editor-files" };
    std::unique_ptr<DisplayEnvironment> environment;
    std::unique_ptr<Instance> instance;
    std::unique_ptr<vsthost::EditorDisplay> display;
    std::unique_ptr<vsthost::EditorWindow> window;
    int statusBarHeight = 0;
};
} // namespace

//==============================================================================
TEST_F (ProductEditorFiles, SavePresetWritesTheKnobsHeardUnderThePresetsName)
{
    ASSERT_NO_FATAL_FAILURE (start());
    EXPECT_EQ (statusInk(), 0) << "a start-up with the factory bank has nothing to say";

    // On-demand storing: the host's change is heard, not stored.
    const auto stored = savedFirstPreset();
    ASSERT_NE (stored, nullptr);
    ASSERT_EQ (stored->getStringAttribute ("name"), firstPresetName);
    const float storedFx = valueIn (*stored, "FX");
    (*instance)->setParameter (fxSlot, 0.125f);
    ASSERT_NE (storedFx, 0.125f);

    ASSERT_TRUE (clickOpeningThePanel (browseX, browseY));
    const auto file = module.folder.getChildFile ("heard.hvprs");
    dialogAnswers().willChoose (file);
    const int asked = dialogAnswers().count();
    window->click (savePresetX, savePresetY);
    ASSERT_TRUE (untilDialogsAsked (asked + 1));
    EXPECT_NE (dialogAnswers().last().find ("Save current settings as preset"), std::string::npos) << dialogAnswers().last();
    ASSERT_TRUE (untilWritten (file));

    const auto saved = juce::parseXML (file);
    EXPECT_EQ (saved->getStringAttribute ("name"), firstPresetName);
    EXPECT_EQ (valueIn (*saved, "FX"), 0.125f) << "the value heard";
    const auto after = savedFirstPreset();
    ASSERT_NE (after, nullptr);
    EXPECT_EQ (valueIn (*after, "FX"), storedFx) << "the bank keeps the stored value";
}

TEST_F (ProductEditorFiles, AFileThatIsNoMapKeepsTheMapAndItsList)
{
    ASSERT_NO_FATAL_FAILURE (start());
    ASSERT_TRUE (clickOpeningThePanel (optionsX, optionsY));
    ASSERT_TRUE (clickChanging ("the map page", midiControlTabX, tabY, 0, skinHeight, skinWidth, panelHeight));

    // A map of ours first.
    const auto map = module.folder.getChildFile ("mine.hvccmap");
    map.replaceWithText ("<MidiControlMap name=\"Halvenor\"><assign CC=\"7\" param=\"Output Volume\"/>"
                         "<assign CC=\"91\" param=\"FX\"/></MidiControlMap>");
    const std::string expected = "7=Output Volume;91=FX;";
    dialogAnswers().willChoose (map);
    ASSERT_TRUE (clickChanging ("the list showing the map", loadMapX, loadMapY, mapListX, mapListY, mapListWidth, mapListHeight));
    ASSERT_EQ (savedMapAssignments(), expected);
    const auto listBefore = window->capture();

    // A preset file given the map's extension.
    const auto notAMap = module.folder.getChildFile ("preset.hvccmap");
    notAMap.replaceWithText (presetDocument);
    const int asked = dialogAnswers().count();
    dialogAnswers().willChoose (notAMap);
    window->click (loadMapX, loadMapY);
    ASSERT_TRUE (untilDialogsAsked (asked + 1));

    // Dialogs come one at a time: once the save's dialog is up, the load is
    // done. Clicks while the load's dialog is open are ignored; clicks the
    // editor takes late may save again, the same map to the same file.
    const auto saved = module.folder.getChildFile ("saved.hvccmap");
    dialogAnswers().willChoose (saved);
    ASSERT_TRUE (waitfor::until ("a save dialog after the load's", [&] { return dialogAnswers().count(); },
                                 [&] (int count) { return count >= asked + 2; },
                                 [&] {
                                     window->click (saveMapX, saveMapY);
                                     window->idleFor (100);
                                 }));
    ASSERT_TRUE (untilWritten (saved));

    EXPECT_EQ (assignments (juce::parseXML (saved).get()), expected) << "the map as the load left it";
    EXPECT_EQ (savedMapAssignments(), expected);
    ASSERT_TRUE (waitfor::untilStill (*window));
    EXPECT_EQ (vsthost::Image::countDifferences (window->capture(), listBefore, mapListX, mapListY, mapListWidth, mapListHeight), 0)
        << "the list shows the same assignments";
    EXPECT_EQ (statusInk(), 0) << "refused without a word, as a bank file that is no bank";
}

TEST_F (ProductEditorFiles, ThePresetsPageRefusesAFileThatIsNoBankWithAMessage)
{
    ASSERT_NO_FATAL_FAILURE (start());
    ASSERT_TRUE (clickOpeningThePanel (optionsX, optionsY)); // the presets page is the first tab
    const auto factoryPresetsShown = window->capture();
    ASSERT_TRUE (clickChanging ("\"User defined\" selected", userDefinedX, userDefinedY, bankPathX, bankPathY, bankPathWidth,
                                bankPathHeight));
    ASSERT_EQ (statusInk(), 0);

    // A preset file: refused, with a message; with no bank stored, the
    // page shows the stored choice again, "Factory presets" and no path.
    const auto notABank = module.folder.getChildFile ("preset.hvprsb");
    notABank.replaceWithText (presetDocument);
    dialogAnswers().willChoose (notABank);
    window->click (bankBrowseX, bankBrowseY);
    ASSERT_TRUE (untilStatusShowsText());
    ASSERT_TRUE (waitfor::untilStill (*window));
    // Left of Browse, whose rounded corners blend a shade apart once repainted.
    EXPECT_EQ (vsthost::Image::countDifferences (window->capture(), factoryPresetsShown, 0, skinHeight, bankPathX + bankPathWidth,
                                                 panelHeight),
               0)
        << "the page shows the previous choice";

    // A bank is taken.
    ASSERT_TRUE (clickChanging ("\"User defined\" selected again", userDefinedX, userDefinedY, bankPathX, bankPathY,
                                bankPathWidth, bankPathHeight));
    const auto bank = module.folder.getChildFile ("mine.hvprsb");
    bank.replaceWithText ("<PresetBank name=\"Mine\"><PresetGroup name=\"Only\">"
                          "<Preset application=\"Halvenor\" name=\"Solo\"/></PresetGroup></PresetBank>");
    dialogAnswers().willChoose (bank);
    ASSERT_TRUE (clickChanging ("the path field showing the bank", bankBrowseX, bankBrowseY, bankPathX, bankPathY, bankPathWidth,
                                bankPathHeight));

    // The settings the closed instance leaves name the bank, never the preset file.
    closeInstance();
    const auto settings = juce::parseXML (settingsFile());
    ASSERT_NE (settings, nullptr);
    auto* resources = settings->getChildByName ("ResourcesSettings");
    auto* presets = resources != nullptr ? resources->getChildByName ("Presets") : nullptr;
    ASSERT_NE (presets, nullptr);
    EXPECT_EQ (presets->getStringAttribute ("default"), "userDefinedPresets");
    EXPECT_EQ (presets->getStringAttribute ("file"), bank.getFullPathName());
}

TEST_F (ProductEditorFiles, AStartupBankThatIsNoBankGivesTheFactoryBankAndTheEditorSaysSo)
{
    const auto notABank = module.folder.getChildFile ("chosen.hvprsb");
    notABank.replaceWithText (presetDocument);
    settingsFile().replaceWithText ("<UserSettings application=\"Halvenor\"><ResourcesSettings><Presets default=\"userDefinedPresets\" file=\""
                                    + notABank.getFullPathName() + "\"/></ResourcesSettings></UserSettings>");

    ASSERT_NO_FATAL_FAILURE (start());
    EXPECT_TRUE (untilStatusShowsText());

    EXPECT_GT ((*instance)->getParameter (outputVolumeSlot), 0.0f) << "Output Volume: the instance is heard";
    const auto first = savedFirstPreset();
    ASSERT_NE (first, nullptr) << "a bank with groups";
    EXPECT_EQ (first->getStringAttribute ("name"), firstPresetName) << "the factory bank";
}
