// The toolkit's X declarations, for its connection to be flushed.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "XvfbSession.h"
#include "XvfbServer.h"

#include <atomic>
#include <cstdlib>

namespace xvfb
{
namespace
{
// Shared by every session in the process and never reset, so the count runs from the first error
// the process saw.
std::atomic<int> ignoredErrors { 0 };

// Installed as Xlib's error handler: it counts the error and returns instead of ending the
// process, as Xlib's default handler would.
int countError (::Display*, XErrorEvent*)
{
    ++ignoredErrors;
    return 0;
}

// What a window manager would have created; the toolkit looks these up
// without creating them and then sends requests naming atom 0.
void internWindowManagerAtoms (::Display* display)
{
    // Passing False makes the server create each atom that is still missing, so the toolkit's
    // later lookups find a non-zero atom.
    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                              "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                              "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                              "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS",
                              "_NET_WM_ALLOWED_ACTIONS", "XdndAware" })
        XInternAtom (display, name, False);
    // Waits until the server has created the atoms, before the toolkit opens its own connection.
    XSync (display, False);
}

} // namespace

Session::Session()
{
    pid_t process = 0;
    displayName = startServer ("1024x768x24", process);
    if (displayName.empty())
    {
        problem = "Xvfb did not start (is the Debian package xvfb installed?)";
        return;
    }
    // Set only after a successful start, so the destructor's stopServer skips a session whose
    // server never came up.
    serverProcess = (int) process;

    // Installed before our own connection opens, so an error on any connection in the process is
    // counted from here on.
    XSetErrorHandler (countError);
    auto* display = XOpenDisplay (displayName.c_str());
    if (display == nullptr)
    {
        problem = "cannot connect to Xvfb on " + displayName;
        // The server keeps running until the destructor stops it; isRunning() stays false because
        // connection is still null.
        return;
    }
    internWindowManagerAtoms (display);
    connection = display;

    if (const char* previous = std::getenv ("DISPLAY"))
    {
        hadPreviousDisplay = true;
        previousDisplay = previous;
    }
    // DISPLAY changes only once the connection succeeded, matching the destructor, which restores
    // it only when connection is set.
    setenv ("DISPLAY", displayName.c_str(), 1);
}

Session::~Session()
{
    if (connection != nullptr)
    {
        XCloseDisplay (static_cast<::Display*> (connection));
        if (hadPreviousDisplay)
            setenv ("DISPLAY", previousDisplay.c_str(), 1);
        else
            unsetenv ("DISPLAY");
    }
    stopServer ((pid_t) serverProcess);
}

int Session::countMappedTopLevelWindows() const
{
    auto* display = static_cast<::Display*> (connection);
    if (display == nullptr)
        return 0;

    // The toolkit's requests may still sit in its connection's buffer.
    if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating())
        if (auto* toolkitDisplay = windowSystem->getDisplay())
            XSync (toolkitDisplay, False);
    // Runs after the toolkit's sync, so the query below sees the toolkit's windows as the server
    // now has them.
    XSync (display, False);

    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
        return 0;
    int mapped = 0;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        // Counts both viewable and unviewable children.
        if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state != IsUnmapped)
            ++mapped;
    }
    if (children != nullptr)
        XFree (children);
    return mapped;
}

int Session::getNumIgnoredErrors() noexcept
{
    return ignoredErrors.load();
}
} // namespace xvfb
