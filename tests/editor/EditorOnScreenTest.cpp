// The product's editor in a real window on a private Xvfb server, lent and
// taken back as the host's window opens and closes: the tooltip window (whose
// timer polls the mouse) and the relay of parameter changes from other
// threads exist only while the editor is on screen, and a change made by the
// host while the window was closed shows as soon as it opens again, and so
// does a setting another instance stored meanwhile. Needs the xvfb package.

#include "XvfbWindowTest.h"
#include "WidgetHarness.h"
#include "WaitFor.h"

#include "EventsMap.h"
#include "GFXKnob.h"
#include "Halvenor.h"
#include "HalvenorEditor.h"
#include "PresetsSettingsComponent.h"
#include "QualitySettingsComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace
{
class EditorOnScreenTest : public XvfbWindowTest
{
protected:
    void SetUp() override
    {
        XvfbWindowTest::SetUp();
        if (IsSkipped())
            return;
        folder = juce::File::createTempFile ("halvenor-editor-on-screen");
        folder.createDirectory();
        product.reset (Halvenor::createProcessor());
        product->setUp (folder);
        product->initialise();
        product->createEditorComponent();
        editor = dynamic_cast<HalvenorEditor*> (product->getEditorComponent());
        window = std::make_unique<juce::Component> ("Host window");
        window->setBounds (50, 50, 800, 600);
    }

    void TearDown() override
    {
        if (editor != nullptr && editor->getParentComponent() == window.get())
            close();
        window.reset();
        product.reset();
        folder.deleteRecursively();
        if (gui != nullptr)
            widgets::pumpMessages();
        XvfbWindowTest::TearDown();
    }

    // As the wrapper lends the editor to the host's window and takes it back.
    void open()
    {
        editor->setVisible (true);
        window->addAndMakeVisible (*editor);
        if (! window->isOnDesktop())
            window->addToDesktop (0);
        window->setVisible (true);
        widgets::pumpMessages();
    }

    void close()
    {
        editor->setVisible (false);
        window->removeChildComponent (editor);
        widgets::pumpMessages();
    }

    /** Until the knob shows value, the messages delivered meanwhile. */
    static ::testing::AssertionResult untilKnobShows (GFXKnob& knob, double value)
    {
        return waitfor::until (
            "the knob to show " + std::to_string (value), [&knob] { return knob.getValue(); },
            [value] (double shown) { return std::abs (shown - value) < 1e-6; },
            [] {
                widgets::pumpMessages();
                juce::Thread::sleep (2);
            });
    }

    juce::File folder;
    std::unique_ptr<Halvenor> product;
    HalvenorEditor* editor = nullptr;
    std::unique_ptr<juce::Component> window;
};
} // namespace

TEST_F (EditorOnScreenTest, TooltipAndRelayOnlyWhileShown)
{
    if (IsSkipped())
        return;
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getTooltipWindow(), nullptr) << "made with the processor, not yet shown";
    EXPECT_FALSE (RelayedAsyncTrigger::isRelayRunning());

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        open();
        ASSERT_TRUE (editor->isShowing());
        auto* tooltip = editor->getTooltipWindow();
        ASSERT_NE (tooltip, nullptr);
        EXPECT_EQ (tooltip->getParentComponent(), editor);
        EXPECT_EQ (editor->getIndexOfChildComponent (tooltip), editor->getNumChildComponents() - 1) << "in front";
        EXPECT_TRUE (RelayedAsyncTrigger::isRelayRunning());

        close();
        EXPECT_EQ (editor->getTooltipWindow(), nullptr);
        EXPECT_FALSE (RelayedAsyncTrigger::isRelayRunning()) << "nothing polls for a closed window";
    }
}

TEST_F (EditorOnScreenTest, AChangeFromTheHostWhileClosedShowsWhenTheWindowOpens)
{
    if (IsSkipped())
        return;
    ASSERT_NE (editor, nullptr);
    auto* knob = dynamic_cast<GFXKnob*> (BasePluginEditor::findChildByName (editor, "EarlySizeKnob"));
    ASSERT_NE (knob, nullptr);
    auto* parameter = knob->getLinkedParameter();
    ASSERT_NE (parameter, nullptr);

    open();
    // While shown, automation from another thread reaches the knob.
    std::thread ([&] { parameter->setNormalisedValue (0.25f, true); }).join();
    EXPECT_TRUE (untilKnobShows (*knob, 0.25));

    close();
    std::thread ([&] { parameter->setNormalisedValue (0.75f, true); }).join();
    widgets::pumpMessages();
    EXPECT_NEAR (knob->getValue(), 0.25, 1e-6) << "nothing delivered to a closed editor";

    open();
    EXPECT_TRUE (untilKnobShows (*knob, 0.75));
}

// The host closes the window with the options open; another instance stores
// a default quality meanwhile: the page shows it when the window opens again.
TEST_F (EditorOnScreenTest, AnOptionsPageOpenWhenTheWindowClosedShowsTheStoredSettingWhenItOpens)
{
    if (IsSkipped())
        return;
    ASSERT_NE (editor, nullptr);
    auto* page = editor->getQualityPage();
    ASSERT_NE (page, nullptr);
    auto& tabs = editor->getOptionsWindow()->getTabbedComponent();

    open();
    editor->handleEvent (nullptr, EventsMap::optionsEvent);
    tabs.setCurrentTabIndex (tabs.getTabNames().indexOf ("Quality"));
    const int shown = page->getDefaultButtons().getSelectedIndex();
    close();

    const int stored = shown == 1 ? 2 : 1;
    {
        std::unique_ptr<Halvenor> other (Halvenor::createProcessor());
        other->setUp (folder);
        other->initialise();
        other->defaultQuality = stored;
        ASSERT_EQ (other->saveSettings ({ CorvessaEffect::defaultQualitySetting }), BasePlugin::SettingsSave::saved);
    }
    widgets::pumpMessages();
    EXPECT_EQ (page->getDefaultButtons().getSelectedIndex(), shown) << "nothing read for a closed window";

    open();
    EXPECT_TRUE (waitfor::untilEqual (
        "the Quality page's default", [page] { return page->getDefaultButtons().getSelectedIndex(); }, stored,
        [] {
            widgets::pumpMessages();
            juce::Thread::sleep (2);
        }));
}

//==============================================================================
namespace
{
void pressOption (RadioButtons& group, int index)
{
    widgets::click (*group.getButton (index), { 3.0f, 3.0f });
}

void pumpAWhile()
{
    widgets::pumpMessages();
    juce::Thread::sleep (2);
}

std::unique_ptr<Halvenor> makeInstance (const juce::File& folder)
{
    std::unique_ptr<Halvenor> made (Halvenor::createProcessor());
    made->setUp (folder);
    made->initialise();
    made->createEditorComponent();
    return made;
}

HalvenorEditor& editorOf (Halvenor& instance) { return dynamic_cast<HalvenorEditor&> (*instance.getEditorComponent()); }
} // namespace

// The musician's case: two instances with their options open side by side.
// What A stores, once or several times, shows on B's page while it stays on
// screen, without B's tab being chosen or its options opened again.
TEST_F (EditorOnScreenTest, AnOptionsPageOnScreenShowsWhatAnotherInstanceStores)
{
    if (IsSkipped())
        return;
    ASSERT_NE (editor, nullptr);
    auto a = makeInstance (folder);
    auto& tabs = editor->getOptionsWindow()->getTabbedComponent();

    using Group = std::function<RadioButtons& (HalvenorEditor&)>;
    const Group defaultQuality = [] (HalvenorEditor& e) -> RadioButtons& { return e.getQualityPage()->getDefaultButtons(); };
    const Group storing = [] (HalvenorEditor& e) -> RadioButtons& { return e.getPresetsPage()->getStoringButtons(); };
    const Group changing = [] (HalvenorEditor& e) -> RadioButtons& { return e.getPresetsPage()->getChangingButtons(); };
    struct Case
    {
        const char* what;
        const char* tab;
        Group group;
        int chosenByA;
    };
    const Case cases[] = {
        { "default quality Highest", "Quality", defaultQuality, 3 },
        { "then Medium", "Quality", defaultQuality, 1 },
        { "then High", "Quality", defaultQuality, 2 },
        { "automatic storing", "Presets", storing, BasePluginOldStyle::automaticStoring },
        { "then on demand", "Presets", storing, BasePluginOldStyle::onDemandStoring },
        { "silent changing", "Presets", changing, BasePluginOldStyle::silentChanging },
    };

    open();
    editor->handleEvent (nullptr, EventsMap::optionsEvent);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        tabs.setCurrentTabIndex (tabs.getTabNames().indexOf (c.tab));
        widgets::pumpMessages();
        ASSERT_NE (c.group (*editor).getSelectedIndex(), c.chosenByA);

        pressOption (c.group (editorOf (*a)), c.chosenByA);
        ASSERT_EQ (c.group (editorOf (*makeInstance (folder))).getSelectedIndex(), c.chosenByA) << "stored";
        EXPECT_TRUE (waitfor::untilEqual (
            "B's page to show A's choice", [&] { return c.group (*editor).getSelectedIndex(); }, c.chosenByA,
            pumpAWhile));
    }
}

// The options look at the settings file only while they are on screen: not
// while closed, nor while the host's window is, options open or not.
TEST_F (EditorOnScreenTest, TheOptionsLookAtTheSettingsFileOnlyWhileOnScreen)
{
    if (IsSkipped())
        return;
    ASSERT_NE (editor, nullptr);
    EXPECT_FALSE (editor->isFollowingSettingsFile()) << "made, never shown";

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        open();
        EXPECT_FALSE (editor->isFollowingSettingsFile()) << "options closed";
        editor->handleEvent (nullptr, EventsMap::optionsEvent);
        EXPECT_TRUE (editor->isFollowingSettingsFile()) << "options open";

        close();
        EXPECT_FALSE (editor->isFollowingSettingsFile()) << "window closed with the options open";
        open();
        EXPECT_TRUE (editor->isFollowingSettingsFile()) << "back on screen with them";

        editor->handleEvent (nullptr, EventsMap::optionsEvent);
        EXPECT_FALSE (editor->isFollowingSettingsFile()) << "options closed again";
        close();
    }
}
