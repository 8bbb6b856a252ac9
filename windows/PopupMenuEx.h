#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A nested menu drawn by the framework inside the editor (no window of
    the operating system): its PopupMenuComponent covers the editor while
    the menu is shown and opens one Window per level. Choosing a plain item
    at any level closes the menu and reports the item through the root menu.
    Message thread only. */
class PopupMenuEx
{
public:
    class PopupMenuComponent;
    class Window;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** menu is always the root menu, whatever level the item sits at;
            called after the menu has closed. */
        virtual void popupMenuItemSelected (PopupMenuEx* menu, int itemId, bool itemTicked) = 0;
    };

    /** One entry, owned by the menu that lists it. */
    struct Item
    {
        PopupMenuEx* menu = nullptr; // the menu listing it
        int id = 0;
        juce::String text;
        bool ticked = false;
        bool enabled = true;
        bool containsTicked = false; // items with a sub-menu only: a tick somewhere inside
        std::unique_ptr<PopupMenuEx> subMenu;
    };

    /** A root menu (level 0) with its component. */
    PopupMenuEx();
    virtual ~PopupMenuEx();

    /** Null and present listeners are ignored. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Appends a plain item; it starts unticked. */
    Item& addItem (int id, const juce::String& text, bool enabled = true);
    /** Appends an item opening a new, empty sub-menu one level deeper, and
        returns that sub-menu for filling. */
    PopupMenuEx& addSubMenu (const juce::String& text);

    int getNumItems() const noexcept { return items.size(); }
    /** Null when the index is out of range. */
    Item* getItem (int index) const noexcept { return items[index]; }
    int getLevel() const noexcept { return level; }

    /** The first plain item with that id, depth first in display order;
        null when none. */
    Item* findItem (int id) const;
    /** The found item's text, or empty. */
    juce::String getItemText (int id) const;
    /** Ticks or unticks the plain items with that id at every depth,
        unticking every other plain item when untickOthers is set. */
    void setItemTicked (int id, bool ticked, bool untickOthers);
    /** Whether any item at any depth is ticked; marks each item with a
        sub-menu accordingly. */
    bool updateContainsTicked();

    /** Called on the root menu when a plain item was clicked: closes the
        menu, then tells the listeners, last added first. */
    void itemChosen (int id, bool ticked);

    /** Null for a sub-menu: only the root menu is ever shown. */
    PopupMenuComponent* getComponent() const noexcept { return component.get(); }

private:
    explicit PopupMenuEx (int levelOfMenu);

    juce::Array<Listener*> listeners;
    juce::String text; // carried, never used
    int level = 0;
    juce::OwnedArray<Item> items;
    // Declared last: a menu loses its component before its items.
    std::unique_ptr<PopupMenuComponent> component;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PopupMenuEx)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupMenuEx)
};
