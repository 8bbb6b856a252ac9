#pragma once

#include <algorithm>

/** Calls callback on every listener of the list, from the last to the first.
    A listener may remove itself or others while being called: the place is
    limited to the list's size again before each call, so the walk goes on
    below wherever the list now ends. Null entries are skipped. The walk stops
    as soon as stillThere() is false; it is asked before the list is touched,
    so a listener may delete the list's owner when stillThere watches it.
    The list needs size() and operator[] (null out of range). */
template <typename List, typename Callback, typename StillThere>
void callLastToFirstWhile (StillThere&& stillThere, const List& listeners, Callback&& callback)
{
    for (int position = listeners.size(); --position >= 0;)
    {
        if (! stillThere())
            return;
        position = std::min (position, (int) listeners.size() - 1);
        if (position < 0)
            return;
        if (auto* listener = listeners[position])
            callback (*listener);
    }
}

template <typename List, typename Callback>
void callLastToFirst (const List& listeners, Callback&& callback)
{
    callLastToFirstWhile ([] { return true; }, listeners, callback);
}
