// The "Midi Control" page against a real controller map: learn mode, the
// default map, deleting and clearing assignments, loading and saving
// through the fake dialogs, and the table's layout, scrolling and painting.

#include "EditorTestSupport.h"
#include "FakeFileDialogs.h"
#include "LookAndFeelFollowing.h"
#include "WidgetHarness.h"

#include "DefaultLookAndFeel.h"
#include "MidiControlComponent.h"
#include "MidiControlListComponent.h"
#include "ParameterManager.h"
#include "PseudoModalComponent.h"
#include "TextButtonEx.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
/** Stands for the editor, which hosts the question window. */
struct TestDesktop : public juce::Component,
                     public PseudoModalComponent::Desktop
{
};

// Uses a real parameter list and controller map, a temporary folder and fake dialogs. The page
// itself is built by makePage, which each test calls before using list().
class MidiControlPageTest : public ::testing::Test
{
protected:
    static constexpr int pageWidth = 620;
    static constexpr int pageHeight = 230;

    MidiControlPageTest()
    {
        // This look and feel is made the default before any page is built. The typeface cache is
        // cleared on set-up and tear-down, so each test measures text with these fonts.
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        juce::Typeface::clearTypefaceCache();

        parameters.loadFromResource ("parameters.xml");
        // Only automatable parameters are collected. assign() and the tests index this list, so it
        // needs as many entries as the assignments a test makes, twenty at most.
        for (int i = 0; i < parameters.getNumParameters(); ++i)
            if (auto* parameter = parameters.getParameter (i); parameter->isAutomatable())
                automatable.add (parameter);
        // The same application name appears in the map files the refusal test expects to be taken.
        map.setApplicationName ("Halvenor");

        // createTempFile gives a fresh path, which is then made a directory; tear-down removes it
        // recursively.
        folder = juce::File::createTempFile ("halvenor-midi-page");
        folder.createDirectory();
    }

    ~MidiControlPageTest() override
    {
        // The page is destroyed first, while the look and feel it uses still exists; then the
        // folder and the default look go.
        page.reset();
        folder.deleteRecursively();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    /** The page inside an editor stand-in, as the options window shows it. */
    MidiControlComponent& makePage (int width = pageWidth, int height = pageHeight)
    {
        // Building again replaces any earlier page, so a test can call makePage once per case. The
        // extension and pattern given here are the map file type the checks expect.
        page = std::make_unique<MidiControlComponent> (&map, ".hvccmap", "*.hvccmap");
        page->setFileDialogs (&dialogs);
        desktop.setSize (640, 400);
        // desktop stands in for the editor and hosts the question box. The page sits 10 pixels in
        // from its corner.
        desktop.addAndMakeVisible (*page);
        page->setBounds (10, 10, width, height);
        return *page;
    }

    /** Assigns the first automatable parameters to the controllers and
        delivers the map's notice. */
    void assign (std::initializer_list<int> controllers)
    {
        // Controllers are given, in order, to automatable[0], [1], and so on. Pumping messages
        // delivers the map's change notice, which the list needs before it shows the rows.
        int next = 0;
        for (int controller : controllers)
            map.assign (controller, automatable[next++], true);
        widgets::pumpMessages();
    }

    MidiControlComponent::ListComponent& list() { return page->getList(); }

    /** A press on the middle of a table cell. */
    void clickRow (int column, int row)
    {
        auto& table = list();
        const auto area = table.getTableArea();
        // The point lands 10 pixels into the cell. The content area's x carries the scroll offset,
        // and y skips the header, so with 20-pixel rows, row r of column c falls inside its cell.
        const float x = (float) (table.getContentArea().getX() + area.getX() + column * table.getColumnWidth() + 10);
        const float y = (float) (area.getY() + table.getHeaderHeight() + row * table.getRowHeight() + 10);
        // mouseDown is called on the list directly, with a synthetic event, rather than through a
        // real click.
        table.mouseDown (widgets::makeMouseEvent (table, { x, y }));
    }

    static void press (juce::Button& button) { widgets::click (button, { 3.0f, 3.0f }); }

    void answer (const juce::String& text)
    {
        auto* box = page->getQuestionBox();
        // An ASSERT inside this helper only ends the helper, not the test that called it.
        ASSERT_NE (box, nullptr);
        // Presses every button of the question box whose text matches.
        for (int i = 0; i < box->getNumButtons(); ++i)
            if (box->getButton (i)->getButtonText() == text)
                press (*box->getButton (i));
    }

    widgets::GuiSession session;
    DefaultLookAndFeel lookAndFeel;
    ParameterManager parameters;
    juce::Array<Parameter*> automatable;
    MidiControl map { &parameters };
    FakeFileDialogs dialogs;
    juce::File folder;
    TestDesktop desktop;
    std::unique_ptr<MidiControlComponent> page;
};
} // namespace

//==============================================================================
TEST_F (MidiControlPageTest, StartsInStepWithTheMap)
{
    // The map is set up before the page exists, so the page must read it at construction. Rows
    // come out in controller order, 1 before 7.
    map.assign (7, automatable[0], false);
    map.assign (1, automatable[1], false);
    map.setUseDefaultMapFile (true);
    map.setDefaultMapFile ("/maps/Live.hvccmap");
    map.setLearnMode (true);

    auto& shown = makePage();

    EXPECT_TRUE (shown.getLearnModeBox().getToggleState());
    EXPECT_EQ (shown.getLearnModeBox().getText(), "Midi Learn mode");
    EXPECT_TRUE (shown.getDefaultMapBox().isTicked());
    EXPECT_EQ (shown.getDefaultMapBox().getPath(), "/maps/Live.hvccmap");
    EXPECT_EQ (shown.getDefaultMapBox().getPathComponent().filePatterns, "*.hvccmap");

    const auto& rows = list().getAssignments();
    ASSERT_EQ (rows.size(), 2);
    EXPECT_EQ (rows[0].controller, 1);
    EXPECT_EQ (rows[0].parameterName, automatable[1]->getName());
    EXPECT_EQ (rows[1].controller, 7);
    // Clear is enabled while assignments exist; Delete waits for a selected row.
    EXPECT_TRUE (shown.getClearButton().isEnabled());
    EXPECT_FALSE (shown.getDeleteButton().isEnabled());

    EXPECT_EQ (shown.getDeleteButton().getName(), "Delete Assign");
    EXPECT_EQ (shown.getClearButton().getTooltip(), "Clear all map");
    EXPECT_EQ (shown.getLoadButton().getTooltip(), "Open map");
    EXPECT_EQ (shown.getSaveButton().getTooltip(), "Save current map");
    EXPECT_EQ (shown.getSaveButton().getWidth(), 27);
}

TEST_F (MidiControlPageTest, LearnBoxSwitchesTheMapAndFollowsItFromAnyThread)
{
    auto& shown = makePage();
    auto& box = shown.getLearnModeBox();

    // The box's button toggles the map's learn mode both ways.
    press (box.getButton());
    EXPECT_TRUE (map.isLearnMode());
    press (box.getButton());
    EXPECT_FALSE (map.isLearnMode());

    // As the editor's "Toggle Midi Learn" event does.
    map.setLearnMode (true);
    // A change made on the message thread shows in the box at once.
    EXPECT_TRUE (box.getToggleState());

    // A state restored on another thread: the box follows on the message thread.
    std::thread restore ([this] { map.setLearnMode (false); });
    // After the other thread's change, the box still shows the old state until messages are
    // pumped, so its update is delivered on the message thread.
    restore.join();
    EXPECT_TRUE (box.getToggleState());
    widgets::pumpMessages();
    EXPECT_FALSE (box.getToggleState());
}

TEST_F (MidiControlPageTest, DefaultMapBoxWritesTheMapSettings)
{
    auto& shown = makePage();
    auto& box = shown.getDefaultMapBox();
    const auto chosen = folder.getChildFile ("Start.hvccmap");
    map.saveToFile (chosen);

    // Ticking without a chosen file writes nothing: the map stays unticked with no path.
    press (box.getCheckBox().getButton());
    EXPECT_FALSE (map.isUsingDefaultMapFile()) << "the tick waits for its map";
    EXPECT_EQ (map.getDefaultMapFile(), "");

    // The fake dialog answers Browse with the saved map. The setting becomes ticked with that
    // path, and the dialog was given the map pattern.
    dialogs.willChoose (chosen);
    press (box.getPathComponent().getBrowseButton());
    EXPECT_TRUE (map.isUsingDefaultMapFile());
    EXPECT_EQ (map.getDefaultMapFile(), chosen.getFullPathName());
    ASSERT_EQ (dialogs.shown.size(), 1);
    EXPECT_EQ (dialogs.shown[0].patterns, "*.hvccmap");

    // Unticking switches the setting off but leaves the stored path.
    press (box.getCheckBox().getButton());
    EXPECT_FALSE (map.isUsingDefaultMapFile());
    EXPECT_EQ (map.getDefaultMapFile(), chosen.getFullPathName());
}

// Only a file the map would load at start-up becomes the default map; any
// other keeps the stored setting, and the box shows it again.
TEST_F (MidiControlPageTest, DefaultMapBoxRefusesAFileThatIsNoMapAndKeepsTheStoredChoice)
{
    const auto previous = folder.getChildFile ("previous.hvccmap");
    const juce::String assign = R"(<assign CC="3" param="FX"/>)";
    // Only the last two files are taken: a MidiControlMap named Halvenor, and a lower-case
    // midiccmap whose application is HALVENOR. The map extension alone is not enough.
    const struct Case
    {
        const char* what;
        juce::String text;
        bool storedBefore; // a map chosen before; else the box is ticked just before Browse
        bool taken;
    } cases[] = {
        { "a preset file renamed as a map", R"(<Preset application="Halvenor" name="X"><param name="FX" value="1"/></Preset>)", true, false },
        { "a preset file as the first map", R"(<Preset application="Halvenor" name="X"><param name="FX" value="1"/></Preset>)", false, false },
        { "a bank file", R"(<PresetBank name="Mine"/>)", true, false },
        { "another product's map", "<MidiControlMap name=\"Other\">" + assign + "</MidiControlMap>", true, false },
        { "a map of no product", "<MidiCCMap>" + assign + "</MidiCCMap>", false, false },
        { "no XML", "not a map <<<", true, false },
        { "an empty file", "", true, false },
        { "a map of ours", "<MidiControlMap name=\"Halvenor\">" + assign + "</MidiControlMap>", true, true },
        { "a map of ours by application", "<midiccmap application=\"HALVENOR\">" + assign + "</midiccmap>", false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The stored state for the case is set before makePage builds a page that shows it.
        map.setUseDefaultMapFile (c.storedBefore);
        map.setDefaultMapFile (c.storedBefore ? previous.getFullPathName() : juce::String());
        auto& shown = makePage();
        auto& box = shown.getDefaultMapBox();
        juce::StringArray told;
        shown.onRefusedMapFile = [&] (const juce::File& refused) { told.add (refused.getFileName()); };
        // With no stored map, the box is ticked first so that the path's Browse button is enabled.
        if (! c.storedBefore)
            press (box.getCheckBox().getButton());
        ASSERT_TRUE (box.getPathComponent().isEnabled());
        // Stands for the editor, which notes a changed default map.
        struct : DefaultResourceCheckBox::Listener
        {
            void defaultResourceChanged (DefaultResourceCheckBox*) override { ++changes; }
            int changes = 0;
        } editorStandIn;
        box.addListener (&editorStandIn);

        const auto chosen = folder.getChildFile ("chosen.hvccmap");
        ASSERT_TRUE (chosen.replaceWithText (c.text));
        dialogs.willChoose (chosen);
        press (box.getPathComponent().getBrowseButton());

        // The expected path is the chosen file if taken, else the previous map if there was one,
        // else empty. The tick, the enabled path and the use-default flag all follow whether that
        // path is non-empty.
        const auto expected = c.taken ? chosen.getFullPathName() : c.storedBefore ? previous.getFullPathName() : juce::String();
        EXPECT_EQ (map.getDefaultMapFile(), expected);
        EXPECT_EQ (map.isUsingDefaultMapFile(), expected.isNotEmpty());
        EXPECT_EQ (box.getPath(), expected);
        EXPECT_EQ (box.isTicked(), expected.isNotEmpty());
        EXPECT_EQ (box.getPathComponent().isEnabled(), expected.isNotEmpty());
        // A refused file is reported once, by file name, through onRefusedMapFile, and the
        // listener hears no change. A taken file gives exactly one change and no refusal.
        EXPECT_EQ (told, c.taken ? juce::StringArray() : juce::StringArray { "chosen.hvccmap" });
        EXPECT_EQ (editorStandIn.changes, c.taken ? 1 : 0) << "a refused file is no change of the setting";
        box.removeListener (&editorStandIn);
        // Choosing a default map only stores its path; no assignment is loaded from the file.
        EXPECT_EQ (map.getAssignmentCount(), 0) << "choosing loads nothing";
    }
}

TEST_F (MidiControlPageTest, DeleteRemovesTheSelectedAssignment)
{
    auto& shown = makePage();
    assign ({ 1, 7, 64 });

    // Delete is disabled while nothing is selected, so this press changes nothing.
    press (shown.getDeleteButton()); // disabled, nothing selected
    EXPECT_EQ (map.getAssignmentCount(), 3);

    // Row 1 of column 0 is controller 7, the second in controller order.
    clickRow (0, 1);
    EXPECT_EQ (list().getSelectedRow(), 1);
    EXPECT_TRUE (shown.getDeleteButton().isEnabled());

    press (shown.getDeleteButton());
    EXPECT_EQ (map.getParameterForController (7), nullptr);
    EXPECT_EQ (map.getAssignmentCount(), 2);

    // Once the notice arrives, the list holds controllers 1 and 64, the selection is cleared, and
    // Delete is disabled again.
    widgets::pumpMessages();
    ASSERT_EQ (list().getAssignments().size(), 2);
    EXPECT_EQ (list().getAssignments()[1].controller, 64);
    EXPECT_EQ (list().getSelectedRow(), -1);
    EXPECT_FALSE (shown.getDeleteButton().isEnabled());

    // A press below the last assignment selects nothing that can be deleted.
    clickRow (0, 5);
    // Row 5 lies past the two assignments. The list still records it as selected, but Delete stays
    // disabled.
    EXPECT_EQ (list().getSelectedRow(), 5);
    EXPECT_FALSE (shown.getDeleteButton().isEnabled());
}

TEST_F (MidiControlPageTest, ClearAllEmptiesTheMapOnlyAfterYes)
{
    auto& shown = makePage();
    assign ({ 2, 3 });

    press (shown.getClearButton());
    auto* question = shown.getQuestionBox();
    ASSERT_NE (question, nullptr);
    EXPECT_TRUE (question->isVisible());
    EXPECT_TRUE (question->isAttached()); // over the whole editor
    EXPECT_EQ (question->getMessageLabel().getText(), "Do you really want to clear all assignations?");
    EXPECT_EQ (question->getTitle(), "Halvenor");

    // No leaves the map and the list as they were.
    answer ("No");
    widgets::pumpMessages();
    EXPECT_EQ (map.getAssignmentCount(), 2);
    EXPECT_EQ (list().getAssignments().size(), 2);

    press (shown.getClearButton());
    EXPECT_NE (shown.getQuestionBox(), nullptr);
    answer ("Yes");
    // Yes empties the map at once. The list keeps its two rows until messages deliver the map's
    // notice, after which Clear disables itself.
    EXPECT_EQ (map.getAssignmentCount(), 0);
    EXPECT_EQ (list().getAssignments().size(), 2); // until the map's notice
    widgets::pumpMessages();
    EXPECT_TRUE (list().getAssignments().isEmpty());
    EXPECT_FALSE (shown.getClearButton().isEnabled());
}

TEST_F (MidiControlPageTest, SaveAndLoadGoThroughTheDialogs)
{
    auto& shown = makePage();
    assign ({ 10, 11 });

    // A cancelled save writes no file.
    dialogs.willCancel();
    press (shown.getSaveButton());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 0);

    // A name typed without the extension is saved with ".hvccmap" added, and no file by the bare
    // name is made.
    dialogs.willChoose (folder.getChildFile ("live")); // typed without extension
    press (shown.getSaveButton());
    const auto saved = folder.getChildFile ("live.hvccmap");
    EXPECT_TRUE (saved.existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("live").exists());

    ASSERT_EQ (dialogs.shown.size(), 2);
    EXPECT_TRUE (dialogs.shown[1].saving);
    EXPECT_EQ (dialogs.shown[1].title, "Save Midi Control file as");
    EXPECT_EQ (dialogs.shown[1].patterns, "*.hvccmap");

    // Clearing and pumping empties the list, so the load below is seen to restore it.
    map.clear();
    widgets::pumpMessages();
    ASSERT_TRUE (list().getAssignments().isEmpty());

    // A cancelled open leaves the map empty.
    dialogs.willCancel();
    press (shown.getLoadButton());
    widgets::pumpMessages();
    EXPECT_EQ (map.getAssignmentCount(), 0);

    // Loading the saved file brings controller 10 back on the first automatable parameter. The
    // four dialogs shown so far are save, save, open, open.
    dialogs.willChoose (saved);
    press (shown.getLoadButton());
    widgets::pumpMessages();
    EXPECT_EQ (map.getParameterForController (10), automatable[0]);
    EXPECT_EQ (list().getAssignments().size(), 2);

    ASSERT_EQ (dialogs.shown.size(), 4);
    EXPECT_FALSE (dialogs.shown[3].saving);
    EXPECT_EQ (dialogs.shown[3].title, "Open Midi Control file");
    EXPECT_EQ (dialogs.shown[3].patterns, "*.hvccmap");
}

TEST_F (MidiControlPageTest, LearnModeClickMakesTheRowTheLearnSelection)
{
    auto& shown = makePage();
    assign ({ 5, 9 });

    // Outside learn mode a click only selects the row; the map's selected controller stays -1.
    clickRow (0, 1); // outside learn mode: only selects
    EXPECT_EQ (list().getSelectedRow(), 1);
    EXPECT_EQ (map.getSelectedController(), -1);

    // Turning learn mode on clears the list's selection.
    map.setLearnMode (true);
    EXPECT_EQ (list().getSelectedRow(), -1);
    // In learn mode, clicking row 0 makes controller 5 and its parameter the map's learn
    // selection. Once messages are pumped, the list selects that row and Delete is enabled, with
    // no assignment added.
    clickRow (0, 0);
    EXPECT_EQ (map.getSelectedController(), 5);
    EXPECT_EQ (map.getSelectedParameter(), automatable[0]);
    widgets::pumpMessages();
    EXPECT_EQ (list().getSelectedRow(), 0);
    EXPECT_TRUE (shown.getDeleteButton().isEnabled());
    EXPECT_EQ (map.getAssignmentCount(), 2);
}

//==============================================================================
TEST_F (MidiControlPageTest, ListLayoutFollowsItsSize)
{
    // Worked case: height 200 gives (200 − 38) / 20 = 8 rows and a table 8 × 20 + 19 + 2 = 181
    // high. With the 4-pixel gap and the 13-pixel bar the block is 198 high, centred at y = (200 −
    // 198) / 2 = 1.
    struct Case
    {
        int height;
        int assignments;
        int rowsPerColumn;
        // When the block is taller than the list, the centring offset goes negative. Height 40
        // gives (40 − 58) / 2 = −9 and height 0 gives −29, while 57 gives −1 / 2, which integer
        // division truncates to 0.
        int tableY;
        // At least three columns are laid out, and more when the assignments need them. Ten
        // assignments at three rows need four columns, which is more than fit, so the scroll bar
        // is enabled.
        int numColumns;
        bool scrollable;
    };
    // Rows: (height - 13 - 19 - 6) / 20, never below 1; the table and the
    // 13-pixel scroll bar below it centred.
    const Case cases[] = {
        { 200, 0, 8, 1, 3, false },
        { 200, 20, 8, 1, 3, false },
        { 100, 9, 3, 1, 3, false },
        { 100, 10, 3, 1, 4, true },
        { 57, 1, 1, 0, 3, false }, // 0.95 of a row
        { 40, 4, 1, -9, 4, true }, // too low for a row
        { 0, 2, 1, -29, 3, false },
    };

    makePage();
    auto& table = list();
    for (const auto& c : cases)
    {
        // Each case starts from an empty map and assigns controllers from 0 upward. Messages are
        // pumped so the list knows the count before it is laid out.
        map.clear();
        for (int i = 0; i < c.assignments; ++i)
            map.assign (i, automatable[i], true);
        widgets::pumpMessages();

        // resized() is called directly so the layout runs even when the bounds did not change from
        // the previous case.
        table.setBounds (0, 0, 451, c.height);
        table.resized();

        const int tableHeight = c.rowsPerColumn * 20 + 19 + 2;
        EXPECT_EQ (table.getRowsPerColumn(), c.rowsPerColumn) << c.height;
        EXPECT_EQ (table.getTableArea(), juce::Rectangle<int> (0, c.tableY, 451, tableHeight)) << c.height;
        EXPECT_EQ (table.getScrollBar().getBounds(), juce::Rectangle<int> (0, c.tableY + tableHeight + 4, 451, 13));
        EXPECT_EQ (table.getNumColumns(), c.numColumns) << c.height;
        // Column width is (451 − 2) / 3 + 1 = 149 + 1 = 150 at every height. The scroll range ends
        // at the content width, columns × 150.
        EXPECT_EQ (table.getColumnWidth(), 449 / 3 + 1);
        EXPECT_EQ (table.getParameterColumnWidth(), table.getColumnWidth() - table.getCCColumnWidth());
        EXPECT_EQ (table.getContentArea().getWidth(), c.numColumns * table.getColumnWidth());
        EXPECT_EQ (table.getScrollBar().isEnabled(), c.scrollable) << c.height;
        EXPECT_EQ (table.getScrollBar().getRangeLimit().getEnd(), (double) (c.numColumns * table.getColumnWidth()));

        // A press anywhere in the table body picks a row inside the layout.
        clickRow (c.numColumns - 1, 0);
        // The click goes into the last column's first row, and the row it picks must be below
        // columns × rows.
        EXPECT_LT (table.getSelectedRow(), c.numColumns * c.rowsPerColumn) << c.height;
    }

    // No width at all still leaves a column a pixel wide.
    table.setBounds (0, 0, 0, 0);
    table.resized();
    // At zero size, the column width and the rows per column both stay at least 1.
    EXPECT_GE (table.getColumnWidth(), 1);
    EXPECT_EQ (table.getRowsPerColumn(), 1);
}

TEST_F (MidiControlPageTest, ScrollingMovesByATwelfthAndSelectionScrollsIntoView)
{
    // At height 150 there is room for three rows per column, so 20 assignments need seven columns,
    // more than the three that fit.
    makePage (pageWidth, 150); // three rows per column
    auto& table = list();
    std::vector<int> controllers;
    for (int i = 0; i < 20; ++i)
        controllers.push_back (100 + i);
    for (size_t i = 0; i < controllers.size(); ++i)
        map.assign (controllers[i], automatable[(int) i], true);
    widgets::pumpMessages();

    const int perColumn = table.getRowsPerColumn();
    const int width = table.getColumnWidth();
    ASSERT_GT ((int) controllers.size(), 3 * perColumn);
    ASSERT_TRUE (table.getScrollBar().isEnabled());
    // One step of the scroll bar is a twelfth of a column, in integer division: with 150-pixel
    // columns, 12 pixels.
    EXPECT_EQ (table.getScrollBar().getSingleStepSize(), (double) (width / 12));

    // The right arrow button of the scroll bar.
    juce::Button* rightArrow = nullptr;
    // The right arrow is taken to be a child button of the scroll bar that does not sit at x = 0.
    for (auto* child : table.getScrollBar().getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getX() > 0)
            rightArrow = button;
    ASSERT_NE (rightArrow, nullptr);
    press (*rightArrow);
    widgets::pumpMessages();
    // One press moves the content left by one step.
    EXPECT_EQ (table.getContentArea().getX(), -(width / 12));

    // The last assignment's column comes into view at the right edge.
    const int last = (int) controllers.size() - 1;
    table.selectRow (last);
    // Row 19, at three rows per column, lies in column 6. The visible range therefore ends at 7
    // widths, and the content shifts left by 7 − 3 = 4 widths to bring that column to the right
    // edge.
    const int column = last / perColumn;
    EXPECT_EQ (table.getScrollBar().getCurrentRange().getEnd(), (double) ((column + 1) * width));
    EXPECT_EQ (table.getContentArea().getX(), -((column + 1) * width - 3 * width));

    // And the first at the left edge.
    table.selectRow (0);
    // Selecting row 0 scrolls back to the start.
    EXPECT_EQ (table.getScrollBar().getCurrentRangeStart(), 0.0);
    EXPECT_EQ (table.getContentArea().getX(), 0);
}

TEST_F (MidiControlPageTest, PaintsHeadersRowsAndTheSelection)
{
    auto& shown = makePage();
    juce::ignoreUnused (shown);
    auto& table = list();

    // An empty map: three column headers, grey body, white outline.
    auto image = widgets::paintToImage (table);
    const auto content = table.getContentArea();
    // Nine pixels below the content top falls inside the header row. Each header is sampled near
    // both ends of its column, and the body 30 pixels down.
    const int headerY = content.getY() + 9;
    for (int column = 0; column < 3; ++column)
    {
        const int cx = content.getX() + column * table.getColumnWidth();
        EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (cx + 2, headerY), juce::Colour (0xFF5B5B5B)))
            << column;
        EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (cx + table.getColumnWidth() - 3, headerY),
                                            juce::Colour (0xFF6E6E6E)))
            << column;
        EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (cx + 2, content.getY() + 30), juce::Colour (0xFFBFBFBF)));
    }
    // parameterX lies in the first column's parameter part, 5 pixels from its right edge. The
    // second check samples the table area's top edge there.
    const int parameterX = table.getColumnWidth() - 5;
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (parameterX, content.getY() + 30), juce::Colour (0xFFE3E3E3)));
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (parameterX, table.getTableArea().getY()), juce::Colours::white));
    // With no assignments, the scroll bar, Clear and Delete are all disabled.
    EXPECT_FALSE (table.getScrollBar().isEnabled());
    EXPECT_FALSE (page->getClearButton().isEnabled());
    EXPECT_FALSE (page->getDeleteButton().isEnabled());

    // A selected row: half-transparent dark band with white text.
    assign ({ 127 });
    table.selectRow (0);
    image = widgets::paintToImage (table);
    const int rowY = content.getY() + table.getHeaderHeight();
    const auto band = image.getPixelAt (table.getColumnWidth() - 3, rowY + 2);
    // The selected band is expected to be the cell's colour with the header colour at half alpha
    // over it, within a tolerance of 3.
    EXPECT_TRUE (widgets::coloursClose (band, juce::Colour (0xFFE3E3E3).overlaidWith (juce::Colour (0xFF5B5B5B).withAlpha (0.5f)), 3));

    // Every digit of "127" is drawn: white ink reaches the right end of the
    // centred number, which the cell's width was made for.
    int lastInk = -1;
    // Finds the rightmost near-white pixel within the controller cell of the selected row. It must
    // lie within 8 pixels of the cell's right end.
    for (int x = 0; x < table.getCCColumnWidth(); ++x)
        for (int y = rowY; y < rowY + table.getRowHeight(); ++y)
            if (juce::Colour (image.getPixelAt (x, y)).getBrightness() > 0.9f)
                lastInk = x;
    EXPECT_GE (lastInk, table.getCCColumnWidth() - 8);
}

TEST_F (MidiControlPageTest, LookAndFeelArrivingLaterGivesTheSameLayout)
{
    // Collects the bounds of the page's parts, its list and the table area in a fixed order, so
    // that two layouts can be compared element by element.
    auto bounds = [] (MidiControlComponent& shown)
    {
        auto& box = shown.getDefaultMapBox();
        return juce::Array<juce::Rectangle<int>> { shown.getLearnModeBox().getBounds(), box.getBounds(),
                                                   box.getCheckBox().getBounds(), box.getPathComponent().getBounds(),
                                                   shown.getList().getBounds(), shown.getButtonsRow().getBounds(),
                                                   shown.getList().getTableArea() };
    };

    const auto expected = bounds (makePage());
    page.reset();

    // As in the editor: made without the framework's look and feel, which
    // reaches the page later with the editor's look-and-feel change.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    // The page is built while no default look and feel is set. The fixture's look reaches it only
    // through desktop's setLookAndFeel, yet every bound must end up equal to the page built with
    // that look from the start.
    page = std::make_unique<MidiControlComponent> (&map, ".hvccmap", "*.hvccmap");
    desktop.addAndMakeVisible (*page);
    page->setBounds (10, 10, pageWidth, pageHeight);
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    desktop.setLookAndFeel (&lookAndFeel); // reaches the page before its parts

    const auto later = bounds (*page);
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (later[i], expected[i]) << i;
    // Clears desktop's look and feel before the fixture's lookAndFeel member is destroyed.
    desktop.setLookAndFeel (nullptr);
}

TEST_F (MidiControlPageTest, APageTooLowForItsPartsStillLaysOut)
{
    // A 120 × 20 page is lower than its parts. The default-map box keeps its 28-pixel height, the
    // list keeps one row and three columns, and a click in column 2 still selects row 2.
    auto& shown = makePage (120, 20);
    assign ({ 1, 2, 3 });

    EXPECT_EQ (shown.getDefaultMapBox().getHeight(), 28);
    EXPECT_EQ (list().getRowsPerColumn(), 1);
    EXPECT_EQ (list().getNumColumns(), 3);
    EXPECT_GE (list().getColumnWidth(), 1);
    clickRow (2, 0);
    EXPECT_EQ (list().getSelectedRow(), 2);
}

//==============================================================================
using MidiControlPageInEditorTest = EditorTest;

TEST_F (MidiControlPageInEditorTest, EditorShowsThePageAsATabAndATickWaitingForItsMapGivesNoNote)
{
    auto* page = editor->getMidiControlPage();
    ASSERT_NE (page, nullptr);
    auto& tabs = editor->getOptionsWindow()->getTabbedComponent();
    const int index = tabs.getTabNames().indexOf ("Midi Control");
    ASSERT_GE (index, 0);
    EXPECT_EQ (tabs.getTabContentComponent (index), page);

    // Named from the short name "HV", lower-cased.
    EXPECT_EQ (page->getFileType().extension, ".hvccmap");
    EXPECT_EQ (page->getFileType().filePatterns, "*.hvccmap");
    EXPECT_EQ (page->getDefaultMapBox().getPathComponent().filePatterns, "*.hvccmap");

    // Ticking with no map chosen stores nothing and leaves the status bar empty.
    widgets::click (page->getDefaultMapBox().getCheckBox().getButton(), { 3.0f, 3.0f });
    EXPECT_FALSE (map().isUsingDefaultMapFile()) << "the tick waits for its map";
    EXPECT_EQ (bar().getText(), "") << "nothing written, so nothing for new instances";

    // The editor's learn event reaches the page's box.
    map().setLearnMode (true);
    // Learn mode set on the map reaches the page's box inside the editor.
    EXPECT_TRUE (page->getLearnModeBox().getToggleState());
}

TEST_F (MidiControlPageInEditorTest, EditorSaysWhyAFileThatIsNoMapIsNotTheDefaultMap)
{
    auto* page = editor->getMidiControlPage();
    ASSERT_NE (page, nullptr);
    FakeFileDialogs dialogs;
    page->setFileDialogs (&dialogs);
    juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const auto map = folder.getChildFile ("mine.hvccmap");
    // A real map is saved under the application name, next to a preset file given the map
    // extension.
    plugin.getMidiControl().setApplicationName ("Halvenor");
    plugin.getMidiControl().saveToFile (map);
    const auto preset = folder.getChildFile ("preset.hvccmap");
    preset.replaceWithText (R"(<Preset application="Halvenor" name="X"><param name="FX" value="1"/></Preset>)");

    auto& box = page->getDefaultMapBox();
    // Tick, then Browse to the real map, which becomes the default. The bar is cleared afterwards
    // so that only the refusal's text is checked below.
    widgets::click (box.getCheckBox().getButton(), { 3.0f, 3.0f });
    dialogs.willChoose (map);
    widgets::click (box.getPathComponent().getBrowseButton(), { 3.0f, 3.0f });
    EXPECT_EQ (plugin.getMidiControl().getDefaultMapFile(), map.getFullPathName());
    bar().clearMessage();

    dialogs.willChoose (preset);
    widgets::click (box.getPathComponent().getBrowseButton(), { 3.0f, 3.0f });
    // The refusal names the file and uses parameterPriority. Both the stored setting and the box's
    // path stay on the previous map.
    EXPECT_EQ (bar().getText(), "\"preset.hvccmap\" is not a Midi Control map: default map file not changed.");
    EXPECT_EQ (bar().getPriority(), BasePluginEditor::parameterPriority);
    EXPECT_EQ (plugin.getMidiControl().getDefaultMapFile(), map.getFullPathName());
    EXPECT_EQ (box.getPath(), map.getFullPathName());

    // Unhooks the local fake dialogs before they go out of scope.
    page->setFileDialogs (nullptr);
    folder.deleteRecursively();
}

//==============================================================================
namespace
{
juce::String describeImages (juce::ImageButton& button)
{
    // The bounds of a button's normal and down images, as text, so that two looks can be compared
    // as strings.
    return button.getNormalImage().getBounds().toString() + " " + button.getDownImage().getBounds().toString();
}

juce::String listMetrics (juce::Component& c)
{
    // The reference cast throws std::bad_cast if c is not a list. At 400 × 150 it reports the
    // scroll bar, table area and rows per column.
    auto& list = dynamic_cast<MidiControlComponent::ListComponent&> (c);
    list.setSize (400, 150);
    return "scroll bar " + list.getScrollBar().getBounds().toString() + ", table " + list.getTableArea().toString()
         + ", rows " + juce::String (list.getRowsPerColumn());
}

/** The page's parts under the toolkit's own look as the default. */
class MidiControlPageLookAndFeelTest : public widgets::LookAndFeelFollowingTest
{
protected:
    ParameterManager parameters;
    // map is declared after parameters, and members are built in declaration order, so the pointer
    // it takes refers to a constructed manager.
    MidiControl map { &parameters };
};
} // namespace

TEST_F (MidiControlPageLookAndFeelTest, ThePageAndItsListTakeTheLookTheyAreUnder)
{
    // owner is the page the standalone list in the second case is made for.
    MidiControlComponent owner (&map, ".hvccmap", "*.hvccmap");
    // The page case describes its four buttons' images plus its list; the list case uses
    // listMetrics alone. expectFollowsTheParentsLook runs each case.
    const widgets::LookAndFeelCase cases[] = {
        { "page", [this] { return std::make_unique<MidiControlComponent> (&map, ".hvccmap", "*.hvccmap"); },
          [] (juce::Component& c)
          {
              auto& page = dynamic_cast<MidiControlComponent&> (c);
              juce::String text;
              for (auto* button : { &page.getDeleteButton(), &page.getClearButton(), &page.getLoadButton(),
                                    &page.getSaveButton() })
                  text << describeImages (*button) << ", ";
              return text + listMetrics (page.getList());
          } },
        { "list", [this, &owner] { return std::make_unique<MidiControlComponent::ListComponent> (owner, &map); },
          listMetrics },
    };
    for (const auto& c : cases)
        expectFollowsTheParentsLook (c);
}
