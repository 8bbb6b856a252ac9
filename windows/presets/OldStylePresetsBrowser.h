#pragma once

#include "BasePluginOldStyle.h"
#include "ColumnBrowser.h"

class OldStylePresetBrowserWindow;

/** The preset bank as two columns: the groups, and the presets of the
    selected group. Selecting a preset makes it current and applies it;
    names are renamed in place; presets are dragged into another group or
    to another place, groups are reordered by dragging. Every read and edit
    goes through the bank model, which takes its own locks (hosts and the
    audio thread use the bank at the same time). Message thread only. */
class OldStylePresetsBrowser : public ColumnBrowser
{
public:
    class CommonColumn;
    class GroupListColumn;
    class PresetListColumn;

    /** window may be null (a browser on its own); neither is owned. */
    OldStylePresetsBrowser (OldStylePresetBrowserWindow* window, BasePluginOldStyle* plugin);
    ~OldStylePresetsBrowser() override;

    Column* createRootColumn() override;
    /** The window's buttons follow the selection. */
    void columnsChanged() override;

    /** Shows group with position selected, opening the group's preset column
        when another is shown; position -1 selects no preset. */
    void selectPreset (int group, int position);
    /** Selects the current preset's row when the preset column shows its group. */
    void selectCurrentPresetRow();
    /** The group column's selected row, -1 when none. */
    int getSelectedGroup() const;

    /** The first column when it is the group column, else null. */
    GroupListColumn* getGroupColumn() const;
    /** The second column when it is a preset column, else null. */
    PresetListColumn* getPresetColumn() const;

    BasePluginOldStyle* getPlugin() const noexcept { return plugin; }

private:
    OldStylePresetBrowserWindow* window;
    BasePluginOldStyle* plugin;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OldStylePresetsBrowser)
};

//==============================================================================
/** What both columns share: the browser, the bank and one icon for every row. */
class OldStylePresetsBrowser::CommonColumn : public ColumnBrowser::ListColumn
{
public:
    CommonColumn (OldStylePresetsBrowser* browser, BasePluginOldStyle* plugin, const juce::Image& rowIcon,
                  const juce::Image& selectedRowIcon);

    juce::Image getItemIcon (int index, bool selected) override;

protected:
    OldStylePresetsBrowser* const presetsBrowser;
    BasePluginOldStyle* const plugin;

private:
    juce::Image icon, selectedIcon;
};

//==============================================================================
/** The groups, one selected at a time; a preset column to its right. */
class OldStylePresetsBrowser::GroupListColumn : public OldStylePresetsBrowser::CommonColumn
{
public:
    static constexpr int width = 241;

    GroupListColumn (OldStylePresetsBrowser* browser, BasePluginOldStyle* plugin);

    bool isLeafColumn() override { return false; }
    bool canFollowColumn (Column*) override { return false; }
    bool isChildOfColumn (Column*) override { return false; }
    bool isResizable() override { return false; }
    int getDefaultWidth() override { return width; }

    int getNumItems() override;
    juce::String getItemText (int index) override;
    bool isItemBold (int index) override;
    Column* createColumnForItem (int index) override;
    void itemSelected (int index) override;
    void itemRenamed (int index, const juce::String& name) override;

    bool canDropOnColumn (ListColumn*) override { return false; }
    bool canDropOntoItem (ListColumn* source) override;
    bool canDropBeforeItem (ListColumn* source, int index) override;
    bool canDropAfterItem (ListColumn* source, int index) override;
    void droppedOntoItem (ListColumn* source, int index) override;
    void droppedBeforeItem (ListColumn* source, int index) override;
    void droppedAfterItem (ListColumn* source, int index) override;

private:
    /** The one selected row when source is this column, else -1. */
    int draggedGroup (ListColumn* source) const;
};

//==============================================================================
/** The presets of one group, several selectable at once. */
class OldStylePresetsBrowser::PresetListColumn : public OldStylePresetsBrowser::CommonColumn
{
public:
    static constexpr int width = 350;

    PresetListColumn (OldStylePresetsBrowser* browser, BasePluginOldStyle* plugin, int group);

    int getGroup() const noexcept { return group; }

    bool isLeafColumn() override { return true; }
    bool canFollowColumn (Column* previous) override;
    bool isChildOfColumn (Column* previous) override;
    Column* createParentColumn() override;
    bool isResizable() override { return false; }
    int getDefaultWidth() override { return width; }

    int getNumItems() override;
    juce::String getItemText (int index) override;
    void itemSelected (int index) override;
    void itemRenamed (int index, const juce::String& name) override;

    bool canDropOnColumn (ListColumn* source) override;
    bool canDropOntoItem (ListColumn*) override { return false; }
    bool canDropBeforeItem (ListColumn* source, int index) override;
    bool canDropAfterItem (ListColumn* source, int index) override;
    void droppedOnColumn (ListColumn* source) override;
    void droppedBeforeItem (ListColumn* source, int index) override;
    void droppedAfterItem (ListColumn* source, int index) override;

private:
    /** A preset column with exactly one selected row, else null. */
    static PresetListColumn* singlePresetSource (ListColumn* source);
    /** Moves the source's one selected preset to to, then selects it where it landed. */
    void moveDraggedPreset (PresetListColumn& source, int to);

    const int group;
};
