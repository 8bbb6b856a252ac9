// The toolkit's X window system declarations, as its own plug-in wrappers use them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "EditorDisplay.h"
#include "EffectStartup.h"

#include <atomic>

namespace juce
{
// The toolkit resolves typefaces through this hook; its look and feel points
// it at the desktop's default look and feel.
using GetTypefaceForFont = Typeface::Ptr (*) (const Font&);
extern GetTypefaceForFont juce_getTypefaceForFont;
} // namespace juce

namespace
{
// The toolkit's typeface hook while the display is closed (message thread).
juce::GetTypefaceForFont parkedTypefaceHook = nullptr;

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

    auto* windowSystem = juce::XWindowSystem::getInstance();
    if (windowSystem == nullptr || ! windowSystem->isX11Available() || windowSystem->getDisplay() == nullptr)
    {
        // Nothing half open stays behind: the next editor tries again.
        juce::XWindowSystem::deleteInstance();
        return false;
    }

    if (parkedTypefaceHook != nullptr && juce::juce_getTypefaceForFont == nullptr)
        juce::juce_getTypefaceForFont = parkedTypefaceHook;
    parkedTypefaceHook = nullptr;
    juce::Desktop::getInstance();
    return true;
}

bool isOpen()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr && windowSystem->getDisplay() != nullptr;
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

void close()
{
    if (juce::XWindowSystem::getInstanceWithoutCreating() == nullptr && juce::Desktop::instance == nullptr)
        return;

    // The desktop first: its settings watcher and mouse sources use the window
    // system. Its destructor is private (built without access checks here).
    delete juce::Desktop::instance;
    juce::XWindowSystem::deleteInstance();

    if (juce::juce_getTypefaceForFont != nullptr)
        parkedTypefaceHook = juce::juce_getTypefaceForFont;
    juce::juce_getTypefaceForFont = nullptr;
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
