#pragma once

// What a plug-in's saved state says of its preset bank.

#include "VstTestSupport.h"

#include <juce_core/juce_core.h>

namespace vsttest
{
/** The bank's preset names in order, from the plug-in's saved state. */
inline juce::StringArray savedPresetNames (vsthost::Plugin& plugin)
{
    juce::StringArray names;
    const auto state = juce::parseXML (juce::String (blobText (plugin.getChunk (false))));
    auto* presets = state != nullptr ? state->getChildByName ("PresetsState") : nullptr;
    if (auto* bank = presets != nullptr ? presets->getChildByName ("PresetBank") : nullptr)
        for (auto* group : bank->getChildIterator())
            for (auto* preset : group->getChildWithTagNameIterator ("Preset"))
                names.add (preset->getStringAttribute ("name"));
    return names;
}
} // namespace vsttest
