// Keys in the product's editor through the built module in a real X window
// on a private Xvfb server that a window manager frames and focuses, as on a
// desktop: after buttons were clicked and then a preset row, Return presses
// none of them (none shows a focus mark): it applies no other preset and
// leaves the preset browser open. The rename fields (a preset row's, the
// preset name's) are windows inside the host's that take the keys: typing
// renames, and the window manager's Alt+F4 still closes the host's window.
// Needs the xvfb and openbox packages.

#include "WindowManager.h"

#include "EditorHost.h"
#include "EditorWaits.h"
#include "ModuleCopy.h"
#include "VirtualDisplay.h"
#include "SavedPresets.h"
#include "VstTestSupport.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace vsttest;

namespace
{
// Points of the product skin (resources/skin/skin.xml) and of the preset
// browser docked under it, in window coordinates.
constexpr int browseX = 470, browseY = 28;         // "BrowsePresetButton"
constexpr int previousX = 247, previousY = 28;     // "PrevPresetButton"
constexpr int browserUpX = 18, browserUpY = 396;   // the browser's "Select previous preset"
constexpr int presetRowX = 340, firstPresetY = 289, rowHeight = 20; // the preset column's rows
constexpr int nameX = 300, nameY = 26;             // "PresetNameDisplay"

constexpr int rowY (int row) { return firstPresetY + row * rowHeight; }

struct ClickedButton
{
    const char* name;
    int x, y;
};

void PrintTo (const ClickedButton& button, std::ostream* os) { *os << button.name; }

class EditorKeysFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (server.name.empty())
            GTEST_SKIP() << "Xvfb is not installed";
        windowManager = std::make_unique<xvfb::WindowManager> (server.name);
        ASSERT_TRUE (windowManager->isRunning()) << windowManager->getProblem();
        ASSERT_TRUE (module.copied) << productModulePath();
        environment = std::make_unique<DisplayEnvironment> (server.name);
        instance = std::make_unique<Instance> (module.path);
        (*instance)->resume();
        display = std::make_unique<vsthost::EditorDisplay>();
        window = std::make_unique<vsthost::EditorWindow> (**instance, *display);
        ASSERT_TRUE (window->open());
        ASSERT_TRUE (xvfb::untilManaged (*window, display->get()));
        ASSERT_TRUE (waitfor::untilDrawn (*window));
    }

    void TearDown() override
    {
        window.reset();
        display.reset();
        instance.reset();
        environment.reset();
        windowManager.reset();
    }

    template <typename Condition, typename Seen>
    ::testing::AssertionResult idleUntil (const std::string& awaited, Condition&& condition, Seen&& seen)
    {
        return waitfor::untilTrue (awaited, condition, seen, waitfor::idling (*window));
    }

    template <typename Read, typename Expected>
    ::testing::AssertionResult idleUntilEqual (const std::string& awaited, Read&& read, const Expected& expected)
    {
        return waitfor::untilEqual (awaited, read, expected, waitfor::idling (*window));
    }

    /** The saved state's current preset. */
    int currentPreset()
    {
        const auto state = juce::parseXML (juce::String (blobText ((*instance)->getChunk (false))));
        auto* presets = state != nullptr ? state->getChildByName ("PresetsState") : nullptr;
        return presets != nullptr ? presets->getIntAttribute ("currentPreset", -1) : -1;
    }

    /** The bank's preset names, from the saved state. */
    juce::StringArray presetNames() { return savedPresetNames (**instance); }

    /** A key pressed and released through XTest. */
    void pressKey (unsigned long keysym) { xvfb::pressKey (display->get(), keysym); }

    ::testing::AssertionResult clickRow (int row)
    {
        window->click (presetRowX, rowY (row));
        return idleUntilEqual ("the clicked preset to be the current one", [&] { return currentPreset(); }, row);
    }

    VirtualDisplay server;
    std::unique_ptr<xvfb::WindowManager> windowManager;
    ModuleCopy module { "editor-keys" };
    std::unique_ptr<DisplayEnvironment> environment;
    std::unique_ptr<Instance> instance;
    std::unique_ptr<vsthost::EditorDisplay> display;
    std::unique_ptr<vsthost::EditorWindow> window;
};

class ProductEditorKeys : public EditorKeysFixture, public ::testing::WithParamInterface<ClickedButton>
{
};

class ProductEditorRenameFields : public EditorKeysFixture
{
};
} // namespace

TEST_P (ProductEditorKeys, ReturnAfterAClickOnAPresetRowPressesNoButton)
{
    const int closedHeight = window->getHeight();
    window->click (browseX, browseY);
    ASSERT_TRUE (idleUntilEqual ("the preset browser to grow the window", [&] { return window->getHeight() > closedHeight; }, true));
    // The rows lie below the window's old edge.
    ASSERT_TRUE (xvfb::untilManaged (*window, display->get()));

    // The button last clicked before the row: the previous-preset buttons
    // step from the current preset to the one above it.
    constexpr int startRow = 4, clickedRow = 6;
    ASSERT_TRUE (clickRow (startRow));
    const auto button = GetParam();
    if (button.x != browseX)
    {
        window->click (button.x, button.y);
        ASSERT_TRUE (idleUntilEqual (std::string ("the ") + button.name + " to select the preset above",
                                     [&] { return currentPreset(); }, startRow - 1));
    }
    ASSERT_TRUE (clickRow (clickedRow));

    // Return, then a click that closes the browser: once it has, Return
    // has been handled too, and had it closed the browser, the click would
    // have opened it again.
    pressKey (XK_Return);
    window->click (browseX, browseY);
    EXPECT_TRUE (idleUntilEqual ("the browse button to close the preset browser", [&] { return window->getHeight(); }, closedHeight));
    EXPECT_EQ (currentPreset(), clickedRow) << "Return applied another preset";
}

INSTANTIATE_TEST_SUITE_P (LastClicked, ProductEditorKeys,
                          ::testing::Values (ClickedButton { "browse button", browseX, browseY },
                                             ClickedButton { "skin's previous button", previousX, previousY },
                                             ClickedButton { "browser's previous button", browserUpX, browserUpY }),
                          [] (const auto& info) {
                              return juce::String (info.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyz ").replace (" ", "_").toStdString();
                          });

TEST_F (ProductEditorRenameFields, AFieldInsideTheHostsWindowRenamesAndAltF4StillAsksTheHostToClose)
{
    auto* x = display->get();
    const Window host = window->getWindowId();
    const int closedHeight = window->getHeight();
    window->click (browseX, browseY);
    ASSERT_TRUE (idleUntilEqual ("the preset browser to grow the window", [&] { return window->getHeight() > closedHeight; }, true));
    ASSERT_TRUE (xvfb::untilManaged (*window, x));
    // Another row current first: the double click's first click would
    // otherwise make one with the click before it.
    constexpr int renamedRow = 2;
    ASSERT_TRUE (clickRow (renamedRow - 1));
    const auto windowsBefore = xvfb::mappedTopLevelWindows (x);

    struct Case
    {
        const char* field;
        std::function<void()> open;
        const char* typed;
        std::function<juce::String (const juce::String& before)> renamed;
    };
    const Case cases[] = {
        // The row's field starts with the name selected; the preset name's with the caret after it.
        { "a preset row's rename field (double click)",
          [&] {
              // Both clicks at once, as the server stamps them: a double click however busy the machine is.
              int left = 0, top = 0;
              Window child = 0;
              XTranslateCoordinates (x, host, DefaultRootWindow (x), presetRowX, rowY (renamedRow), &left, &top, &child);
              XTestFakeMotionEvent (x, DefaultScreen (x), left, top, CurrentTime);
              for (int click = 0; click < 2; ++click)
              {
                  XTestFakeButtonEvent (x, 1, True, CurrentTime);
                  XTestFakeButtonEvent (x, 1, False, CurrentTime);
              }
              XFlush (x);
          },
          "abc", [] (const juce::String&) { return juce::String ("abc"); } },
        { "the preset name's field (click)", [&] { window->click (nameX, nameY); }, "de",
          [] (const juce::String& before) { return before + "de"; } },
    };
    const auto focusAsText = [&]
    {
        const auto focus = xvfb::focusedWindow (x);
        return "the focus on window " + std::to_string (focus) + (xvfb::isInside (x, focus, host) ? " inside" : " outside")
               + " the host's, " + std::to_string (xvfb::mappedTopLevelWindows (x).size()) + " mapped top-level windows";
    };
    const auto openField = [&] (const Case& c)
    {
        c.open();
        return idleUntil ("the field, a window inside the host's, with the keys",
                          [&] { return xvfb::editorFieldHasTheKeys (x, host); }, focusAsText);
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.field);
        const auto before = presetNames()[renamedRow];
        ASSERT_TRUE (openField (c));
        EXPECT_EQ (xvfb::mappedTopLevelWindows (x), windowsBefore) << "a window of the field's own on the desktop";

        window->type (c.typed);
        pressKey (XK_Return);
        const auto expected = c.renamed (before).toStdString();
        EXPECT_TRUE (idleUntilEqual ("the renamed preset", [&] { return presetNames()[renamedRow].toStdString(); }, expected));
        EXPECT_TRUE (idleUntil ("the field gone", [&] { return ! xvfb::editorFieldHasTheKeys (x, host); }, focusAsText));

        // The window manager's binding, as a user presses it while renaming.
        ASSERT_TRUE (openField (c));
        window->takeCloseRequest();
        xvfb::pressAltF4 (x);
        EXPECT_TRUE (idleUntil ("the window manager asking the host to close its window", [&] { return window->takeCloseRequest(); },
                                [&] { return "no request, " + focusAsText(); }));

        // The host keeps its window: Escape ends the rename, the name as it was.
        pressKey (XK_Escape);
        EXPECT_TRUE (idleUntil ("the field gone after Escape", [&] { return ! xvfb::editorFieldHasTheKeys (x, host); }, focusAsText));
        EXPECT_EQ (presetNames()[renamedRow].toStdString(), expected);
    }
}
