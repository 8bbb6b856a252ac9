#pragma once

#include <cstdint>

/** The toolkit's X connection, as the editor window needs it. Everything here
    runs on the message thread, the only thread that uses that connection;
    nothing touches X before the host opens an editor. */
namespace editordisplay
{
/** From now on X errors raised on the message thread no longer reach the
    host's error handler (Xlib's default one ends the process, and a bare
    server without a window manager answers some of the toolkit's requests
    with errors); errors of the host's threads still do. Touches no server.
    Called when the message thread starts, before anything can use X. */
void installErrorFilter();

/** Opens the toolkit's connection to the X server when it is not open yet,
    and makes the toolkit's desktop or has it find the screens again; false
    when there is no server to open it to (nothing is left behind then, and a
    later call tries again). */
bool open();

/** Whether the connection is open. */
bool isOpen();

/** True when the id names a window of the open display that can show
    something (not an input-only one). An id that names nothing raises an X
    error here, which the filter drops. */
bool isDrawableWindow (unsigned long windowId);

/** The size of a window of the open display, and whether it is viewable
    (mapped, and its ancestors too); false when the id names no window. One
    round trip. */
bool getWindowState (unsigned long windowId, int& width, int& height, bool& viewable);

/** Gives a window of the open display this background (0xAARRGGBB, alpha
    unused) and clears it to that: what the host's window shows beside the
    editor when the host makes it larger. */
void setWindowBackground (unsigned long windowId, std::uint32_t argb);

/** Whether a mouse button is held now, as the server sees it; false when
    the connection is not open, or when events that came before the answer
    are still to be handled (a release among them would make the answer
    early). One round trip; the toolkit's idea of the buttons is left as it is. */
bool queryPointerButtons (bool& anyButtonDown);

/** Closes the connection again. Call with no window on the desktop. The
    toolkit's X window system and desktop stay, in the state the toolkit
    gives them without a server, so nothing that asks them makes a
    connection until the next open. */
void close();

/** Has the toolkit handle the events Xlib already holds for the connection.
    The toolkit reads X events only when the connection's socket becomes
    readable; any other call that reads from it (a round trip, a pointer
    query) can move an event into Xlib's queue and leave the socket empty,
    and that event would wait for the next one the server sends. Does no I/O
    when nothing is queued. Call after each step of the message loop. */
void dispatchQueuedEvents();

/** Sends the requests the connection holds to the server now, so the host
    sees the window it is about to place. */
void flush();

/** Once the toolkit has closed its connection: gives the host its error
    handler back, unless another one has been installed since. */
void releaseErrorFilter();
} // namespace editordisplay
