// Radio buttons, check boxes and the path chooser: geometry from the look
// and feel's metrics, selection and listeners, the exact path comparison,
// the browse dialog through the fake, and what each paints.

#include "FakeFileDialogs.h"
#include "WidgetHarness.h"

#include "CheckBox.h"
#include "DefaultLookAndFeel.h"
#include "DefaultResourceCheckBox.h"
#include "DefaultResourcesRadioButtons.h"
#include "PathComponent.h"
#include "RadioButtons.h"
#include "TextButtonEx.h"

#include <gtest/gtest.h>

namespace
{
/** Installs the framework look and feel as the default, so that widgets
    find it when they are made and measure with the embedded fonts. */
class RadioCheckPathTest : public ::testing::Test
{
protected:
    // Members are built before this body runs, so the look and feel object exists when it becomes
    // the default. Clearing the typeface cache afterwards keeps fonts measured under an earlier
    // default from being reused.
    RadioCheckPathTest()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        juce::Typeface::clearTypefaceCache();
    }
    // The default goes back to nullptr here, before the member look and feel is destroyed, so the
    // default never points at a destroyed object between tests.
    ~RadioCheckPathTest() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    // Declared before lookAndFeel, so it is constructed first and destroyed last.
    widgets::GuiSession session;
    DefaultLookAndFeel lookAndFeel;
};

// Stores the selected index seen at each notification, so tests can check both how many
// notifications arrived and the value each one carried.
struct GroupRecorder : public RadioButtons::Listener
{
    void radioButtonsChanged (RadioButtons* group) override { seen.add (group->getSelectedIndex()); }
    juce::Array<int> seen;
};

// Counts calls to the selectedIndexChanged hook apart from listener notifications. The selection
// test shows the hook runs on every setSelectedIndex, quiet or not, even for an index out of
// range.
struct CountingGroup : public RadioButtons
{
    using RadioButtons::RadioButtons;
    void selectedIndexChanged() override { ++changes; }
    int changes = 0;
};

// Stores the toggle state each listener sees, which shows whether the toggle happened before the
// notification.
struct CheckRecorder : public CheckBox::Listener
{
    void checkBoxChanged (CheckBox* box) override { states.add (box->getToggleState()); }
    juce::Array<bool> states;
};

// Stores the path read back at each notification, so a test can check both the count and the order
// of notifications.
struct PathRecorder : public PathComponent::Listener
{
    void pathChanged (PathComponent* component) override { paths.add (component->getPath()); }
    juce::StringArray paths;
};

struct ResourceRecorder : public DefaultResourceCheckBox::Listener
{
    void defaultResourceChanged (DefaultResourceCheckBox* box) override
    {
        // An empty path gives "ticked " with a trailing space, which is what the
        // tick-before-browse case expects.
        calls.add (juce::String (box->isTicked() ? "ticked " : "unticked ") + box->getPath());
    }
    juce::StringArray calls;
};

/** The darkest brightness (0..255) inside the area. */
int darkest (const juce::Image& image, juce::Rectangle<int> area)
{
    // Starting at 255 means an area with no visible pixel, or an empty area, reports full
    // brightness; the check-box gap test relies on that.
    int result = 255;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            // Fully transparent pixels are skipped, because unpainted pixels would otherwise read
            // as black and pass every darkness check.
            if (pixel.getAlpha() > 0)
                result = juce::jmin (result, (int) (pixel.getBrightness() * 255.0f));
        }
    return result;
}

void pressButton (juce::Button& button)
{
    // The point (3, 3) lies inside even the smallest 15 by 14 button image, so the same press
    // works for radio buttons, check boxes and the browse button.
    widgets::click (button, { 3.0f, 3.0f });
}

// Shared by several tests: three options, so index 2 is the last one and 3 is the first index out
// of range.
const juce::StringArray threeOptions { "Embedded", "User bank", "File" };
} // namespace

//==============================================================================
TEST_F (RadioCheckPathTest, RadioGroupPlacesButtonsAndTextsFromTheMetrics)
{
    // The group sizes itself when it is made, so the checks below need no setSize call.
    RadioButtons group ("Startup bank", threeOptions);

    ASSERT_EQ (group.getNumOptions(), 3);
    for (int i = 0; i < 3; ++i)
    {
        auto* button = group.getButton (i);
        EXPECT_EQ (button->getName(), "RadioButton" + juce::String (i));
        // Rows are 20 pixels apart and start at y 18. For example, button 2 sits at (7, 58) and is
        // 15 by 14, the size of the radio image.
        EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (7, 20 * i + 18, 15, 14)) << i;
    }

    const auto& itemFont = group.getItemFont();
    int widest = 0;
    for (const auto& option : threeOptions)
        widest = juce::jmax (widest, (int) itemFont.getStringWidthFloat (option));
    const int titleWidth = (int) group.getTitleFont().getStringWidthFloat ("Startup bank");

    // The value 28 is the button's left edge 7, plus its width 15, plus a 6-pixel gap.
    EXPECT_EQ (group.getTextX(), 28);
    EXPECT_EQ (group.getTextWidth(), widest);
    EXPECT_EQ (group.getOptionsTop(), 15);
    EXPECT_EQ (group.getHeight(), 77);
    // The width is the larger of the text column plus 35 and the title plus 26. For example, with
    // the widest option at 60 pixels the group is 95 wide, unless the title is wider than 69.
    EXPECT_EQ (group.getWidth(), juce::jmax (widest + 2 + 12 + 6 + 15, titleWidth + 26));
    // The frame starts at y 6, halfway down the 13-pixel title, and its height of 71 makes it end
    // at the group's bottom edge of 77.
    EXPECT_EQ (group.getFrameArea(), juce::Rectangle<int> (0, 6, group.getWidth(), 71));
    EXPECT_EQ (group.getTitleArea().getX(), 9);
    EXPECT_EQ (group.getTitleArea().getHeight(), 13);

    // A wider group keeps its width when laid out again.
    group.setSize (400, group.getHeight());
    // This re-runs the layout the look and feel drives. The height is recomputed to 77, but a
    // width above the fitted width is kept.
    group.sendLookAndFeelChange();
    EXPECT_EQ (group.getWidth(), 400);
    EXPECT_EQ (group.getHeight(), 77);
}

TEST_F (RadioCheckPathTest, RadioGroupSelectionTogglesButtonsAndNotifiesOnRequest)
{
    struct Case
    {
        int index;
        bool notify;
        int selected;
    };
    // Each case gives the index requested, whether listeners are told, and the selection expected.
    // Any index outside 0..2, including negative ones, clears the selection to -1.
    const Case cases[] = {
        { 1, false, 1 }, { 2, true, 2 }, { 0, true, 0 }, { 3, true, -1 }, { 5, true, -1 }, { -1, false, -1 }, { -7, true, -1 },
    };

    CountingGroup group ("Mode", threeOptions);
    GroupRecorder recorder;
    group.addListener (&recorder);
    group.addListener (&recorder); // a duplicate is ignored
    // A null listener must be harmless: the notifying cases below would fault if it were stored
    // and called.
    group.addListener (nullptr);

    for (const auto& c : cases)
    {
        recorder.seen.clear();
        const int changesBefore = group.changes;
        group.setSelectedIndex (c.index, c.notify);

        EXPECT_EQ (group.getSelectedIndex(), c.selected) << c.index;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (group.getButton (i)->getToggleState(), i == c.selected) << c.index << " button " << i;
        // Listeners hear once per notifying call, despite the duplicate add, and they see the
        // resulting index, so an out-of-range request reports -1.
        EXPECT_EQ (recorder.seen, c.notify ? juce::Array<int> { c.selected } : juce::Array<int>()) << c.index;
        // The hook fires once per call even when nothing notifies and even when the selection was
        // already -1.
        EXPECT_EQ (group.changes, changesBefore + 1) << c.index;
    }
}

TEST_F (RadioCheckPathTest, ClickingAnOptionSelectsItAndClickingItAgainKeepsIt)
{
    RadioButtons group ("Mode", threeOptions);
    GroupRecorder recorder;
    group.addListener (&recorder);

    pressButton (*group.getButton (2));
    pressButton (*group.getButton (0));
    // A second click on the selected option still notifies, which is why 0 appears twice in the
    // recorded indices.
    pressButton (*group.getButton (0));

    EXPECT_EQ (recorder.seen, (juce::Array<int> { 2, 0, 0 }));
    EXPECT_EQ (group.getSelectedIndex(), 0);
    EXPECT_TRUE (group.getButton (0)->getToggleState());
    EXPECT_FALSE (group.getButton (2)->getToggleState());
}

TEST_F (RadioCheckPathTest, RadioGroupPaintsFrameTitleBandAndSelectedImage)
{
    RadioButtons group ("Mode", threeOptions);
    group.setSelectedIndex (1, false);
    const auto image = widgets::paintToImage (group);

    // The frame's left line, the title band hiding the top line.
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (0, 40), juce::Colour (0xFF7C7C7C), 8));
    const auto band = group.getTitleArea();
    // Row y 6 is the frame's top line according to getFrameArea, so finding the band colour there
    // shows the title band is painted over that line.
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (band.getX() + 1, 6), juce::Colour (0xFFC5C5C5)));
    // Title and option texts are drawn in black.
    EXPECT_LT (darkest (image, band), 60);
    // The area from y 38 covers row 1, the selected row, from the text column's left edge.
    EXPECT_LT (darkest (image, { group.getTextX(), 38, group.getTextWidth(), 20 }), 60);

    // The selected button shows the other image.
    const auto unselected = lookAndFeel.getRadioButtonImage();
    const auto selected = lookAndFeel.getRadioButtonSelectedImage();
    int differing = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 15; ++x)
            if (selected.getPixelAt (x, y) != unselected.getPixelAt (x, y))
            {
                ++differing;
                // Only the pixels that differ between the two images are compared, so a match
                // shows the selected image, not the unselected one, is drawn at row 1's button
                // origin (7, 38).
                EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (7 + x, 38 + y), selected.getPixelAt (x, y)))
                    << x << "," << y;
            }
    EXPECT_GT (differing, 0);
}

TEST_F (RadioCheckPathTest, WithoutTheFrameworkLookAndFeelEverythingStaysAtZero)
{
    // Nothing restores the framework default within this test; the fixture destructor clears it
    // again anyway.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    RadioButtons group ("Mode", threeOptions);
    CheckBox box;
    PathComponent path;

    // With no framework look and feel, every metric reads as zero, while the fonts fall back to a
    // height of 14.
    EXPECT_EQ (group.getRowHeight(), 0);
    EXPECT_EQ (group.getButton (0)->getWidth(), 0);
    EXPECT_EQ (group.getTitleFont().getHeight(), 14.0f);
    EXPECT_EQ (box.getButton().getWidth(), 0);
    EXPECT_EQ (box.getGap(), 0);
    EXPECT_EQ (box.getFont().getHeight(), 14.0f);
    EXPECT_EQ (path.getFont().getHeight(), 14.0f);
}

//==============================================================================
TEST_F (RadioCheckPathTest, DefaultResourceGroupEnablesItsPathOnlyOnTheLastOption)
{
    DefaultResourcesRadioButtons group ("Bank", threeOptions);
    GroupRecorder recorder;
    group.addListener (&recorder);
    auto& path = group.getPathComponent();

    // With nothing selected yet, the field starts disabled; only index 2, the last option, enables
    // it and its browse button.
    EXPECT_FALSE (path.isEnabled());
    group.setSelectedIndex (2, false);
    EXPECT_TRUE (path.isEnabled());
    EXPECT_TRUE (path.getBrowseButton().isEnabled());
    group.setSelectedIndex (0, false);
    EXPECT_FALSE (path.isEnabled());
    EXPECT_FALSE (path.getBrowseButton().isEnabled());

    // A file picked in the field counts as a change of the choice.
    FakeFileDialogs dialogs;
    path.setFileDialogs (&dialogs);
    group.setSelectedIndex (2, false);
    dialogs.willChoose (juce::File ("/tmp/bank.hvprsb"));
    pressButton (path.getBrowseButton());
    // The two setSelectedIndex calls were quiet, so the single recorded 2 comes only from the file
    // chosen through the browse button.
    EXPECT_EQ (recorder.seen, juce::Array<int> { 2 });
}

TEST_F (RadioCheckPathTest, DefaultResourceGroupGrowsByHalfOfATallerPathField)
{
    struct Case
    {
        int pathHeight;
        int groupHeight;
    };
    // 60 for the rows, 13 for the title, 4 for the margins, then half the overhang.
    const Case cases[] = { { 28, 81 }, { 20, 77 }, { 10, 77 }, { 40, 87 } };

    DefaultResourcesRadioButtons group ("Bank", threeOptions);
    group.setSize (360, group.getHeight());
    auto& path = group.getPathComponent();
    // A height of 28 is the path field's own default height, the same one the path layout test
    // checks.
    ASSERT_EQ (path.getHeight(), 28);

    for (const auto& c : cases)
    {
        path.setSize (path.getWidth(), c.pathHeight);
        EXPECT_EQ (group.getHeight(), c.groupHeight) << c.pathHeight;
    }

    path.setSize (path.getWidth(), 28);
    // A width change triggers the layout that a height change of the field alone does not.
    group.setSize (361, group.getHeight()); // lays the field out again
    const int x = group.getTextX() + group.getTextWidth() + 6;
    // The field starts 6 pixels after the text column, at y 51, which is 15 plus two 20-pixel rows
    // minus 4. It leaves a 6-pixel margin on the right.
    EXPECT_EQ (path.getBounds(), juce::Rectangle<int> (x, 15 + 40 - 4, 361 - x - 6, 28));
}

//==============================================================================
TEST_F (RadioCheckPathTest, CheckBoxSizesToImageGapAndText)
{
    CheckBox box;
    box.setText ("Midi Learn mode");
    // The layout rounds the text width, so the test rounds it the same way before comparing the
    // total.
    const int textWidth = juce::roundToInt (box.getFont().getStringWidthFloat ("Midi Learn mode"));

    EXPECT_EQ (box.getGap(), 5);
    EXPECT_EQ (box.getFont().getHeight(), 13.0f);
    EXPECT_EQ (box.getButton().getBounds(), juce::Rectangle<int> (0, 0, 15, 14));
    // The width is the 15-pixel image, the 5-pixel gap and the text. The height of 14 is the
    // image's height, so the text does not add to it.
    EXPECT_EQ (box.getWidth(), 15 + 5 + textWidth);
    EXPECT_EQ (box.getHeight(), 14);

    const auto unticked = widgets::paintToImage (box);
    // Nothing in the gap; text only right of it.
    EXPECT_EQ (darkest (unticked, { 15, 0, 5, 14 }), 255);
    EXPECT_LT (darkest (unticked, { 20, 0, textWidth, 14 }), 60);

    // dontSendNotification keeps the state change from reaching listeners; only the painting is
    // checked here.
    box.setToggleState (true, juce::dontSendNotification);
    const auto ticked = widgets::paintToImage (box);
    int differing = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < box.getWidth(); ++x)
            if (ticked.getPixelAt (x, y) != unticked.getPixelAt (x, y))
            {
                ++differing;
                // Any differing pixel at x 15 or beyond would mean ticking also repainted the gap
                // or the text.
                EXPECT_LT (x, 15) << "only the image changes";
            }
    EXPECT_GT (differing, 0);
}

TEST_F (RadioCheckPathTest, CheckBoxSameTextKeepsLayoutButClearsAuxText)
{
    CheckBox box;
    box.setText ("Default map");
    const int fitted = box.getWidth();

    box.setSize (300, box.getHeight());
    box.setAuxText ("note");
    // Identical text skips the layout, so the manual width of 300 survives, but the auxiliary text
    // is still cleared.
    box.setText ("Default map");
    EXPECT_EQ (box.getWidth(), 300);
    EXPECT_TRUE (box.getAuxText().isEmpty());

    box.setText ("Default Map"); // case counts
    EXPECT_NE (box.getWidth(), 300);
    box.setText ("Default map");
    // Going back to the same text after a real change gives the same fitted width, so the layout
    // depends only on the text.
    EXPECT_EQ (box.getWidth(), fitted);
}

TEST_F (RadioCheckPathTest, ClickingTheCheckBoxTogglesBeforeTheListenersHear)
{
    CheckBox box;
    CheckRecorder first, second;
    box.addListener (&first);
    box.addListener (&second);
    // The duplicate add is ignored, so first records one state per click, not two.
    box.addListener (&first);

    pressButton (box.getButton());
    pressButton (box.getButton());

    // Listeners already see the new state: true after the first click, false after the second.
    EXPECT_EQ (first.states, (juce::Array<bool> { true, false }));
    EXPECT_EQ (second.states, (juce::Array<bool> { true, false }));
    EXPECT_FALSE (box.getToggleState());
}

//==============================================================================
TEST_F (RadioCheckPathTest, PathComponentComparesPathsExactly)
{
    struct Case
    {
        const char* path;
        bool notified;
        const char* shown;
    };
    // Two names differing only in case are two files on Linux.
    const Case cases[] = {
        { "/home/user/Maps/Live.hvccmap", true, "/home/user/Maps/Live.hvccmap" },
        { "/home/user/Maps/Live.hvccmap", false, "/home/user/Maps/Live.hvccmap" },
        { "/home/user/maps/live.hvccmap", true, "/home/user/maps/live.hvccmap" },
        { "/home/user/maps/LIVE.hvccmap", true, "/home/user/maps/LIVE.hvccmap" },
        { "", true, "" },
    };

    PathComponent path;
    PathRecorder recorder;
    path.addListener (&recorder);

    for (const auto& c : cases)
    {
        recorder.paths.clear();
        path.setPath (c.path, true);
        EXPECT_EQ (recorder.paths.size(), c.notified ? 1 : 0) << c.path;
        EXPECT_EQ (path.getPath(), c.shown);
    }

    recorder.paths.clear();
    // false sets the path without telling listeners, even though the value changes.
    path.setPath ("/quiet", false);
    EXPECT_EQ (path.getPath(), "/quiet");
    EXPECT_TRUE (recorder.paths.isEmpty());
}

TEST_F (RadioCheckPathTest, BrowseOpensADialogAndTakesOnlyAChosenFile)
{
    PathComponent path;
    PathRecorder recorder;
    path.addListener (&recorder);
    path.filePatterns = "*.hvccmap";
    path.setPath ("/before.hvccmap", false);

    // There are no dialogs yet, so this press opens nothing; dialogs.shown later counts only the
    // two presses made after they were handed in.
    pressButton (path.getBrowseButton()); // no dialogs handed in: nothing

    FakeFileDialogs dialogs;
    path.setFileDialogs (&dialogs);
    dialogs.willCancel();
    pressButton (path.getBrowseButton());
    // A cancelled dialog leaves the earlier path in place and tells no listener.
    EXPECT_EQ (path.getPath(), "/before.hvccmap");
    EXPECT_TRUE (recorder.paths.isEmpty());

    dialogs.willChoose (juce::File ("/maps/Chosen.hvccmap"));
    pressButton (path.getBrowseButton());
    EXPECT_EQ (path.getPath(), "/maps/Chosen.hvccmap");
    EXPECT_EQ (recorder.paths, juce::StringArray { "/maps/Chosen.hvccmap" });

    ASSERT_EQ (dialogs.shown.size(), 2);
    // The first recorded dialog, the cancelled one, is an open dialog that uses filePatterns as
    // its filter and has an empty title.
    EXPECT_FALSE (dialogs.shown[0].saving);
    EXPECT_EQ (dialogs.shown[0].patterns, "*.hvccmap");
    EXPECT_TRUE (dialogs.shown[0].title.isEmpty());
}

TEST_F (RadioCheckPathTest, PathFieldLayoutAndLongPathMarker)
{
    PathComponent path;
    const auto& button = path.getBrowseButton();
    path.setSize (200, path.getHeight());

    EXPECT_EQ (path.getHeight(), 28);
    // The browse button keeps its own width and fills the full height at the right edge.
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (200 - button.getWidth(), 0, button.getWidth(), 28));
    // The frame is 20 pixels high at y 4, centred in the 28-pixel field, and spans everything left
    // of the button.
    EXPECT_EQ (path.getFrameArea(), juce::Rectangle<int> (0, 4, 200 - button.getWidth(), 20));
    EXPECT_EQ (path.getTextArea(), path.getFrameArea().reduced (4, 0));

    // A short path is drawn in full black; a long one is cut before the
    // half-transparent marker.
    path.setPath ("/a", false);
    auto image = widgets::paintToImage (path);
    const auto text = path.getTextArea();
    // The right end of the text area shows the field background, so a short path leaves that end
    // unpainted by text.
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (text.getRight() - 2, text.getCentreY()), juce::Colour (0xFFE3E3E3)));
    EXPECT_LT (darkest (image, text), 60);

    path.setPath ("/home/user/a/very/long/folder/name/for/maps/Live.hvccmap", false);
    // This is a precondition: the path must be wider than the text area, which is the frame minus
    // 4 on each side, or the marker is never drawn.
    ASSERT_GT (path.getPathWidth(), path.getFrameArea().getWidth() - 8);
    image = widgets::paintToImage (path);
    const auto markerArea = text.withTrimmedLeft (text.getWidth() - path.getMarkerWidth());
    // The part left of the marker still holds dark text, so the path is cut rather than scaled
    // down.
    EXPECT_LT (darkest (image, text.withWidth (text.getWidth() - path.getMarkerWidth())), 60);
    const int markerDarkest = darkest (image, markerArea);
    EXPECT_GT (markerDarkest, 80); // half-transparent
    EXPECT_LT (markerDarkest, 200); // but drawn
}

TEST_F (RadioCheckPathTest, DisabledPathFieldDisablesBrowseAndFadesTheField)
{
    PathComponent path;
    path.setSize (200, path.getHeight());
    path.setPath ("/x", false);
    const auto enabledImage = widgets::paintToImage (path);
    const juce::Point<int> inside (path.getFrameArea().getRight() - 3, path.getFrameArea().getCentreY());

    path.setEnabled (false);
    EXPECT_FALSE (path.getBrowseButton().isEnabled());
    const auto disabledImage = widgets::paintToImage (path);
    // The pixel sits just inside the frame's right end, where a short path draws no text. It is
    // fully opaque while enabled and about half alpha when disabled.
    EXPECT_EQ (juce::Colour (enabledImage.getPixelAt (inside.x, inside.y)).getAlpha(), 255);
    EXPECT_NEAR (juce::Colour (disabledImage.getPixelAt (inside.x, inside.y)).getAlpha(), 128, 2);

    path.setEnabled (true);
    // Enabling the field again also enables its browse button.
    EXPECT_TRUE (path.getBrowseButton().isEnabled());
}

//==============================================================================
TEST_F (RadioCheckPathTest, DefaultResourceCheckBoxLaysOutBoxAndField)
{
    DefaultResourceCheckBox box;
    box.setText ("Default map");
    // The height of 10 is overridden to the path field's 28.
    box.setBounds (0, 0, 400, 10);

    EXPECT_EQ (box.getHeight(), 28);
    // The check box is centred vertically: (28 - 14) / 2 gives y 7.
    EXPECT_EQ (box.getCheckBox().getPosition(), juce::Point<int> (0, 7));
    const int fieldX = box.getCheckBox().getWidth() + 5;
    // The field starts 5 pixels after the check box and runs to the box's right edge.
    EXPECT_EQ (box.getPathComponent().getBounds(), juce::Rectangle<int> (fieldX, 0, 400 - fieldX, 28));
}

TEST_F (RadioCheckPathTest, DefaultResourceCheckBoxShowsStoredPathsSilently)
{
    struct Case
    {
        const char* path;
        bool ticked;
        const char* shown;
    };
    // Cases run in order on one box. A non-empty path ticks and enables the field, and an empty
    // one unticks it. The last case differs only in case, so it still replaces the shown path.
    const Case cases[] = {
        { "/maps/Live.hvccmap", true, "/maps/Live.hvccmap" },
        { "", false, "" },
        { "/maps/Live.hvccmap", true, "/maps/Live.hvccmap" },
        { "/maps/live.hvccmap", true, "/maps/live.hvccmap" }, // another file here
    };

    DefaultResourceCheckBox box;
    ResourceRecorder recorder;
    box.addListener (&recorder);

    for (const auto& c : cases)
    {
        box.setPath (c.path);
        EXPECT_EQ (box.isTicked(), c.ticked) << c.path;
        EXPECT_EQ (box.getPathComponent().isEnabled(), c.ticked) << c.path;
        EXPECT_EQ (box.getPath(), c.shown);
    }
    // None of these setPath calls reaches listeners.
    EXPECT_TRUE (recorder.calls.isEmpty());
}

TEST_F (RadioCheckPathTest, DefaultResourceCheckBoxTellsOfTicksAndChosenFiles)
{
    DefaultResourceCheckBox box;
    ResourceRecorder recorder;
    box.addListener (&recorder);
    FakeFileDialogs dialogs;
    box.getPathComponent().setFileDialogs (&dialogs);

    EXPECT_FALSE (box.getPathComponent().isEnabled());
    pressButton (box.getCheckBox().getButton());
    // Ticking enables the field before any path exists, so the first call reports "ticked " with
    // an empty path.
    EXPECT_TRUE (box.getPathComponent().isEnabled());

    dialogs.willChoose (juce::File ("/maps/Live.hvccmap"));
    pressButton (box.getPathComponent().getBrowseButton());

    pressButton (box.getCheckBox().getButton());
    // Unticking disables the field but keeps the chosen path, which the last recorded call still
    // carries.
    EXPECT_FALSE (box.getPathComponent().isEnabled());

    EXPECT_EQ (recorder.calls,
               (juce::StringArray { "ticked ", "ticked /maps/Live.hvccmap", "unticked /maps/Live.hvccmap" }));
}

TEST_F (RadioCheckPathTest, DefaultResourceCheckBoxFollowsItsPartsWhenTheLookArrivesLater)
{
    // The box and its parts are made with no framework look and feel, so they start with zero
    // metrics.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Component parent;
    DefaultResourceCheckBox box;
    box.setText ("Default map");
    parent.addAndMakeVisible (box);
    box.setBounds (0, 0, 400, 10);

    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    // The parent passes the change down to the box before its check box and field. The box must
    // still end with the same layout as when the look was there from the start.
    parent.setLookAndFeel (&lookAndFeel); // reaches the box before its parts

    EXPECT_EQ (box.getHeight(), 28);
    EXPECT_EQ (box.getCheckBox().getPosition(), juce::Point<int> (0, 7));
    const int fieldX = box.getCheckBox().getWidth() + 5;
    EXPECT_EQ (box.getPathComponent().getBounds(), juce::Rectangle<int> (fieldX, 0, 400 - fieldX, 28));
    // Cleared so the parent no longer refers to the fixture's look and feel.
    parent.setLookAndFeel (nullptr);
}
