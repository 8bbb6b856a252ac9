/*
 * Hosts a VST2 plug-in's editor in a plain X11 window and drives it as a user would. EditorDisplay
 * opens the X connection, installs a process-wide error counter and creates window-manager atoms
 * up front. An EditorWindow built on that display opens the editor inside its window, and idle()
 * then pumps the plug-in, applies its size requests and drains X events. Input is faked through
 * XTest on the same connection, and capture() reads the window back into an Image that can be
 * compared, written to PNG or read from one.
 */
#include "EditorHost.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace vsthost
{
namespace
{
// Counts every X protocol error in the process and is read by getErrorCount. It is atomic so it
// can be bumped and read from any thread.
std::atomic<int> xErrors { 0 };

int countError (Display*, XErrorEvent*)
{
    // Returning 0 after counting lets the program carry on instead of exiting, as the default Xlib
    // handler would.
    ++xErrors;
    return 0;
}

void sleepMs (int ms)
{
    std::this_thread::sleep_for (std::chrono::milliseconds (ms));
}

struct FileCloser
{
    // Closes the stream when the File handle leaves scope, including when a later step throws.
    void operator() (std::FILE* file) const { std::fclose (file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

int channelValue (unsigned long pixel, unsigned long mask)
{
    // A zero mask gives 0 here, because the shift loop below would never end on it.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    // Scales the channel's own range to 0..255. For mask 0xF800, the shift is 11 and the maximum
    // is 31, so a field value of 31 gives 255 and 16 gives 131.
    const unsigned long maximum = mask >> shift;
    return (int) (((pixel & mask) >> shift) * 255 / maximum);
}
} // namespace

//==============================================================================
std::array<std::uint8_t, 3> Image::pixel (int x, int y) const
{
    // A window not yet at the size asked for captures smaller, or empty.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return { 0, 0, 0 };
    // Pixels are stored row by row, three bytes each, so (x, y) starts at (y * width + x) * 3.
    const size_t offset = ((size_t) y * (size_t) width + (size_t) x) * 3;
    return { rgb[offset], rgb[offset + 1], rgb[offset + 2] };
}

int Image::countDifferences (const Image& a, const Image& b, int x, int y, int w, int h)
{
    int count = 0;
    // Only the part of the rectangle that lies inside both images is compared; pixels outside
    // either image are never counted.
    for (int row = std::max (0, y); row < std::min ({ y + h, a.height, b.height }); ++row)
        for (int column = std::max (0, x); column < std::min ({ x + w, a.width, b.width }); ++column)
            if (a.pixel (column, row) != b.pixel (column, row))
                ++count;
    return count;
}

void writePng (const std::string& path, const Image& image)
{
    File file (std::fopen (path.c_str(), "wb"));
    if (file == nullptr)
        throw std::runtime_error ("cannot write " + path);

    png_structp png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct (png) : nullptr;
    // setjmp returns nonzero when libpng jumps back here after an error. A failed allocation and
    // any later libpng error therefore both end in this branch, which destroys the structs and
    // throws.
    if (info == nullptr || setjmp (png_jmpbuf (png)))
    {
        png_destroy_write_struct (&png, &info);
        throw std::runtime_error ("cannot write " + path);
    }

    png_init_io (png, file.get());
    // Eight bits per channel of RGB matches Image's three bytes per pixel, so each row below is
    // width * 3 bytes taken straight from rgb.
    png_set_IHDR (png, info, (png_uint_32) image.width, (png_uint_32) image.height, 8, PNG_COLOR_TYPE_RGB,
                  PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info (png, info);
    for (int row = 0; row < image.height; ++row)
        png_write_row (png, image.rgb.data() + (size_t) row * (size_t) image.width * 3);
    png_write_end (png, nullptr);
    png_destroy_write_struct (&png, &info);

    // Flushed here so a failed final write is caught; the stream itself is closed when File goes
    // out of scope.
    if (std::fflush (file.get()) != 0)
        throw std::runtime_error ("cannot write " + path);
}

Image readPng (const std::string& path)
{
    File file (std::fopen (path.c_str(), "rb"));
    if (file == nullptr)
        throw std::runtime_error ("cannot read " + path);

    png_structp png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct (png) : nullptr;
    if (info == nullptr || setjmp (png_jmpbuf (png)))
    {
        png_destroy_read_struct (&png, &info, nullptr);
        throw std::runtime_error ("cannot read PNG " + path);
    }

    png_init_io (png, file.get());
    png_read_info (png, info);
    Image image;
    image.width = (int) png_get_image_width (png, info);
    image.height = (int) png_get_image_height (png, info);
    const auto colourType = png_get_color_type (png, info);
    // Only 8-bit RGB and RGBA are accepted; palette, grey and 16-bit files are refused rather than
    // converted.
    if (png_get_bit_depth (png, info) != 8 || (colourType != PNG_COLOR_TYPE_RGB && colourType != PNG_COLOR_TYPE_RGBA))
    {
        png_destroy_read_struct (&png, &info, nullptr);
        throw std::runtime_error ("not an 8-bit RGB PNG: " + path);
    }
    // Alpha is stripped so every row comes out as three bytes per pixel, the layout Image expects.
    if (colourType == PNG_COLOR_TYPE_RGBA)
        png_set_strip_alpha (png);
    // Makes the strip request take effect before any rows are read.
    png_read_update_info (png, info);

    image.rgb.resize ((size_t) image.width * (size_t) image.height * 3);
    for (int row = 0; row < image.height; ++row)
        png_read_row (png, image.rgb.data() + (size_t) row * (size_t) image.width * 3, nullptr);
    png_destroy_read_struct (&png, &info, nullptr);
    return image;
}

//==============================================================================
EditorDisplay::EditorDisplay (const char* name)
{
    display = XOpenDisplay (name);
    if (display == nullptr)
        throw LoadError ("cannot open the X display");

    // Process-wide; a plug-in's own handler may chain to it.
    static std::once_flag installed;
    // Installed once per process, however many displays are opened, so every display shares one
    // counter.
    std::call_once (installed, [] { XSetErrorHandler (countError); });

    // A window manager would have made these; toolkits use them on their windows.
    for (const char* atom : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                              "_NET_WM_PING", "_NET_WM_PID", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                              "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_SKIP_TASKBAR",
                              "_NET_WM_NAME", "_NET_WM_ICON", "_NET_FRAME_EXTENTS", "_NET_ACTIVE_WINDOW",
                              "_NET_SUPPORTED", "_MOTIF_WM_HINTS", "_XEMBED_INFO", "UTF8_STRING" })
        XInternAtom (display, atom, False);
    // XInternAtom with False creates each atom the server lacks; the sync makes sure they exist
    // before any editor looks them up.
    XSync (display, False);
}

EditorDisplay::~EditorDisplay()
{
    XCloseDisplay (display);
}

int EditorDisplay::getErrorCount() noexcept
{
    // Includes errors from every display in the process, since the counter is shared.
    return xErrors.load();
}

//==============================================================================
EditorWindow::EditorWindow (Plugin& pluginToHost, EditorDisplay& editorDisplay, int x, int y)
    : plugin (pluginToHost), display (editorDisplay.get())
{
    // The window starts at 100 x 100 until open() or openAtSize() resizes it. capture() reads
    // these fields, not the size the server holds.
    width = 100;
    height = 100;
    window = XCreateSimpleWindow (display, DefaultRootWindow (display), x, y, (unsigned) width, (unsigned) height, 0, 0,
                                  BlackPixel (display, DefaultScreen (display)));
    XStoreName (display, window, "vsthost editor");
    // A window manager asks before it closes the window, instead of ending the connection.
    Atom deleteWindow = XInternAtom (display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols (display, window, &deleteWindow, 1);
    // Only structure events are selected; idle() drains them together with the close request.
    XSelectInput (display, window, StructureNotifyMask);
    XSync (display, False);
}

EditorWindow::~EditorWindow()
{
    // Closes the editor before its parent window is destroyed.
    if (opened)
        close();
    XDestroyWindow (display, window);
    XSync (display, False);
}

bool EditorWindow::open()
{
    vst2::ERect* rect = nullptr;
    // The rectangle is asked for before the editor opens, so the window is already at that size
    // when the plug-in embeds into it. A zero answer or a null rect keeps the current size.
    if (plugin.dispatch (vst2::effEditGetRect, 0, 0, &rect) != 0 && rect != nullptr)
        resize (rect->right - rect->left, rect->bottom - rect->top);

    XMapRaised (display, window);
    XSync (display, False);

    // The X window id is passed as the parent pointer. A zero return means the editor did not
    // open, and opened stays false.
    if (plugin.dispatch (vst2::effEditOpen, 0, 0, reinterpret_cast<void*> (window)) == 0)
        return false;
    opened = true;

    // Hosts ask again: opening may have settled the size.
    rect = nullptr;
    if (plugin.dispatch (vst2::effEditGetRect, 0, 0, &rect) != 0 && rect != nullptr)
        resize (rect->right - rect->left, rect->bottom - rect->top);
    return true;
}

bool EditorWindow::openAtSize (int windowWidth, int windowHeight)
{
    // The host sets this size without asking the plug-in for its rectangle, either before or after
    // opening.
    resize (windowWidth, windowHeight);
    XMapRaised (display, window);
    XSync (display, False);
    if (plugin.dispatch (vst2::effEditOpen, 0, 0, reinterpret_cast<void*> (window)) == 0)
        return false;
    opened = true;
    return true;
}

void EditorWindow::close()
{
    plugin.dispatch (vst2::effEditClose);
    opened = false;
    XSync (display, False);
}

void EditorWindow::resize (int newWidth, int newHeight)
{
    // Non-positive sizes and the current size are ignored, so repeated identical requests cause no
    // X traffic.
    if (newWidth <= 0 || newHeight <= 0 || (newWidth == width && newHeight == height))
        return;
    width = newWidth;
    height = newHeight;
    XResizeWindow (display, window, (unsigned) width, (unsigned) height);
    XSync (display, False);
}

void EditorWindow::idle()
{
    if (idlesPlugin)
        plugin.idle();
    // Parameters are read only while the plug-in is also being idled, and the values read are
    // discarded.
    if (readsParameters && idlesPlugin)
        for (int slot = 0; slot < plugin.getNumParameters(); ++slot)
            plugin.getParameter (slot);

    int requestedWidth = 0, requestedHeight = 0;
    const bool requested = plugin.takeSizeRequest (requestedWidth, requestedHeight);
    // In this mode only the host's sizeWindow events set the size, and only when they differ from
    // the last kept size; the request taken above is dropped. In both branches extraHeight is
    // added below the editor, so a 400 x 300 request with extraHeight 20 becomes 400 x 320.
    if (keepsRequestedSize)
    {
        for (const auto& event : plugin.takeHostEvents())
            if (event.kind == HostEvent::Kind::sizeWindow && (event.index != keptWidth || (int) event.extra != keptHeight))
            {
                keptWidth = event.index;
                keptHeight = (int) event.extra;
                resize (keptWidth, keptHeight + extraHeight);
            }
    }
    else if (requested)
    {
        resize (requestedWidth, requestedHeight + extraHeight);
    }

    // The host's own connection: nothing to do with its events but take them,
    // and note the window manager's request to close.
    const Atom protocols = XInternAtom (display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom (display, "WM_DELETE_WINDOW", False);
    // Every pending event is taken, so the queue never grows. Only a WM_DELETE_WINDOW message for
    // this window sets askedToClose.
    while (XPending (display) > 0)
    {
        XEvent event;
        XNextEvent (display, &event);
        if (event.type == ClientMessage && event.xclient.window == window && event.xclient.message_type == protocols
            && (Atom) event.xclient.data.l[0] == deleteWindow)
            askedToClose = true;
    }
}

void EditorWindow::idleFor (int durationMs, int intervalMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (durationMs);
    // The do-while idles at least once even when durationMs is zero, and it may run past the
    // deadline by up to one interval.
    do
    {
        idle();
        sleepMs (intervalMs);
    } while (std::chrono::steady_clock::now() < end);
}

bool EditorWindow::waitForStillPicture (int stillMs, int maxMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (maxMs);
    // Returns true once two captures taken stillMs apart match, or false if none match before
    // maxMs. With stillMs 200 and maxMs 1000, at most five comparisons are made.
    Image last = capture();
    while (std::chrono::steady_clock::now() < end)
    {
        idleFor (stillMs);
        Image next = capture();
        if (next.sameAs (last))
            return true;
        last = std::move (next);
    }
    return false;
}

bool EditorWindow::waitForChange (const Image& before, int maxMs, const std::function<bool()>& otherSign)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (maxMs);
    for (;;)
    {
        // Looked at once more after the deadline: a slow last step may have brought it.
        const bool late = std::chrono::steady_clock::now() > end;
        // A changed picture or a true otherSign ends the wait; an empty otherSign is never called.
        if (! capture().sameAs (before) || (otherSign && otherSign()))
            return true;
        if (late)
            return false;
        idleFor (20);
    }
}

Image EditorWindow::capture()
{
    XSync (display, False);
    Image image;
    // Read at the recorded size. XGetImage fails when that rectangle runs outside the window, and
    // an Image of zero size is then returned.
    XImage* picture = XGetImage (display, window, 0, 0, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);
    if (picture == nullptr)
        return image;

    image.width = width;
    image.height = height;
    image.rgb.resize ((size_t) width * (size_t) height * 3);
    auto* out = image.rgb.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // XGetPixel handles any depth and byte order, and channelValue then scales each
            // channel from its mask.
            const unsigned long pixel = XGetPixel (picture, x, y);
            *out++ = (std::uint8_t) channelValue (pixel, picture->red_mask);
            *out++ = (std::uint8_t) channelValue (pixel, picture->green_mask);
            *out++ = (std::uint8_t) channelValue (pixel, picture->blue_mask);
        }
    XDestroyImage (picture);
    return image;
}

void EditorWindow::movePointer (int x, int y)
{
    int rootX = 0, rootY = 0;
    Window child = 0;
    // XTest moves the pointer in root coordinates, so the window-relative point is translated
    // first.
    XTranslateCoordinates (display, window, DefaultRootWindow (display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent (display, DefaultScreen (display), rootX, rootY, CurrentTime);
    XFlush (display);
}

void EditorWindow::press (int x, int y)
{
    movePointer (x, y);
    // Short idles on either side of the press let the editor handle the move before the press, and
    // the press before the caller's next step.
    idleFor (30, 10);
    XTestFakeButtonEvent (display, 1, True, CurrentTime);
    XFlush (display);
    idleFor (30, 10);
}

void EditorWindow::moveTo (int x, int y)
{
    movePointer (x, y);
    idleFor (15, 5);
}

void EditorWindow::release()
{
    XTestFakeButtonEvent (display, 1, False, CurrentTime);
    XFlush (display);
    idleFor (30, 10);
}

void EditorWindow::click (int x, int y)
{
    press (x, y);
    release();
}

void EditorWindow::controlClick (int x, int y)
{
    // The modifier is held across the whole click. It is pressed and released with its own idle,
    // so the editor sees it both before and after the click.
    const KeyCode control = XKeysymToKeycode (display, XK_Control_L);
    XTestFakeKeyEvent (display, control, True, CurrentTime);
    XFlush (display);
    idleFor (20, 10);
    click (x, y);
    XTestFakeKeyEvent (display, control, False, CurrentTime);
    XFlush (display);
    idleFor (20, 10);
}

void EditorWindow::drag (int fromX, int fromY, int toX, int toY, int steps)
{
    press (fromX, fromY);
    // At least one step is taken, each an integer fraction of the way: going from 0 to 100 in 3
    // steps moves to 33, then 66, then 100.
    steps = std::max (1, steps);
    for (int step = 1; step <= steps; ++step)
        moveTo (fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps);
    release();
}

void EditorWindow::type (const std::string& text)
{
    for (char c : text)
    {
        // Characters are looked up by keysym name, with space spelled out; a character with no key
        // on the current keymap is skipped.
        const std::string name = c == ' ' ? "space" : std::string (1, c);
        const KeyCode key = XKeysymToKeycode (display, XStringToKeysym (name.c_str()));
        if (key == 0)
            continue;
        XTestFakeKeyEvent (display, key, True, CurrentTime);
        XTestFakeKeyEvent (display, key, False, CurrentTime);
        XFlush (display);
        idleFor (20, 10);
    }
}

int EditorWindow::countChildWindows()
{
    XSync (display, False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    // Counts only the direct children of the host window, or returns 0 when the query fails.
    if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return 0;
    // Xlib allocates the children list, so it is freed here; only the count is kept.
    if (children != nullptr)
        XFree (children);
    return (int) count;
}

void EditorWindow::setSizeAsHost (int windowWidth, int windowHeight)
{
    // Only the X window is resized; no dispatch call tells the plug-in about it.
    resize (windowWidth, windowHeight);
}

void EditorWindow::hide()
{
    // Unmapping keeps the window and the editor inside it; show() maps and raises it again.
    XUnmapWindow (display, window);
    XSync (display, False);
}

void EditorWindow::show()
{
    XMapRaised (display, window);
    XSync (display, False);
}
} // namespace vsthost
