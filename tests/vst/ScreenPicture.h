#pragma once

// What the screen shows, for window tests that need what covers a host's
// window (a window of the plug-in's own on the desktop, a dialog, a menu):
// the window's own picture has nothing defined where another window lies.

#include "EditorHost.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>

namespace vsttest
{
/** The screen's pixels in the rectangle; empty when it cannot be read. */
inline vsthost::Image screenArea (Display* x, int left, int top, int width, int height)
{
    XSync (x, False);
    vsthost::Image image;
    XImage* picture = XGetImage (x, DefaultRootWindow (x), left, top, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);
    if (picture == nullptr)
        return image;
    image.width = width;
    image.height = height;
    const auto channel = [] (unsigned long pixel, unsigned long mask)
    {
        int shift = 0;
        while (mask != 0 && ((mask >> shift) & 1) == 0)
            ++shift;
        return (std::uint8_t) (mask == 0 ? 0 : ((pixel & mask) >> shift) * 255 / (mask >> shift));
    };
    image.rgb.reserve ((size_t) width * (size_t) height * 3);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
        {
            const auto pixel = XGetPixel (picture, column, row);
            image.rgb.push_back (channel (pixel, picture->red_mask));
            image.rgb.push_back (channel (pixel, picture->green_mask));
            image.rgb.push_back (channel (pixel, picture->blue_mask));
        }
    XDestroyImage (picture);
    return image;
}

/** The whole screen. */
inline vsthost::Image screenPicture (Display* x)
{
    XWindowAttributes root;
    XGetWindowAttributes (x, DefaultRootWindow (x), &root);
    return screenArea (x, 0, 0, root.width, root.height);
}

/** What the screen shows over the host's window. */
inline vsthost::Image screenOver (Display* x, vsthost::EditorWindow& window)
{
    int left = 0, top = 0;
    Window child = 0;
    XSync (x, False);
    XTranslateCoordinates (x, window.getWindowId(), DefaultRootWindow (x), 0, 0, &left, &top, &child);
    return screenArea (x, left, top, window.getWidth(), window.getHeight());
}
} // namespace vsttest
