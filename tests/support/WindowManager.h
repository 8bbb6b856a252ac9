#pragma once

// A window manager on a test's private X server, as a desktop has one: it
// frames and places the host's top-level window and gives that window the
// keyboard focus, so a plug-in window embedded in it gets keys only when it
// takes them itself. Openbox (the openbox package, which deps.sh installs);
// a test without it fails and names the package. Include before any toolkit
// header: Xlib's macros would clash with the toolkit's names.

#include "EditorWaits.h"
#include "WaitFor.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <set>
#include <signal.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace xvfb
{
class WindowManager
{
public:
    /** Starts the window manager on the display and waits until it manages it. */
    explicit WindowManager (const std::string& displayName)
    {
        if (access ("/usr/bin/openbox", X_OK) != 0)
        {
            problem = "/usr/bin/openbox is missing: install the Debian package 'openbox' (./deps.sh installs it)";
            return;
        }
        const pid_t parent = getpid();
        process = fork();
        if (process == 0)
        {
            prctl (PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent)
                _exit (127);
            const int quiet = open ("/dev/null", O_WRONLY);
            if (quiet >= 0)
            {
                dup2 (quiet, STDOUT_FILENO);
                dup2 (quiet, STDERR_FILENO);
            }
            setenv ("DISPLAY", displayName.c_str(), 1);
            execl ("/usr/bin/openbox", "openbox", "--sm-disable", (char*) nullptr);
            _exit (127);
        }
        if (process < 0)
        {
            problem = "fork failed";
            return;
        }

        Display* display = XOpenDisplay (displayName.c_str());
        if (display == nullptr)
        {
            problem = "cannot connect to " + displayName;
            return;
        }
        // Managing: a window mapped now is framed (re-parented) and shown.
        // The check window on the root alone comes before the window
        // manager takes requests.
        const Window root = DefaultRootWindow (display);
        const Window probe = XCreateSimpleWindow (display, root, 0, 0, 16, 16, 0, 0, 0);
        XMapWindow (display, probe);
        XFlush (display);
        const auto framed = [&]
        {
            Window rootReturn = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (XQueryTree (display, probe, &rootReturn, &parent, &children, &count) == 0)
                return false;
            if (children != nullptr)
                XFree (children);
            XWindowAttributes attributes;
            return parent != root && XGetWindowAttributes (display, probe, &attributes) != 0
                   && attributes.map_state == IsViewable;
        };
        running = waitfor::untilTrue ("the window manager to frame a window", framed,
                                      [] { return std::string ("the probe window not framed"); },
                                      [] { std::this_thread::sleep_for (std::chrono::milliseconds (20)); });
        XDestroyWindow (display, probe);
        XSync (display, False);
        if (! running)
            problem = "openbox did not start managing " + displayName;
        XCloseDisplay (display);
    }

    ~WindowManager()
    {
        if (process <= 0)
            return;
        kill (process, SIGTERM);
        waitpid (process, nullptr, 0);
    }

    WindowManager (const WindowManager&) = delete;
    WindowManager& operator= (const WindowManager&) = delete;

    bool isRunning() const noexcept { return running; }
    const std::string& getProblem() const noexcept { return problem; }

private:
    pid_t process = 0;
    bool running = false;
    std::string problem;
};

/** A key pressed and released through XTest, as a keyboard would. */
inline void pressKey (Display* display, unsigned long keysym)
{
    const auto key = XKeysymToKeycode (display, keysym);
    XTestFakeKeyEvent (display, key, True, CurrentTime);
    XTestFakeKeyEvent (display, key, False, CurrentTime);
    XFlush (display);
}

/** Alt+F4, the window manager's close binding, as a user presses it. */
inline void pressAltF4 (Display* display)
{
    const auto alt = XKeysymToKeycode (display, XK_Alt_L), f4 = XKeysymToKeycode (display, XK_F4);
    XTestFakeKeyEvent (display, alt, True, CurrentTime);
    XTestFakeKeyEvent (display, f4, True, CurrentTime);
    XTestFakeKeyEvent (display, f4, False, CurrentTime);
    XTestFakeKeyEvent (display, alt, False, CurrentTime);
    XFlush (display);
}

/** window is ancestor or one of its descendants. */
inline bool isInside (Display* display, Window window, Window ancestor)
{
    while (window != 0 && window != ancestor)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            XFree (children);
        if (parent == root)
            return false;
        window = parent;
    }
    return window == ancestor;
}

/** Mapped children of the root: the window manager's frames and any window
    of an editor's own on the desktop. */
inline std::set<Window> mappedTopLevelWindows (Display* display)
{
    XSync (display, False);
    std::set<Window> mapped;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes;
            if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
                mapped.insert (children[i]);
        }
        if (children != nullptr)
            XFree (children);
    }
    return mapped;
}

/** window and every window inside it, mapped or not. */
inline std::set<Window> windowsInside (Display* display, Window window)
{
    std::set<Window> found { window };
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return found;
    for (unsigned int i = 0; i < count; ++i)
    {
        const auto inner = windowsInside (display, children[i]);
        found.insert (inner.begin(), inner.end());
    }
    if (children != nullptr)
        XFree (children);
    return found;
}

/** The window that has the keyboard focus; None or PointerRoot when none does. */
inline Window focusedWindow (Display* display)
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus (display, &focus, &revert);
    return focus;
}

/** The window the plug-in placed in host for its editor: host's largest
    child (a host may have small windows of its own there); 0 when none. */
inline Window editorWindowIn (Display* display, Window host)
{
    Window root = 0, parent = 0, *children = nullptr, largest = 0;
    unsigned int count = 0, largestArea = 0;
    if (XQueryTree (display, host, &root, &parent, &children, &count) == 0)
        return 0;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes {};
        if (XGetWindowAttributes (display, children[i], &attributes) != 0
            && (unsigned int) (attributes.width * attributes.height) > largestArea)
        {
            largestArea = (unsigned int) (attributes.width * attributes.height);
            largest = children[i];
        }
    }
    if (children != nullptr)
        XFree (children);
    return largest;
}

/** A window of the editor's own inside its window in host (a field that
    takes the keys) shows and has the keyboard focus. */
inline bool editorFieldHasTheKeys (Display* display, Window host)
{
    XSync (display, False);
    const auto editor = editorWindowIn (display, host);
    const auto focus = focusedWindow (display);
    XWindowAttributes attributes {};
    return editor != 0 && focus != None && focus != PointerRoot && focus != editor && isInside (display, focus, editor)
           && XGetWindowAttributes (display, focus, &attributes) != 0 && attributes.map_state == IsViewable;
}

/** Where window lies on the screen (left, top, right, bottom, inclusive). */
struct ScreenArea
{
    int left = 0, top = 0, right = -1, bottom = -1;

    bool contains (int x, int y) const noexcept { return x >= left && x <= right && y >= top && y <= bottom; }
    bool overlaps (const ScreenArea& other) const noexcept
    {
        return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
    }
    std::string describe() const
    {
        return "(" + std::to_string (left) + ", " + std::to_string (top) + ") to (" + std::to_string (right) + ", "
               + std::to_string (bottom) + ")";
    }
};

inline ScreenArea screenArea (Display* display, Window window)
{
    XWindowAttributes attributes {};
    int left = 0, top = 0;
    Window child = 0;
    if (XGetWindowAttributes (display, window, &attributes) == 0
        || ! XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &left, &top, &child))
        return {};
    return { left, top, left + attributes.width - 1, top + attributes.height - 1 };
}

/** The window, or one inside it, has the keyboard focus. */
inline bool hasTheKeys (Display* display, Window window)
{
    const auto focus = focusedWindow (display);
    return focus != None && focus != PointerRoot && isInside (display, focus, window);
}

/** Until the window manager has framed the host's window, shows it, has
    given it the size the host last asked for and the keys. A framed window
    is placed, mapped, resized and focused by the window manager in its own
    time: until then the host's idea of its size is ahead of the server's, a
    click below the window's old edge reaches no window of the editor, and a
    key may reach none either. */
inline ::testing::AssertionResult untilManaged (vsthost::EditorWindow& window, Display* display)
{
    const auto seen = [&]
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        const bool listed = XQueryTree (display, window.getWindowId(), &root, &parent, &children, &count) != 0;
        if (children != nullptr)
            XFree (children);
        XWindowAttributes attributes {};
        if (! listed || XGetWindowAttributes (display, window.getWindowId(), &attributes) == 0)
            return std::string ("no window");
        return std::string (parent == root ? "unframed" : "framed") + (attributes.map_state == IsViewable ? ", shown, " : ", hidden, ")
               + std::to_string (attributes.width) + "x" + std::to_string (attributes.height)
               + (hasTheKeys (display, window.getWindowId()) ? ", with the keys" : ", without the keys");
    };
    const auto awaited = [&]
    { return "framed, shown, " + std::to_string (window.getWidth()) + "x" + std::to_string (window.getHeight()) + ", with the keys"; };
    return waitfor::untilTrue ("the window manager to frame, show, size and focus the host's window as the host asked",
                               [&] { return seen() == awaited(); }, [&] { return seen() + " (awaited " + awaited() + ")"; },
                               waitfor::idling (window));
}
} // namespace xvfb
