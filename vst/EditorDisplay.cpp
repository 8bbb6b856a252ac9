// The toolkit's X window system declarations, as its own plug-in wrappers use them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
// The toolkit's hook that runs its callback for a descriptor (its VST3 wrapper uses it).
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include "EditorDisplay.h"
#include "EffectStartup.h"

#include <atomic>

namespace
{
// The handler that was there before ours; ours passes errors of other threads to it.
std::atomic<XErrorHandler> hostErrorHandler { nullptr };
bool filterInstalled = false; // message thread only

int filterErrors (::Display* display, XErrorEvent* event)
{
    // The toolkit's connection is used on the message thread alone, and that
    // thread never uses the host's: an error reported here is ours to drop.
    if (isMessageThread())
        return 0;
    const auto previous = hostErrorHandler.load();
    return previous != nullptr ? previous (display, event) : 0;
}
} // namespace

namespace editordisplay
{
void installErrorFilter()
{
    if (! filterInstalled)
    {
        hostErrorHandler = XSetErrorHandler (filterErrors);
        filterInstalled = true;
    }
}

bool open()
{
    if (isOpen())
        return true;

    // Made once; it connects as it is made. One disconnected before (or that
    // found no server then) connects again the way it did.
    const bool made = juce::XWindowSystem::getInstanceWithoutCreating() != nullptr;
    auto* windowSystem = juce::XWindowSystem::getInstance();
    if (made && windowSystem->getDisplay() == nullptr)
    {
        windowSystem->xIsAvailable = juce::X11Symbols::getInstance()->loadAllSymbols();
        if (windowSystem->xIsAvailable && ! windowSystem->initialiseXDisplay())
        {
            // Connected but unusable (no visual it can draw with): closed again.
            if (windowSystem->display != nullptr)
                windowSystem->destroyXDisplay();
            windowSystem->xIsAvailable = false;
        }
        if (! windowSystem->xIsAvailable)
            juce::X11Symbols::deleteInstance();
    }
    if (! isOpen())
        return false;

    // A desktop kept from an earlier connection learns the screens again.
    const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()).refresh();
    return true;
}

bool isOpen()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr && windowSystem->isX11Available() && windowSystem->getDisplay() != nullptr;
}

bool isDrawableWindow (unsigned long windowId)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr || windowId == 0)
        return false;

    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display, (::Window) windowId, &attributes) == 0)
        return false;
    return attributes.c_class != InputOnly;
}

bool getWindowState (unsigned long windowId, int& width, int& height, bool& viewable)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr || windowId == 0)
        return false;

    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display, (::Window) windowId, &attributes) == 0)
        return false;
    width = attributes.width;
    height = attributes.height;
    viewable = attributes.map_state == IsViewable;
    return true;
}

void setWindowBackground (unsigned long windowId, std::uint32_t argb)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr || windowId == 0)
        return;

    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display, (::Window) windowId, &attributes) == 0)
        return;
    XColor colour {};
    colour.red = (unsigned short) (((argb >> 16) & 0xff) * 257);
    colour.green = (unsigned short) (((argb >> 8) & 0xff) * 257);
    colour.blue = (unsigned short) ((argb & 0xff) * 257);
    colour.flags = DoRed | DoGreen | DoBlue;
    const auto colourmap = attributes.colormap != None ? attributes.colormap : DefaultColormapOfScreen (attributes.screen);
    if (XAllocColor (display, colourmap, &colour) == 0)
        return;
    XSetWindowBackground (display, (::Window) windowId, colour.pixel);
    XClearWindow (display, (::Window) windowId);
}

bool queryPointerButtons (bool& anyButtonDown)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return false;

    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    if (XQueryPointer (display, DefaultRootWindow (display), &root, &child, &rootX, &rootY, &x, &y, &mask) == False)
        return false;
    // The server sent the events before its answer: one still to be handled
    // here may be the release itself, so the answer tells nothing yet.
    if (XEventsQueued (display, QueuedAlready) > 0)
        return false;
    anyButtonDown = (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
    return true;
}

void close()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr || ! windowSystem->isX11Available())
        return;

    // Whatever of ours is still on the desktop (a menu open as its editor's
    // window went) leaves it first: its repaints would draw on a closed
    // connection.
    juce::PopupMenu::dismissAllActiveMenus();
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer (i))
            peer->getComponent().removeFromDesktop();

    // The window system stays, as the toolkit leaves it when it finds no
    // server: everything that asks it later (the mouse position when a
    // viewport goes, a cursor freed with its component, the desktop made for
    // a look and feel) gets the toolkit's no-X answers instead of a new
    // connection.
    windowSystem->xSettings.reset();
    windowSystem->destroyXDisplay();
    windowSystem->xIsAvailable = false;
    juce::X11Symbols::deleteInstance();
}

void dispatchQueuedEvents()
{
    if (! isOpen())
        return;
    auto* display = juce::XWindowSystem::getInstanceWithoutCreating()->getDisplay();

    int queued = 0;
    {
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        queued = XEventsQueued (display, QueuedAlready);
    }
    // The toolkit's own reader for the connection: it takes events until
    // none is left, so the loop then sleeps with an empty queue.
    if (queued > 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (ConnectionNumber (display));
}

void flush()
{
    if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating())
        if (auto* display = windowSystem->getDisplay())
            XFlush (display);
}

void releaseErrorFilter()
{
    if (! filterInstalled)
        return;
    filterInstalled = false;

    const auto current = XSetErrorHandler (hostErrorHandler.load());
    if (current != filterErrors)
        XSetErrorHandler (current); // the host's newer handler stays
    hostErrorHandler = nullptr;
}
} // namespace editordisplay
