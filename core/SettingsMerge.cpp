/*
 * Finds settings by tag paths matched without case and copies chosen attributes from a source
 * document into a target. Reading takes the first matching child at each level (findFirst).
 * Writing reaches every matching element at each level (findAll) and creates a missing element so
 * the path exists. setAttribute collapses attribute names that differ only in case into one. has
 * and differs only read; put changes only the target.
 */
#include "SettingsMerge.h"

#include "XmlAttributes.h"

namespace
{
const juce::XmlElement* findFirst (const juce::XmlElement& root, const juce::StringArray& path)
{
    // An empty path yields the root itself.
    const auto* element = &root;
    for (const auto& tag : path)
    {
        const juce::XmlElement* found = nullptr;
        for (auto* child : element->getChildIterator())
            if (child->getTagName().equalsIgnoreCase (tag))
            {
                found = child;
                break;
            }
        if (found == nullptr)
            return nullptr;
        element = found;
    }
    return element;
}

// The reader takes the first attribute of a name in any case, and the last
// of repeated elements; every one of them is set, so none speaks otherwise.
juce::Array<juce::XmlElement*> findAll (juce::XmlElement& root, const juce::StringArray& path)
{
    // level holds every element matched so far, one tag at a time, so repeated elements at any
    // depth all get reached.
    juce::Array<juce::XmlElement*> level { &root };
    for (const auto& tag : path)
    {
        juce::Array<juce::XmlElement*> next;
        for (auto* element : level)
            for (auto* child : element->getChildIterator())
                if (child->getTagName().equalsIgnoreCase (tag))
                    next.add (child);
        // With no match, one element is made under the first of the level only. For path {"a","b"}
        // with two a elements and no b, the first a gets a new b.
        if (next.isEmpty())
            next.add (level.getFirst()->createNewChildElement (tag));
        level = next;
    }
    return level;
}

void setAttribute (juce::XmlElement& element, const juce::String& name, const juce::XmlElement& source)
{
    // This collects every spelling of the name present, for example both "Gain" and "GAIN".
    juce::StringArray present;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (element.getAttributeName (i).equalsIgnoreCase (name))
            present.add (element.getAttributeName (i));

    const bool wanted = hasAttributeIgnoringCase (source, name);
    // The first keeps its place (and spelling), so the document keeps its order.
    const int kept = wanted && ! present.isEmpty() ? 1 : 0;
    for (int i = kept; i < present.size(); ++i)
        element.removeAttribute (juce::Identifier (present[i]));

    // When none is present, the entry's own spelling is used.
    if (wanted)
        element.setAttribute (juce::Identifier (present.isEmpty() ? name : present[0]),
                              getAttributeIgnoringCase (source, name));
}
} // namespace

namespace SettingsMerge
{
bool has (const juce::XmlElement& document, const Entry& entry) { return findFirst (document, entry.path) != nullptr; }

bool differs (const juce::XmlElement& a, const juce::XmlElement& b, const Entry& entry)
{
    const auto* first = findFirst (a, entry.path);
    const auto* second = findFirst (b, entry.path);
    // Missing in both reads the same; missing in only one differs.
    if (first == nullptr || second == nullptr)
        return first != second;

    // Presence is compared on its own because a missing attribute and an empty one both read as
    // empty text.
    for (const auto& name : entry.attributes)
        if (hasAttributeIgnoringCase (*first, name) != hasAttributeIgnoringCase (*second, name)
            || getAttributeIgnoringCase (*first, name) != getAttributeIgnoringCase (*second, name))
            return true;
    return false;
}

void put (juce::XmlElement& target, const juce::XmlElement& source, const Entry& entry)
{
    const auto* from = findFirst (source, entry.path);
    // With no source element, the target is left untouched, and no path is made in it either.
    if (from == nullptr)
        return;

    for (auto* element : findAll (target, entry.path))
        for (const auto& name : entry.attributes)
            setAttribute (*element, name, *from);
}
} // namespace SettingsMerge
