// Push buttons: events and tooltips per modifier, the skin's click and
// repeat attributes, size, film-strip frames and the fallback drawing; the
// text button's size, slices and drawing.

#include "ControlTestSupport.h"

#include "DefaultLookAndFeel.h"
#include "GFXButton.h"
#include "TextButtonEx.h"

namespace
{
// Passed to modifierKeysChanged to release Ctrl, so the test can check that the tooltip returns to
// the plain action's text.
const juce::ModifierKeys noKeys;
// Held for the second click and for the Ctrl tooltip checks; the skin's onClickWithCtrl action is
// matched against this modifier.
const juce::ModifierKeys ctrlKey { juce::ModifierKeys::ctrlModifier };

/** Counts the toolkit's click notifications. */
struct ClickCounter : public juce::Button::Listener
{
    // Counts every toolkit buttonClicked call, so a test can show that clicks reach juce::Button
    // listeners even when no skin event is raised.
    void buttonClicked (juce::Button*) override { ++clicks; }
    int clicks = 0;
};

// An ARGB image of the given size cleared to one colour, so a painted pixel can be traced back to
// the image it came from.
juce::Image solidImage (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

// Two frames stacked vertically: the first frameHeight rows are released, the next frameHeight
// rows are pressed. For width 12 and frameHeight 8 the strip is 12x16, and frame 1 starts at y =
// 8.
juce::Image twoFrameStrip (int width, int frameHeight, juce::Colour released, juce::Colour pressed)
{
    auto strip = solidImage (width, 2 * frameHeight, released);
    strip.clear ({ 0, frameHeight, width, frameHeight }, pressed);
    return strip;
}

/** The darkest channel value over the inner area, where the name is drawn. */
int darkestInside (const juce::Image& image)
{
    // Starts at the brightest value and only goes lower. The 2-pixel margin on each side keeps the
    // outline out of the search, and an image 4 pixels or less in either direction returns 255
    // untouched.
    int darkest = 255;
    for (int y = 2; y < image.getHeight() - 2; ++y)
        for (int x = 2; x < image.getWidth() - 2; ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            // Takes the lowest of red, green and blue, so a coloured pixel counts by its darkest
            // channel.
            darkest = juce::jmin (darkest, (int) pixel.getRed(), (int) pixel.getGreen(), (int) pixel.getBlue());
        }
    return darkest;
}
} // namespace

// The recorder and click counter are fixture members shared by all cases of a test, so each loop
// resets them before reading the next button.
class ButtonTest : public ControlTest
{
protected:
    /** A visible button read from the skin text, with a recording listener. */
    std::unique_ptr<GFXButton> readButton (const char* skin)
    {
        // The name is given first; the skin text is then read against the fixture's parameters and
        // events map.
        auto button = std::make_unique<GFXButton> ("OptionsButton");
        button->loadFromXml (*xml (skin), parameters, events, nullptr);
        // A fixed 20x20 size is set after loading, so the point (5, 5) the tests click is inside
        // whatever size the skin gave.
        button->setSize (20, 20);
        button->setVisible (true);
        // The recorder hears the controller's events as "event <id>" strings; the counter hears
        // the toolkit's own click notifications.
        button->addListener (&recorder);
        button->addListener (&clickCounter);
        return button;
    }

    RecordingListener recorder;
    ClickCounter clickCounter;
};

// Each case pairs a skin's actions with the events expected for a plain click and a Ctrl click,
// and with the tooltips shown without and with Ctrl. Options maps to event 1000 and About to 1001
// in the fixture's events map.
TEST_F (ButtonTest, ClicksRaiseTheirEventAndTooltipsFollowCtrl)
{
    struct Case
    {
        const char* actions;
        const char* ownerTooltip;
        const char* plainClick; // event heard, or "" for none
        // Same form as plainClick, for a click with Ctrl held.
        const char* ctrlClick;
        const char* plainTooltip;
        // In the second case this is still Options, although a Ctrl click raises nothing: the
        // tooltip falls back to the plain action where the click does not.
        const char* ctrlTooltip;
    };
    const Case cases[] = {
        { "<action type='onClick' event='Options'/><action type='onClickWithCtrl' event='About'/>", "",
          "event 1000", "event 1001", "Options", "About" },
        // No fall-back to the plain action with Ctrl held.
        { "<action type='onClick' event='Options'/>", "", "event 1000", "", "Options", "Options" },
        { "<action type='onClickWithCtrl' event='About'/>", "", "", "event 1001", "", "About" },
        // Types are compared exactly; without actions the owner's tooltip stays.
        { "<action type='onclick' event='Options'/><action type='onClickWithControl' event='About'/>", "Mine",
          "", "", "Mine", "Mine" },
        { "", "Mine", "", "", "Mine", "Mine" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.actions);
        // An empty actions string gives "<Button><actions></actions></Button>", a skin with no
        // actions at all.
        const auto skin = juce::String ("<Button><actions>") + c.actions + "</actions></Button>";
        // The listeners outlive each button, so both are reset before the next case is read.
        recorder.calls.clear();
        clickCounter.clicks = 0;
        auto button = readButton (skin.toRawUTF8());
        // Set after loading; where no action type matches, this is the text both tooltip checks
        // expect.
        button->setTooltip (c.ownerTooltip);

        widgets::click (*button, { 5.0f, 5.0f });
        EXPECT_EQ (recorder.calls.joinIntoString (","), c.plainClick);
        // Cleared between the clicks, so the Ctrl expectation sees only the second click's event.
        recorder.calls.clear();
        widgets::click (*button, { 5.0f, 5.0f }, ctrlKey);
        EXPECT_EQ (recorder.calls.joinIntoString (","), c.ctrlClick);
        // The toolkit's own listeners hear every click, event or not.
        EXPECT_EQ (clickCounter.clicks, 2);

        // A plain mouseEnter takes the plain tooltip, and modifierKeysChanged swaps it while the
        // pointer stays over the button. A mouseEnter that already carries Ctrl picks the Ctrl
        // tooltip at once.
        button->mouseEnter (widgets::makeMouseEvent (*button, { 5.0f, 5.0f }));
        EXPECT_EQ (button->getTooltip(), c.plainTooltip);
        button->modifierKeysChanged (ctrlKey);
        EXPECT_EQ (button->getTooltip(), c.ctrlTooltip);
        button->modifierKeysChanged (noKeys);
        EXPECT_EQ (button->getTooltip(), c.plainTooltip);
        button->mouseEnter (widgets::makeMouseEvent (*button, { 5.0f, 5.0f }, ctrlKey));
        EXPECT_EQ (button->getTooltip(), c.ctrlTooltip);
    }
}

// When raisedOnPress is set, the event is recorded on mouseDown; otherwise it is recorded only on
// mouseUp. Either way the whole click yields exactly one "event 1000".
TEST_F (ButtonTest, ClickEventChoosesPressOrRelease)
{
    struct Case
    {
        const char* skin;
        bool raisedOnPress;
    };
    // Attribute names match in any case, but the value is compared exactly, so "onpress" falls
    // back to release, as does a missing attribute.
    const Case cases[] = {
        { "<Button clickEvent='onPress'>", true },
        { "<Button CLICKEVENT='onPress'>", true },
        { "<Button clickEvent='onRelease'>", false },
        { "<Button>", false },
        { "<Button clickEvent='onpress'>", false },
        // A derived control's own tag skips the button's attributes.
        { "<ToggleButton clickEvent='onPress'>", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.skin);
        // Extracts the element name to close the skin. For "<Button clickEvent='onPress'>" the
        // text after '<' is cut at the space, giving "Button". For "<Button>" the space cut leaves
        // "Button>", and the '>' cut gives "Button".
        const auto tag = juce::String (c.skin).fromFirstOccurrenceOf ("<", false, false).upToFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (">", false, false);
        const auto skin = juce::String (c.skin) + "<actions><action type='onClick' event='Options'/></actions></" + tag + ">";
        recorder.calls.clear();
        auto button = readButton (skin.toRawUTF8());

        // Calling through a juce::Component reference dispatches to whatever override of these
        // virtuals the button has.
        juce::Component& component = *button;
        // mouseDown carries the left-button modifier of a real press; mouseUp carries none, as
        // after the release.
        const auto down = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        component.mouseDown (widgets::makeMouseEvent (component, { 5.0f, 5.0f }, down));
        EXPECT_EQ (recorder.calls.size(), c.raisedOnPress ? 1 : 0);
        component.mouseUp (widgets::makeMouseEvent (component, { 5.0f, 5.0f }));
        // A press-raised event is not raised again on release, so the total stays at one.
        EXPECT_EQ (recorder.calls, juce::StringArray ("event 1000"));
    }
}

// Only the exact value "yes" turns repeating on, with a 1000 ms initial delay and a 100 ms repeat
// delay. "no" gives 0 and 0, which differs from the toolkit's -1 left by a missing attribute.
TEST_F (ButtonTest, AutorepeatSetsTheToolkitRepeatTimings)
{
    struct Case
    {
        const char* skin;
        GFXButton::RepeatSpeed expected;
    };
    const Case cases[] = {
        { "<Button autorepeat='yes'/>", { 1000, 100, -1 } },
        { "<Button AutoRepeat='yes'/>", { 1000, 100, -1 } },
        { "<Button autorepeat='no'/>", { 0, 0, -1 } },
        // The toolkit's default: no repeat at all.
        { "<Button/>", { -1, 0, -1 } },
        { "<Button autorepeat='Yes'/>", { -1, 0, -1 } },
        { "<ToggleButton autorepeat='yes'/>", { -1, 0, -1 } },
    };
    for (const auto& c : cases)
    {
        auto button = readButton (c.skin);
        const auto speed = button->getRepeatSpeed();
        EXPECT_EQ (speed.initialDelayMs, c.expected.initialDelayMs) << c.skin;
        EXPECT_EQ (speed.repeatDelayMs, c.expected.repeatDelayMs) << c.skin;
        EXPECT_EQ (speed.minimumDelayMs, c.expected.minimumDelayMs) << c.skin;
    }
}

// An empty name gives 18x18, not the 8 wide that the name-width-plus-8 formula would give.
TEST_F (ButtonTest, ConstructorSizesForTheNameAndTheSkinReplacesIt)
{
    EXPECT_EQ (GFXButton ({}).getBounds(), juce::Rectangle<int> (0, 0, 18, 18));

    const juce::String name ("Store current preset");
    // Truncated like the button's own width: a measured width of 101.7 would give 101, and a
    // button 109 wide.
    const int nameWidth = (int) juce::Font (12.0f).getStringWidthFloat (name);
    EXPECT_EQ (GFXButton (name).getBounds(), juce::Rectangle<int> (0, 0, nameWidth + 8, 18));

    GFXButton skinned (name);
    // The skin's size and pos replace the constructor's bounds entirely, position included.
    skinned.loadFromXml (*xml ("<Button><size width='30' height='12'/><pos left='7' top='9'/></Button>"), parameters,
                         events, nullptr);
    EXPECT_EQ (skinned.getBounds(), juce::Rectangle<int> (7, 9, 30, 12));
}

// Frame 1 shows only in the down state; hover keeps frame 0. The corners (0, 0) and (11, 7) both
// lie in one 12x8 frame, so the whole visible area comes from a single frame.
TEST_F (ButtonTest, StripShowsFrameOneOnlyWhileOverAndDown)
{
    const juce::Colour released (0xFF2040C0), pressed (0xFFC04020);
    GFXButton button ("B");
    // Declared as 2 frames in a 12x16 image, so each frame is 12x8, which matches the size set
    // next.
    button.setImage (twoFrameStrip (12, 8, released, pressed), 2);
    button.setSize (12, 8);

    struct Case
    {
        juce::Button::ButtonState state;
        juce::Colour expected;
    };
    const Case cases[] = {
        { juce::Button::buttonNormal, released },
        { juce::Button::buttonOver, released },
        { juce::Button::buttonDown, pressed },
    };
    for (const auto& c : cases)
    {
        button.setState (c.state);
        const auto image = widgets::paintToImage (button);
        EXPECT_EQ (image.getPixelAt (0, 0), c.expected) << (int) c.state;
        EXPECT_EQ (image.getPixelAt (11, 7), c.expected) << (int) c.state;
    }
}

// With no image the button paints a fallback fill inside a black outline. The fill is lighter
// while released or hovered and darker while down, and the outline is checked at opposite corners.
TEST_F (ButtonTest, FallbackFillsWithTruncatedGreysAndOutlinesInBlack)
{
    GFXButton button ({});
    button.setSize (20, 20);

    struct Case
    {
        juce::Button::ButtonState state;
        juce::uint32 fill;
    };
    const Case cases[] = {
        { juce::Button::buttonNormal, 0xFFE5E5E5 },
        { juce::Button::buttonOver, 0xFFE5E5E5 },
        { juce::Button::buttonDown, 0xFF666666 },
    };
    for (const auto& c : cases)
    {
        button.setState (c.state);
        const auto image = widgets::paintToImage (button);
        // (10, 10) is the middle of the 20x20 button, away from the outline; the empty name puts
        // no text there.
        EXPECT_EQ (image.getPixelAt (10, 10).getARGB(), c.fill) << (int) c.state;
        EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), 0xFF000000);
        EXPECT_EQ (image.getPixelAt (19, 19).getARGB(), 0xFF000000);
    }
}

// The button's own enabled flag stays true, so the grey name comes from following the disabled
// parent's state.
TEST_F (ButtonTest, FallbackNameTurnsGreyWhenAParentIsDisabled)
{
    juce::Component parent;
    GFXButton button ("MWM");
    // Made visible in the parent and kept at its constructor size, which fits the name.
    parent.addAndMakeVisible (button);

    // Below 0x60 means the enabled name is drawn dark somewhere inside the border that
    // darkestInside skips.
    EXPECT_LT (darkestInside (widgets::paintToImage (button)), 0x60);

    parent.setEnabled (false);
    const int darkest = darkestInside (widgets::paintToImage (button));
    // At least 0x7E shows the name turned grey when the parent was disabled.
    EXPECT_GE (darkest, 0x7E);
    EXPECT_LT (darkest, 0xE0); // still drawn
}

//==============================================================================
namespace
{
// Six distinct colours, one per slice and state, so each sampled pixel tells which slice was
// drawn.
const juce::Colour releasedLeft (0xFFD02020), releasedMiddle (0xFF20A020), releasedRight (0xFF2020D0);
const juce::Colour pressedLeft (0xFFD0D020), pressedMiddle (0xFF20D0D0), pressedRight (0xFFD020D0);

/** Seven slices: caps of the given sizes, a middle 4 wide that the button
    stretches, an overlay whose top row is white. */
void giveSlices (TextButtonEx& button, juce::Point<int> leftSize, juce::Point<int> rightSize, int height)
{
    // Created cleared, so every row but the top one is transparent and the middle shows through
    // below it.
    juce::Image overlay (juce::Image::ARGB, 4, height, true);
    overlay.clear ({ 0, 0, 4, 1 }, juce::Colours::white);
    // The arguments run released left, middle and right, then pressed left, middle and right, then
    // the overlay. The caps take leftSize and rightSize; the middles and the overlay take height.
    button.setImages (solidImage (leftSize.x, leftSize.y, releasedLeft), solidImage (4, height, releasedMiddle),
                      solidImage (rightSize.x, rightSize.y, releasedRight), solidImage (leftSize.x, leftSize.y, pressedLeft),
                      solidImage (4, height, pressedMiddle), solidImage (rightSize.x, rightSize.y, pressedRight), overlay);
}

/** A label whose width in the button's font has a fraction of at least a
    half, so rounding and truncation differ. */
juce::String textWithLargeFraction (const juce::Font& font)
{
    // Returns the first label whose width has a fraction of at least 0.5, e.g. 31.6, which rounds
    // to 32 but truncates to 31. Returns an empty string when none qualifies, which the caller
    // asserts against.
    for (auto text : { "Load", "Save", "Cancel", "Apply", "Browse", "Store preset", "OK", "Yes", "No", "Close" })
    {
        const float width = font.getStringWidthFloat (text);
        if (width - std::floor (width) >= 0.5f)
            return text;
    }
    return {};
}
} // namespace

TEST_F (ButtonTest, TextButtonIsCapsPlusTruncatedTextWidthByCapHeight)
{
    const auto text = textWithLargeFraction (juce::Font (14.0f));
    ASSERT_TRUE (text.isNotEmpty());
    const int textWidth = (int) juce::Font (14.0f).getStringWidthFloat (text);

    // Style 1 with no look and feel attached; the text is measured in a 14-point font at
    // construction.
    TextButtonEx button (text, 1);
    EXPECT_EQ (button.getTextWidth(), textWidth);
    // Before any slices: caps 10 wide, 20 high.
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (0, 0, 10 + textWidth + 10, 20));

    struct Case
    {
        juce::Point<int> left, right;
        juce::Point<int> expectedSize; // beyond the text width
    };
    const Case cases[] = {
        { { 10, 20 }, { 10, 20 }, { 20, 20 } },
        { { 15, 28 }, { 14, 28 }, { 29, 28 } },
        // The left cap alone gives the height.
        { { 15, 32 }, { 14, 20 }, { 29, 32 } },
    };
    for (const auto& c : cases)
    {
        // The position is reset before each set of slices, to show that setImages resizes but
        // keeps the top-left corner.
        button.setTopLeftPosition (3, 4);
        // For caps 15 and 14 wide, the width beyond the text is 29; the middle and overlay take
        // the left cap's height.
        giveSlices (button, c.left, c.right, c.left.y);
        EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (3, 4, c.expectedSize.x + textWidth, c.expectedSize.y))
            << c.left.x << "x" << c.left.y;
    }
}

// With this look and feel attached, the button uses its radio-button title font and the slices for
// its style. Styles 0 and 1 give caps 30 wide and 28 high; style 2 gives 29 wide and 32 high.
TEST_F (ButtonTest, TextButtonTakesTheFrameworkFontAndItsStyleSlices)
{
    DefaultLookAndFeel lookAndFeel;
    struct Case
    {
        int style;
        juce::Point<int> expectedSize; // beyond the text width
    };
    const Case cases[] = {
        { 0, { 30, 28 } },
        { 1, { 30, 28 } },
        { 2, { 29, 32 } },
        // The look and feel ignores other styles: the default caps stay.
        { 3, { 20, 20 } },
        { -1, { 20, 20 } },
    };
    for (const auto& c : cases)
    {
        TextButtonEx button ("Store preset", c.style);
        button.setLookAndFeel (&lookAndFeel);
        // The font changes as soon as the look and feel is attached, and the text width is
        // measured again in that font.
        EXPECT_EQ (button.getFont(), lookAndFeel.getRadioButtonsTitleTypeface()) << c.style;
        const int textWidth = (int) button.getFont().getStringWidthFloat ("Store preset");
        EXPECT_EQ (button.getTextWidth(), textWidth) << c.style;
        EXPECT_EQ (button.getWidth(), c.expectedSize.x + textWidth) << c.style;
        EXPECT_EQ (button.getHeight(), c.expectedSize.y) << c.style;
        // Detached in each iteration before the button goes out of scope.
        button.setLookAndFeel (nullptr);
    }

    // Any other look and feel changes nothing.
    juce::LookAndFeel_V4 other;
    // Style 1 under another look and feel keeps its constructor bounds and the 14-point font.
    TextButtonEx plain ("Store preset", 1);
    const auto bounds = plain.getBounds();
    plain.setLookAndFeel (&other);
    EXPECT_EQ (plain.getBounds(), bounds);
    EXPECT_EQ (plain.getFont().getHeight(), 14.0f);
    plain.setLookAndFeel (nullptr);
}

// setButtonText keeps the width; only a look-and-feel change or an explicit fitWidthToText resizes
// the button to its current text.
TEST_F (ButtonTest, TextButtonWidthFollowsTheTextOnlyWhenFittedAgain)
{
    DefaultLookAndFeel lookAndFeel;
    TextButtonEx button ("OK", 1);
    button.setLookAndFeel (&lookAndFeel);
    const int shortWidth = button.getWidth();

    button.setButtonText ("Store current preset");
    EXPECT_EQ (button.getWidth(), shortWidth);

    // Refits the width: 30 is the two caps of style 1 under this look and feel, as the previous
    // test shows.
    button.sendLookAndFeelChange();
    const int longWidth = button.getWidth();
    EXPECT_EQ (longWidth, 30 + (int) button.getFont().getStringWidthFloat ("Store current preset"));
    EXPECT_GT (longWidth, shortWidth);

    button.setButtonText ("OK");
    // Refitting after the text is shortened returns the button to the width it had for "OK".
    button.fitWidthToText();
    EXPECT_EQ (button.getWidth(), shortWidth);
    button.setLookAndFeel (nullptr);
}

// A disabled button draws the same released slices at alpha 128; hovered and normal look the same,
// and down swaps in the pressed slices.
TEST_F (ButtonTest, TextButtonDrawsItsSlicesAndHalfOpaqueWhenDisabled)
{
    struct Case
    {
        juce::Button::ButtonState state;
        bool enabled;
        juce::Colour left, middle, right;
        int alpha;
    };
    const Case cases[] = {
        { juce::Button::buttonNormal, true, releasedLeft, releasedMiddle, releasedRight, 255 },
        // Hovering does not change a text button.
        { juce::Button::buttonOver, true, releasedLeft, releasedMiddle, releasedRight, 255 },
        { juce::Button::buttonDown, true, pressedLeft, pressedMiddle, pressedRight, 255 },
        { juce::Button::buttonNormal, false, releasedLeft, releasedMiddle, releasedRight, 128 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.state) + (c.enabled ? " enabled" : " disabled"));
        TextButtonEx button ("Load", 1);
        // 10x20 caps with a 20-high middle, so the middle runs from x = 10 up to rightCap.
        giveSlices (button, { 10, 20 }, { 10, 20 }, 20);
        button.setEnabled (c.enabled);
        button.setState (c.state);
        // The first column of the right cap; e.g. a text width of 26 puts it at x = 36.
        const int rightCap = 10 + button.getTextWidth();

        const auto image = widgets::paintToImage (button);
        // Compares within a tolerance against the expected colour at the case's alpha, so the
        // disabled case checks the opacity as well as which slice was drawn.
        const auto expect = [&image, &c] (int x, int y, juce::Colour colour) {
            EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (x, y), colour.withAlpha ((juce::uint8) c.alpha)))
                << x << "," << y << " " << image.getPixelAt (x, y).toDisplayString (true);
        };
        expect (2, 10, c.left);
        expect (11, 1, c.middle); // the stretched middle, above the label
        // The middle's last column proves that the 4-wide middle slice was stretched across the
        // full text width.
        expect (rightCap - 1, 18, c.middle);
        // Two pixels inside the right cap.
        expect (rightCap + 2, 10, c.right);
        expect (12, 0, juce::Colours::white); // the overlay over the middle
        expect (2, 0, c.left); // but not over the caps
    }
}

// Without slices, the button paints the same grey fill and black outline as the image-less
// fallback above.
TEST_F (ButtonTest, TextButtonWithoutSlicesDrawsThePlainButton)
{
    TextButtonEx button ("Load", 1);
    const auto image = widgets::paintToImage (button);
    EXPECT_EQ (image.getPixelAt (1, 1).getARGB(), 0xFFE5E5E5);
    EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), 0xFF000000);
}

// Unlike the skinned button, a text button keeps its owner's tooltip on enter and while Ctrl is
// held.
TEST_F (ButtonTest, TextButtonKeepsItsOwnersTooltip)
{
    TextButtonEx button ("Load", 1);
    button.setTooltip ("Load preset");
    button.mouseEnter (widgets::makeMouseEvent (button, { 2.0f, 2.0f }));
    EXPECT_EQ (button.getTooltip(), "Load preset");
    button.modifierKeysChanged (ctrlKey);
    EXPECT_EQ (button.getTooltip(), "Load preset");
}
