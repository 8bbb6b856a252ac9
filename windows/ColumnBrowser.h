#pragma once

#include "LabelWithModalTextEditor.h"
#include "LookAndFeelFollower.h"

#include <memory>

/** A hierarchy shown as a horizontal row of columns in a scrolling view:
    selecting an item opens its child column to the right, replacing the
    columns that cannot stand there. List columns show rows of icon, name
    and an optional bold arrow; names are renamed in place, and selected
    items can be dragged between list columns of the same browser, landing
    on a column, onto an item, or before or after one. The browser knows
    nothing of the items: subclasses answer its virtual questions and
    receive the user's actions. Message thread only. */
class ColumnBrowser : public juce::Viewport,
                      public juce::DragAndDropContainer
{
public:
    enum ColourIds
    {
        backgroundColourId = 0x0F003100,
        panelFillColourId = 0x0F003101, // also the lists' background
        panelOutlineColourId = 0x0F003102, // also the grips
        selectedItemColourId = 0x0F003105
    };

    static constexpr float panelCornerSize = 6.0f;
    static constexpr int minimumColumnWidth = 100;
    /** The gap the horizontal scroll bar keeps below the columns. */
    static constexpr int scrollBarGap = 4;

    class ViewportComponent;
    class Column;
    class ListColumn;

    ColumnBrowser();
    ~ColumnBrowser() override;

    /** Appends column (owned) after removing the columns it cannot follow,
        puts the parents it needs before it and refreshes the row. Null does nothing. */
    void showColumn (Column* column);
    /** Refreshes every column from left to right, then columnsChanged. */
    void refreshColumns();
    /** Inserts column (owned) at index, appending for a negative index. */
    void addColumn (Column* column, int index);
    /** Places the columns side by side and sizes the content to them. */
    void layoutColumns();
    void deleteAllColumns();

    int getNumColumns() const noexcept { return columns.size(); }
    Column* getColumn (int index) const noexcept { return columns[index]; }
    ViewportComponent& getContent() noexcept { return *content; }
    /** The column taken out of the row while it was a running drag's source. */
    Column* getKeptDragSource() const noexcept { return keptDragSource.get(); }
    ListColumn* getDragSourceColumn() const noexcept { return dragSourceColumn; }

    /** Never called by the browser; a subclass's first column. */
    virtual Column* createRootColumn() = 0;
    /** After every change of the row. */
    virtual void columnsChanged() {}

    void resized() override;
    void paint (juce::Graphics& g) override;
    void lookAndFeelChanged() override;

protected:
    bool shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails&, juce::StringArray&,
                                               bool&) override
    {
        return false;
    }
    bool shouldDropTextWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails&, juce::String&) override
    {
        return false;
    }
    void dragOperationStarted (const juce::DragAndDropTarget::SourceDetails& details) override;
    void dragOperationEnded (const juce::DragAndDropTarget::SourceDetails& details) override;

private:
    friend class ListColumn;
    class ReleasedDragEnder;

    /** Ends the drag just dropped, at once rather than on the toolkit's timer. */
    void endReleasedDrag();
    /** The content's height: the browser's, less the horizontal scroll bar's strip when shown. */
    int layoutHeight (int contentWidth);
    /** Takes the last column out: kept while it is the running drag's source, else deleted. */
    void removeLastColumn();
    void linkColumns();

    juce::OwnedArray<Column> columns;
    std::unique_ptr<ViewportComponent> content;
    std::unique_ptr<Column> keptDragSource;
    ListColumn* dragSourceColumn = nullptr;
    std::unique_ptr<ReleasedDragEnder> releasedDragEnder;

    LookAndFeelFollower lookAndFeelFollower { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColumnBrowser)
};

//==============================================================================
/** Holds the columns; they take its height. It never deletes them. */
class ColumnBrowser::ViewportComponent : public juce::Component
{
public:
    ViewportComponent();
    ~ViewportComponent() override;

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewportComponent)
};

//==============================================================================
/** One column: a rounded panel, with a grip on its right edge when the user
    may drag its width. */
class ColumnBrowser::Column : public juce::Component
{
public:
    static constexpr int defaultWidth = 200;
    /** Width of the strip at the right edge that holds the grip. */
    static constexpr int edgeWidth = 7;
    static constexpr int gripHeight = 13;

    explicit Column (ColumnBrowser* owner);
    ~Column() override;

    virtual bool isLeafColumn() = 0;
    virtual bool canFollowColumn (Column* previous) = 0;
    virtual bool isChildOfColumn (Column* previous) = 0;
    virtual Column* createParentColumn() { return nullptr; }
    virtual bool isResizable() { return true; }
    virtual int getDefaultWidth() { return defaultWidth; }
    virtual void refresh() {}

    ColumnBrowser* getBrowser() const noexcept { return browser; }
    Column* getPreviousColumn() const noexcept { return previousColumn; }
    Column* getNextColumn() const noexcept { return nextColumn; }
    bool isResizing() const noexcept { return resizing; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    friend class ColumnBrowser;

    bool resizing = false;
    int widthAtDragStart = 0;
    Column* previousColumn = nullptr;
    Column* nextColumn = nullptr;
    ColumnBrowser* browser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Column)
};

//==============================================================================
/** A column holding a list of items, a drop target for the browser's own drags. */
class ColumnBrowser::ListColumn : public ColumnBrowser::Column,
                                  public juce::DragAndDropTarget
{
public:
    class List;
    class ItemComponent;

    enum DropMode
    {
        noDrop = 0,
        dropOnColumn = 1,
        dropOntoItem = 2,
        dropBeforeItem = 3,
        dropAfterItem = 4
    };

    static constexpr int rowHeight = 20;
    static constexpr int listInset = 4;
    /** The band at a row's top and bottom that means before or after when drops onto items are allowed. */
    static constexpr int edgeDropBand = 5;
    static constexpr int dragAutoRepeatMs = 25;
    static constexpr const char* dragDescription = "ListColumn";

    explicit ListColumn (ColumnBrowser* owner);
    ~ListColumn() override;

    /** The list re-reads its rows and repaints. */
    void refresh() override;

    virtual int getNumItems() { return 0; }
    virtual juce::String getItemText (int) { return {}; }
    virtual juce::Image getItemIcon (int, bool) { return {}; }
    virtual bool isItemBold (int) { return false; }
    virtual bool canDragItems (const juce::SparseSet<int>&) { return true; }
    virtual bool canRenameItem (int) { return true; }
    virtual Column* createColumnForItem (int) { return nullptr; }
    virtual Column* createColumnForNoSelection() { return nullptr; }
    virtual void itemSelected (int) {}
    virtual void itemRenamed (int, const juce::String&) {}
    virtual void backgroundClicked() {}
    virtual bool canDropOnColumn (ListColumn*) { return true; }
    virtual bool canDropOntoItem (ListColumn*) { return true; }
    virtual bool canDropBeforeItem (ListColumn*, int) { return true; }
    virtual bool canDropAfterItem (ListColumn*, int) { return true; }
    virtual void droppedOnColumn (ListColumn*) {}
    virtual void droppedOntoItem (ListColumn*, int) {}
    virtual void droppedBeforeItem (ListColumn*, int) {}
    virtual void droppedAfterItem (ListColumn*, int) {}

    /** Selects row alone (not as a click) and scrolls it into view; -1 clears. */
    void selectRow (int row);
    juce::SparseSet<int> getSelectedRows() const;
    /** Opens the in-place editor of row's item when it is on screen and may be renamed. */
    void startRename (int row);

    List& getList() noexcept { return *list; }
    int getDropRow() const noexcept { return dropRow; }
    int getDropMode() const noexcept { return dropMode; }

    void resized() override;
    void paint (juce::Graphics& g) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

private:
    /** Follows the drag: the row under it, the kind of drop, auto-scrolling. */
    void updateDropTarget (const SourceDetails& details);
    void clearDropTarget();
    /** The list column whose list is the drag's source, null for anything else. */
    static ListColumn* sourceColumnOf (const SourceDetails& details);

    std::unique_ptr<List> list;
    int dropRow = -1;
    int dropMode = noDrop;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ListColumn)
};

//==============================================================================
/** The list box of a list column and its own model; rows are item components. */
class ColumnBrowser::ListColumn::List : public juce::ListBox,
                                        public juce::ListBoxModel
{
public:
    explicit List (ListColumn& ownerColumn);
    ~List() override;

    ListColumn& getColumn() const noexcept { return owner; }
    /** While the rows are re-read the toolkit may trim the selection; that is no user's choice. */
    bool isRefreshing() const noexcept { return refreshing; }
    void refreshRows();

    int getNumRows() override;
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;
    void listBoxItemClicked (int, const juce::MouseEvent&) override {}
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void backgroundClicked (const juce::MouseEvent&) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void deleteKeyPressed (int) override {}
    void returnKeyPressed (int) override {}
    void listWasScrolled() override {}
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;
    juce::String getTooltipForRow (int) override { return {}; }

    void lookAndFeelChanged() override;

private:
    /** The lists take the columns' panel colour under the framework's look and feel. */
    void copyBackgroundColour();

    ListColumn& owner;
    bool refreshing = false;

    LookAndFeelFollower lookAndFeelFollower { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (List)
};

//==============================================================================
/** One row: icon, name (renamed in place) and the bold row's arrow. Takes
    no clicks, so clicks and drags reach the list row beneath. */
class ColumnBrowser::ListColumn::ItemComponent : public juce::Component,
                                                 public ModalTextEditor::ModalListener
{
public:
    static constexpr int iconSpace = 19;
    static constexpr int arrowSpace = 13;
    static constexpr int scrollBarOverlap = 3;
    static constexpr float cornerSize = 4.0f;
    static constexpr juce::uint32 arrowOutlineColour = 0xFF646464;
    static constexpr float dropMarkAlpha = 0.75f;

    ItemComponent (ListColumn& ownerColumn, int row, bool selected);
    ~ItemComponent() override;

    void update (int newRow, bool nowSelected);

    int getRow() const noexcept { return row; }
    bool isSelected() const noexcept { return selected; }
    bool isBold() const noexcept { return bold; }
    LabelWithModalTextEditor& getLabel() noexcept { return label; }

    void resized() override;
    void paint (juce::Graphics& g) override;
    void modalEditorTextCommitted (ModalTextEditor*) override;

private:
    /** The width drawn in: less the scroll bar's overlap when it shows. */
    int drawingWidth() const;
    void paintDropMarks (juce::Graphics& g, int w, int h);

    ListColumn& owner;
    juce::Image icon, selectedIcon;
    LabelWithModalTextEditor label;
    bool bold = false;
    bool selected = false;
    int row = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ItemComponent)
};
