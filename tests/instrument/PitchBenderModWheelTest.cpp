// The spring-loaded knobs: their ranges, the centre or first frame after a
// drag ends, the return reaching the parameter on a later turn of the
// message loop after the gesture's end, the pitch bender's -1..1 travel
// converted to and from the parameter's normalised 0..1, and a wheel notch
// writing one value without springing back.

#include "ColourStrip.h"
#include "ControlTestSupport.h"

#include "ModWheel.h"
#include "PitchBender.h"

namespace
{
// Five frames give indices 0..4, so a value in the middle of a knob's range (0.0 for the bender)
// shows frame 2.
constexpr int stripFrames = 5;
constexpr int centreFrame = 2;
constexpr float pressY = 150.0f;
// A rotary drag covers the slider's range in 250 pixels.
constexpr float dragPixels = 100.0f;

// Links a knob to the "Late Size" parameter, so its moves reach that parameter and the parameter's
// changes come back to the knob.
const char* const linkedToLateSize = "<Knob><links><link as='connectedTo' param='Late Size'/></links></Knob>";

/** Presses, drags upwards, and returns the value while the mouse is still down. */
double dragUp (GFXKnob& knob, float pixels)
{
    // A rotary drag covers a knob's whole range in 250 pixels, so 100 pixels on the bender's span
    // of 2 gives 100 / 250 * 2 = 0.8. Negative pixels drag downwards.
    const juce::Point<float> start { 5.0f, pressY };
    const auto down = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    // The press opens the gesture, so the drag is reported between "begin" and "end".
    knob.mouseDown (widgets::makeMouseEvent (knob, start, down, start));
    knob.mouseDrag (widgets::makeMouseEvent (knob, start.translated (0.0f, -pixels), down, start, 1, true));
    // Read before release because the bender and the wheel leave this value once the mouse comes
    // up.
    return knob.getValue();
}

void release (GFXKnob& knob, float pixels)
{
    const juce::Point<float> start { 5.0f, pressY };
    // Released with no buttons held, at the point where the drag ended, so the release adds no
    // movement of its own.
    knob.mouseUp (widgets::makeMouseEvent (knob, start.translated (0.0f, -pixels), {}, start, 1, true));
}
} // namespace

using SpringKnobTest = ControlTest;

TEST_F (SpringKnobTest, RangesAndRestValues)
{
    PitchBender bender ("Bend");
    ModWheel wheel ("Wheel");
    EXPECT_EQ (bender.getMinimum(), -1.0);
    EXPECT_EQ (bender.getMaximum(), 1.0);
    // An interval of 0 lets the bender take any value in -1..1.
    EXPECT_EQ (bender.getInterval(), 0.0);
    EXPECT_EQ (bender.getValue(), 0.0);
    EXPECT_EQ (wheel.getMinimum(), 0.0);
    EXPECT_EQ (wheel.getMaximum(), 1.0);
    EXPECT_EQ (wheel.getValue(), 0.0);

    colourStrip::attach (bender, bender, stripFrames);
    colourStrip::attach (wheel, wheel, stripFrames);
    // Each knob shows the frame of its rest value: the bender's 0.0 is halfway (frame 2), the
    // wheel's 0.0 is the first frame.
    EXPECT_EQ (colourStrip::shownFrame (bender), centreFrame);
    EXPECT_EQ (colourStrip::shownFrame (wheel), 0);
}

TEST_F (SpringKnobTest, PitchBenderSpringsBackAfterTheGestureEnds)
{
    PitchBender bender ("Bend");
    bender.loadFromXml (*xml (linkedToLateSize), parameters, events, nullptr);
    colourStrip::attach (bender, bender, stripFrames);
    // Records "begin", "value" and "end" in the order the knob reports them.
    RecordingListener listener;
    bender.addListener (&listener);
    auto& lateSize = parameter ("Late Size");

    const double held = dragUp (bender, dragPixels);
    EXPECT_NEAR (held, 0.8, 1e-6);
    // 0.8 of -1..1 lies at 0.9 of the bender's travel.
    EXPECT_NEAR (lateSize.getNormalisedValue(), 0.9f, 1e-6f);
    // 0.9 of the travel times 4 frame steps is 3.6, shown as frame 4.
    EXPECT_EQ (colourStrip::shownFrame (bender), 4);

    release (bender, dragPixels);
    // The knob and its strip return to the centre at once, but until the message loop runs, the
    // listener has seen only the drag's value and "Late Size" still holds 0.9.
    EXPECT_EQ (bender.getValue(), 0.0);
    EXPECT_EQ (colourStrip::shownFrame (bender), centreFrame);
    EXPECT_EQ (listener.calls.joinIntoString (" "), "begin value end");
    EXPECT_NEAR (lateSize.getNormalisedValue(), 0.9f, 1e-6f);

    // The return to centre reaches listeners and the parameter only here, as one extra "value"
    // after "end".
    widgets::pumpMessages();
    EXPECT_EQ (listener.calls.joinIntoString (" "), "begin value end value");
    EXPECT_EQ (lateSize.getNormalisedValue(), 0.5f); // the centre
}

TEST_F (SpringKnobTest, PitchBenderUsesTheWholeParameterRangeBothWays)
{
    PitchBender bender ("Bend");
    bender.loadFromXml (*xml (linkedToLateSize), parameters, events, nullptr);
    colourStrip::attach (bender, bender, stripFrames);
    auto& lateSize = parameter ("Late Size");

    // Below the centre the bender writes the lower half, never below 0.
    EXPECT_NEAR (dragUp (bender, -dragPixels), -0.8, 1e-6);
    // (-0.8 + 1) / 2 = 0.1 of the parameter's range.
    EXPECT_NEAR (lateSize.getNormalisedValue(), 0.1f, 1e-6f);
    release (bender, -dragPixels);
    widgets::pumpMessages();
    EXPECT_EQ (bender.getValue(), 0.0);

    // A host value shows at the same proportion of the bender's travel.
    struct Case
    {
        float normalised;
        double shown;
        int frame;
    };
    // A normalised n shows as -1 + 2n, at frame 4n: 0.25 gives -0.5 and frame 1.
    const Case cases[] = { { 0.0f, -1.0, 0 }, { 0.25f, -0.5, 1 }, { 0.5f, 0.0, centreFrame }, { 1.0f, 1.0, 4 } };
    for (const auto& c : cases)
    {
        lateSize.setNormalisedValue (c.normalised, true);
        // Parameter changes reach the knob only through the message loop.
        widgets::pumpMessages();
        EXPECT_NEAR (bender.getValue(), c.shown, 1e-6) << c.normalised;
        EXPECT_EQ (colourStrip::shownFrame (bender), c.frame) << c.normalised;
    }
}

TEST_F (SpringKnobTest, AWheelNotchWritesOneValueAndStays)
{
    // Locals are destroyed in reverse order, so declaring these before the knobs makes them the
    // last to go.
    RecordingListener listeners[2]; // outlive the knobs
    PitchBender bender ("Bend");
    ModWheel wheel ("Wheel");
    for (GFXKnob* knob : { (GFXKnob*) &bender, (GFXKnob*) &wheel })
    {
        SCOPED_TRACE (knob->getName());
        knob->loadFromXml (*xml (linkedToLateSize), parameters, events, nullptr);
        auto& lateSize = parameter ("Late Size");
        // Starts the bender at 0.5 of the parameter (its centre, 0.0) and the wheel at 0.0, so
        // both knobs start from 0.0.
        lateSize.setNormalisedValue (knob == &bender ? 0.5f : 0.0f, true);
        widgets::pumpMessages();
        auto& listener = listeners[knob == &bender ? 0 : 1];
        knob->addListener (&listener);

        juce::MouseWheelDetails notch {};
        notch.deltaY = 1.0f;
        knob->mouseWheelMove (widgets::makeMouseEvent (*knob, { 5.0f, 5.0f }), notch);
        widgets::pumpMessages();
        const double moved = knob->getValue();
        EXPECT_GT (moved, 0.0); // both rest at 0.0
        // A notch is a whole gesture on its own, and no second "value" follows after pumping, so
        // it does not spring back.
        EXPECT_EQ (listener.calls.joinIntoString (" "), "begin value end");
        // The parameter holds the notch's value as a proportion of the knob's travel.
        EXPECT_NEAR (lateSize.getNormalisedValue(), (float) knob->valueToProportionOfLength (moved), 1e-6f);
    }
}

TEST_F (SpringKnobTest, ModWheelReturnsToItsFirstFrame)
{
    ModWheel wheel ("Wheel");
    wheel.loadFromXml (*xml (linkedToLateSize), parameters, events, nullptr);
    colourStrip::attach (wheel, wheel, stripFrames);
    RecordingListener listener;
    wheel.addListener (&listener);

    // 175 / 250 of the wheel's 0..1 range is 0.7.
    EXPECT_NEAR (dragUp (wheel, 175.0f), 0.7, 1e-6);
    // 0.7 * 4 = 2.8, shown as frame 3.
    EXPECT_EQ (colourStrip::shownFrame (wheel), 3);
    release (wheel, 175.0f);
    widgets::pumpMessages();
    EXPECT_EQ (colourStrip::shownFrame (wheel), 0);
    // The wheel returns to 0.0, and the parameter follows.
    EXPECT_EQ (parameter ("Late Size").getNormalisedValue(), 0.0f);
    EXPECT_EQ (listener.calls.joinIntoString (" "), "begin value end value");
}

TEST_F (SpringKnobTest, ADragEndingAtRestSendsNothingMore)
{
    ModWheel wheel ("Wheel");
    wheel.loadFromXml (*xml (linkedToLateSize), parameters, events, nullptr);
    RecordingListener listener;
    wheel.addListener (&listener);
    // A drag of zero pixels leaves the value at rest, so neither the drag nor the release adds a
    // "value".
    dragUp (wheel, 0.0f);
    release (wheel, 0.0f);
    widgets::pumpMessages();
    EXPECT_EQ (listener.calls.joinIntoString (" "), "begin end");
}

TEST_F (SpringKnobTest, ParameterChangesMoveTheKnobsWithoutSpringingBack)
{
    PitchBender bender ("Bend");
    ModWheel wheel ("Wheel");
    for (GFXKnob* knob : { (GFXKnob*) &bender, (GFXKnob*) &wheel })
    {
        knob->loadFromXml (*xml (linkedToLateSize), parameters, events, nullptr);
        colourStrip::attach (*knob, *knob, stripFrames);
    }
    parameter ("Late Size").setNormalisedValue (0.75f, true);
    widgets::pumpMessages();
    // -1 + 2 * 0.75 = 0.5; an outside change moves the knob without a spring-back afterwards.
    EXPECT_EQ (bender.getValue(), 0.5); // 0.75 of -1..1
    EXPECT_EQ (wheel.getValue(), 0.75);
    // 0.75 * 4 = 3.
    EXPECT_EQ (colourStrip::shownFrame (wheel), 3);
}
