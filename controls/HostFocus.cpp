// The toolkit's X window system declarations, as its own plug-in wrappers use them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "HostFocus.h"

#include <algorithm>
#include <vector>

namespace
{
/** window and its ancestors up to the root's child, innermost first; empty
    when window is no window or the root itself. */
std::vector<::Window> withAncestors (::Display* display, ::Window window)
{
    std::vector<::Window> chain;
    while (window != 0)
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return {};
        if (children != nullptr)
            XFree (children);
        if (window == root)
            break;
        chain.push_back (window);
        window = parent == root ? 0 : parent;
    }
    return chain;
}
} // namespace

namespace hostfocus
{
bool isInTheWindowOf (const juce::Component& component)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    auto* peer = component.getPeer();
    if (display == nullptr || peer == nullptr)
        return false;

    juce::XWindowSystemUtilities::ScopedXLock xLock;
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus (display, &focus, &revert);
    if (focus == None || focus == PointerRoot)
        return false;

    // GTK hosts give the focus to a small window of their own beside the
    // one they hold the editor in: the top-level window is compared.
    const auto focused = withAncestors (display, focus);
    const auto own = withAncestors (display, (::Window) peer->getNativeHandle());
    if (focused.empty() || own.empty() || focused.back() != own.back())
        return false;

    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (auto* other = juce::ComponentPeer::getPeer (i))
            if (std::find (focused.begin(), focused.end(), (::Window) other->getNativeHandle()) != focused.end())
                return false;
    return true;
}
} // namespace hostfocus
