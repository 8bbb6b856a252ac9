#pragma once

#include <juce_core/juce_core.h>

#include <map>

/** Two-way table of named events: skinned controls raise events by name,
    the editor and the processor act on integer ids. Each id and each name
    occurs once; the first pair added wins a conflict.

    Filled while the processor is built, read only afterwards (message
    thread); no lock. */
class EventsMap
{
public:
    /** Built-in event ids; the processor base adds them after the optional
        embedded table, in this order. */
    enum BuiltInEventId
    {
        optionsEvent = 1000,
        aboutEvent = 1001,
        selectNextPresetEvent = 1002,
        selectPreviousPresetEvent = 1003,
        browsePresetsEvent = 1004,
        savePresetEvent = 1005,
        savePresetAsEvent = 1006,
        copyCurrentPresetEvent = 1007,
        pasteCopiedPresetEvent = 1008,
        storeCurrentPresetEvent = 1009,
        toggleMidiLearnEvent = 1010
    };

    struct BuiltInEvent
    {
        int id;
        const char* name;
    };

    /** The built-in events in the order of their ids. */
    static const BuiltInEvent builtInEvents[11];

    EventsMap() = default;

    void clear();

    /** False, and nothing changes, when the id or the name is present. */
    bool add (int id, const juce::String& name);

    /** Empty text when the id is unknown. */
    juce::String getName (int id) const;
    /** -1 when the name is unknown; names match exactly. */
    int getId (const juce::String& name) const;
    /** The name with its first character upper-cased and the rest
        lower-cased ("Toggle midi learn"); empty when the id is unknown. */
    juce::String getDisplayName (int id) const;

    /** Clears, then adds the "event" children of an "EventsMap" root. */
    void loadFromXml (const juce::XmlElement& element);
    /** Parses the embedded XML resource; missing or unparsable: no change. */
    void loadFromResource (const juce::String& resourceName);

private:
    std::map<juce::String, int> idsByName;
    std::map<int, juce::String> namesById;
};
