// The toolkit's X declarations, for its connection to be flushed.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "XvfbSession.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace xvfb
{
namespace
{
// A stuck server start is a failure, not a hang of the test run.
constexpr int serverStartLimitMs = 30000;

std::atomic<int> ignoredErrors { 0 };

int countError (::Display*, XErrorEvent*)
{
    ++ignoredErrors;
    return 0;
}

// What a window manager would have created; the toolkit looks these up
// without creating them and then sends requests naming atom 0.
void internWindowManagerAtoms (::Display* display)
{
    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                              "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                              "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                              "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS",
                              "_NET_WM_ALLOWED_ACTIONS", "XdndAware" })
        XInternAtom (display, name, False);
    XSync (display, False);
}

/** Reads the display number Xvfb writes once it accepts connections. */
std::string readDisplayNumber (int fd)
{
    std::string number;
    pollfd readable { fd, POLLIN, 0 };
    while (poll (&readable, 1, serverStartLimitMs) > 0)
    {
        char buffer[16];
        const auto got = read (fd, buffer, sizeof (buffer));
        if (got <= 0)
            break;
        number.append (buffer, (size_t) got);
        if (number.find ('\n') != std::string::npos)
            break;
    }
    while (! number.empty() && (number.back() == '\n' || number.back() == '\r'))
        number.pop_back();
    return number;
}
} // namespace

namespace
{
// Never :0, the display the toolkit falls back to when DISPLAY is empty: a
// headless test elsewhere would attach to this server and die with it.
constexpr int firstDisplayNumber = 64;
constexpr int displayNumbersTried = 64;

/** Starts Xvfb on display number; its pid and the number it reports once it
    accepts connections, or an empty number when it could not take that
    display (another server holds it). */
std::string startServer (int displayNumber, int& serverProcess)
{
    int pipeEnds[2];
    if (pipe (pipeEnds) != 0)
        return {};

    const std::string display = ":" + std::to_string (displayNumber);
    const std::string fd = std::to_string (pipeEnds[1]);
    // -noreset: the interned atoms must survive moments without clients.
    const char* arguments[] = { "Xvfb",        display.c_str(), "-displayfd", fd.c_str(), "-screen",  "0",
                                "1024x768x24", "-nolisten",     "tcp",        "-noreset", nullptr };
    const pid_t parent = getpid();
    const pid_t process = fork();
    if (process == 0)
    {
        // Only async-signal-safe calls until exec. The server ends with the
        // test even when the test dies without running destructors.
        prctl (PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit (127);
        close (pipeEnds[0]);
        // The server's start-up chatter would bury the test output.
        const int quiet = open ("/dev/null", O_WRONLY);
        if (quiet >= 0)
        {
            dup2 (quiet, STDOUT_FILENO);
            dup2 (quiet, STDERR_FILENO);
        }
        execvp ("Xvfb", const_cast<char**> (arguments));
        _exit (127);
    }
    close (pipeEnds[1]);
    if (process < 0)
    {
        close (pipeEnds[0]);
        return {};
    }

    auto number = readDisplayNumber (pipeEnds[0]);
    close (pipeEnds[0]);
    if (number.empty())
    {
        // A failed exec or a taken display closes the pipe without a number.
        waitpid (process, nullptr, 0);
        return {};
    }
    serverProcess = (int) process;
    return number;
}
} // namespace

Session::Session()
{
    std::string number;
    const int offset = (int) (getpid() % displayNumbersTried);
    for (int attempt = 0; attempt < displayNumbersTried && number.empty(); ++attempt)
        number = startServer (firstDisplayNumber + (offset + attempt) % displayNumbersTried, serverProcess);
    if (number.empty())
    {
        problem = "Xvfb did not start (is the Debian package xvfb installed?)";
        return;
    }
    displayName = ":" + number;

    XSetErrorHandler (countError);
    auto* display = XOpenDisplay (displayName.c_str());
    if (display == nullptr)
    {
        problem = "cannot connect to Xvfb on " + displayName;
        return;
    }
    internWindowManagerAtoms (display);
    connection = display;

    if (const char* previous = std::getenv ("DISPLAY"))
    {
        hadPreviousDisplay = true;
        previousDisplay = previous;
    }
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
    if (serverProcess != 0)
    {
        kill ((pid_t) serverProcess, SIGTERM);
        waitpid ((pid_t) serverProcess, nullptr, 0);
    }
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
    XSync (display, False);

    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
        return 0;
    int mapped = 0;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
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
