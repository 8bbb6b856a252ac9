/*
 * Keeps the open levels of one root menu. A Window's hover or click calls requestLevel, which
 * shows the level at once or leaves it pending behind the timer. showMenu then trims windows down
 * to that level, and openWindow appends a Window for it. windows holds at most one Window per
 * level in level order, root first. closeLastWindow never removes the root's Window, and
 * currentMenu always follows the last Window. Every show or hide resets this state through
 * pseudoModalVisibilityChanged.
 */
#include "PopupMenuExComponent.h"

#include "PopupMenuExWindow.h"

PopupMenuEx::PopupMenuComponent::PopupMenuComponent (PopupMenuEx& rootMenu) : owner (rootMenu) {}

PopupMenuEx::PopupMenuComponent::~PopupMenuComponent()
{
    // Stopping the timer first means no pending level can open while the windows are being torn
    // down.
    stopTimer();
    // The children are detached before the owned windows are deleted.
    removeAllChildren();
    windows.clear();
}

void PopupMenuEx::PopupMenuComponent::updatePosition()
{
    auto& covering = getCoveringWindow();
    setBounds (0, 0, covering.getWidth(), covering.getHeight());
}

void PopupMenuEx::PopupMenuComponent::pseudoModalVisibilityChanged()
{
    // Runs inside a window's own click when an item is chosen: that window
    // is deleted here, and its handler touches nothing after the choice.
    removeAllChildren();
    windows.clear();
    pendingMenu = nullptr;
    currentMenu = nullptr;

    if (getCoveringWindow().isVisible())
    {
        // The root is opened directly: the pending menu and position are set, then timerCallback
        // runs showMenu at once instead of waiting for the delay.
        pendingMenu = &owner;
        pendingPosition = getShowPosition();
        timerCallback();
    }
    else
    {
        stopTimer();
    }
}

void PopupMenuEx::PopupMenuComponent::mouseDown (const juce::MouseEvent&)
{
    hide();
}

void PopupMenuEx::PopupMenuComponent::timerCallback()
{
    stopTimer();
    showMenu (pendingMenu);
}

void PopupMenuEx::PopupMenuComponent::requestLevel (PopupMenuEx* menu, juce::Point<int> position, bool immediately)
{
    pendingMenu = menu;
    pendingPosition = position;
    // A request for the level already last opened only drops any pending one. For example, if the
    // mouse leaves a sub-menu item for a plain root item before the delay ends, the root's own
    // request matches currentMenu and the sub-menu never opens.
    if (pendingMenu == currentMenu)
        stopTimer();
    else if (immediately)
        timerCallback();
    else
        startTimer (hoverDelayMilliseconds);
}

void PopupMenuEx::PopupMenuComponent::showMenu (PopupMenuEx* menu)
{
    if (menu == nullptr)
        return;

    // Closes the windows deeper than menu's level, so levels 0, 1 and 2 become 0 and 1 for a level
    // 1 menu. The size check ends the loop if closeLastWindow refused, which happens only for the
    // root's Window.
    while (! windows.isEmpty() && windows.getLast()->getMenu().getLevel() > menu->getLevel())
    {
        const int before = windows.size();
        closeLastWindow();
        if (windows.size() == before)
            break; // the root level stays
    }

    // After the loop, a Window of the same level can only be the last one. Closing it replaces a
    // sibling sub-menu with the one asked for.
    for (auto* window : windows)
    {
        if (window->getMenu().getLevel() == menu->getLevel() && &window->getMenu() != menu)
        {
            closeLastWindow();
            break;
        }
    }

    // The level is already the last one open, so repeated hovers do not stack duplicate windows.
    if (! windows.isEmpty() && &windows.getLast()->getMenu() == menu)
        return;

    openWindow (menu);
}

void PopupMenuEx::PopupMenuComponent::openWindow (PopupMenuEx* menu)
{
    auto* window = windows.add (new Window (*this, *menu));
    window->setLookAndFeel (&getLookAndFeel());
    // The window was sized in its constructor, so fitWindow can clamp it by its real width and
    // height.
    window->setTopLeftPosition (fitWindow (*window, pendingPosition));
    addAndMakeVisible (window);
    window->toFront (false);
    currentMenu = menu;
}

juce::Point<int> PopupMenuEx::PopupMenuComponent::fitWindow (Window& window, juce::Point<int> position)
{
    // The area this component covers; it may take that size only after the
    // root level opened. Without a covering window there is nothing to keep to.
    const auto area = getCoveringWindow().getLocalBounds();
    if (area.isEmpty())
        return position;
    window.setMaximumHeight (area.getHeight());
    // With an area from 0 to 400 wide and a window 120 wide, x may range from 0 to 280, so a
    // requested 350 becomes 280. jmax keeps the range valid when the window is wider than the
    // area, pinning it at the area's left or top.
    return { juce::jlimit (area.getX(), juce::jmax (area.getX(), area.getRight() - window.getWidth()), position.x),
             juce::jlimit (area.getY(), juce::jmax (area.getY(), area.getBottom() - window.getHeight()), position.y) };
}

void PopupMenuEx::PopupMenuComponent::closeLastWindow()
{
    // The root's Window is left alone here; it goes only when the menu is hidden and all windows
    // are cleared.
    if (auto* last = windows.getLast(); last != nullptr && &last->getMenu() != &owner)
    {
        removeChildComponent (last);
        windows.removeLast();
    }
    // currentMenu is set again even when nothing was removed, so it always names the last Window's
    // menu.
    currentMenu = windows.isEmpty() ? nullptr : &windows.getLast()->getMenu();
}
