// The preset-aware editor over a product on the preset layer, built from the
// embedded skin: the "Presets" page, renaming from the skin's preset-name
// display and the preset browser window.

#include "FakeFileDialogs.h"
#include "FifoWatchdog.h"
#include "FileSizeLimit.h"
#include "TestProduct.h"
#include "WidgetHarness.h"

#include "BasePluginEditorOldStyle.h"
#include "EventsMap.h"
#include "PresetsSettingsComponent.h"

#include <sys/stat.h>

#include <functional>

namespace
{
using Page = BasePluginEditorOldStyle::PresetsSettingsComponent;

// The note the status bar must show once a default-presets choice has been written. Tests compare
// against it exactly, so the page's wording and this string must change together.
const juce::String defaultPresetsNote = "Default Presets settings will be affected when plugin is loaded.";

// Clicks option index of a group through the widget harness rather than setting the selection, so
// the group's listeners and the page's write path run as for a real click. The point (3, 3) sits
// just inside the button's top-left corner. getButton is dereferenced unchecked, so index must be
// below the group's option count. Callers pass mode constants as indices, which relies on each
// option's index equalling its mode value.
void pressOption (RadioButtons& group, int index)
{
    widgets::click (*group.getButton (index), { 3.0f, 3.0f });
}

// Gives each test a fresh product and old-style editor; PresetFixture supplies makeProduct and the
// folder that test files live in. The helpers below reach the Presets page, the status bar and
// stored preset values. Tests change the product's settings directly, then observe them through
// the editor's widgets.
class PresetsEditorTest : public PresetFixture
{
protected:
    PresetsEditorTest()
    {
        // The product is made first because the editor is handed its raw pointer.
        product = makeProduct();
        editor = std::make_unique<BasePluginEditorOldStyle> (product.get());
        // As the start-up does: the look reaches every child, values shown.
        editor->sendLookAndFeelChange();
        // notifyAll pushes every parameter's value to its listeners, and pumping messages lets
        // queued updates land. Tests therefore start with the displays already showing current
        // values.
        product->getParameterManager().notifyAll();
        widgets::pumpMessages();
    }

    ~PresetsEditorTest() override
    {
        // The editor was given the product's raw pointer, so it is released first and never
        // outlives the product.
        editor.reset();
        product.reset();
    }

    // Dereferenced unchecked: every test relies on the editor having built its Presets page.
    Page& page() { return *editor->getPresetsPage(); }
    StatusBar& bar() { return *editor->getStatusBar(); }
    // Reads the value stored in preset index for parameter id, not the live parameter value. This
    // lets tests tell whether storing copied the live values into the preset.
    float presetValue (int index, int id) { return product->getPreset (index)->getValue (id); }

    std::unique_ptr<TestProduct> product;
    std::unique_ptr<BasePluginEditorOldStyle> editor;
};
} // namespace

// Checks that Presets is the first of two tabs and the one shown. It also checks that the preset
// browser is a hidden child of the editor with a fixed size of 639 by 350.
TEST_F (PresetsEditorTest, PresetsPageIsTheFirstTabAndTheBrowserAHiddenWindow)
{
    auto& tabs = editor->getOptionsWindow()->getTabbedComponent();
    EXPECT_EQ (tabs.getTabNames(), (juce::StringArray { "Presets", "Midi Control" }));
    EXPECT_EQ (tabs.getCurrentTabIndex(), 0);
    EXPECT_EQ (tabs.getCurrentContentComponent(), &page());

    auto* browser = editor->getPresetBrowser();
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (browser->getParentComponent(), editor.get());
    EXPECT_FALSE (browser->isVisible());
    EXPECT_EQ (browser->getWidth(), 639);
    EXPECT_EQ (browser->getHeight(), 350);

    ASSERT_NE (editor->getPresetNameDisplay(), nullptr);
    EXPECT_EQ (editor->getPresetNameDisplay()->getName(), "PresetNameDisplay");
    // The default-presets chooser filters its dialog by the bank extension, which the dialog test
    // later sees passed on.
    EXPECT_EQ (page().getDefaultPresetsButtons().getPathComponent().filePatterns, "*.hvprsb");
}

// Each case sets the three modes and the bank path, then builds a separate page to see what it
// shows at construction. Storing and changing have two options and default presets three, so the
// last case (2, 2, 3) is past every range and each group reports -1. The chooser is enabled only
// when index 2 is shown (case one). In case three the path still shows although the chooser is
// greyed.
TEST_F (PresetsEditorTest, PageShowsTheSettingsAsTheyWereWhenItWasMade)
{
    struct Case
    {
        int storing, changing, defaultPresets;
        const char* path;
        int shownStoring, shownChanging, shownDefault;
        bool chooserEnabled;
    };
    const Case cases[] = {
        { 0, 1, 2, "/banks/Mine.hvprsb", 0, 1, 2, true },
        { 1, 0, 0, "", 1, 0, 0, false },
        { 1, 0, 1, "/banks/Kept.hvprsb", 1, 0, 1, false },
        // At or above the option count: nothing selected, chooser disabled.
        { 2, 2, 3, "", -1, -1, -1, false },
    };
    for (const auto& c : cases)
    {
        // The pointer difference is the case's index, so a failure in the last case is traced as
        // 3.
        SCOPED_TRACE (&c - cases);
        product->storingMode.store (c.storing);
        product->changingMode.store (c.changing);
        product->defaultPresetsMode.store (c.defaultPresets);
        product->setUserPresetsFile (c.path);

        // Built on its own, apart from the editor's page, so only construction from the product's
        // current values is observed.
        Page made (product.get(), product->getBankFilePatterns());
        EXPECT_EQ (made.getStoringButtons().getSelectedIndex(), c.shownStoring);
        EXPECT_EQ (made.getChangingButtons().getSelectedIndex(), c.shownChanging);
        EXPECT_EQ (made.getDefaultPresetsButtons().getSelectedIndex(), c.shownDefault);
        EXPECT_EQ (made.getDefaultPresetsButtons().getPathComponent().isEnabled(), c.chooserEnabled);
        EXPECT_EQ (made.getDefaultPresetsButtons().getPathComponent().getPath(), juce::String (c.path));
        EXPECT_TRUE (made.getChangingButtons().isVisible());

        // Made silently: nothing written back.
        EXPECT_EQ (product->storingMode.load(), c.storing);
        // A page built with out-of-range modes must not clamp them and write them back.
        EXPECT_EQ (product->defaultPresetsMode.load(), c.defaultPresets);
    }
}

// At 700 by 240 the two groups share the width as 347 + 6 + 347 = 700, so changing starts at x =
// 353. The default-presets group spans the full 700 and starts 10 pixels below storing's bottom
// edge.
TEST_F (PresetsEditorTest, PageLaysOutTwoColumnsAboveTheDefaultPresets)
{
    page().setSize (700, 240);
    auto& storing = page().getStoringButtons();
    auto& changing = page().getChangingButtons();
    auto& defaults = page().getDefaultPresetsButtons();

    EXPECT_EQ (storing.getBounds().getTopLeft(), juce::Point<int> (0, 0));
    EXPECT_EQ (storing.getWidth(), 347);
    EXPECT_EQ (changing.getBounds(), juce::Rectangle<int> (353, 0, 347, changing.getHeight()));
    EXPECT_EQ (defaults.getBounds(), juce::Rectangle<int> (0, storing.getBottom() + 10, 700, defaults.getHeight()));
    EXPECT_GT (storing.getHeight(), 0);
}

TEST_F (PresetsEditorTest, AutomaticStoringTakesTheLiveValuesAtOnceAndOnDemandStoresNothing)
{
    // In on-demand mode a live parameter change leaves the stored preset alone, which the
    // ASSERT_NE confirms before the page is touched.
    product->storingMode.store (BasePluginOldStyle::onDemandStoring);
    const int current = product->getCurrentPreset();
    product->getParameterManager().setNormalisedValue (0, 0.9f);
    ASSERT_NE (presetValue (current, 0), 0.9f);

    auto& storing = page().getStoringButtons();
    // Option 0 switches the mode to automatic and, in the same click, copies the live 0.9 into the
    // current preset.
    pressOption (storing, 0);
    EXPECT_EQ (product->storingMode.load(), BasePluginOldStyle::automaticStoring);
    EXPECT_FLOAT_EQ (presetValue (current, 0), 0.9f);

    // A click on the selected option stores again.
    product->getPreset (current)->setValue (0, 0.1f);
    pressOption (storing, 0);
    EXPECT_FLOAT_EQ (presetValue (current, 0), 0.9f);

    product->getPreset (current)->setValue (0, 0.2f);
    // Switching to on-demand copies nothing, so the 0.2 written just before survives.
    pressOption (storing, 1);
    EXPECT_EQ (product->storingMode.load(), BasePluginOldStyle::onDemandStoring);
    EXPECT_FLOAT_EQ (presetValue (current, 0), 0.2f);
    EXPECT_EQ (bar().getText(), "") << "storing acts at once and gives no note";
}

// Changing is written without any note. Choosing clear presets (index 1) gives the default-presets
// note and greys the bank chooser, which is enabled only for user defined.
TEST_F (PresetsEditorTest, ChangingAndDefaultPresetsChoicesReachTheProcessor)
{
    pressOption (page().getChangingButtons(), 1);
    EXPECT_EQ (product->changingMode.load(), BasePluginOldStyle::silentChanging);
    EXPECT_EQ (bar().getText(), "");
    pressOption (page().getChangingButtons(), 0);
    EXPECT_EQ (product->changingMode.load(), BasePluginOldStyle::normalChanging);

    auto& defaults = page().getDefaultPresetsButtons();
    pressOption (defaults, 1);
    EXPECT_EQ (product->defaultPresetsMode.load(), BasePluginOldStyle::clearPresetsMode);
    EXPECT_EQ (bar().getText(), defaultPresetsNote);
    EXPECT_FALSE (defaults.getPathComponent().isEnabled());
}

TEST_F (PresetsEditorTest, UserBankChosenThroughTheDialogsBecomesTheUserPresetsFile)
{
    // Both FakeFileDialogs and the bank live for the whole test. The bank text has the root
    // element a preset bank is expected to have.
    FakeFileDialogs dialogs;
    page().setFileDialogs (&dialogs);
    auto& defaults = page().getDefaultPresetsButtons();
    const auto bank = folder.getChildFile ("Mine.hvprsb");
    bank.replaceWithText ("<PresetBank name=\"Mine\"/>");

    // Index 2 is user defined. With no bank stored the mode stays factory until a file is
    // accepted; only the chooser is enabled.
    pressOption (defaults, 2);
    EXPECT_EQ (product->defaultPresetsMode.load(), BasePluginOldStyle::factoryPresetsMode) << "it waits for the bank";
    ASSERT_TRUE (defaults.getPathComponent().isEnabled());
    // Clears the bar so the note checked later can only come from the accepted file.
    bar().clearMessage();

    // The next dialog returns the bank, as the assertions after the browse click expect. Exactly
    // one dialog must open, and it must be filtered by the bank extension.
    dialogs.willChoose (bank);
    widgets::click (defaults.getPathComponent().getBrowseButton(), { 3.0f, 3.0f });
    ASSERT_EQ (dialogs.shown.size(), 1);
    EXPECT_EQ (dialogs.shown[0].patterns, "*.hvprsb");
    EXPECT_EQ (product->getUserPresetsFile(), bank.getFullPathName());
    EXPECT_EQ (product->defaultPresetsMode.load(), BasePluginOldStyle::userDefinedPresetsMode);
    EXPECT_EQ (bar().getText(), defaultPresetsNote) << "a new file counts as a change of the choice";

    // A cancelled dialog keeps the file.
    dialogs.willCancel();
    widgets::click (defaults.getPathComponent().getBrowseButton(), { 3.0f, 3.0f });
    EXPECT_EQ (product->getUserPresetsFile(), bank.getFullPathName());
}

// A refused start-up bank file leaves the page showing what is stored: a
// "User defined" picked with no bank stored gives way to the choice before it.
TEST_F (PresetsEditorTest, AfterARefusedUserBankThePageShowsTheStoredChoice)
{
    // A valid bank and a preset document that carries the bank extension's sibling name. The
    // second must be refused by the bank chooser.
    const auto bank = folder.getChildFile ("Mine.hvprsb");
    bank.replaceWithText ("<PresetBank name=\"Mine\"/>");
    const auto notABank = folder.getChildFile ("preset.hvprs");
    notABank.replaceWithText ("<Preset application=\"Halvenor\" name=\"X\"><param name=\"FX\" value=\"1\"/></Preset>");

    // storedMode and storedBank set what is stored before the editor is made. pressUserDefined
    // says whether user defined is clicked before browsing. shownMode and shownBank are what must
    // stand after the refusal, on the page and in the product.
    struct Case
    {
        const char* what;
        int storedMode;
        bool storedBank;
        bool pressUserDefined;
        int shownMode;
        bool shownBank;
    };
    // Example, first case: factory is stored with no bank, and user defined is pressed and only
    // waits. The refusal therefore brings back factory with an empty, greyed chooser. Fifth case:
    // with a bank kept, the press alone stores user defined, so the refusal leaves user defined
    // and the bank in place.
    const Case cases[] = {
        { "from factory presets", BasePluginOldStyle::factoryPresetsMode, false, true, BasePluginOldStyle::factoryPresetsMode, false },
        { "from clear presets", BasePluginOldStyle::clearPresetsMode, false, true, BasePluginOldStyle::clearPresetsMode, false },
        { "from a user bank", BasePluginOldStyle::userDefinedPresetsMode, true, false, BasePluginOldStyle::userDefinedPresetsMode, true },
        { "from a user bank, pressed again", BasePluginOldStyle::userDefinedPresetsMode, true, true, BasePluginOldStyle::userDefinedPresetsMode, true },
        // The press alone chose the stored bank again.
        { "from factory presets, a bank kept", BasePluginOldStyle::factoryPresetsMode, true, true, BasePluginOldStyle::userDefinedPresetsMode, true },
        { "from user defined without a bank", BasePluginOldStyle::userDefinedPresetsMode, false, false, BasePluginOldStyle::userDefinedPresetsMode, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        product->defaultPresetsMode.store (c.storedMode);
        product->setUserPresetsFile (c.storedBank ? bank.getFullPathName() : juce::String());
        // A new editor per case, so the page is built from this case's stored values. The
        // assignment destroys the previous editor.
        editor = std::make_unique<BasePluginEditorOldStyle> (product.get());
        editor->sendLookAndFeelChange();
        FakeFileDialogs dialogs;
        // The dialogs are local to the iteration, so they are detached again at its end.
        page().setFileDialogs (&dialogs);
        auto& defaults = page().getDefaultPresetsButtons();

        if (c.pressUserDefined)
            pressOption (defaults, BasePluginOldStyle::userDefinedPresetsMode);
        // Every case reaches here with the chooser enabled, either because user defined was just
        // pressed or because it was stored.
        ASSERT_TRUE (defaults.getPathComponent().isEnabled());
        // Counts radioButtonsChanged calls during the refused browse only. Being a local object,
        // it is removed before the iteration ends.
        struct : RadioButtons::Listener
        {
            void radioButtonsChanged (RadioButtons*) override { ++changes; }
            int changes = 0;
        } listener;
        defaults.addListener (&listener);
        dialogs.willChoose (notABank);
        widgets::click (defaults.getPathComponent().getBrowseButton(), { 3.0f, 3.0f });
        ASSERT_EQ (dialogs.shown.size(), 1);
        defaults.removeListener (&listener);
        EXPECT_EQ (listener.changes, 0) << "a refused file is no change of the choice";

        const auto shownPath = c.shownBank ? bank.getFullPathName() : juce::String();
        // The refusal names the chosen file and says the default-presets file was kept.
        EXPECT_EQ (bar().getText(), "\"preset.hvprs\" is not a preset bank: default presets file not changed.");
        EXPECT_EQ (product->defaultPresetsMode.load(), c.shownMode);
        EXPECT_EQ (product->getUserPresetsFile(), shownPath);
        EXPECT_EQ (defaults.getSelectedIndex(), c.shownMode);
        EXPECT_EQ (defaults.getPathComponent().getPath(), shownPath);
        // The chooser is enabled exactly when user defined is the shown mode, so after a fallback
        // to factory or clear it is greyed.
        EXPECT_EQ (defaults.getPathComponent().isEnabled(), c.shownMode == BasePluginOldStyle::userDefinedPresetsMode);
        // Checking every toggle proves exactly one option is on, the shown one, and no stale
        // toggle remains from the pressed user defined option.
        for (int i = 0; i < defaults.getNumOptions(); ++i)
            EXPECT_EQ (defaults.getButton (i)->getToggleState(), i == c.shownMode) << "option " << i;

        // A bank chosen next is taken as before.
        pressOption (defaults, BasePluginOldStyle::userDefinedPresetsMode);
        dialogs.willChoose (bank);
        widgets::click (defaults.getPathComponent().getBrowseButton(), { 3.0f, 3.0f });
        EXPECT_EQ (product->defaultPresetsMode.load(), BasePluginOldStyle::userDefinedPresetsMode);
        EXPECT_EQ (product->getUserPresetsFile(), bank.getFullPathName());
        // Detaches the dialogs before they are destroyed at the end of the iteration, so the page
        // holds no pointer to them.
        page().setFileDialogs (nullptr);
    }
}

// A default map that can no longer be read is, to a new instance, a missing
// one: an empty map, no word about it, and every setting kept as it was.
TEST_F (PresetsEditorTest, ADefaultMapThatCannotBeReadAnyMoreStartsANewInstanceAsAMissingOne)
{
    // Only a path: the map file itself does not exist when the settings are saved.
    const auto mapFile = folder.getChildFile ("start.hvccmap");
    // Non-default values in every presets setting, plus a default map in use. An instance that
    // drops or resets any of them on a bad map shows up in the comparison with the saved text.
    product->setRecentlyUsedDirectory (folder.getFullPathName());
    product->defaultPresetsMode.store (BasePluginOldStyle::clearPresetsMode);
    product->storingMode.store (BasePluginOldStyle::automaticStoring);
    product->changingMode.store (BasePluginOldStyle::silentChanging);
    product->getMidiControl().setUseDefaultMapFile (true);
    product->getMidiControl().setDefaultMapFile (mapFile.getFullPathName());
    product->saveSettings();
    // Kept to restore the settings file before each case and to compare what each fresh instance
    // writes back.
    const auto settings = product->getSettingsFile().loadFileAsString();
    ASSERT_TRUE (settings.contains ("userDefinedMidiCCMap"));

    // make puts one kind of unreadable thing at the map path and reports whether it managed to.
    // The missing case only checks that nothing is there.
    struct Case
    {
        const char* what;
        std::function<bool()> make;
    };
    const Case cases[] = {
        { "missing", [&] { return ! mapFile.exists(); } },
        { "no XML", [&] { return mapFile.replaceWithText ("<MidiControlMap name=\"Halvenor\"><assign"); } },
        { "an empty file", [&] { return mapFile.create().wasOk(); } },
        { "a preset file", [&] { return mapFile.replaceWithText ("<Preset application=\"Halvenor\" name=\"X\"/>"); } },
        { "another product's map", [&] { return mapFile.replaceWithText ("<MidiControlMap name=\"Other\"><assign CC=\"3\" param=\"FX\"/></MidiControlMap>"); } },
        { "a folder", [&] { return mapFile.createDirectory().wasOk(); } },
        { "a FIFO", [&] { return ::mkfifo (mapFile.getFullPathName().toRawUTF8(), 0600) == 0; } },
    };

    // Holds the outcome of the first case (the file missing); every later case must equal it line
    // for line.
    juce::String missing;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (c.make());
        // Restored each time because the previous case's fresh instance wrote the settings back.
        product->getSettingsFile().replaceWithText (settings);

        std::unique_ptr<TestProduct> fresh;
        {
            // The watchdog wraps only the product's construction. Its finish result must be false,
            // and the failure message reads as start-up blocking on the map path.
            FifoWatchdog watchdog (mapFile);
            fresh = makeProduct();
            EXPECT_FALSE (watchdog.finish()) << "the start-up blocked on the map";
        }
        BasePluginEditorOldStyle freshEditor (fresh.get());
        freshEditor.sendLookAndFeelChange();
        auto& box = freshEditor.getMidiControlPage()->getDefaultMapBox();
        auto& map = fresh->getMidiControl();

        // One string for the map state, box state, presets settings, recent directory and status
        // text. A single comparison then covers everything, and a failure prints the line that
        // differs.
        const auto outcome = juce::StringArray {
            "assignments " + juce::String (map.getAssignmentCount()),
            "learning " + juce::String ((int) map.isLearnMode()),
            "using " + juce::String ((int) map.isUsingDefaultMapFile()) + " " + map.getDefaultMapFile(),
            "box " + juce::String ((int) box.isTicked()) + " " + box.getPath(),
            "presets " + juce::String (fresh->defaultPresetsMode.load()) + " " + juce::String (fresh->storingMode.load())
                + " " + juce::String (fresh->changingMode.load()) + " " + fresh->getRecentlyUsedDirectory(),
            "status \"" + freshEditor.getStatusBar()->getText() + "\"",
        }.joinIntoString ("\n");
        // Only the first case, the missing file, is checked against concrete values. The others
        // are checked by equality with it.
        if (missing.isEmpty())
        {
            missing = outcome;
            EXPECT_EQ (map.getAssignmentCount(), 0);
            EXPECT_TRUE (map.isUsingDefaultMapFile());
            EXPECT_EQ (box.getPath(), mapFile.getFullPathName());
            EXPECT_EQ (fresh->defaultPresetsMode.load(), BasePluginOldStyle::clearPresetsMode);
        }
        EXPECT_EQ (outcome, missing);

        fresh->saveSettings();
        // The written text must match the saved text byte for byte, so no setting, including the
        // default-map path, was dropped.
        EXPECT_EQ (fresh->getSettingsFile().loadFileAsString(), settings) << "the settings are written back unchanged";
        // deleteRecursively also clears the folder case; the FIFO and plain files are removed as
        // files.
        mapFile.deleteRecursively();
    }

    // While it was a map, it was loaded.
    product->getMidiControl().assign (3, product->getParameterManager().getParameterByName ("FX"), false);
    // Saves a real map holding one assignment at the same path and restores the settings. The
    // count of 1 shows the earlier cases were empty because of the file, not because of the
    // settings.
    product->getMidiControl().saveToFile (mapFile);
    product->getSettingsFile().replaceWithText (settings);
    EXPECT_EQ (makeProduct()->getMidiControl().getAssignmentCount(), 1);
}

TEST_F (PresetsEditorTest, EditingThePresetNameDisplayRenamesTheCurrentPreset)
{
    // Pumping lets the display receive preset 3's name before it is compared.
    product->changeCurrentPreset (3);
    widgets::pumpMessages();
    const auto oldName = product->getPresetName (3);
    const auto neighbourName = product->getPresetName (2);
    auto& display = *editor->getPresetNameDisplay();
    ASSERT_EQ (display.getText(), oldName);

    // A click-style focus gain starts the edit; the expected result shows the typed '2' appended
    // to the old name. Return commits, and the focus loss ends the edit.
    display.focusGained (juce::Component::focusChangedByMouseClick);
    EXPECT_TRUE (display.keyPressed (juce::KeyPress ('2', {}, '2')));
    EXPECT_TRUE (display.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    display.focusLost (juce::Component::focusChangedDirectly);

    EXPECT_EQ (product->getPresetName (3), oldName + "2");
    // The current-preset-name parameter carries the new name as its text, so the rename went
    // through the parameter as well as the preset.
    EXPECT_EQ (product->getParameterManager().getParameter (BasePluginOldStyle::currentPresetNameIndex)->getText(),
               oldName + "2");
    EXPECT_EQ (product->getPresetName (2), neighbourName) << "only the current preset";
    widgets::pumpMessages();
    EXPECT_EQ (display.getText(), oldName + "2");
}

// The edit starts on preset 3 and preset 5 becomes current. In the first case 5 becomes current
// after 'Z' but before the display is updated, so the commit renames 3 to its name plus "Z". In
// the second the pump shows 5's name, replacing the edit, so 'Y' is appended to 5's name. In the
// third, 5 becomes current before the edit begins while the display still shows 3, and nothing is
// renamed.
TEST_F (PresetsEditorTest, ARenameLandsOnlyOnThePresetWhoseNameWasEdited)
{
    // Another preset becomes current during the edit (a program change);
    // its name reaches the display a moment later, or already has.
    enum class Change
    {
        duringTheEditNameNotYetShown,
        duringTheEditNameShown,
        beforeTheEditNameNotYetShown
    };
    struct Case
    {
        Change change;
        int renamed; // -1: none
        const char* suffix;
    };
    const Case cases[] = {
        { Change::duringTheEditNameNotYetShown, 3, "Z" },
        { Change::duringTheEditNameShown, 5, "Y" },
        { Change::beforeTheEditNameNotYetShown, -1, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.change);
        product->changeCurrentPreset (3);
        widgets::pumpMessages();
        // Every name before the edit, used for the expected results and to restore the presets
        // after the case.
        juce::StringArray names;
        for (int i = 0; i < product->getNumPresets(); ++i)
            names.add (product->getPresetName (i));
        auto& display = *editor->getPresetNameDisplay();
        ASSERT_EQ (display.getText(), names[3]);

        if (c.change == Change::beforeTheEditNameNotYetShown)
            product->changeCurrentPreset (5);
        display.focusGained (juce::Component::focusChangedByMouseClick);
        EXPECT_TRUE (display.keyPressed (juce::KeyPress ('Z', {}, 'Z')));
        if (c.change != Change::beforeTheEditNameNotYetShown)
            product->changeCurrentPreset (5);
        if (c.change == Change::duringTheEditNameShown)
        {
            widgets::pumpMessages();
            EXPECT_EQ (display.getText(), names[5]) << "the new name replaces the edited one";
            EXPECT_TRUE (display.keyPressed (juce::KeyPress ('Y', {}, 'Y')));
        }
        EXPECT_TRUE (display.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        display.focusLost (juce::Component::focusChangedDirectly);
        widgets::pumpMessages();

        // Only the renamed preset (none where renamed is -1) gets the suffix; each other preset
        // keeps its old name.
        for (int i = 0; i < product->getNumPresets(); ++i)
            EXPECT_EQ (product->getPresetName (i), i == c.renamed ? names[i] + c.suffix : names[i]) << "preset " << i;
        EXPECT_EQ (display.getText(), product->getPresetName (5)) << "the current preset's name shows";

        // Restoring the names makes each case start from the same presets.
        for (int i = 0; i < product->getNumPresets(); ++i)
            product->setPresetName (i, names[i]);
    }
}

TEST_F (PresetsEditorTest, BrowsePresetsShowsTheBrowserWindowAndOtherEventsGoToTheBase)
{
    auto* browser = editor->getPresetBrowser();
    // After event 1004 the browser must be attached, its covering window visible and the browser
    // itself shown.
    editor->handleEvent (nullptr, 1004);
    EXPECT_TRUE (browser->isAttached());
    EXPECT_TRUE (browser->getCoveringWindow().isVisible());
    EXPECT_TRUE (browser->isVisible());

    // "Select next preset" reaches the processor through the base.
    const int before = product->getCurrentPreset();
    editor->handleEvent (nullptr, 1002);
    EXPECT_EQ (product->getCurrentPreset(), before + 1);

    // In this layer "Options" still opens the options window over the editor.
    editor->handleEvent (nullptr, 1000);
    EXPECT_TRUE (editor->getOptionsWindow()->isAttached());
    // With the options window attached, the editor's height is its content height plus the status
    // bar's height.
    EXPECT_EQ (editor->getHeight(), editor->getContentHeight() + bar().getHeight());
}

//==============================================================================
// The installation's settings are shared by every instance of the process.

namespace
{
// Adds FakeFileDialogs wired to both pages, a valid bank, a map saved from the product's current
// control, and a preset document named with the map extension for refusals. The helpers make
// further instances sharing the same settings file. They also render the processor's settings and
// the editor's shown settings as strings, so whole states compare in one assertion.
class SharedSettingsEditorTest : public PresetsEditorTest
{
protected:
    SharedSettingsEditorTest()
    {
        // Members are initialised before this body runs, so dialogs and the three file paths are
        // ready here.
        page().setFileDialogs (&dialogs);
        editor->getMidiControlPage()->setFileDialogs (&dialogs);
        bank.replaceWithText ("<PresetBank name=\"Mine\"/>");
        product->getMidiControl().saveToFile (mapFile);
        notAMap.replaceWithText ("<Preset application=\"Halvenor\" name=\"X\"/>");
    }

    // Runs before the dialogs member is destroyed and long before the base releases the editor.
    // Detaching here keeps the pages from pointing at destroyed dialogs while the editor lives on.
    ~SharedSettingsEditorTest() override
    {
        page().setFileDialogs (nullptr);
        editor->getMidiControlPage()->setFileDialogs (nullptr);
    }

    juce::File settingsFile() const { return product->getSettingsFile(); }
    DefaultResourceCheckBox& mapBox() { return editor->getMidiControlPage()->getDefaultMapBox(); }

    // Queues chosen for the next dialog, then clicks the chooser's browse button. Whichever page
    // owns the chooser receives the file.
    void browse (PathComponent& chooser, const juce::File& chosen)
    {
        dialogs.willChoose (chosen);
        widgets::click (chooser.getBrowseButton(), { 3.0f, 3.0f });
    }

    // Clicks the box only when it is unticked, since a click on a ticked box would untick it, then
    // browses to the saved map.
    void chooseDefaultMap()
    {
        if (! mapBox().isTicked())
            widgets::click (mapBox().getCheckBox().getButton(), { 3.0f, 3.0f });
        browse (mapBox().getPathComponent(), mapFile);
    }

    // Reads the processor's values rather than the page's, for example "storing 0, changing 0,
    // presets 0 " with an empty bank path.
    static juce::String presetSettings (TestProduct& p)
    {
        return "storing " + juce::String (p.storingMode.load()) + ", changing " + juce::String (p.changingMode.load())
             + ", presets " + juce::String (p.defaultPresetsMode.load()) + " " + p.getUserPresetsFile();
    }

    static juce::String mapSettings (TestProduct& p)
    {
        return "map " + juce::String ((int) p.getMidiControl().isUsingDefaultMapFile()) + " "
             + p.getMidiControl().getDefaultMapFile();
    }

    static juce::String everySetting (TestProduct& p) { return presetSettings (p) + ", " + mapSettings (p); }

    /** Another instance of the process with its editor, its dialogs faked as this one's. */
    struct Instance
    {
        // The product is declared before the editor, so members are destroyed editor first.
        std::unique_ptr<TestProduct> product;
        std::unique_ptr<BasePluginEditorOldStyle> editor;
    };

    // The new instance's pages use this fixture's dialogs, so a willChoose call serves whichever
    // instance clicks next.
    Instance makeInstance()
    {
        Instance made { makeProduct(), nullptr };
        made.editor = std::make_unique<BasePluginEditorOldStyle> (made.product.get());
        made.editor->sendLookAndFeelChange();
        made.editor->getPresetsPage()->setFileDialogs (&dialogs);
        made.editor->getMidiControlPage()->setFileDialogs (&dialogs);
        return made;
    }

    /** What an editor's options show of the installation's settings; a path
        only where its option is chosen (a greyed one is no setting). */
    static juce::String shownSettings (BasePluginEditorOldStyle& e)
    {
        auto& presetsPage = *e.getPresetsPage();
        auto& defaults = presetsPage.getDefaultPresetsButtons();
        auto& box = e.getMidiControlPage()->getDefaultMapBox();
        const bool userBank = defaults.getSelectedIndex() == BasePluginOldStyle::userDefinedPresetsMode;
        const auto bankPath = userBank ? " " + defaults.getPathComponent().getPath() : juce::String();
        return "storing " + juce::String (presetsPage.getStoringButtons().getSelectedIndex()) + ", changing "
             + juce::String (presetsPage.getChangingButtons().getSelectedIndex()) + ", presets "
             + juce::String (defaults.getSelectedIndex()) + bankPath
             + ", map " + (box.isTicked() ? "ticked " + box.getPath() : juce::String ("none"));
    }

    /** A settings file as an earlier instance left it: none, or what before
        set, written whole. */
    ::testing::AssertionResult startWithSettings (const std::function<void (TestProduct&)>& before)
    {
        settingsFile().deleteFile();
        if (! before)
            return ::testing::AssertionSuccess();
        auto first = makeProduct();
        before (*first);
        if (first->saveSettings() != BasePlugin::SettingsSave::saved)
            return ::testing::AssertionFailure() << "the earlier instance's settings were not written";
        return ::testing::AssertionSuccess();
    }

    // The options event shows the window and the tab is then picked by its name.
    static void openOptions (BasePluginEditorOldStyle& e, const juce::String& tab)
    {
        e.handleEvent (nullptr, EventsMap::optionsEvent);
        chooseTab (e, tab);
    }

    // Hides the window and sends the options event again, so the page is shown anew rather than
    // left open.
    static void closeAndOpenOptions (BasePluginEditorOldStyle& e)
    {
        e.getOptionsWindow()->hide();
        e.handleEvent (nullptr, EventsMap::optionsEvent);
    }

    static void chooseTab (BasePluginEditorOldStyle& e, const juce::String& tab)
    {
        auto& tabs = e.getOptionsWindow()->getTabbedComponent();
        tabs.setCurrentTabIndex (tabs.getTabNames().indexOf (tab));
    }

    // Shared by every instance the fixture makes, so a queued file is used by whichever page opens
    // a dialog next.
    FakeFileDialogs dialogs;
    const juce::File bank = folder.getChildFile ("Mine.hvprsb");
    const juce::File mapFile = folder.getChildFile ("mine.hvccmap");
    const juce::File notAMap = folder.getChildFile ("preset.hvccmap");
};
} // namespace

// The musician's case: a choice made in one instance's options is where every
// track added afterwards starts, whatever other instances are open or close.
TEST_F (SharedSettingsEditorTest, AChoiceIsWrittenAtOnceForEveryInstanceMadeLater)
{
    struct Case
    {
        const char* what;
        std::function<void()> choose;
    };
    const Case cases[] = {
        { "automatic storing", [&] { pressOption (page().getStoringButtons(), BasePluginOldStyle::automaticStoring); } },
        { "silent changing", [&] { pressOption (page().getChangingButtons(), BasePluginOldStyle::silentChanging); } },
        { "clear presets", [&] { pressOption (page().getDefaultPresetsButtons(), BasePluginOldStyle::clearPresetsMode); } },
        { "a user bank",
          [&]
          {
              pressOption (page().getDefaultPresetsButtons(), BasePluginOldStyle::userDefinedPresetsMode);
              browse (page().getDefaultPresetsButtons().getPathComponent(), bank);
          } },
        { "a default map", [&] { chooseDefaultMap(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        settingsFile().deleteFile();
        // Made before the choice, so it holds the settings as they were.
        auto other = makeProduct();
        const auto before = everySetting (*product);

        c.choose();
        const auto chosen = everySetting (*product);
        // Guards against a case that changes nothing and would pass trivially.
        ASSERT_NE (chosen, before);
        EXPECT_EQ (everySetting (*makeProduct()), chosen) << "an instance made afterwards";

        // The other instance closes, having changed nothing.
        other->saveSettings();
        other.reset();
        EXPECT_EQ (everySetting (*makeProduct()), chosen) << "after another instance closed";

        // Back to the defaults for the next case, which starts without a file.
        product->storingMode = BasePluginOldStyle::onDemandStoring;
        product->changingMode = BasePluginOldStyle::normalChanging;
        product->defaultPresetsMode = BasePluginOldStyle::factoryPresetsMode;
        product->setUserPresetsFile ({});
        product->getMidiControl().setUseDefaultMapFile (false);
        product->getMidiControl().setDefaultMapFile ({});
        // A new editor so its pages show the reset values. Its new pages start without dialogs,
        // hence the two calls after.
        editor = std::make_unique<BasePluginEditorOldStyle> (product.get());
        editor->sendLookAndFeelChange();
        page().setFileDialogs (&dialogs);
        editor->getMidiControlPage()->setFileDialogs (&dialogs);
    }
}

// The musician's case: B's page shows a setting, A stores another choice of
// it, and B clicks before its page showed that. B writes nothing, its pages
// show what A stored and its status bar says why; B's next click is its own.
TEST_F (SharedSettingsEditorTest, AClickOnAPageThatDidNotShowAnotherInstancesChoiceWritesNothing)
{
    const auto otherMap = folder.getChildFile ("other.hvccmap");
    // A second map, distinct from the stored one, that A can choose in the default-map case.
    ASSERT_TRUE (product->getMidiControl().saveToFile (otherMap));
    using Editor = BasePluginEditorOldStyle;
    const auto storing = [] (Editor& e) -> RadioButtons& { return e.getPresetsPage()->getStoringButtons(); };
    const auto changing = [] (Editor& e) -> RadioButtons& { return e.getPresetsPage()->getChangingButtons(); };
    const auto defaults = [] (Editor& e) -> RadioButtons& { return e.getPresetsPage()->getDefaultPresetsButtons(); };
    // In the default-map case B shows the box ticked, so this click would untick it.
    const auto tickBox = [] (Editor& e)
    { widgets::click (e.getMidiControlPage()->getDefaultMapBox().getCheckBox().getButton(), { 3.0f, 3.0f }); };
    struct Case
    {
        const char* what;
        const char* tab;
        std::function<void (TestProduct&)> before; // the file's settings, which B shows
        std::function<void (Editor&)> chooseOnA, clickOnB;
    };
    // B's click always picks the value B's page shows. For storing B shows on-demand while A has
    // stored automatic, so B's click acts on a page that no longer matches the file. In the
    // default-map case B starts from a file with the map in use.
    const Case cases[] = {
        { "storing", "Presets", {}, [&] (Editor& a) { pressOption (storing (a), BasePluginOldStyle::automaticStoring); },
          [&] (Editor& b) { pressOption (storing (b), BasePluginOldStyle::onDemandStoring); } },
        { "changing", "Presets", {}, [&] (Editor& a) { pressOption (changing (a), BasePluginOldStyle::silentChanging); },
          [&] (Editor& b) { pressOption (changing (b), BasePluginOldStyle::normalChanging); } },
        { "default presets", "Presets", {},
          [&] (Editor& a) { pressOption (defaults (a), BasePluginOldStyle::clearPresetsMode); },
          [&] (Editor& b) { pressOption (defaults (b), BasePluginOldStyle::factoryPresetsMode); } },
        { "default map", "Midi Control",
          [&] (TestProduct& p)
          {
              p.getMidiControl().setUseDefaultMapFile (true);
              p.getMidiControl().setDefaultMapFile (mapFile.getFullPathName());
          },
          [&] (Editor& a) { browse (a.getMidiControlPage()->getDefaultMapBox().getPathComponent(), otherMap); },
          tickBox },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (startWithSettings (c.before));
        auto b = makeInstance();
        // B opens its options before A writes, so B's page shows the older settings.
        openOptions (*b.editor, c.tab);
        const auto shownByB = shownSettings (*b.editor);

        auto a = makeInstance();
        c.chooseOnA (*a.editor);
        // The file right after A's write; B's first click must leave it byte-identical.
        const auto stored = settingsFile().loadFileAsString();
        const auto chosenByA = shownSettings (*a.editor);
        ASSERT_NE (chosenByA, shownByB);

        // B's first click writes nothing, refreshes B's pages and processor to A's values, and the
        // status bar gives the overtaken text.
        c.clickOnB (*b.editor);
        EXPECT_EQ (settingsFile().loadFileAsString(), stored) << "B wrote nothing";
        EXPECT_EQ (shownSettings (*b.editor), chosenByA) << "B's pages show what A stored";
        EXPECT_EQ (everySetting (*b.product), everySetting (*a.product));
        EXPECT_EQ (b.editor->getStatusBar()->getText(), BasePluginEditor::choiceOvertakenText());

        // Now B's page shows the file: the same click is B's own choice.
        c.clickOnB (*b.editor);
        // The second click acts on a page that now matches the file, so it is written and a new
        // instance shows B's choice.
        EXPECT_NE (settingsFile().loadFileAsString(), stored);
        EXPECT_EQ (shownSettings (*makeInstance().editor), shownSettings (*b.editor)) << "B's choice written";
        EXPECT_NE (b.editor->getStatusBar()->getText(), BasePluginEditor::choiceOvertakenText());
    }
}

// A write that fails keeps the old file and is told; the next choice that is
// written replaces the message.
TEST_F (SharedSettingsEditorTest, AChoiceThatCannotBeWrittenIsToldAndTheFileKept)
{
    // An initial write guarantees a settings file exists, so the failing write can be compared
    // with known content.
    pressOption (page().getChangingButtons(), BasePluginOldStyle::silentChanging);
    const auto written = settingsFile().loadFileAsString();
    ASSERT_TRUE (written.contains ("silent"));

    {
        // The limit lives only in this block, so the storing write fails inside it and later
        // writes succeed.
        FileSizeLimit full (0);
        pressOption (page().getStoringButtons(), BasePluginOldStyle::automaticStoring);
    }
    EXPECT_EQ (bar().getText(), "\"Halvenor.ini\" could not be written: setting not saved.");
    EXPECT_EQ (settingsFile().loadFileAsString(), written);
    // Exactly one file with the settings file's name prefix remains, so a failed write leaves no
    // partial copy beside it.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "Halvenor*"), 1) << "no temporary file is left";

    // The choice still waits to be written, and the next write takes it along.
    pressOption (page().getChangingButtons(), BasePluginOldStyle::normalChanging);
    EXPECT_EQ (bar().getText(), "");
    EXPECT_EQ (presetSettings (*makeProduct()), presetSettings (*product));

    // A settings file that is there but cannot be read is never replaced.
    ASSERT_TRUE (settingsFile().deleteFile());
    ASSERT_TRUE (settingsFile().createDirectory());
    pressOption (page().getDefaultPresetsButtons(), BasePluginOldStyle::clearPresetsMode);
    EXPECT_EQ (bar().getText(), "\"Halvenor.ini\" could not be read: setting not saved, the file is kept.");
    EXPECT_TRUE (settingsFile().isDirectory());
}

// A refusal answers the choice it refused; a later choice that is taken
// answers for itself.
TEST_F (SharedSettingsEditorTest, ALaterAcceptedChoiceReplacesARefusal)
{
    // Both texts name the same refused file; the second arises when that file is offered as a
    // bank.
    const juce::String mapRefused = "\"preset.hvccmap\" is not a Midi Control map: default map file not changed.";
    const juce::String bankRefused = "\"preset.hvccmap\" is not a preset bank: default presets file not changed.";
    // refuse must produce refusal. accept is a choice that is taken, and shown is the bar
    // afterwards. Storing has no note, so its expected text is empty, yet it must still clear the
    // refusal.
    struct Case
    {
        const char* what;
        std::function<void()> refuse;
        juce::String refusal;
        std::function<void()> accept;
        juce::String shown;
    };
    const Case cases[] = {
        { "map refused, storing chosen", [&] { browse (mapBox().getPathComponent(), notAMap); }, mapRefused,
          [&] { pressOption (page().getStoringButtons(), BasePluginOldStyle::automaticStoring); }, "" },
        { "map refused, a map chosen", [&] { browse (mapBox().getPathComponent(), notAMap); }, mapRefused,
          [&] { chooseDefaultMap(); }, "Default Map settings will be affected when plugin is loaded." },
        { "map refused, default presets chosen", [&] { browse (mapBox().getPathComponent(), notAMap); }, mapRefused,
          [&] { pressOption (page().getDefaultPresetsButtons(), BasePluginOldStyle::clearPresetsMode); }, defaultPresetsNote },
        { "bank refused, a bank chosen",
          [&]
          {
              pressOption (page().getDefaultPresetsButtons(), BasePluginOldStyle::userDefinedPresetsMode);
              browse (page().getDefaultPresetsButtons().getPathComponent(), notAMap);
          },
          bankRefused,
          [&]
          {
              pressOption (page().getDefaultPresetsButtons(), BasePluginOldStyle::userDefinedPresetsMode);
              browse (page().getDefaultPresetsButtons().getPathComponent(), bank);
          },
          defaultPresetsNote },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from an empty bar so the refusal seen is this case's own.
        bar().clearMessage();
        // The map chooser is usable only with the box ticked. Once ticked it stays ticked in later
        // cases, so the click happens only when needed.
        if (! mapBox().isTicked())
            widgets::click (mapBox().getCheckBox().getButton(), { 3.0f, 3.0f });
        c.refuse();
        ASSERT_EQ (bar().getText(), c.refusal);
        c.accept();
        EXPECT_EQ (bar().getText(), c.shown);
    }
}

// "User defined" picked with no bank stored, then a dialog closed without a
// bank: the stored choice stands again, on the page and in the file.
TEST_F (SharedSettingsEditorTest, UserDefinedWithTheDialogCancelledGoesBackToTheStoredChoice)
{
    auto& defaults = page().getDefaultPresetsButtons();
    // For factory and then clear, the choice is first written, which a new product confirms. Then
    // user defined is picked and the dialog cancelled.
    for (int stored : { (int) BasePluginOldStyle::factoryPresetsMode, (int) BasePluginOldStyle::clearPresetsMode })
    {
        SCOPED_TRACE (stored);
        pressOption (defaults, stored);
        ASSERT_EQ (makeProduct()->defaultPresetsMode.load(), stored);

        pressOption (defaults, BasePluginOldStyle::userDefinedPresetsMode);
        dialogs.willCancel();
        widgets::click (defaults.getPathComponent().getBrowseButton(), { 3.0f, 3.0f });

        // The cancel returns the processor, page and chooser to the stored choice, and the file
        // still holds it.
        EXPECT_EQ (product->defaultPresetsMode.load(), stored);
        EXPECT_EQ (defaults.getSelectedIndex(), stored);
        EXPECT_FALSE (defaults.getPathComponent().isEnabled());
        EXPECT_EQ (makeProduct()->defaultPresetsMode.load(), stored) << "the file holds the stored choice";
    }

    // With a bank stored, "User defined" was a whole choice: a cancel keeps it.
    pressOption (defaults, BasePluginOldStyle::userDefinedPresetsMode);
    browse (defaults.getPathComponent(), bank);
    pressOption (defaults, BasePluginOldStyle::factoryPresetsMode);
    pressOption (defaults, BasePluginOldStyle::userDefinedPresetsMode);
    dialogs.willCancel();
    widgets::click (defaults.getPathComponent().getBrowseButton(), { 3.0f, 3.0f });
    EXPECT_EQ (product->defaultPresetsMode.load(), (int) BasePluginOldStyle::userDefinedPresetsMode);
    EXPECT_EQ (makeProduct()->getUserPresetsFile(), bank.getFullPathName());
}

// The musician's case with two open instances: what A chooses is what B's
// options show the next time they are shown, B's own bank staying as it is,
// and B clicking what its page shows writes nothing different.
TEST_F (SharedSettingsEditorTest, OptionsShownAgainShowTheSettingsAnotherInstanceStored)
{
    // Each case has A change one setting from a state before sets. B shows it either by reopening
    // its options or by switching to the tab from the other one. B's own loaded presets must not
    // change in either way.
    const juce::String presetsTab = "Presets", mapTab = "Midi Control";
    struct Case
    {
        const char* what;
        std::function<void (TestProduct&)> before; // the file's settings before A chooses
        std::function<void (BasePluginEditorOldStyle&)> choose; // on A's page
        juce::String tab;
    };
    // A stored bank with silent changing, so the factory case can also change changing back to
    // normal.
    const auto userBank = [&] (TestProduct& p)
    {
        p.defaultPresetsMode = BasePluginOldStyle::userDefinedPresetsMode;
        p.setUserPresetsFile (bank.getFullPathName());
        p.changingMode = BasePluginOldStyle::silentChanging;
    };
    const auto defaultMap = [&] (TestProduct& p)
    {
        p.getMidiControl().setUseDefaultMapFile (true);
        p.getMidiControl().setDefaultMapFile (mapFile.getFullPathName());
    };
    const Case cases[] = {
        { "automatic storing", {},
          [] (auto& a) { pressOption (a.getPresetsPage()->getStoringButtons(), BasePluginOldStyle::automaticStoring); },
          presetsTab },
        { "silent changing", {},
          [] (auto& a) { pressOption (a.getPresetsPage()->getChangingButtons(), BasePluginOldStyle::silentChanging); },
          presetsTab },
        { "clear presets", {},
          [] (auto& a)
          { pressOption (a.getPresetsPage()->getDefaultPresetsButtons(), BasePluginOldStyle::clearPresetsMode); },
          presetsTab },
        { "a user bank", {},
          [&] (auto& a)
          {
              auto& defaults = a.getPresetsPage()->getDefaultPresetsButtons();
              pressOption (defaults, BasePluginOldStyle::userDefinedPresetsMode);
              browse (defaults.getPathComponent(), bank);
          },
          presetsTab },
        { "factory presets and normal changing after a user bank", userBank,
          [] (auto& a)
          {
              pressOption (a.getPresetsPage()->getDefaultPresetsButtons(), BasePluginOldStyle::factoryPresetsMode);
              pressOption (a.getPresetsPage()->getChangingButtons(), BasePluginOldStyle::normalChanging);
          },
          presetsTab },
        { "a default map", {},
          [&] (auto& a)
          {
              auto& box = a.getMidiControlPage()->getDefaultMapBox();
              widgets::click (box.getCheckBox().getButton(), { 3.0f, 3.0f });
              browse (box.getPathComponent(), mapFile);
          },
          mapTab },
        { "no default map after one", defaultMap,
          [] (auto& a)
          { widgets::click (a.getMidiControlPage()->getDefaultMapBox().getCheckBox().getButton(), { 3.0f, 3.0f }); },
          mapTab },
    };
    enum class Shown { optionsOpenedAgain, itsTabChosen };

    for (const auto& c : cases)
    {
        for (const auto how : { Shown::optionsOpenedAgain, Shown::itsTabChosen })
        {
            SCOPED_TRACE (juce::String (c.what) + (how == Shown::itsTabChosen ? ", its tab chosen" : ", opened again"));
            ASSERT_TRUE (startWithSettings (c.before));

            auto b = makeInstance();
            // For itsTabChosen B opens on the other tab, so switching to c.tab is what must show
            // A's choice.
            openOptions (*b.editor, how == Shown::itsTabChosen ? (c.tab == presetsTab ? mapTab : presetsTab) : c.tab);
            // A snapshot of B's presets; after B's page refreshes, BankSnapshot equality must
            // still hold.
            const BankSnapshot bankBefore (*b.product);

            auto a = makeInstance();
            c.choose (*a.editor);
            const auto stored = settingsFile().loadFileAsString();
            const auto chosen = shownSettings (*a.editor);
            // B's page must differ from A's before the refresh, or the case proves nothing.
            ASSERT_NE (shownSettings (*b.editor), chosen);

            if (how == Shown::optionsOpenedAgain)
                closeAndOpenOptions (*b.editor);
            else
                chooseTab (*b.editor, c.tab);
            EXPECT_EQ (shownSettings (*b.editor), chosen);
            EXPECT_TRUE (BankSnapshot (*b.product) == bankBefore) << "B's bank stays";

            // B takes its page at its word: what it shows again.
            chooseTab (*b.editor, presetsTab);
            auto& page = *b.editor->getPresetsPage();
            for (RadioButtons* group : { &page.getStoringButtons(), &page.getChangingButtons(),
                                         (RadioButtons*) &page.getDefaultPresetsButtons() })
                pressOption (*group, group->getSelectedIndex());
            EXPECT_EQ (settingsFile().loadFileAsString(), stored) << "B wrote nothing different";
            b.product->saveSettings(); // as B closing does
            EXPECT_EQ (settingsFile().loadFileAsString(), stored) << "B closed";
            EXPECT_EQ (shownSettings (*makeInstance().editor), chosen) << "an instance made afterwards";
        }
    }
}

// "Default map" ticked, or "User defined" picked, while no file is stored
// waits for the file: nothing is written until one is accepted, so the page
// and the file never disagree, and a later instance shows what this one does.
TEST_F (SharedSettingsEditorTest, AChoiceStillWaitingForItsFileWritesNothing)
{
    struct Case
    {
        const char* what;
        std::function<void()> pick;
        std::function<PathComponent&()> chooser;
        // cancelled closes the dialog without a file, refused offers notAMap, and shownAgain
        // reopens the options instead of browsing.
        enum End { cancelled, refused, shownAgain } end;
    };
    const auto tickMap = [&] { widgets::click (mapBox().getCheckBox().getButton(), { 3.0f, 3.0f }); };
    const auto mapChooser = [&]() -> PathComponent& { return mapBox().getPathComponent(); };
    const auto pickUserDefined = [&]
    { pressOption (page().getDefaultPresetsButtons(), BasePluginOldStyle::userDefinedPresetsMode); };
    const auto bankChooser = [&]() -> PathComponent& { return page().getDefaultPresetsButtons().getPathComponent(); };
    const Case cases[] = {
        { "map ticked, dialog cancelled", tickMap, mapChooser, Case::cancelled },
        { "map ticked, no map chosen", tickMap, mapChooser, Case::refused },
        { "map ticked, options shown again", tickMap, mapChooser, Case::shownAgain },
        { "user defined, dialog cancelled", pickUserDefined, bankChooser, Case::cancelled },
        { "user defined, no bank chosen", pickUserDefined, bankChooser, Case::refused },
        { "user defined, options shown again", pickUserDefined, bankChooser, Case::shownAgain },
    };

    // Both passes run on the Presets tab of this fixture's editor. The second pass first writes
    // clear presets, so a settings file exists.
    openOptions (*editor, "Presets");
    for (const bool withFile : { false, true })
    {
        if (withFile)
            pressOption (page().getDefaultPresetsButtons(), BasePluginOldStyle::clearPresetsMode);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + (withFile ? ", a settings file there" : ", no settings file"));
            // Without a file the first pass must not create one. The second pass starts only after
            // the clear presets write made one.
            ASSERT_EQ (settingsFile().existsAsFile(), withFile);
            const auto before = settingsFile().loadFileAsString();
            // The page before the pick, which every ending must return to.
            const auto stored = shownSettings (*editor);

            c.pick();
            // The pick only enables the chooser and writes nothing while the file is still
            // awaited.
            ASSERT_TRUE (c.chooser().isEnabled()) << "the page waits for the file";
            EXPECT_EQ (settingsFile().loadFileAsString(), before) << "nothing written before a file";

            if (c.end == Case::cancelled)
            {
                dialogs.willCancel();
                widgets::click (c.chooser().getBrowseButton(), { 3.0f, 3.0f });
            }
            else if (c.end == Case::refused)
            {
                browse (c.chooser(), notAMap);
            }
            else
            {
                closeAndOpenOptions (*editor);
            }
            // Every ending brings back the stored choice and greys the chooser, whether the dialog
            // was cancelled, the file refused or the options reopened.
            EXPECT_EQ (shownSettings (*editor), stored) << "the page shows the stored choice";
            EXPECT_FALSE (c.chooser().isEnabled());

            // Closing writes a missing file whole, so only a file there tells.
            if (withFile)
                product->saveSettings();
            EXPECT_EQ (settingsFile().existsAsFile(), withFile);
            EXPECT_EQ (settingsFile().loadFileAsString(), before) << "nothing written";
            // A new instance starts from the file, so matching it proves page and file agree.
            EXPECT_EQ (shownSettings (*makeInstance().editor), stored) << "an instance made afterwards";
        }
    }
}

// "... settings will be affected when plugin is loaded." answers a choice
// that was written, and only that: a choice still waiting for its file, or
// one that could not be written, gives none. One editor, each step from
// where the one before left the page.
TEST_F (SharedSettingsEditorTest, TheNoteThatNewInstancesStartWithAChoiceComesOnlyWithItsWrite)
{
    const juce::String mapNote = "Default Map settings will be affected when plugin is loaded.";
    // The text the editor's helper builds for the settings file not being written; the failing
    // step expects it.
    const auto notWritten = BasePluginEditor::settingsNotSavedText (settingsFile(), false);
    auto& defaults = page().getDefaultPresetsButtons();
    struct Step
    {
        const char* what;
        std::function<void()> act;
        juce::String shown;
        bool written;
    };
    // Each step starts from the page the previous one left. "a map chosen" relies on the box
    // ticked in the step before. "map unticked" relies on a map being stored, so unticking is a
    // written change that brings the map note.
    const Step steps[] = {
        { "map ticked, no map stored", [&] { widgets::click (mapBox().getCheckBox().getButton(), { 3.0f, 3.0f }); }, "",
          false },
        { "a map chosen", [&] { browse (mapBox().getPathComponent(), mapFile); }, mapNote, true },
        { "user defined, no bank stored",
          [&] { pressOption (defaults, BasePluginOldStyle::userDefinedPresetsMode); }, "", false },
        { "a bank chosen", [&] { browse (defaults.getPathComponent(), bank); }, defaultPresetsNote, true },
        { "clear presets", [&] { pressOption (defaults, BasePluginOldStyle::clearPresetsMode); }, defaultPresetsNote,
          true },
        { "automatic storing, which has no note",
          [&] { pressOption (page().getStoringButtons(), BasePluginOldStyle::automaticStoring); }, "", true },
        { "factory presets, not written",
          [&]
          {
              // Only the factory write fails; the limit ends with the lambda, so the next step's
              // write succeeds.
              FileSizeLimit full (0);
              pressOption (defaults, BasePluginOldStyle::factoryPresetsMode);
          },
          notWritten, false },
        { "map unticked", [&] { widgets::click (mapBox().getCheckBox().getButton(), { 3.0f, 3.0f }); }, mapNote, true },
    };

    openOptions (*editor, "Presets");
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        // Clearing first makes each step's expected text its own; the empty expectations are not
        // left over from earlier steps.
        bar().clearMessage();
        const auto before = settingsFile().loadFileAsString();
        step.act();
        EXPECT_EQ (bar().getText(), step.shown);
        // written is compared with whether the file's text changed, not with the processor.
        EXPECT_EQ (settingsFile().loadFileAsString() != before, step.written);
    }
}

// B's options are open; A stores one setting, and B writes another before
// B's page looked at the file: B's write keeps A's choice, and B's pages show
// the file as B left it at once.
TEST_F (SharedSettingsEditorTest, AWriteFromAnOpenPageShowsWhatTheFileHoldsAtOnce)
{
    // B opens its options before A writes, so B's page holds the older settings.
    auto b = makeInstance();
    openOptions (*b.editor, "Presets");
    auto a = makeInstance();
    pressOption (a.editor->getPresetsPage()->getStoringButtons(), BasePluginOldStyle::automaticStoring);
    ASSERT_NE (shownSettings (*b.editor), shownSettings (*a.editor));

    // B writes a different setting without having refreshed. The file must keep A's automatic
    // storing alongside B's silent changing, which a new instance reads back.
    pressOption (b.editor->getPresetsPage()->getChangingButtons(), BasePluginOldStyle::silentChanging);
    const auto stored = shownSettings (*makeInstance().editor);
    // Only the storing and changing parts are checked here; the rest must simply match B's page on
    // the next line.
    EXPECT_TRUE (stored.startsWith ("storing " + juce::String (BasePluginOldStyle::automaticStoring) + ", changing "
                                    + juce::String (BasePluginOldStyle::silentChanging)))
        << stored;
    // B's pages show the merged file at once, without being opened again.
    EXPECT_EQ (shownSettings (*b.editor), stored);
}
