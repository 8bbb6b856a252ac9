// The preset bank model: selection, storing, clipboard, groups and reordering.
#include "BasePluginOldStyle.h"

#include "ListenerWalk.h"
#include "PresetXml.h"

namespace
{
// Upper bound of the hidden preset number parameter, 0..127.
constexpr int currentPresetNumberMaximum = 127;
// Name of the single group that clearPresets leaves, covering every slot.
const char* const notUsedGroupName = "Not used";
// Name given to groups made by insertNewGroup and addGroupForUngroupedPresets.
const char* const newGroupName = "New Group";
// Name of the default preset, of the clipboard and of every slot at construction.
const char* const initialPresetName = "Preset";

// Set while this thread shows a preset's name in "Current Preset Name": the
// parameter's notification of it is no rename. Renaming the current preset
// there would rename whichever preset is current by the time the
// notification runs, another one when a program change came between.
thread_local bool showingPresetName = false;
} // namespace

//==============================================================================
BasePluginOldStyle::Preset::Preset (const juce::String& presetName, int valueCount, int slot)
    : numValues (juce::jmax (0, valueCount)), slotNumber (slot), name (presetName),
      values (std::make_unique<std::atomic<float>[]> ((size_t) juce::jmax (0, valueCount)))
{
    // A negative count gives zero values, so getValue then returns 0 for every id and setValue
    // does nothing.
    for (int i = 0; i < numValues; ++i)
        values[(size_t) i].store (0.0f);
}

float BasePluginOldStyle::Preset::getValue (int id) const noexcept
{
    // The unsigned casts reject negative ids and ids at or past numValues in one test; those read
    // as 0.
    return (unsigned) id < (unsigned) numValues ? values[(size_t) id].load() : 0.0f;
}

void BasePluginOldStyle::Preset::setValue (int id, float value) noexcept
{
    if ((unsigned) id < (unsigned) numValues)
        values[(size_t) id].store (value);
}

//==============================================================================
BasePluginOldStyle::BasePluginOldStyle (int presetableParameters, int notPresetableParameters)
    : numStateParameters (presetableParameters),
      numPresetableParameters (presetableParameters),
      numNotPresetableParameters (notPresetableParameters)
{
    auto& manager = getParameterManager();
    // The two hidden parameters carry the selection, as number and name; once initialise adds this
    // as a listener to all parameters, writes to the name come back through parameterChanged.
    manager.addParameter (new IntParameter (currentPresetNumberIndex, "Current Preset Number", 0, currentPresetNumberMaximum, 0));
    manager.addParameter (new StringParameter (currentPresetNameIndex, "Current Preset Name", {}));

    // Slot -1 marks records outside the bank; both hold numPresetableParameters values, the same
    // count as each slot.
    defaultPreset = std::make_unique<Preset> (initialPresetName, numPresetableParameters, -1);
    clipboard = std::make_unique<Preset> (initialPresetName, numPresetableParameters, -1);

    // Until the embedded default preset loads, the table's defaults stand in.
    for (int id = 0; id < numPresetableParameters; ++id)
        if (auto* parameter = manager.getParameter (id))
            defaultPreset->setValue (id, parameter->getNormalisedValue());

    // All numPresetSlots records are built here, each knowing its slot; the code here later only
    // reorders them with move, never adding or removing.
    const juce::ScopedLock scopedLock (presetsLock);
    presets.ensureStorageAllocated (numPresetSlots);
    for (int slot = 0; slot < numPresetSlots; ++slot)
        presets.add (new Preset (initialPresetName, numPresetableParameters, slot));
}

BasePluginOldStyle::~BasePluginOldStyle() = default;

//==============================================================================
void BasePluginOldStyle::initialise()
{
    auto& manager = getParameterManager();

    // Each host slot is bound to the parameter with the same index, so the first
    // getNumHostParameters parameters are the host-visible ones.
    for (int slot = 0; slot < getNumHostParameters(); ++slot)
        bindHostSlot (slot, manager.getParameter (slot));

    recentlyUsedDirectory.set (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName());
    // Listening starts here, so later writes in this method, such as applyCurrentPreset's, pass
    // through parameterChanged.
    manager.addListenerToAll (this);
    loadSettings();

    auto& midiControl = getMidiControl();
    // Only when the MIDI control uses its default map and names one; the stored path is made a
    // full path first.
    if (midiControl.isUsingDefaultMapFile() && midiControl.getDefaultMapFile().isNotEmpty())
        midiControl.loadFromFile (juce::File (PresetXml::toFullPath (midiControl.getDefaultMapFile())));

    initialisationFinished();

    loadDefaultPresetResource ("default" + getPresetFileExtension());

    const auto userFile = getUserPresetsFile();
    const juce::File userBank (PresetXml::toFullPath (userFile));
    bool userBankLoaded = false;

    // A user bank is tried only in user-defined mode with a named file that exists; otherwise the
    // factory bank below loads, unless clear mode resets the bank.
    if (defaultPresetsMode.load() == userDefinedPresetsMode && userFile.isNotEmpty() && userBank.existsAsFile())
    {
        // A file that is no bank (a preset file, say) would leave every
        // preset at zero and the instance silent: the factory bank stands
        // in, as for a missing file, and the editor says so.
        userBankLoaded = isBankFile (userBank) && loadBankFile (userBank);
        if (! userBankLoaded)
            refusedStartupBankFile.set (userBank.getFullPathName());
    }

    // Clear mode sets every slot to the default preset's values; any other mode without a loaded
    // user bank gets the factory bank.
    if (defaultPresetsMode.load() == clearPresetsMode)
        clearPresets();
    else if (! userBankLoaded)
        loadDefaultBankResource ("default" + getBankFileExtension());

    // Pushes the selected preset's values into the parameters once the bank is in place.
    if (isPresetInRange (currentPreset.load()))
        applyCurrentPreset();

    // Re-announces the parameters that presets leave alone.
    for (int id = numPresetableParameters; id < numPresetableParameters + numNotPresetableParameters; ++id)
        if (auto* parameter = manager.getParameter (id))
            parameter->setNormalisedValue (parameter->getNormalisedValue(), true);
}

void BasePluginOldStyle::handleEvent (int eventId)
{
    switch (eventId)
    {
        // The bank model handles only these events; any other id is ignored here.
        case EventsMap::selectNextPresetEvent:     selectNextPreset(); break;
        case EventsMap::selectPreviousPresetEvent: selectPreviousPreset(); break;
        case EventsMap::copyCurrentPresetEvent:    copyCurrentPreset(); break;
        case EventsMap::pasteCopiedPresetEvent:    pasteCopiedPreset(); break;
        // Stores the live parameter values into the current slot.
        case EventsMap::storeCurrentPresetEvent:   storePreset (currentPreset.load()); break;
        default: break;
    }
}

void BasePluginOldStyle::parameterChanged (Parameter* parameter)
{
    const int id = parameter->getIndex();

    // Renaming through the hidden name parameter renames the current preset.
    if (id == currentPresetNameIndex)
    {
        // showPresetName sets the flag around its own write, so only a write made elsewhere
        // renames.
        if (! showingPresetName)
            setPresetName (currentPreset.load(), parameter->getText());
        // The name parameter never reaches the base class handler.
        return;
    }

    // Automatic storing copies each presetable parameter change into the current slot at once; the
    // unsigned test skips ids outside the presetable range.
    if (storingMode.load() == automaticStoring && (unsigned) id < (unsigned) numPresetableParameters)
        if (auto* preset = getPreset (currentPreset.load()))
            preset->setValue (id, parameter->getNormalisedValue());

    BasePlugin::parameterChanged (parameter);
}

void BasePluginOldStyle::addPresetManagerListener (PresetManagerListener* listener)
{
    // Null is ignored, and a listener already present is not added twice.
    if (listener != nullptr)
        presetManagerListeners.addIfNotAlreadyThere (listener);
}

//==============================================================================
void BasePluginOldStyle::selectPreset (int index, bool notify)
{
    // selectPreset only marks and shows the selection; unlike changeCurrentPreset, it does not
    // load the preset's values.
    if (! isPresetInRange (index))
        return;

    // exchange swaps and returns the old index in one step, so a state change is announced only
    // when the selection actually moves.
    if (currentPreset.exchange (index) != index)
        announceStateChange();

    auto& manager = getParameterManager();
    // notify decides whether the number and name parameters tell their listeners;
    // reselectPresetRecord passes false.
    if (auto* number = manager.getParameter (currentPresetNumberIndex))
        number->setIntValue (index, notify);
    showPresetName (getPresetName (index), notify);
}

void BasePluginOldStyle::changeCurrentPreset (int index)
{
    if (! isPresetInRange (index))
        return;

    // As in selectPreset, a state change is announced only on a real change of index.
    if (currentPreset.exchange (index) != index)
        announceStateChange();

    // The changer fades out, then calls applyCurrentPreset itself.
    auto* changer = presetChanger.load();
    // In silent mode with a changer present, the changer applies the values later; otherwise they
    // are applied at once.
    if (changingMode.load() == silentChanging && changer != nullptr)
        changer->changePreset();
    else
        applyCurrentPreset();
}

void BasePluginOldStyle::selectNextPreset()
{
    // No wrap-around: at the last preset this does nothing, as selectPreviousPreset does at 0.
    const int next = currentPreset.load() + 1;
    if (next < getNumPresets())
        changeCurrentPreset (next);
}

void BasePluginOldStyle::selectPreviousPreset()
{
    const int current = currentPreset.load();
    if (current > 0)
        changeCurrentPreset (current - 1);
}

void BasePluginOldStyle::applyCurrentPreset()
{
    // The index is read once, so the values, number and name below all come from the same slot
    // even if the selection changes meanwhile.
    const int index = currentPreset.load();
    auto* preset = getPreset (index);
    if (preset == nullptr)
        return;

    auto& manager = getParameterManager();
    // Only ids 0..numPresetableParameters-1 are written; the other parameters keep their values.
    for (int id = 0; id < numPresetableParameters; ++id)
        manager.setNormalisedValue (id, preset->getValue (id));

    // Here the number and name parameters always notify, unlike in a silent selectPreset.
    if (auto* number = manager.getParameter (currentPresetNumberIndex))
        number->setIntValue (index, true);
    showPresetName (preset->getName(), true);

    // Listeners hear presetApplied only after the values, number and name are in place.
    callLastToFirst (presetManagerListeners, [] (PresetManagerListener& l) { l.presetApplied(); });
}

BasePluginOldStyle::Preset* BasePluginOldStyle::getPreset (int index) const
{
    if (! isPresetInRange (index))
        return nullptr;

    const juce::ScopedLock scopedLock (presetsLock);
    return presets[index];
}

juce::String BasePluginOldStyle::getPresetName (int index) const
{
    if (auto* preset = getPreset (index))
        return preset->getName();

    return {};
}

void BasePluginOldStyle::setPresetName (int index, const juce::String& newName)
{
    auto* preset = getPreset (index);
    if (preset == nullptr)
        return;

    // An unchanged name announces nothing, but it is still shown when the preset is current.
    if (preset->getName() != newName)
    {
        preset->setName (newName);
        announceStateChange();
    }

    // Renaming a preset that is not current leaves the shown name alone.
    if (index != currentPreset.load())
        return;
    showPresetName (newName, true);
    // A program change may have made another preset current meanwhile; the
    // name shown is then that one's.
    if (const int current = currentPreset.load(); current != index)
        showPresetName (getPresetName (current), true);
}

void BasePluginOldStyle::showPresetName (const juce::String& name, bool notify)
{
    if (auto* parameter = getParameterManager().getParameter (currentPresetNameIndex))
    {
        // While set, a notification of the name parameter that reaches parameterChanged on this
        // thread is not taken as a rename; ScopedValueSetter restores the old value after setText.
        const juce::ScopedValueSetter<bool> showing (showingPresetName, true);
        parameter->setText (name, notify);
    }
}

//==============================================================================
void BasePluginOldStyle::storePreset (int index)
{
    auto* preset = getPreset (index);
    if (preset == nullptr)
        return;

    bool changed = false;
    auto& manager = getParameterManager();
    // The loop stops at the first difference and only decides whether to announce; every value is
    // captured next either way.
    for (int id = 0; id < numPresetableParameters && ! changed; ++id)
        changed = preset->getValue (id) != manager.getNormalisedValue (id);
    captureParameterValues (*preset);
    if (changed)
        announceStateChange();
}

void BasePluginOldStyle::captureParameterValues (Preset& record)
{
    auto& manager = getParameterManager();
    for (int id = 0; id < numPresetableParameters; ++id)
        record.setValue (id, manager.getNormalisedValue (id));
}

void BasePluginOldStyle::copyCurrentPreset()
{
    auto* preset = getPreset (currentPreset.load());
    if (preset == nullptr)
        return;

    // The clipboard takes the name with "_copy" appended and a snapshot of the live parameter
    // values, not of the stored slot.
    clipboard->setName (preset->getName() + "_copy");
    captureParameterValues (*clipboard);
    // Set only after the name and values are in place; until the first copy, paste does nothing.
    clipboardValid.store (true);
}

void BasePluginOldStyle::pasteCopiedPreset()
{
    if (! clipboardValid.load())
        return;

    auto& manager = getParameterManager();
    // Paste loads the clipboard into the parameters, then stores them into the current slot and
    // reapplies it, so slot, parameters, number and name agree.
    for (int id = 0; id < clipboard->numValues; ++id)
        manager.setNormalisedValue (id, clipboard->getValue (id));

    const int index = currentPreset.load();
    if (auto* preset = getPreset (index))
        preset->setName (clipboard->getName());

    storePreset (index);
    // Announced unconditionally: storePreset announces only value changes, and the setName above
    // announces nothing.
    announceStateChange();

    if (isPresetInRange (index))
        applyCurrentPreset();
}

//==============================================================================
int BasePluginOldStyle::getNumGroups() const
{
    const juce::ScopedLock scopedLock (groupsLock);
    return groups.size();
}

bool BasePluginOldStyle::isGroupInRange (int group) const
{
    // The unsigned test rejects negative groups as well as groups past the end.
    return (unsigned) group < (unsigned) getNumGroups();
}

juce::String BasePluginOldStyle::getGroupName (int group) const
{
    const juce::ScopedLock scopedLock (groupsLock);
    // OwnedArray's operator[] yields null for an index out of range, so a bad group gives an empty
    // name.
    if (auto* record = groups[group])
        return record->name;

    return {};
}

void BasePluginOldStyle::setGroupName (int group, const juce::String& newName)
{
    {
        const juce::ScopedLock scopedLock (groupsLock);
        auto* record = groups[group];
        // Same name or no such group: nothing changes and nothing is announced.
        if (record == nullptr || record->name == newName)
            return;
        record->name = newName;
    }
    // Announced after the lock is released, so listeners run without groupsLock held.
    announceStateChange();
}

int BasePluginOldStyle::getNumPresetsInGroup (int group) const
{
    const juce::ScopedLock scopedLock (groupsLock);
    if (auto* record = groups[group])
        return record->numPresets;

    return 0;
}

int BasePluginOldStyle::getFirstPresetOfGroup (int group) const
{
    if (! isGroupInRange (group))
        return -1;

    // Groups are consecutive runs of slots, and a group's first preset is the sum of the counts
    // before it: counts 3, 5, 2 give group 2 the first index 8.
    int first = 0;
    for (int g = 0; g < group; ++g)
        first += getNumPresetsInGroup (g);

    return first;
}

int BasePluginOldStyle::getLastPresetOfGroup (int group) const
{
    if (! isGroupInRange (group))
        return -1;

    // An empty group yields one below its first index.
    return getFirstPresetOfGroup (group) + getNumPresetsInGroup (group) - 1;
}

int BasePluginOldStyle::getPresetIndex (int group, int position) const
{
    // position counts within the group; the global index is checked against the bank as well.
    if (! isGroupInRange (group) || (unsigned) position >= (unsigned) getNumPresetsInGroup (group))
        return -1;

    const int index = getFirstPresetOfGroup (group) + position;
    return isPresetInRange (index) ? index : -1;
}

int BasePluginOldStyle::getGroupOfPreset (int index) const
{
    const int numGroups = getNumGroups();
    int end = 0;

    for (int g = 0; g < numGroups; ++g)
    {
        end += getNumPresetsInGroup (g);
        // With counts 3, 5, 2, index 8 is past the ends 3 and 8 and falls in group 2; a negative
        // index, or one past all counts, gives -1.
        if ((unsigned) index < (unsigned) end)
            return g;
    }

    return -1;
}

juce::String BasePluginOldStyle::getPresetNameInGroup (int group, int position) const
{
    if (! isGroupInRange (group))
        return {};

    // The name comes from the global index, the group's first preset plus position; getPresetName
    // returns empty outside the bank.
    return getPresetName (getFirstPresetOfGroup (group) + position);
}

void BasePluginOldStyle::insertNewGroup (int group)
{
    {
        const juce::ScopedLock scopedLock (groupsLock);
        // group must name an existing group, so this inserts before it and cannot append; nothing
        // happens once maxGroups groups exist.
        if ((unsigned) group >= (unsigned) groups.size() || groups.size() >= maxGroups)
            return;
        // The new group starts empty, so slot indices and the other counts stay as they were.
        groups.insert (group, new PresetGroup { newGroupName, 0 });
    }
    announceStateChange();
}

bool BasePluginOldStyle::removeEmptyGroup (int group)
{
    {
        const juce::ScopedLock scopedLock (groupsLock);
        auto* record = groups[group];
        // Only an empty group may go, so every slot keeps its group range.
        if (record == nullptr || record->numPresets != 0)
            return false;

        groups.remove (group);
    }
    announceStateChange();
    return true;
}

bool BasePluginOldStyle::addGroupForUngroupedPresets()
{
    {
        const juce::ScopedLock scopedLock (groupsLock);
        // Counts the slots the groups cover; the rest, at the bank's end, go into a new last
        // group: with 100 slots and counts 60 and 30, it takes 10.
        int grouped = 0;
        for (auto* record : groups)
            grouped += record->numPresets;

        // Nothing is added when the groups already cover every slot or the group limit is reached.
        if (grouped >= numPresetSlots || groups.size() >= maxGroups)
            return false;

        groups.add (new PresetGroup { newGroupName, numPresetSlots - grouped });
    }
    announceStateChange();
    return true;
}

//==============================================================================
int BasePluginOldStyle::findPresetRecord (const Preset* record) const
{
    for (int i = 0; i < numPresetSlots; ++i)
        if (getPreset (i) == record)
            return i;

    return -1;
}

void BasePluginOldStyle::movePresetRecord (int from, int to)
{
    // Same index: no move and no announcement.
    if (from == to)
        return;
    {
        const juce::ScopedLock scopedLock (presetsLock);
        // OwnedArray::move keeps every record and shifts those in between by one.
        presets.move (from, to);
    }
    announceStateChange();
}

void BasePluginOldStyle::reselectPresetRecord (const Preset* record)
{
    // Selects wherever the formerly current record now sits, without notifying, so the same preset
    // stays selected after a reorder.
    const int index = findPresetRecord (record);
    if (index >= 0)
        selectPreset (index, false);
}

void BasePluginOldStyle::moveGroupCounts (int fromGroup, int toGroup, int numMoved)
{
    {
        // A bank restored on another thread may have replaced the groups meanwhile.
        const juce::ScopedLock scopedLock (groupsLock);
        auto* source = groups[fromGroup];
        auto* target = groups[toGroup];
        // A move of zero presets or fewer, or of more than the source holds, is refused, so no
        // count goes negative.
        if (source == nullptr || target == nullptr || source->numPresets < numMoved || numMoved <= 0)
            return;

        source->numPresets -= numMoved;
        target->numPresets += numMoved;
    }
    announceStateChange();
}

void BasePluginOldStyle::movePreset (int from, int to, int fromGroup, int toGroup)
{
    if (! isGroupInRange (fromGroup) || ! isGroupInRange (toGroup)
        || ! isPresetInRange (from) || ! isPresetInRange (to))
        return;

    // In place, only a preset on the boundary of neighbouring groups moves: it changes group.
    if (from == to)
    {
        // Group ranges are consecutive, so a group's last preset borders the next group's start;
        // moving it in place only shifts one count.
        const bool lastIntoNext = toGroup == fromGroup + 1 && from == getLastPresetOfGroup (fromGroup);
        const bool firstIntoPrevious = toGroup == fromGroup - 1 && from == getFirstPresetOfGroup (fromGroup);
        if (getNumPresetsInGroup (fromGroup) > 0 && (lastIntoNext || firstIntoPrevious))
            moveGroupCounts (fromGroup, toGroup, 1);
        return;
    }

    // The current record is noted before the reorder and found again by pointer afterwards.
    const auto* current = getPreset (currentPreset.load());

    if (fromGroup != toGroup)
        moveGroupCounts (fromGroup, toGroup, 1);

    movePresetRecord (from, to);
    reselectPresetRecord (current);
}

void BasePluginOldStyle::movePresetsToGroup (int toGroup, int fromGroup, const juce::SparseSet<int>& rows)
{
    if (! isGroupInRange (toGroup) || ! isGroupInRange (fromGroup) || toGroup == fromGroup || rows.getNumRanges() == 0)
        return;

    const auto* current = getPreset (currentPreset.load());
    // rows are positions within fromGroup; their total moves from fromGroup's count to toGroup's
    // once the records are placed.
    const int numMoved = rows.size();
    // end is one past toGroup's last slot, the point where moved records are placed.
    int end = getFirstPresetOfGroup (toGroup) + getNumPresetsInGroup (toGroup);
    const int base = getFirstPresetOfGroup (fromGroup);

    if (fromGroup > toGroup)
    {
        // Source after the target: each record moves down to the target's end.
        for (int r = 0; r < rows.getNumRanges(); ++r)
        {
            // Ascending rows: moving a record to an earlier index leaves the indices after it
            // unchanged, so base + row still finds the later rows.
            const auto range = rows.getRange (r);
            for (int row = range.getStart(); row < range.getEnd(); ++row)
                movePresetRecord (base + row, end++);
        }
    }
    else
    {
        // Source before the target: the last rows go first so earlier ones keep their indices.
        for (int r = rows.getNumRanges(); --r >= 0;)
        {
            // Moving to a later index shifts only the records after the moved one, so taking
            // higher rows first leaves lower rows in place; each lands just before the one moved
            // previously, which keeps their order.
            const auto range = rows.getRange (r);
            for (int row = range.getEnd(); --row >= range.getStart();)
                movePresetRecord (base + row, --end);
        }
    }

    // The counts change only after every record is in place, so the group ranges shift as one.
    moveGroupCounts (fromGroup, toGroup, numMoved);

    reselectPresetRecord (current);
}

void BasePluginOldStyle::moveGroup (int from, int to)
{
    if (! isGroupInRange (from) || ! isGroupInRange (to) || from == to)
        return;

    const auto* current = getPreset (currentPreset.load());
    // Positions and counts are taken before any record moves, since they depend on the current
    // group order.
    const int firstOfFrom = getFirstPresetOfGroup (from);
    const int countOfFrom = getNumPresetsInGroup (from);
    const int firstOfTo = getFirstPresetOfGroup (to);
    const int countOfTo = getNumPresetsInGroup (to);

    // Towards the front, with groups A at 0..2 and B at 3..4, moveGroup (1, 0) runs move (3, 0)
    // then move (4, 1), giving B0 B1 A0 A1 A2.
    if (from > to)
    {
        // Towards the front: the block lands before group "to".
        for (int k = 0; k < countOfFrom; ++k)
            movePresetRecord (firstOfFrom + k, firstOfTo + k);
    }
    else
    {
        // Towards the back: the block lands after group "to".
        for (int k = 0; k < countOfFrom; ++k)
            movePresetRecord (firstOfFrom, firstOfTo + countOfTo - 1);
    }

    {
        // Towards the back, with A at 0..1 and B at 2..4, moveGroup (0, 1) moves index 0 to 4
        // twice, giving B0 B1 B2 A0 A1; only then does the group order follow, so the counts match
        // the records again.
        const juce::ScopedLock scopedLock (groupsLock);
        groups.move (from, to);
    }
    announceStateChange();

    reselectPresetRecord (current);
}

void BasePluginOldStyle::clearPresets()
{
    for (int i = 0; i < numPresetSlots; ++i)
    {
        auto* preset = getPreset (i);
        // Names carry the slot index, from "Preset 0" upward; the values copy the default preset.
        preset->setName ("Preset " + juce::String (i));

        for (int id = 0; id < preset->numValues; ++id)
            preset->setValue (id, defaultPreset->getValue (id));
    }

    juce::OwnedArray<PresetGroup> cleared;
    // A single group covers every slot.
    cleared.add (new PresetGroup { notUsedGroupName, numPresetSlots });
    replaceGroups (cleared);
    announceStateChange();
}

void BasePluginOldStyle::replaceGroups (juce::OwnedArray<PresetGroup>& replacement)
{
    {
        const juce::ScopedLock scopedLock (groupsLock);
        // After the swap the caller's array holds the old groups, and the next line deletes them.
        groups.swapWith (replacement);
    }

    // The old records go outside the lock.
    replacement.clear();
}
