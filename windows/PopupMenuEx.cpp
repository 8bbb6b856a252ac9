/*
 * A menu tree in which each menu owns its items and each item may own a deeper sub-menu. Only the
 * root, made by the public constructor, owns a PopupMenuComponent that shows it. Lookups and tick
 * changes recurse depth first through the sub-menus, and setItemTicked then refreshes the
 * containsTicked marks that the windows use to draw the path to the choice in bold. Choosing an
 * item hides the component first, then tells the listeners from last to first for as long as the
 * menu still exists.
 */
#include "PopupMenuEx.h"

#include "ListenerWalk.h"
#include "PopupMenuExComponent.h"

PopupMenuEx::PopupMenuEx()
    : component (std::make_unique<PopupMenuComponent> (*this))
{
}

PopupMenuEx::PopupMenuEx (int levelOfMenu) : level (levelOfMenu) {}

PopupMenuEx::~PopupMenuEx()
{
    // The component goes before the items because its windows hold references to these menus and
    // pointers to their items.
    component.reset();
    items.clear();
}

void PopupMenuEx::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void PopupMenuEx::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

PopupMenuEx::Item& PopupMenuEx::addItem (int id, const juce::String& itemText, bool enabled)
{
    auto* item = items.add (new Item());
    item->menu = this;
    item->id = id;
    item->text = itemText;
    item->enabled = enabled;
    return *item;
}

PopupMenuEx& PopupMenuEx::addSubMenu (const juce::String& itemText)
{
    auto& item = addItem (0, itemText);
    // A sub-menu is never shown on its own, so it needs no component.
    item.subMenu.reset (new PopupMenuEx (level + 1));
    return *item.subMenu;
}

PopupMenuEx::Item* PopupMenuEx::findItem (int id) const
{
    for (auto* item : items)
    {
        // An item with a sub-menu is searched only inside it, so its own id (0 from addSubMenu)
        // never matches.
        if (item->subMenu != nullptr)
        {
            if (auto* found = item->subMenu->findItem (id))
                return found;
        }
        else if (item->id == id)
        {
            return item;
        }
    }
    return nullptr;
}

juce::String PopupMenuEx::getItemText (int id) const
{
    if (const auto* item = findItem (id))
        return item->text;
    return {};
}

void PopupMenuEx::setItemTicked (int id, bool ticked, bool untickOthers)
{
    for (auto* item : items)
    {
        // untickOthers is passed down, so when it is set every plain item at every depth whose id
        // differs ends up unticked.
        if (item->subMenu != nullptr)
            item->subMenu->setItemTicked (id, ticked, untickOthers);
        else if (item->id == id)
            item->ticked = ticked;
        else if (untickOthers)
            item->ticked = false;
    }
    // The marks are recomputed from the whole tree below. Only the root has a component to
    // repaint, because sub-menus have none.
    updateContainsTicked();
    if (component != nullptr)
        component->repaint();
}

bool PopupMenuEx::updateContainsTicked()
{
    bool anyTicked = false;
    for (auto* item : items)
    {
        if (item->subMenu != nullptr)
        {
            item->containsTicked = item->subMenu->updateContainsTicked();
            anyTicked = anyTicked || item->containsTicked;
        }
        else
        {
            anyTicked = anyTicked || item->ticked;
        }
    }
    return anyTicked;
}

void PopupMenuEx::itemChosen (int id, bool ticked)
{
    if (component != nullptr)
        component->hide();

    // A listener may remove itself, or delete this menu with its owner.
    const juce::WeakReference<PopupMenuEx> self (this);
    // self turns null once a listener deletes this menu, which ends the walk before any later
    // listener is handed a dangling pointer.
    callLastToFirstWhile ([&self] { return self != nullptr; }, listeners,
                          [this, id, ticked] (Listener& l) { l.popupMenuItemSelected (this, id, ticked); });
}
