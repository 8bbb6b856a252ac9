#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own Linux queue step; runDispatchLoopUntil needs modal loops,
// which the plug-in build switches off.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

/** Delivers every message posted so far (asynchronous updates included) on
    the calling thread, which must be the message thread. */
inline void dispatchPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}
