#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The first component of this type below root, depth first, that matches:
    for reaching into a toolkit widget whose children it does not name. */
template <typename Type>
Type* findDescendant (juce::Component& root, const std::function<bool (Type&)>& matches = {})
{
    for (auto* child : root.getChildren())
    {
        if (auto* typed = dynamic_cast<Type*> (child))
            if (! matches || matches (*typed))
                return typed;
        if (auto* found = findDescendant<Type> (*child, matches))
            return found;
    }
    return nullptr;
}
