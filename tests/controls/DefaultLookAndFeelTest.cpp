// The framework look and feel: button factories per kind and style, text
// button slices, tooltip size, disabled image opacity, the scroll bar's
// background, the colour table and the embedded fonts.

#include "BuiltInImages.h"
#include "Resources.h"
#include "ControlTestSupport.h"
#include "WaitFor.h"

#include "DefaultLookAndFeel.h"
#include "EmbeddedFonts.h"
#include "TextButtonEx.h"

namespace
{
// Side of the square image buttons: the small one for most styles, the large one for style 2.
constexpr int smallSide = 27, largeSide = 43;
// Heights of the small and large text-button slices; every created or restyled text button takes
// one of them.
constexpr int smallSliceHeight = 28, largeSliceHeight = 32;

class DefaultLookAndFeelTest : public ControlTest
{
protected:
    // The typeface cache is cleared as well, so a face cached by an earlier test cannot stand in
    // for this look and feel's fonts.
    DefaultLookAndFeelTest()
    {
        // Fonts resolve through the toolkit's default look and feel.
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        juce::Typeface::clearTypefaceCache();
    }

    ~DefaultLookAndFeelTest() override
    {
        // The default is cleared before the member look and feel is destroyed, and the cache is
        // flushed so later tests keep no faces from it.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    DefaultLookAndFeel lookAndFeel;
};

juce::Image solidImage (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}
} // namespace

// Kinds from 0 up to numImageButtonKinds each give a named small square button; 17, -1 and 1000
// give nullptr.
TEST_F (DefaultLookAndFeelTest, ImageButtonKindsOutsideTheRangeGiveNothing)
{
    for (int kind : { 17, -1, 1000 })
        EXPECT_EQ (lookAndFeel.createImageButton ("b", kind, 1), nullptr) << kind;

    for (int kind = 0; kind < DefaultLookAndFeel::numImageButtonKinds; ++kind)
    {
        auto button = lookAndFeel.createImageButton ("b", kind);
        ASSERT_NE (button, nullptr) << kind;
        EXPECT_EQ (button->getName(), "b");
        EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (smallSide, smallSide)) << kind;
        // The normal and down images differ for every kind, so a press is visible.
        EXPECT_NE (button->getNormalImage(), button->getDownImage()) << kind;
    }
}

// Style 2 alone gives the large side; 0, 1, 3 and negative styles give the small one. This holds
// both when a button is created and when an existing one is restyled.
TEST_F (DefaultLookAndFeelTest, OnlyStyleTwoGivesLargeImageButtons)
{
    const struct
    {
        int style;
        int side;
    } cases[] = { { 0, smallSide }, { 1, smallSide }, { 3, smallSide }, { -5, smallSide }, { 2, largeSide } };

    for (const auto& c : cases)
    {
        auto created = lookAndFeel.createImageButton ("b", DefaultLookAndFeel::saveButtonKind, c.style);
        ASSERT_NE (created, nullptr);
        EXPECT_EQ (created->getWidth(), c.side) << c.style;
        EXPECT_EQ (created->getHeight(), c.side) << c.style;

        // An existing button is resized but keeps its top-left corner at (5, 7).
        juce::ImageButton existing;
        existing.setTopLeftPosition (5, 7);
        lookAndFeel.setImageButtonImages (&existing, DefaultLookAndFeel::saveButtonKind, c.style);
        EXPECT_EQ (existing.getBounds(), juce::Rectangle<int> (5, 7, c.side, c.side)) << c.style;
    }
}

// An unknown kind leaves the close button's image and small size in place, even with style 2,
// which would otherwise make it large.
TEST_F (DefaultLookAndFeelTest, SettingAnUnknownKindLeavesTheButtonAlone)
{
    juce::ImageButton button;
    lookAndFeel.setImageButtonImages (&button, DefaultLookAndFeel::closeButtonKind, 1);
    const auto before = button.getNormalImage();

    for (int kind : { 17, -1 })
    {
        lookAndFeel.setImageButtonImages (&button, kind, 2);
        EXPECT_EQ (button.getNormalImage(), before) << kind;
        EXPECT_EQ (button.getWidth(), smallSide);
    }
}

TEST_F (DefaultLookAndFeelTest, TextButtonStyles)
{
    // createTextButton: every style but 2 is small.
    for (int style : { 0, 1, 3, -1 })
        EXPECT_EQ (lookAndFeel.createTextButton ("OK", style)->getHeight(), smallSliceHeight) << style;
    EXPECT_EQ (lookAndFeel.createTextButton ("OK", 2)->getHeight(), largeSliceHeight);
    // Without a style argument the button is small.
    EXPECT_EQ (lookAndFeel.createTextButton ("OK")->getHeight(), smallSliceHeight);

    // setTextButtonImages: only 0, 1 and 2 change anything.
    auto button = lookAndFeel.createTextButton ("OK", 2);
    // Styles 3 and -1 leave a large button large.
    for (int style : { 3, -1 })
    {
        lookAndFeel.setTextButtonImages (button.get(), style);
        EXPECT_EQ (button->getHeight(), largeSliceHeight) << style;
    }
    lookAndFeel.setTextButtonImages (button.get(), 0);
    EXPECT_EQ (button->getHeight(), smallSliceHeight);
    lookAndFeel.setTextButtonImages (button.get(), 2);
    EXPECT_EQ (button->getHeight(), largeSliceHeight);
}

// The check-box font's truncated text width plus 12, by 20 high; an empty text gives 12x20.
// getTooltipBounds keeps that size for a point well inside the area.
TEST_F (DefaultLookAndFeelTest, TooltipIsTwentyHighAndTwelveWiderThanItsText)
{
    for (const char* text : { "Options", "Select next preset", "" })
    {
        int width = 0, height = 0;
        lookAndFeel.getTooltipSize (text, width, height);
        EXPECT_EQ (height, 20) << text;
        EXPECT_EQ (width, (int) lookAndFeel.getCheckBoxTypeface().getStringWidthFloat (text) + 12) << text;

        const auto bounds = lookAndFeel.getTooltipBounds (text, { 10, 10 }, { 0, 0, 800, 600 });
        EXPECT_EQ (bounds.getWidth(), width);
        EXPECT_EQ (bounds.getHeight(), height);
    }
}

TEST_F (DefaultLookAndFeelTest, DisabledImageButtonIsDrawnAtFortyTwoHundredths)
{
    const auto picture = solidImage (10, 10, juce::Colours::red);
    // The same picture for normal and down, so the sampled alpha depends only on the enabled
    // state.
    auto button = DefaultLookAndFeel::makeImageButton ("b", picture, picture);
    button->setLookAndFeel (&lookAndFeel);

    const struct
    {
        bool enabled;
        float opacity;
    } cases[] = { { true, 1.0f }, { false, 0.42f } };

    for (const auto& c : cases)
    {
        button->setEnabled (c.enabled);
        const auto pixel = widgets::paintToImage (*button).getPixelAt (5, 5);
        // Red is opaque, so the alpha read back is the opacity the look and feel drew with, within
        // 0.01.
        EXPECT_NEAR (pixel.getFloatAlpha(), c.opacity, 0.01f) << c.enabled;
    }
    button->setLookAndFeel (nullptr);
}

TEST_F (DefaultLookAndFeelTest, ScrollBarBackgroundIsPaintedOnlyWhenItHasAColour)
{
    juce::ScrollBar scrollBar (true);
    scrollBar.setLookAndFeel (&lookAndFeel);
    scrollBar.setBounds (0, 0, 13, 100);
    scrollBar.setRangeLimits (0.0, 10.0);
    scrollBar.setCurrentRange (0.0, 5.0);

    // The track's rounded corner leaves (0, 0) to the background.
    EXPECT_EQ (widgets::paintToImage (scrollBar).getPixelAt (0, 0).getAlpha(), 0);

    // A colour set on the scroll bar itself is enough for the look and feel to fill the
    // background.
    scrollBar.setColour (juce::ScrollBar::backgroundColourId, juce::Colours::red);
    EXPECT_TRUE (widgets::coloursClose (widgets::paintToImage (scrollBar).getPixelAt (0, 0), juce::Colours::red));
    scrollBar.setLookAndFeel (nullptr);
}

// Pins the ARGB that findColour returns for each id under this look and feel.
TEST_F (DefaultLookAndFeelTest, ColourTable)
{
    const struct
    {
        int id;
        juce::uint32 argb;
    } cases[] = {
        { 0x01001312, 0xFF000000 }, { 0x01001311, 0xFF808080 }, { 0x01001C10, 0xFF444444 },
        { 0x01001C00, 0xFF000000 }, { 0x01000400, 0xFF6E6E6E }, { 0x01000401, 0xFFCCCCCC },
        { 0, 0xFF000000 },          { 1, 0xFFFFFFFF },          { 2, 0xFFFFFFFF },
        { 3, 0xFFFFFF00 },          { 0x0F000000, 0xFFE3E3E3 }, { 0x0F001000, 0xFFC5C5C5 },
        { 0x0F001001, 0xFF444444 }, { 0x0F001002, 0xFF444444 }, { 0x0F001003, 0xFFFFFFFF },
        { 0x0F001004, 0xFFFFFFFF }, { 0x0F002100, 0xFF000000 }, { 0x0F002101, 0xFFFFFFFF },
        { 0x0F002102, 0xFF000000 }, { 0x0F002103, 0xFFB2B2B2 }, { 0x0F002104, 0xFF7F7F7F },
        { 0x0F002200, 0xFFE3E3E3 }, { 0x0F002201, 0xFF000000 }, { 0x0F002202, 0xFFFFFFFF },
        { 0x0F003000, 0xFFC5C5C5 }, { 0x0F003001, 0xFF000000 }, { 0x0F003002, 0xFF5B5B5B },
        { 0x0F004001, 0xFF444444 }, { 0x0F004002, 0xFFFFFFFF },
        // The toolkit's defaults that the drawing reads.
        { 0x01001B00, 0xFFEEEEBB }, { 0x01000300, 0x00000000 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (lookAndFeel.findColour (c.id).getARGB(), c.argb) << std::hex << c.id;

    // Nine values checked at two id bases, each index added to both, so the two lists must stay
    // identical.
    const juce::uint32 lists[] = { 0xFFC5C5C5, 0xFFE3E3E3, 0xFFFFFFFF, 0xFFE3E3E3, 0xFF000000,
                                   0xFFADADAD, 0xFFFFFFFF, 0xFF5B5B5B, 0xFFFFFFFF };
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ (lookAndFeel.findColour (0x0F001100 + i).getARGB(), lists[i]) << i;
        EXPECT_EQ (lookAndFeel.findColour (0x0F003100 + i).getARGB(), lists[i]) << i;
    }
}

TEST_F (DefaultLookAndFeelTest, TheToolkitsFileListShowsEveryFolderAndFileWithIconNameAndSelection)
{
    // What the toolkit's own file chooser shows on a desktop without zenity
    // or kdialog: without drawn rows, files could only be typed.
    const auto folder = juce::File::createTempFile ("halvenor-file-rows");
    ASSERT_TRUE (folder.createDirectory());
    folder.getChildFile ("Banks").createDirectory();
    for (const char* name : { "Cathedral.hvprs", "Hall.hvprs", "Room.hvprs" })
        folder.getChildFile (name).replaceWithText ("x");
    // The filter passes every folder and the three *.hvprs files, so four entries are listed.
    constexpr int entries = 4;

    // The directory list does its scan on this background thread.
    juce::TimeSliceThread scanner ("file rows");
    scanner.startThread();
    juce::WildcardFileFilter filter ("*.hvprs", "*", "presets");
    juce::DirectoryContentsList contents (&filter, scanner);
    // The list listens before the scan starts: a scan's change message sent
    // while nobody listens is dropped, and the list would never learn of the files.
    juce::FileListComponent list (contents);
    list.setLookAndFeel (&lookAndFeel);
    list.setSize (300, 200);
    contents.setDirectory (folder, true, true);
    const int rowHeight = list.getRowHeight();
    // Counts rows from the top while the list maps each row's midpoint to that row's index,
    // stopping at the first row it does not hold.
    const auto listedRows = [&list, rowHeight]
    {
        int rows = 0;
        while (list.getRowContainingPosition (1, rows * rowHeight + rowHeight / 2) == rows)
            ++rows;
        return rows;
    };
    // Polls until loading is done and exactly four rows exist, pumping messages so the list's
    // notifications arrive and sleeping 5 ms between tries. -1 while still loading never matches.
    ASSERT_TRUE (waitfor::until (
        "the list to hold every entry once the scan is done", [&] { return contents.isStillLoading() ? -1 : listedRows(); },
        [] (int rows) { return rows == entries; },
        [] {
            widgets::pumpMessages();
            juce::Thread::sleep (5);
        }));
    // Row 2 is selected so that its fill can be told apart from the blank background.
    list.selectRow (2);

    const auto image = widgets::paintToImage (list);
    // One row below the first empty row, where nothing is drawn, this gives the plain background.
    const auto blank = image.getPixelAt (100, rowHeight * (entries + 1) + rowHeight / 2);
    const auto pixelsUnlike = [&image] (juce::Colour colour, juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += image.getPixelAt (x, y) != colour ? 1 : 0;
        return count;
    };
    // Four entry rows and two empty rows. An entry's icon and name areas each differ from the
    // background in more than 20 pixels, and an empty row's do not. The selected row is compared
    // with its own fill, sampled near the right edge.
    for (int row = 0; row < entries + 2; ++row)
    {
        SCOPED_TRACE (row);
        const bool isEntry = row < entries;
        const juce::Rectangle<int> icon (0, row * rowHeight, 32, rowHeight), name (32, row * rowHeight, 200, rowHeight);
        const auto background = row == 2 ? image.getPixelAt (295, row * rowHeight + 1) : blank;
        EXPECT_EQ (pixelsUnlike (background, icon) > 20, isEntry) << "the folder or document icon";
        EXPECT_EQ (pixelsUnlike (background, name) > 20, isEntry) << "the name";
    }
    EXPECT_NE (image.getPixelAt (295, 2 * rowHeight + 1), blank) << "the selected row is filled";

    list.setLookAndFeel (nullptr);
    // The scanner is stopped, waiting up to 5000 ms, before the temporary folder is deleted.
    scanner.stopThread (5000);
    folder.deleteRecursively();
}

// Fonts requested by the name Tahoma at any size, and the default font, resolve to the embedded
// faces: bold to the bold face and plain to the regular one.
TEST_F (DefaultLookAndFeelTest, TahomaIsTheEmbeddedFace)
{
    const struct
    {
        juce::Font font;
        juce::Typeface::Ptr face;
    } cases[] = {
        { juce::Font ("Tahoma", 13.0f, juce::Font::bold), EmbeddedFonts::getBold() },
        { juce::Font ("Tahoma", 13.0f, juce::Font::plain), EmbeddedFonts::getRegular() },
        { juce::Font ("Tahoma", 15.0f, juce::Font::bold), EmbeddedFonts::getBold() },
        { juce::Font (12.0f), EmbeddedFonts::getRegular() },
        { lookAndFeel.getRadioButtonsTitleTypeface(), EmbeddedFonts::getBold() },
        { lookAndFeel.getCheckBoxTypeface(), EmbeddedFonts::getRegular() },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.font.getTypefacePtr(), c.face) << c.font.toString();

    EXPECT_EQ (EmbeddedFonts::getBold()->getName(), "DejaVu Sans");
    EXPECT_EQ (EmbeddedFonts::getBold()->getStyle(), "Condensed Bold");
    EXPECT_EQ (EmbeddedFonts::getRegular()->getStyle(), "Condensed");
}

TEST_F (DefaultLookAndFeelTest, TextWidthsArePinned)
{
    // Measured with the embedded DejaVu Sans Condensed; the same on every machine.
    constexpr float tolerance = 0.001f;
    EXPECT_NEAR (lookAndFeel.getCheckBoxTypeface().getStringWidthFloat ("Options"), 38.7655f, tolerance);
    EXPECT_NEAR (lookAndFeel.getTabTypeface().getStringWidthFloat ("Options"), 44.0168f, tolerance);
}

// While a SharedResourceImages is held, each built-in image is decoded once: three new images add
// three entries, and asking again returns the same pixel data without adding more.
TEST (BuiltInImages, DecodedOncePerProcessWhileHeld)
{
    const SharedResourceImages held;
    const int before = held->getNumImages();
    const juce::Image images[] = { BuiltInImages::checkBox (true), BuiltInImages::imageButton (3, true, false),
                                   BuiltInImages::windowEdge (1) };
    for (const auto& image : images)
        ASSERT_TRUE (image.isValid());
    EXPECT_EQ (held->getNumImages(), before + 3);
    EXPECT_EQ (BuiltInImages::checkBox (true).getPixelData(), images[0].getPixelData());
    EXPECT_EQ (BuiltInImages::imageButton (3, true, false).getPixelData(), images[1].getPixelData());
    EXPECT_EQ (BuiltInImages::windowEdge (1).getPixelData(), images[2].getPixelData());
    EXPECT_EQ (held->getNumImages(), before + 3);
}
