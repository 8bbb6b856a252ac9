// The row of columns: showing a column, laying the row out, painting the
// empty space to the right of it.
#include "ColumnBrowser.h"

#include "DefaultLookAndFeel.h"

/** Ends a drag at its release, as the drag image's own Escape key does:
    the toolkit keeps the hidden image, and with it the drag, until a timer
    of its own finds the button up, and meanwhile silently refuses a new
    drag from the same list. */
class ColumnBrowser::ReleasedDragEnder : private juce::MouseListener
{
public:
    explicit ReleasedDragEnder (ColumnBrowser& ownerBrowser) : browser (ownerBrowser) {}

    ~ReleasedDragEnder() override { stopWatching(); }

    void dragStarted()
    {
        stopWatching();

        // The image is the child the toolkit has just put on top of the
        // browser, and it lets clicks through.
        auto* newest = browser.getChildComponent (browser.getNumChildComponents() - 1);
        bool takesClicks = true, childrenTakeClicks = true;
        if (newest != nullptr)
            newest->getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
        if (newest != nullptr && newest->isAlwaysOnTop() && ! takesClicks)
        {
            image = newest;
            // A deep listener hears the release after the image's own
            // listener on the row beneath the pointer has taken it.
            browser.addMouseListener (this, true);
        }
    }

    /** Ends a drag whose button is up and whose image the toolkit has hidden. */
    void endReleasedDrag()
    {
        if (image == nullptr || image->isVisible() || ! browser.isDragAndDropActive())
            return;
        for (auto& source : juce::Desktop::getInstance().getMouseSources())
            if (source.isDragging())
                return;
        image->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    }

    void dragEnded() { stopWatching(); }

private:
    // A refused drop; an accepted one ends the drag from the target.
    void mouseUp (const juce::MouseEvent&) override { endReleasedDrag(); }

    void stopWatching()
    {
        image = nullptr;
        browser.removeMouseListener (this);
    }

    ColumnBrowser& browser;
    juce::Component::SafePointer<juce::Component> image;
};

//==============================================================================
ColumnBrowser::ColumnBrowser()
    : content (std::make_unique<ViewportComponent>())
{
    setViewedComponent (content.get(), false);
    setScrollBarThickness (getLookAndFeel().getDefaultScrollbarWidth());
}

ColumnBrowser::~ColumnBrowser()
{
    releasedDragEnder.reset();
    deleteAllColumns();
    keptDragSource.reset();
    setViewedComponent (nullptr, false);
    content.reset();
}

//==============================================================================
void ColumnBrowser::showColumn (Column* column)
{
    if (column == nullptr)
        return;

    int lastRemovedWidth = 0;
    bool removedAny = false;

    while (auto* last = columns.getLast())
    {
        if (column->canFollowColumn (last))
            break;

        lastRemovedWidth = last->getWidth();
        removedAny = true;
        removeLastColumn();
    }

    addColumn (column, -1);
    const int index = columns.size() - 1;

    // Parents the new column needs go directly before it, one after another.
    for (auto* child = column;;)
    {
        if (index > 0 && child->isChildOfColumn (columns[index - 1]))
            break;

        auto* parent = child->createParentColumn();
        if (parent == nullptr)
            break;

        addColumn (parent, index);
        child = parent;
    }

    // A column that replaces another keeps the width the user gave its predecessor.
    if (removedAny && lastRemovedWidth != 0)
        if (auto* replacing = columns[index])
            replacing->setSize (juce::jmax (minimumColumnWidth, lastRemovedWidth), replacing->getHeight());

    linkColumns();
    layoutColumns();

    for (int i = 0; i < columns.size(); ++i)
        columns.getUnchecked (i)->refresh();

    columnsChanged();
}

void ColumnBrowser::removeLastColumn()
{
    std::unique_ptr<Column> removed (columns.removeAndReturn (columns.size() - 1));
    content->removeChildComponent (removed.get());

    // The drag's source list must not vanish under a running drag.
    if (isDragAndDropActive() && removed.get() == dragSourceColumn)
    {
        keptDragSource = std::move (removed);
        return;
    }

    if (removed.get() == dragSourceColumn)
        dragSourceColumn = nullptr;
}

void ColumnBrowser::linkColumns()
{
    for (int i = 0; i < columns.size(); ++i)
    {
        auto* column = columns.getUnchecked (i);
        auto* previous = columns[i - 1];
        auto* next = columns[i + 1];

        if (column->previousColumn != previous || column->nextColumn != next)
        {
            column->previousColumn = previous;
            column->nextColumn = next;
            // Panel and list widths depend on whether a next column exists.
            column->resized();
            column->repaint();
        }
    }
}

void ColumnBrowser::refreshColumns()
{
    // A refresh may change the row (a list trims its selection); walk it by index.
    for (int i = 0; i < columns.size(); ++i)
        columns.getUnchecked (i)->refresh();

    columnsChanged();
}

void ColumnBrowser::addColumn (Column* column, int index)
{
    if (column == nullptr)
        return;

    column->setSize (column->getDefaultWidth(), content->getHeight());
    content->addAndMakeVisible (column);
    // Inherited from the browser from now on, so later changes reach it too.
    column->sendLookAndFeelChange();
    columns.insert (index, column);
}

void ColumnBrowser::layoutColumns()
{
    int x = 0;
    for (auto* column : columns)
    {
        column->setTopLeftPosition (x, 0);
        x += column->getWidth();
    }

    content->setSize (x, layoutHeight (x));
    repaint();
}

void ColumnBrowser::deleteAllColumns()
{
    for (auto* column : columns)
        if (column == dragSourceColumn && column != keptDragSource.get())
            dragSourceColumn = nullptr;

    content->removeAllChildren();
    columns.clear();
}

int ColumnBrowser::layoutHeight (int contentWidth)
{
    // The horizontal scroll bar shows when the row is wider than the browser.
    if (contentWidth > getWidth())
        return juce::jmax (0, getHeight() - getScrollBarThickness() - scrollBarGap);

    return getHeight();
}

//==============================================================================
void ColumnBrowser::resized()
{
    juce::Viewport::resized();
    content->setSize (content->getWidth(), layoutHeight (content->getWidth()));
    repaint();
}

void ColumnBrowser::paint (juce::Graphics& g)
{
    g.fillAll (findColour (backgroundColourId));

    const int right = content->getRight();
    if (content->getWidth() >= getWidth() || right >= getWidth())
        return;

    const int x = juce::jmax (0, right);
    g.setColour (findColour (panelFillColourId));
    DefaultLookAndFeel::fillRoundedRectangle (g, x, 0, getWidth() - x, content->getHeight(), panelCornerSize);
    g.setColour (findColour (panelOutlineColourId));
    DefaultLookAndFeel::drawRoundedRectangle (g, x, 0, getWidth() - x, content->getHeight(), panelCornerSize, 1.0f);
}

void ColumnBrowser::dragOperationStarted (const juce::DragAndDropTarget::SourceDetails&)
{
    if (releasedDragEnder == nullptr)
        releasedDragEnder = std::make_unique<ReleasedDragEnder> (*this);
    releasedDragEnder->dragStarted();
}

void ColumnBrowser::dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&)
{
    if (releasedDragEnder != nullptr)
        releasedDragEnder->dragEnded();
}

void ColumnBrowser::endReleasedDrag()
{
    if (releasedDragEnder != nullptr)
        releasedDragEnder->endReleasedDrag();
}

void ColumnBrowser::lookAndFeelChanged()
{
    // Any look gives the thickness; the reading notes the one taken.
    lookAndFeelFollower.read();
    setScrollBarThickness (getLookAndFeel().getDefaultScrollbarWidth());
    juce::Viewport::lookAndFeelChanged();
}

//==============================================================================
ColumnBrowser::ViewportComponent::ViewportComponent()
{
    setSize (0, 0);
}

ColumnBrowser::ViewportComponent::~ViewportComponent()
{
    // The browser owns the columns.
    removeAllChildren();
}

void ColumnBrowser::ViewportComponent::resized()
{
    for (auto* child : getChildren())
        child->setSize (child->getWidth(), getHeight());
}
