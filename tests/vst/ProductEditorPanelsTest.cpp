// The product's editor through the built module, hosted in a real X window
// on a private Xvfb server: the docked panels grow and shrink the host's
// window, the preset browser changes the program the host reads, the quality
// page reaches the saved state, MIDI learn through the map page, and the
// meters while audio plays and after it stops.

#include "EditorHost.h"
#include "EditorWaits.h"
#include "ModuleCopy.h"
#include "VirtualDisplay.h"
#include "VstTestSupport.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <chrono>
#include <functional>
#include <unistd.h>

using namespace vsttest;

namespace
{
// Points of the product skin (resources/skin/skin.xml) and of the panels
// docked under it, in window coordinates.
constexpr int skinWidth = 720, skinHeight = 260, panelHeight = 256;
constexpr int optionsX = 695, optionsY = 28;
constexpr int browseX = 470, browseY = 28;
constexpr int secondPresetX = 340, secondPresetY = 309; // the preset column's second row
constexpr int midiControlTabX = 130, qualityTabX = 208, tabY = 286;
constexpr int tabHalfWidth = 30, tabHalfHeight = 8, pageTop = tabY + 12; // a tab's button; the page below the tabs
constexpr int highestX = 20, highestY = 383; // "Current Quality", fourth option
constexpr int learnBoxX = 14, learnBoxY = 305, learnBoxHalf = 7; // "Midi Learn mode"
constexpr int earlySizeX = 53, earlySizeY = 116, earlySizeSlot = 0;
constexpr int earlySizeLeft = 29, earlySizeTop = 92; // "EarlySizeKnob"
const std::string earlySizeStrip = std::string (HALVENOR_SKIN_DIR) + "/EarlySizeKnob.png";
const std::string skinBackground = std::string (HALVENOR_SKIN_DIR) + "/Background.png";
constexpr int metersX = 660, metersY = 88, metersWidth = 34, metersHeight = 140;
constexpr int learnedController = 20;

/** A knob's strip of frames laid over the skin's background as the editor
    draws it, to tell which frame the window shows. */
struct KnobStrip
{
    KnobStrip (const std::string& stripFile, int knobLeft, int knobTop) : left (knobLeft), top (knobTop)
    {
        const auto strip = juce::ImageFileFormat::loadFrom (juce::File (stripFile));
        const auto background = juce::ImageFileFormat::loadFrom (juce::File (skinBackground));
        if (! strip.isValid() || ! background.isValid())
            return;
        size = strip.getWidth();
        frames = size > 0 ? strip.getHeight() / size : 0;
        for (int frame = 0; frame < frames; ++frame)
        {
            std::vector<int> pixels;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                {
                    const auto over = strip.getPixelAt (x, frame * size + y);
                    const auto under = background.getPixelAt (left + x, top + y);
                    const int alpha = over.getAlpha();
                    for (const auto [a, b] : { std::make_pair (over.getRed(), under.getRed()),
                                               std::make_pair (over.getGreen(), under.getGreen()),
                                               std::make_pair (over.getBlue(), under.getBlue()) })
                        pixels.push_back ((a * alpha + b * (255 - alpha)) / 255);
                }
            composed.push_back (std::move (pixels));
        }
    }

    /** The frame nearest to what the picture shows where the knob is. */
    int shownFrame (const vsthost::Image& picture) const
    {
        if (left + size > picture.width || top + size > picture.height)
            return -1;
        int best = -1;
        long bestDistance = 0;
        for (int frame = 0; frame < frames; ++frame)
        {
            long distance = 0;
            size_t i = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    for (auto channel : picture.pixel (left + x, top + y))
                        distance += std::abs ((int) channel - composed[(size_t) frame][i++]);
            if (best < 0 || distance < bestDistance)
            {
                best = frame;
                bestDistance = distance;
            }
        }
        return best;
    }

    int left, top, size = 0, frames = 0;
    std::vector<std::vector<int>> composed;
};

class ProductEditorPanels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (server.name.empty())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE (module.copied) << productModulePath();
        environment = std::make_unique<DisplayEnvironment> (server.name);
        instance = std::make_unique<Instance> (module.path);
        display = std::make_unique<vsthost::EditorDisplay>();
        window = std::make_unique<vsthost::EditorWindow> (**instance, *display);
        ASSERT_TRUE (window->open());
        ASSERT_TRUE (waitfor::untilDrawn (*window));
        closedHeight = window->getHeight();
    }

    void TearDown() override
    {
        window.reset();
        display.reset();
        instance.reset();
        environment.reset();
    }

    /** Until the host's window has the height (size requests honoured). */
    ::testing::AssertionResult untilHeight (int expected)
    {
        return waitfor::untilEqual ("the host window's height", [&] { return window->getHeight(); }, expected,
                                    waitfor::idling (*window));
    }

    /** Until more than moreThan pixels of the rectangle differ from before. */
    ::testing::AssertionResult untilChanged (const std::string& what, const vsthost::Image& before, int x, int y, int width,
                                             int height, int moreThan = 0)
    {
        return waitfor::until (what + " (more than " + std::to_string (moreThan) + " changed pixels)",
                               [&] { return differingPixels (window->capture(), before, x, y, width, height); },
                               [moreThan] (int changed) { return changed > moreThan; }, waitfor::idling (*window));
    }

    /** A click on a tab of the options panel, then until the tab shows
        itself chosen and the page below it is another: the next click
        finds that page's controls where this one put them. */
    ::testing::AssertionResult clickOnTab (const std::string& page, int tabX)
    {
        const auto before = window->capture();
        window->click (tabX, tabY);
        const auto changed = [&] (const vsthost::Image& now)
        {
            return std::make_pair (differingPixels (now, before, tabX - tabHalfWidth, tabY - tabHalfHeight, 2 * tabHalfWidth,
                                                    2 * tabHalfHeight),
                                   differingPixels (now, before, 0, pageTop, skinWidth, skinHeight + panelHeight - pageTop));
        };
        return waitfor::until ("the tab of " + page + " chosen and its page shown (changed pixels in the tab, on the page)",
                               [&] { return changed (window->capture()); },
                               [] (const std::pair<int, int>& seen) { return seen.first > 0 && seen.second > 1000; },
                               waitfor::idling (*window));
    }

    /** The learn box's pixels. */
    vsthost::Image learnBox()
    {
        const auto picture = window->capture();
        vsthost::Image box;
        box.width = box.height = 2 * learnBoxHalf;
        for (int y = learnBoxY - learnBoxHalf; y < learnBoxY + learnBoxHalf; ++y)
            for (int x = learnBoxX - learnBoxHalf; x < learnBoxX + learnBoxHalf; ++x)
                for (auto channel : picture.pixel (x, y))
                    box.rgb.push_back (channel);
        return box;
    }

    /** A click that docks a panel, then until the window has grown and the
        panel has been drawn in it: the window's new rows are black until then. */
    ::testing::AssertionResult clickOpeningThePanel (int x, int y)
    {
        window->click (x, y);
        const auto grown = untilHeight (closedHeight + panelHeight);
        if (! grown)
            return grown;
        return waitfor::until ("the panel drawn (rows of the window's new part still black)",
                               [&] { return blackRows (window->capture(), closedHeight, panelHeight); },
                               [] (int rows) { return rows == 0; }, waitfor::idling (*window));
    }

    /** Rows of the picture, from top on, with no pixel but black. */
    static int blackRows (const vsthost::Image& picture, int top, int rows)
    {
        int black = 0;
        for (int y = top; y < std::min (top + rows, picture.height); ++y)
        {
            bool all = true;
            for (int x = 0; x < picture.width && all; ++x)
                all = picture.pixel (x, y) == std::array<std::uint8_t, 3> { 0, 0, 0 };
            black += all ? 1 : 0;
        }
        return black;
    }

    /** The value of the saved state's first attribute of that name, or "(none)". */
    std::string savedAttribute (const std::string& name)
    {
        const auto state = savedState();
        const auto key = name + "=\"";
        const auto start = state.find (key);
        if (start == std::string::npos)
            return "(none)";
        return state.substr (start + key.size(), state.find ('"', start + key.size()) - start - key.size());
    }

    /** effEditGetRect's answer: width and height. */
    std::pair<int, int> editorRect()
    {
        vst2::ERect* rect = nullptr;
        (*instance)->dispatch (vst2::effEditGetRect, 0, 0, &rect);
        if (rect == nullptr)
            return { 0, 0 };
        return { rect->right - rect->left, rect->bottom - rect->top };
    }

    /** Pixels that differ within the rectangle, which both pictures hold
        (the window's height changes with the panels). */
    static int differingPixels (const vsthost::Image& a, const vsthost::Image& b, int x, int y, int width, int height)
    {
        if (x + width > std::min (a.width, b.width) || y + height > std::min (a.height, b.height))
            return -1;
        int count = 0;
        for (int row = y; row < y + height; ++row)
            for (int column = x; column < x + width; ++column)
                count += a.pixel (column, row) != b.pixel (column, row) ? 1 : 0;
        return count;
    }

    /** The window sizes the plug-in asked the host for, in order. */
    std::vector<std::pair<int, int>> sizeRequests()
    {
        std::vector<std::pair<int, int>> sizes;
        for (const auto& event : (*instance)->takeHostEvents())
            if (event.kind == vsthost::HostEvent::Kind::sizeWindow)
                sizes.emplace_back (event.index, (int) event.extra);
        return sizes;
    }

    std::string savedState() { return blobText ((*instance)->getChunk (false)); }

    /** The saved state's current preset and the values of that preset in its bank. */
    std::pair<int, std::vector<float>> savedCurrentPreset()
    {
        const auto state = juce::parseXML (juce::String (savedState()));
        auto* presets = state != nullptr ? state->getChildByName ("PresetsState") : nullptr;
        if (presets == nullptr)
            return { -1, {} };
        const int current = presets->getIntAttribute ("currentPreset", -1);
        std::vector<std::vector<float>> bank;
        if (auto* presetBank = presets->getChildByName ("PresetBank"))
            for (auto* group : presetBank->getChildIterator())
                for (auto* preset : group->getChildWithTagNameIterator ("Preset"))
                {
                    bank.emplace_back();
                    for (auto* param : preset->getChildWithTagNameIterator ("param"))
                        bank.back().push_back ((float) param->getDoubleAttribute ("value"));
                }
        return { current, juce::isPositiveAndBelow (current, (int) bank.size()) ? bank[(size_t) current] : std::vector<float>() };
    }

    /** One controller message in one rendered block. */
    void sendController (int controller, int value)
    {
        vsthost::MidiEvent event;
        event.bytes[0] = 0xB0;
        event.bytes[1] = (std::uint8_t) controller;
        event.bytes[2] = (std::uint8_t) value;
        vsthost::render (**instance, {}, 512, 512, { event });
    }

    VirtualDisplay server;
    ModuleCopy module { "editor-panels" };
    std::unique_ptr<DisplayEnvironment> environment;
    std::unique_ptr<Instance> instance;
    std::unique_ptr<vsthost::EditorDisplay> display;
    std::unique_ptr<vsthost::EditorWindow> window;
    int closedHeight = 0;
};
} // namespace

TEST_F (ProductEditorPanels, BrowsePresetsGrowsTheWindowAndAClickedPresetBecomesTheProgram)
{
    EXPECT_EQ (window->getWidth(), skinWidth);
    EXPECT_GT (closedHeight, skinHeight) << "the skin and the status bar";
    EXPECT_EQ (editorRect(), std::make_pair (skinWidth, closedHeight));
    const auto closedPicture = window->capture();

    ASSERT_TRUE (clickOpeningThePanel (browseX, browseY));
    EXPECT_EQ (editorRect(), std::make_pair (skinWidth, closedHeight + panelHeight));
    // The skin above stays; the panel shows below it.
    const auto browserPicture = window->capture();
    EXPECT_EQ (differingPixels (browserPicture, closedPicture, 0, 60, skinWidth, skinHeight - 60), 0);

    // The product has no VST programs: the host reads the current preset
    // from the saved state and its values from the parameters.
    ASSERT_EQ (savedCurrentPreset().first, 0);
    const auto firstPresetValues = parameterValues (**instance);
    window->click (secondPresetX, secondPresetY);
    // The state names the preset and the parameters take its values on the
    // plug-in's message thread; both are awaited before they are compared.
    EXPECT_TRUE (waitfor::untilTrue (
        "the second preset to be current and its values live",
        [&] {
            const auto [preset, stored] = savedCurrentPreset();
            const auto now = parameterValues (**instance);
            if (preset != 1 || stored.size() != now.size())
                return false;
            for (size_t slot = 0; slot < stored.size(); ++slot)
                if (std::abs (now[slot] - stored[slot]) > 1e-6f)
                    return false;
            return true;
        },
        [&] {
            const auto [preset, stored] = savedCurrentPreset();
            return "current preset " + std::to_string (preset) + " with " + std::to_string (stored.size()) + " stored values";
        },
        waitfor::idling (*window)));
    const auto [current, values] = savedCurrentPreset();
    EXPECT_EQ (current, 1);
    ASSERT_EQ (values.size(), 20u);
    const auto live = parameterValues (**instance);
    EXPECT_NE (live, firstPresetValues) << "the second preset sounds different, or this would prove nothing";
    for (size_t slot = 0; slot < values.size(); ++slot)
        EXPECT_NEAR (live[slot], values[slot], 1e-6f) << "slot " << slot;

    window->click (browseX, browseY);
    EXPECT_TRUE (untilHeight (closedHeight));
    EXPECT_EQ (editorRect(), std::make_pair (skinWidth, closedHeight));
}

TEST_F (ProductEditorPanels, OptionsSwapsThePanelsInTheSameArea)
{
    ASSERT_TRUE (clickOpeningThePanel (browseX, browseY));
    const auto browserPicture = window->capture();

    window->click (optionsX, optionsY);
    EXPECT_TRUE (untilChanged ("the options panel to replace the browser", browserPicture, 0, skinHeight, skinWidth, panelHeight, 1000));
    EXPECT_EQ (window->getHeight(), closedHeight + panelHeight);

    window->click (optionsX, optionsY);
    EXPECT_TRUE (untilHeight (closedHeight));
    EXPECT_EQ (editorRect(), std::make_pair (skinWidth, closedHeight));
    // The first: the size the editor opened at, told the host as it opened.
    const std::vector<std::pair<int, int>> expected { { skinWidth, closedHeight }, { skinWidth, closedHeight + panelHeight },
                                                      { skinWidth, closedHeight } };
    EXPECT_EQ (sizeRequests(), expected) << "opened, grown once, the same size while swapping, then shrunk";
}

TEST_F (ProductEditorPanels, CtrlClickOnOptionsOpensTheAboutWindowInsideTheEditor)
{
    const auto before = window->capture();
    window->controlClick (optionsX, optionsY);
    // The about window is black with white text, centred over the skin.
    constexpr int centreX = skinWidth / 2, belowTheTextY = 150;
    const std::array<std::uint8_t, 3> black { 0, 0, 0 };
    EXPECT_TRUE (waitfor::untilTrue (
        "the about window over the skin (black below its text, more than 50000 changed pixels)",
        [&] {
            const auto about = window->capture();
            return about.pixel (centreX, belowTheTextY) == black && differingPixels (about, before, 0, 0, skinWidth, skinHeight) > 50000;
        },
        [&] {
            const auto about = window->capture();
            const auto centre = about.pixel (centreX, belowTheTextY);
            return "centre pixel " + ::testing::PrintToString (centre) + ", "
                 + std::to_string (differingPixels (about, before, 0, 0, skinWidth, skinHeight)) + " changed pixels";
        },
        waitfor::idling (*window)));
    EXPECT_TRUE (waitfor::untilStill (*window));
    EXPECT_EQ (window->getHeight(), closedHeight) << "no panel docks for the about window";

    // Any click closes it and the skin shows again.
    window->click (centreX, belowTheTextY);
    EXPECT_TRUE (waitfor::untilEqual ("the skin to show again (changed pixels)",
                                      [&] { return differingPixels (window->capture(), before, 0, 0, skinWidth, skinHeight); }, 0,
                                      waitfor::idling (*window)));
}

TEST_F (ProductEditorPanels, HighestQualityReachesTheSavedState)
{
    EXPECT_NE (savedState().find ("quality=\"low\""), std::string::npos);
    ASSERT_TRUE (clickOpeningThePanel (optionsX, optionsY));
    ASSERT_TRUE (clickOnTab ("the quality page", qualityTabX));
    EXPECT_EQ ((*instance)->countHostCalls (vst2::audioMasterUpdateDisplay), 0) << "told by pages only looked at";
    window->click (highestX, highestY);
    // The quality is no parameter of the host's: it is told that what it saves changed.
    EXPECT_TRUE (waitfor::untilEqual ("the host told that the saved state changed (times)",
                                      [&] { return (*instance)->countHostCalls (vst2::audioMasterUpdateDisplay); }, 1,
                                      waitfor::idling (*window)));
    EXPECT_TRUE (waitfor::untilEqual ("the saved state's quality", [&] { return savedAttribute ("quality"); },
                                      std::string ("highest"), waitfor::idling (*window)));
}

TEST_F (ProductEditorPanels, MidiLearnThroughTheMapPageThenTheControllerMovesTheKnob)
{
    const KnobStrip knob (earlySizeStrip, earlySizeLeft, earlySizeTop);
    ASSERT_GT (knob.frames, 1) << earlySizeStrip;
    const auto shownFrame = [&] { return knob.shownFrame (window->capture()); };
    (*instance)->resume();
    ASSERT_TRUE (clickOpeningThePanel (optionsX, optionsY));
    ASSERT_TRUE (clickOnTab ("the MIDI control page", midiControlTabX));
    const auto learnOff = learnBox();
    window->click (learnBoxX, learnBoxY);
    ASSERT_TRUE (waitfor::until ("learn mode to show on (changed pixels in the learn box)",
                                 [&] { return vsthost::Image::countDifferences (learnBox(), learnOff, 0, 0, learnOff.width, learnOff.height); },
                                 [] (int changed) { return changed > 0; }, waitfor::idling (*window)));

    // Turning a knob during learn chooses its parameter; the controller
    // that arrives next is assigned to it.
    const float beforeDrag = (*instance)->getParameter (earlySizeSlot);
    window->drag (earlySizeX, earlySizeY, earlySizeX, earlySizeY - 30);
    EXPECT_TRUE (waitfor::until ("the dragged knob's parameter to move", [&] { return (*instance)->getParameter (earlySizeSlot); },
                                 [&] (float value) { return value != beforeDrag; }, waitfor::idling (*window)));
    const int toldBefore = (*instance)->countHostCalls (vst2::audioMasterUpdateDisplay);
    sendController (learnedController, 0);
    EXPECT_NEAR ((*instance)->getParameter (earlySizeSlot), 0.0f, 1e-6f);
    // The assignment is saved with the state and moves no parameter of the host's.
    EXPECT_TRUE (waitfor::untilEqual ("the host told that the saved state changed (times)",
                                      [&] { return (*instance)->countHostCalls (vst2::audioMasterUpdateDisplay); }, toldBefore + 1,
                                      waitfor::idling (*window)));
    window->click (learnBoxX, learnBoxY);
    EXPECT_TRUE (waitfor::untilEqual ("the knob to show the controller's lowest value (its strip's frame)", shownFrame, 0,
                                      waitfor::idling (*window)));

    sendController (learnedController, 127);
    EXPECT_NEAR ((*instance)->getParameter (earlySizeSlot), 1.0f, 1e-6f);
    EXPECT_TRUE (waitfor::untilEqual ("the knob to show the controller's highest value (its strip's frame)", shownFrame,
                                      knob.frames - 1, waitfor::idling (*window)));
}

TEST_F (ProductEditorPanels, MetersShowSignalWhileAudioPlaysAndRestAfterItStops)
{
    const auto rest = window->capture();
    (*instance)->resume();

    vsthost::Channels noise (2, std::vector<float> (512));
    juce::Random random (7);
    for (auto& channel : noise)
        for (auto& sample : channel)
            sample = random.nextFloat() - 0.5f;

    // The meters read levels only of blocks played lately: blocks for as
    // long as they take to light.
    EXPECT_TRUE (waitfor::until (
        "the meters to light while the host plays (changed pixels)",
        [&] { return differingPixels (window->capture(), rest, metersX, metersY, metersWidth, metersHeight); },
        [] (int changed) { return changed > 20; },
        [&] {
            vsthost::render (**instance, noise, 512, 512);
            window->idleFor (20);
        }));

    (*instance)->suspend();
    EXPECT_TRUE (waitfor::untilEqual ("the meters to fall to rest once the host stops (changed pixels)",
                                      [&] { return differingPixels (window->capture(), rest, metersX, metersY, metersWidth, metersHeight); },
                                      0, waitfor::idling (*window)));
}
