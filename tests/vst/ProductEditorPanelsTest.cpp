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
constexpr int highestX = 20, highestY = 383; // "Current Quality", fourth option
constexpr int learnBoxX = 14, learnBoxY = 305; // "Midi Learn mode"
constexpr int earlySizeX = 53, earlySizeY = 116, earlySizeSlot = 0;
constexpr int metersX = 660, metersY = 88, metersWidth = 34, metersHeight = 140;
constexpr int learnedController = 20;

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

    /** A click on the docked panel's page, then until the page has responded
        and rests: the next click finds what this one opened. */
    ::testing::AssertionResult clickInPanel (const std::string& what, int x, int y)
    {
        const auto before = window->capture();
        window->click (x, y);
        const auto changed = untilChanged (what, before, 0, skinHeight, skinWidth, panelHeight);
        return changed ? waitfor::untilStill (*window) : changed;
    }

    /** A click that docks a panel, then until the window has grown and rests. */
    ::testing::AssertionResult clickOpeningThePanel (int x, int y)
    {
        window->click (x, y);
        const auto grown = untilHeight (closedHeight + panelHeight);
        return grown ? waitfor::untilStill (*window) : grown;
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
    ASSERT_TRUE (clickInPanel ("the quality page", qualityTabX, tabY));
    window->click (highestX, highestY);
    EXPECT_TRUE (waitfor::untilEqual ("the saved state's quality", [&] { return savedAttribute ("quality"); },
                                      std::string ("highest"), waitfor::idling (*window)));
}

TEST_F (ProductEditorPanels, MidiLearnThroughTheMapPageThenTheControllerMovesTheKnob)
{
    (*instance)->resume();
    ASSERT_TRUE (clickOpeningThePanel (optionsX, optionsY));
    ASSERT_TRUE (clickInPanel ("the MIDI control page", midiControlTabX, tabY));
    ASSERT_TRUE (clickInPanel ("learn mode switched on", learnBoxX, learnBoxY));

    // Turning a knob during learn chooses its parameter; the controller
    // that arrives next is assigned to it.
    const float beforeDrag = (*instance)->getParameter (earlySizeSlot);
    window->drag (earlySizeX, earlySizeY, earlySizeX, earlySizeY - 30);
    EXPECT_TRUE (waitfor::until ("the dragged knob's parameter to move", [&] { return (*instance)->getParameter (earlySizeSlot); },
                                 [&] (float value) { return value != beforeDrag; }, waitfor::idling (*window)));
    sendController (learnedController, 0);
    ASSERT_TRUE (clickInPanel ("learn mode switched off", learnBoxX, learnBoxY));
    EXPECT_NEAR ((*instance)->getParameter (earlySizeSlot), 0.0f, 1e-6f);
    const auto before = window->capture();

    sendController (learnedController, 127);
    EXPECT_NEAR ((*instance)->getParameter (earlySizeSlot), 1.0f, 1e-6f);
    EXPECT_TRUE (untilChanged ("the knob to show the new value", before, earlySizeX - 24, earlySizeY - 24, 48, 48, 20));
}

TEST_F (ProductEditorPanels, MetersShowSignalWhileAudioPlaysAndRestAfterItStops)
{
    const auto rest = window->capture();
    (*instance)->resume();

    vsthost::Channels noise (2, std::vector<float> (44100));
    juce::Random random (7);
    for (auto& channel : noise)
        for (auto& sample : channel)
            sample = random.nextFloat() - 0.5f;
    vsthost::render (**instance, noise, 44100, 512);

    EXPECT_TRUE (untilChanged ("the meters to light while the host plays", rest, metersX, metersY, metersWidth, metersHeight, 20));

    (*instance)->suspend();
    EXPECT_TRUE (waitfor::untilEqual ("the meters to fall to rest once the host stops (changed pixels)",
                                      [&] { return differingPixels (window->capture(), rest, metersX, metersY, metersWidth, metersHeight); },
                                      0, waitfor::idling (*window)));
}
