// The spring-loaded knobs: their ranges, the centre or first frame after a
// drag ends, the return reaching the parameter on a later turn of the
// message loop after the gesture's end, and the pitch bender's value going
// to the parameter unconverted.

#include "ColourStrip.h"
#include "ControlTestSupport.h"

#include "ModWheel.h"
#include "PitchBender.h"

namespace
{
constexpr int stripFrames = 5;
constexpr int centreFrame = 2;
constexpr float pressY = 150.0f;
// A rotary drag covers the slider's range in 250 pixels.
constexpr float dragPixels = 100.0f;

const char* const linkedToLateSize = "<Knob><links><link as='connectedTo' param='Late Size'/></links></Knob>";

/** Presses, drags upwards, and returns the value while the mouse is still down. */
double dragUp (GFXKnob& knob, float pixels)
{
    const juce::Point<float> start { 5.0f, pressY };
    const auto down = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    knob.mouseDown (widgets::makeMouseEvent (knob, start, down, start));
    knob.mouseDrag (widgets::makeMouseEvent (knob, start.translated (0.0f, -pixels), down, start, 1, true));
    return knob.getValue();
}

void release (GFXKnob& knob, float pixels)
{
    const juce::Point<float> start { 5.0f, pressY };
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
    EXPECT_EQ (bender.getInterval(), 0.0);
    EXPECT_EQ (bender.getValue(), 0.0);
    EXPECT_EQ (wheel.getMinimum(), 0.0);
    EXPECT_EQ (wheel.getMaximum(), 1.0);
    EXPECT_EQ (wheel.getValue(), 0.0);

    colourStrip::attach (bender, bender, stripFrames);
    colourStrip::attach (wheel, wheel, stripFrames);
    EXPECT_EQ (colourStrip::shownFrame (bender), centreFrame);
    EXPECT_EQ (colourStrip::shownFrame (wheel), 0);
}

TEST_F (SpringKnobTest, PitchBenderSpringsBackAfterTheGestureEnds)
{
    PitchBender bender ("Bend");
    bender.loadFromXml (*xml (linkedToLateSize), parameters, events, nullptr);
    colourStrip::attach (bender, bender, stripFrames);
    RecordingListener listener;
    bender.addListener (&listener);
    auto& lateSize = parameter ("Late Size");

    const double held = dragUp (bender, dragPixels);
    EXPECT_NEAR (held, 0.8, 1e-6);
    // Unconverted: the slider's 0.8 is the parameter's normalised value (8 of 0..10), not 0.9.
    EXPECT_NEAR (lateSize.getNormalisedValue(), 0.8f, 1e-6f);
    EXPECT_EQ (colourStrip::shownFrame (bender), 4);

    release (bender, dragPixels);
    EXPECT_EQ (bender.getValue(), 0.0);
    EXPECT_EQ (colourStrip::shownFrame (bender), centreFrame);
    EXPECT_EQ (listener.calls.joinIntoString (" "), "begin value end");
    EXPECT_NEAR (lateSize.getNormalisedValue(), 0.8f, 1e-6f);

    widgets::pumpMessages();
    EXPECT_EQ (listener.calls.joinIntoString (" "), "begin value end value");
    EXPECT_EQ (lateSize.getNormalisedValue(), 0.0f);
}

TEST_F (SpringKnobTest, PitchBenderBelowTheCentreWritesTheNegativeValue)
{
    PitchBender bender ("Bend");
    bender.loadFromXml (*xml (linkedToLateSize), parameters, events, nullptr);
    auto& lateSize = parameter ("Late Size");
    lateSize.setNormalisedValue (0.5f, false);

    // The parameter decides what a normalised value below 0 means: it limits it.
    EXPECT_NEAR (dragUp (bender, -dragPixels), -0.8, 1e-6);
    EXPECT_EQ (lateSize.getNormalisedValue(), 0.0f);
    release (bender, -dragPixels);
    widgets::pumpMessages();
    EXPECT_EQ (bender.getValue(), 0.0);
}

TEST_F (SpringKnobTest, ModWheelReturnsToItsFirstFrame)
{
    ModWheel wheel ("Wheel");
    wheel.loadFromXml (*xml (linkedToLateSize), parameters, events, nullptr);
    colourStrip::attach (wheel, wheel, stripFrames);
    RecordingListener listener;
    wheel.addListener (&listener);

    EXPECT_NEAR (dragUp (wheel, 175.0f), 0.7, 1e-6);
    EXPECT_EQ (colourStrip::shownFrame (wheel), 3);
    release (wheel, 175.0f);
    widgets::pumpMessages();
    EXPECT_EQ (colourStrip::shownFrame (wheel), 0);
    EXPECT_EQ (parameter ("Late Size").getNormalisedValue(), 0.0f);
    EXPECT_EQ (listener.calls.joinIntoString (" "), "begin value end value");
}

TEST_F (SpringKnobTest, ADragEndingAtRestSendsNothingMore)
{
    ModWheel wheel ("Wheel");
    wheel.loadFromXml (*xml (linkedToLateSize), parameters, events, nullptr);
    RecordingListener listener;
    wheel.addListener (&listener);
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
    EXPECT_EQ (bender.getValue(), 0.75);
    EXPECT_EQ (wheel.getValue(), 0.75);
    EXPECT_EQ (colourStrip::shownFrame (wheel), 3);
}
