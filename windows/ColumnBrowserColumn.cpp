// A column's panel and the drag of its right edge.
#include "ColumnBrowser.h"

#include "DefaultLookAndFeel.h"

namespace
{
// Each offset counts back from the right edge, so all three grip lines fall inside the edgeWidth
// strip; for a width of 200 they are drawn at x 194, 196 and 198.
constexpr int gripLineOffsets[] = { 6, 4, 2 }; // from the right edge
} // namespace

ColumnBrowser::Column::Column (ColumnBrowser* owner)
    : browser (owner)
{
}

ColumnBrowser::Column::~Column() = default;

void ColumnBrowser::Column::paint (juce::Graphics& g)
{
    // The edge strip stays free for the grip, or for the gap to the next column.
    const int panelWidth = (nextColumn != nullptr || isResizable()) ? getWidth() - edgeWidth : getWidth();

    g.setColour (findColour (ColumnBrowser::panelFillColourId));
    DefaultLookAndFeel::fillRoundedRectangle (g, 0, 0, panelWidth, getHeight(), ColumnBrowser::panelCornerSize);
    g.setColour (findColour (ColumnBrowser::panelOutlineColourId));
    DefaultLookAndFeel::drawRoundedRectangle (g, 0, 0, panelWidth, getHeight(), ColumnBrowser::panelCornerSize, 1.0f);

    if (! isResizable())
        return;

    // This centres the grip vertically; for a height of 300, top is 143 and the lines run down to
    // 156.
    const int top = (getHeight() - gripHeight) / 2;
    for (const int offset : gripLineOffsets)
        g.drawVerticalLine (getWidth() - offset, (float) top, (float) (top + gripHeight));
}

void ColumnBrowser::Column::mouseDown (const juce::MouseEvent& event)
{
    // Only a press inside the right edge strip starts a resize; for a width of 200, that means x
    // of 193 or more.
    if (! isResizable() || resizing || event.x < getWidth() - edgeWidth)
        return;

    resizing = true;
    widthAtDragStart = getWidth();
    repaint();
}

void ColumnBrowser::Column::mouseDrag (const juce::MouseEvent& event)
{
    if (! resizing || ! isResizable())
        return;

    // The width follows the pointer's travel since the press, with a floor but no ceiling. For
    // example, starting at 200 and pressed at x 195, a drag to x 145 gives 150, while a drag to x
    // 50 gives 55, which becomes 100.
    const int newWidth = juce::jmax (ColumnBrowser::minimumColumnWidth,
                                     widthAtDragStart + (event.x - event.getMouseDownX()));
    setSize (newWidth, getHeight());
    // The browser lays the row out again, so the columns to the right shift with this edge.
    browser->layoutColumns();
}

void ColumnBrowser::Column::mouseUp (const juce::MouseEvent&)
{
    resizing = false;
    repaint();
}
