/*
 * Keeps one map from (editor, name) keys to groups of borrowed toggle pointers. Each group also
 * holds its press position and the last clicked state. Toggles fill it through addButton and
 * removeButton, and mouseDown feeds setPressPosition. A click feeds setState, and each drag step
 * calls dragTo, which switches members through GFXToggleButton::switchByUser.
 */
#include "GFXToggleButtonDragGroup.h"

#include "GFXToggleButton.h"

JUCE_IMPLEMENT_SINGLETON (GFXToggleButtonDragGroup)

GFXToggleButtonDragGroup::~GFXToggleButtonDragGroup()
{
    // Clearing the instance pointer makes later lookups that do not create the registry answer
    // null.
    groups.clear();
    clearSingletonInstance();
}

void GFXToggleButtonDragGroup::addButton (const Key& key, GFXToggleButton* button)
{
    // A null button neither joins nor creates a group.
    if (button != nullptr)
        groups[key].members.addIfNotAlreadyThere (button);
}

void GFXToggleButtonDragGroup::removeButton (const Key& key, GFXToggleButton* button)
{
    const auto found = groups.find (key);
    if (found == groups.end())
        return;
    // Every copy of the pointer goes, and an empty group is erased so no entry outlives its
    // members.
    found->second.members.removeAllInstancesOf (button);
    if (found->second.members.isEmpty())
        groups.erase (found);
}

void GFXToggleButtonDragGroup::setPressPosition (const Key& key, int x, int y)
{
    // A key with no group ignores the position.
    if (auto* entry = findEntry (key))
    {
        entry->pressX = x;
        entry->pressY = y;
    }
}

void GFXToggleButtonDragGroup::setState (const Key& key, bool state)
{
    if (auto* entry = findEntry (key))
        entry->state = state;
}

void GFXToggleButtonDragGroup::dragTo (const Key& key, int x, int)
{
    const auto* entry = findEntry (key);
    if (entry == nullptr || entry->members.isEmpty())
        return;

    // Example: press at x 100, mouse at 250. A member spanning 120 to 159 switches, while one
    // spanning 80 to 300 has neither edge in 100..250 and keeps its state.
    const int lo = juce::jmin (entry->pressX, x);
    const int hi = juce::jmax (entry->pressX, x);
    // Read once before the walk, so every member gets the same state.
    const bool state = entry->state;

    // A switched member tells its listeners, which may delete toggles or
    // change the group: walk a copy and ask again before each member.
    const auto members = entry->members;
    for (auto* member : members)
    {
        const auto* current = findEntry (key);
        if (current == nullptr)
            return;
        if (! current->members.contains (member))
            continue;

        const int left = member->getScreenX();
        // right is the last pixel column inside the member.
        const int right = left + member->getWidth() - 1;
        const auto between = [lo, hi] (int edge) { return edge >= lo && edge <= hi; };
        // A member spanning the whole range keeps its state.
        if (between (left) || between (right))
            member->switchByUser (state);
    }
}

int GFXToggleButtonDragGroup::getNumMembers (const Key& key) const
{
    const auto* entry = findEntry (key);
    return entry != nullptr ? entry->members.size() : 0;
}

bool GFXToggleButtonDragGroup::getState (const Key& key) const
{
    const auto* entry = findEntry (key);
    // An unknown group reads as off.
    return entry != nullptr && entry->state;
}

GFXToggleButtonDragGroup::Entry* GFXToggleButtonDragGroup::findEntry (const Key& key)
{
    const auto found = groups.find (key);
    return found != groups.end() ? &found->second : nullptr;
}

const GFXToggleButtonDragGroup::Entry* GFXToggleButtonDragGroup::findEntry (const Key& key) const
{
    const auto found = groups.find (key);
    return found != groups.end() ? &found->second : nullptr;
}
