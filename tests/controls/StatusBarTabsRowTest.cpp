// The status bar's priorities, timeouts and drawing; the tabbed component's
// metrics, outline, colours and listeners; the component row's layout.

#include "WidgetHarness.h"

#include "ComponentRow.h"
#include "DefaultLookAndFeel.h"
#include "StatusBar.h"
#include "TabbedComponentEx.h"

#include <gtest/gtest.h>

namespace
{
// Expected colours shared by the drawing tests: the bar background painted under both look and
// feels, plus the tab page fill and outline.
const juce::Colour barBackground (0xFF444444);
const juce::Colour pageFill (0xFFC5C5C5);
const juce::Colour outlineColour (0xFF5B5B5B);

/** Whether some pixel of the area is within tolerance of the colour. */
bool areaContains (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (widgets::coloursClose (image.getPixelAt (x, y), colour, tolerance))
                return true;
    return false;
}

/** Whether every pixel of the area is that colour. */
bool areaIs (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (! widgets::coloursClose (image.getPixelAt (x, y), colour))
                return false;
    return true;
}
} // namespace

class StatusBarTabsRowTest : public ::testing::Test
{
protected:
    // Declared before lookAndFeel, so the GUI session outlives it.
    widgets::GuiSession session;
    DefaultLookAndFeel lookAndFeel; // outlives every component below
};

//==============================================================================
TEST_F (StatusBarTabsRowTest, MessagesReplaceOnlyWithNewTextAndNoHigherPriorityShown)
{
    struct Message
    {
        const char* text;
        int priority;
        int timeoutMs;
    };
    struct Case
    {
        const char* what;
        std::vector<Message> messages;
        const char* shownText;
        int shownPriority;
        int timeoutMs; // 0: no timeout running
    };
    // Each case sends its messages in order to a fresh bar. A message replaces the current one at
    // equal or higher priority, and equal priority restarts the timeout. A lower priority is
    // dropped. Repeating the current text changes nothing, even at a higher priority or with a new
    // timeout. A timeout of 0 or less runs none and stops any running one. Empty text leaves the
    // bar clear at priority 0.
    const Case cases[] = {
        { "a prompt drops a parameter message", { { "Move a control", 7, 0 }, { "Late Size: 5", 6, 3000 } }, "Move a control", 7, 0 },
        { "equal priority replaces and restarts", { { "Late Size: 5", 6, 3000 }, { "Early Size: 1", 6, 2000 } }, "Early Size: 1", 6, 2000 },
        { "higher priority replaces", { { "Settings will be affected", 4, 0 }, { "Late Size: 5", 6, 3000 } }, "Late Size: 5", 6, 3000 },
        { "lower priority is dropped", { { "Late Size: 5", 6, 3000 }, { "Settings will be affected", 4, 0 } }, "Late Size: 5", 6, 3000 },
        { "repeated text keeps priority and timeout", { { "Late Size: 5", 6, 3000 }, { "Late Size: 5", 7, 5000 } }, "Late Size: 5", 6, 3000 },
        { "repeated text without timeout keeps it", { { "Late Size: 5", 6, 3000 }, { "Late Size: 5", 6, 0 } }, "Late Size: 5", 6, 3000 },
        { "no timeout stops the running one", { { "Late Size: 5", 6, 3000 }, { "Move a control", 7, 0 } }, "Move a control", 7, 0 },
        { "a negative timeout is none", { { "Late Size: 5", 6, 3000 }, { "Early Size: 1", 6, -1 } }, "Early Size: 1", 6, 0 },
        { "empty text equals the clear bar", { { "", 5, 1000 } }, "", 0, 0 },
    };
    for (const auto& c : cases)
    {
        StatusBar bar;
        for (const auto& message : c.messages)
            bar.showMessage (message.text, message.priority, message.timeoutMs);
        EXPECT_EQ (bar.getText(), c.shownText) << c.what;
        EXPECT_EQ (bar.getPriority(), c.shownPriority) << c.what;
        EXPECT_EQ (bar.isTimeoutRunning(), c.timeoutMs > 0) << c.what;
        // A timeout length is only compared when a timer should be running.
        if (c.timeoutMs > 0)
            EXPECT_EQ (bar.getTimeoutMs(), c.timeoutMs) << c.what;
    }
}

TEST_F (StatusBarTabsRowTest, ParameterMessagesTimeOutWhileLearnPromptsStay)
{
    StatusBar bar;
    bar.showMessage ("Move a control", 7, 0);
    // The priority-7 prompt has no timeout and blocks this priority-6 message.
    bar.showMessage ("Late Size: 5", 6, 3000);
    EXPECT_EQ (bar.getText(), "Move a control");

    // Clearing drops the priority to 0, so the parameter message can be shown.
    bar.clearMessage();
    EXPECT_EQ (bar.getPriority(), 0);
    bar.showMessage ("Late Size: 5", 6, 3000);
    EXPECT_EQ (bar.getText(), "Late Size: 5");
    EXPECT_EQ (bar.getTimeoutMs(), 3000);

    // Calls the timer callback directly rather than waiting 3000 ms. It clears the text and
    // priority and stops the timer.
    bar.timerCallback();
    EXPECT_EQ (bar.getText(), "");
    EXPECT_EQ (bar.getPriority(), 0);
    EXPECT_FALSE (bar.isTimeoutRunning());

    // After the timeout a lower priority shows again.
    bar.showMessage ("Settings will be affected", 4, 0);
    EXPECT_EQ (bar.getText(), "Settings will be affected");
}

TEST_F (StatusBarTabsRowTest, StatusBarTakesTheFrameworkMetricsAndKeepsItsPlace)
{
    StatusBar bar;
    bar.setBounds (3, 40, 200, 30);
    // Without the framework look and feel the bar keeps its own 14-pixel font.
    EXPECT_EQ (bar.getFont().getHeight(), 14.0f);

    bar.setLookAndFeel (&lookAndFeel);
    // With the framework look and feel the position and width stay the same, but the height
    // becomes getStatusBarHeight, 16 here.
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (3, 40, 200, lookAndFeel.getStatusBarHeight()));
    EXPECT_EQ (bar.getHeight(), 16);
    EXPECT_EQ (bar.getFont(), lookAndFeel.getStatusBarTypeface());

    // Another look and feel leaves the framework's metrics in place.
    juce::LookAndFeel_V4 other;
    bar.setLookAndFeel (&other);
    EXPECT_EQ (bar.getHeight(), 16);
    // other is declared after bar and is destroyed first, so the bar must let go of it before
    // then.
    bar.setLookAndFeel (nullptr);
}

TEST_F (StatusBarTabsRowTest, StatusBarPaintsBackgroundAndIndentedText)
{
    struct Case
    {
        const char* what;
        bool framework;
        juce::Colour overrideBackground, overrideText; // transparent: none
        juce::Colour background, text;
    };
    // Both default looks paint 0xFF444444 behind white text. Setting both colour ids replaces the
    // two colours.
    const Case cases[] = {
        { "toolkit look and feel", false, {}, {}, barBackground, juce::Colours::white },
        { "framework look and feel", true, {}, {}, barBackground, juce::Colours::white },
        { "own colours", true, juce::Colour (0xFF103060), juce::Colour (0xFFFFD000), juce::Colour (0xFF103060),
          juce::Colour (0xFFFFD000) },
    };
    for (const auto& c : cases)
    {
        StatusBar bar;
        if (c.framework)
            bar.setLookAndFeel (&lookAndFeel);
        // A transparent override colour marks a case that uses the default colours.
        if (! c.overrideBackground.isTransparent())
        {
            bar.setColour (StatusBar::backgroundColourId, c.overrideBackground);
            bar.setColour (StatusBar::textColourId, c.overrideText);
        }
        bar.setSize (200, 16);
        bar.showMessage ("TEE TEE TEE", 6, 3000);

        const auto image = widgets::paintToImage (bar);
        // Nothing of the text left of its 5-pixel indent (a glyph may overhang by a pixel) or past its end.
            EXPECT_TRUE (areaIs (image, { 0, 0, 4, 16 }, c.background)) << c.what;
        EXPECT_TRUE (areaIs (image, { 150, 0, 50, 16 }, c.background)) << c.what;
        // The 48 tolerance lets anti-aliased glyph pixels count as text colour.
        EXPECT_TRUE (areaContains (image, { 5, 0, 100, 16 }, c.text, 48)) << c.what;
        bar.setLookAndFeel (nullptr);
    }
}

//==============================================================================
namespace
{
struct TabRecorder : public TabbedComponentEx::Listener
{
    // Each call appends "id index" to a shared log, so the order in which listeners are notified
    // can be checked.
    TabRecorder (juce::StringArray& log, const char* name) : calls (log), id (name) {}
    void tabChanged (TabbedComponentEx* tabs) override
    {
        calls.add (juce::String (id) + " " + juce::String (tabs->getCurrentTabIndex()));
    }
    juce::StringArray& calls;
    const char* id;
};
} // namespace

TEST_F (StatusBarTabsRowTest, TabsTakeDepthAndIndentFromTheFrameworkOnly)
{
    TabbedComponentEx tabs;
    tabs.setSize (300, 200);
    // Depth under the default toolkit look, used to show another look and feel does not change it.
    const int toolkitDepth = tabs.getTabBarDepth();

    tabs.setLookAndFeel (&lookAndFeel);
    // The framework look and feel gives depth 23 and indent 8, so the bar starts at x 8 with width
    // 300 − 2 × 8 = 284.
    EXPECT_EQ (tabs.getTabBarDepth(), 23);
    EXPECT_EQ (tabs.getTabIndent(), 8);
    EXPECT_EQ (tabs.getTabbedButtonBar().getBounds(), juce::Rectangle<int> (8, 0, 284, 23));

    TabbedComponentEx plain;
    juce::LookAndFeel_V4 other;
    plain.setLookAndFeel (&other);
    plain.setSize (300, 200);
    EXPECT_EQ (plain.getTabBarDepth(), toolkitDepth);
    EXPECT_EQ (plain.getTabbedButtonBar().getBounds(), juce::Rectangle<int> (0, 0, 300, toolkitDepth));
    plain.setLookAndFeel (nullptr);
    tabs.setLookAndFeel (nullptr);
}

TEST_F (StatusBarTabsRowTest, TabOutlineIsRoundedBelowTheBarAndFilled)
{
    struct Case
    {
        const char* what;
        bool framework;
        juce::Colour fill, outline;
    };
    const Case cases[] = {
        { "framework look and feel", true, pageFill, outlineColour },
        { "toolkit look and feel", false, pageFill, outlineColour },
    };
    for (const auto& c : cases)
    {
        TabbedComponentEx tabs;
        if (c.framework)
            tabs.setLookAndFeel (&lookAndFeel);
        tabs.setSize (300, 200);
        const int depth = tabs.getTabBarDepth();
        // The half-pixel inset puts the 1-pixel stroke on pixel centres: x from 0.5 to 299.5, y
        // from depth − 0.5 to 199.5.
        EXPECT_EQ (tabs.getOutline().getBounds(), juce::Rectangle<float> (0.5f, depth - 0.5f, 299.0f, 200.0f - depth))
            << c.what;

        const auto image = widgets::paintToImage (tabs);
        // Only the framework's indent leaves the outline's top edge uncovered by the bar:
        // it covers pixel row depth - 1; the corners are rounded.
        if (c.framework)
        {
            EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (6, depth - 1), c.outline));
            EXPECT_EQ (image.getPixelAt (6, depth - 2).getAlpha(), 0);
            EXPECT_EQ (image.getPixelAt (0, depth - 1).getAlpha(), 0);
        }
        // Samples the left edge, the bottom edge and the page centre.
        EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (0, 100), c.outline)) << c.what;
        EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (150, 199), c.outline)) << c.what;
        EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (150, 100), c.fill)) << c.what;
        tabs.setLookAndFeel (nullptr);
    }

    TabbedComponentEx coloured;
    coloured.setLookAndFeel (&lookAndFeel);
    // pageFillColourId replaces the default page fill.
    coloured.setColour (TabbedComponentEx::pageFillColourId, juce::Colours::orange);
    coloured.setSize (300, 200);
    EXPECT_TRUE (widgets::coloursClose (widgets::paintToImage (coloured).getPixelAt (150, 100), juce::Colours::orange));
    coloured.setLookAndFeel (nullptr);
}

TEST_F (StatusBarTabsRowTest, TabChangesReachListenersLastFirstAndPagesTakeTheLookAndFeel)
{
    juce::LookAndFeel_V4 pageLook;
    juce::Component first, second;
    // second has its own look and feel until it becomes the current page.
    second.setLookAndFeel (&pageLook);

    juce::StringArray calls;
    TabRecorder a (calls, "a"), b (calls, "b");
    TabbedComponentEx tabs;
    tabs.setLookAndFeel (&lookAndFeel);
    tabs.setSize (300, 200);
    tabs.addListener (&a);
    tabs.addListener (&b);
    // a is added again and a null listener is offered; neither adds a second notification.
    tabs.addListener (&a);
    tabs.addListener (nullptr);

    tabs.addTab ("One", juce::Colours::white, &first, false);
    tabs.addTab ("Two", juce::Colours::white, &second, false);
    // Only the first addTab notifies, for index 0. Listeners hear in reverse order of adding, b
    // before a, and a once.
    EXPECT_EQ (calls, juce::StringArray ({ "b 0", "a 0" }));

    calls.clear();
    tabs.setCurrentTabIndex (1);
    EXPECT_EQ (calls, juce::StringArray ({ "b 1", "a 1" }));
    // The page now shown has been given the tab component's look and feel in place of its own.
    EXPECT_EQ (&second.getLookAndFeel(), &lookAndFeel);

    tabs.clearTabs();
    second.setLookAndFeel (nullptr);
    tabs.setLookAndFeel (nullptr);
}

//==============================================================================
TEST_F (StatusBarTabsRowTest, RowSizesToItsChildrenAndAlignsThemAcross)
{
    using Sizes = std::vector<juce::Point<int>>;
    struct Case
    {
        bool vertical;
        int alignment, spacing;
        Sizes children;
        juce::Point<int> rowSize;
        Sizes positions;
    };
    const Sizes three { { 40, 20 }, { 60, 24 }, { 50, 20 } };
    // Alignment 0 is start, 1 centre, 2 end. Horizontally, 40 + 4 + 60 + 4 + 50 = 158 wide and max
    // 24 high. Centring puts the 20-high child at (24 − 20) / 2 = 2. Vertically with spacing 4,
    // the height is 20 + 24 + 20 + 8 = 72 and the 40-wide child is centred at (60 − 40) / 2 = 10.
    const Case cases[] = {
        { false, 1, 4, three, { 158, 24 }, { { 0, 2 }, { 44, 0 }, { 108, 2 } } },
        { false, 2, 4, three, { 158, 24 }, { { 0, 4 }, { 44, 0 }, { 108, 4 } } },
        { false, 0, 4, three, { 158, 24 }, { { 0, 0 }, { 44, 0 }, { 108, 0 } } },
        { false, 0, 0, three, { 150, 24 }, { { 0, 0 }, { 40, 0 }, { 100, 0 } } },
        { true, 0, 0, three, { 60, 64 }, { { 0, 0 }, { 0, 20 }, { 0, 44 } } },
        { true, 1, 4, three, { 60, 72 }, { { 10, 0 }, { 0, 24 }, { 5, 52 } } },
        { true, 2, 0, three, { 60, 64 }, { { 20, 0 }, { 0, 20 }, { 10, 44 } } },
        { false, 1, 4, { { 30, 10 } }, { 30, 10 }, { { 0, 0 } } },
        { false, 0, 4, {}, { 0, 0 }, {} },
        { true, 0, 4, {}, { 0, 0 }, {} },
    };
    for (const auto& c : cases)
    {
        const auto trace = juce::String (c.vertical ? "vertical" : "horizontal") + " alignment "
                         + juce::String (c.alignment) + " spacing " + juce::String (c.spacing) + " children "
                         + juce::String ((int) c.children.size());
        SCOPED_TRACE (trace.toStdString());

        std::vector<std::unique_ptr<juce::Component>> children;
        ComponentRow row;
        row.setTopLeftPosition (7, 9);
        row.setVertical (c.vertical);
        row.setSpacing (c.spacing);
        row.setAlignment (c.alignment);
        for (const auto& size : c.children)
        {
            children.push_back (std::make_unique<juce::Component>());
            children.back()->setSize (size.x, size.y);
            row.addAndMakeVisible (*children.back());
        }
        // Called explicitly because an empty row never gets a child change to trigger a layout.
        row.layoutChildren(); // an empty row never hears of a child

        // The row keeps its top-left at (7, 9) and takes the size of its children.
        EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (7, 9, c.rowSize.x, c.rowSize.y));
        for (size_t i = 0; i < children.size(); ++i)
        {
            EXPECT_EQ (children[i]->getPosition(), c.positions[i]) << "child " << i;
            EXPECT_EQ (children[i]->getWidth(), c.children[i].x) << "child " << i;
        }
    }
}

TEST_F (StatusBarTabsRowTest, RowFollowsItsChildrenAndSettings)
{
    juce::Component a, b, c;
    a.setSize (40, 20);
    b.setSize (60, 24);
    c.setSize (50, 20);
    ComponentRow row;
    row.setSpacing (4);
    row.addAndMakeVisible (a);
    row.addAndMakeVisible (b);
    row.addAndMakeVisible (c);
    row.setAlignment (ComponentRow::alignCentre);
    // Adding children and setting the alignment lay the row out without an explicit call.
    EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (0, 0, 158, 24));
    EXPECT_EQ (c.getPosition(), juce::Point<int> (108, 2));

    // A child that resizes itself makes the row lay out again.
    b.setSize (80, 30);
    // Width 40 + 4 + 80 + 4 + 50 = 178 and height 30. c moves to x 128 and y (30 − 20) / 2 = 5.
    EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (0, 0, 178, 30));
    EXPECT_EQ (c.getPosition(), juce::Point<int> (128, 5));

    row.setVertical (true);
    // Vertically, width is the widest child, 80, and height is 20 + 4 + 30 + 4 + 20 = 78. a is
    // centred at (80 − 40) / 2 = 20.
    EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (0, 0, 80, 78));
    EXPECT_EQ (a.getPosition(), juce::Point<int> (20, 0));
    EXPECT_EQ (c.getPosition(), juce::Point<int> (15, 58));

    row.setAlignment (ComponentRow::alignEnd);
    // End alignment puts the 50-wide c at 80 − 50 = 30.
    EXPECT_EQ (c.getPosition(), juce::Point<int> (30, 58));
}
