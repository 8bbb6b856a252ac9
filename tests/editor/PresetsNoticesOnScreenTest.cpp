// What the product's editor, in a real window on a private Xvfb server, says
// about a user bank that is no bank: the one start-up found (the factory bank
// stood in), the first time the editor is on screen, and the one the presets
// page refuses, which keeps the previous choice. Needs the xvfb package.

#include "FakeFileDialogs.h"
#include "WaitFor.h"
#include "WidgetHarness.h"
#include "XvfbWindowTest.h"

#include "Halvenor.h"
#include "HalvenorEditor.h"
#include "PresetsSettingsComponent.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A single-preset document, not a bank. One test saves it under a bank's extension and the other
// under a preset's extension, so the product reads each file and rejects it as a bank.
const juce::String presetDocument = "<Preset application=\"Halvenor\" name=\"X\"><param name=\"FX\" value=\"1\"/></Preset>";

// Each test gets its own host window and a product set up in a fresh temporary folder. The editor
// pointer comes from the product, so TearDown detaches the editor from the window before the
// window and the product are destroyed.
class PresetsNoticesOnScreenTest : public XvfbWindowTest
{
protected:
    void SetUp() override
    {
        XvfbWindowTest::SetUp();
        // When the Xvfb base has skipped the test, nothing else is built, and every test checks
        // IsSkipped again before it touches any member.
        if (IsSkipped())
            return;
        // createTempFile only yields an unused name. createDirectory turns that name into the
        // folder that holds the settings file.
        folder = juce::File::createTempFile ("halvenor-presets-notices");
        folder.createDirectory();
        window = std::make_unique<juce::Component> ("Host window");
        window->setBounds (50, 50, 800, 600);
    }

    void TearDown() override
    {
        // The editor is closed only while it is still a child of the window, so an editor that a
        // test already closed is not removed twice.
        if (editor != nullptr && editor->getParentComponent() == window.get())
            close();
        window.reset();
        product.reset();
        folder.deleteRecursively();
        if (gui != nullptr)
            widgets::pumpMessages();
        XvfbWindowTest::TearDown();
    }

    /** The product started with its settings naming bank as the user's bank. */
    void startWithUserBank (const juce::File& bank)
    {
        // The settings file is written before the product starts. It selects user-defined presets
        // and names bank as their file, so start-up reads bank during initialise.
        folder.getChildFile ("Halvenor.ini")
            .replaceWithText ("<UserSettings application=\"Halvenor\"><ResourcesSettings><Presets default=\"userDefinedPresets\" file=\""
                              + bank.getFullPathName() + "\"/></ResourcesSettings></UserSettings>");
        // The order matters: setUp passes the folder, initialise reads the settings and the bank,
        // and only then is the editor made, as the first editor window would make it.
        product.reset (Halvenor::createProcessor());
        product->setUp (folder);
        product->initialise();
        product->createEditorComponent();
        editor = dynamic_cast<HalvenorEditor*> (product->getEditorComponent());
        // A null editor ends only this helper, so the tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop there as well.
        ASSERT_NE (editor, nullptr);
    }

    // As the wrapper lends the editor to the host's window and takes it back.
    void open()
    {
        // The window is put on the desktop only once, so a reopen reuses the window that is
        // already there and only shows it again.
        editor->setVisible (true);
        window->addAndMakeVisible (*editor);
        if (! window->isOnDesktop())
            window->addToDesktop (0);
        window->setVisible (true);
    }

    void close()
    {
        editor->setVisible (false);
        window->removeChildComponent (editor);
        // Pumping messages lets the hide and the removal take effect before any reopen or
        // teardown.
        widgets::pumpMessages();
    }

    ::testing::AssertionResult untilOnScreen()
    {
        // isOnScreen turns true only after the window is shown on the display, so the wait pumps
        // the message loop between checks.
        return waitfor::untilTrue ("the editor on screen", [&] { return editor->isOnScreen(); }, [] { return "hidden"; },
                                   [] { widgets::pumpMessages(); });
    }

    StatusBar& bar() { return *editor->getStatusBar(); }

    juce::File folder;
    std::unique_ptr<Halvenor> product;
    HalvenorEditor* editor = nullptr;
    std::unique_ptr<juce::Component> window;
};
} // namespace

TEST_F (PresetsNoticesOnScreenTest, AStartupBankThatIsNoBankIsNamedTheFirstTimeTheEditorIsShown)
{
    if (IsSkipped())
        return;
    // This file has the bank extension but holds a preset. Start-up cannot read it as a bank and
    // falls back to the factory bank, and the first preset's name shows that fallback.
    const auto notABank = folder.getChildFile ("chosen.hvprsb");
    notABank.replaceWithText (presetDocument);
    ASSERT_NO_FATAL_FAILURE (startWithUserBank (notABank));
    EXPECT_EQ (product->getPresetName (0), "Cristal Cave [d/w]");
    // The start-up notice is held back until the editor is first on screen.
    EXPECT_EQ (bar().getText(), "") << "nothing before the editor is shown";

    open();
    ASSERT_TRUE (untilOnScreen());
    EXPECT_EQ (bar().getText(), "\"chosen.hvprsb\" could not be read as a preset bank: factory presets loaded.");
    // A settings-note priority with no timeout keeps the notice until something else replaces it.
    EXPECT_EQ (bar().getPriority(), BasePluginEditor::settingsNotePriority);
    EXPECT_FALSE (bar().isTimeoutRunning()) << "it stays until something else is said";

    // Said once: reopening the window does not repeat it.
    bar().clearMessage();
    // Clearing the message and then reopening shows that the first showing used up the notice, and
    // that showing the editor again does not post it again.
    close();
    open();
    ASSERT_TRUE (untilOnScreen());
    EXPECT_EQ (bar().getText(), "");
}

TEST_F (PresetsNoticesOnScreenTest, ThePresetsPageRefusesAFileThatIsNoBankAndSaysWhy)
{
    if (IsSkipped())
        return;
    const auto bank = folder.getChildFile ("mine.hvprsb");
    // A bank element that carries only a name is enough to be read as a valid bank.
    bank.replaceWithText ("<PresetBank name=\"Mine\"/>");
    ASSERT_NO_FATAL_FAILURE (startWithUserBank (bank));
    EXPECT_EQ (product->getBankName(), "Mine");
    // An empty name means start-up refused nothing, so no notice is waiting to be shown.
    EXPECT_EQ (product->getRefusedStartupBankFile(), "");
    open();
    ASSERT_TRUE (untilOnScreen());
    EXPECT_EQ (bar().getText(), "") << "a readable bank is nothing to mention";

    FakeFileDialogs dialogs;
    auto& page = *editor->getPresetsPage();
    // The fake dialogs answer the browse button without a real file chooser. They are detached at
    // the end because they are a local of this test.
    page.setFileDialogs (&dialogs);
    auto& chooser = page.getDefaultPresetsButtons().getPathComponent();
    ASSERT_EQ (chooser.getPath(), bank.getFullPathName());

    const auto notABank = folder.getChildFile ("preset.hvprs");
    notABank.replaceWithText (presetDocument);
    dialogs.willChoose (notABank);
    // pumpMessages lets the click run, so the dialog shows and the choice is handled before the
    // checks.
    chooser.getBrowseButton().triggerClick();
    widgets::pumpMessages();
    ASSERT_EQ (dialogs.shown.size(), 1);
    EXPECT_EQ (bar().getText(), "\"preset.hvprs\" is not a preset bank: default presets file not changed.");
    EXPECT_EQ (chooser.getPath(), bank.getFullPathName()) << "the previous choice shows";
    // The refusal reaches the product too: its user presets file is still the earlier bank.
    EXPECT_EQ (product->getUserPresetsFile(), bank.getFullPathName());
    page.setFileDialogs (nullptr);
}
