// In-editor windows: attaching to the editor, showing, hiding, positioning
// and dimming; the window frame's geometry, layout, colours and close button.

#include "WidgetHarness.h"

#include "DefaultLookAndFeel.h"
#include "WindowComponent.h"

#include <gtest/gtest.h>

namespace
{
// Opaque white, the colour the dimming tests compare against.
const juce::Colour editorFill (0xFFFFFFFF);

/** Stands for the editor. */
struct TestDesktop : public juce::Component,
                     public PseudoModalComponent::Desktop
{
    TestDesktop()
    {
        setSize (640, 400);
        setVisible (true);
    }
    // Filling every pixel with one known colour makes any dimming over it measurable at a single
    // point.
    void paint (juce::Graphics& g) override { g.fillAll (editorFill); }
};

struct CountingWindow : public WindowComponent
{
    // The window dims the editor or not depending on dim, which tests flip between shows.
    bool shouldDimBackground() override { return dim; }
    // This counts each notification, so tests can check that repeated show or hide calls report
    // only real changes.
    void pseudoModalVisibilityChanged() override { ++visibilityChanges; }
    void lookAndFeelChanged() override
    {
        ++lookAndFeelChanges;
        // The base call must still run, since the close button's layout depends on it.
        WindowComponent::lookAndFeelChanged();
    }

    bool dim = true;
    int visibilityChanges = 0;
    int lookAndFeelChanges = 0;
};
} // namespace

class PseudoModalTest : public ::testing::Test
{
protected:
    // The window starts hidden inside a panel at 100, 50 in a 640 x 400 editor. The look and feel
    // is set on the desktop so that everything below it inherits that look.
    PseudoModalTest()
    {
        desktop.setLookAndFeel (&lookAndFeel);
        desktop.addAndMakeVisible (panel);
        panel.setBounds (100, 50, 300, 200);
        window.setSize (200, 150);
        panel.addChildComponent (window);
    }

    ~PseudoModalTest() override { desktop.setLookAndFeel (nullptr); }

    // It paints the whole editor with its children, including any covering window, and samples one
    // pixel.
    juce::Colour editorPixel (int x, int y)
    {
        return widgets::paintToImage (desktop).getPixelAt (x, y);
    }

    // Declared first so the GUI session is constructed before, and destroyed after, every
    // component in the fixture.
    widgets::GuiSession session;
    DefaultLookAndFeel lookAndFeel;
    TestDesktop desktop;
    juce::Component panel; // some component inside the editor
    CountingWindow window;
};

//==============================================================================
TEST (WindowComponentGeometry, ContentSizeAndContentAreaFollowTheFrame)
{
    widgets::GuiSession session;
    struct Case
    {
        const char* what;
        bool border, titleBar;
        int edgeSide;
        juce::Point<int> content;     // setContentSize
        juce::Point<int> windowSize;  // resulting size
        juce::Rectangle<int> area;    // content area of a 400 x 300 window
    };
    // For the full frame, the window grows by 16 across (8 per side) and by 49 down (41 on top, 8
    // below), so 300 x 200 content gives 316 x 249. Empty content is raised to the 250 x 120
    // minimum. Wide content keeps its width (616) but its height is floored to 120.
    const Case cases[] = {
        { "full frame, no content: the minimum", true, true, 0, { 0, 0 }, { 250, 120 }, { 8, 41, 384, 251 } },
        { "full frame", true, true, 0, { 300, 200 }, { 316, 249 }, { 8, 41, 384, 251 } },
        { "docked", false, false, 1, { 300, 200 }, { 310, 220 }, { 5, 15, 390, 280 } },
        { "bottom edge", true, false, 2, { 300, 200 }, { 316, 226 }, { 8, 8, 384, 274 } },
        { "left edge", true, true, 3, { 300, 200 }, { 326, 249 }, { 18, 41, 374, 251 } },
        { "right edge, no border", false, true, 4, { 300, 200 }, { 320, 243 }, { 5, 38, 380, 257 } },
        { "wide content, low minimum", true, true, 0, { 600, 10 }, { 616, 120 }, { 8, 41, 384, 251 } },
    };
    for (const auto& c : cases)
    {
        WindowComponent window;
        window.setBorderVisible (c.border);
        window.setTitleBarVisible (c.titleBar);
        window.setEdgeImageSide (c.edgeSide);
        // The top-left corner 7, 9 is set first; setContentSize keeps it and changes only the
        // size.
        window.setTopLeftPosition (7, 9);
        window.setContentSize (c.content.x, c.content.y);
        EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (7, 9, c.windowSize.x, c.windowSize.y)) << c.what;
        // The area is measured at a fixed 400 x 300 so that each case compares the frame alone.
        // For example, 400 - 16 = 384 and 300 - 49 = 251.
        window.setSize (400, 300);
        EXPECT_EQ (window.getContentArea(), c.area) << c.what;
    }
}

TEST (WindowComponentGeometry, TinyWindowHasAnEmptyContentArea)
{
    widgets::GuiSession session;
    WindowComponent window;
    // At 20 x 30 the window is narrower and shorter than its own frame, so the area is clamped to
    // empty with no negative width or height.
    window.setSize (20, 30);
    EXPECT_TRUE (window.getContentArea().isEmpty());
    EXPECT_GE (window.getContentArea().getWidth(), 0);
    EXPECT_GE (window.getContentArea().getHeight(), 0);
}

TEST_F (PseudoModalTest, TitleBarAndCloseButtonLayOutUnderTheFrameworkLook)
{
    // The look change is sent explicitly so the close button and title areas are laid out under
    // the look the fixture installed.
    window.sendLookAndFeelChange();
    auto& close = window.getCloseButton();
    EXPECT_EQ (close.getName(), "CloseButton");
    // The close button is 27 x 27 with a 10 pixel right margin, so it starts at 200 - 27 - 10 =
    // 163. The title text area runs from 38 to 159, ending just before that.
    EXPECT_EQ (close.getBounds(), juce::Rectangle<int> (200 - 27 - 10, 8, 27, 27));
    EXPECT_TRUE (close.isVisible());
    EXPECT_EQ (window.getTitleBarArea(), juce::Rectangle<int> (8, 8, 184, 28));
    EXPECT_EQ (window.getTitleTextArea(), juce::Rectangle<int> (38, 8, 200 - 79, 28));

    window.setTitleBarVisible (false);
    EXPECT_FALSE (close.isVisible());
}

TEST_F (PseudoModalTest, ShowMovesTheWindowIntoACoveringWindowOverTheEditor)
{
    // Showing takes the window out of the panel into a covering window. That covering window is
    // the editor's front child, covering all 640 x 400, and the window is centred at (640 - 200) /
    // 2 = 220 and (400 - 150) / 2 = 125.
    window.show();

    auto& covering = window.getCoveringWindow();
    EXPECT_EQ (window.getParentComponent(), &covering);
    EXPECT_EQ (covering.getParentComponent(), &desktop);
    EXPECT_EQ (desktop.getChildComponent (desktop.getNumChildComponents() - 1), &covering) << "in front";
    EXPECT_TRUE (covering.isVisible());
    EXPECT_TRUE (window.isVisible());
    EXPECT_EQ (covering.getBounds(), desktop.getLocalBounds());
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (220, 125, 200, 150)) << "centred";
    EXPECT_EQ (window.visibilityChanges, 1);
    EXPECT_EQ (window.getPositionMode(), PseudoModalComponent::centred);
}

TEST_F (PseudoModalTest, CoveringWindowFollowsTheEditorSizeAndRecentres)
{
    window.show();
    // The covering window follows the new editor size, and the centred window moves to (800 - 200)
    // / 2 = 300 and (600 - 150) / 2 = 225.
    desktop.setSize (800, 600);
    EXPECT_EQ (window.getCoveringWindow().getBounds(), juce::Rectangle<int> (0, 0, 800, 600));
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (300, 225, 200, 150));
}

TEST_F (PseudoModalTest, ShowWhileShownDoesNotMoveAndHideTwiceTellsOnce)
{
    window.show();
    window.setTopLeftPosition (5, 6);
    // showAt on a window already showing is ignored entirely: position, mode and stored point all
    // stay as they were.
    window.showAt (PseudoModalComponent::atPoint, { 40, 50 }, nullptr);
    EXPECT_EQ (window.getPosition(), juce::Point<int> (5, 6));
    EXPECT_EQ (window.getPositionMode(), PseudoModalComponent::centred);
    EXPECT_EQ (window.getShowPosition(), juce::Point<int> (0, 0)) << "stored point unchanged";
    EXPECT_EQ (window.visibilityChanges, 1);

    window.hide();
    // The second hide finds the window hidden already and sends no notification.
    window.hide();
    EXPECT_EQ (window.visibilityChanges, 2);
    EXPECT_FALSE (window.getCoveringWindow().isVisible());
    EXPECT_EQ (desktop.getChildComponent (0), &window.getCoveringWindow()) << "sent to the back";
    EXPECT_EQ (window.getCoveringWindow().getParentComponent(), &desktop) << "stays attached";

    // Showing again re-centres from 5, 6 because the stored mode is still centred.
    window.show();
    EXPECT_EQ (window.visibilityChanges, 3);
    EXPECT_EQ (window.getPosition(), juce::Point<int> (220, 125));
}

TEST_F (PseudoModalTest, ShowAtPlacesTheWindowAtAPointGivenInAnyComponentsCoordinates)
{
    struct Case
    {
        const char* what;
        juce::Component* relativeTo;
        juce::Point<int> point;
        juce::Point<int> expected;
    };
    const Case cases[] = {
        { "no component: as given", nullptr, { 30, 40 }, { 30, 40 } },
        // The window fills nothing here, so its own coordinates are the
        // covering window's offset by its current place (centred, 220, 125).
        { "from the editor", &desktop, { 230, 135 }, { 10, 10 } },
    };
    for (const auto& c : cases)
    {
        CountingWindow shown;
        shown.setSize (200, 150);
        // Each case uses a fresh window placed directly in the editor and attached before showAt.
        // Hiding it at the end of the iteration leaves it hidden when it is destroyed.
        desktop.addChildComponent (shown);
        shown.attachToDesktop (&shown);
        shown.showAt (PseudoModalComponent::atPoint, c.point, c.relativeTo);
        EXPECT_EQ (shown.getPositionMode(), PseudoModalComponent::atPoint) << c.what;
        EXPECT_EQ (shown.getShowPosition(), c.expected) << c.what;
        shown.hide();
    }
}

TEST_F (PseudoModalTest, DimmingDarkensTheEditorOutsideTheWindow)
{
    // The point 10, 10 lies outside the centred window, at 220..420 by 125..275, so it shows only
    // the editor and any dimming over it.
    const auto undimmed = editorPixel (10, 10);
    window.show();
    const auto dimmed = editorPixel (10, 10);
    EXPECT_TRUE (widgets::coloursClose (undimmed, editorFill));
    // Dimmed means the white fill overlaid with dimColour, within the tolerance coloursClose
    // allows.
    EXPECT_TRUE (widgets::coloursClose (dimmed, editorFill.overlaidWith (juce::Colour (PseudoModalComponent::dimColour))))
        << dimmed.toDisplayString (true).toStdString();

    window.hide();
    window.dim = false;
    window.show();
    EXPECT_TRUE (widgets::coloursClose (editorPixel (10, 10), editorFill)) << "no dimming";
}

TEST_F (PseudoModalTest, CoveringWindowSwallowsClicksOutsideTheWindowDimmedOrNot)
{
    for (const bool dim : { true, false })
    {
        window.dim = dim;
        window.show();
        // Whether or not it dims, the covering window takes hits outside the window, including
        // over the panel. The point 300, 200 falls inside the centred window, so it reaches the
        // window or one of its children.
        EXPECT_EQ (desktop.getComponentAt (10, 10), &window.getCoveringWindow()) << dim;
        EXPECT_EQ (desktop.getComponentAt (150, 100), &window.getCoveringWindow()) << "over the panel " << dim;
        EXPECT_TRUE (window.isParentOf (desktop.getComponentAt (300, 200)) || desktop.getComponentAt (300, 200) == &window);
        window.hide();
        // Once hidden, the covering window no longer takes hits, and 150, 100 reaches the panel
        // again.
        EXPECT_EQ (desktop.getComponentAt (150, 100), &panel) << "hidden, clicks reach the editor";
    }
}

TEST_F (PseudoModalTest, WithoutADesktopTheWindowIsOnlyShownAndHiddenInPlace)
{
    juce::Component plainParent;
    CountingWindow loose;
    plainParent.addChildComponent (loose);
    loose.setTopLeftPosition (3, 4);

    // The parent is a plain component, not a PseudoModalComponent::Desktop. Showing therefore only
    // makes the window visible where it sits, with no covering window and no visibility
    // notification.
    loose.show();
    EXPECT_TRUE (loose.isVisible());
    EXPECT_EQ (loose.getParentComponent(), &plainParent);
    EXPECT_EQ (loose.getPosition(), juce::Point<int> (3, 4));
    EXPECT_FALSE (loose.isAttached());
    EXPECT_EQ (loose.visibilityChanges, 0);

    loose.hide();
    EXPECT_FALSE (loose.isVisible());
    EXPECT_EQ (loose.visibilityChanges, 0);
}

TEST_F (PseudoModalTest, CloseButtonHidesTheWindowWithoutDestroyingIt)
{
    window.show();
    // The pump lets the click's handling run before the checks. The close button only hides: the
    // window stays inside its covering window and can be shown again.
    window.getCloseButton().triggerClick();
    widgets::pumpMessages();
    EXPECT_FALSE (window.getCoveringWindow().isVisible());
    EXPECT_EQ (window.visibilityChanges, 2);
    EXPECT_EQ (window.getParentComponent(), &window.getCoveringWindow());

    window.show();
    EXPECT_TRUE (window.getCoveringWindow().isVisible());
}

TEST_F (PseudoModalTest, ReparentingByOtherCodeTakesTheCoveringWindowOutOfTheEditor)
{
    window.show();
    const int childrenWhileShown = desktop.getNumChildComponents();
    // Moving the window elsewhere while shown takes the covering window out of the editor, so the
    // editor has one child fewer.
    panel.addChildComponent (window);
    EXPECT_EQ (window.getCoveringWindow().getParentComponent(), nullptr);
    EXPECT_EQ (desktop.getNumChildComponents(), childrenWhileShown - 1);

    // The next show finds the window detached and attaches it to the editor again.
    window.show(); // attaches again
    EXPECT_TRUE (window.isAttached());
    EXPECT_TRUE (window.getCoveringWindow().isVisible());
}

TEST_F (PseudoModalTest, DestroyingAShownWindowLeavesNothingInTheEditor)
{
    const int childrenBefore = desktop.getNumChildComponents();
    {
        CountingWindow shortLived;
        shortLived.setSize (100, 100);
        desktop.addChildComponent (shortLived);
        // While shown, the covering window is the one extra child of the editor. Leaving the scope
        // destroys the window, which removes the covering window and the dimming with it.
        shortLived.show();
        EXPECT_EQ (desktop.getNumChildComponents(), childrenBefore + 1);
    }
    EXPECT_EQ (desktop.getNumChildComponents(), childrenBefore);
    EXPECT_TRUE (widgets::coloursClose (editorPixel (10, 10), editorFill));
}

TEST_F (PseudoModalTest, DestroyingTheEditorFirstLeavesTheWindowUsable)
{
    CountingWindow outliving;
    outliving.setSize (100, 100);
    {
        TestDesktop shortDesktop;
        shortDesktop.addChildComponent (outliving);
        // The editor is destroyed while the window is shown inside it, which leaves the covering
        // window without a parent.
        outliving.show();
    }
    EXPECT_EQ (outliving.getCoveringWindow().getParentComponent(), nullptr);
    outliving.hide(); // not attached any more: only hides itself
    EXPECT_FALSE (outliving.isVisible());
}

TEST_F (PseudoModalTest, AWindowMadeAfterTheEditorsBroadcastGetsTheLookWhenAdded)
{
    auto late = std::make_unique<CountingWindow>();
    late->setSize (250, 120);
    // A window created without a parent has only the toolkit's default look, under which the close
    // button gets no size.
    EXPECT_EQ (late->getCloseButton().getWidth(), 0) << "no pictures under the toolkit's look";
    const int before = late->lookAndFeelChanges;

    // Adding it under the panel gives it the fixture's look, which lays out the close button at
    // 250 - 27 - 10 = 213.
    panel.addChildComponent (late.get());
    EXPECT_GT (late->lookAndFeelChanges, before);
    EXPECT_EQ (late->getCloseButton().getBounds(), juce::Rectangle<int> (250 - 37, 8, 27, 27));

    // Showing moves it, under the same look: no further broadcast.
    const int afterAdd = late->lookAndFeelChanges;
    // Showing moves it into a covering window under the same editor, so its look does not change
    // and no further look change is counted.
    late->show();
    EXPECT_EQ (late->lookAndFeelChanges, afterAdd);
}

TEST_F (PseudoModalTest, FramePaintsItsColoursAndAWindowMayOverrideThem)
{
    window.setSize (200, 150);
    struct Case
    {
        const char* what;
        juce::Point<int> at;
        juce::Colour expected;
    };
    // The samples are the interior, the left border, the title bar's fill and its top edge, and
    // the top-left corner, which stays transparent because of the rounded shape. Each is compared
    // within a tolerance of 3.
    const Case defaults[] = {
        { "background", { 100, 100 }, juce::Colour (0xFFC5C5C5) },
        { "border", { 1, 75 }, juce::Colour (0xFF444444) },
        { "title bar fill", { 120, 20 }, juce::Colour (0xFF444444) },
        { "title bar outline", { 100, 8 }, juce::Colour (0xFFFFFFFF) },
        { "rounded corner left open", { 0, 0 }, juce::Colours::transparentBlack },
    };
    auto image = widgets::paintToImage (window);
    for (const auto& c : defaults)
        EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (c.at.x, c.at.y), c.expected, 3))
            << c.what << ": " << image.getPixelAt (c.at.x, c.at.y).toDisplayString (true).toStdString();

    // A colour set on the window replaces the look's background colour.
    window.setColour (WindowComponent::backgroundColourId, juce::Colours::red);
    image = widgets::paintToImage (window);
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (100, 100), juce::Colours::red));

    // The square shape paints the corner that the rounded shape leaves open.
    window.setBackgroundShape (WindowComponent::squareShape);
    image = widgets::paintToImage (window);
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (0, 0), juce::Colour (0xFF444444))) << "square border";

    window.setBackgroundShape (2);
    window.setTitleBarVisible (false);
    image = widgets::paintToImage (window);
    EXPECT_EQ (image.getPixelAt (100, 100).getAlpha(), 0) << "shape 2 draws no background";
    EXPECT_EQ (image.getPixelAt (1, 75).getAlpha(), 0) << "and no border";
}

TEST_F (PseudoModalTest, TitleIsDrawnOnlyInItsArea)
{
    window.sendLookAndFeelChange();
    // The title is set between two paints, so any pixel that differs was changed by drawing the
    // title.
    const auto blank = widgets::paintToImage (window);
    window.setTitle ("Options");
    const auto titled = widgets::paintToImage (window);

    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < window.getHeight(); ++y)
        for (int x = 0; x < window.getWidth(); ++x)
            if (blank.getPixelAt (x, y) != titled.getPixelAt (x, y))
                (window.getTitleTextArea().contains (x, y) ? changedInside : changedOutside)++;
    // More than 20 pixels must change inside the title text area, and none may change outside it.
    EXPECT_GT (changedInside, 20);
    EXPECT_EQ (changedOutside, 0);
}
