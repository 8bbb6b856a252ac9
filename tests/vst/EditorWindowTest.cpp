// The editor hosted in a real X window, as hosts embed it: opened, closed
// and opened again. Runs its own Xvfb server.

#include "VstTestSupport.h"

#include <X11/Xlib.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace vsttest;

namespace
{
/** An Xvfb server on a display number it picks itself. */
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        int pipeEnds[2];
        if (pipe (pipeEnds) != 0)
            return;
        const std::string fd = std::to_string (pipeEnds[1]);
        const char* arguments[] = { "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", nullptr };
        if (posix_spawnp (&server, "Xvfb", nullptr, nullptr, const_cast<char**> (arguments), environ) != 0)
            server = 0;
        close (pipeEnds[1]);

        // Xvfb writes the display number when it is ready.
        char number[16] {};
        if (server != 0 && read (pipeEnds[0], number, sizeof (number) - 1) > 0)
            name = ":" + std::to_string (std::atoi (number));
        close (pipeEnds[0]);
    }

    ~VirtualDisplay()
    {
        if (server != 0)
        {
            kill (server, SIGTERM);
            waitpid (server, nullptr, 0);
        }
    }

    std::string name;

private:
    pid_t server = 0;
};

// Atoms a window manager creates; toolkits embedded in a host window use
// them, and a bare server without a window manager does not have them.
void createWindowManagerAtoms (Display* display)
{
    for (const char* atom : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE",
                              "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        XInternAtom (display, atom, False);
}
} // namespace

TEST (EditorWindow, OpensClosesAndReopensInAHostWindow)
{
    VirtualDisplay server;
    if (server.name.empty())
        GTEST_SKIP() << "Xvfb is not installed";
    setenv ("DISPLAY", server.name.c_str(), 1);

    Display* display = XOpenDisplay (server.name.c_str());
    ASSERT_NE (display, nullptr);
    createWindowManagerAtoms (display);
    const Window hostWindow = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 640, 480, 0, 0, 0);
    XMapWindow (display, hostWindow);
    XSync (display, False);

    {
        Instance instance { standInModulePath() };
        for (int round = 0; round < 3; ++round)
        {
            SCOPED_TRACE (round);
            vst2::ERect* rect = nullptr;
            ASSERT_EQ (instance->dispatch (vst2::effEditGetRect, 0, 0, &rect), 1);
            EXPECT_EQ (rect->right - rect->left, 320);
            EXPECT_EQ (rect->bottom - rect->top, 240);
            EXPECT_EQ (instance->dispatch (vst2::effEditOpen, 0, 0, reinterpret_cast<void*> (hostWindow)), 1);
            for (int i = 0; i < 10; ++i)
                instance->idle();

            // The editor is a child of the host's window now.
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            XSync (display, False);
            ASSERT_NE (XQueryTree (display, hostWindow, &root, &parent, &children, &count), 0);
            EXPECT_EQ (count, 1u);
            if (children != nullptr)
                XFree (children);

            instance->dispatch (vst2::effEditClose);
            instance->idle();
            XSync (display, False);
            ASSERT_NE (XQueryTree (display, hostWindow, &root, &parent, &children, &count), 0);
            EXPECT_EQ (count, 0u) << "the editor's window outlived effEditClose";
            if (children != nullptr)
                XFree (children);
        }
    }

    XDestroyWindow (display, hostWindow);
    XCloseDisplay (display);
    unsetenv ("DISPLAY");
}
