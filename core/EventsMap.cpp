/*
 * Keeps two maps, names to ids and ids to names, changed only through add and clear, so both hold
 * the same pairs. The XML loader clears them before it reads, and the resource loader passes a
 * parsed embedded table to it.
 */
#include "EventsMap.h"

#include "Resources.h"
#include "TextNumbers.h"
#include "XmlAttributes.h"

// Listed in id order, 1000 to 1010, matching the enum.
const EventsMap::BuiltInEvent EventsMap::builtInEvents[11] = {
    { optionsEvent, "Options" },
    { aboutEvent, "About" },
    { selectNextPresetEvent, "Select next preset" },
    { selectPreviousPresetEvent, "Select previous preset" },
    { browsePresetsEvent, "Browse presets" },
    { savePresetEvent, "Save Preset" },
    { savePresetAsEvent, "Save Preset As" },
    { copyCurrentPresetEvent, "Copy current preset" },
    { pasteCopiedPresetEvent, "Paste copied preset" },
    { storeCurrentPresetEvent, "Store current preset" },
    { toggleMidiLearnEvent, "Toggle Midi Learn" },
};

void EventsMap::clear()
{
    idsByName.clear();
    namesById.clear();
}

bool EventsMap::add (int id, const juce::String& name)
{
    // Both maps are checked before either changes, so they stay paired: with 1000 mapped to
    // "Options", adding 1000 under another name, or another id as "Options", returns false.
    if (namesById.count (id) != 0 || idsByName.count (name) != 0)
        return false;
    namesById.emplace (id, name);
    idsByName.emplace (name, id);
    return true;
}

juce::String EventsMap::getName (int id) const
{
    const auto found = namesById.find (id);
    return found == namesById.end() ? juce::String() : found->second;
}

int EventsMap::getId (const juce::String& name) const
{
    const auto found = idsByName.find (name);
    return found == idsByName.end() ? -1 : found->second;
}

juce::String EventsMap::getDisplayName (int id) const
{
    const juce::String name = getName (id);
    if (name.isEmpty())
        return {};
    // Only the first character keeps a capital: "Save Preset As" shows as "Save preset as".
    return name.substring (0, 1).toUpperCase() + name.substring (1).toLowerCase();
}

void EventsMap::loadFromXml (const juce::XmlElement& element)
{
    // Cleared before the root is checked, so a document with another root leaves the map empty
    // rather than unchanged.
    clear();
    if (! element.getTagName().equalsIgnoreCase ("EventsMap"))
        return;

    for (auto* event : element.getChildIterator())
        if (event->getTagName().equalsIgnoreCase ("event"))
            add (getLeadingInteger (getAttributeIgnoringCase (*event, "uid")), getAttributeIgnoringCase (*event, "name"));
}

void EventsMap::loadFromResource (const juce::String& resourceName)
{
    if (auto root = juce::parseXML (getResourceString (resourceName)))
        loadFromXml (*root);
}
