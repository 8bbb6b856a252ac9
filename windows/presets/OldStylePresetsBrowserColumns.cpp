// The group column and the preset column: their answers to the browser and
// the bank edits behind the user's drops.
#include "OldStylePresetsBrowser.h"

#include "BuiltInImages.h"

OldStylePresetsBrowser::CommonColumn::CommonColumn (OldStylePresetsBrowser* browser, BasePluginOldStyle* bank,
                                                    const juce::Image& rowIcon, const juce::Image& selectedRowIcon)
    : ListColumn (browser), presetsBrowser (browser), plugin (bank), icon (rowIcon), selectedIcon (selectedRowIcon)
{
}

// The row index is ignored: every row of a column shows the same icon, with the selected one
// swapped in.
juce::Image OldStylePresetsBrowser::CommonColumn::getItemIcon (int, bool selected)
{
    return selected ? selectedIcon : icon;
}

//==============================================================================
OldStylePresetsBrowser::GroupListColumn::GroupListColumn (OldStylePresetsBrowser* browser, BasePluginOldStyle* bank)
    : CommonColumn (browser, bank, BuiltInImages::presetGroupIcon (false), BuiltInImages::presetGroupIcon (true))
{
    // Single selection lets group drags and getSelectedGroup read one row.
    getList().setMultipleSelectionEnabled (false);
}

int OldStylePresetsBrowser::GroupListColumn::getNumItems()
{
    return plugin->getNumGroups();
}

juce::String OldStylePresetsBrowser::GroupListColumn::getItemText (int index)
{
    return plugin->getGroupName (index);
}

bool OldStylePresetsBrowser::GroupListColumn::isItemBold (int index)
{
    // Groups holding presets are drawn bold; empty groups are plain.
    return plugin->getNumPresetsInGroup (index) > 0;
}

ColumnBrowser::Column* OldStylePresetsBrowser::GroupListColumn::createColumnForItem (int index)
{
    // Each group row opens a preset column for that group's index.
    return new PresetListColumn (presetsBrowser, plugin, index);
}

void OldStylePresetsBrowser::GroupListColumn::itemSelected (int)
{
    // Reselects the current preset only when the shown preset column belongs to its group, so
    // picking a group does not by itself change the current preset.
    presetsBrowser->selectCurrentPresetRow();
}

void OldStylePresetsBrowser::GroupListColumn::itemRenamed (int index, const juce::String& name)
{
    plugin->setGroupName (index, name);
}

bool OldStylePresetsBrowser::GroupListColumn::canDropOntoItem (ListColumn* source)
{
    // Presets are dropped onto a group row to move them there; groups are never dropped onto one
    // another.
    return dynamic_cast<PresetListColumn*> (source) != nullptr;
}

bool OldStylePresetsBrowser::GroupListColumn::canDropBeforeItem (ListColumn* source, int)
{
    // Only groups are placed between group rows, which reorders them.
    return dynamic_cast<GroupListColumn*> (source) != nullptr;
}

bool OldStylePresetsBrowser::GroupListColumn::canDropAfterItem (ListColumn* source, int)
{
    return dynamic_cast<GroupListColumn*> (source) != nullptr;
}

void OldStylePresetsBrowser::GroupListColumn::droppedOntoItem (ListColumn* source, int index)
{
    auto* presets = dynamic_cast<PresetListColumn*> (source);
    if (presets == nullptr)
        return;

    // All selected rows of the source move into the target group; the preset column to the right
    // is refreshed since its contents may have changed, then the current preset's row is
    // reselected.
    plugin->movePresetsToGroup (index, presets->getGroup(), presets->getSelectedRows());
    if (auto* next = getNextColumn())
        next->refresh();
    presetsBrowser->selectCurrentPresetRow();
}

int OldStylePresetsBrowser::GroupListColumn::draggedGroup (ListColumn* source) const
{
    const auto rows = getSelectedRows();
    // A group drag counts only from this column with exactly one row selected.
    return source == this && rows.size() == 1 ? rows[0] : -1;
}

void OldStylePresetsBrowser::GroupListColumn::droppedBeforeItem (ListColumn* source, int index)
{
    const int dragged = draggedGroup (source);
    if (dragged < 0)
        return;

    // Taking the dragged group out shifts later rows up by one: dragging group 1 before row 4
    // gives target 3, while dragging group 4 before row 1 gives target 1.
    const int to = index > dragged ? index - 1 : index;
    plugin->moveGroup (dragged, to);
    // The moved group stays selected at its new row.
    selectRow (to);
}

void OldStylePresetsBrowser::GroupListColumn::droppedAfterItem (ListColumn* source, int index)
{
    const int dragged = draggedGroup (source);
    if (dragged < 0)
        return;

    // Dragging group 4 after row 1 gives target 2; dragging group 1 after row 4 gives target 4,
    // since row 4 moves up to 3 once group 1 is out.
    const int to = index < dragged ? index + 1 : index;
    plugin->moveGroup (dragged, to);
    selectRow (to);
}

//==============================================================================
OldStylePresetsBrowser::PresetListColumn::PresetListColumn (OldStylePresetsBrowser* browser, BasePluginOldStyle* bank,
                                                            int groupIndex)
    : CommonColumn (browser, bank, BuiltInImages::presetIcon (false), BuiltInImages::presetIcon (true)),
      group (groupIndex)
{
}

bool OldStylePresetsBrowser::PresetListColumn::canFollowColumn (Column* previous)
{
    auto* groups = dynamic_cast<GroupListColumn*> (previous);
    // A preset column follows only a group column of the same browser.
    return groups != nullptr && groups->getBrowser() == getBrowser();
}

bool OldStylePresetsBrowser::PresetListColumn::isChildOfColumn (Column* previous)
{
    return canFollowColumn (previous);
}

ColumnBrowser::Column* OldStylePresetsBrowser::PresetListColumn::createParentColumn()
{
    // The parent of a preset column is always a new group column.
    return new GroupListColumn (presetsBrowser, plugin);
}

int OldStylePresetsBrowser::PresetListColumn::getNumItems()
{
    return plugin->getNumPresetsInGroup (group);
}

juce::String OldStylePresetsBrowser::PresetListColumn::getItemText (int index)
{
    return plugin->getPresetNameInGroup (group, index);
}

void OldStylePresetsBrowser::PresetListColumn::itemSelected (int index)
{
    const int preset = plugin->getPresetIndex (group, index);
    // Changes the current preset only for an index inside the bank that differs from it, so
    // reselecting the current row does not apply it again.
    if (preset != plugin->getCurrentPreset() && juce::isPositiveAndBelow (preset, plugin->getNumPresets()))
        plugin->changeCurrentPreset (preset);
}

void OldStylePresetsBrowser::PresetListColumn::itemRenamed (int index, const juce::String& name)
{
    const int first = plugin->getFirstPresetOfGroup (group);
    // The row plus the group's first bank index gives the preset's bank index; with a negative
    // first index nothing is renamed.
    if (first >= 0)
        plugin->setPresetName (first + index, name);
}

bool OldStylePresetsBrowser::PresetListColumn::canDropOnColumn (ListColumn* source)
{
    // Dropping on the column's empty area takes the whole selection of any preset column.
    return dynamic_cast<PresetListColumn*> (source) != nullptr;
}

OldStylePresetsBrowser::PresetListColumn* OldStylePresetsBrowser::PresetListColumn::singlePresetSource (ListColumn* source)
{
    auto* presets = dynamic_cast<PresetListColumn*> (source);
    // Drops between rows need exactly one selected preset, since they place a single preset.
    return presets != nullptr && presets->getSelectedRows().size() == 1 ? presets : nullptr;
}

bool OldStylePresetsBrowser::PresetListColumn::canDropBeforeItem (ListColumn* source, int)
{
    return singlePresetSource (source) != nullptr;
}

bool OldStylePresetsBrowser::PresetListColumn::canDropAfterItem (ListColumn* source, int)
{
    return singlePresetSource (source) != nullptr;
}

void OldStylePresetsBrowser::PresetListColumn::droppedOnColumn (ListColumn* source)
{
    auto* presets = dynamic_cast<PresetListColumn*> (source);
    if (presets == nullptr)
        return;

    // The source's selection moves into this column's group; the column is refreshed and the
    // current preset's row reselected.
    plugin->movePresetsToGroup (group, presets->getGroup(), presets->getSelectedRows());
    refresh();
    presetsBrowser->selectCurrentPresetRow();
}

void OldStylePresetsBrowser::PresetListColumn::droppedBeforeItem (ListColumn* source, int index)
{
    auto* presets = singlePresetSource (source);
    if (presets == nullptr)
        return;

    const int from = plugin->getPresetIndex (presets->getGroup(), presets->getSelectedRows()[0]);
    int to = plugin->getPresetIndex (group, index);
    // from and to are bank indices; the dragged preset leaves its slot first, so a later target
    // shifts down: from 3 dropped before bank index 7 gives 6.
    if (to > from)
        --to;

    moveDraggedPreset (*presets, to);
}

void OldStylePresetsBrowser::PresetListColumn::droppedAfterItem (ListColumn* source, int index)
{
    auto* presets = singlePresetSource (source);
    if (presets == nullptr)
        return;

    const int from = plugin->getPresetIndex (presets->getGroup(), presets->getSelectedRows()[0]);
    int to = plugin->getPresetIndex (group, index);
    // From 7 dropped after bank index 3 gives 4; a later target needs no shift when dropping after
    // the item.
    if (to < from)
        ++to;

    moveDraggedPreset (*presets, to);
}

void OldStylePresetsBrowser::PresetListColumn::moveDraggedPreset (PresetListColumn& source, int to)
{
    const int from = plugin->getPresetIndex (source.getGroup(), source.getSelectedRows()[0]);
    // The dragged preset's pointer is kept so it can be found after the move shifts the indices.
    const auto* dragged = plugin->getPreset (from);
    if (dragged == nullptr || to < 0)
        return;

    plugin->movePreset (from, to, source.getGroup(), group);
    refresh();

    // The row where the dragged preset landed; selecting it applies it. A
    // preset that stayed where it was keeps its row, so nothing else is applied.
    int landed = -1;
    // Looks the dragged preset up by pointer across the whole bank, stopping at the first match.
    for (int i = 0; i < plugin->getNumPresets() && landed < 0; ++i)
        if (plugin->getPreset (i) == dragged)
            landed = i;

    // A landed index outside this group gives a row out of range, and then no row is selected.
    const int row = landed - plugin->getFirstPresetOfGroup (group);
    if (juce::isPositiveAndBelow (row, plugin->getNumPresetsInGroup (group)))
        selectRow (row);
}
