// The toolkit's X window system declarations, as its own plug-in wrappers use them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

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
    auto* windowSystem = juce::XWindowSystem::getInstance();
    return windowSystem != nullptr && windowSystem->isX11Available() && windowSystem->getDisplay() != nullptr;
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
