#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Whether the desktop's keyboard focus is in the host's window that holds
    component: for a field of ours that must take the keys back as soon as
    the window manager hands them to that window. Message thread only. */
namespace hostfocus
{
/** The focus is on the top-level window (the window manager's frame with
    all inside it) that holds component's window, and not on another window
    of this process's toolkit there (another editor that takes its own
    keys, or a window inside component's own). False when component is on
    no window or there is no display. A few round trips to the X server. */
bool isInTheWindowOf (const juce::Component& component);

/** Sets the toolkit's Shift, Ctrl and Alt to what the X server says is
    held now. The toolkit follows only the key events its own windows get:
    an Alt pressed over one of them and let go while the window manager had
    the keyboard (Alt+Tab) stays held for it, and a Return typed then is no
    Return. Does nothing without a display. Two round trips. */
void takeKeyModifiersFromTheServer();
} // namespace hostfocus
