#pragma once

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
    and the toolkit's desktop with it; false when there is no server to open
    it to (nothing is left behind then, and a later call tries again). */
bool open();

/** Whether the connection is open. */
bool isOpen();

/** True when the id names a window of the open display that can show
    something (not an input-only one). An id that names nothing raises an X
    error here, which the filter drops. */
bool isDrawableWindow (unsigned long windowId);

/** Closes the connection again: deletes the toolkit's desktop and its X
    window system (which own the connection, its settings watcher and its
    cursors). Call with no window on the desktop. Until the next open, text
    is measured with the system's faces rather than through the desktop's
    look and feel, which would make the desktop again. */
void close();

/** Sends the requests the connection holds to the server now, so the host
    sees the window it is about to place. */
void flush();

/** Once the toolkit has closed its connection: gives the host its error
    handler back, unless another one has been installed since. */
void releaseErrorFilter();
} // namespace editordisplay
