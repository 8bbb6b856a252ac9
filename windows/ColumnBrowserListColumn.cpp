// A list column and its list: rows, selection, renaming, dragging out.
#include "ColumnBrowser.h"

#include "DefaultLookAndFeel.h"

ColumnBrowser::ListColumn::ListColumn (ColumnBrowser* owner)
    : Column (owner), list (std::make_unique<List> (*this))
{
    list->setTopLeftPosition (listInset, listInset);
    addAndMakeVisible (list.get());
}

ColumnBrowser::ListColumn::~ListColumn() = default;

void ColumnBrowser::ListColumn::refresh()
{
    list->refreshRows();
}

void ColumnBrowser::ListColumn::selectRow (int row)
{
    // Not a click: the list reports the change and scrolls the row into view.
    list->selectRow (row, false, true);
}

juce::SparseSet<int> ColumnBrowser::ListColumn::getSelectedRows() const
{
    return list->getSelectedRows();
}

void ColumnBrowser::ListColumn::startRename (int row)
{
    auto* item = dynamic_cast<ItemComponent*> (list->getComponentForRowNumber (row));
    if (item != nullptr && canRenameItem (row))
        item->getLabel().showEditor();
}

void ColumnBrowser::ListColumn::resized()
{
    // Without a grip or a neighbour the list may use the edge strip too.
    const bool fullWidth = getNextColumn() == nullptr && ! isResizable();
    const int width = getWidth() - (fullWidth ? 2 * listInset : 2 * listInset + edgeWidth);
    list->setBounds (listInset, listInset, juce::jmax (0, width), juce::jmax (0, getHeight() - 2 * listInset));
}

void ColumnBrowser::ListColumn::paint (juce::Graphics& g)
{
    Column::paint (g);

    if (dropMode == dropOnColumn)
    {
        g.setColour (juce::Colours::red);
        DefaultLookAndFeel::drawRoundedRectangle (g, 0, 0, getWidth(), getHeight(), ItemComponent::cornerSize, 1.0f);
    }
}

//==============================================================================
ColumnBrowser::ListColumn::List::List (ListColumn& ownerColumn)
    : juce::ListBox ({}, nullptr), owner (ownerColumn)
{
    setModel (this);
    setRowHeight (ListColumn::rowHeight);
    getViewport()->setSingleStepSizes (ListColumn::rowHeight, ListColumn::rowHeight);
    setMultipleSelectionEnabled (true);
    copyBackgroundColour();
}

// Clearing the model here would re-lay the rows out while the column goes.
ColumnBrowser::ListColumn::List::~List() = default;

void ColumnBrowser::ListColumn::List::refreshRows()
{
    const juce::ScopedValueSetter<bool> whileRefreshing (refreshing, true);
    updateContent();
    repaint();
}

void ColumnBrowser::ListColumn::List::lookAndFeelChanged()
{
    juce::ListBox::lookAndFeelChanged();
    copyBackgroundColour();
}

void ColumnBrowser::ListColumn::List::copyBackgroundColour()
{
    if (lookAndFeelFollower.read() != nullptr)
        setColour (juce::ListBox::backgroundColourId, findColour (ColumnBrowser::panelFillColourId));
}

int ColumnBrowser::ListColumn::List::getNumRows()
{
    return owner.getNumItems();
}

juce::Component* ColumnBrowser::ListColumn::List::refreshComponentForRow (int row, bool selected,
                                                                        juce::Component* existing)
{
    if (auto* item = dynamic_cast<ItemComponent*> (existing))
    {
        item->update (row, selected);
        return item;
    }

    if (existing == nullptr)
        return new ItemComponent (owner, row, selected);

    return existing;
}

void ColumnBrowser::ListColumn::List::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    if (getNumSelectedRows() == 1 && isRowSelected (row))
        owner.startRename (row);
}

void ColumnBrowser::ListColumn::List::backgroundClicked (const juce::MouseEvent&)
{
    owner.getBrowser()->showColumn (owner.createColumnForNoSelection());
    owner.backgroundClicked();
    owner.refresh();
}

void ColumnBrowser::ListColumn::List::selectedRowsChanged (int lastRowSelected)
{
    if (refreshing || ! juce::isPositiveAndBelow (lastRowSelected, owner.getNumItems()))
        return;

    owner.getBrowser()->showColumn (owner.createColumnForItem (lastRowSelected));
    owner.itemSelected (lastRowSelected);
}

juce::var ColumnBrowser::ListColumn::List::getDragSourceDescription (const juce::SparseSet<int>& rows)
{
    if (! owner.canDragItems (rows))
        return {};

    auto* browser = owner.getBrowser();
    auto* source = juce::Desktop::getInstance().getDraggingMouseSource (0);
    if (source == nullptr)
        return {};

    // The list would show the image in a window of its own on the desktop,
    // which under a window manager takes the keyboard focus from the host's
    // window and passes the clicks on it to the desktop: a press there right
    // after a drop, where the next drag starts, would never reach the
    // editor. The browser shows it among its own children instead; the
    // list's own start of this drag then finds it begun and does nothing.
    int imageX = 0, imageY = 0;
    const auto image = createSnapshotOfRows (rows, imageX, imageY);
    const auto offset = juce::Point<int> (imageX, imageY) - getLocalPoint (nullptr, source->getScreenPosition()).toInt();
    const juce::var description { juce::String (dragDescription) };
    browser->dragSourceColumn = &owner;
    browser->startDragging (description, this, image, false, &offset, source);
    return description;
}
