// The preset browser's row: which columns stand, and which rows are selected.
#include "OldStylePresetsBrowser.h"

#include "OldStylePresetBrowserWindow.h"

OldStylePresetsBrowser::OldStylePresetsBrowser (OldStylePresetBrowserWindow* owner, BasePluginOldStyle* bank)
    : window (owner), plugin (bank)
{
}

OldStylePresetsBrowser::~OldStylePresetsBrowser()
{
    // The columns' callbacks reach the window; they go while it is whole.
    deleteAllColumns();
}

ColumnBrowser::Column* OldStylePresetsBrowser::createRootColumn()
{
    // The browser always starts from the group column; preset columns are opened beside it.
    return new GroupListColumn (this, plugin);
}

void OldStylePresetsBrowser::columnsChanged()
{
    // A browser without a window has no buttons to update.
    if (window != nullptr)
        window->updateButtons();
}

OldStylePresetsBrowser::GroupListColumn* OldStylePresetsBrowser::getGroupColumn() const
{
    return dynamic_cast<GroupListColumn*> (getColumn (0));
}

OldStylePresetsBrowser::PresetListColumn* OldStylePresetsBrowser::getPresetColumn() const
{
    return dynamic_cast<PresetListColumn*> (getColumn (1));
}

void OldStylePresetsBrowser::selectPreset (int group, int position)
{
    auto* presets = getPresetColumn();
    // A new preset column is needed when none is shown or the shown one lists another group; the
    // pointer is fetched again because showColumn puts the new column in place.
    if (presets == nullptr || presets->getGroup() != group)
    {
        showColumn (new PresetListColumn (this, plugin, group));
        presets = getPresetColumn();
    }

    // The lists report only real changes, so a selection already standing starts nothing.
    if (presets != nullptr && ! presets->getSelectedRows().contains (position))
        presets->selectRow (position);

    // The group row is selected after the preset row is settled.
    if (auto* groups = getGroupColumn())
        groups->selectRow (group);
}

void OldStylePresetsBrowser::selectCurrentPresetRow()
{
    const int current = plugin->getCurrentPreset();
    const int group = plugin->getGroupOfPreset (current);
    const int first = plugin->getFirstPresetOfGroup (group);

    auto* presets = getPresetColumn();
    if (presets != nullptr && presets->getGroup() == group)
        presets->selectRow (first == -1 ? -1 : current - first);
}

int OldStylePresetsBrowser::getSelectedGroup() const
{
    auto* groups = getGroupColumn();
    if (groups == nullptr)
        return -1;

    const auto rows = groups->getSelectedRows();
    // The group column allows only one selection, so the first row is the selected group.
    return rows.isEmpty() ? -1 : rows[0];
}
