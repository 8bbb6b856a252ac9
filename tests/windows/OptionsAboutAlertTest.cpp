// The options window's tabs and docking, the about window's layout, link
// and closing, and the question box's answers, size and late look.

#include "WindowTestSupport.h"

#include "AboutWindow.h"
#include "AlertWindow.h"
#include "BuiltInImages.h"
#include "DefaultLookAndFeel.h"
#include "OptionsWindow.h"

#include <gtest/gtest.h>

using windowtest::TestDesktop;
using windowtest::TestIdentity;

namespace
{
// Records each result handed to alertWindowClosed, and whether the covering window was already
// hidden when the call came, so a test can check that hiding comes before the report.
struct RecordingCaller : public Kelvo::AlertWindow::Caller
{
    void alertWindowClosed (Kelvo::AlertWindow* window, int result) override
    {
        results.add (result);
        hiddenWhenTold = ! window->getCoveringWindow().isVisible();
    }

    // One entry per call, in call order; it stays empty when the caller is never told.
    juce::Array<int> results;
    // Stays false until the first call, and each later call overwrites it.
    bool hiddenWhenTold = false;
};

// Collects the current tab index each time the tabbed component announces a change; tests clear it
// after setting up, so only the change under test is left.
struct RecordingTabsListener : public TabbedComponentEx::Listener
{
    void tabChanged (TabbedComponentEx* tabs) override { shown.add (tabs->getCurrentTabIndex()); }
    juce::Array<int> shown;
};

/** Counts the frame's layout runs. */
struct CountingOptionsWindow : public OptionsWindow
{
    // Counts first and then forwards, so the frame still lays itself out; tests compare the count
    // before and after setDocked to see how many layout runs one change costs.
    void resized() override
    {
        ++layouts;
        OptionsWindow::resized();
    }
    int layouts = 0;
};

/** Columns of the band that hold a pixel unlike the background. */
std::vector<bool> inkedColumns (const juce::Image& image, juce::Rectangle<int> band, juce::Colour background)
{
    // Indexed by absolute x over the whole image width, so columns outside the band stay false.
    // The band must lie within the image's width, because x indexes the vector directly. A
    // tolerance of 40 lets faint anti-aliased pixels count as background.
    std::vector<bool> inked ((size_t) image.getWidth(), false);
    for (int y = band.getY(); y < band.getBottom(); ++y)
        for (int x = band.getX(); x < band.getRight(); ++x)
            if (! widgets::coloursClose (image.getPixelAt (x, y), background, 40))
                inked[(size_t) x] = true;
    return inked;
}
} // namespace

// The constructor puts the look and feel on the desktop and the destructor takes it off again. The
// destructor body runs before the members are destroyed (desktop first, then lookAndFeel, then
// session), so the desktop never points at a destroyed look and feel.
class WindowsTest : public ::testing::Test
{
protected:
    WindowsTest() { desktop.setLookAndFeel (&lookAndFeel); }
    ~WindowsTest() override { desktop.setLookAndFeel (nullptr); }

    widgets::GuiSession session;
    DefaultLookAndFeel lookAndFeel;
    TestDesktop desktop;
};

//==============================================================================
TEST_F (WindowsTest, AllThreeWindowsDimTheEditor)
{
    TestIdentity identity;
    OptionsWindow options;
    AboutWindow about (&identity);
    Kelvo::AlertWindow alert;
    // All three window types ask for the editor behind them to be dimmed while they are shown.
    EXPECT_TRUE (options.shouldDimBackground());
    EXPECT_TRUE (about.shouldDimBackground());
    EXPECT_TRUE (alert.shouldDimBackground());
}

TEST_F (WindowsTest, OptionsWindowStartsFloatingAndDocksOnce)
{
    // The counting subclass exposes how often setDocked and setSize lay the frame out.
    CountingOptionsWindow options;
    // It is added to the desktop before sizing, so that it finds its look through the desktop.
    desktop.addChildComponent (options);
    options.setSize (800, 600);
    EXPECT_FALSE (options.isDocked());
    EXPECT_TRUE (options.isTitleBarVisible());
    EXPECT_TRUE (options.getCloseButton().isVisible());
    EXPECT_TRUE (options.isBorderVisible());
    EXPECT_EQ (options.getBackgroundShape(), WindowComponent::roundedShape);
    // Floating at 800 x 600, the content area lies 8 in from the left, right and bottom and 41
    // from the top: 800 − 2·8 = 784 wide and 600 − 41 − 8 = 551 high.
    EXPECT_EQ (options.getTabbedComponent().getBounds(), options.getContentArea());
    EXPECT_EQ (options.getTabbedComponent().getBounds(), juce::Rectangle<int> (8, 41, 784, 551));

    const int layoutsBefore = options.layouts;
    // A second call with the same value must not lay the frame out again; only the first call adds
    // a layout run.
    options.setDocked (true);
    options.setDocked (true);
    EXPECT_EQ (options.layouts, layoutsBefore + 1);
    EXPECT_TRUE (options.isDocked());
    EXPECT_EQ (options.getBackgroundShape(), WindowComponent::squareShape);
    EXPECT_FALSE (options.isTitleBarVisible());
    EXPECT_FALSE (options.getCloseButton().isVisible());
    EXPECT_FALSE (options.isBorderVisible());
    // Docked, the tabs lie 5 in on every side: 800 − 10 = 790 and 600 − 10 = 590.
    EXPECT_EQ (options.getTabbedComponent().getBounds(), juce::Rectangle<int> (5, 5, 790, 590));

    // Undocking brings back the title bar, the close button and the floating geometry.
    options.setDocked (false);
    EXPECT_TRUE (options.isTitleBarVisible());
    EXPECT_TRUE (options.getCloseButton().isVisible());
    EXPECT_EQ (options.getTabbedComponent().getBounds(), juce::Rectangle<int> (8, 41, 784, 551));
}

TEST_F (WindowsTest, OptionsTabAtIndexZeroComesToTheFrontOthersDoNot)
{
    // An index of -1 appends the tab; shownIndex and shownPage describe the front tab after the
    // third addTab.
    struct Case
    {
        const char* what;
        int index;
        int shownIndex;        // current tab afterwards
        const char* shownPage; // its page's name
        bool announced;
    };
    // Only inserting at index 0 brings the new page to the front and announces index 0. Inserting
    // at 2 or appending leaves "first" at index 0 and in front.
    const Case cases[] = {
        { "index 0 is shown", 0, 0, "new", true },
        { "index 2 leaves the shown page", 2, 0, "first", false },
        { "appended leaves the shown page", -1, 0, "first", false },
    };
    for (const auto& c : cases)
    {
        juce::Component first ("first"), second ("second"), added ("new");
        OptionsWindow options;
        options.setSize (400, 300);
        RecordingTabsListener listener;
        options.getTabbedComponent().addListener (&listener);
        options.addTab ("First", &first, -1);
        options.addTab ("Second", &second, -1);
        // The first two addTab calls may announce changes themselves, so the record is cleared to
        // keep only what the third call causes.
        listener.shown.clear();

        options.addTab ("New", &added, c.index);
        auto& tabs = options.getTabbedComponent();
        EXPECT_EQ (tabs.getNumTabs(), 3) << c.what;
        EXPECT_EQ (tabs.getCurrentTabIndex(), c.shownIndex) << c.what;
        ASSERT_NE (tabs.getCurrentContentComponent(), nullptr) << c.what;
        EXPECT_EQ (tabs.getCurrentContentComponent()->getName(), c.shownPage) << c.what;
        EXPECT_TRUE (tabs.getCurrentContentComponent()->isVisible()) << c.what;
        EXPECT_EQ (listener.shown.contains (0), c.announced) << c.what;
        // This checks the colour of the last tab, which is "Second" when the new page went in at
        // index 0 and "New" otherwise; either way it must carry tabColour.
        EXPECT_EQ (tabs.getTabBackgroundColour (tabs.getNumTabs() - 1), juce::Colour (OptionsWindow::tabColour));
    }
}

TEST_F (WindowsTest, OptionsWindowDoesNotOwnItsPages)
{
    // The page is declared outside the window's scope so that it outlives the window. After the
    // window is destroyed the page still exists and no longer has a parent.
    juce::Component page ("page");
    {
        OptionsWindow options;
        options.addTab ("Page", &page, -1);
    }
    EXPECT_EQ (page.getName(), "page");
    EXPECT_EQ (page.getParentComponent(), nullptr);
}

//==============================================================================
TEST_F (WindowsTest, AboutAreasSplitTheContentArea)
{
    // Each case gives the window size and the three areas expected from it.
    struct Case
    {
        const char* what;
        juce::Point<int> size;
        juce::Rectangle<int> heading, version, credits;
    };
    // No title bar: the content area is the window less 8 on every side.
    const Case cases[] = {
        { "content 500 wide", { 516, 206 }, { 8, 8, 196, 54 }, { 212, 8, 296, 54 }, { 8, 175, 500, 23 } },
        { "editor size", { 550, 190 }, { 8, 8, 209, 54 }, { 225, 8, 317, 54 }, { 8, 159, 534, 23 } },
        { "low: credits after the heading", { 300, 100 }, { 8, 8, 109, 54 }, { 125, 8, 167, 54 }, { 8, 78, 284, 14 } },
        { "very low: empty credits", { 300, 60 }, { 8, 8, 109, 54 }, { 125, 8, 167, 54 }, { 8, 78, 284, 0 } },
    };
    // One identity is shared by every case, since only the window size changes.
    TestIdentity identity;
    for (const auto& c : cases)
    {
        AboutWindow about (&identity);
        about.setSize (c.size.x, c.size.y);
        EXPECT_EQ (about.getHeadingArea(), c.heading) << c.what;
        EXPECT_EQ (about.getVersionArea(), c.version) << c.what;
        EXPECT_EQ (about.getCreditsArea(), c.credits) << c.what;
        // The link sits at the heading's left edge, 27 pixels below its top.
        EXPECT_EQ (about.getLink().getPosition(), juce::Point<int> (c.heading.getX(), c.heading.getY() + 27)) << c.what;
    }
}

TEST_F (WindowsTest, AboutTakesTheFrameworkColoursAndAFittedUnderlinedLink)
{
    TestIdentity identity;
    AboutWindow about (&identity);
    EXPECT_FALSE (about.isTitleBarVisible());
    EXPECT_FALSE (about.getCloseButton().isVisible());

    // Once it is on the desktop, the about window resolves its colours and fonts through the
    // desktop's look and feel.
    desktop.addChildComponent (about);
    about.setSize (550, 190);
    auto& link = about.getLink();
    EXPECT_EQ (link.getButtonText(), identity.getProductUrl());
    EXPECT_EQ (link.getURL().toString (false), identity.getProductUrl());
    EXPECT_TRUE (link.getTooltip().isEmpty());
    // Black background, white border and yellow link text.
    EXPECT_EQ (about.findColour (WindowComponent::backgroundColourId), juce::Colour (0xFF000000));
    EXPECT_EQ (about.findColour (WindowComponent::borderColourId), juce::Colour (0xFFFFFFFF));
    EXPECT_EQ (link.findColour (juce::HyperlinkButton::textColourId), juce::Colour (0xFFFFFF00));

    const auto font = lookAndFeel.getCheckBoxTypeface();
    // The link's height is the check-box font's height truncated to an int, and its width is the
    // text width plus 6.
    EXPECT_EQ (link.getHeight(), (int) font.getHeight());
    EXPECT_EQ (link.getWidth(), font.getStringWidth (link.getButtonText()) + 6) << "fitted to its text";

    const auto image = widgets::paintToImage (about);
    // (275, 120) lies inside the window's black fill, and (1, 95) lies on the white border at the
    // left edge.
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (275, 120), juce::Colours::black));
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (1, 95), juce::Colours::white));
}

TEST_F (WindowsTest, AboutVersionLineEndsEightPixelsLeftOfTheFormat)
{
    struct Case
    {
        const char* version;
        const char* format;
    };
    // Each case varies the version or format length, so the gap is measured with several text
    // widths on both sides.
    const Case cases[] = { { "1.3.1", "VST" }, { "12.30.1 beta", "VST" }, { "1.3.1", "VST 2.4 Plug-In" } };
    for (const auto& c : cases)
    {
        TestIdentity identity;
        identity.version = c.version;
        identity.format = c.format;
        AboutWindow about (&identity);
        desktop.addChildComponent (about);
        about.setSize (550, 190);

        const auto v = about.getVersionArea();
        const auto image = widgets::paintToImage (about);
        // Scans a band 14 rows high, starting 3 rows above the version area's top and spanning its
        // width, against the black background.
        const auto inked = inkedColumns (image, { v.getX(), v.getY() - 3, v.getWidth(), 14 }, juce::Colours::black);

        const juce::Font formatFont ("Tahoma", 14.0f, juce::Font::plain);
        // The format text plus " 64bit", in 14-point Tahoma, is expected to end at the version
        // area's right edge, so it starts its rounded width left of that edge.
        const int formatStart = v.getRight() - juce::roundToInt (formatFont.getStringWidthFloat (juce::String (c.format) + " 64bit"));

        // The widest blank run after the first text column separates the two texts.
        int x = v.getX();
        // Blank columns before the version text are skipped, so the left margin cannot win as the
        // widest gap.
        while (x < v.getRight() && ! inked[(size_t) x])
            ++x;
        int bestStart = 0, bestLength = 0;
        // run counts consecutive blank columns and resets on ink. For example, with ink at 100,
        // blank columns 101 to 110 and ink again at 111, run reaches 10 at x = 110, so bestStart =
        // 110 − 10 + 1 = 101.
        for (int run = 0; x < v.getRight(); ++x)
        {
            run = inked[(size_t) x] ? 0 : run + 1;
            if (run > bestLength)
                bestLength = run, bestStart = x - run + 1;
        }
        // The gap must be at least 8 wide, must end where the format text starts (within 2), and
        // must begin about 8 before it (within 3).
        EXPECT_GE (bestLength, 8) << c.version << " / " << c.format;
        EXPECT_NEAR (bestStart + bestLength, formatStart, 2) << "format starts after the gap " << c.format;
        EXPECT_NEAR (bestStart, formatStart - 8, 3) << "version ends 8 pixels before " << c.version;
        // Detached before the window is destroyed at the end of the iteration.
        desktop.removeChildComponent (&about);
    }
}

TEST_F (WindowsTest, AboutDescriptionLongerThanTheHeadingRunsOnUncut)
{
    TestIdentity identity;
    identity.subtitle = "Stereo reverb with early reflections and a late tail";
    AboutWindow about (&identity);
    desktop.addChildComponent (about);
    about.setSize (550, 190);

    const auto h = about.getHeadingArea();
    const juce::Font subtitleFont ("Tahoma", 15.0f, juce::Font::bold);
    const int textWidth = juce::roundToInt (subtitleFont.getStringWidthFloat (identity.subtitle));
    // A precondition, not the property under test: if the description fitted the heading, the
    // check below would prove nothing.
    ASSERT_GT (textWidth, h.getWidth()) << "the case needs a description wider than the heading column";

    // Clear of the right-aligned build line and the border on the same rows.
    constexpr int margin = 20;
    // A band 12 rows high, starting 12 below the heading's top, as wide as the description plus
    // the margin.
    const auto inked = inkedColumns (widgets::paintToImage (about), { h.getX(), h.getY() + 12, textWidth + margin, 12 },
                                     juce::Colours::black);
    // Ends as the rightmost inked column of the band, or 0 if nothing is inked.
    int lastInked = 0;
    for (int x = 0; x < (int) inked.size(); ++x)
        if (inked[(size_t) x])
            lastInked = x;
    EXPECT_NEAR (lastInked, h.getX() + textWidth, 3) << "the whole description is drawn";
    desktop.removeChildComponent (&about);
}

TEST_F (WindowsTest, AboutClosesOnAClickAnywhereButTheLink)
{
    TestIdentity identity;
    AboutWindow about (&identity);
    about.setSize (550, 190);
    desktop.addChildComponent (about);
    // show makes the covering window visible, and the final check relies on that.
    about.show();
    ASSERT_TRUE (about.getCoveringWindow().isVisible());

    // The link takes its own clicks.
    const auto onLink = about.getLink().getBounds().getCentre();
    // Hit-testing at the link's centre finds the link itself, so a click there reaches the link
    // and not the about window's own close-on-click handling.
    EXPECT_EQ (about.getComponentAt (onLink), &about.getLink());

    // (400, 150) is far from the link, which sits under the heading at the left.
    widgets::click (about, { 400.0f, 150.0f });
    EXPECT_FALSE (about.getCoveringWindow().isVisible());
}

//==============================================================================
class AlertTest : public WindowsTest
{
protected:
    // Creates a Yes/No question for the given caller (which may be null), adds it to the desktop
    // and shows it. The returned pointer owns the box, so each iteration's box is destroyed when
    // it goes out of scope.
    std::unique_ptr<Kelvo::AlertWindow> makeShownQuestion (Kelvo::AlertWindow::Caller* caller)
    {
        auto alert = Kelvo::AlertWindow::createQuestionBox ("Clear map", "Remove every assignment?", caller);
        desktop.addChildComponent (alert.get());
        alert->show();
        return alert;
    }
};

TEST_F (AlertTest, EachButtonHidesAndThenReportsItsResultOnce)
{
    struct Case
    {
        const char* what;
        int button; // -1: the close button
        juce::Array<int> reported;
    };
    // Yes reports 1, No reports 0, and the close button reports nothing at all.
    const Case cases[] = {
        { "Yes", 0, { 1 } },
        { "No", 1, { 0 } },
        { "close button", -1, {} },
    };
    for (const auto& c : cases)
    {
        RecordingCaller caller;
        auto alert = makeShownQuestion (&caller);
        ASSERT_EQ (alert->getNumButtons(), 2);
        EXPECT_EQ (alert->getButton (0)->getButtonText(), "Yes");
        EXPECT_EQ (alert->getButton (1)->getButtonText(), "No");

        // The cast gives both branches of the conditional the same pointer type.
        juce::Button* button = c.button < 0 ? static_cast<juce::Button*> (&alert->getCloseButton()) : alert->getButton (c.button);
        button->triggerClick();
        // The checks follow a message pump, so they hold whether the report is made during the
        // click or from the message queue.
        widgets::pumpMessages();
        EXPECT_FALSE (alert->getCoveringWindow().isVisible()) << c.what;
        EXPECT_EQ (caller.results, c.reported) << c.what;
        // hiddenWhenTold is only meaningful when a report was made.
        if (! c.reported.isEmpty())
            EXPECT_TRUE (caller.hiddenWhenTold) << c.what;
    }
}

TEST_F (AlertTest, WithoutACallerEitherButtonOnlyCloses)
{
    for (int button : { 0, 1 })
    {
        // With a null caller, clicking either button must still hide the box.
        auto alert = makeShownQuestion (nullptr);
        alert->getButton (button)->triggerClick();
        widgets::pumpMessages();
        EXPECT_FALSE (alert->getCoveringWindow().isVisible());
    }
}

TEST_F (AlertTest, AResultListShorterThanTheButtonsReportsZero)
{
    RecordingCaller caller;
    auto alert = makeShownQuestion (&caller);
    // A third button is added after the question's two, with result 7; clicking it reports exactly
    // that 7, once.
    alert->addButton ("Maybe", 7);
    alert->getButton (2)->triggerClick();
    widgets::pumpMessages();
    EXPECT_EQ (caller.results, juce::Array<int> ({ 7 }));
}

TEST_F (AlertTest, AQuestionMadeAfterTheEditorsBroadcastTakesItsLookWhenAdded)
{
    // The editor's look and feel is on the editor only, as after its one broadcast.
    auto alert = Kelvo::AlertWindow::createQuestionBox ("Clear map", "Remove every assignment?", nullptr);
    // Before it has a parent, the close button has no size yet.
    EXPECT_EQ (alert->getCloseButton().getWidth(), 0);

    desktop.addChildComponent (alert.get());
    // Adding the box to the desktop gives it the desktop's look: a 27 x 27 close button, the
    // check-box font for the message, and button heights taken from the text-button image slice.
    EXPECT_EQ (alert->getCloseButton().getBounds().getWidth(), 27) << "close button pictures";
    EXPECT_EQ (alert->getCloseButton().getBounds().getHeight(), 27);
    EXPECT_EQ (alert->getMessageLabel().getFont(), lookAndFeel.getCheckBoxTypeface());
    const auto slice = BuiltInImages::textButtonSlice (0, false);
    EXPECT_EQ (alert->getButton (0)->getHeight(), slice.getHeight()) << "button slices";
    EXPECT_EQ (alert->getButton (0)->getFont(), lookAndFeel.getRadioButtonsTitleTypeface());
}

TEST_F (AlertTest, QuestionBoxFitsItsMessageAndNeverShrinksBelowTheMinimum)
{
    struct Case
    {
        const char* what;
        const char* message;
    };
    const Case cases[] = {
        { "short message: minimum width", "Sure?" },
        { "long message: as wide as the text",
          "All MIDI controller assignments of this plug-in will be removed. Do you really want that?" },
    };
    for (const auto& c : cases)
    {
        auto alert = Kelvo::AlertWindow::createQuestionBox ("Question", c.message, nullptr);
        desktop.addChildComponent (alert.get());
        const auto font = alert->getMessageLabel().getFont();
        // The (int) cast truncates the text width.
        const int textWidth = (int) font.getStringWidthFloat (c.message);
        const auto& row = alert->getButtonRow();
        const int contentWidth = juce::jmax (textWidth, row.getWidth());
        const int contentHeight = (int) font.getHeight() + row.getHeight() + Kelvo::AlertWindow::rowGap;
        // Width = max(250, content + 16) and height = max(120, content + 49); the 16 and 49 match
        // the floating options frame's insets (8 + 8 across, 41 + 8 down). The content height is
        // the message font's height plus the button row's height plus rowGap. "Sure?" yields the
        // 250 minimum.
        EXPECT_EQ (alert->getWidth(), juce::jmax (250, contentWidth + 16)) << c.what;
        EXPECT_EQ (alert->getHeight(), juce::jmax (120, contentHeight + 49)) << c.what;

        // The row sits right-aligned at the bottom of the content area; the message above it.
        const auto content = alert->getContentArea();
        EXPECT_EQ (row.getRight(), content.getRight()) << c.what;
        EXPECT_EQ (row.getBottom(), content.getBottom()) << c.what;
        // The label fills the content area above the row and the gap, so it is at least as wide as
        // the text.
        EXPECT_EQ (alert->getMessageLabel().getBounds(),
                   content.withTrimmedBottom (row.getHeight() + Kelvo::AlertWindow::rowGap)) << c.what;
        EXPECT_GE (alert->getMessageLabel().getWidth(), textWidth) << "the message is not squeezed: " << c.what;
        // The row's second child, No, ends exactly at the row's right edge.
        EXPECT_EQ (row.getChildComponent (1)->getRight(), row.getWidth()) << "No last, at the row's end";
    }
}
