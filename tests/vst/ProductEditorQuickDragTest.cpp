// The product's editor through the built module in a real X window that a
// window manager frames and focuses, as on a desktop: a preset row dragged
// in the browser right after another one's drop was taken, the host
// window's keyboard focus and the next click after both. Needs the xvfb and
// openbox packages.

#include "WindowManager.h"

#include "EditorHost.h"
#include "EditorWaits.h"
#include "ModuleCopy.h"
#include "SavedPresets.h"
#include "VirtualDisplay.h"
#include "ScreenPicture.h"
#include "VstTestSupport.h"

#include <juce_core/juce_core.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <ostream>
#include <string>

using namespace vsttest;

namespace
{
// Points of the product skin and of the preset browser docked under it, in
// window coordinates: a row's middle is at firstPresetY + row * rowHeight; a
// pixel above it the pointer is in the row's upper half, where a drop lands
// before the row.
constexpr int browseX = 470, browseY = 28;
constexpr int presetRowX = 340, firstPresetY = 289, rowHeight = 20;

constexpr int rowY (int row) { return firstPresetY + row * rowHeight; }
constexpr int beforeRowY (int row) { return rowY (row) - 1; }

/** Points HOME at folder, and back. */
struct HomeFolder
{
    explicit HomeFolder (const juce::File& folder)
    {
        if (const char* old = std::getenv ("HOME"))
            previous = old;
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~HomeFolder()
    {
        if (previous.empty())
            unsetenv ("HOME");
        else
            setenv ("HOME", previous.c_str(), 1);
    }

    std::string previous;
};

/** When the second drag's press comes: with the first drag's release, or
    once the editor has taken the first drop (a user's quick second drag). */
struct QuickDragCase
{
    const char* name;
    bool afterTheFirstDropIsTaken;
};

void PrintTo (const QuickDragCase& c, std::ostream* os) { *os << c.name; }

class ProductEditorQuickDrag : public ::testing::TestWithParam<QuickDragCase>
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
        home = std::make_unique<HomeFolder> (module.folder);
        instance = std::make_unique<Instance> (module.path);
        (*instance)->resume();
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
        home.reset();
        environment.reset();
        windowManager.reset();
    }

    template <typename Condition, typename Seen>
    ::testing::AssertionResult idleUntil (const std::string& awaited, Condition&& condition, Seen&& seen)
    {
        return waitfor::untilTrue (awaited, condition, seen, waitfor::idling (*window));
    }

    /** The first preset names of the bank, from the saved state. */
    std::string firstPresetNames()
    {
        auto names = savedPresetNames (**instance);
        names.removeRange (shownRows, names.size());
        return names.joinIntoString ("|").toStdString();
    }

    Window focusedWindow() { return xvfb::focusedWindow (display->get()); }

    /** The host's window or one inside it, as the editor's own. */
    bool isHostWindowOrInIt (Window candidate)
    {
        auto* x = display->get();
        while (candidate != 0 && candidate != PointerRoot)
        {
            if (candidate == window->getWindowId())
                return true;
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (XQueryTree (x, candidate, &root, &parent, &children, &count) == 0)
                return false;
            if (children != nullptr)
                XFree (children);
            if (parent == root)
                return false;
            candidate = parent;
        }
        return false;
    }

    /** The window the window manager calls active. */
    Window activeWindow()
    {
        auto* x = display->get();
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Window active = 0;
        if (XGetWindowProperty (x, DefaultRootWindow (x), XInternAtom (x, "_NET_ACTIVE_WINDOW", False), 0, 1, False,
                                XA_WINDOW, &type, &format, &count, &after, &data)
                == Success
            && data != nullptr)
        {
            if (count == 1 && format == 32)
                active = *reinterpret_cast<Window*> (data);
            XFree (data);
        }
        return active;
    }

    bool hostHasTheFocus() { return isHostWindowOrInIt (focusedWindow()) && activeWindow() == window->getWindowId(); }

    std::string focusAsText()
    {
        const auto focus = focusedWindow();
        return "the focus on window " + std::to_string (focus) + (isHostWindowOrInIt (focus) ? " (the host's)" : " (not the host's)")
               + ", the active window " + std::to_string (activeWindow()) + ", the host's " + std::to_string (window->getWindowId());
    }

    /** What the screen shows over the window, any window above it included. */
    vsthost::Image screenPicture() { return vsttest::screenOver (display->get(), *window); }

    /** Pixels of rows 6 and 7, where the first drag ends, that differ
        between two pictures: the press on row 2 changes the selection, not them. */
    static int differencesAroundTheFirstDrop (const vsthost::Image& a, const vsthost::Image& b)
    {
        return vsthost::Image::countDifferences (a, b, 0, rowY (6) - rowHeight / 2, a.width, 2 * rowHeight);
    }

    /** A point of the window on the screen. */
    std::pair<int, int> onScreen (int x, int y)
    {
        auto* xDisplay = display->get();
        int screenX = 0, screenY = 0;
        Window child = 0;
        XTranslateCoordinates (xDisplay, window->getWindowId(), DefaultRootWindow (xDisplay), x, y, &screenX, &screenY, &child);
        return { screenX, screenY };
    }

    static constexpr int shownRows = 9;

    VirtualDisplay server;
    std::unique_ptr<xvfb::WindowManager> windowManager;
    ModuleCopy module { "editor-quick-drag" };
    std::unique_ptr<DisplayEnvironment> environment;
    std::unique_ptr<HomeFolder> home;
    std::unique_ptr<Instance> instance;
    std::unique_ptr<vsthost::EditorDisplay> display;
    std::unique_ptr<vsthost::EditorWindow> window;
    int closedHeight = 0;
};
} // namespace

// Row 2 dropped before row 7, then at once row 6 (the preset just dropped)
// before row 1. The second press comes just above the first release, where
// the first drag's image lay: the image is held where the row was grabbed,
// the pointer within it, and it stays, or its fading copy does, until the
// editor has taken the drop.
TEST_P (ProductEditorQuickDrag, ASecondDragRightAfterAnAcceptedDropMovesWhatItSaysAndTheNextClickActs)
{
    window->click (browseX, browseY);
    ASSERT_TRUE (idleUntil ("the preset browser to grow the window", [&] { return window->getHeight() > closedHeight; },
                            [&] { return "height " + std::to_string (window->getHeight()); }));
    ASSERT_TRUE (idleUntil ("the host's window to have the keys", [&] { return hostHasTheFocus(); }, [&] { return focusAsText(); }));
    ASSERT_TRUE (waitfor::untilStill (*window));
    const auto beforeTheDrags = screenPicture();

    juce::StringArray names;
    names.addTokens (juce::String (firstPresetNames()), "|", "");
    ASSERT_EQ (names.size(), shownRows);
    names.move (2, 6);
    const auto afterTheFirst = names.joinIntoString ("|").toStdString();
    names.move (6, 1);
    const auto afterBoth = names.joinIntoString ("|").toStdString();

    window->press (presetRowX, rowY (2));
    for (int step = 1; step <= 12; ++step)
        window->moveTo (presetRowX, rowY (2) + (beforeRowY (7) - rowY (2)) * step / 12);
    // Shown: the image, with the pointer within it, and the drop mark.
    EXPECT_TRUE (idleUntil ("the first drag to show where it ends",
                            [&] { return differencesAroundTheFirstDrop (screenPicture(), beforeTheDrags) > 0; },
                            [] { return std::string ("rows 6 and 7 as before"); }));

    // Released; pressed on row 6 and moved on.
    auto* x = display->get();
    const auto [rowSixX, rowSixY] = onScreen (presetRowX, rowY (6) + rowHeight / 4);
    XTestFakeButtonEvent (x, 1, False, CurrentTime);
    XFlush (x);
    if (GetParam().afterTheFirstDropIsTaken)
        EXPECT_TRUE (waitfor::untilEqual ("the first drop to be taken (the first preset names)", [&] { return firstPresetNames(); },
                                          afterTheFirst, waitfor::idling (*window)));
    XTestFakeMotionEvent (x, DefaultScreen (x), rowSixX, rowSixY, CurrentTime);
    XTestFakeButtonEvent (x, 1, True, CurrentTime);
    for (int step = 1; step <= 3; ++step)
        XTestFakeMotionEvent (x, DefaultScreen (x), rowSixX, rowSixY - 4 * step, CurrentTime);
    XFlush (x);
    const int movedFromY = rowY (6) + rowHeight / 4 - 12;
    for (int step = 1; step <= 12; ++step)
        window->moveTo (presetRowX, movedFromY + (beforeRowY (1) - movedFromY) * step / 12);
    window->release();

    EXPECT_TRUE (waitfor::untilEqual ("both drops to be taken (the first preset names)", [&] { return firstPresetNames(); },
                                      afterBoth, waitfor::idling (*window)));
    EXPECT_TRUE (idleUntil ("the host's window to have the keys", [&] { return hostHasTheFocus(); }, [&] { return focusAsText(); }));

    // The next click acts: the browse button hides the browser again.
    window->click (browseX, browseY);
    EXPECT_TRUE (idleUntil ("the next click to hide the preset browser", [&] { return window->getHeight() == closedHeight; },
                            [&] { return "height " + std::to_string (window->getHeight()); }));
}

INSTANTIATE_TEST_SUITE_P (Presses, ProductEditorQuickDrag,
                          ::testing::Values (QuickDragCase { "WithTheFirstRelease", false },
                                             QuickDragCase { "OnceTheFirstDropIsTaken", true }),
                          [] (const ::testing::TestParamInfo<QuickDragCase>& info) { return std::string (info.param.name); });
