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

/** The modifier bit (Mod1Mask...) that the server's Alt key sets; 0 when none does. */
unsigned int altMask (::Display* display)
{
    const auto alt = XKeysymToKeycode (display, XK_Alt_L);
    auto* map = XGetModifierMapping (display);
    if (map == nullptr || alt == 0)
        return 0;
    unsigned int mask = 0;
    for (int modifier = Mod1MapIndex; modifier <= Mod5MapIndex && mask == 0; ++modifier)
        for (int i = 0; i < map->max_keypermod; ++i)
            if (map->modifiermap[modifier * map->max_keypermod + i] == alt)
                mask = 1u << modifier;
    XFreeModifiermap (map);
    return mask;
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

    // Another editor of ours in the same window takes its own keys; this
    // editor's own window having them is the host's window having them.
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (auto* other = juce::ComponentPeer::getPeer (i))
            if (const auto window = (::Window) other->getNativeHandle();
                std::find (own.begin(), own.end(), window) == own.end()
                && std::find (focused.begin(), focused.end(), window) != focused.end())
                return false;
    return true;
}

void takeKeyModifiersFromTheServer()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return;

    juce::XWindowSystemUtilities::ScopedXLock xLock;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int state = 0;
    if (XQueryPointer (display, DefaultRootWindow (display), &root, &child, &rootX, &rootY, &x, &y, &state) == False)
        return;
    const auto alt = altMask (display);
    int held = 0;
    if ((state & ShiftMask) != 0)
        held |= juce::ModifierKeys::shiftModifier;
    if ((state & ControlMask) != 0)
        held |= juce::ModifierKeys::ctrlModifier;
    if (alt != 0 && (state & alt) != 0)
        held |= juce::ModifierKeys::altModifier;
    // The mouse buttons stay as the toolkit has them: its drags follow its own events.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withOnlyMouseButtons().withFlags (held);
}
} // namespace hostfocus
