// A list column as the target of the browser's own drags: which row and
// which kind of drop lies under the pointer, and handing the drop over.
#include "ColumnBrowser.h"

ColumnBrowser::ListColumn* ColumnBrowser::ListColumn::sourceColumnOf (const SourceDetails& details)
{
    if (auto* sourceList = dynamic_cast<List*> (details.sourceComponent.get()))
        return &sourceList->getColumn();

    return nullptr;
}

bool ColumnBrowser::ListColumn::isInterestedInDragSource (const SourceDetails& details)
{
    auto* source = sourceColumnOf (details);
    return details.description.toString() == dragDescription && details.description.isString() && source != nullptr
        && source->getBrowser() == getBrowser();
}

void ColumnBrowser::ListColumn::updateDropTarget (const SourceDetails& details)
{
    const auto position = list->getLocalPoint (this, details.localPosition.toInt());
    if (! list->getLocalBounds().contains (position))
        return;

    const int oldRow = dropRow;
    const int oldMode = dropMode;
    auto* source = sourceColumnOf (details);

    dropRow = list->getRowContainingPosition (position.x, position.y);
    dropMode = noDrop;

    const int viewY = list->getViewport()->getViewPositionY();
    const int yInRow = (position.y + viewY % rowHeight) % rowHeight;

    if (dropRow != -1)
    {
        if (canDropOntoItem (source))
        {
            if (yInRow < edgeDropBand && canDropBeforeItem (source, dropRow))
                dropMode = dropBeforeItem;
            else if (yInRow >= rowHeight - edgeDropBand && canDropAfterItem (source, dropRow))
                dropMode = dropAfterItem;
            else
                dropMode = dropOntoItem;
        }
        else if (yInRow < rowHeight / 2 && canDropBeforeItem (source, dropRow))
            dropMode = dropBeforeItem;
        else if (canDropAfterItem (source, dropRow))
            dropMode = dropAfterItem;
        else if (canDropOnColumn (source))
            dropMode = dropOnColumn;
    }
    else if (canDropOnColumn (source))
    {
        dropMode = dropOnColumn;
    }

    if (dropMode != oldMode || dropRow != oldRow)
    {
        // Hovering over an item opens its child column.
        if (dropMode == dropOntoItem)
            selectRow (dropRow);
        repaint();
    }

    auto* viewport = list->getViewport();
    const auto inViewport = viewport->getLocalPoint (list.get(), position);
    viewport->autoScroll (inViewport.x, inViewport.y, rowHeight / 2, rowHeight);
}

void ColumnBrowser::ListColumn::clearDropTarget()
{
    dropRow = -1;
    dropMode = noDrop;
    repaint();
}

void ColumnBrowser::ListColumn::itemDragEnter (const SourceDetails& details)
{
    updateDropTarget (details);
    // Keeps auto-scrolling going while the pointer stands still.
    juce::Desktop::getInstance().beginDragAutoRepeat (dragAutoRepeatMs);
}

void ColumnBrowser::ListColumn::itemDragMove (const SourceDetails& details)
{
    updateDropTarget (details);
}

void ColumnBrowser::ListColumn::itemDragExit (const SourceDetails&)
{
    clearDropTarget();
}

void ColumnBrowser::ListColumn::itemDropped (const SourceDetails& details)
{
    auto* source = sourceColumnOf (details);
    auto* owner = getBrowser();
    const juce::Component::SafePointer<ListColumn> self (this);
    const int row = dropRow;

    switch (dropMode)
    {
        case dropOnColumn:   droppedOnColumn (source); break;
        case dropOntoItem:   droppedOntoItem (source, row); break;
        case dropBeforeItem: droppedBeforeItem (source, row); break;
        case dropAfterItem:  droppedAfterItem (source, row); break;
        default: break;
    }

    // The drop may have replaced this column.
    if (self != nullptr)
        self->clearDropTarget();

    owner->refreshColumns();
    // The drop may have taken the row the release went to, and with it the
    // browser's own hearing of the release.
    owner->endReleasedDrag();
}
