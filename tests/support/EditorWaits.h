#pragma once

// The waits of tests that host an editor in the host library's windows
// (tools/EditorHost.h): the windows idled between reads, so that the
// plug-in's size requests are honoured meanwhile.

#include "EditorHost.h"
#include "WaitFor.h"

#include <array>
#include <chrono>
#include <initializer_list>
#include <string>
#include <vector>

namespace waitfor
{
/** A step that idles the windows for a moment. */
inline auto idling (std::initializer_list<vsthost::EditorWindow*> windows)
{
    return [list = std::vector<vsthost::EditorWindow*> (windows)] {
        for (auto* window : list)
            window->idleFor (20);
    };
}

inline auto idling (vsthost::EditorWindow& window) { return idling ({ &window }); }

/** Pixels of the window's picture that are not black, the host window's own colour. */
inline int drawnPixels (const vsthost::Image& picture)
{
    int count = 0;
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
        count += (picture.rgb[i] | picture.rgb[i + 1] | picture.rgb[i + 2]) != 0 ? 1 : 0;
    return count;
}

/** Rows from the bottom of the picture up that show nothing but the host window's black. */
inline int blackRowsAtTheBottom (const vsthost::Image& picture)
{
    int rows = 0;
    for (int y = picture.height - 1; y >= 0; --y, ++rows)
        for (int x = 0; x < picture.width; ++x)
            if (picture.pixel (x, y) != std::array<std::uint8_t, 3> {})
                return rows;
    return rows;
}

/** Until the picture equals the one taken stillMs before. For a baseline to
    compare with, or before asserting that something did not change: the
    positive outcome of an action is waited for by itself. */
inline ::testing::AssertionResult untilStill (vsthost::EditorWindow& window, int stillMs = 300)
{
    if (window.waitForStillPicture (stillMs, (int) std::chrono::milliseconds (deadline).count()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited " << deadline.count() << " s for the window's picture to rest; it kept changing";
}

/** Until the editor has drawn itself into the window (the picture is no
    longer the empty window) and the picture rests. */
inline ::testing::AssertionResult untilDrawn (vsthost::EditorWindow& window)
{
    const auto drawn = until ("the editor to draw itself (pixels that are not black)",
                              [&] { return drawnPixels (window.capture()); }, [] (int pixels) { return pixels > 0; },
                              idling (window));
    return drawn ? untilStill (window) : drawn;
}
} // namespace waitfor
