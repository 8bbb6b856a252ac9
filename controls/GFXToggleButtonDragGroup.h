#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

class GFXToggleButton;

/** Named groups of toggle buttons that one sideways drag switches together:
    a press on a member records where it began, the member's click records
    the state it took, and each drag step gives that state to every member
    whose left or right edge lies between the press and the mouse.

    A group belongs to one editor (the component that built its toggles), so
    two plug-in instances with same-named groups never switch each other's
    toggles. Members are borrowed and leave their group when they die; a
    group without members is dropped.

    One registry per process, deleted when the toolkit shuts down. Only its
    creation is locked; everything else runs on the message thread. */
class GFXToggleButtonDragGroup : private juce::DeletedAtShutdown
{
public:
    /** A group: the editor its toggles sit in (compared, never used) and
        its name. */
    struct Key
    {
        const juce::Component* editor = nullptr;
        juce::String name;

        bool operator< (const Key& other) const noexcept
        {
            if (editor != other.editor)
                return std::less<const juce::Component*>() (editor, other.editor);
            return name < other.name;
        }
    };

    GFXToggleButtonDragGroup() = default;
    ~GFXToggleButtonDragGroup() override;

    // Created on first use under the toolkit's singleton lock; a creation
    // re-entered on the same thread answers null.
    JUCE_DECLARE_SINGLETON (GFXToggleButtonDragGroup, false)

    /** Creates the group when new and appends the button unless present. */
    void addButton (const Key& key, GFXToggleButton* button);
    /** Takes the button out of the group; the group goes with its last member. */
    void removeButton (const Key& key, GFXToggleButton* button);

    /** Screen position of the last press on a member. */
    void setPressPosition (const Key& key, int x, int y);
    /** The state a drag applies: the one a member took at its last click. */
    void setState (const Key& key, bool state);

    /** Switches the members whose left or right edge lies between the press
        and x (screen coordinates) to the group's state, each as a user
        change. Only horizontal positions count. */
    void dragTo (const Key& key, int x, int y);

    int getNumMembers (const Key& key) const;
    bool getState (const Key& key) const;

private:
    struct Entry
    {
        juce::Array<GFXToggleButton*> members;
        int pressX = 0;
        int pressY = 0;
        bool state = false;
    };

    Entry* findEntry (const Key& key);
    const Entry* findEntry (const Key& key) const;

    std::map<Key, Entry> groups;

    JUCE_DECLARE_NON_COPYABLE (GFXToggleButtonDragGroup)
};
