// The product's editor through the built module in a real X window on a
// private Xvfb server, where the host closes the editor at a bad moment or
// opens it in a window of its own size: a knob held while the editor closes
// or while its window loses the button's release (hidden, reparented, the
// pointer grabbed by another client), and a host window restored from a
// session at another size than the editor's.

#include "EditorHost.h"
#include "EditorWaits.h"
#include "ModuleCopy.h"
#include "VirtualDisplay.h"
#include "VstTestSupport.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <string>
#include <vector>

#include <X11/Xlib.h>

using namespace vsttest;

namespace
{
// Points of the product skin (resources/skin/skin.xml), in window coordinates.
constexpr int earlySizeX = 53, earlySizeY = 116, earlySizeSlot = 0;
constexpr int browseX = 470, browseY = 28;

/** One host call of the kinds a drag makes, as text for messages. */
std::string describe (const vsthost::HostEvent& event)
{
    switch (event.kind)
    {
        case vsthost::HostEvent::Kind::beginEdit: return "begin " + std::to_string (event.index);
        case vsthost::HostEvent::Kind::endEdit: return "end " + std::to_string (event.index);
        case vsthost::HostEvent::Kind::automate: return "automate " + std::to_string (event.index);
        default: return "other";
    }
}

class ProductEditorClosing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (server.name.empty())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE (module.copied) << productModulePath();
        environment = std::make_unique<DisplayEnvironment> (server.name);
        instance = std::make_unique<Instance> (module.path);
        (*instance)->resume();
        display = std::make_unique<vsthost::EditorDisplay>();
        window = std::make_unique<vsthost::EditorWindow> (**instance, *display);
    }

    void TearDown() override
    {
        window.reset();
        display.reset();
        instance.reset();
        environment.reset();
    }

    /** Idles the window until read() equals expected. */
    template <typename Read, typename Expected>
    ::testing::AssertionResult idleUntilEqual (const std::string& awaited, Read&& read, const Expected& expected)
    {
        return waitfor::untilEqual (awaited, read, expected, waitfor::idling (*window));
    }

    /** The editor's size as effEditGetRect answers it. */
    std::pair<int, int> editorRect()
    {
        vst2::ERect* rect = nullptr;
        if ((*instance)->dispatch (vst2::effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr)
            return { 0, 0 };
        return { rect->right - rect->left, rect->bottom - rect->top };
    }

    /** The gestures and automation of the host calls since the last take, in order. */
    std::vector<vsthost::HostEvent> editsAndAutomation()
    {
        for (const auto& event : (*instance)->takeHostEvents())
            if (event.kind == vsthost::HostEvent::Kind::beginEdit || event.kind == vsthost::HostEvent::Kind::endEdit
                || event.kind == vsthost::HostEvent::Kind::automate)
                edits.push_back (event);
        return edits;
    }

    int countOf (vsthost::HostEvent::Kind kind)
    {
        int count = 0;
        for (const auto& event : editsAndAutomation())
            count += event.kind == kind && event.index == earlySizeSlot ? 1 : 0;
        return count;
    }

    std::string editsAsText()
    {
        std::string text;
        for (const auto& event : editsAndAutomation())
            text += (text.empty() ? "" : ", ") + describe (event);
        return text;
    }

    VirtualDisplay server;
    ModuleCopy module { "editor-closing" };
    std::unique_ptr<DisplayEnvironment> environment;
    std::unique_ptr<Instance> instance;
    std::unique_ptr<vsthost::EditorDisplay> display;
    std::unique_ptr<vsthost::EditorWindow> window;
    std::vector<vsthost::HostEvent> edits;
};
} // namespace

TEST_F (ProductEditorClosing, AKnobHeldWhileTheEditorClosesLetsGoOfTheMouse)
{
    ASSERT_TRUE (window->open());
    ASSERT_TRUE (waitfor::untilDrawn (*window));
    editsAndAutomation();
    edits.clear();

    // Held and turned; the host closes the editor before the button goes up.
    // No block comes: the host hears the edit once it has ended.
    const float valueBefore = (*instance)->getParameter (earlySizeSlot);
    window->press (earlySizeX, earlySizeY);
    for (int step = 1; step <= 6; ++step)
        window->moveTo (earlySizeX, earlySizeY - 8 * step);
    ASSERT_TRUE (waitfor::until ("the held knob to turn", [&] { return (*instance)->getParameter (earlySizeSlot); },
                                 [&] (float value) { return value != valueBefore; }, waitfor::idling (*window)));
    window->close();
    EXPECT_TRUE (idleUntilEqual ("the held knob's gesture to end (end calls)",
                                 [&] { return countOf (vsthost::HostEvent::Kind::endEdit); }, 1))
        << editsAsText();
    // Released over the empty host window, and away from it.
    window->moveTo (window->getWidth() + 40, earlySizeY);
    window->release();
    const float valueAtClose = (*instance)->getParameter (earlySizeSlot);
    editsAndAutomation();
    edits.clear();

    // Opened again: the mouse only moves over the editor, across the knob,
    // then turns it for real. The real drag's end comes after every move
    // before it, so what the moves did is known by then.
    ASSERT_TRUE (window->open());
    ASSERT_TRUE (waitfor::untilDrawn (*window));
    for (int step = 0; step <= 8; ++step)
        window->moveTo (earlySizeX - 20 + 5 * step, earlySizeY + 30 - 6 * step);
    window->drag (earlySizeX, earlySizeY, earlySizeX, earlySizeY + 40, 6);
    ASSERT_TRUE (waitfor::until ("the real drag's gesture to end (end calls)",
                                 [&] { return countOf (vsthost::HostEvent::Kind::endEdit); }, [] (int count) { return count > 0; },
                                 waitfor::idling (*window)))
        << editsAsText();

    const auto after = editsAndAutomation();
    ASSERT_FALSE (after.empty());
    EXPECT_EQ (after.front().kind, vsthost::HostEvent::Kind::beginEdit)
        << "the moves changed the parameter before the real drag: " << editsAsText();
    EXPECT_EQ (countOf (vsthost::HostEvent::Kind::beginEdit), 1) << editsAsText();
    EXPECT_EQ (countOf (vsthost::HostEvent::Kind::endEdit), 1) << editsAsText();
    EXPECT_EQ (after.back().kind, vsthost::HostEvent::Kind::endEdit) << editsAsText();
    // Dragged down from where the close left it.
    EXPECT_LT ((*instance)->getParameter (earlySizeSlot), valueAtClose);
}

namespace
{
/** A way the host's window may lose the release of a button held on the
    editor, through a client of the test's own: whileHeld is done with the
    button down, undo once it is up again away from the editor. */
struct LostRelease
{
    std::string name;
    std::function<void (Display*, XID hostWindow, XID& made)> whileHeld;
    std::function<void (Display*, XID hostWindow, XID made)> undo;
};

const LostRelease lostReleases[] = {
    { "the host window unmapped",
      [] (Display* other, XID host, XID&) { XUnmapWindow (other, host); },
      [] (Display* other, XID host, XID) { XMapWindow (other, host); } },
    { "the host window reparented into another window",
      [] (Display* other, XID host, XID& made) {
          made = XCreateSimpleWindow (other, DefaultRootWindow (other), 30, 30, 1200, 980, 0, 0,
                                      WhitePixel (other, DefaultScreen (other)));
          XMapWindow (other, made);
          XReparentWindow (other, host, made, 20, 20);
      },
      [] (Display* other, XID host, XID made) {
          XReparentWindow (other, host, DefaultRootWindow (other), 0, 0);
          XDestroyWindow (other, made);
      } },
    // The server refuses it (AlreadyGrabbed) while the editor's window holds
    // the button's own grab, so the release still reaches the editor; a grab
    // that does break it comes from the window going unviewable, as above.
    { "the pointer grab asked for by another client",
      [] (Display* other, XID, XID&) {
          XGrabPointer (other, DefaultRootWindow (other), False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                        GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
      },
      [] (Display* other, XID, XID) { XUngrabPointer (other, CurrentTime); } },
};
} // namespace

TEST_F (ProductEditorClosing, AKnobHeldWhileItsWindowLosesTheReleaseLetsGoOfTheMouse)
{
    Display* other = XOpenDisplay (server.name.c_str());
    ASSERT_NE (other, nullptr);
    for (const auto& way : lostReleases)
    {
        SCOPED_TRACE (way.name);
        // Mid-range, so that each way's real drag turns the knob from where it was.
        (*instance)->setParameter (earlySizeSlot, 0.5f);
        window.reset();
        window = std::make_unique<vsthost::EditorWindow> (**instance, *display);
        ASSERT_TRUE (window->open());
        ASSERT_TRUE (waitfor::untilDrawn (*window));
        editsAndAutomation();
        edits.clear();

        // Held and turned; the window loses the release, which comes away
        // from the editor.
        window->press (earlySizeX, earlySizeY);
        for (int step = 1; step <= 6; ++step)
            window->moveTo (earlySizeX, earlySizeY - 8 * step);
        ASSERT_TRUE (waitfor::until ("the held knob to turn", [&] { return (*instance)->getParameter (earlySizeSlot); },
                                     [] (float value) { return value != 0.5f; }, waitfor::idling (*window)));
        XID made = 0;
        way.whileHeld (other, window->getWindowId(), made);
        XSync (other, False);
        window->moveTo (window->getWidth() + 40, earlySizeY);
        window->release();
        way.undo (other, window->getWindowId(), made);
        XSync (other, False);
        EXPECT_TRUE (idleUntilEqual ("the held knob's gesture to end (end calls)",
                                     [&] { return countOf (vsthost::HostEvent::Kind::endEdit); }, 1))
            << editsAsText();
        const float valueAtRelease = (*instance)->getParameter (earlySizeSlot);
        editsAndAutomation();
        edits.clear();

        // No button held: the mouse moves over the editor, across the knob,
        // then turns it for real; the real drag's end comes after every move.
        for (int step = 0; step <= 8; ++step)
            window->moveTo (earlySizeX - 20 + 5 * step, earlySizeY + 30 - 6 * step);
        window->drag (earlySizeX, earlySizeY, earlySizeX, earlySizeY + 40, 6);
        ASSERT_TRUE (waitfor::until ("the real drag's gesture to end (end calls)",
                                     [&] { return countOf (vsthost::HostEvent::Kind::endEdit); },
                                     [] (int count) { return count > 0; }, waitfor::idling (*window)))
            << editsAsText();

        const auto after = editsAndAutomation();
        ASSERT_FALSE (after.empty());
        EXPECT_EQ (after.front().kind, vsthost::HostEvent::Kind::beginEdit)
            << "the moves changed the parameter before the real drag: " << editsAsText();
        EXPECT_EQ (countOf (vsthost::HostEvent::Kind::beginEdit), 1) << editsAsText();
        EXPECT_EQ (countOf (vsthost::HostEvent::Kind::endEdit), 1) << editsAsText();
        EXPECT_EQ (after.back().kind, vsthost::HostEvent::Kind::endEdit) << editsAsText();
        EXPECT_LT ((*instance)->getParameter (earlySizeSlot), valueAtRelease);
        edits.clear();
    }
    XCloseDisplay (other);
}

namespace
{
/** A host window restored from a session: the editor as it opens, and the
    height the host's window had. */
struct RestoredWindow
{
    std::string name;
    bool browserDocked;
    // The host window's height as a multiple of the closed editor's.
    float heightFactor;
};

const RestoredWindow restoredWindows[] = {
    { "taller than the editor, saved with the browser docked", false, 2.0f },
    { "the closed editor's height, the browser docked since", true, 1.0f },
};
} // namespace

TEST_F (ProductEditorClosing, AHostWindowRestoredAtAnotherSizeIsToldTheEditorsSize)
{
    const auto [width, closedHeight] = editorRect();
    ASSERT_GT (closedHeight, 0);
    for (const auto& restored : restoredWindows)
    {
        SCOPED_TRACE (restored.name);
        if (restored.browserDocked)
        {
            ASSERT_TRUE (window->open());
            window->click (browseX, browseY);
            ASSERT_TRUE (waitfor::until ("the browser to grow the window", [&] { return window->getHeight(); },
                                         [&] (int height) { return height > closedHeight; }, waitfor::idling (*window)));
            window->close();
        }
        const auto expected = editorRect();
        (*instance)->takeHostEvents();

        ASSERT_TRUE (window->openAtSize (width, (int) (restored.heightFactor * (float) closedHeight)));
        EXPECT_TRUE (idleUntilEqual ("the host window's size", [&] { return std::make_pair (window->getWidth(), window->getHeight()); },
                                     expected));
        ASSERT_TRUE (waitfor::untilDrawn (*window));
        EXPECT_EQ (waitfor::blackRowsAtTheBottom (window->capture()), 0);
        if (HasFailure())
            vsthost::writePng (::testing::TempDir() + "restored-window.png", window->capture());
        window->close();
    }
}
