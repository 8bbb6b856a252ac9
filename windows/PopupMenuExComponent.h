#pragma once

#include "PopupMenuEx.h"
#include "PseudoModalComponent.h"

/** Shows a root menu: covers the whole covering window, so that a click
    outside the menu's windows lands here and closes it, and keeps one
    Window per open level, the root level first. A level opens at once when
    its item is clicked and after a short rest of the mouse when it is
    hovered. Message thread only. */
class PopupMenuEx::PopupMenuComponent : public PseudoModalComponent,
                                        public juce::Timer
{
public:
    /** How long the mouse rests on an item before its level opens or the
        deeper levels close. */
    static constexpr int hoverDelayMilliseconds = 100;

    explicit PopupMenuComponent (PopupMenuEx& rootMenu);
    ~PopupMenuComponent() override;

    /** Closes the deeper levels and any other menu of menu's level, then
        opens menu's level at the pending position unless it is the last one
        open. */
    void showMenu (PopupMenuEx* menu);
    /** A new Window for menu at the pending position, topmost, moved and
        limited in height so that it lies inside this component (the
        editor): a taller menu scrolls. */
    void openWindow (PopupMenuEx* menu);
    /** Closes the last level unless it is the root's. */
    void closeLastWindow();

    /** Asks for menu's level at position (this component's coordinates):
        at once, or after the hover delay, restarted by every call; nothing
        is pending when menu is the level last opened. */
    void requestLevel (PopupMenuEx* menu, juce::Point<int> position, bool immediately);

    PopupMenuEx& getRootMenu() const noexcept { return owner; }
    int getNumWindows() const noexcept { return windows.size(); }
    /** Null when the index is out of range. */
    Window* getWindow (int index) const noexcept { return windows[index]; }
    PopupMenuEx* getCurrentMenu() const noexcept { return currentMenu; }

    /** Covers the whole covering window. */
    void updatePosition() override;
    /** Every show or hide starts from no open level; a show opens the root
        level at the point given to showAt. */
    void pseudoModalVisibilityChanged() override;
    /** A click outside every window closes the menu; nobody is told. */
    void mouseDown (const juce::MouseEvent& event) override;
    /** Opens the pending level. */
    void timerCallback() override;

private:
    /** Limits the window's height to this component's and returns where it
        lies inside this component, as near the position as it can. */
    juce::Point<int> fitWindow (Window& window, juce::Point<int> position);

    juce::OwnedArray<Window> windows;
    PopupMenuEx& owner;
    PopupMenuEx* pendingMenu = nullptr;
    PopupMenuEx* currentMenu = nullptr;
    juce::Point<int> pendingPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupMenuComponent)
};
