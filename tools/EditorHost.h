#pragma once

#include "VstHost.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Xlib's types, without its macros in every user's way.
typedef struct _XDisplay Display;
typedef unsigned long XID;

/** The host side of a plug-in editor on Linux, as VST 2.4 hosts do it: a
    top-level X window whose id goes to effEditOpen, effEditIdle while it is
    open, size requests honoured, and XTest input and XGetImage pictures for
    tests and screenshots. Plain Xlib; no toolkit. */
namespace vsthost
{
/** 8-bit RGB pixels, rows top to bottom. */
struct Image
{
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;

    /** Black outside the image. */
    std::array<std::uint8_t, 3> pixel (int x, int y) const;
    /** Pixels that differ between the two within the rectangle (same size images). */
    static int countDifferences (const Image& a, const Image& b, int x, int y, int width, int height);
    /** Same size and the same pixels. */
    bool sameAs (const Image& other) const noexcept { return width == other.width && height == other.height && rgb == other.rgb; }
};

/** Writes the image as an 8-bit RGB PNG file. Throws std::runtime_error. */
void writePng (const std::string& path, const Image& image);
/** Reads an 8-bit RGB or RGBA PNG file (alpha dropped). Throws std::runtime_error. */
Image readPng (const std::string& path);

/** A connection to the X server for a host's editor windows. Creates the
    window-manager atoms a bare server lacks and installs an X error handler
    that counts errors instead of ending the process (Xlib's default), as
    GUI hosts do. */
class EditorDisplay
{
public:
    /** Null name: $DISPLAY. Throws LoadError when no server answers. */
    explicit EditorDisplay (const char* name = nullptr);
    ~EditorDisplay();

    EditorDisplay (const EditorDisplay&) = delete;
    EditorDisplay& operator= (const EditorDisplay&) = delete;

    Display* get() const noexcept { return display; }
    /** X errors reported on any connection of this process so far. */
    static int getErrorCount() noexcept;

private:
    Display* display = nullptr;
};

/** One editor window of one plug-in. Use it from one thread, the host's GUI
    thread; the plug-in may call back from threads of its own. */
class EditorWindow
{
public:
    /** A window at x, y on the screen (there may be no window manager to place it). */
    EditorWindow (Plugin& plugin, EditorDisplay& display, int x = 0, int y = 0);
    /** Closes the editor when open and destroys the window. */
    ~EditorWindow();

    EditorWindow (const EditorWindow&) = delete;
    EditorWindow& operator= (const EditorWindow&) = delete;

    /** effEditGetRect, window sized to it and shown, effEditOpen with its id,
        effEditGetRect again. False when the plug-in refuses. */
    bool open();
    /** As a host that restores its window from a saved session: the window
        at this size, shown, then effEditOpen without asking effEditGetRect
        before or after. False when the plug-in refuses. */
    bool openAtSize (int windowWidth, int windowHeight);
    /** effEditClose; the window stays, empty. */
    void close();
    /** The plug-in is about to be closed with its editor open: no
        effEditClose to it from now on. */
    void forgetEditor() noexcept { opened = false; }
    bool isOpen() const noexcept { return opened; }

    /** effEditIdle, then the size the plug-in asked for, if it did; then,
        unless told not to, reads the parameters' values as a host's own
        view of them does (the plug-in may hand it what it holds for the
        host there: an edit made while no block comes). */
    void idle();
    void readParametersWhenIdle (bool shouldRead) noexcept { readsParameters = shouldRead; }
    /** As a host that never calls effEditIdle: idle() and the input calls'
        pauses then only honour size requests. */
    void neverIdleThePlugin() noexcept { idlesPlugin = false; }
    /** Idles every intervalMs for about durationMs. */
    void idleFor (int durationMs, int intervalMs = 20);
    /** Idles until two pictures taken stillMs apart are equal, at most
        maxMs; true when the picture came to rest. */
    bool waitForStillPicture (int stillMs = 300, int maxMs = 10000);
    /** Idles until the picture differs from before (its size included) or
        otherSign, when given, holds, at most maxMs: an action's effect,
        which a loaded machine may take long to show. True when it came. */
    bool waitForChange (const Image& before, int maxMs, const std::function<bool()>& otherSign = {});

    /** Whether the window manager asked the window to close (WM_DELETE_WINDOW,
        as Alt+F4 does) since the last call; idle() takes its requests. The
        host leaves closing the editor to its caller. */
    bool takeCloseRequest() noexcept { return std::exchange (askedToClose, false); }

    XID getWindowId() const noexcept { return window; }
    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }

    /** The window's picture, the embedded editor included. */
    Image capture();

    /** Real pointer and key events through XTest, in window coordinates. */
    void click (int x, int y);
    /** A click with the Control key held, as a user's Ctrl-click. */
    void controlClick (int x, int y);
    void drag (int fromX, int fromY, int toX, int toY, int steps = 12);
    void press (int x, int y);
    void moveTo (int x, int y);
    void release();
    /** Letters, digits and spaces. */
    void type (const std::string& text);

    /** The X windows the plug-in placed in this window. */
    int countChildWindows();

    /** The host sizes its window itself, as from a saved session. */
    void setSizeAsHost (int windowWidth, int windowHeight);
    /** Unmaps the window and maps it again, with the editor left open, as a
        host that hides its plug-in window instead of closing the editor. */
    void hide();
    void show();
    /** As Ardour 7: from now on the host keeps the size it last took from a
        request and does nothing for a request of that size, even when its
        window was sized otherwise since. idle() then takes the requests one
        by one from the plug-in's host events, which it consumes. */
    void keepRequestedSize() noexcept { keepsRequestedSize = true; }
    /** As Ardour 7 too: the window is made this much taller than each size
        the plug-in asks for. */
    void addToRequestedHeight (int pixels) noexcept { extraHeight = pixels; }

private:
    Plugin& plugin;
    Display* display;
    XID window = 0;
    int width = 0, height = 0;
    bool opened = false;
    bool keepsRequestedSize = false;
    int keptWidth = 0, keptHeight = 0;
    int extraHeight = 0;
    bool readsParameters = true;
    bool idlesPlugin = true;
    bool askedToClose = false;

    void resize (int newWidth, int newHeight);
    void movePointer (int x, int y);
};
} // namespace vsthost
