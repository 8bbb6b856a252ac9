#pragma once

// The keys a host's window receives, as the host's toolkit would see them:
// a connection of its own asks the server for the key presses reported on
// that window and counts them. A key the plug-in's own windows take is
// reported on those and never here. Include before any toolkit header:
// Xlib's macros would clash with the toolkit's names.

#include <X11/Xlib.h>

#include <string>

namespace vsttest
{
class HostKeyRecorder
{
public:
    HostKeyRecorder (const std::string& displayName, Window hostWindow)
        : display (XOpenDisplay (displayName.c_str())), window (hostWindow)
    {
        if (display == nullptr)
            return;
        XSelectInput (display, window, KeyPressMask);
        XSync (display, False);
    }

    ~HostKeyRecorder()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    HostKeyRecorder (const HostKeyRecorder&) = delete;
    HostKeyRecorder& operator= (const HostKeyRecorder&) = delete;

    bool isRecording() const noexcept { return display != nullptr; }

    /** Key presses reported on the window since the recorder began, every
        key the sender's connection made before included: sender is synced
        first, then this connection. */
    int count (Display* sender)
    {
        if (display == nullptr)
            return 0;
        XSync (sender, False);
        XSync (display, False);
        XEvent event;
        while (XCheckTypedWindowEvent (display, window, KeyPress, &event))
        {
            ++received;
            const char* name = XKeysymToString (XLookupKeysym (&event.xkey, 0));
            keys += (keys.empty() ? "" : " ") + std::string (name != nullptr ? name : "?");
        }
        return received;
    }

    /** The names of the keys counted so far. */
    const std::string& names() const noexcept { return keys; }

private:
    Display* display;
    Window window;
    int received = 0;
    std::string keys;
};
} // namespace vsttest
