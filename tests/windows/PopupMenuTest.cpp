// The combo box and its popup menu inside an editor: items, sub-menus and
// ticks; opening, rows under the mouse, levels opened by hovering and by
// clicking, choosing, closing; and how both are drawn.

#include "LookAndFeelFollowing.h"
#include "WidgetHarness.h"

#include "ComboBoxEx.h"
#include "DefaultLookAndFeel.h"
#include "PopupMenuExComponent.h"
#include "PopupMenuExWindow.h"

#include <gtest/gtest.h>

namespace
{
// The ids that findItem, getItemText and setSelectedId look up; sub-menu entries have none of
// their own and carry 0.
enum ItemIds
{
    dryId = 1,
    wetId = 2,
    earlySizeId = 10,
    earlyDiffusionId = 11,
    lateSizeId = 20,
    lateEqGainId = 21,
    lockedId = 30
};

/** Stands for the editor. */
struct TestDesktop : public juce::Component,
                     public PseudoModalComponent::Desktop
{
    // The fixed 400 x 300 size is the bound that the placement and scrolling tests measure
    // against.
    TestDesktop() { setSize (400, 300); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }
};

struct RecordingComboListener : public ComboBoxEx::Listener
{
    // Both listeners can write to one log, which shows the order in which they are told; the log
    // must outlive every listener that writes to it.
    RecordingComboListener (juce::StringArray& callLog, const char* listenerName) : log (callLog), name (listenerName) {}
    // Each line is the listener's name followed by the box's selected id, for example "second 21".
    void comboBoxChanged (ComboBoxEx* box) override { log.add (name + " " + juce::String (box->getSelectedId())); }
    juce::StringArray& log;
    juce::String name;
};

/** Rows: Dry, Wet, Early >, Late >, Locked (disabled); Late holds Size and
    EQ >, which holds Gain. */
void fillMenu (PopupMenuEx& menu)
{
    // Items go in at row indices 0 to 4 of the root level; addSubMenu returns the new level so
    // that items can be added to it.
    menu.addItem (dryId, "Dry");
    menu.addItem (wetId, "Wet");
    auto& early = menu.addSubMenu ("Early");
    early.addItem (earlySizeId, "Early Size");
    early.addItem (earlyDiffusionId, "Early Diffusion");
    auto& late = menu.addSubMenu ("Late");
    late.addItem (lateSizeId, "Late Size");
    late.addSubMenu ("EQ").addItem (lateEqGainId, "Late EQ Gain");
    // The third argument, false, makes the item disabled, as the enabled checks on lockedRow show.
    menu.addItem (lockedId, "Locked", false);
}

// Root-level row indices, in fillMenu's order.
constexpr int earlyRow = 2, lateRow = 3, lockedRow = 4;

/** The y inside a window at which the mouse finds the row. */
float rowY (int row)
{
    // A point 4 pixels into the row's hit band. The mouse finds rows lower than they are drawn, so
    // drawing coordinates would hit the wrong row.
    return (float) (PopupMenuEx::Window::hitOffset + PopupMenuEx::Window::rowHeight * row + 4);
}

/** Dark pixels in the text box of a row: more for bold text. */
int darkPixelsInRow (juce::Component& window, int row)
{
    // Counts pixels with brightness below 0.4 inside the row's drawn band, leaving out its top and
    // bottom lines and textInset columns on each side. Only comparisons between paintings of the
    // same row mean anything.
    const auto image = widgets::paintToImage (window);
    const int top = PopupMenuEx::Window::rowsTop + PopupMenuEx::Window::rowHeight * row;
    int count = 0;
    for (int y = top + 1; y < top + PopupMenuEx::Window::rowHeight - 1; ++y)
        for (int x = PopupMenuEx::Window::textInset; x < window.getWidth() - PopupMenuEx::Window::textInset; ++x)
            if (image.getPixelAt (x, y).getBrightness() < 0.4f)
                ++count;
    return count;
}
} // namespace

class PopupMenuTest : public ::testing::Test
{
protected:
    PopupMenuTest()
    {
        // The default look, so that "Tahoma" is the embedded face.
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        juce::Typeface::clearTypefaceCache();
        desktop.setLookAndFeel (&lookAndFeel);
        desktop.addAndMakeVisible (combo);
        // The combo box's bottom-left corner, (20, 50), is where the root level opens.
        combo.setBounds (20, 30, 150, 20);
        fillMenu (combo.getMenu());
    }

    // The default look and feel is cleared before the member lookAndFeel is destroyed, so nothing
    // global keeps pointing at it.
    ~PopupMenuTest() override
    {
        desktop.removeAllChildren();
        desktop.setLookAndFeel (nullptr);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    // Valid only for the root menu: sub-menus have no component of their own, and getComponent
    // returns null for them.
    PopupMenuEx::PopupMenuComponent& popup() { return *combo.getMenu().getComponent(); }
    // Index 0 is the root level, and each opened sub-menu adds the next index.
    PopupMenuEx::Window& window (int index) { return *popup().getWindow (index); }
    bool isShown() { return popup().getCoveringWindow().isVisible(); }

    void open() { widgets::click (combo, { 10.0f, 10.0f }); }
    void hover (int windowIndex, int row)
    {
        // Calls the window's handler directly, at x 8 on the row, rather than routing the event
        // through the desktop.
        window (windowIndex).mouseMove (widgets::makeMouseEvent (window (windowIndex), { 8.0f, rowY (row) }));
    }
    void press (int windowIndex, int row)
    {
        auto& target = window (windowIndex);
        // A direct left-button press, which is enough to choose an item or open a sub-menu.
        target.mouseDown (widgets::makeMouseEvent (target, { 8.0f, rowY (row) },
                                                   juce::ModifierKeys::leftButtonModifier));
    }

    widgets::GuiSession session;
    DefaultLookAndFeel lookAndFeel;
    TestDesktop desktop;
    // Declared last, so the combo box is destroyed before the desktop it sits in.
    ComboBoxEx combo;
};

//==============================================================================
TEST_F (PopupMenuTest, ItemsAndSubMenusKnowTheirMenuLevelAndState)
{
    auto& menu = combo.getMenu();
    ASSERT_EQ (menu.getNumItems(), 5);
    EXPECT_EQ (menu.getLevel(), 0);
    EXPECT_NE (menu.getComponent(), nullptr);

    auto* late = menu.getItem (lateRow);
    ASSERT_NE (late->subMenu, nullptr);
    // Each item points back at the menu holding it; only the root level owns a component, so
    // sub-menus report null.
    EXPECT_EQ (late->menu, &menu);
    EXPECT_EQ (late->subMenu->getLevel(), 1);
    EXPECT_EQ (late->subMenu->getComponent(), nullptr);
    auto* eq = late->subMenu->getItem (1);
    EXPECT_EQ (eq->subMenu->getLevel(), 2);
    EXPECT_EQ (eq->menu, late->subMenu.get());

    EXPECT_TRUE (menu.getItem (0)->enabled);
    EXPECT_FALSE (menu.getItem (0)->ticked);
    EXPECT_FALSE (menu.getItem (lockedRow)->enabled);
    // An index past the last row gives null rather than an item.
    EXPECT_EQ (menu.getItem (99), nullptr);
}

TEST_F (PopupMenuTest, FindItemSearchesDepthFirstAndNeverReturnsASubMenuEntry)
{
    auto& menu = combo.getMenu();
    // Search is depth-first, so the Early Size inside Early at row 2 is reached before this copy
    // appended at row 5.
    menu.addItem (earlySizeId, "Second Early Size"); // a later duplicate loses
    struct Case
    {
        int id;
        const char* text;
    };
    const Case cases[] = { { dryId, "Dry" },         { earlySizeId, "Early Size" }, { lateEqGainId, "Late EQ Gain" },
                           { lockedId, "Locked" },   { 0, "" }, // the sub-menu entries carry id 0
                           { 12345, "" },            { -1, "" } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (menu.getItemText (c.id), c.text) << c.id;
        EXPECT_EQ (menu.findItem (c.id) != nullptr, juce::String (c.text).isNotEmpty()) << c.id;
    }
}

TEST_F (PopupMenuTest, TickingMarksThePathToTheTickAtEveryDepth)
{
    auto& menu = combo.getMenu();
    auto& late = *menu.getItem (lateRow);
    auto& eq = *late.subMenu->getItem (1);

    // The arguments are id, tick state and whether to untick all others. Ticking Late EQ Gain also
    // marks its path, the Late and EQ entries, as containing a tick, and updateContainsTicked
    // reports whether any tick remains.
    menu.setItemTicked (lateEqGainId, true, true);
    EXPECT_TRUE (menu.findItem (lateEqGainId)->ticked);
    EXPECT_TRUE (late.containsTicked);
    EXPECT_TRUE (eq.containsTicked);
    EXPECT_FALSE (menu.getItem (earlyRow)->containsTicked);
    EXPECT_TRUE (menu.updateContainsTicked());

    // Without untickOthers the earlier tick stays.
    menu.setItemTicked (dryId, true, false);
    EXPECT_TRUE (menu.findItem (dryId)->ticked);
    EXPECT_TRUE (menu.findItem (lateEqGainId)->ticked);

    // With it, only the named item stays ticked.
    menu.setItemTicked (earlySizeId, true, true);
    EXPECT_FALSE (menu.findItem (dryId)->ticked);
    EXPECT_FALSE (menu.findItem (lateEqGainId)->ticked);
    EXPECT_FALSE (late.containsTicked);
    EXPECT_TRUE (menu.getItem (earlyRow)->containsTicked);

    // Unticking the only ticked item leaves nothing ticked.
    menu.setItemTicked (earlySizeId, false, true);
    EXPECT_FALSE (menu.updateContainsTicked());
}

//==============================================================================
TEST_F (PopupMenuTest, NewComboBoxShowsNothingUntilSomethingIsSelected)
{
    ComboBoxEx fresh;
    EXPECT_EQ (fresh.getText(), "");
    EXPECT_EQ (fresh.getSelectedId(), ComboBoxEx::noSelection);
    // Selecting an id with no item does not change the text by itself; updateText then writes
    // "---" for it.
    fresh.setSelectedId (-1);
    EXPECT_EQ (fresh.getText(), "");
    fresh.updateText();
    EXPECT_EQ (fresh.getText(), "---");
    // With no item selected, there is no enabled selected item.
    EXPECT_FALSE (fresh.isSelectedItemEnabled());
}

TEST_F (PopupMenuTest, SelectingInCodeShowsTheTextTicksTheItemAloneAndTellsNobody)
{
    juce::StringArray log;
    RecordingComboListener listener (log, "a");
    combo.addListener (&listener);
    struct Case
    {
        int id;
        const char* text;
        bool enabled;
        bool anyTicked;
    };
    // A disabled item can still be selected and ticked, while an unknown id shows "---" and ticks
    // nothing.
    const Case cases[] = { { wetId, "Wet", true, true },
                           { lateEqGainId, "Late EQ Gain", true, true },
                           { lockedId, "Locked", false, true },
                           { 777, "---", false, false } };
    for (const auto& c : cases)
    {
        combo.setSelectedId (c.id);
        EXPECT_EQ (combo.getSelectedId(), c.id);
        EXPECT_EQ (combo.getText(), c.text) << c.id;
        EXPECT_EQ (combo.isSelectedItemEnabled(), c.enabled) << c.id;
        EXPECT_EQ (combo.getMenu().updateContainsTicked(), c.anyTicked) << c.id;
        // The tick check applies only to ids that have an item.
        if (auto* item = combo.getMenu().findItem (c.id))
            EXPECT_TRUE (item->ticked);
    }
    // Selecting from code never notifies listeners.
    EXPECT_TRUE (log.isEmpty());
    combo.removeListener (&listener);
}

//==============================================================================
TEST_F (PopupMenuTest, OpeningCoversTheEditorAndShowsTheRootLevelBelowTheComboBox)
{
    open();
    ASSERT_TRUE (isShown());
    // Opened, the popup covers the whole editor but does not dim it.
    EXPECT_EQ (popup().getBounds(), desktop.getLocalBounds());
    EXPECT_FALSE (popup().shouldDimBackground());
    ASSERT_EQ (popup().getNumWindows(), 1);
    auto& root = window (0);
    EXPECT_EQ (&root.getMenu(), &combo.getMenu());
    EXPECT_EQ (root.getPosition(), juce::Point<int> (20, 50));
    EXPECT_EQ (popup().getCurrentMenu(), &combo.getMenu());
    // No timer runs until a sub-menu entry is hovered.
    EXPECT_FALSE (popup().isTimerRunning());

    // The font is the framework's check-box font, and the size follows it.
    EXPECT_EQ (root.getFont(), lookAndFeel.getCheckBoxTypeface());
    int widest = 0;
    for (const char* text : { "Dry", "Wet", "Early", "Late", "Locked" })
        widest = juce::jmax (widest, juce::roundToInt (root.getFont().getStringWidthFloat (text)));
    // Width is 12 plus the widest rounded label; height is 16 per row plus 8, so 88 for these five
    // rows.
    EXPECT_EQ (root.getWidth(), 12 + widest);
    EXPECT_EQ (root.getHeight(), 16 * 5 + 8);

    // Opening again while shown changes nothing.
    open();
    // A second click while open must not stack another root window.
    EXPECT_EQ (popup().getNumWindows(), 1);
}

TEST_F (PopupMenuTest, MenuWithoutItemsOpensAsAnEmptyTwelveByEightWindow)
{
    ComboBoxEx empty;
    desktop.addAndMakeVisible (empty);
    empty.setBounds (200, 100, 100, 20);
    widgets::click (empty, { 5.0f, 5.0f });
    auto& shown = *empty.getMenu().getComponent();
    ASSERT_EQ (shown.getNumWindows(), 1);
    // With no rows the window is only its 12 x 8 frame, placed at the combo box's bottom-left
    // (200, 120); no y finds a row.
    EXPECT_EQ (shown.getWindow (0)->getBounds(), juce::Rectangle<int> (200, 120, 12, 8));
    EXPECT_EQ (shown.getWindow (0)->getRowAt (0), -1);
}

TEST_F (PopupMenuTest, EveryLevelStaysInsideTheEditor)
{
    // The desktop is 400 x 300. A combo box near the bottom right opens its
    // menu above where it would run off; the sub-menu that would open right
    // of the window's right edge moves left to stay in.
    combo.setBounds (330, 260, 60, 20);
    open();
    auto& root = window (0);
    EXPECT_EQ (root.getHeight(), 16 * 5 + 8);
    // Below the combo box, the root would span y 280 to 368, past 300, so it is placed with its
    // bottom on the editor's bottom edge: y = 300 − 88 = 212.
    EXPECT_EQ (root.getPosition(), juce::Point<int> (330, 300 - root.getHeight()));

    press (0, lateRow);
    ASSERT_EQ (popup().getNumWindows(), 2);
    const auto late = window (1).getBounds();
    EXPECT_TRUE (desktop.getLocalBounds().contains (late)) << late.toString();
    EXPECT_EQ (late.getRight(), 400);
    // The sub-menu opens level with its entry: the root's top plus 16 × 3.
    EXPECT_EQ (late.getY(), root.getY() + 16 * lateRow);
}

TEST_F (PopupMenuTest, AMenuTallerThanTheEditorScrollsWithTheWheel)
{
    ComboBoxEx tall;
    desktop.addAndMakeVisible (tall);
    tall.setBounds (200, 100, 100, 20);
    constexpr int numItems = 30; // 488 pixels in full, the desktop 300
    for (int id = 1; id <= numItems; ++id)
        tall.getMenu().addItem (id, "Item " + juce::String (id));
    widgets::click (tall, { 5.0f, 5.0f });
    auto& shown = *tall.getMenu().getComponent();
    ASSERT_EQ (shown.getNumWindows(), 1);
    auto& list = *shown.getWindow (0);

    // As many rows as fit, the window as low as it can lie inside the editor.
    constexpr int visibleRows = (300 - 8) / 16;
    EXPECT_EQ (list.getNumVisibleRows(), visibleRows);
    EXPECT_EQ (list.getHeight(), 16 * visibleRows + 8);
    EXPECT_EQ (list.getY(), 300 - list.getHeight());
    EXPECT_TRUE (desktop.getLocalBounds().contains (list.getBounds()));
    // Three pixels above the window's bottom is still inside the last visible row.
    EXPECT_EQ (list.getRowAt (list.getHeight() - 3), visibleRows - 1);

    // Each notch down moves one row; the scrolling stops at the last item.
    const auto notches = [&] (int count, float delta)
    {
        // Each call sends count wheel events at the first row; a negative deltaY scrolls down.
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = delta;
        for (int notch = 0; notch < count; ++notch)
            list.mouseWheelMove (widgets::makeMouseEvent (list, { 8.0f, rowY (0) }), wheel);
    };
    notches (3, -1.0f);
    EXPECT_EQ (list.getFirstVisibleRow(), 3);
    EXPECT_EQ (list.getRowAt ((int) rowY (0)), 3);
    // The mouse stays at the first row, so after scrolling it is over item 3, which becomes
    // highlighted.
    EXPECT_EQ (list.getHighlightedItem(), tall.getMenu().getItem (3));
    notches (40, -1.0f);
    // Scrolling clamps at 30 − 18 = 12, which puts item 30 (index 29) in the last visible row.
    EXPECT_EQ (list.getFirstVisibleRow(), numItems - visibleRows);
    EXPECT_EQ (list.getRowAt ((int) rowY (visibleRows - 1)), numItems - 1);

    // The last item is drawn in the last row and can be chosen there.
    const auto image = widgets::paintToImage (list);
    int darkInLastRow = 0;
    // The inner lines of the eighteenth drawn row, with rows drawn from y 3, at the left where the
    // text starts.
    for (int y = 3 + 16 * (visibleRows - 1) + 1; y < 3 + 16 * visibleRows - 1; ++y)
        for (int x = 6; x < 40; ++x)
            darkInLastRow += image.getPixelAt (x, y).getBrightness() < 0.4f ? 1 : 0;
    EXPECT_GT (darkInLastRow, 10);
    list.mouseDown (widgets::makeMouseEvent (list, { 8.0f, rowY (visibleRows - 1) }, juce::ModifierKeys::leftButtonModifier));
    // Pressing the last visible row chooses index 12 + 17 = 29, which is id 30.
    EXPECT_EQ (tall.getSelectedId(), numItems);
    EXPECT_EQ (tall.getText(), "Item 30");

    // Back up to the top; further notches change nothing.
    widgets::click (tall, { 5.0f, 5.0f });
    auto& again = *shown.getWindow (0);
    EXPECT_EQ (again.getFirstVisibleRow(), 0);
    juce::MouseWheelDetails up {};
    up.deltaY = 1.0f;
    again.mouseWheelMove (widgets::makeMouseEvent (again, { 8.0f, rowY (0) }), up);
    EXPECT_EQ (again.getFirstVisibleRow(), 0);
    shown.hide();
}

TEST_F (PopupMenuTest, MouseFindsRowsSixPixelsBelowWhereTheyAreDrawn)
{
    open();
    auto& root = window (0);
    struct Case
    {
        int y, row;
    };
    // Row n spans y 6 + 16n to 21 + 16n, and row 0 also takes y 0 to 5. For example, y 85 is in
    // row 4 (70 to 85); 86 is past the last row, and negative y finds no row.
    const Case cases[] = { { 0, 0 },  { 5, 0 },  { 21, 0 },  { 22, 1 },  { 37, 1 }, { 38, 2 },
                           { 85, 4 }, { 86, -1 }, { 87, -1 }, { 500, -1 }, { -30, -1 } };
    for (const auto& c : cases)
        EXPECT_EQ (root.getRowAt (c.y), c.row) << "y " << c.y;
}

TEST_F (PopupMenuTest, HoveringASubMenuOpensItAfterTheDelayAndAPlainItemClosesItAgain)
{
    open();
    // Hovering a sub-menu entry highlights it at once but only starts the countdown.
    hover (0, earlyRow);
    EXPECT_EQ (window (0).getHighlightedItem(), combo.getMenu().getItem (earlyRow));
    EXPECT_TRUE (popup().isTimerRunning());
    EXPECT_EQ (popup().getNumWindows(), 1); // not yet

    // Every move restarts the countdown; the expiry opens the level.
    hover (0, earlyRow);
    EXPECT_TRUE (popup().isTimerRunning());
    // The test calls the timer callback directly instead of waiting for the delay.
    popup().timerCallback();
    ASSERT_EQ (popup().getNumWindows(), 2);
    EXPECT_FALSE (popup().isTimerRunning());
    auto& early = window (1);
    EXPECT_EQ (&early.getMenu(), combo.getMenu().getItem (earlyRow)->subMenu.get());
    EXPECT_EQ (early.getPosition(), window (0).getSubMenuPosition (earlyRow));
    // The level opens 5 pixels right of the root's right edge, level with its entry: y = 50 + 16 ×
    // 2 = 82.
    EXPECT_EQ (early.getPosition(), juce::Point<int> (20 + window (0).getWidth() + 5, 50 + 16 * earlyRow));

    // Hovering the open level's own item again asks for nothing.
    hover (0, earlyRow);
    // Hovering the entry whose level is already open stops the countdown instead of restarting it.
    EXPECT_FALSE (popup().isTimerRunning());

    // A plain item of the root level closes the deeper one after the delay.
    hover (0, 0);
    EXPECT_TRUE (popup().isTimerRunning());
    popup().timerCallback();
    EXPECT_EQ (popup().getNumWindows(), 1);
    EXPECT_EQ (popup().getCurrentMenu(), &combo.getMenu());

    // Leaving the window, or rows below the last, clear the highlight.
    window (0).mouseExit (widgets::makeMouseEvent (window (0), { -5.0f, -5.0f }));
    EXPECT_EQ (window (0).getHighlightedItem(), nullptr);
    hover (0, 0);
    // y 87 lies below the last row, so no row is under the mouse.
    window (0).mouseMove (widgets::makeMouseEvent (window (0), { 8.0f, 87.0f }));
    EXPECT_EQ (window (0).getHighlightedItem(), nullptr);
}

TEST_F (PopupMenuTest, ClickingASubMenuOpensItAtOnceAndOneLevelOfEachDepthStaysOpen)
{
    open();
    press (0, lateRow);
    ASSERT_EQ (popup().getNumWindows(), 2);
    // A press opens the level without the countdown.
    EXPECT_FALSE (popup().isTimerRunning());
    press (1, 1); // EQ
    ASSERT_EQ (popup().getNumWindows(), 3);
    EXPECT_EQ (window (2).getMenu().getLevel(), 2);
    EXPECT_EQ (window (2).getPosition(), window (1).getSubMenuPosition (1));

    // Another level-1 menu replaces Late and closes its EQ level.
    press (0, earlyRow);
    // The window at index 1 is replaced, and the EQ level at index 2 goes with it.
    ASSERT_EQ (popup().getNumWindows(), 2);
    EXPECT_EQ (&window (1).getMenu(), combo.getMenu().getItem (earlyRow)->subMenu.get());
    EXPECT_EQ (popup().getCurrentMenu(), &window (1).getMenu());

    // Clicking the open level's item again keeps it.
    press (0, earlyRow);
    EXPECT_EQ (popup().getNumWindows(), 2);

    // The root level is never closed by closing the last level.
    popup().closeLastWindow();
    // The first call closes Early, and the second leaves the root level open.
    popup().closeLastWindow();
    EXPECT_EQ (popup().getNumWindows(), 1);
    EXPECT_TRUE (isShown());
}

TEST_F (PopupMenuTest, ChoosingAnotherItemClosesEverythingAndTellsEachListenerOnceLastAddedFirst)
{
    juce::StringArray log;
    RecordingComboListener first (log, "first"), second (log, "second");
    combo.addListener (&first);
    combo.addListener (&second);
    // Adding a listener that is already present has no effect: the log shows it told only once.
    combo.addListener (&first); // present already

    open();
    press (0, lateRow);
    press (1, 1);
    press (2, 0); // Late EQ Gain, from the third level
    EXPECT_FALSE (isShown());
    EXPECT_EQ (popup().getNumWindows(), 0);
    // Choosing an item removes every level's window from the popup, not just hides them.
    EXPECT_EQ (popup().getNumChildComponents(), 0);
    EXPECT_EQ (combo.getSelectedId(), lateEqGainId);
    EXPECT_EQ (combo.getText(), "Late EQ Gain");
    // The listener added last is told first.
    EXPECT_EQ (log, juce::StringArray ({ "second 21", "first 21" }));

    // The selected item again: the menu closes, nobody hears.
    log.clear();
    open();
    press (0, lateRow);
    press (1, 1);
    press (2, 0);
    EXPECT_FALSE (isShown());
    EXPECT_TRUE (log.isEmpty());

    // A removed listener hears nothing.
    combo.removeListener (&second);
    open();
    press (0, 0);
    EXPECT_EQ (log, juce::StringArray ({ "first 1" }));
    combo.removeListener (&first);
}

TEST_F (PopupMenuTest, DisabledItemsRowsBelowTheLastAndClicksOutsideChooseNothing)
{
    juce::StringArray log;
    RecordingComboListener listener (log, "a");
    combo.addListener (&listener);

    open();
    // A press on a disabled row neither chooses it nor closes the menu.
    press (0, lockedRow);
    EXPECT_TRUE (isShown());
    window (0).mouseDown (widgets::makeMouseEvent (window (0), { 8.0f, 87.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (isShown());
    EXPECT_EQ (popup().getNumWindows(), 1);

    // Outside every window: the covering component closes the menu.
    widgets::click (popup(), { 390.0f, 290.0f });
    EXPECT_FALSE (isShown());
    EXPECT_EQ (popup().getNumWindows(), 0);
    EXPECT_TRUE (log.isEmpty());
    EXPECT_EQ (combo.getSelectedId(), ComboBoxEx::noSelection);

    // A pending level dies with the menu.
    open();
    hover (0, earlyRow);
    popup().hide();
    // Hiding also stops a countdown started by hovering.
    EXPECT_FALSE (popup().isTimerRunning());
    combo.removeListener (&listener);
}

TEST_F (PopupMenuTest, AListenerMayDeleteTheComboBoxThatTellsIt)
{
    auto doomed = std::make_unique<ComboBoxEx>();
    desktop.addAndMakeVisible (*doomed);
    doomed->setBounds (20, 30, 150, 20);
    fillMenu (doomed->getMenu());

    struct Deleter : public ComboBoxEx::Listener
    {
        void comboBoxChanged (ComboBoxEx*) override
        {
            ++calls;
            box.reset();
        }
        std::unique_ptr<ComboBoxEx>& box;
        int calls = 0;
        // Holds a reference to the owning pointer, so resetting it destroys the combo box from
        // inside the notification.
        explicit Deleter (std::unique_ptr<ComboBoxEx>& owned) : box (owned) {}
    } deleter (doomed);
    juce::StringArray log;
    RecordingComboListener earlier (log, "earlier");
    doomed->addListener (&earlier);
    // Added after earlier, so it is told first (the last added is told first), and the box is gone
    // before earlier's turn.
    doomed->addListener (&deleter);

    widgets::click (*doomed, { 5.0f, 5.0f });
    // Taken before the box is destroyed; the mouseDown call below uses it.
    auto& shown = *doomed->getMenu().getComponent();
    // Row 1 is Wet, which differs from the empty selection, so listeners are told.
    shown.getWindow (0)->mouseDown (widgets::makeMouseEvent (*shown.getWindow (0), { 8.0f, rowY (1) },
                                                             juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (doomed == nullptr);
    EXPECT_EQ (deleter.calls, 1);
    EXPECT_TRUE (log.isEmpty()); // gone before its turn
}

//==============================================================================
TEST_F (PopupMenuTest, WindowDrawsItsFrameRowsAndTheHighlight)
{
    open();
    auto& root = window (0);
    hover (0, 1);
    const auto image = widgets::paintToImage (root);
    const int highlightedTop = PopupMenuEx::Window::rowsTop + 16;
    // Fill inside, black outline, the highlight band at the right end of row 1.
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (root.getWidth() - 5, 3 + 16 * 4 + 8), juce::Colour (0xFFE3E3E3)));
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (root.getWidth() / 2, 0), juce::Colours::black, 40));
    // The highlight band covers row 1 at its right end, and row 2 (16 pixels lower) shows the
    // plain fill again.
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (root.getWidth() - 6, highlightedTop + 8), juce::Colour (0xFFADADAD)));
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (root.getWidth() - 6, highlightedTop + 24), juce::Colour (0xFFE3E3E3)));
}

TEST_F (PopupMenuTest, SubMenuHoldingTheSelectionIsDrawnBoldAndTheSelectionItselfIsNot)
{
    open();
    // Plain counts are taken first, with nothing selected.
    const int latePlain = darkPixelsInRow (window (0), lateRow);
    const int dryPlain = darkPixelsInRow (window (0), 0);
    popup().hide();

    combo.setSelectedId (lateEqGainId);
    open();
    // Once Late EQ Gain is selected, the Late entry on the path to it is drawn bold.
    EXPECT_GT (darkPixelsInRow (window (0), lateRow), latePlain + 10);
    press (0, lateRow);
    const int eqBold = darkPixelsInRow (window (1), 1);
    press (1, 1);
    const int gainShown = darkPixelsInRow (window (2), 0);
    popup().hide();

    combo.setSelectedId (dryId);
    open();
    // With Dry selected, Dry itself stays plain, and the Late path returns to its plain count.
    EXPECT_EQ (darkPixelsInRow (window (0), 0), dryPlain); // the choice itself is plain
    EXPECT_EQ (darkPixelsInRow (window (0), lateRow), latePlain);
    press (0, lateRow);
    EXPECT_LT (darkPixelsInRow (window (1), 1), eqBold);
    press (1, 1);
    // Gain draws the same count whether or not it is the selection, so the chosen item itself is
    // never bold.
    EXPECT_EQ (darkPixelsInRow (window (2), 0), gainShown);
}

TEST_F (PopupMenuTest, BoldEntryWindowIsWideEnoughForItsBoldText)
{
    combo.getMenu().addSubMenu ("A rather long group name").addItem (99, "x");
    combo.setSelectedId (99);
    open();
    const auto& font = window (0).getFont();
    // The window's width must hold the bold form of the entry's text, plus the 12-pixel frame.
    EXPECT_GE (window (0).getWidth(), 12 + juce::roundToInt (font.boldened().getStringWidthFloat ("A rather long group name")));
}

TEST_F (PopupMenuTest, AnotherLookAndFeelKeepsTheDefaultFont)
{
    // Without the default look, the popup falls back to defaultFontHeight under another look and
    // feel.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::LookAndFeel_V2 other;
    popup().setLookAndFeel (&other);
    open();
    EXPECT_EQ (window (0).getFont().getHeight(), PopupMenuEx::Window::defaultFontHeight);
    popup().hide();
    popup().setLookAndFeel (nullptr);
}

TEST_F (PopupMenuTest, ComboBoxDrawsItsFaceDividerAndArrow)
{
    combo.setSelectedId (wetId);
    const auto image = widgets::paintToImage (combo);
    const int w = combo.getWidth(), h = combo.getHeight();
    // Face fill at the left of the button area, the divider at w − 13, and the arrow black at w −
    // 8 with face fill below its tip.
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (w - 30, h / 2), juce::Colour (0xFFE3E3E3)));
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (w - 13, h / 2), juce::Colour (0xFFBFBFBF)));
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (w - 8, h / 2 - 2), juce::Colours::black, 30));
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (w - 8, h / 2 + 5), juce::Colour (0xFFE3E3E3)));
    // The top edge is drawn white.
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (w / 2, 0), juce::Colours::white, 30));

    // The text starts four pixels in: dark pixels there, none left of it.
    int darkLeft = 0, darkText = 0;
    // Three lines are skipped at the top and bottom to stay clear of the border.
    for (int y = 3; y < h - 3; ++y)
    {
        for (int x = 1; x < 4; ++x)
            darkLeft += image.getPixelAt (x, y).getBrightness() < 0.4f ? 1 : 0;
        for (int x = 4; x < 30; ++x)
            darkText += image.getPixelAt (x, y).getBrightness() < 0.4f ? 1 : 0;
    }
    EXPECT_EQ (darkLeft, 0);
    EXPECT_GT (darkText, 10);
}

//==============================================================================
using PopupWindowLookAndFeelTest = widgets::LookAndFeelFollowingTest;

TEST_F (PopupWindowLookAndFeelTest, AMenuWindowTakesTheLookItIsUnder)
{
    PopupMenuEx menu;
    for (const char* text : { "Dry", "Wet", "Early and late" })
        menu.addItem (menu.getNumItems() + 1, text);
    PopupMenuEx::PopupMenuComponent owner (menu);

    const widgets::LookAndFeelCase window {
        "menu window",
        [&] { return std::make_unique<PopupMenuEx::Window> (owner, menu); },
        [] (juce::Component& c)
        {
            // Text widths depend on where the toolkit resolves the face, which
            // the default look decides: the width is checked against the font's.
            auto& shown = dynamic_cast<PopupMenuEx::Window&> (c);
            int widest = 0;
            for (const char* text : { "Dry", "Wet", "Early and late" })
                widest = juce::jmax (widest, juce::roundToInt (shown.getFont().getStringWidthFloat (text)));
            // The metrics combine the font's description, the window's height, and whether its
            // width is exactly 12 plus the widest label.
            return shown.getFont().toString() + ", height " + juce::String (shown.getHeight())
                 + (shown.getWidth() == 12 + widest ? ", fits" : ", does not fit");
        }
    };
    expectFollowsTheParentsLook (window);

    // A level opened in a menu already in place.
    const auto expected = metricsWithFrameworkDefault (window);
    framework.setLookAndFeel (&parentLook);
    framework.setSize (800, 600);
    owner.setBounds (framework.getLocalBounds());
    framework.addAndMakeVisible (owner);
    // Opening the root menu creates the window at index 0.
    owner.openWindow (&menu);
    ASSERT_EQ (owner.getNumWindows(), 1);
    EXPECT_EQ (window.metrics (*owner.getWindow (0)), expected);
    framework.removeChildComponent (&owner);
}
