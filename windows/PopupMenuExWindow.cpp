/*
 * Draws and handles one level of a menu. Its size follows the widest item text in the font that
 * item is drawn in and the number of visible rows, which setMaximumHeight caps. firstVisibleRow
 * offsets the rows when the window scrolls. Mouse positions map to items through getRowAt, which
 * drives the highlight and asks the owning component for a level. A click opens a sub-menu at once
 * or reports a plain enabled item to the root menu. Each sub-menu opens just right of its row's
 * place on screen.
 */
#include "PopupMenuExWindow.h"

#include "DefaultLookAndFeel.h"
#include "PopupMenuExComponent.h"

namespace
{
constexpr juce::uint32 fillColour = 0xFFE3E3E3;
constexpr juce::uint32 highlightColour = 0xFFADADAD;
constexpr float fillCornerSize = 6.0f;
constexpr float outlineCornerSize = 5.0f;
constexpr float outlineThickness = 1.0f;
constexpr float highlightCornerSize = 3.0f;
constexpr int bottomMargin = 8; // below the rows, with the first row's top
constexpr float scrollMarkSize = 6.0f;
constexpr int scrollMarkRoom = 12; // added right of the texts of a window that scrolls
} // namespace

PopupMenuEx::Window::Window (PopupMenuComponent& ownerComponent, PopupMenuEx& menuToShow)
    : owner (ownerComponent), menu (menuToShow)
{
    updateSize();
    lookAndFeelChanged();
}

PopupMenuEx::Window::~Window() = default;

juce::Point<int> PopupMenuEx::Window::getSubMenuPosition (int index) const
{
    // For a window at x 10, 100 wide, row 3 with firstVisibleRow 1 gives x 115 and y getY() + 32.
    // The values are in the owner's coordinates because the window is the owner's child.
    return { getX() + getWidth() + subMenuGap, getY() + rowHeight * (index - firstVisibleRow) };
}

juce::Font PopupMenuEx::Window::fontFor (const Item& item) const
{
    // containsTicked is kept by updateContainsTicked, so bold shows only while a tick lies
    // somewhere inside the item's sub-menu.
    const bool onPathToChoice = item.subMenu != nullptr && item.containsTicked;
    return onPathToChoice ? font.boldened() : font;
}

void PopupMenuEx::Window::updateSize()
{
    // Each text measured in the font it is drawn in: a bold entry measured
    // plain would lose its last letters to the window's edge.
    int widestText = 0;
    for (int i = 0; i < menu.getNumItems(); ++i)
    {
        const auto* item = menu.getItem (i);
        widestText = juce::jmax (widestText, juce::roundToInt (fontFor (*item).getStringWidthFloat (item->text)));
    }
    // Height is the rows plus the margin, so 5 visible rows give 16 * 5 + 8 = 88. The scroll
    // mark's room is added to the width only when some rows are hidden.
    const bool scrolls = getNumVisibleRows() < menu.getNumItems();
    setSize (2 * textInset + widestText + (scrolls ? scrollMarkRoom : 0),
             rowHeight * getNumVisibleRows() + bottomMargin);
    // Re-clamps the top row, which may now lie past the end after the visible count shrank.
    setFirstVisibleRow (firstVisibleRow);
}

void PopupMenuEx::Window::setMaximumHeight (int height)
{
    // A height of 100 gives (100 - 8) / 16 = 5 rows, and any height under 24 still gives 1.
    maximumRows = juce::jmax (1, (height - bottomMargin) / rowHeight);
    updateSize();
}

int PopupMenuEx::Window::getNumVisibleRows() const noexcept
{
    // Without a limit, maximumRows is the int maximum, so every item shows.
    return juce::jmin (menu.getNumItems(), maximumRows);
}

void PopupMenuEx::Window::setFirstVisibleRow (int index)
{
    // The top row lies between 0 and items minus visible rows, so 10 items with 5 visible allow 0
    // to 5.
    const int first = juce::jlimit (0, juce::jmax (0, menu.getNumItems() - getNumVisibleRows()), index);
    if (first == firstVisibleRow)
        return;
    firstVisibleRow = first;
    repaint();
}

int PopupMenuEx::Window::getRowAt (int y) const noexcept
{
    // Truncates toward zero: the strip above the first row counts as row 0.
    const int shownRow = (y - hitOffset) / rowHeight;
    if (shownRow < 0 || shownRow >= getNumVisibleRows())
        return -1;
    const int index = firstVisibleRow + shownRow;
    return index < menu.getNumItems() ? index : -1;
}

void PopupMenuEx::Window::setHighlightedItem (const Item* item)
{
    if (item == highlightedItem)
        return;
    highlightedItem = item;
    repaint();
}

void PopupMenuEx::Window::mouseMove (const juce::MouseEvent& event)
{
    hoverAt (event.y);
}

void PopupMenuEx::Window::hoverAt (int y)
{
    const int row = getRowAt (y);
    // A row of -1 gives a null item, which clears the highlight.
    const auto* item = menu.getItem (row);
    if (item == nullptr)
    {
        setHighlightedItem (nullptr);
        return;
    }
    // A plain item asks for its own level, which closes the deeper ones.
    auto* level = item->subMenu != nullptr ? item->subMenu.get() : item->menu;
    // The request is not immediate: it waits for the hover delay, and every move restarts that
    // delay.
    owner.requestLevel (level, getSubMenuPosition (row), false);
    setHighlightedItem (item);
}

void PopupMenuEx::Window::mouseEnter (const juce::MouseEvent& event)
{
    mouseMove (event);
}

void PopupMenuEx::Window::mouseExit (const juce::MouseEvent&)
{
    setHighlightedItem (nullptr);
}

void PopupMenuEx::Window::mouseDown (const juce::MouseEvent& event)
{
    const int row = getRowAt (event.y);
    const auto* item = menu.getItem (row);
    if (item == nullptr)
        return;

    if (item->subMenu != nullptr)
    {
        // A click on a sub-menu item skips the hover delay. Its enabled flag is not consulted.
        owner.requestLevel (item->subMenu.get(), getSubMenuPosition (row), true);
        return;
    }
    if (! item->enabled)
        return;

    // Choosing closes the menu and deletes this window: nothing of it may
    // be touched after the call, so everything needed is copied first.
    auto& rootMenu = owner.getRootMenu();
    const int id = item->id;
    const bool ticked = item->ticked;
    // A pending hover request must not fire once the choice has been made.
    owner.stopTimer();
    rootMenu.itemChosen (id, ticked);
}

void PopupMenuEx::Window::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // When every row fits or the wheel moved only sideways, the event goes to juce::Component's
    // default handling.
    if (getNumVisibleRows() >= menu.getNumItems() || wheel.deltaY == 0.0f)
    {
        juce::Component::mouseWheelMove (event, wheel);
        return;
    }
    // One row per notch, the wheel's direction as a list's.
    setFirstVisibleRow (firstVisibleRow + (wheel.deltaY > 0.0f ? -1 : 1));
    // The highlight and level request follow the item that is now under the unmoved pointer.
    hoverAt (event.y);
}

void PopupMenuEx::Window::lookAndFeelChanged()
{
    // The font changes only when the follower yields a look and feel; the size is then measured
    // again in the new font.
    if (auto* framework = lookAndFeelFollower.read())
    {
        font = framework->getCheckBoxTypeface();
        updateSize();
    }
}

void PopupMenuEx::Window::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (fillColour));
    DefaultLookAndFeel::fillRoundedRectangle (g, 0, 0, getWidth(), getHeight(), fillCornerSize);
    g.setColour (juce::Colours::black);
    DefaultLookAndFeel::drawRoundedRectangle (g, 0, 0, getWidth(), getHeight(), outlineCornerSize, outlineThickness);

    const int shownRows = getNumVisibleRows();
    for (int row = 0; row < shownRows; ++row)
    {
        const auto* item = menu.getItem (firstVisibleRow + row);
        // Rows are drawn from rowsTop, 3 pixels, while hits are found from hitOffset, 6 pixels.
        const int y = rowsTop + rowHeight * row;
        if (item == highlightedItem)
        {
            g.setColour (juce::Colour (highlightColour));
            // The highlight sits one pixel below the row's top and is inset on both sides.
            DefaultLookAndFeel::fillRoundedRectangle (g, highlightInset, y + 1, getWidth() - 2 * highlightInset,
                                                      rowHeight, highlightCornerSize);
        }
        g.setColour (juce::Colours::black);
        g.setFont (fontFor (*item));
        g.drawText (item->text, textInset, y, getWidth() - 2 * textInset, rowHeight,
                    juce::Justification::centredLeft, false);
    }

    // A mark in the top row when rows lie above, in the bottom row when below.
    const float markX = (float) (getWidth() - textInset) - scrollMarkSize;
    const auto mark = [&] (int row, bool up)
    {
        // The mark is centred in its row and lowered one pixel, in line with the highlight.
        const float top = (float) (rowsTop + rowHeight * row) + 0.5f * ((float) rowHeight - scrollMarkSize) + 1.0f;
        const float tipY = up ? top : top + scrollMarkSize, baseY = up ? top + scrollMarkSize : top;
        juce::Path triangle;
        triangle.addTriangle (markX, baseY, markX + scrollMarkSize, baseY, markX + 0.5f * scrollMarkSize, tipY);
        g.setColour (juce::Colours::black);
        g.fillPath (triangle);
    };
    if (firstVisibleRow > 0)
        mark (0, true);
    // With 10 items, 5 visible and first row 2, rows lie above (up mark) and 2 + 5 < 10 rows lie
    // below (down mark).
    if (firstVisibleRow + shownRows < menu.getNumItems())
        mark (shownRows - 1, false);
}
