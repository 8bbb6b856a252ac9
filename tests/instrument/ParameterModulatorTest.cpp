// The modulation-matrix editor: its buttons and layout, reading its
// element, adding, selecting, moving and deleting rows with and without a
// matrix, the rows' table scrolling and following the modulator's size,
// edits from the selectors and the slider, the rebuild from the matrix, the
// selector items, the settings toggle and painting.

#include "MatrixTestSupport.h"

#include "ControlTestSupport.h"

#include "ParameterModulator.h"
#include "ParameterModulatorRow.h"
#include "PitchScaler.h"

namespace
{
struct RowRecorder : public ParameterModulator::Listener
{
    void modulatorRowUpdated (ParameterModulator* modulator, ParameterModulator::Row* row, int rowIndex) override
    {
        // Logs index, source, destination and amount. A "?" marks a call whose row pointer is not
        // the row the modulator holds at that index.
        calls.add (juce::String (rowIndex) + (modulator->getRow (rowIndex) == row ? "" : "?") + " "
                   + juce::String (row->getSource()) + ">" + juce::String (row->getDestination()) + ":"
                   + juce::String (row->getAmount(), 2));
    }
    juce::StringArray calls;
};

/** The rows' source ids, top to bottom. */
juce::String sources (ParameterModulator& modulator)
{
    juce::StringArray ids;
    // Reads what the modulator's row components show, to compare with `matrixSources`.
    for (int index = 0; index < modulator.getNumRows(); ++index)
        ids.add (juce::String (modulator.getRow (index)->getSource()));
    return ids.joinIntoString (" ");
}

juce::String matrixSources (const ParameterModulationMatrix& matrix)
{
    juce::StringArray ids;
    // Reads the matrix's rows array, not its lookups, so a move shows here at once.
    for (int index = 0; index < matrix.getNumRows(); ++index)
        ids.add (juce::String (matrix.getRow (index).source));
    return ids.joinIntoString (" ");
}
} // namespace

class ParameterModulatorTest : public ControlTest
{
protected:
    ParameterModulatorTest()
    {
        // Modulations drive automatable parameters only.
        for (auto* name : { "Early Size", "Late Size", "Switch" })
            parameter (name).setAutomatable (true);
        // The empty element loads the default size and the three destinations that the later tests
        // expect.
        modulator.loadFromXml (*xml ("<ParameterModulator/>"), parameters, events, nullptr);
        modulator.setVisible (true);
    }

    // Calls `buttonClicked` directly, as a click on that button would.
    void press (ParameterModulator::ButtonIndex button) { modulator.buttonClicked (modulator.getButton (button)); }

    void select (int rowIndex)
    {
        auto& row = *modulator.getRow (rowIndex);
        // x 310 lies inside the amount slider (304 to 375), and y 10 lies within the row's
        // 20-pixel height.
        widgets::click (row, { 310.0f, 10.0f });
    }

    ParameterModulator modulator { "Modulator" };
};

TEST_F (ParameterModulatorTest, ButtonsAndLayout)
{
    // Names in `ButtonIndex` order: the loop index is used both as the button index and as the
    // name index.
    const char* const names[] = { "Add Row", "Delete Row", "Move Up", "Move Down", "Settings" };
    for (int index = 0; index < ParameterModulator::numButtons; ++index)
    {
        auto* button = modulator.getButton (index);
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->getName(), names[index]);
        // All five buttons share one 21 by 105 parent, five buttons of 21 pixels stacked at the
        // left.
        EXPECT_EQ (button->getParentComponent()->getBoundsInParent(), juce::Rectangle<int> (0, 0, 21, 105));
        EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (0, 21 * index, 21, 21));
    }
    EXPECT_EQ (modulator.getBounds(), juce::Rectangle<int> (0, 0, 400, 200));
    // The table starts at x 25, beside the button column, and takes the rest of the 400-pixel
    // width: 375.
    EXPECT_EQ (modulator.getTable().getBounds(), juce::Rectangle<int> (25, 0, 375, 200));
    // The pitch scaler has a fixed 897 by 256 size, larger than the modulator, and overlaps the
    // table's place until settings are shown.
    EXPECT_EQ (modulator.getPitchScaler().getBounds(), juce::Rectangle<int> (25, 0, 897, 256));
    EXPECT_TRUE (modulator.getTable().isVisible());
    EXPECT_FALSE (modulator.getPitchScaler().isVisible());
}

TEST_F (ParameterModulatorTest, ReadsItsElement)
{
    struct Case
    {
        const char* skin;
        juce::Rectangle<int> bounds;
    };
    // Without a size element the default 400 by 200 holds. A size with only a width gives height
    // 0, and another element name sets no bounds at all.
    const Case cases[] = {
        { "<ParameterModulator><pos left='5' top='6'/></ParameterModulator>", { 5, 6, 400, 200 } },
        { "<ParameterModulator><size width='500'/></ParameterModulator>", { 0, 0, 500, 0 } },
        { "<ParameterModulator><size width='600' height='150'/><pos top='9'/></ParameterModulator>", { 0, 9, 600, 150 } },
        { "<Panel><size width='600' height='150'/></Panel>", { 0, 0, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        // A fresh modulator per case keeps earlier bounds from leaking into the next case.
        ParameterModulator other ("Other");
        other.loadFromXml (*xml (c.skin), parameters, events, nullptr);
        EXPECT_EQ (other.getBounds(), c.bounds) << c.skin;
    }
}

TEST_F (ParameterModulatorTest, AddingRowsWithoutAMatrix)
{
    RowRecorder recorder;
    modulator.setListener (&recorder);
    for (int i = 0; i < 3; ++i)
        press (ParameterModulator::addRowButton);

    ASSERT_EQ (modulator.getNumRows(), 3);
    for (int index = 0; index < 3; ++index)
    {
        auto& row = *modulator.getRow (index);
        // Rows are 20 high on a 21-pixel pitch and as wide as the table: 375.
        EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (0, 21 * index, 375, 20)) << index;
        EXPECT_EQ (row.getParentComponent(), &modulator.getRowsView());
        EXPECT_EQ (row.getSourceSelector().getText(), ""); // id -1 is the new selector's own
        EXPECT_EQ (row.getDestinationSelector().getText(), "");
        EXPECT_EQ (row.getAmount(), 0.0);
        EXPECT_FALSE (row.isSelected());
    }
    EXPECT_EQ (modulator.getSelectedRow(), -1);
    // With no matrix, each new row is still reported, with source and destination -1 and amount 0.
    EXPECT_EQ (recorder.calls.joinIntoString (" | "), "0 -1>-1:0.00 | 1 -1>-1:0.00 | 2 -1>-1:0.00");

    auto& row = *modulator.getRow (0);
    // The widths add up to the row: 150, a gap of 2, 150, a gap of 2, then 71 for the slider, 375
    // in all.
    EXPECT_EQ (row.getSourceSelector().getBounds(), juce::Rectangle<int> (0, 0, 150, 20));
    EXPECT_EQ (row.getDestinationSelector().getBounds(), juce::Rectangle<int> (152, 0, 150, 20));
    EXPECT_EQ (row.getAmountSlider().getBounds(), juce::Rectangle<int> (304, 0, 71, 20));
    // The slider's range is -1 to 1, the same range as matrix amounts.
    EXPECT_EQ (row.getAmountSlider().getMinimum(), -1.0);
    EXPECT_EQ (row.getAmountSlider().getMaximum(), 1.0);
}

TEST_F (ParameterModulatorTest, SelectMoveAndDeleteFollowTheMatrix)
{
    using Group = ParameterModulationMatrix::SourceGroup;
    ParameterModulationMatrix matrix;
    modulator.setMatrix (&matrix);
    for (int index = 0; index < 3; ++index)
    {
        press (ParameterModulator::addRowButton);
        // Menu ids equal the source ids, so row `index` gets source `index`. All three rows get
        // destination 0.
        modulator.getRow (index)->getSourceSelector().getMenu().itemChosen (index, false);
        modulator.getRow (index)->getDestinationSelector().getMenu().itemChosen (0, false);
    }
    EXPECT_EQ (matrixSources (matrix), "0 1 2");
    // Ids count from zero but texts from one: id 2 reads "Source 3".
    EXPECT_EQ (modulator.getRow (2)->getSourceSelector().getText(), "Source 3");

    // Nothing selected: the three buttons do nothing.
    for (const auto button : { ParameterModulator::deleteRowButton, ParameterModulator::moveUpButton,
                               ParameterModulator::moveDownButton })
        press (button);
    EXPECT_EQ (sources (modulator), "0 1 2");

    select (0);
    EXPECT_EQ (modulator.getSelectedRow(), 0);
    EXPECT_TRUE (modulator.getRow (0)->isSelected());
    // Pressing with row 0 selected leaves both orders unchanged.
    press (ParameterModulator::moveUpButton); // the first row cannot move up
    EXPECT_EQ (sources (modulator), "0 1 2");

    // Moving down swaps rows 0 and 1 in the modulator and in the matrix. The selection follows the
    // moved row to index 1.
    press (ParameterModulator::moveDownButton);
    EXPECT_EQ (sources (modulator), "1 0 2");
    EXPECT_EQ (matrixSources (matrix), "1 0 2");
    EXPECT_EQ (modulator.getSelectedRow(), 1);
    EXPECT_TRUE (modulator.getRow (1)->isSelected());
    EXPECT_FALSE (modulator.getRow (0)->isSelected());
    // The moved row is placed on the 21-pixel grid at its new index.
    EXPECT_EQ (modulator.getRow (1)->getY(), 21);

    // The matrix moved a row without a rebuild: its lookups keep the old
    // order, also after an edit of an amount alone.
    modulator.getRow (0)->getAmountSlider().setValue (0.5, juce::sendNotificationSync);
    // The lookup still lists sources 0, 1, 2 even though the rows array reads 1 0 2.
    EXPECT_EQ (describe (matrix.getRowsForDestination (0, Group::ordinarySources)), "0>0:0.00 1>0:0.50 2>0:0.00");

    select (2);
    press (ParameterModulator::moveDownButton); // the last row cannot move down
    EXPECT_EQ (sources (modulator), "1 0 2");

    // Deleting removes row 2 from both sides and clears the selection to -1.
    press (ParameterModulator::deleteRowButton);
    EXPECT_EQ (sources (modulator), "1 0");
    EXPECT_EQ (matrixSources (matrix), "1 0");
    EXPECT_EQ (modulator.getSelectedRow(), -1);
    // Counting `Row` children checks that the deleted row's component left the rows view, not only
    // the modulator's list.
    int rowsInTable = 0;
    for (auto* child : modulator.getRowsView().getChildren())
        rowsInTable += dynamic_cast<ParameterModulator::Row*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (rowsInTable, 2);
    // The removal rebuilt the lookups in the present order.
    EXPECT_EQ (describe (matrix.getRowsForDestination (0, Group::ordinarySources)), "1>0:0.50 0>0:0.00");

    // Row 1 is source 0. Moving it up gives "0 1", and the selection follows it to index 0.
    select (1);
    press (ParameterModulator::moveUpButton);
    EXPECT_EQ (sources (modulator), "0 1");
    EXPECT_EQ (modulator.getSelectedRow(), 0);
}

TEST_F (ParameterModulatorTest, RowsBeyondTheTablesHeightScrollIntoView)
{
    auto& table = modulator.getTable();
    // The table scrolls the rows view, which grows with the rows.
    EXPECT_EQ (table.getViewedComponent(), &modulator.getRowsView());
    for (int i = 0; i < 9; ++i)
        press (ParameterModulator::addRowButton);
    EXPECT_FALSE (table.getVerticalScrollBar().isVisible()); // 9 rows end at 188 of 200
    EXPECT_EQ (modulator.getRow (8)->getWidth(), 375);

    // The tenth row brings the height to 9 × 21 + 20 = 209, more than the table's 200.
    press (ParameterModulator::addRowButton);
    // Ten rows are 209 high: the scroll bar shows and takes its width from the rows.
    const int rowWidth = 375 - table.getScrollBarThickness();
    EXPECT_TRUE (table.getVerticalScrollBar().isVisible());
    EXPECT_EQ (modulator.getRowsView().getBounds().getHeight(), 209);
    for (int index = 0; index < 10; ++index)
        EXPECT_EQ (modulator.getRow (index)->getBounds(), juce::Rectangle<int> (0, 21 * index, rowWidth, 20)) << index;

    // The new row was scrolled into view; the wheel brings the first back and the last again.
    const auto lastRowShown = [&] {
        // True when row 9's bounds lie entirely inside the visible area.
        return table.getViewArea().contains (modulator.getRow (9)->getBoundsInParent());
    };
    EXPECT_TRUE (lastRowShown());
    // A positive `deltaY` scrolls up. Twenty notches reach the top, and the negative value below
    // scrolls back down.
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 1.0f;
    for (int notch = 0; notch < 20; ++notch)
        table.mouseWheelMove (widgets::makeMouseEvent (table, { 100.0f, 100.0f }), wheel);
    EXPECT_EQ (table.getViewPositionY(), 0);
    EXPECT_FALSE (lastRowShown());
    wheel.deltaY = -1.0f;
    for (int notch = 0; notch < 20; ++notch)
        table.mouseWheelMove (widgets::makeMouseEvent (table, { 100.0f, 100.0f }), wheel);
    EXPECT_TRUE (lastRowShown());

    // Moving the selected row keeps it in view.
    table.setViewPosition (0, 0);
    // Row 8, at y 168 to 188, is visible with the view at the top.
    select (8);
    // The move puts it at index 9, y 189 to 209, below the 200-pixel view. It shows only if the
    // table scrolls.
    press (ParameterModulator::moveDownButton);
    EXPECT_EQ (modulator.getSelectedRow(), 9);
    EXPECT_TRUE (lastRowShown());
}

TEST_F (ParameterModulatorTest, RowsFollowTheModulatorsSize)
{
    // Rows made before the skin gives the size start without width.
    ParameterModulator fresh ("Fresh");
    // Rows added before `loadFromXml` are laid out against a modulator of zero size.
    fresh.buttonClicked (fresh.getButton (ParameterModulator::addRowButton));
    fresh.buttonClicked (fresh.getButton (ParameterModulator::addRowButton));
    EXPECT_EQ (fresh.getRow (1)->getWidth(), 0);

    fresh.loadFromXml (*xml ("<ParameterModulator><size width='500' height='150'/></ParameterModulator>"), parameters,
                       events, nullptr);
    // Loading the 500-wide size widens existing rows to 500 − 25 = 475.
    for (int index = 0; index < 2; ++index)
        EXPECT_EQ (fresh.getRow (index)->getBounds(), juce::Rectangle<int> (0, 21 * index, 475, 20)) << index;
    // Only the slider takes the extra width: 475 − 304 = 171. The selectors stay at 150.
    EXPECT_EQ (fresh.getRow (0)->getAmountSlider().getBounds(), juce::Rectangle<int> (304, 0, 171, 20));

    // Resizing alone re-lays the rows: 300 − 25 = 275.
    fresh.setSize (300, 150);
    EXPECT_EQ (fresh.getRow (1)->getWidth(), 275);
}

TEST_F (ParameterModulatorTest, EditsReachTheMatrixAndTheListener)
{
    ParameterModulationMatrix matrix;
    RowRecorder recorder;
    modulator.setMatrix (&matrix);
    modulator.setListener (&recorder);
    press (ParameterModulator::addRowButton);
    auto& row = *modulator.getRow (0);

    // Source id 4 and destination id 1. Id 1 is "Late Size", the second automatable parameter.
    row.getSourceSelector().getMenu().itemChosen (4, false);
    row.getDestinationSelector().getMenu().itemChosen (1, false);
    // `sendNotificationSync` delivers the change before the checks below run.
    row.getAmountSlider().setValue (-0.5, juce::sendNotificationSync);
    EXPECT_EQ (describe (matrix.getRow (0)), "4>1:-0.50");
    EXPECT_EQ (row.getDestinationSelector().getText(), "Late Size");
    EXPECT_EQ (describe (matrix.getRowsForSource (4)), "4>1:-0.50");
    // After the add, each edit gives exactly one listener call, showing the row as that single
    // edit left it.
    EXPECT_EQ (recorder.calls.joinIntoString (" | "), "0 -1>-1:0.00 | 0 4>-1:0.00 | 0 4>1:0.00 | 0 4>1:-0.50");

    // Choosing the selected item again tells nobody.
    row.getSourceSelector().getMenu().itemChosen (4, false);
    EXPECT_EQ (recorder.calls.size(), 4);
}

TEST_F (ParameterModulatorTest, RebuildsFromTheMatrix)
{
    ParameterModulationMatrix matrix;
    // The rows exist before the matrix is attached, so `setMatrix` must rebuild from them.
    matrix.addRow ({ 2, 0, 0.25f });
    matrix.addRow ({ 8, 2, -1.0f });
    matrix.setPitchScale (60, 0.5f);
    RowRecorder recorder;
    modulator.setListener (&recorder);
    // A selected row without a matrix shows that attaching a matrix discards existing rows and the
    // selection.
    press (ParameterModulator::addRowButton);
    select (0);

    // The matrix's two rows replace the modulator's one, and the selection is cleared.
    modulator.setMatrix (&matrix);
    ASSERT_EQ (modulator.getNumRows(), 2);
    EXPECT_EQ (modulator.getSelectedRow(), -1);
    EXPECT_EQ (modulator.getRow (0)->getSourceSelector().getText(), "Source 3");
    EXPECT_EQ (modulator.getRow (0)->getDestinationSelector().getText(), "Early Size");
    EXPECT_EQ (modulator.getRow (1)->getDestinationSelector().getText(), "Switch");
    EXPECT_EQ (modulator.getRow (1)->getAmount(), -1.0);
    EXPECT_EQ (modulator.getRow (1)->getY(), 21);
    // The listener hears the earlier add, then each rebuilt row with its index and values.
    EXPECT_EQ (recorder.calls.joinIntoString (" | "), "0 -1>-1:0.00 | 0 2>0:0.25 | 1 8>2:-1.00");
    // Attaching a matrix also copies its pitch scales into the pitch scaler.
    EXPECT_EQ (modulator.getPitchScaler().getValue (60), 0.5f);

    // Later pitch changes come back one note at a time; row changes are ignored.
    matrix.setPitchScale (61, 0.75f);
    EXPECT_EQ (modulator.getPitchScaler().getValue (61), 0.75f);
    // A row added to the matrix is not reflected until `sendMatrixChanged` asks for a rebuild.
    matrix.addRow ({ 1, 1, 0.0f });
    EXPECT_EQ (modulator.getNumRows(), 2);
    matrix.sendMatrixChanged();
    EXPECT_EQ (modulator.getNumRows(), 3);

    // Detached: the rebuild leaves no rows, and the matrix no longer reaches the modulator.
    modulator.setMatrix (nullptr);
    EXPECT_EQ (modulator.getNumRows(), 0);
    matrix.sendMatrixChanged();
    EXPECT_EQ (modulator.getNumRows(), 0);
}

TEST_F (ParameterModulatorTest, SelectorItems)
{
    press (ParameterModulator::addRowButton);
    auto& menu = modulator.getRow (0)->getSourceSelector().getMenu();
    // Nine source items with ids 0 to 8: each item's id equals its position.
    ASSERT_EQ (menu.getNumItems(), 9);
    EXPECT_EQ (menu.getItem (0)->text, "Source 1");
    EXPECT_EQ (menu.getItem (8)->id, 8);
    auto& destinations = modulator.getRow (0)->getDestinationSelector().getMenu();
    // One destination for each of the three parameters made automatable in the fixture.
    ASSERT_EQ (destinations.getNumItems(), 3);
    EXPECT_EQ (destinations.getItemText (2), "Switch");

    // Only what a modulation can drive: a parameter that is not automatable is no destination.
    parameter ("Late Size").setAutomatable (false);
    // Only a modulator loaded after the change sees the reduced list. `modulator` keeps its three.
    ParameterModulator other ("Other");
    other.loadFromXml (*xml ("<ParameterModulator/>"), parameters, events, nullptr);
    other.buttonClicked (other.getButton (ParameterModulator::addRowButton));
    auto& otherDestinations = other.getRow (0)->getDestinationSelector().getMenu();
    ASSERT_EQ (otherDestinations.getNumItems(), 2);
    EXPECT_EQ (otherDestinations.getItem (0)->text, "Early Size");
    EXPECT_EQ (otherDestinations.getItem (1)->text, "Switch");

    juce::Array<ParameterModulator::SelectorItem> newSources, newDestinations;
    newSources.add ({ 3, "LFO" });
    newDestinations.add ({ 10, "Gain" });
    newDestinations.add ({ 11, "Pan" });
    // New items apply to rows made afterwards. The source menu holds a single item, and
    // `getItemText (3)` finds it by id 3.
    modulator.setSelectorItems (newSources, newDestinations);
    press (ParameterModulator::addRowButton);
    EXPECT_EQ (modulator.getRow (1)->getSourceSelector().getMenu().getItemText (3), "LFO");
    EXPECT_EQ (modulator.getRow (1)->getDestinationSelector().getMenu().getNumItems(), 2);
    EXPECT_EQ (menu.getNumItems(), 9); // rows made before keep theirs
}

TEST_F (ParameterModulatorTest, SettingsSwapsTableAndPitchScaler)
{
    // Each press toggles the view: the table and pitch scaler are never visible together.
    press (ParameterModulator::settingsButton);
    EXPECT_TRUE (modulator.isSettingsShown());
    EXPECT_FALSE (modulator.getTable().isVisible());
    EXPECT_TRUE (modulator.getPitchScaler().isVisible());
    press (ParameterModulator::settingsButton);
    EXPECT_FALSE (modulator.isSettingsShown());
    EXPECT_TRUE (modulator.getTable().isVisible());
    EXPECT_FALSE (modulator.getPitchScaler().isVisible());
}

TEST_F (ParameterModulatorTest, PaintsBlackWithTheSelectedRowLightBlue)
{
    press (ParameterModulator::addRowButton);
    press (ParameterModulator::addRowButton);
    select (1);
    const auto image = widgets::paintToImage (modulator);
    // x 23 lies between the 21-wide button column and the table at 25, so it shows the modulator's
    // own black background.
    EXPECT_EQ (image.getPixelAt (23, 150), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (25 + 302, 21 + 10), juce::Colour (0xFFADD8E6)); // between selector and slider
    // Row 0 is not selected, so the same column in its band is not light blue.
    EXPECT_NE (image.getPixelAt (25 + 302, 10), juce::Colour (0xFFADD8E6));
}
