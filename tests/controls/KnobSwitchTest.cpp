// The knob and the switch: frames chosen from the value, drag gestures
// reported to the parameter and the listeners in order, values shown from
// the parameter without being written back, the switch's styles.

#include "ColourStrip.h"
#include "ControlTestSupport.h"

#include "GFXKnob.h"
#include "GFXSwitch.h"
#include "GreyLevel.h"

namespace
{
/** Writes what the parameter tells its synchronous listeners into a log
    that the control's listener shares, so the two interleave. */
struct ParameterRecorder : public Parameter::Listener
{
    // The recorder adds itself as the parameter's listener when constructed and removes itself
    // when destroyed. It must therefore be destroyed before the parameter it refers to, and the
    // log it holds must outlive it.
    ParameterRecorder (Parameter& parameterToWatch, juce::StringArray& logToFill)
        : parameter (parameterToWatch), log (logToFill)
    {
        parameter.addListener (this);
    }
    ~ParameterRecorder() override { parameter.removeListener (this); }

    void parameterChanged (Parameter* p) override
    {
        // The normalised value is formatted with two decimals, so a write of 0.04 is logged as
        // "parameter 0.04", which matches the expected strings in the tests.
        log.add ("parameter " + juce::String (p->getNormalisedValue(), 2));
    }
    void parameterChangeGestureBegin (Parameter*) override { log.add ("parameter begin"); }
    void parameterChangeGestureEnd (Parameter*) override { log.add ("parameter end"); }

    Parameter& parameter;
    juce::StringArray& log;
};

// A knob skin that links the control to the fixture's "Early Size" parameter.
const char* const linkedToEarlySize = "<Knob><links><link as='connectedTo' param='Early Size'/></links></Knob>";

// A rotary drag of 10 pixels upwards adds 0.04 (250 pixels cover the range).
const std::initializer_list<juce::Point<float>> dragUpTwice = { { 20.0f, 50.0f }, { 20.0f, 40.0f }, { 20.0f, 30.0f } };

/** Dark pixels in rows [firstRow, lastRow] inside the outline. */
int countDarkPixels (const juce::Image& image, int firstRow, int lastRow)
{
    // A pixel counts as dark when its alpha is above 128 and each of its channels is below 80. The
    // first and last columns are skipped, so the outline is not counted.
    constexpr int darkLimit = 80;
    int count = 0;
    for (int y = firstRow; y <= lastRow; ++y)
        for (int x = 1; x < image.getWidth() - 1; ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            const bool opaqueEnough = pixel.getAlpha() > 128;
            if (opaqueEnough && pixel.getRed() < darkLimit && pixel.getGreen() < darkLimit && pixel.getBlue() < darkLimit)
                ++count;
        }
    return count;
}
} // namespace

using KnobTest = ControlTest;
using SwitchTest = ControlTest;

// The expected frame is value x (frames - 1), rounded. With 61 frames, 0.5 gives 30, 0.01 gives
// 0.6, which rounds to 1, and 0.008 gives 0.48, which rounds to 0.
TEST_F (KnobTest, FrameIsTheProportionOfTheRangeRoundedInFloat)
{
    const std::pair<double, int> cases[] = { { 0.0, 0 }, { 0.5, 30 }, { 1.0, 60 }, { 0.01, 1 }, { 0.008, 0 } };
    GFXKnob knob ("Dial");
    colourStrip::attach (knob, knob, 61);
    for (auto [value, frame] : cases)
    {
        knob.setValue (value, juce::dontSendNotification);
        EXPECT_EQ (colourStrip::shownFrame (knob), frame) << value;
    }
}

TEST_F (SwitchTest, FrameIsTheValueRoundedOnAGridOfHalfPercentSteps)
{
    // The requested value snaps to 0.005 steps before the frame is chosen.
    const std::pair<double, int> cases[] = {
        { 0.0, 0 }, { 0.2474, 0 }, { 0.2476, 1 }, { 0.25, 1 }, { 0.5, 1 }, { 0.745, 1 }, { 0.75, 2 }, { 1.0, 2 },
    };
    GFXSwitch control ("Selector");
    colourStrip::attach (control, control, 3);
    for (auto [value, frame] : cases)
    {
        control.setValue (value, juce::dontSendNotification);
        EXPECT_EQ (colourStrip::shownFrame (control), frame) << value;
    }
}

// The style name is matched without regard to case, and the default is RotaryVerticalDrag. The
// two-skin cases show that an unknown or missing style keeps whatever style was read before it. A
// later 'rOTARY' still replaces 'vertical'.
TEST_F (SwitchTest, StyleAttributeMatchesTheThreeNamesInAnyCase)
{
    struct Case
    {
        std::vector<const char*> skins; // read in turn by one switch
        juce::Slider::SliderStyle expected;
    };
    const Case cases[] = {
        { {}, juce::Slider::RotaryVerticalDrag },
        { { "<Switch style='horizontal'/>" }, juce::Slider::LinearHorizontal },
        { { "<Switch STYLE='HORIZONTAL'/>" }, juce::Slider::LinearHorizontal },
        { { "<Switch style='Vertical'/>" }, juce::Slider::LinearVertical },
        { { "<Switch style='diagonal'/>" }, juce::Slider::RotaryVerticalDrag },
        { { "<Switch/>" }, juce::Slider::RotaryVerticalDrag },
        { { "<Switch style='vertical'/>", "<Switch style='rOTARY'/>" }, juce::Slider::RotaryVerticalDrag },
        { { "<Switch style='Horizontal'/>", "<Switch style='diagonal'/>" }, juce::Slider::LinearHorizontal },
        { { "<Switch style='Horizontal'/>", "<Switch/>" }, juce::Slider::LinearHorizontal },
    };
    for (const auto& c : cases)
    {
        GFXSwitch control ("Selector");
        for (auto* skin : c.skins)
            control.loadFromXml (*xml (skin), parameters, events, nullptr);
        // On failure the message names the last skin read, or "constructed" when no skin was read.
        EXPECT_EQ (control.getSliderStyle(), c.expected) << (c.skins.empty() ? "constructed" : c.skins.back());
    }
}

// What the knob and the switch share.
template <typename Control>
using SliderControlTest = ControlTest;
using SliderControls = ::testing::Types<GFXKnob, GFXSwitch>;
// Each typed test runs once for GFXKnob and once for GFXSwitch. Fixture members are reached
// through this-> because the base class is dependent.
TYPED_TEST_SUITE (SliderControlTest, SliderControls);

// The expected log is fully ordered. The parameter's begin comes before the control's begin. Each
// parameter write comes before the matching "value". The parameter's end comes before "end". Two
// moves of 10 pixels add 0.04 each, ending at 0.08.
TYPED_TEST (SliderControlTest, ADragOfALinkedControlBracketsEachWriteInGestures)
{
    TypeParam control ("Dial");
    control.loadFromXml (*this->xml (linkedToEarlySize), this->parameters, this->events, nullptr);
    RecordingListener listener;
    control.addListener (&listener);
    // The recorder writes into the listener's own log, so the two streams interleave in the order
    // the calls actually happen.
    ParameterRecorder recorder (this->parameter ("Early Size"), listener.calls);

    widgets::dragThrough (control, dragUpTwice);

    EXPECT_EQ (listener.calls, juce::StringArray ({ "parameter begin", "begin", "parameter 0.04", "value",
                                                     "parameter 0.08", "value", "parameter end", "end" }));
    EXPECT_FLOAT_EQ (this->parameter ("Early Size").getNormalisedValue(), 0.08f);
}

// A drag of 50 pixels up adds 0.2 of the range. With 61 frames, 0.2 x 60 gives frame 12. Because
// no parameter is linked, the listener must hear nothing.
TYPED_TEST (SliderControlTest, AnUnlinkedControlDraggedChangesOnlyItsPicture)
{
    TypeParam control ("Dial");
    colourStrip::attach (control, control, 61);
    RecordingListener listener;
    control.addListener (&listener);

    // 50 pixels up: 0.2 of the range.
    widgets::dragThrough (control, { { 3.0f, 60.0f }, { 3.0f, 10.0f } });

    EXPECT_EQ (colourStrip::shownFrame (control), 12);
    EXPECT_TRUE (listener.calls.isEmpty()) << listener.calls.joinIntoString (", ").toStdString();
}

TYPED_TEST (SliderControlTest, AHostChangeMovesTheControlWithoutReportOrWriteBack)
{
    TypeParam control ("Dial");
    control.loadFromXml (*this->xml (linkedToEarlySize), this->parameters, this->events, nullptr);
    colourStrip::attach (control, control, 61);
    RecordingListener listener;
    control.addListener (&listener);
    juce::StringArray parameterLog;
    ParameterRecorder recorder (this->parameter ("Early Size"), parameterLog);

    // Messages are pumped before the checks, so an update sent through the message loop has
    // reached the control. Frame 30 is 0.5 x 60.
    this->parameter ("Early Size").setNormalisedValue (0.5f, true);
    widgets::pumpMessages();

    EXPECT_EQ (colourStrip::shownFrame (control), 30);
    EXPECT_TRUE (listener.calls.isEmpty()) << listener.calls.joinIntoString (", ").toStdString();
    // The log holds only the host's own write, which shows the control did not write the value
    // back.
    EXPECT_EQ (parameterLog, juce::StringArray ("parameter 0.50"));
}

TYPED_TEST (SliderControlTest, ADisabledControlOrOneInADisabledParentShowsFrameZero)
{
    for (bool disableParent : { false, true })
    {
        // The parent is declared before the control, so the control is destroyed first on each
        // pass of the loop.
        juce::Component parent;
        TypeParam control ("Dial");
        parent.addAndMakeVisible (control);
        colourStrip::attach (control, control, 3);
        control.setValue (1.0, juce::dontSendNotification);
        ASSERT_EQ (colourStrip::shownFrame (control), 2);

        (disableParent ? static_cast<juce::Component&> (parent) : control).setEnabled (false);
        EXPECT_EQ (colourStrip::shownFrame (control), 0) << (disableParent ? "parent" : "itself");
    }
}

// The strip has 3 frames, but a declared count of 1, 0 or -2 keeps frame 0 for every value.
TYPED_TEST (SliderControlTest, AStripDeclaredWithFewerThanTwoFramesShowsItsOnlyFrame)
{
    for (int declaredFrames : { 1, 0, -2 })
    {
        TypeParam control ("Dial");
        colourStrip::attach (control, control, 3, declaredFrames);
        for (double value : { 0.0, 0.5, 1.0 })
        {
            control.setValue (value, juce::dontSendNotification);
            EXPECT_EQ (colourStrip::shownFrame (control), 0) << declaredFrames << " frames at " << value;
        }
    }
}

// Value 1.0 with 3 frames shows frame 2. The off phase of blinking must not change that. Blinking
// is stopped before the control is destroyed.
TYPED_TEST (SliderControlTest, BlinkingLeavesThePictureAlone)
{
    TypeParam control ("Dial");
    colourStrip::attach (control, control, 3);
    control.setValue (1.0, juce::dontSendNotification);
    control.startBlinking();
    control.toggleBlinkState();
    ASSERT_TRUE (control.isInBlinkOffPhase());
    EXPECT_EQ (colourStrip::shownFrame (control), 2);
    control.stopBlinking();
}

// The skin's size and pos together give the bounds (5, 7, 40, 90).
TYPED_TEST (SliderControlTest, SkinGeometryPlacesTheControl)
{
    TypeParam control ("Dial");
    control.loadFromXml (*this->xml ("<Knob><size width='40' height='90'/><pos left='5' top='7'/></Knob>"),
                         this->parameters, this->events, nullptr);
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (5, 7, 40, 90));
}

// Without a strip, both corners are the 0.7 grey (0xB2). Rows 1 to 8 must contain dark pixels.
// Rows height - 8 to height - 2 contain dark pixels only when a parameter is linked.
TYPED_TEST (SliderControlTest, WithoutAStripTheValueSitsAtTheTopAndTheParameterNameAtTheBottom)
{
    // The slider's own drawing stays clear of the top and bottom ten rows.
    constexpr int width = 120, height = 90;
    const char* const skins[] = { "<Knob><size width='120' height='90'/></Knob>",
                                  "<Knob><links><link as='connectedTo' param='Late Size'/></links>"
                                  "<size width='120' height='90'/></Knob>" };
    for (auto* skin : skins)
    {
        TypeParam control ("Dial");
        control.loadFromXml (*this->xml (skin), this->parameters, this->events, nullptr);
        const bool linked = control.getLinkedParameter() != nullptr;
        const auto image = widgets::paintToImage (control);

        EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), greyLevelArgb (0.7f));
        EXPECT_EQ (image.getPixelAt (width - 1, height - 1).getARGB(), greyLevelArgb (0.7f));
        EXPECT_GT (countDarkPixels (image, 1, 8), 0) << skin;
        if (linked)
            EXPECT_GT (countDarkPixels (image, height - 8, height - 2), 0) << skin;
        else
            EXPECT_EQ (countDarkPixels (image, height - 8, height - 2), 0) << skin;
    }
}
