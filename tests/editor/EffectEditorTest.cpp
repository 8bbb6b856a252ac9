// The product's editor on the effect layer as the start-up makes it: the
// docked panels, the meters and the "Quality" page.

#include "ProductEditorTest.h"

#include "GFXAnimation.h"
#include "HalvenorCore.h"
#include "PresetsSettingsComponent.h"
#include "QualitySettingsComponent.h"

#include <gtest/gtest.h>

namespace
{
using QualityPage = CorvessaEffectEditor::QualitySettingsComponent;

// Event numbers passed straight to handleEvent, bypassing any button: optionsEvent and
// browsePresetsEvent toggle the docked panels and aboutEvent opens the about window, as the tests
// below check.
constexpr int optionsEvent = 1000, aboutEvent = 1001, browsePresetsEvent = 1004;
// The skin size the effect layer is expected to load with, and the height each docked panel adds
// below it. With a panel open the content is 260 + 256 = 516 pixels high.
constexpr int skinWidth = 720, skinHeight = 260, panelHeight = 256;

// Clicks the group's button at index, 3 pixels in from its top-left corner. The index is used as
// given, so callers pass only indexes the group has.
void pressOption (RadioButtons& group, int index)
{
    widgets::click (*group.getButton (index), { 3.0f, 3.0f });
}

class EffectEditorTest : public ProductEditorTest
{
protected:
    // Builds the editor for the effect layer through the base fixture. Parenting it to wrapper and
    // pumping messages before any test runs lets the tests compare wrapper's size with the
    // editor's.
    EffectEditorTest() : ProductEditorTest ("halvenor-effect-editor")
    {
        // The host window's wrapper, which follows the editor's size.
        if (editor != nullptr)
            wrapper.addAndMakeVisible (editor);
        widgets::pumpMessages();
    }

    ~EffectEditorTest() override
    {
        // Detaches the editor before wrapper is destroyed. The null check mirrors the constructor,
        // which only added the editor when the base fixture made one.
        if (editor != nullptr)
            wrapper.removeChildComponent (editor);
    }

    // These helpers dereference without a check, so they are only called after a test's ASSERT_NE
    // on editor.
    StatusBar& bar() { return *editor->getStatusBar(); }
    QualityPage& qualityPage() { return *editor->getQualityPage(); }
    // Reads the grade the audio engine actually runs at by casting the product's core to
    // HalvenorCore. A failed reference cast throws std::bad_cast rather than giving null.
    int engineGrade() { return dynamic_cast<HalvenorCore&> (*product->core).getEngine().getQuality(); }

    // Stands in for the host window: the panel tests compare its width and height with the
    // editor's after each toggle.
    juce::Component wrapper;
};
} // namespace

TEST_F (EffectEditorTest, OptionTabsArePresetsMidiControlAndQuality)
{
    ASSERT_NE (editor, nullptr);
    auto& tabs = editor->getOptionsWindow()->getTabbedComponent();
    // The option window's tabs appear in this order, with Presets selected at start. Index 2 holds
    // the very Quality page the editor hands out.
    EXPECT_EQ (tabs.getTabNames(), (juce::StringArray { "Presets", "Midi Control", "Quality" }));
    EXPECT_EQ (tabs.getCurrentTabIndex(), 0);
    EXPECT_EQ (tabs.getTabContentComponent (2), editor->getQualityPage());
    EXPECT_EQ (tabs.getTabBackgroundColour (2), juce::Colour (0xFFC5C5C5));
}

TEST_F (EffectEditorTest, PanelsDockUnderTheSkinHidden)
{
    ASSERT_NE (editor, nullptr);
    // The editor is as wide as the skin. The skin height is checked apart from the editor's full
    // height, which also counts any open panel and the status bar.
    EXPECT_EQ (editor->getSkinHeight(), skinHeight);
    EXPECT_EQ (editor->getWidth(), skinWidth);

    auto* browser = editor->getPresetBrowser();
    auto* options = editor->getOptionsWindow();
    // Both panels are cast to their common WindowComponent base so one loop checks them alike.
    // Each sits directly under the skin at y = 260, starts hidden, has no title bar or border, and
    // is a child of the editor itself.
    for (WindowComponent* panel : { (WindowComponent*) browser, (WindowComponent*) options })
    {
        EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, skinHeight, skinWidth, panelHeight));
        EXPECT_FALSE (panel->isVisible());
        EXPECT_FALSE (panel->isTitleBarVisible());
        EXPECT_FALSE (panel->isBorderVisible());
        EXPECT_EQ (panel->getBackgroundShape(), WindowComponent::squareShape);
        EXPECT_EQ (panel->getEdgeImageSide(), WindowComponent::topEdge);
        EXPECT_EQ (panel->getParentComponent(), editor);
    }
    // Only the options window is asserted docked. The about window starts 550 × 190.
    EXPECT_TRUE (options->isDocked());
    EXPECT_EQ (editor->getAboutWindow()->getWidth(), 550);
    EXPECT_EQ (editor->getAboutWindow()->getHeight(), 190);
}

TEST_F (EffectEditorTest, OptionsAndBrowsePresetsToggleOnePanelAndResizeTheHostWindow)
{
    ASSERT_NE (editor, nullptr);
    // Which panel, if any, a case expects open after its events.
    enum Open { none, options, browser };
    struct Case
    {
        std::vector<int> events;
        Open open;
    };
    // Each case runs from the all-closed state. A second press of the same event closes its panel,
    // while the other event switches straight to the other panel, so at most one panel is expected
    // open.
    const Case cases[] = {
        { { optionsEvent }, options },
        { { optionsEvent, optionsEvent }, none },
        { { browsePresetsEvent }, browser },
        { { browsePresetsEvent, browsePresetsEvent }, none },
        { { optionsEvent, browsePresetsEvent }, browser },
        { { browsePresetsEvent, optionsEvent }, options },
        { { browsePresetsEvent, optionsEvent, optionsEvent }, none },
    };
    for (const auto& c : cases)
    {
        // &c - cases is the case's index, which gtest prints when an expectation in this iteration
        // fails.
        SCOPED_TRACE (&c - cases);
        for (int event : c.events)
        {
            // A message is put on the status bar before every event so that each toggle is seen to
            // clear it.
            bar().showMessage ("Something", 6, 0);
            editor->handleEvent (nullptr, event);
            EXPECT_EQ (bar().getText(), "") << "a toggle clears the status bar";
        }

        EXPECT_EQ (editor->getOptionsWindow()->isVisible(), c.open == options);
        EXPECT_EQ (editor->getPresetBrowser()->isVisible(), c.open == browser);
        EXPECT_FALSE (editor->getOptionsWindow()->isAttached()) << "a panel, not a window over the editor";
        EXPECT_FALSE (editor->getPresetBrowser()->isAttached());

        // Worked case: with a panel open the content is 260 + 256 = 516, the status bar starts at
        // y = 516, and the editor is 516 plus the bar's height; with none open the content is 260.
        // The wrapper must match, which is how the host window is seen to resize.
        const int content = skinHeight + (c.open == none ? 0 : panelHeight);
        EXPECT_EQ (editor->getContentHeight(), content);
        EXPECT_EQ (editor->getHeight(), content + bar().getHeight());
        EXPECT_EQ (wrapper.getHeight(), editor->getHeight());
        EXPECT_EQ (wrapper.getWidth(), skinWidth);
        EXPECT_EQ (bar().getY(), content);
        // The about window's height tracks the panels: 190 with none open, 260 with one open.
        EXPECT_EQ (editor->getAboutWindow()->getHeight(), c.open == none ? 190 : 260);

        // Back to no panel for the next case.
        if (c.open == options)
            editor->handleEvent (nullptr, optionsEvent);
        else if (c.open == browser)
            editor->handleEvent (nullptr, browsePresetsEvent);
    }
}

TEST_F (EffectEditorTest, AboutStillOpensOverTheEditor)
{
    ASSERT_NE (editor, nullptr);
    // The options panel is opened first, so the about window is shown while a panel is docked.
    editor->handleEvent (nullptr, optionsEvent);
    editor->handleEvent (nullptr, aboutEvent);
    // Unlike the panels, the about window attaches over the editor with a visible covering window.
    // It takes the 260 height seen whenever a panel is open.
    EXPECT_TRUE (editor->getAboutWindow()->isAttached());
    EXPECT_TRUE (editor->getAboutWindow()->getCoveringWindow().isVisible());
    EXPECT_EQ (editor->getAboutWindow()->getHeight(), 260);
}

TEST_F (EffectEditorTest, MetersFollowTheCoreWhileProcessing)
{
    ASSERT_NE (editor, nullptr);
    auto* left = editor->getLeftVUMeter();
    auto* right = editor->getRightVUMeter();
    ASSERT_NE (left, nullptr);
    ASSERT_NE (right, nullptr);

    // Marks the product active and records a processed block, so the editor treats the core as
    // processing and takes its levels on each tick.
    product->active.store (1);
    product->markBlockProcessed();
    struct Case
    {
        float left, right;
        int leftFrame, rightFrame;
    };
    // The expected frames agree with the level times 11, rounded to nearest: 0.5 → 5.5 → 6, 0.25 →
    // 2.75 → 3, 0.04 → 0.44 → 0, and 0.96 → 10.56 → 11.
    const Case cases[] = { { 0.5f, 0.25f, 6, 3 }, { 1.0f, 0.0f, 11, 0 }, { 0.04f, 0.96f, 0, 11 } };
    for (const auto& c : cases)
    {
        product->core->setMeterLevels (c.left, c.right);
        // Three ticks per case show that the frame holds steady while processing instead of
        // decaying toward zero.
        for (int tick = 0; tick < 3; ++tick)
        {
            editor->timerTick();
            // No decay while processing: the last measured level stays.
            EXPECT_EQ (left->getFrame(), c.leftFrame) << c.left << " tick " << tick;
            EXPECT_EQ (right->getFrame(), c.rightFrame) << c.right << " tick " << tick;
        }
    }
    // Restores the inactive state before the fixture is torn down.
    product->active.store (0);
}

TEST_F (EffectEditorTest, MetersFallToRestOnceProcessingStops)
{
    ASSERT_NE (editor, nullptr);
    // One tick while processing lights both meters fully; then processing stops. Because the
    // levels set after that must not be read, every frame above zero below comes from decay alone.
    product->active.store (1);
    product->markBlockProcessed();
    product->core->setMeterLevels (1.0f, 1.0f);
    editor->timerTick();
    product->active.store (0);
    // The core's last levels are no longer read.
    product->core->setMeterLevels (0.5f, 0.5f);

    // The first tick still shows 11. From the second tick on, the frames agree with 1.0 multiplied
    // by 0.675 per tick, times 11, rounded: 0.675 → 7, 0.456 → 5, 0.308 → 3, 0.208 → 2, 0.140 → 2,
    // 0.095 → 1, 0.064 → 1, 0.043 → 0.
    const int expectedFrames[] = { 11, 7, 5, 3, 2, 2, 1, 1, 0, 0, 0, 0, 0 };
    for (int tick = 0; tick < 13; ++tick)
    {
        editor->timerTick();
        EXPECT_EQ (editor->getLeftVUMeter()->getFrame(), expectedFrames[tick]) << "tick " << tick + 1;
        EXPECT_EQ (editor->getRightVUMeter()->getFrame(), expectedFrames[tick]) << "tick " << tick + 1;
        // The level stays above zero through tick 12, even though the frames are already at 0. It
        // becomes exactly 0.0 only on tick 13.
        EXPECT_EQ (editor->getLeftLevel() == 0.0f, tick == 12) << "tick " << tick + 1;
    }
    // Both channels fall alike, so the right level has also reached exactly zero.
    EXPECT_EQ (editor->getRightLevel(), 0.0f);
}

namespace
{
/** The meters' clock, ahead of the real one by what a test lets pass. */
struct SteppedClock
{
    // The current time is the real millisecond counter plus the shared offset, in unsigned 32-bit
    // arithmetic.
    juce::uint32 operator()() const { return juce::Time::getMillisecondCounter() + *ahead; }
    // The offset lives behind a shared_ptr, so every copy of this functor reads what the test
    // later writes through clock.ahead.
    std::shared_ptr<juce::uint32> ahead = std::make_shared<juce::uint32> (0);
};

/** One block of half-scale noise through the processor, as a host sends it. */
void processLoudBlock (Halvenor& product)
{
    // Two channels of 512 samples, matching the block size the tests pass to prepareToPlay.
    juce::AudioBuffer<float> buffer (2, 512);
    // A fixed seed makes the noise, and so the measured levels, the same on every run. nextFloat()
    // − 0.5 lies in [−0.5, 0.5).
    juce::Random random (5);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, random.nextFloat() - 0.5f);
    juce::MidiBuffer midi;
    // The processor's callback lock is held around processBlock, as a host's audio callback would
    // hold it.
    const juce::ScopedLock callbackLock (product.getCallbackLock());
    product.processBlock (buffer, midi);
}
} // namespace

TEST_F (EffectEditorTest, MetersFallWhenBlocksStopWithoutSuspending)
{
    ASSERT_NE (editor, nullptr);
    SteppedClock clock;
    // The editor is put on the stepped clock before any block, so later changes to clock.ahead
    // decide how long ago the last block seems.
    editor->setMeterClock (clock);
    product->prepareToPlay (44100.0, 512);
    // Twenty loud blocks give the core's measured level time to build before the first tick reads
    // it.
    for (int block = 0; block < 20; ++block)
        processLoudBlock (*product);
    editor->timerTick();
    const int litFrame = editor->getLeftVUMeter()->getFrame();
    ASSERT_GT (litFrame, 0) << "loud blocks light the meters";

    // In rising order, 100 and 200 ms without a block still count as processing, so the level
    // holds. From 310 ms on, the level falls on each tick.
    struct Case
    {
        juce::uint32 sinceLastBlockMs;
        bool falling;
    };
    // The host still has the processor prepared but sends nothing more.
    for (const Case c : { Case { 100, false }, Case { 200, false }, Case { 310, true }, Case { 2000, true } })
    {
        *clock.ahead = c.sinceLastBlockMs;
        // Each case compares one tick's level with the level just before it, so the cases build on
        // each other and must run in this order.
        const float before = editor->getLeftLevel();
        editor->timerTick();
        EXPECT_EQ (editor->getLeftLevel() < before, c.falling) << c.sinceLastBlockMs << " ms";
    }
    // Twenty more ticks, still 2000 ms past the last block, bring both meters and the left level
    // down to exactly zero.
    for (int tick = 0; tick < 20; ++tick)
        editor->timerTick();
    EXPECT_EQ (editor->getLeftVUMeter()->getFrame(), 0);
    EXPECT_EQ (editor->getRightVUMeter()->getFrame(), 0);
    EXPECT_EQ (editor->getLeftLevel(), 0.0f);

    // Blocks again: the meters follow the core at once.
    *clock.ahead = 0;
    // With the clock back at real time, a single new block lights the meter on the very next tick.
    processLoudBlock (*product);
    editor->timerTick();
    EXPECT_GT (editor->getLeftVUMeter()->getFrame(), 0);
    // Releases what prepareToPlay set up.
    product->releaseResources();
}

TEST_F (EffectEditorTest, MetersShownAgainStandWhereTheAudioLeftThem)
{
    ASSERT_NE (editor, nullptr);
    SteppedClock clock;
    editor->setMeterClock (clock);
    product->prepareToPlay (44100.0, 512);
    processLoudBlock (*product);
    editor->timerTick();
    ASSERT_GT (editor->getLeftVUMeter()->getFrame(), 0);

    // Hidden while the audio goes on: the core keeps measuring, and the
    // editor shows its levels the moment it is shown again.
    editor->setVisible (false);
    // While the editor is hidden, the core is given full levels and a block is marked, with no
    // tick in between. Showing the editor must read these at once, putting both meters at frame
    // 11.
    product->core->setMeterLevels (1.0f, 1.0f);
    product->markBlockProcessed();
    editor->setVisible (true);
    EXPECT_EQ (editor->getLeftVUMeter()->getFrame(), 11);
    EXPECT_EQ (editor->getRightVUMeter()->getFrame(), 11);

    // Hidden, and the blocks stop: shown a second later, the meters rest.
    editor->setVisible (false);
    *clock.ahead = 1000;
    // Hidden again, with the clock now 1000 ms past the last block. On being shown, the meters go
    // straight to frame 0 rather than decaying over ticks.
    editor->setVisible (true);
    EXPECT_EQ (editor->getLeftVUMeter()->getFrame(), 0);
    EXPECT_EQ (editor->getRightVUMeter()->getFrame(), 0);
    product->releaseResources();
}

TEST_F (EffectEditorTest, EditorsOfTheProcessShareOneDecodedSkin)
{
    ASSERT_NE (editor, nullptr);
    // A second processor is set up in the same folder, and its editor is built directly on the
    // stack.
    std::unique_ptr<Halvenor> otherProduct (Halvenor::createProcessor());
    otherProduct->setUp (folder);
    otherProduct->initialise();
    HalvenorEditor other (otherProduct.get());
    ASSERT_TRUE (other.getBackground().isValid());
    // Equal pixel-data pointers mean both editors draw from one decoded background image rather
    // than two.
    EXPECT_EQ (other.getBackground().getPixelData(), editor->getBackground().getPixelData());
    // The same sharing is checked for the image strips of two controls found by name in each
    // editor.
    for (const char* name : { "EarlySizeKnob", "LeftVUMeter" })
    {
        auto* mine = dynamic_cast<BaseGFXController*> (BasePluginEditor::findChildByName (editor, name));
        auto* theirs = dynamic_cast<BaseGFXController*> (BasePluginEditor::findChildByName (&other, name));
        ASSERT_NE (mine, nullptr) << name;
        ASSERT_NE (theirs, nullptr) << name;
        ASSERT_TRUE (mine->getStrip().isValid()) << name;
        EXPECT_EQ (mine->getStrip().getPixelData(), theirs->getStrip().getPixelData()) << name;
    }
}

TEST_F (EffectEditorTest, CurrentQualityReachesTheEngineAtOnce)
{
    ASSERT_NE (editor, nullptr);
    // Pressing Current grade g sets the quality parameter to g / 3 normalised (0, 1/3, 2/3, 1).
    // The product's index and the engine's grade follow without a message pump.
    auto& current = qualityPage().getCurrentButtons();
    const float normalised[] = { 0.0f, 0.33333334f, 0.6666667f, 1.0f };
    // The grades are pressed out of order so that each press changes the selection.
    for (int grade : { 2, 3, 1, 0 })
    {
        pressOption (current, grade);
        EXPECT_FLOAT_EQ (product->qualityParameter->getNormalisedValue(), normalised[grade]) << grade;
        EXPECT_EQ (product->getQualityIndex(), grade);
        EXPECT_EQ (engineGrade(), grade);
    }
    // Changing the current grade leaves the status bar empty, and the note label stays hidden and
    // empty.
    EXPECT_EQ (bar().getText(), "") << "the current grade acts at once and gives no note";
    EXPECT_FALSE (qualityPage().getNoteLabel().isVisible()) << "no restart note in this product";
    EXPECT_EQ (qualityPage().getNoteLabel().getText(), "");
}

TEST_F (EffectEditorTest, DefaultQualityIsKeptAndNotedButDefaultPresetsIsNot)
{
    ASSERT_NE (editor, nullptr);
    const int gradeBefore = engineGrade();
    // Pressing Default grade 3 stores it only in defaultQuality: the engine keeps its grade, and
    // the status bar says the choice applies when the plugin loads.
    pressOption (qualityPage().getDefaultButtons(), 3);
    EXPECT_EQ (product->defaultQuality.load(), 3);
    EXPECT_EQ (engineGrade(), gradeBefore);
    EXPECT_EQ (bar().getText(), "Default Quality settings will be affected when plugin is loaded.");

    bar().clearMessage();
    // Pressing Default presets button 1 stores clearPresetsMode, as the check below shows, but
    // writes no status note.
    pressOption (editor->getPresetsPage()->getDefaultPresetsButtons(), 1);
    EXPECT_EQ (product->defaultPresetsMode.load(), BasePluginOldStyle::clearPresetsMode);
    EXPECT_EQ (bar().getText(), "");
}

TEST_F (EffectEditorTest, QualityPageShowsTheGradesAndFollowsARestoredState)
{
    ASSERT_NE (editor, nullptr);
    struct Case
    {
        float normalised;
        int defaultGrade;
        int shownCurrent, shownDefault;
    };
    // Each case builds a fresh page from the product's state. A value of 1/3 shows grade 1 and 1.0
    // shows grade 3; a stored default of 4, outside the grades 0 to 3, leaves no Default button
    // selected (index -1).
    const Case cases[] = { { 0.33333334f, 2, 1, 2 }, { 1.0f, 0, 3, 0 }, { 0.0f, 4, 0, -1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (&c - cases);
        product->qualityParameter->setNormalisedValue (c.normalised, true);
        product->defaultQuality.store (c.defaultGrade);
        // The page is built directly from the product rather than taken from the editor, so its
        // selection comes only from the state set just before.
        QualityPage made (product.get());
        EXPECT_EQ (made.getCurrentButtons().getSelectedIndex(), c.shownCurrent);
        EXPECT_EQ (made.getDefaultButtons().getSelectedIndex(), c.shownDefault);
    }

    // The host restores its state after the editor was made.
    auto& current = qualityPage().getCurrentButtons();
    // Grade 0 is selected first so that the later restore to 2/3 is a visible change.
    pressOption (current, 0);
    // After messages are pumped, the page shows grade 2 while the parameter keeps exactly 2/3, so
    // the page did not push a rounded value back.
    product->qualityParameter->setNormalisedValue (0.6666667f, true);
    widgets::pumpMessages();
    EXPECT_EQ (current.getSelectedIndex(), 2);
    EXPECT_FLOAT_EQ (product->qualityParameter->getNormalisedValue(), 0.6666667f) << "shown, not written back";
}

TEST_F (EffectEditorTest, QualityPageLaysOutTwoColumns)
{
    ASSERT_NE (editor, nullptr);
    auto& page = qualityPage();
    // At 700 pixels wide the page splits into two 347-pixel columns with a 6-pixel gap (347 + 6 +
    // 347 = 700). The note label sits under the Current column, 4 pixels below it and 30 high.
    page.setSize (700, 240);
    EXPECT_EQ (page.getCurrentButtons().getBounds(), juce::Rectangle<int> (0, 0, 347, page.getCurrentButtons().getHeight()));
    EXPECT_EQ (page.getDefaultButtons().getBounds(), juce::Rectangle<int> (353, 0, 347, page.getDefaultButtons().getHeight()));
    EXPECT_EQ (page.getNoteLabel().getBounds(), juce::Rectangle<int> (0, page.getCurrentButtons().getBottom() + 4, 347, 30));
}

TEST_F (EffectEditorTest, WithoutASkinThePanelsDockUnderTheGenericLayoutAndLevelsStillFall)
{
    // A skin file named no-skin.xml gives an 800-pixel skin height and no VU meter components. The
    // preset browser still docks directly below, as wide as the editor.
    CorvessaEffectEditor plain (product.get(), "no-skin.xml");
    plain.sendLookAndFeelChange();
    EXPECT_EQ (plain.getSkinHeight(), 800);
    EXPECT_EQ (plain.getLeftVUMeter(), nullptr);
    EXPECT_EQ (plain.getRightVUMeter(), nullptr);
    EXPECT_EQ (plain.getPresetBrowser()->getBounds(), juce::Rectangle<int> (0, 800, plain.getWidth(), panelHeight));

    plain.handleEvent (nullptr, browsePresetsEvent);
    EXPECT_EQ (plain.getContentHeight(), 800 + panelHeight);

    // Levels are tracked even without meter components: 0.5 while processing, then one tick after
    // processing stops gives 0.5 × 0.675 = 0.3375.
    product->active.store (1);
    product->markBlockProcessed();
    product->core->setMeterLevels (0.5f, 0.5f);
    plain.timerTick();
    EXPECT_EQ (plain.getLeftLevel(), 0.5f);
    product->active.store (0);
    plain.timerTick();
    EXPECT_FLOAT_EQ (plain.getLeftLevel(), 0.5f * 0.675f);
}

// The default quality chosen in one instance is where every instance made
// afterwards starts, also once another one closed; in this editor, where
// the default presets choice gives no note, a written choice still takes
// a refusal off the status bar.
TEST_F (EffectEditorTest, DefaultQualityIsWrittenAtOnceAndAWrittenChoiceReplacesARefusal)
{
    ASSERT_NE (editor, nullptr);
    // Each call makes a fresh processor set up in the shared folder, so the defaults it starts
    // with come from the stored settings.
    const auto makeAnother = [this]
    {
        std::unique_ptr<Halvenor> another (Halvenor::createProcessor());
        another->setUp (folder);
        another->initialise();
        return another;
    };

    auto other = makeAnother();
    pressOption (qualityPage().getDefaultButtons(), 2);
    // A new instance starts at Default 2 as soon as it is pressed, without any instance closing.
    EXPECT_EQ (makeAnother()->defaultQuality.load(), 2);
    // Closing an instance that changed nothing must not write its own default back over the stored
    // 2.
    other.reset(); // its destructor writes what it changed: nothing
    EXPECT_EQ (makeAnother()->defaultQuality.load(), 2);

    // A preset file, not a bank, is entered as the default presets path the way a file dialog
    // would enter it. The editor refuses it with a status-bar note.
    const auto notABank = folder.getChildFile ("preset.hvprs");
    notABank.replaceWithText ("<Preset application=\"Halvenor\" name=\"X\"/>");
    auto& defaults = editor->getPresetsPage()->getDefaultPresetsButtons();
    defaults.getPathComponent().setPath (notABank.getFullPathName(), true); // as a dialog does
    ASSERT_EQ (bar().getText(), "\"preset.hvprs\" is not a preset bank: default presets file not changed.");
    // Choosing a mode afterwards is a written choice: it clears the refusal from the status bar,
    // and new instances start in clearPresetsMode.
    pressOption (defaults, BasePluginOldStyle::clearPresetsMode);
    EXPECT_EQ (bar().getText(), "");
    EXPECT_EQ (makeAnother()->defaultPresetsMode.load(), BasePluginOldStyle::clearPresetsMode);
}

// Two open instances: the default quality A stores is what B's Quality page
// shows the next time it is shown, while B keeps the grade it runs at; B
// clicking what its page shows writes nothing different, nor does A closing.
TEST_F (EffectEditorTest, TheQualityPageShownAgainShowsTheStoredDefaultAndKeepsTheCurrentGrade)
{
    ASSERT_NE (editor, nullptr);
    auto& tabs = editor->getOptionsWindow()->getTabbedComponent();
    // The Quality tab's index is looked up by name rather than assumed.
    const int qualityTab = tabs.getTabNames().indexOf ("Quality");
    // Before the cases, B runs at grade 2 and stores Default 3.
    pressOption (qualityPage().getCurrentButtons(), 2);
    pressOption (qualityPage().getDefaultButtons(), 3);

    enum class Shown { panelOpenedAgain, itsTabChosen };
    struct Case
    {
        int storedByA;
        Shown how;
    };
    // Each stored value differs from what B's page showed just before, which the ASSERT below
    // checks. The cases alternate between reopening the panel and switching to the tab.
    const Case cases[] = { { 1, Shown::panelOpenedAgain }, { 0, Shown::itsTabChosen }, { 2, Shown::panelOpenedAgain },
                           { 1, Shown::itsTabChosen } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.storedByA)
                      + (c.how == Shown::itsTabChosen ? ", its tab chosen" : ", opened again"));
        editor->handleEvent (nullptr, optionsEvent);
        // In the tab case B is left on tab 0, so choosing Quality later is a real tab change. In
        // the other case B is left on Quality and reopened by two toggles.
        tabs.setCurrentTabIndex (c.how == Shown::itsTabChosen ? 0 : qualityTab);
        const int shownBefore = qualityPage().getDefaultButtons().getSelectedIndex();

        // Instance A, with its own editor, stores a new default through its page. The settings
        // file's text right after that is what B must leave unchanged.
        std::unique_ptr<Halvenor> a (Halvenor::createProcessor());
        a->setUp (folder);
        a->initialise();
        a->createEditorComponent();
        auto* aPage = dynamic_cast<HalvenorEditor&> (*a->getEditorComponent()).getQualityPage();
        pressOption (aPage->getDefaultButtons(), c.storedByA);
        ASSERT_NE (shownBefore, c.storedByA);
        const auto stored = product->getSettingsFile().loadFileAsString();

        // Two options events close the panel and open it again.
        if (c.how == Shown::panelOpenedAgain)
        {
            editor->handleEvent (nullptr, optionsEvent);
            editor->handleEvent (nullptr, optionsEvent);
        }
        else
        {
            tabs.setCurrentTabIndex (qualityTab);
        }
        // Shown again, B's page shows A's stored default, while B's current grade, its product and
        // its engine all stay at 2.
        EXPECT_EQ (qualityPage().getDefaultButtons().getSelectedIndex(), c.storedByA);
        EXPECT_EQ (qualityPage().getCurrentButtons().getSelectedIndex(), 2) << "B's own grade stays";
        EXPECT_EQ (product->getQualityIndex(), 2);
        EXPECT_EQ (engineGrade(), 2);

        // Pressing the button already shown stores the same value, so the file text is unchanged;
        // closing A must also leave it unchanged.
        pressOption (qualityPage().getDefaultButtons(), qualityPage().getDefaultButtons().getSelectedIndex());
        EXPECT_EQ (product->getSettingsFile().loadFileAsString(), stored) << "B wrote nothing different";
        a.reset(); // its closing writes what it changed and has not written: nothing
        EXPECT_EQ (product->getSettingsFile().loadFileAsString(), stored) << "A closed";

        // Closes the panel so the next case starts with it shut.
        editor->handleEvent (nullptr, optionsEvent); // closed for the next case
    }
}

// The musician's case on the Quality page: B shows "Highest", A stores
// "Medium", and B's click on its shown "Highest" comes before B's page showed
// A's choice: nothing is written over it, B's page shows "Medium" and says
// why; B's click after that is B's own choice.
TEST_F (EffectEditorTest, AStaleDefaultQualityClickWritesNothingOverAnotherInstancesChoice)
{
    ASSERT_NE (editor, nullptr);
    constexpr int highest = 3, medium = 1;
    const auto makeAnother = [this]
    {
        std::unique_ptr<Halvenor> another (Halvenor::createProcessor());
        another->setUp (folder);
        another->initialise();
        another->createEditorComponent();
        return another;
    };
    auto& tabs = editor->getOptionsWindow()->getTabbedComponent();
    // The options panel is opened on the Quality tab so that B's page is showing when it picks
    // Highest.
    editor->handleEvent (nullptr, optionsEvent);
    tabs.setCurrentTabIndex (tabs.getTabNames().indexOf ("Quality"));
    auto& shown = qualityPage().getDefaultButtons();
    pressOption (shown, highest);
    // A fresh instance reads Highest back, which shows it was stored.
    ASSERT_EQ (makeAnother()->defaultQuality.load(), highest);

    auto a = makeAnother();
    // A, a second instance with an editor, stores Medium while B's page still shows Highest.
    pressOption (dynamic_cast<HalvenorEditor&> (*a->getEditorComponent()).getQualityPage()->getDefaultButtons(), medium);
    const auto stored = product->getSettingsFile().loadFileAsString();

    // B's press comes after A stored Medium but before B's page showed it. The file keeps Medium,
    // B's page and product switch to Medium, and the status bar shows the overtaken-choice text.
    pressOption (shown, highest);
    EXPECT_EQ (product->getSettingsFile().loadFileAsString(), stored) << "A's Medium stays";
    EXPECT_EQ (shown.getSelectedIndex(), medium);
    EXPECT_EQ (product->defaultQuality.load(), medium);
    EXPECT_EQ (bar().getText(), BasePluginEditor::choiceOvertakenText());

    // A second press of Highest is B's own choice: it is stored, and the usual note replaces the
    // overtaken text.
    pressOption (shown, highest);
    EXPECT_EQ (makeAnother()->defaultQuality.load(), highest);
    EXPECT_EQ (bar().getText(), "Default Quality settings will be affected when plugin is loaded.");
}
