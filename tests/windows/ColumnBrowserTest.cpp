// The column browser: the row of columns (replacing, parents, widths, edge
// drags), list geometry and painting, the drop-zone rules, renaming, and a
// drop handed to the right column. Drops are sent to the columns directly.

#include "LookAndFeelFollowing.h"
#include "WidgetHarness.h"

#include "ColumnBrowser.h"
#include "DefaultLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
/** A list column at a level of a tree: level 0 items open level 1 columns. */
struct TreeColumn : public ColumnBrowser::ListColumn
{
    // The level sets the column's role in the tree, and a column built without a count shows five
    // rows.
    TreeColumn (ColumnBrowser* owner, int columnLevel, int items = 5)
        : ListColumn (owner), level (columnLevel), numItems (items)
    {
    }

    // Only level 0 is a branch column; every level above it counts as a leaf.
    bool isLeafColumn() override { return level > 0; }
    bool canFollowColumn (Column* previous) override { return isChildOfColumn (previous); }
    // A column is a child only of a TreeColumn exactly one level up; a null or non-tree previous
    // column fails the dynamic_cast and gives false.
    bool isChildOfColumn (Column* previous) override
    {
        auto* tree = dynamic_cast<TreeColumn*> (previous);
        return tree != nullptr && tree->level == level - 1;
    }
    // Each call builds the column one level up. Level 0 returns nullptr, so a chain of parents
    // built this way ends at the root column.
    Column* createParentColumn() override { return level > 0 ? new TreeColumn (getBrowser(), level - 1) : nullptr; }
    bool isResizable() override { return resizable; }
    int getDefaultWidth() override { return defaultWidth; }

    int getNumItems() override { return numItems; }
    // Level 1, row 2 gives "Item 1.2", the text the double-click test reads back from a row's
    // label.
    juce::String getItemText (int index) override { return "Item " + juce::String (level) + "." + juce::String (index); }
    // Only rows 0, 2 and 4 of a five-row root column are bold. Rows in deeper columns never are.
    bool isItemBold (int index) override { return level == 0 && index % 2 == 0; }
    // Only the root creates children. The child records which row opened it, and it takes its
    // resizability and width from the parent's childrenResizable and childWidth, so a case sets
    // those on column 0 before selecting a row.
    Column* createColumnForItem (int index) override
    {
        if (level > 0)
            return nullptr;
        auto* child = new TreeColumn (getBrowser(), level + 1);
        child->parentItem = index;
        child->resizable = childrenResizable;
        child->defaultWidth = childWidth;
        return child;
    }
    // Selection and rename hooks only append to calls. The cases compare the whole list or read
    // its last entry.
    void itemSelected (int index) override { calls.add ("selected " + juce::String (index)); }
    void itemRenamed (int index, const juce::String& name) override { calls.add ("renamed " + juce::String (index) + " " + name); }

    // The drop rules ignore the source column and the row and simply return the flags, so each
    // case picks the allowed zones by setting three booleans on the target.
    bool canDropOnColumn (ListColumn*) override { return dropOnColumn; }
    bool canDropOntoItem (ListColumn*) override { return dropOnto; }
    bool canDropBeforeItem (ListColumn*, int) override { return dropBeforeAfter; }
    bool canDropAfterItem (ListColumn*, int) override { return dropBeforeAfter; }
    // Each drop hook appends one line naming the zone and the row, which the drop cases match
    // against their last entry.
    void droppedOnColumn (ListColumn*) override { calls.add ("on column"); }
    void droppedOntoItem (ListColumn*, int i) override { calls.add ("onto " + juce::String (i)); }
    void droppedBeforeItem (ListColumn*, int i) override { calls.add ("before " + juce::String (i)); }
    void droppedAfterItem (ListColumn*, int i) override { calls.add ("after " + juce::String (i)); }

    // The level is fixed at construction; isChildOfColumn, createParentColumn and
    // createColumnForItem all compare or derive levels from it.
    const int level;
    int numItems;
    int parentItem = -1;
    bool resizable = true;
    int defaultWidth = 200;
    bool childrenResizable = true;
    int childWidth = 200;
    // Every drop zone is allowed until a case turns one off.
    bool dropOnColumn = true, dropOnto = true, dropBeforeAfter = true;
    juce::StringArray calls;
};

// The root column is always a five-row level 0 column. changes counts columnsChanged calls so a
// case can check how many notifications one operation sends.
struct TreeBrowser : public ColumnBrowser
{
    Column* createRootColumn() override { return new TreeColumn (this, 0); }
    void columnsChanged() override { ++changes; }
    int changes = 0;
};

// Each fixture has a 720 by 240 browser painted with the default look.
class ColumnBrowserTest : public ::testing::Test
{
protected:
    ColumnBrowserTest()
    {
        // The look is attached here and detached in the destructor body, which runs while both the
        // browser and the look still exist.
        browser.setLookAndFeel (&lookAndFeel);
        browser.setSize (720, 240);
    }
    ~ColumnBrowserTest() override { browser.setLookAndFeel (nullptr); }

    // The cast result is dereferenced unchecked, so index must name an existing column that was
    // built as a TreeColumn.
    TreeColumn& column (int index) { return *dynamic_cast<TreeColumn*> (browser.getColumn (index)); }

    /** A drag from source's list at point (in target's coordinates). */
    static juce::DragAndDropTarget::SourceDetails dragAt (TreeColumn& source, juce::Point<int> point,
                                                           const juce::String& description = "ListColumn")
    {
        // The drag's source component is the source column's list. The default description
        // "ListColumn" is the one the browser's lists accept, and another string is rejected.
        return { description, &source.getList(), point };
    }

    /** A point in column's coordinates y pixels into row. */
    static juce::Point<int> inRow (int row, int y) { return { 40, ColumnBrowser::ListColumn::listInset + row * 20 + y }; }

    // Declared first, the session is built before the look and browser and destroyed after both.
    // The browser, declared last, goes before the look it uses.
    widgets::GuiSession session;
    DefaultLookAndFeel lookAndFeel;
    TreeBrowser browser;
};

TEST_F (ColumnBrowserTest, ShowingAChildInsertsItsParentsAndLinksTheRow)
{
    // A null column adds nothing, so the row stays empty.
    browser.showColumn (nullptr);
    EXPECT_EQ (browser.getNumColumns(), 0);

    // A level 1 column cannot stand first, so the browser inserts the level 0 parent built by
    // createParentColumn ahead of it. That gives two 200-wide columns, the second at x 200,
    // content 400 wide and full height, and one columnsChanged call for both insertions.
    browser.showColumn (new TreeColumn (&browser, 1));
    ASSERT_EQ (browser.getNumColumns(), 2);
    EXPECT_EQ (column (0).level, 0);
    EXPECT_EQ (column (1).level, 1);
    EXPECT_EQ (column (0).getNextColumn(), &column (1));
    EXPECT_EQ (column (1).getPreviousColumn(), &column (0));
    EXPECT_EQ (column (1).getNextColumn(), nullptr);
    EXPECT_EQ (column (1).getX(), 200);
    EXPECT_EQ (browser.getContent().getWidth(), 400);
    EXPECT_EQ (browser.getContent().getHeight(), 240);
    EXPECT_EQ (column (1).getHeight(), 240);
    EXPECT_EQ (browser.changes, 1);
}

TEST_F (ColumnBrowserTest, SelectingAnotherItemReplacesTheChildKeepingItsWidth)
{
    struct Case
    {
        bool childResizable;
        int childWidth, userWidth, expected;
    };
    // Cases: a resizable child widened by hand to 260 keeps 260 when it is replaced; an untouched
    // resizable child gets its default 200; a fixed-width child always takes its own 350.
    for (const auto& c : { Case { true, 200, 260, 260 }, Case { true, 200, 0, 200 }, Case { false, 350, 0, 350 } })
    {
        browser.deleteAllColumns();
        browser.showColumn (new TreeColumn (&browser, 0));
        column (0).childrenResizable = c.childResizable;
        column (0).childWidth = c.childWidth;

        column (0).selectRow (1);
        ASSERT_EQ (browser.getNumColumns(), 2);
        EXPECT_EQ (column (1).parentItem, 1);
        // A userWidth of 0 means the child's width is left as created.
        if (c.userWidth != 0)
        {
            column (1).setSize (c.userWidth, column (1).getHeight());
            // The browser is laid out again so it takes in the width set by hand before the child
            // is replaced.
            browser.layoutColumns();
        }

        // Selecting row 3 replaces the child, so there are still two columns, and the new one
        // records parentItem 3.
        column (0).selectRow (3);
        ASSERT_EQ (browser.getNumColumns(), 2);
        EXPECT_EQ (column (1).parentItem, 3);
        EXPECT_EQ (column (1).getWidth(), c.expected);
        EXPECT_EQ (column (0).calls, juce::StringArray ({ "selected 1", "selected 3" }));
    }
}

// The press at x 197 lands in the right-edge strip of the 200-wide column. A drag of +50 gives
// 250; -140 would give 60 but stops at 100; a drag of 0 leaves 200. The next column's x follows
// the new width each time.
TEST_F (ColumnBrowserTest, DraggingTheEdgeResizesDownToOneHundred)
{
    browser.showColumn (new TreeColumn (&browser, 1));
    auto& first = column (0);

    struct Case
    {
        float dragBy;
        int expected;
    };
    for (const auto& c : { Case { 50.0f, 250 }, Case { -140.0f, 100 }, Case { 0.0f, 200 } })
    {
        // Each case starts again from a width of 200.
        first.setSize (200, first.getHeight());
        const juce::Point<float> grip (197.0f, 100.0f);
        widgets::dragThrough (first, { grip, grip + juce::Point<float> (c.dragBy, 0.0f) });
        EXPECT_EQ (first.getWidth(), c.expected);
        EXPECT_EQ (column (1).getX(), c.expected);
        EXPECT_FALSE (first.isResizing());
    }

    // A press left of the edge strip does not resize.
    widgets::dragThrough (first, { { 150.0f, 100.0f }, { 250.0f, 100.0f } });
    // A 100-pixel drag that starts at x 150 leaves the width at 200.
    EXPECT_EQ (first.getWidth(), 200);
}

TEST_F (ColumnBrowserTest, ListGeometryFollowsNeighbourAndGrip)
{
    struct Case
    {
        bool resizable, withNext;
        int listWidth;
    };
    // The list is inset 4 on every side, so its height is 240 - 8 = 232. It is 185 wide whenever
    // the column is resizable or has a column after it, and 192 (200 - 8) only when it has
    // neither.
    for (const auto& c : { Case { true, false, 185 }, Case { true, true, 185 }, Case { false, true, 185 },
                           Case { false, false, 192 } })
    {
        browser.deleteAllColumns();
        auto* first = new TreeColumn (&browser, 0);
        first->resizable = c.resizable;
        // The child gets the same resizability, so in the withNext cases both columns match the
        // case.
        first->childrenResizable = c.resizable;
        browser.showColumn (first);
        if (c.withNext)
            first->selectRow (0);

        EXPECT_EQ (first->getList().getBounds(), juce::Rectangle<int> (4, 4, c.listWidth, 232))
            << c.resizable << c.withNext;
    }
}

TEST_F (ColumnBrowserTest, PaintsPanelsGripSelectionAndTheEmptyArea)
{
    // No columns: background around one empty rounded panel.
    auto empty = widgets::paintToImage (browser);
    const auto fill = lookAndFeel.findColour (ColumnBrowser::panelFillColourId);
    const auto outline = lookAndFeel.findColour (ColumnBrowser::panelOutlineColourId);
    EXPECT_TRUE (widgets::coloursClose (empty.getPixelAt (360, 120), fill));
    EXPECT_TRUE (widgets::coloursClose (empty.getPixelAt (360, 0), outline));
    EXPECT_TRUE (widgets::coloursClose (empty.getPixelAt (0, 0), lookAndFeel.findColour (ColumnBrowser::backgroundColourId)));

    browser.showColumn (new TreeColumn (&browser, 0));
    column (0).selectRow (2);
    auto image = widgets::paintToImage (browser);
    // Grip lines at width - 6, - 4, - 2, centred; panel and list share the fill.
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (194, 120), outline));
    EXPECT_FALSE (widgets::coloursClose (image.getPixelAt (195, 120), outline));
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (100, 200), fill));
    // The selected row's fill, and the white bold arrow of row 2.
    const int rowTop = 4 + 2 * 20;
    const auto selectedFill = lookAndFeel.findColour (ColumnBrowser::selectedItemColourId);
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (4 + 150, rowTop + 4), selectedFill));
    // Twenty pixels up is row 1, which is not selected and shows the plain fill.
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (4 + 150, rowTop + 4 - 20), fill));
    // The arrow sits 12 pixels in from the list's right edge 4 + 185: x 179 at y 54, checked with
    // a tolerance of 40.
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (4 + 185 - 12 + 2, rowTop + 7 + 3), juce::Colours::white, 40));
    // The panel to the right of the row.
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (500, 120), fill));
    EXPECT_EQ (column (0).getList().findColour (juce::ListBox::backgroundColourId), fill);
}

// The three flags go to the target's drop rules. row and yInRow place the pointer inside a
// 20-pixel row, and the last two fields are the expected drop mode and row.
struct DropCase
{
    bool onto, beforeAfter, onColumn;
    int row, yInRow;
    int expectedMode, expectedRow;
};

TEST_F (ColumnBrowserTest, DropZonesFollowTheRules)
{
    using L = ColumnBrowser::ListColumn;
    // With every zone allowed, y 0–4 of a row is before, 5–14 is onto and 15 and up is after.
    // Without onto, the row splits in half, 9 before and 10 after. Without before and after, the
    // whole row is onto. With no item zone allowed, the drop goes on the column if that is allowed
    // and is refused otherwise. Row 7, below the five items, can only drop on the column, with row
    // -1.
    const DropCase cases[] = {
        { true, true, true, 1, 3, L::dropBeforeItem, 1 },
        { true, true, true, 1, 16, L::dropAfterItem, 1 },
        { true, true, true, 1, 10, L::dropOntoItem, 1 },
        { true, true, true, 1, 4, L::dropBeforeItem, 1 },
        { true, true, true, 1, 5, L::dropOntoItem, 1 },
        { true, true, true, 1, 15, L::dropAfterItem, 1 },
        { true, false, true, 1, 3, L::dropOntoItem, 1 },
        { false, true, true, 1, 9, L::dropBeforeItem, 1 },
        { false, true, true, 1, 10, L::dropAfterItem, 1 },
        { false, false, true, 1, 10, L::dropOnColumn, 1 },
        { false, false, false, 1, 10, L::noDrop, 1 },
        { true, true, true, 7, 10, L::dropOnColumn, -1 }, // below the last item
        { true, true, false, 7, 10, L::noDrop, -1 },
    };

    // Column 0 is the source and the level 1 child is the target of every case.
    browser.showColumn (new TreeColumn (&browser, 1));
    auto& source = column (0);
    for (const auto& c : cases)
    {
        auto& target = column (1);
        target.dropOnto = c.onto;
        target.dropBeforeAfter = c.beforeAfter;
        target.dropOnColumn = c.onColumn;

        target.itemDragEnter (dragAt (source, inRow (c.row, c.yInRow)));
        EXPECT_EQ (target.getDropMode(), c.expectedMode) << c.onto << c.beforeAfter << c.onColumn << " " << c.yInRow;
        EXPECT_EQ (target.getDropRow(), c.expectedRow);
        // Leaving always clears the mode to noDrop and the row to -1, whatever the case set up.
        target.itemDragExit (dragAt (source, {}));
        EXPECT_EQ (target.getDropMode(), L::noDrop);
        EXPECT_EQ (target.getDropRow(), -1);
    }
}

TEST_F (ColumnBrowserTest, OnlyTheBrowsersOwnListsAreAccepted)
{
    browser.showColumn (new TreeColumn (&browser, 1));
    TreeBrowser other;
    other.showColumn (new TreeColumn (&other, 0));
    juce::Label stranger;

    auto& target = column (1);
    // A drag is accepted only with the "ListColumn" description and a source that is a list of
    // this same browser. Another browser's list, or a foreign component with the right
    // description, is refused.
    EXPECT_TRUE (target.isInterestedInDragSource (dragAt (column (0), {})));
    EXPECT_FALSE (target.isInterestedInDragSource (dragAt (column (0), {}, "Files")));
    EXPECT_FALSE (target.isInterestedInDragSource (dragAt (*dynamic_cast<TreeColumn*> (other.getColumn (0)), {})));
    EXPECT_FALSE (target.isInterestedInDragSource ({ "ListColumn", &stranger, {} }));

    // A point outside the list leaves the state as it was.
    target.itemDragEnter (dragAt (column (0), inRow (1, 10)));
    // (1, 1) lies above and left of the list, which starts at (4, 4), so the move changes nothing
    // and the mode set on entering stays onto.
    target.itemDragMove (dragAt (column (0), { 1, 1 }));
    EXPECT_EQ (target.getDropMode(), ColumnBrowser::ListColumn::dropOntoItem);
}

TEST_F (ColumnBrowserTest, HoveringOntoAnItemOpensItsChildAndADropReachesTheColumn)
{
    browser.showColumn (new TreeColumn (&browser, 1));
    auto& source = column (1);
    auto& parents = column (0);

    // Hovering onto row 3 of the parent column selects that row, and the browser replaces the
    // child with row 3's column.
    parents.itemDragEnter (dragAt (source, inRow (3, 10)));
    EXPECT_EQ (parents.getSelectedRows()[0], 3);
    ASSERT_EQ (browser.getNumColumns(), 2);
    EXPECT_EQ (column (1).parentItem, 3);

    // The drop reaches the parent column's hook as "onto 3" and clears the drop mode afterwards.
    parents.itemDropped (dragAt (source, inRow (3, 10)));
    EXPECT_EQ (parents.calls[parents.calls.size() - 1], "onto 3");
    EXPECT_EQ (parents.getDropMode(), ColumnBrowser::ListColumn::noDrop);

    struct Case
    {
        int yInRow;
        const char* call;
    };
    // In row 2, y 2 is in the before zone and y 18 in the after zone.
    for (const auto& c : { Case { 2, "before 2" }, Case { 18, "after 2" } })
    {
        // The child is fetched again here because the hover above replaced the column that column
        // (1) returned earlier.
        auto& target = column (1);
        target.itemDragEnter (dragAt (column (0), inRow (2, c.yInRow)));
        target.itemDropped (dragAt (column (0), inRow (2, c.yInRow)));
        EXPECT_EQ (target.calls[target.calls.size() - 1], c.call);
    }
}

TEST_F (ColumnBrowserTest, DropMarksArePaintedOnBothSidesOfTheLine)
{
    browser.showColumn (new TreeColumn (&browser, 1));
    auto& target = column (1);
    // y 2 in row 2 is the before zone, so the mark goes on the line at the top of row 2.
    target.itemDragEnter (dragAt (column (0), inRow (2, 2)));
    ASSERT_EQ (target.getDropMode(), ColumnBrowser::ListColumn::dropBeforeItem);

    auto image = widgets::paintToImage (target);
    const int lineY = 4 + 2 * 20; // top of row 2; row 1's last line is just above
    // The mark is red on both pixel rows that meet at the line.
    for (const int y : { lineY - 1, lineY })
    {
        const auto pixel = image.getPixelAt (100, y);
        EXPECT_GT (pixel.getRed(), 200) << y;
        EXPECT_LT (pixel.getGreen(), 120) << y;
    }
    // Ten pixels below the line, red exceeds green by less than 40, so the mark does not reach
    // that far.
    EXPECT_LT (image.getPixelAt (100, lineY + 10).getRed() - image.getPixelAt (100, lineY + 10).getGreen(), 40);
}

TEST_F (ColumnBrowserTest, DoubleClickRenamesOnlyTheSingleSelectedRow)
{
    browser.showColumn (new TreeColumn (&browser, 1));
    auto& list = column (1).getList();
    // Row 2 of the level 1 column gets an ItemComponent whose label shows "Item 1.2".
    auto* item = dynamic_cast<ColumnBrowser::ListColumn::ItemComponent*> (list.getComponentForRowNumber (2));
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->getLabel().getText(), "Item 1.2");

    list.selectRow (2);
    // Row 3 is added without dropping row 2, so two rows are selected and a double-click opens no
    // editor.
    list.selectRow (3, false, false);
    list.listBoxItemDoubleClicked (2, widgets::makeMouseEvent (list, { 5.0f, 5.0f }));
    EXPECT_EQ (item->getLabel().getEditor(), nullptr);

    // With row 2 the only selected row, the same double-click opens a visible editor on its label.
    list.selectRow (2);
    list.listBoxItemDoubleClicked (2, widgets::makeMouseEvent (list, { 5.0f, 5.0f }));
    ASSERT_NE (item->getLabel().getEditor(), nullptr);
    EXPECT_TRUE (item->getLabel().getEditor()->isVisible());

    // Committing the edit reports the new name for the row.
    item->getLabel().setText ("Renamed");
    // The commit hook is called directly on the item, which passes the row and the label's new
    // text to itemRenamed.
    item->modalEditorTextCommitted (item->getLabel().getEditor());
    EXPECT_EQ (column (1).calls[column (1).calls.size() - 1], "renamed 2 Renamed");
}

TEST_F (ColumnBrowserTest, ItemsShowTextBoldAndSelectionAndBlankRowsBelow)
{
    browser.showColumn (new TreeColumn (&browser, 0));
    auto& list = column (0).getList();
    // Row 2 of the root column is both even, so bold, and selected.
    column (0).selectRow (2);

    auto* bold = dynamic_cast<ColumnBrowser::ListColumn::ItemComponent*> (list.getComponentForRowNumber (2));
    auto* plain = dynamic_cast<ColumnBrowser::ListColumn::ItemComponent*> (list.getComponentForRowNumber (1));
    auto* blank = dynamic_cast<ColumnBrowser::ListColumn::ItemComponent*> (list.getComponentForRowNumber (7));
    ASSERT_NE (bold, nullptr);
    ASSERT_NE (plain, nullptr);
    EXPECT_TRUE (bold->isBold());
    EXPECT_TRUE (bold->isSelected());
    EXPECT_TRUE (bold->getLabel().getFont().isBold());
    EXPECT_EQ (bold->getLabel().findColour (juce::Label::textColourId), juce::Colours::white);
    // The label starts 19 pixels in. On the selected row it stops 13 short of the 185-wide list,
    // leaving room for the arrow; on a plain row it runs to the full width.
    EXPECT_EQ (bold->getLabel().getBounds(), juce::Rectangle<int> (19, 1, 185 - 19 - 13, 18));
    EXPECT_FALSE (plain->isBold());
    EXPECT_EQ (plain->getLabel().findColour (juce::Label::textColourId), juce::Colours::black);
    EXPECT_EQ (plain->getLabel().getBounds(), juce::Rectangle<int> (19, 1, 185 - 19, 18));
    // Row 7 is past the five items, so it may have no component. If it has one, its label is
    // empty.
    if (blank != nullptr)
        EXPECT_TRUE (blank->getLabel().getText().isEmpty());
}
} // namespace

//==============================================================================
namespace
{
// The scroll bar thickness and each column's list fill are joined into one string, so the
// look-following checks can compare them as text. The cast throws std::bad_cast unless c is a
// TreeBrowser.
juce::String browserMetrics (juce::Component& c)
{
    auto& browser = dynamic_cast<TreeBrowser&> (c);
    juce::String text = "scroll bar " + juce::String (browser.getScrollBarThickness());
    for (int index = 0; index < browser.getNumColumns(); ++index)
    {
        auto& list = dynamic_cast<TreeColumn&> (*browser.getColumn (index)).getList();
        text << ", list fill " << list.findColour (juce::ListBox::backgroundColourId).toString();
    }
    return text;
}

// Showing one column at level columns - 1 makes the browser insert its parents, so 2 gives levels
// 0 and 1. A count of 0 leaves the 600 by 200 browser empty.
std::unique_ptr<TreeBrowser> makeBrowser (int columns)
{
    auto browser = std::make_unique<TreeBrowser>();
    browser->setSize (600, 200);
    if (columns > 0)
        browser->showColumn (new TreeColumn (browser.get(), columns - 1));
    return browser;
}
} // namespace

using ColumnBrowserLookAndFeelTest = widgets::LookAndFeelFollowingTest;

TEST_F (ColumnBrowserLookAndFeelTest, TheBrowserAndItsListsTakeTheLookTheyAreUnder)
{
    // The scroll bar's thickness comes from whichever look the browser is under.
    expectFollowsTheParentsLook ({ "browser with two columns", [] { return makeBrowser (2); }, browserMetrics, false });

    // A column shown once the browser is in place: its list takes the look too.
    const auto expected = metricsWithFrameworkDefault ({ "", [] { return makeBrowser (2); }, browserMetrics });
    // The browser joins the parent while empty, and its column is shown only afterwards. The
    // metrics must still equal the expected string computed above.
    framework.setLookAndFeel (&parentLook);
    auto browser = makeBrowser (0);
    framework.addAndMakeVisible (*browser);
    browser->showColumn (new TreeColumn (browser.get(), 1));
    EXPECT_EQ (browserMetrics (*browser), expected);
}
