// Push buttons: events and tooltips per modifier, the skin's click and
// repeat attributes, size, film-strip frames and the fallback drawing.

#include "ControlTestSupport.h"

#include "GFXButton.h"

namespace
{
const juce::ModifierKeys noKeys;
const juce::ModifierKeys ctrlKey { juce::ModifierKeys::ctrlModifier };

/** Counts the toolkit's click notifications. */
struct ClickCounter : public juce::Button::Listener
{
    void buttonClicked (juce::Button*) override { ++clicks; }
    int clicks = 0;
};

juce::Image solidImage (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

juce::Image twoFrameStrip (int width, int frameHeight, juce::Colour released, juce::Colour pressed)
{
    auto strip = solidImage (width, 2 * frameHeight, released);
    strip.clear ({ 0, frameHeight, width, frameHeight }, pressed);
    return strip;
}

/** The darkest channel value over the inner area, where the name is drawn. */
int darkestInside (const juce::Image& image)
{
    int darkest = 255;
    for (int y = 2; y < image.getHeight() - 2; ++y)
        for (int x = 2; x < image.getWidth() - 2; ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            darkest = juce::jmin (darkest, (int) pixel.getRed(), (int) pixel.getGreen(), (int) pixel.getBlue());
        }
    return darkest;
}
} // namespace

class ButtonTest : public ControlTest
{
protected:
    /** A visible button read from the skin text, with a recording listener. */
    std::unique_ptr<GFXButton> readButton (const char* skin)
    {
        auto button = std::make_unique<GFXButton> ("OptionsButton");
        button->loadFromXml (*xml (skin), parameters, events, nullptr);
        button->setSize (20, 20);
        button->setVisible (true);
        button->addListener (&recorder);
        button->addListener (&clickCounter);
        return button;
    }

    RecordingListener recorder;
    ClickCounter clickCounter;
};

TEST_F (ButtonTest, ClicksRaiseTheirEventAndTooltipsFollowCtrl)
{
    struct Case
    {
        const char* actions;
        const char* ownerTooltip;
        const char* plainClick; // event heard, or "" for none
        const char* ctrlClick;
        const char* plainTooltip;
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
        const auto skin = juce::String ("<Button><actions>") + c.actions + "</actions></Button>";
        recorder.calls.clear();
        clickCounter.clicks = 0;
        auto button = readButton (skin.toRawUTF8());
        button->setTooltip (c.ownerTooltip);

        widgets::click (*button, { 5.0f, 5.0f });
        EXPECT_EQ (recorder.calls.joinIntoString (","), c.plainClick);
        recorder.calls.clear();
        widgets::click (*button, { 5.0f, 5.0f }, ctrlKey);
        EXPECT_EQ (recorder.calls.joinIntoString (","), c.ctrlClick);
        // The toolkit's own listeners hear every click, event or not.
        EXPECT_EQ (clickCounter.clicks, 2);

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

TEST_F (ButtonTest, ClickEventChoosesPressOrRelease)
{
    struct Case
    {
        const char* skin;
        bool raisedOnPress;
    };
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
        const auto tag = juce::String (c.skin).fromFirstOccurrenceOf ("<", false, false).upToFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (">", false, false);
        const auto skin = juce::String (c.skin) + "<actions><action type='onClick' event='Options'/></actions></" + tag + ">";
        recorder.calls.clear();
        auto button = readButton (skin.toRawUTF8());

        juce::Component& component = *button;
        const auto down = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        component.mouseDown (widgets::makeMouseEvent (component, { 5.0f, 5.0f }, down));
        EXPECT_EQ (recorder.calls.size(), c.raisedOnPress ? 1 : 0);
        component.mouseUp (widgets::makeMouseEvent (component, { 5.0f, 5.0f }));
        EXPECT_EQ (recorder.calls, juce::StringArray ("event 1000"));
    }
}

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

TEST_F (ButtonTest, ConstructorSizesForTheNameAndTheSkinReplacesIt)
{
    EXPECT_EQ (GFXButton ({}).getBounds(), juce::Rectangle<int> (0, 0, 18, 18));

    const juce::String name ("Store current preset");
    const int nameWidth = (int) juce::Font (12.0f).getStringWidthFloat (name);
    EXPECT_EQ (GFXButton (name).getBounds(), juce::Rectangle<int> (0, 0, nameWidth + 8, 18));

    GFXButton skinned (name);
    skinned.loadFromXml (*xml ("<Button><size width='30' height='12'/><pos left='7' top='9'/></Button>"), parameters,
                         events, nullptr);
    EXPECT_EQ (skinned.getBounds(), juce::Rectangle<int> (7, 9, 30, 12));
}

TEST_F (ButtonTest, StripShowsFrameOneOnlyWhileOverAndDown)
{
    const juce::Colour released (0xFF2040C0), pressed (0xFFC04020);
    GFXButton button ("B");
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
        EXPECT_EQ (image.getPixelAt (10, 10).getARGB(), c.fill) << (int) c.state;
        EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), 0xFF000000);
        EXPECT_EQ (image.getPixelAt (19, 19).getARGB(), 0xFF000000);
    }
}

TEST_F (ButtonTest, FallbackNameTurnsGreyWhenAParentIsDisabled)
{
    juce::Component parent;
    GFXButton button ("MWM");
    parent.addAndMakeVisible (button);

    EXPECT_LT (darkestInside (widgets::paintToImage (button)), 0x60);

    parent.setEnabled (false);
    const int darkest = darkestInside (widgets::paintToImage (button));
    EXPECT_GE (darkest, 0x7E);
    EXPECT_LT (darkest, 0xE0); // still drawn
}
