#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Whether the desktop's keyboard focus is in the host's window that holds
    component: for a field of ours on the desktop that must take the keys
    back as soon as the window manager hands them to that window. Message
    thread only. */
namespace hostfocus
{
/** The focus is on the top-level window (the window manager's frame with
    all inside it) that holds component's window, and not on a window of
    this process's toolkit there (an editor that takes its own keys). False
    when component is on no window or there is no display. A few round
    trips to the X server. */
bool isInTheWindowOf (const juce::Component& component);
} // namespace hostfocus
