// Preset and bank XML, their files and the embedded factory defaults.
#include "BasePluginOldStyle.h"

#include "PresetXml.h"
#include "Resources.h"

namespace
{
// Used by loadBankFromXml when the bank element carries no "name" attribute.
const char* const defaultBankName = "Preset Bank";
// Given to a preset record whose element has no "name" attribute.
const char* const unnamedPresetName = "unnamed";
} // namespace

//==============================================================================
bool BasePluginOldStyle::isPresetXml (const juce::XmlElement& element)
{
    // Every preset test in this layer goes through this one, so what it accepts decides which
    // elements loadPresetFromXml reads, which children take a bank slot in loadBankFromXml and
    // which ones countGroupsAfterLoading counts.
    return isSettingsXml (element, "Preset");
}

void BasePluginOldStyle::loadPresetFromXml (const juce::XmlElement& element, Preset& record)
{
    // A refused element leaves the record exactly as it was, its name included.
    if (! isPresetXml (element))
        return;

    record.setName (PresetXml::getAttribute (element, "name", unnamedPresetName));

    auto& manager = getParameterManager();
    // Parameters are matched by name, not by position: unknown names and non-"param" children are
    // skipped, and any presetable id the element does not name keeps the value the record already
    // had.
    for (auto* param : element.getChildIterator())
    {
        if (! PresetXml::hasTag (*param, "param"))
            continue;

        // Values are normalised: an infinite or out-of-range one would persist in every save.
        const auto value = PresetXml::toUnitValue (PresetXml::getDoubleAttribute (*param, "value"));
        auto* parameter = manager.getParameterByName (PresetXml::getAttribute (*param, "name"));

        // Ids beyond the record (quality, decay time, the hidden ones) are not part of a preset.
        if (parameter != nullptr && (unsigned) parameter->getIndex() < (unsigned) record.numValues)
            record.setValue (parameter->getIndex(), value);
    }

    // The default preset and the clipboard are not saved with the bank.
    if (record.slotNumber >= 0)
        announceStateChange();
}

// getPreset gives null for an index outside 0..127, so an out-of-range index loads nothing and
// announces nothing.
void BasePluginOldStyle::loadPresetFromXmlByIndex (const juce::XmlElement& element, int index)
{
    if (auto* preset = getPreset (index))
        loadPresetFromXml (element, *preset);
}

// The "application" attribute is written but never checked on reading; isPresetXml alone decides
// what loads back.
std::unique_ptr<juce::XmlElement> BasePluginOldStyle::savePresetToXml (const Preset& record)
{
    auto element = std::make_unique<juce::XmlElement> ("Preset");
    element->setAttribute ("application", getName());
    element->setAttribute ("name", record.getName());

    auto& manager = getParameterManager();
    // One "param" per value of the record, named by the parameter manager, so a record of 20
    // values always writes 20 children in id order.
    for (int id = 0; id < record.numValues; ++id)
    {
        auto* param = element->createNewChildElement ("param");
        param->setAttribute ("name", manager.getName (id));
        param->setAttribute ("value", PresetXml::formatNumber (PresetXml::roundToSixDecimals (record.getValue (id))));
    }

    return element;
}

// saveBankToXml relies on this null to skip indices outside the row.
std::unique_ptr<juce::XmlElement> BasePluginOldStyle::savePresetToXmlByIndex (int index)
{
    if (auto* preset = getPreset (index))
        return savePresetToXml (*preset);

    return nullptr;
}

bool BasePluginOldStyle::isPresetGroupXml (const juce::XmlElement& element)
{
    return PresetXml::hasTag (element, "PresetGroup");
}

bool BasePluginOldStyle::isPresetBankXml (const juce::XmlElement& element)
{
    return PresetXml::hasTag (element, "PresetBank");
}

// Mirrors loadBankFromXml step by step: every PresetGroup element counts as a group even after the
// 128 slots are full, while presets are counted only until the slots fill. For example, 3 groups
// holding 10 presets give 3 + 1 = 4; 300 groups stop at the 257th and are refused.
int BasePluginOldStyle::countGroupsAfterLoading (const juce::XmlElement& bank)
{
    int numGroups = 0;
    int numPresets = 0;

    for (auto* groupElement : bank.getChildIterator())
    {
        if (! isPresetGroupXml (*groupElement))
            continue;

        // Stops early: a hostile bank may hold many thousands.
        if (++numGroups > maxGroups)
            return numGroups;

        for (auto* presetElement : groupElement->getChildIterator())
            if (numPresets < numPresetSlots && isPresetXml (*presetElement))
                ++numPresets;
    }

    // "Not used" is added only when fewer than 128 slots were filled, the same test
    // loadBankFromXml makes.
    return numPresets < numPresetSlots ? numGroups + 1 : numGroups; // and "Not used"
}

bool BasePluginOldStyle::isBankWithinBounds (const juce::XmlElement& bank)
{
    return countGroupsAfterLoading (bank) <= maxGroups;
}

bool BasePluginOldStyle::isLoadableBankXml (const juce::XmlElement& element)
{
    // More groups than a bank can come to is no bank of ours; loading them
    // would also make every later save write them again.
    return isPresetBankXml (element) && isBankWithinBounds (element);
}

// An unreadable or unparsable file gives null and so counts as no bank.
bool BasePluginOldStyle::isBankFile (const juce::File& file)
{
    const auto element = PresetXml::readDocumentFile (file);
    return element != nullptr && isLoadableBankXml (*element);
}

// Refusal happens before clearPresets, so a refused bank changes nothing.
void BasePluginOldStyle::loadBankFromXml (const juce::XmlElement& element)
{
    if (! isLoadableBankXml (element))
        return;

    // Clearing first means slots the bank does not fill keep the default values and "Preset n"
    // names.
    clearPresets();
    juce::OwnedArray<PresetGroup> loaded;

    bankName.set (PresetXml::getAttribute (element, "name", defaultBankName));

    // Slots are filled in document order, so each group's presets end up consecutive in the flat
    // row, as the group accessors expect.
    int nextSlot = 0;
    int groupsAdded = 0;

    for (auto* groupElement : element.getChildIterator())
    {
        if (! isPresetGroupXml (*groupElement))
            continue;

        // The fallback number counts every group seen so far: an unnamed third group becomes
        // "group 3" even when the earlier ones were empty.
        const auto groupName = PresetXml::getAttribute (*groupElement, "name", "group " + juce::String (groupsAdded + 1));
        ++groupsAdded;
        int groupSize = 0;

        for (auto* presetElement : groupElement->getChildIterator())
        {
            // Once all 128 slots are taken, later groups are still added, with no presets.
            if (nextSlot >= numPresetSlots)
                break;

            // Presets of other plug-ins and foreign tags take no slot.
            if (! isPresetXml (*presetElement))
                continue;

            // Each preset loaded here announces a state change, since bank slots have slot numbers
            // of 0 or more.
            loadPresetFromXmlByIndex (*presetElement, nextSlot++);
            ++groupSize;
        }

        loaded.add (new PresetGroup { groupName, groupSize });
    }

    // For example, a bank of 100 presets ends with a "Not used" group holding the last 28 slots.
    if (nextSlot < numPresetSlots)
        loaded.add (new PresetGroup { "Not used", numPresetSlots - nextSlot });

    // All groups at once: readers on other threads never see a partial bank.
    replaceGroups (loaded);

    // Views of the groups (the preset browser) hear of a new bank even when
    // the current preset's number and name stayed the same.
    auto& manager = getParameterManager();
    for (const int id : { currentPresetNumberIndex, currentPresetNameIndex })
        if (auto* parameter = manager.getParameter (id))
            parameter->postAsyncUpdate();
}

// Presets are written group by group in flat order; a "Not used" group is written like any other,
// so loading the result fills all 128 slots and appends no second "Not used" group.
std::unique_ptr<juce::XmlElement> BasePluginOldStyle::saveBankToXml()
{
    auto bank = std::make_unique<juce::XmlElement> ("PresetBank");
    bank->setAttribute ("name", bankName.get());

    const int numGroups = getNumGroups();
    for (int g = 0; g < numGroups; ++g)
    {
        auto* groupElement = bank->createNewChildElement ("PresetGroup");
        groupElement->setAttribute ("name", getGroupName (g));

        const int first = getFirstPresetOfGroup (g);
        const int count = getNumPresetsInGroup (g);
        for (int index = first; index < first + count; ++index)
            if (auto preset = savePresetToXmlByIndex (index))
                groupElement->addChildElement (preset.release());
    }

    return bank;
}

//==============================================================================
juce::String BasePluginOldStyle::fileExtension (const juce::String& suffix) const
{
    // The whole extension is lower-cased: a short name "Eq" with "prs" gives ".eqprs".
    return ("." + getPluginShortName() + suffix).toLowerCase();
}

juce::String BasePluginOldStyle::getPresetFileExtension() const { return fileExtension ("prs"); }
juce::String BasePluginOldStyle::getBankFileExtension() const { return fileExtension ("prsb"); }
juce::String BasePluginOldStyle::getMidiMapFileExtension() const { return fileExtension ("ccmap"); }
juce::String BasePluginOldStyle::getPresetFileWildcard() const { return getWildcardForExtension (getPresetFileExtension()); }
juce::String BasePluginOldStyle::getBankFileWildcard() const { return getWildcardForExtension (getBankFileExtension()); }

// The extra extensions follow the main wildcard, each as "; *" plus the extension.
juce::String BasePluginOldStyle::getPresetFilePatterns() const
{
    auto patterns = getPresetFileWildcard();
    for (int i = 0; i < getNumExtraPresetExtensions(); ++i)
        patterns << "; *" << getExtraPresetExtension (i);
    return patterns;
}

juce::String BasePluginOldStyle::getBankFilePatterns() const
{
    auto patterns = getBankFileWildcard();
    for (int i = 0; i < getNumExtraBankExtensions(); ++i)
        patterns << "; *" << getExtraBankExtension (i);
    return patterns;
}

juce::String BasePluginOldStyle::getMidiMapFilePatterns() const
{
    auto patterns = getWildcardForExtension (getMidiMapFileExtension());
    for (int i = 0; i < getNumExtraMidiMapExtensions(); ++i)
        patterns << "; *" << getExtraMidiMapExtension (i);
    return patterns;
}

//==============================================================================
void BasePluginOldStyle::loadPresetFile (const juce::File& file, int index)
{
    // An unreadable file changes nothing and applies nothing.
    const auto element = PresetXml::readDocumentFile (file);
    if (element == nullptr)
        return;

    // Only when index is current are the stored values pushed to the parameters again; any other
    // slot is just rewritten.
    loadPresetFromXmlByIndex (*element, index);

    // Also after a refused file: puts the stored values back on the parameters.
    if (index == currentPreset.load() && isPresetInRange (index))
        applyCurrentPreset();
}

void BasePluginOldStyle::savePresetFile (const juce::File& file, int index)
{
    // An index out of range writes no file.
    if (auto element = savePresetToXmlByIndex (index))
        PresetXml::writeDocument (*element, file);
}

std::unique_ptr<juce::XmlElement> BasePluginOldStyle::createCurrentSettingsXml()
{
    const int index = currentPreset.load();
    if (! isPresetInRange (index))
        return nullptr;

    // What the user hears, which in on-demand storing is not the stored preset.
    Preset settings (getPresetName (index), numPresetableParameters, -1);
    // The spare record has slot number -1, so it belongs to no bank slot.
    captureParameterValues (settings);
    return savePresetToXml (settings);
}

bool BasePluginOldStyle::saveCurrentSettingsFile (const juce::File& file)
{
    const auto element = createCurrentSettingsXml();
    return element != nullptr && PresetXml::writeDocument (*element, file);
}

// Refusal is decided here separately because loadBankFromXml reports nothing; both use
// isLoadableBankXml, so taken matches what happened.
bool BasePluginOldStyle::loadBankFile (const juce::File& file)
{
    bool taken = false;

    if (const auto element = PresetXml::readDocumentFile (file))
    {
        taken = isLoadableBankXml (*element);
        loadBankFromXml (*element);

        // The current preset is applied after a refused bank too, so the parameters always end at
        // the stored values of the current slot.
        if (isPresetInRange (currentPreset.load()))
            applyCurrentPreset();
    }

    // The folder is remembered even when the file was unreadable or refused, as long as it exists.
    setRecentlyUsedDirectory (file.getParentDirectory().getFullPathName());
    return taken;
}

bool BasePluginOldStyle::saveBankFile (const juce::File& file)
{
    const auto element = saveBankToXml();
    if (element == nullptr || ! PresetXml::writeDocument (*element, file))
        return false;

    setRecentlyUsedDirectory (file.getParentDirectory().getFullPathName());
    return true;
}

// True only means the text parsed: an element that is not a preset leaves the default preset
// unchanged.
bool BasePluginOldStyle::loadDefaultPresetResource (const juce::String& resourceName)
{
    const auto element = PresetXml::parseDocument (getResourceString (resourceName));
    if (element == nullptr)
        return false;

    loadPresetFromXml (*element, *defaultPreset);
    return true;
}

// As with the preset resource, a refused bank still returns true, and the current preset is
// applied again either way.
bool BasePluginOldStyle::loadDefaultBankResource (const juce::String& resourceName)
{
    const auto element = PresetXml::parseDocument (getResourceString (resourceName));
    if (element == nullptr)
        return false;

    loadBankFromXml (*element);

    if (isPresetInRange (currentPreset.load()))
        applyCurrentPreset();

    return true;
}

void BasePluginOldStyle::setRecentlyUsedDirectory (const juce::String& path)
{
    // toFullPath is used only for the directory test; the path stored is the string as given.
    if (path.isNotEmpty() && juce::File (PresetXml::toFullPath (path)).isDirectory())
        recentlyUsedDirectory.set (path);
}
