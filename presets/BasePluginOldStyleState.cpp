// The plug-in state, the program state and the user settings of the preset layer.
#include "BasePluginOldStyle.h"

#include "PresetXml.h"

namespace
{
// Indexed by DefaultPresetsMode, so the order must match the enum's values 0, 1 and 2.
const char* const presetsModeWords[] = { "factoryPresets", "clearPresets", "userDefinedPresets" };
// noMappingWord and userMapWord are compared with case by restoreMidiCCMapSettings.
const char* const noMappingWord = "noMapping";
const char* const userMapWord = "userDefinedMidiCCMap";
// onDemandWord, automaticWord, normalWord and silentWord are compared ignoring case and written as
// spelled here.
const char* const onDemandWord = "onDemand";
const char* const automaticWord = "automatic";
const char* const normalWord = "normal";
const char* const silentWord = "silent";
} // namespace

//==============================================================================
// Plug-in state: parameters, then the bank with the current preset, then the MIDI map.

std::unique_ptr<juce::XmlElement> BasePluginOldStyle::createPluginStateXml()
{
    // Children are written parameters, then presets, then map; restorePluginState handles them in
    // document order, so the live values are set before the bank is loaded and its preset only
    // selected.
    auto state = createSettingsXml ("PluginState");

    if (auto parametersState = createParametersStateXml())
        state->addChildElement (parametersState.release());
    if (auto presetsState = createPresetsStateXml())
        state->addChildElement (presetsState.release());
    if (auto map = getMidiControl().createXml())
        state->addChildElement (map.release());

    return state;
}

bool BasePluginOldStyle::isPluginStateXml (const juce::XmlElement& element)
{
    // The base check runs first; only then is each bank inside a PresetsState counted.
    if (! BasePlugin::isPluginStateXml (element))
        return false;

    // A state whose bank is beyond bounds is refused whole, so nothing of it
    // (parameters, map, the effect layer's quality) is half restored.
    for (auto* child : element.getChildIterator())
        if (isPresetsStateXml (*child))
            for (auto* bank : child->getChildIterator())
                if (isPresetBankXml (*bank) && ! isBankWithinBounds (*bank))
                    return false;

    return true;
}

void BasePluginOldStyle::restorePluginState (const juce::XmlElement& element)
{
    if (! isPluginStateXml (element))
        return;

    // Children matching none of the three tests are ignored; each match is restored in the order
    // it appears.
    auto& midiControl = getMidiControl();
    for (auto* child : element.getChildIterator())
    {
        if (isParametersStateXml (*child))
            restoreParametersState (*child);
        else if (isPresetsStateXml (*child))
            restorePresetsState (*child);
        else if (midiControl.isMapElement (*child))
            midiControl.loadFromXml (*child);
    }
}

bool BasePluginOldStyle::isParametersStateXml (const juce::XmlElement& element) const
{
    return PresetXml::hasTag (element, "ParametersState");
}

// Unlike loadPresetFromXml, no id limit applies here: any parameter the manager finds by name is
// set, hidden or not presetable ones included.
void BasePluginOldStyle::readNamedValues (const juce::XmlElement& element)
{
    auto& manager = getParameterManager();
    for (auto* param : element.getChildIterator())
    {
        if (! PresetXml::hasTag (*param, "param"))
            continue;

        // Values that are not finite are replaced by the helper before they reach
        // setNormalisedValue.
        const auto value = PresetXml::getFiniteFloatAttribute (*param, "value");
        if (auto* parameter = manager.getParameterByName (PresetXml::getAttribute (*param, "name")))
            manager.setNormalisedValue (parameter->getIndex(), value);
    }
}

void BasePluginOldStyle::restoreParametersState (const juce::XmlElement& element)
{
    if (isParametersStateXml (element))
        readNamedValues (element);
}

std::unique_ptr<juce::XmlElement> BasePluginOldStyle::createParametersStateXml()
{
    // Covers ids 0 to numStateParameters - 1, which may be more than the presetable ones.
    auto element = std::make_unique<juce::XmlElement> ("ParametersState");
    auto& manager = getParameterManager();

    // Live values with all nine digits, not the six-decimal preset rounding.
    for (int id = 0; id < numStateParameters; ++id)
    {
        auto* param = element->createNewChildElement ("param");
        param->setAttribute ("name", manager.getName (id));
        param->setAttribute ("value", PresetXml::formatNumber (manager.getValue (id)));
    }

    return element;
}

bool BasePluginOldStyle::isPresetsStateXml (const juce::XmlElement& element) const
{
    return PresetXml::hasTag (element, "PresetsState");
}

void BasePluginOldStyle::restorePresetsState (const juce::XmlElement& element)
{
    if (! isPresetsStateXml (element))
        return;

    // Every PresetBank child is loaded in turn, so with several the last loadable one wins;
    // refused ones change nothing.
    for (auto* child : element.getChildIterator())
        if (isPresetBankXml (*child))
            loadBankFromXml (*child);

    // Selects without applying: the restored live parameter values stay in force.
    selectPreset (PresetXml::getIntAttribute (element, "currentPreset"), true);
}

std::unique_ptr<juce::XmlElement> BasePluginOldStyle::createPresetsStateXml()
{
    auto element = std::make_unique<juce::XmlElement> ("PresetsState");
    // The current preset number is saved beside the bank so restorePresetsState can select it
    // after loading.
    element->setAttribute ("currentPreset", currentPreset.load());

    if (auto bank = saveBankToXml())
        element->addChildElement (bank.release());

    return element;
}

std::unique_ptr<juce::XmlElement> BasePluginOldStyle::createProgramStateXml()
{
    // The preset as heard, as Save preset writes it: a host that keeps this
    // chunk as a preset of its own gets back what was playing.
    return createCurrentSettingsXml();
}

void BasePluginOldStyle::restoreProgramState (const juce::XmlElement& element)
{
    const int index = currentPreset.load();
    // The element is loaded into the current slot, replacing its stored values and name, and
    // announces a state change because that record has a slot number.
    loadPresetFromXmlByIndex (element, index);

    // Also after a refused element: the stored preset is applied again. The
    // values it changes reach the host (unless it restores under its own
    // scope), so the host's controls follow the preset it loaded.
    if (isPresetInRange (index))
        applyCurrentPreset();
}

bool BasePluginOldStyle::isNotPresetableParamsXml (const juce::XmlElement& element)
{
    // Both tag names are accepted on reading; createNotPresetableParamsXml always writes the
    // first.
    return PresetXml::hasTag (element, "NotPresetableParams") || PresetXml::hasTag (element, "NotPresetParams");
}

void BasePluginOldStyle::restoreNotPresetableParams (const juce::XmlElement& element)
{
    if (isNotPresetableParamsXml (element))
        readNamedValues (element);
}

std::unique_ptr<juce::XmlElement> BasePluginOldStyle::createNotPresetableParamsXml()
{
    auto element = std::make_unique<juce::XmlElement> ("NotPresetableParams");
    auto& manager = getParameterManager();

    // The not-presetable ids follow the presetable ones: with 20 presetable and 3 not-presetable
    // parameters this writes ids 20, 21 and 22.
    for (int id = numPresetableParameters; id < numPresetableParameters + numNotPresetableParameters; ++id)
    {
        auto* param = element->createNewChildElement ("param");
        param->setAttribute ("name", manager.getName (id));
        param->setAttribute ("value", PresetXml::formatNumber (manager.getValue (id)));
    }

    return element;
}

//==============================================================================
// User settings.

void BasePluginOldStyle::restoreUserSettings (const juce::XmlElement& element)
{
    // The whole element is refused unless it is a UserSettings element; children are then handled
    // in document order.
    if (! isUserSettingsXml (element))
        return;

    for (auto* child : element.getChildIterator())
    {
        if (isPluginDirectoriesXml (*child))
            restorePluginDirectories (*child);
        else if (isResourcesSettingsXml (*child))
            restoreResourcesSettings (*child);
        else if (isPresetSettingsXml (*child))
            restorePresetSettings (*child);
    }
}

std::unique_ptr<juce::XmlElement> BasePluginOldStyle::createUserSettingsXml()
{
    auto settings = createSettingsXml ("UserSettings");

    if (auto directories = createPluginDirectoriesXml())
        settings->addChildElement (directories.release());
    if (auto resources = createResourcesSettingsXml())
        settings->addChildElement (resources.release());
    if (auto presetSettings = createPresetSettingsXml())
        settings->addChildElement (presetSettings.release());

    return settings;
}

void BasePluginOldStyle::getUserSettingsEntries (juce::Array<SettingsMerge::Entry>& entries)
{
    // A bank or map file belongs to the mode that names it: one setting each.
    // No page shows the folder: it stays this instance's until it closes.
    entries.add ({ recentlyUsedSetting, { "PluginDirectories", "RecentlyUsed" }, { "dir" }, false });
    entries.add ({ defaultPresetsSetting, { "ResourcesSettings", "Presets" }, { "default", "file" } });
    entries.add ({ defaultMapSetting, { "ResourcesSettings", "MidiCCMap" }, { "default", "file" } });
    // Storing and changing are listed only when their option exists, the same condition
    // restorePresetSettings and createPresetSettingsXml test.
    if (hasPresetStoringOption())
        entries.add ({ storingSetting, { "PresetSettings" }, { "storing" } });
    if (hasPresetChangingOption())
        entries.add ({ changingSetting, { "PresetSettings" }, { "changing" } });
}

bool BasePluginOldStyle::isPluginDirectoriesXml (const juce::XmlElement& element) const
{
    return PresetXml::hasTag (element, "PluginDirectories");
}

void BasePluginOldStyle::restorePluginDirectories (const juce::XmlElement& element)
{
    // With several RecentlyUsed children, the last one naming an existing folder wins.
    for (auto* child : element.getChildIterator())
    {
        if (! PresetXml::hasTag (*child, "RecentlyUsed"))
            continue;

        // A folder that no longer exists, or a file, is ignored.
        const auto path = PresetXml::toFullPath (PresetXml::getAttribute (*child, "dir"));
        if (path.isNotEmpty() && juce::File (path).isDirectory())
            recentlyUsedDirectory.set (path);
    }
}

std::unique_ptr<juce::XmlElement> BasePluginOldStyle::createPluginDirectoriesXml()
{
    auto element = std::make_unique<juce::XmlElement> ("PluginDirectories");
    // An empty folder is written as an empty "dir"; restorePluginDirectories ignores it on
    // reading.
    element->createNewChildElement ("RecentlyUsed")->setAttribute ("dir", recentlyUsedDirectory.get());
    return element;
}

bool BasePluginOldStyle::isResourcesSettingsXml (const juce::XmlElement& element) const
{
    return PresetXml::hasTag (element, "ResourcesSettings");
}

void BasePluginOldStyle::restoreResourcesSettings (const juce::XmlElement& element)
{
    if (! isResourcesSettingsXml (element))
        return;

    for (auto* child : element.getChildIterator())
    {
        if (isDefaultPresetsXml (*child))
            restoreDefaultPresets (*child);
        else if (isMidiCCMapSettingsXml (*child))
            restoreMidiCCMapSettings (*child);
    }
}

std::unique_ptr<juce::XmlElement> BasePluginOldStyle::createResourcesSettingsXml()
{
    auto element = std::make_unique<juce::XmlElement> ("ResourcesSettings");

    // Defaults first, then the MIDI map, the order restoreResourcesSettings accepts them in any
    // case.
    if (auto presetsElement = createDefaultPresetsXml())
        element->addChildElement (presetsElement.release());
    if (auto map = createMidiCCMapSettingsXml())
        element->addChildElement (map.release());

    return element;
}

bool BasePluginOldStyle::isDefaultPresetsXml (const juce::XmlElement& element) const
{
    return PresetXml::hasTag (element, "Presets");
}

void BasePluginOldStyle::restoreDefaultPresets (const juce::XmlElement& element)
{
    if (! isDefaultPresetsXml (element))
        return;

    // Compared ignoring case against the three mode words; a word matching none leaves the mode
    // and the user file as they were.
    const auto word = PresetXml::getAttribute (element, "default");

    for (int mode = factoryPresetsMode; mode <= userDefinedPresetsMode; ++mode)
    {
        if (! word.equalsIgnoreCase (presetsModeWords[mode]))
            continue;

        defaultPresetsMode.store (mode);

        // The file is read only with the user-defined mode, so a factory or clear setting keeps
        // the last user file in memory.
        if (mode == userDefinedPresetsMode)
            setUserPresetsFile (PresetXml::toFullPath (PresetXml::getAttribute (element, "file")));
    }
}

std::unique_ptr<juce::XmlElement> BasePluginOldStyle::createDefaultPresetsXml()
{
    auto element = std::make_unique<juce::XmlElement> ("Presets");
    const int mode = defaultPresetsMode.load();

    // A mode outside 0..2 writes no "default" attribute, which restoreDefaultPresets then treats
    // as no change.
    if (mode >= factoryPresetsMode && mode <= userDefinedPresetsMode)
        element->setAttribute ("default", presetsModeWords[mode]);
    // The file is written only for the user-defined mode, mirroring restoreDefaultPresets.
    if (mode == userDefinedPresetsMode)
        element->setAttribute ("file", getUserPresetsFile());

    return element;
}

bool BasePluginOldStyle::isMidiCCMapSettingsXml (const juce::XmlElement& element) const
{
    return PresetXml::hasTag (element, "MidiCCMap");
}

void BasePluginOldStyle::restoreMidiCCMapSettings (const juce::XmlElement& element)
{
    if (! isMidiCCMapSettingsXml (element))
        return;

    // These two words are matched with case, unlike the others.
    const auto word = PresetXml::getAttribute (element, "default");
    auto& midiControl = getMidiControl();

    // Any other word, including a missing attribute, leaves the map settings unchanged.
    if (word == noMappingWord)
    {
        midiControl.setUseDefaultMapFile (false);
    }
    else if (word == userMapWord)
    {
        midiControl.setUseDefaultMapFile (true);
        // The map file is stored as a full path, as the default presets file is.
        midiControl.setDefaultMapFile (PresetXml::toFullPath (PresetXml::getAttribute (element, "file")));
    }
}

std::unique_ptr<juce::XmlElement> BasePluginOldStyle::createMidiCCMapSettingsXml()
{
    auto element = std::make_unique<juce::XmlElement> ("MidiCCMap");
    auto& midiControl = getMidiControl();

    // Exactly one of the two words is always written, so a saved setting restores to the same
    // state.
    if (midiControl.isUsingDefaultMapFile())
    {
        element->setAttribute ("default", userMapWord);
        element->setAttribute ("file", midiControl.getDefaultMapFile());
    }
    else
    {
        element->setAttribute ("default", noMappingWord);
    }

    return element;
}

bool BasePluginOldStyle::isPresetSettingsXml (const juce::XmlElement& element) const
{
    return PresetXml::hasTag (element, "PresetSettings");
}

void BasePluginOldStyle::restorePresetSettings (const juce::XmlElement& element)
{
    if (! isPresetSettingsXml (element))
        return;

    // A layer without the option ignores the attribute even when a settings file carries it.
    if (hasPresetStoringOption())
    {
        const auto storing = PresetXml::getAttribute (element, "storing");

        // An unknown or missing word leaves the storing mode as it is.
        if (storing.equalsIgnoreCase (onDemandWord))
        {
            storingMode.store (onDemandStoring);
        }
        else if (storing.equalsIgnoreCase (automaticWord))
        {
            // Automatic storing starts from the live values; read again while
            // it is on, it leaves the preset as it is.
            if (storingMode.exchange (automaticStoring) != automaticStoring)
                storePreset (currentPreset.load());
        }
    }

    if (hasPresetChangingOption())
    {
        const auto changing = PresetXml::getAttribute (element, "changing");

        // Unknown words leave the changing mode unchanged.
        if (changing.equalsIgnoreCase (normalWord))
            changingMode.store (normalChanging);
        else if (changing.equalsIgnoreCase (silentWord))
            changingMode.store (silentChanging);
    }
}

std::unique_ptr<juce::XmlElement> BasePluginOldStyle::createPresetSettingsXml()
{
    auto element = std::make_unique<juce::XmlElement> ("PresetSettings");

    if (hasPresetStoringOption())
        element->setAttribute ("storing", storingMode.load() == onDemandStoring ? onDemandWord : automaticWord);
    if (hasPresetChangingOption())
        element->setAttribute ("changing", changingMode.load() == normalChanging ? normalWord : silentWord);

    return element;
}
