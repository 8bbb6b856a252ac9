/*
 * Draws and drives the map page's table. refresh copies the map's assignments under its lock;
 * resized works out how many rows fit and where the table and scroll bar sit; updateLayout then
 * works out the column count and widths and sets the scroll bar's range. Moving the bar shifts
 * contentArea's x, so paint draws content wider than the table through a clip. A click becomes an
 * assignment index, column * rowsPerColumn + row. selectRow scrolls to it, has the owner update
 * its delete button and, in learn mode, reports the choice to the map. lookAndFeelChanged must set
 * fonts and heights before resized reads them.
 */
#include "MidiControlListComponent.h"

#include "DefaultLookAndFeel.h"
#include "GreyLevel.h"

namespace
{
const juce::Colour outlineColour (0xFFFFFFFF);
const juce::Colour headerColour (0xFF6E6E6E);
const juce::Colour bodyColour (0xFFE3E3E3);
const juce::Colour ccHeaderColour (0xFF5B5B5B);
const juce::Colour ccBodyColour = greyLevel (0.75f);
const juce::Colour rowLineColour (0xFF6E6E6E);
const juce::Colour selectedRowColour = juce::Colour (0xFF5B5B5B).withAlpha (0.5f);
} // namespace

MidiControlComponent::ListComponent::ListComponent (MidiControlComponent& ownerPage, MidiControl* controllerMap)
    : owner (ownerPage),
      map (controllerMap)
{
    scrollBar.setAutoHide (false);
    scrollBar.addListener (this);
    addAndMakeVisible (scrollBar);
    lookAndFeelChanged();
}

MidiControlComponent::ListComponent::~ListComponent()
{
    scrollBar.removeListener (this);
}

void MidiControlComponent::ListComponent::setVisibleColumns (int numVisible)
{
    // At least one, so the width division in updateLayout never divides by zero.
    visibleColumns = juce::jmax (1, numVisible);
    updateLayout();
}

void MidiControlComponent::ListComponent::lookAndFeelChanged()
{
    auto* lookAndFeel = lookAndFeelFollower.read();
    if (lookAndFeel == nullptr)
        return;

    headerFont = lookAndFeel->getRadioButtonsTitleTypeface(); // Tahoma 13 bold
    rowFont = lookAndFeel->getRadioButtonsTypeface(); // Tahoma 13 plain
    headerHeight = defaultHeaderHeight;
    rowHeight = defaultRowHeight;
    // Only the height matters here, since resized reads it; resized gives the bar its real bounds.
    scrollBar.setSize (getWidth(), lookAndFeel->getDefaultScrollbarWidth());
    resized();
}

void MidiControlComponent::ListComponent::refresh()
{
    // Indexes change with the rebuild, so the old selection is dropped; the owner's midiMapChanged
    // updates the delete button afterwards.
    assignments.clearQuick();
    selectedRow = -1;
    {
        const juce::ScopedLock scopedLock (map->getLock());
        // Scanning controllers in order gives at most one entry per controller, sorted by
        // controller number.
        for (int controller = 0; controller < MidiControl::numControllers; ++controller)
            if (auto* parameter = map->getParameterForController (controller))
                assignments.add ({ controller, parameter->getName() });
    }
    updateLayout();
}

void MidiControlComponent::ListComponent::resized()
{
    const int barHeight = scrollBar.getHeight();

    // At least one row, so that a list too low for it still lays out.
    rowsPerColumn = juce::jmax (1, (getHeight() - barHeight - headerHeight - 6) / rowHeight);
    // Example: height 200, bar 16, header 19: (200 - 16 - 19 - 6) / 20 gives 7 rows, and the table
    // is 7 * 20 + 19 + 2 = 161 high. The 2 is the one-pixel border, top and bottom.
    const int tableHeight = rowsPerColumn * rowHeight + headerHeight + 2;

    // The table and the scroll bar below it, centred vertically.
    tableArea = { 0, (getHeight() - barHeight - tableHeight - tableGap) / 2, getWidth(), tableHeight };
    scrollBar.setBounds (0, tableArea.getBottom() + tableGap, getWidth(), barHeight);
    updateLayout();
}

void MidiControlComponent::ListComponent::updateLayout()
{
    // The table's area inside its border, keeping the current x, which holds the scroll offset.
    contentArea = tableArea.reduced (1).withX (contentArea.getX());

    // Rounds up, so 15 assignments in 7 rows need 3 columns; never fewer than the visible count,
    // so empty columns fill the view.
    numColumns = juce::jmax (visibleColumns, (assignments.size() + rowsPerColumn - 1) / rowsPerColumn);
    // Example: a content width of 298 with 3 visible columns gives 298 / 3 + 1 = 100.
    columnWidth = juce::jmax (1, contentArea.getWidth() / visibleColumns + 1);
    // Wide enough for the header text or the widest controller number, plus padding on both sides.
    ccColumnWidth = juce::jmax (juce::roundToInt (headerFont.getStringWidthFloat ("CC")),
                                juce::roundToInt (rowFont.getStringWidthFloat ("127")))
                  + 2 * cellPadding;
    parameterColumnWidth = columnWidth - ccColumnWidth;
    // Widened to hold every column, matching the scroll range below.
    contentArea.setWidth (juce::jmax (contentArea.getWidth(), columnWidth * numColumns));

    const juce::Range<double> limits (0.0, (double) juce::jmax (0, columnWidth * numColumns));
    // Set only when changed, so an unchanged layout posts no extra notice.
    if (scrollBar.getRangeLimit() != limits)
        scrollBar.setRangeLimits (limits, juce::sendNotificationSync);
    // The bar keeps the start within the limits; if the start moves, scrollBarMoved shifts the
    // content now, before the repaint.
    scrollBar.setCurrentRange (scrollBar.getCurrentRangeStart(), visibleColumns * columnWidth, juce::sendNotificationSync);
    // Example: a column 100 wide steps 100 / 12 = 8 pixels per click.
    scrollBar.setSingleStepSize (columnWidth / stepsPerColumn);
    scrollBar.setEnabled (numColumns > visibleColumns);
    repaint();
}

//==============================================================================
void MidiControlComponent::ListComponent::paint (juce::Graphics& g)
{
    constexpr float outlineThickness = 1.0f;
    g.setColour (outlineColour);
    DefaultLookAndFeel::drawRoundedRectangle (g, tableArea.getX(), tableArea.getY(), tableArea.getWidth(),
                                              tableArea.getHeight(), cornerSize, outlineThickness);

    // Clipping to the inside of the outline keeps the square fills and scrolled content within the
    // rounded corners.
    juce::Path inside;
    inside.addRoundedRectangle (tableArea.reduced (1).toFloat(), cornerSize);
    g.reduceClipRegion (inside);

    paintHeaders (g);
    paintRows (g);
}

void MidiControlComponent::ListComponent::paintHeaders (juce::Graphics& g)
{
    const int x0 = contentArea.getX();
    const int y0 = contentArea.getY();
    const int bodyHeight = contentArea.getHeight() - headerHeight;

    g.setColour (headerColour);
    g.fillRect (x0, y0, contentArea.getWidth(), headerHeight);
    g.setColour (bodyColour);
    g.fillRect (x0, y0 + headerHeight, contentArea.getWidth(), bodyHeight);

    g.setFont (headerFont);
    for (int column = 0; column < numColumns; ++column)
    {
        const int cx = x0 + column * columnWidth;
        g.setColour (ccHeaderColour);
        g.fillRect (cx, y0, ccColumnWidth, headerHeight);
        g.setColour (ccBodyColour);
        g.fillRect (cx, y0 + headerHeight, ccColumnWidth, bodyHeight);

        g.setColour (juce::Colours::white);
        g.drawText ("CC", cx, y0, ccColumnWidth, headerHeight, juce::Justification::centred, false);
        g.drawText ("Parameter", cx + textIndent + ccColumnWidth, y0, parameterColumnWidth - 2 * textIndent,
                    headerHeight, juce::Justification::centredLeft, false);
    }

    g.setColour (rowLineColour);
    // One line under each row, the last included, across the whole width.
    for (int i = 1; i <= rowsPerColumn; ++i)
        g.drawHorizontalLine (y0 + headerHeight + i * rowHeight, 0.0f, (float) getWidth());
}

void MidiControlComponent::ListComponent::paintRows (juce::Graphics& g)
{
    g.setFont (rowFont);
    // Assignment index, counted column by column, matching the layout used by mouseDown.
    int k = 0;
    for (int column = 0; column < numColumns && k < assignments.size(); ++column)
    {
        const int cx = contentArea.getX() + column * columnWidth;
        for (int row = 0; row < rowsPerColumn && k < assignments.size(); ++row, ++k)
        {
            const int y = contentArea.getY() + headerHeight + row * rowHeight;
            const bool selected = k == selectedRow;
            if (selected)
            {
                g.setColour (selectedRowColour);
                g.fillRect (cx, y, columnWidth, rowHeight);
            }

            const auto& assignment = assignments.getReference (k);
            g.setColour (selected ? juce::Colours::white : juce::Colours::black);
            // Inset only by the padding the cell was widened by, so that
            // "127" keeps its last digit.
            g.drawText (juce::String (assignment.controller), cx + cellPadding, y, ccColumnWidth - 2 * cellPadding,
                        rowHeight, juce::Justification::centred, false);
            g.drawText (assignment.parameterName, cx + textIndent + ccColumnWidth, y,
                        parameterColumnWidth - 2 * textIndent, rowHeight, juce::Justification::centredLeft, false);
        }
    }
}

//==============================================================================
void MidiControlComponent::ListComponent::mouseDown (const juce::MouseEvent& event)
{
    if (! tableArea.contains (event.getPosition()))
        return;

    // Position in the scrolled content: with contentArea at x -100, a click at x 30 gives px 130,
    // which is column 1 when columns are 100 wide.
    const int px = event.x - (contentArea.getX() + tableArea.getX());
    const int py = event.y - tableArea.getY();
    if (py < headerHeight)
        return;

    const int column = juce::jlimit (0, numColumns - 1, px / columnWidth);
    // A click on the bottom border counts as the last row.
    const int row = juce::jmin ((py - headerHeight) / rowHeight, rowsPerColumn - 1);
    // The index may point at an empty cell past the last assignment; updateDeleteButton and
    // selectInMap both check it against the list.
    selectRow (rowsPerColumn * column + row);
}

void MidiControlComponent::ListComponent::scrollBarMoved (juce::ScrollBar* bar, double newRangeStart)
{
    if (bar != &scrollBar)
        return;

    // Scrolling right by n pixels moves the content n pixels left.
    const int offset = -juce::roundToInt (newRangeStart);
    if (offset != contentArea.getX())
    {
        contentArea.setX (offset);
        repaint();
    }
}

//==============================================================================
void MidiControlComponent::ListComponent::selectRow (int row)
{
    // Reselecting the same row does not notify the owner or the map again.
    if (row == selectedRow)
        return;

    selectedRow = row;

    if (row >= 0)
    {
        // Scroll the row's table column into view.
        const int columnStart = (row / rowsPerColumn) * columnWidth;
        const auto visible = scrollBar.getCurrentRange();
        if (columnStart < visible.getStart())
            scrollBar.setCurrentRangeStart (columnStart, juce::sendNotificationSync);
        else if (columnStart + columnWidth > visible.getEnd())
            scrollBar.setCurrentRangeStart (columnStart + columnWidth - visible.getLength(), juce::sendNotificationSync);
    }

    repaint();
    owner.updateDeleteButton();
    selectInMap (row);
}

void MidiControlComponent::ListComponent::selectInMap (int row)
{
    // No selection and empty cells leave the map alone.
    if (! juce::isPositiveAndBelow (row, assignments.size()))
        return;

    // The lock spans the learn check and the selection, so learn mode cannot switch off between
    // them.
    const juce::ScopedLock scopedLock (map->getLock());
    if (! map->isLearnMode())
        return;

    // The pair is assigned already, so this only reports the learn state.
    const int controller = assignments.getReference (row).controller;
    if (auto* parameter = map->getParameterForController (controller))
    {
        map->setSelection (parameter, controller);
        map->tryAssignSelection();
    }
}

void MidiControlComponent::ListComponent::selectController (int controller)
{
    // refresh lists each controller once, so at most one row matches; with no match the selection
    // stays as it was.
    for (int i = 0; i < assignments.size(); ++i)
        if (assignments.getReference (i).controller == controller)
            selectRow (i);
}
