// The preset-aware editor over a product on the preset layer, built from the
// embedded skin: the "Presets" page, renaming from the skin's preset-name
// display and the preset browser window.

#include "FakeFileDialogs.h"
#include "TestProduct.h"
#include "WidgetHarness.h"

#include "BasePluginEditorOldStyle.h"
#include "PresetsSettingsComponent.h"

namespace
{
using Page = BasePluginEditorOldStyle::PresetsSettingsComponent;

const juce::String defaultPresetsNote = "Default Presets settings will be affected when plugin is loaded.";

void pressOption (RadioButtons& group, int index)
{
    widgets::click (*group.getButton (index), { 3.0f, 3.0f });
}

class PresetsEditorTest : public PresetFixture
{
protected:
    PresetsEditorTest()
    {
        product = makeProduct();
        editor = std::make_unique<BasePluginEditorOldStyle> (product.get());
        // As the start-up does: the look reaches every child, values shown.
        editor->sendLookAndFeelChange();
        product->getParameterManager().notifyAll();
        widgets::pumpMessages();
    }

    ~PresetsEditorTest() override
    {
        editor.reset();
        product.reset();
    }

    Page& page() { return *editor->getPresetsPage(); }
    StatusBar& bar() { return *editor->getStatusBar(); }
    float presetValue (int index, int id) { return product->getPreset (index)->getValue (id); }

    std::unique_ptr<TestProduct> product;
    std::unique_ptr<BasePluginEditorOldStyle> editor;
};
} // namespace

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
    EXPECT_EQ (page().getDefaultPresetsButtons().getPathComponent().filePatterns, "*.hvprsb");
}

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
        SCOPED_TRACE (&c - cases);
        product->storingMode.store (c.storing);
        product->changingMode.store (c.changing);
        product->defaultPresetsMode.store (c.defaultPresets);
        product->setUserPresetsFile (c.path);

        Page made (product.get(), product->getBankFilePatterns());
        EXPECT_EQ (made.getStoringButtons().getSelectedIndex(), c.shownStoring);
        EXPECT_EQ (made.getChangingButtons().getSelectedIndex(), c.shownChanging);
        EXPECT_EQ (made.getDefaultPresetsButtons().getSelectedIndex(), c.shownDefault);
        EXPECT_EQ (made.getDefaultPresetsButtons().getPathComponent().isEnabled(), c.chooserEnabled);
        EXPECT_EQ (made.getDefaultPresetsButtons().getPathComponent().getPath(), juce::String (c.path));
        EXPECT_TRUE (made.getChangingButtons().isVisible());

        // Made silently: nothing written back.
        EXPECT_EQ (product->storingMode.load(), c.storing);
        EXPECT_EQ (product->defaultPresetsMode.load(), c.defaultPresets);
    }
}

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
    product->storingMode.store (BasePluginOldStyle::onDemandStoring);
    const int current = product->getCurrentPreset();
    product->getParameterManager().setNormalisedValue (0, 0.9f);
    ASSERT_NE (presetValue (current, 0), 0.9f);

    auto& storing = page().getStoringButtons();
    pressOption (storing, 0);
    EXPECT_EQ (product->storingMode.load(), BasePluginOldStyle::automaticStoring);
    EXPECT_FLOAT_EQ (presetValue (current, 0), 0.9f);

    // A click on the selected option stores again.
    product->getPreset (current)->setValue (0, 0.1f);
    pressOption (storing, 0);
    EXPECT_FLOAT_EQ (presetValue (current, 0), 0.9f);

    product->getPreset (current)->setValue (0, 0.2f);
    pressOption (storing, 1);
    EXPECT_EQ (product->storingMode.load(), BasePluginOldStyle::onDemandStoring);
    EXPECT_FLOAT_EQ (presetValue (current, 0), 0.2f);
    EXPECT_EQ (bar().getText(), "") << "storing acts at once and gives no note";
}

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
    FakeFileDialogs dialogs;
    page().setFileDialogs (&dialogs);
    auto& defaults = page().getDefaultPresetsButtons();
    const auto bank = folder.getChildFile ("Mine.hvprsb");
    bank.replaceWithText ("<PresetBank name=\"Mine\"/>");

    pressOption (defaults, 2);
    EXPECT_EQ (product->defaultPresetsMode.load(), BasePluginOldStyle::userDefinedPresetsMode);
    ASSERT_TRUE (defaults.getPathComponent().isEnabled());
    bar().clearMessage();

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

TEST_F (PresetsEditorTest, EditingThePresetNameDisplayRenamesTheCurrentPreset)
{
    product->changeCurrentPreset (3);
    widgets::pumpMessages();
    const auto oldName = product->getPresetName (3);
    const auto neighbourName = product->getPresetName (2);
    auto& display = *editor->getPresetNameDisplay();
    ASSERT_EQ (display.getText(), oldName);

    display.focusGained (juce::Component::focusChangedByMouseClick);
    EXPECT_TRUE (display.keyPressed (juce::KeyPress ('2', {}, '2')));
    EXPECT_TRUE (display.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    display.focusLost (juce::Component::focusChangedDirectly);

    EXPECT_EQ (product->getPresetName (3), oldName + "2");
    EXPECT_EQ (product->getParameterManager().getParameter (BasePluginOldStyle::currentPresetNameIndex)->getText(),
               oldName + "2");
    EXPECT_EQ (product->getPresetName (2), neighbourName) << "only the current preset";
    widgets::pumpMessages();
    EXPECT_EQ (display.getText(), oldName + "2");
}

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

        for (int i = 0; i < product->getNumPresets(); ++i)
            EXPECT_EQ (product->getPresetName (i), i == c.renamed ? names[i] + c.suffix : names[i]) << "preset " << i;
        EXPECT_EQ (display.getText(), product->getPresetName (5)) << "the current preset's name shows";

        for (int i = 0; i < product->getNumPresets(); ++i)
            product->setPresetName (i, names[i]);
    }
}

TEST_F (PresetsEditorTest, BrowsePresetsShowsTheBrowserWindowAndOtherEventsGoToTheBase)
{
    auto* browser = editor->getPresetBrowser();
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
    EXPECT_EQ (editor->getHeight(), editor->getContentHeight() + bar().getHeight());
}
