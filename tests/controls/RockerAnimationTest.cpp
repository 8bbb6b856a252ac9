// The rocker (two halves raising events, pressed frames) and the animation
// (frames from values, the activity light's timer, blinking, fallbacks).

#include "ColourStrip.h"
#include "ControlTestSupport.h"

#include "GFXAnimation.h"
#include "GFXRocker.h"
#include "GreyLevel.h"

namespace
{
// These are the ids the skin's event names resolve to, as the first rocker test checks for each of
// the four half actions.
constexpr int lessEvent = EventsMap::selectPreviousPresetEvent;
constexpr int moreEvent = EventsMap::selectNextPresetEvent;
constexpr int lessCtrlEvent = EventsMap::copyCurrentPresetEvent;
constexpr int moreCtrlEvent = EventsMap::pasteCopiedPresetEvent;

// It also declares an onClick action. The single recorded call per press in the first rocker test
// shows a half press raises only its half's event.
const char* const allActions = "<actions>"
                               "<action type='onLessClick' event='Select previous preset'/>"
                               "<action type='onMoreClick' event='Select next preset'/>"
                               "<action type='onLessClickWithCtrl' event='Copy current preset'/>"
                               "<action type='onMoreClickWithCtrl' event='Paste copied preset'/>"
                               "<action type='onClick' event='Options'/>"
                               "</actions>";

const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);

// A null type leaves out the attribute entirely, which the cases show behaves like the vertical
// layout.
juce::String rockerSkin (const char* type, int width, int height, bool withActions = true)
{
    const auto typeAttribute = type != nullptr ? juce::String (" type='") + type + "'" : juce::String();
    const auto size = "<size width='" + juce::String (width) + "' height='" + juce::String (height) + "'/>";
    // withActions set to false gives a skin with no actions block at all.
    return "<Rocker" + typeAttribute + ">" + (withActions ? allActions : "") + size + "</Rocker>";
}

juce::uint32 grey (float level)
{
    // Expected colours are produced with the same helper, so the exact ARGB comparisons below do
    // not depend on how it rounds.
    return greyLevelArgb (level);
}
} // namespace

using RockerTest = ControlTest;
using AnimationTest = ControlTest;

TEST_F (RockerTest, EachHalfRaisesItsEventAndShowsItsPressedFrameUntilRelease)
{
    struct Case
    {
        const char* type;
        int width, height;
        juce::Point<float> press;
        juce::ModifierKeys modifiers;
        int expectedEvent;
        int pressedFrame;
    };
    // For a vertical 40-pixel rocker, y 19 is in the upper, more half and y 20 in the lower, less
    // half. For a horizontal 30-pixel rocker, x 15 is still in the left, less half and x 16 in the
    // more half.
    const Case cases[] = {
        { nullptr, 20, 40, { 10.0f, 19.0f }, {}, moreEvent, GFXRocker::moreHeld },
        { "vertical", 20, 40, { 10.0f, 20.0f }, {}, lessEvent, GFXRocker::lessHeld },
        { "vertical", 20, 40, { 10.0f, 0.0f }, ctrl, moreCtrlEvent, GFXRocker::moreHeld },
        { "vertical", 20, 40, { 10.0f, 39.0f }, ctrl, lessCtrlEvent, GFXRocker::lessHeld },
        { "horizontal", 30, 20, { 15.0f, 10.0f }, {}, lessEvent, GFXRocker::lessHeld },
        { "horizontal", 30, 20, { 16.0f, 10.0f }, {}, moreEvent, GFXRocker::moreHeld },
        { "horizontal", 30, 20, { 0.0f, 10.0f }, ctrl, lessCtrlEvent, GFXRocker::lessHeld },
        { "horizontal", 30, 20, { 29.0f, 10.0f }, ctrl, moreCtrlEvent, GFXRocker::moreHeld },
        // Only the exact words choose the orientation.
        { "Horizontal", 30, 40, { 0.0f, 10.0f }, {}, moreEvent, GFXRocker::moreHeld },
        { "Horizontal", 30, 40, { 29.0f, 30.0f }, {}, lessEvent, GFXRocker::lessHeld },
    };
    // A fresh rocker and listener are made for each case, so no press state carries from one case
    // to the next.
    for (const auto& c : cases)
    {
        const auto where = juce::String (c.type) + " at " + c.press.toString()
                         + (c.modifiers.isCtrlDown() ? " with ctrl" : "");
        GFXRocker rocker ("Rocker");
        // The skin is read before setSize, and the explicit size then matches the one the skin
        // declares.
        rocker.loadFromXml (*xml (rockerSkin (c.type, c.width, c.height).toRawUTF8()), parameters, events, nullptr);
        RecordingListener listener;
        rocker.addListener (&listener);
        // A three-frame strip is attached, one frame for rest and one for each held half, so the
        // shown frame can be read back.
        colourStrip::attach (rocker, rocker, 3);
        rocker.setSize (c.width, c.height);
        ASSERT_EQ (colourStrip::shownFrame (rocker), GFXRocker::atRest);

        const auto down = c.modifiers.withFlags (juce::ModifierKeys::leftButtonModifier);
        rocker.mouseDown (widgets::makeMouseEvent (rocker, c.press, down, c.press));
        // The event is raised on mouseDown, not on release, and carries the modifier-specific
        // action when ctrl is held.
        EXPECT_EQ (listener.calls, juce::StringArray ("event " + juce::String (c.expectedEvent))) << where;
        EXPECT_EQ (colourStrip::shownFrame (rocker), c.pressedFrame) << where;

        // The release passes no button flag; it returns the rocker to rest without raising a
        // second event.
        rocker.mouseUp (widgets::makeMouseEvent (rocker, c.press, c.modifiers, c.press));
        EXPECT_EQ (colourStrip::shownFrame (rocker), GFXRocker::atRest) << where;
        EXPECT_EQ (listener.calls.size(), 1) << where;
    }
}

TEST_F (RockerTest, APressWithoutAnActionRaisesNothingButShowsTheHalfHeld)
{
    const char* const skins[] = {
        "<Rocker><actions><action type='onMoreClick' event='Select next preset'/></actions></Rocker>",
        "<Rocker/>",
    };
    // The first skin has only the plain more action while the press holds ctrl, and the second has
    // no actions at all. Neither finds a matching action.
    for (auto* skin : skins)
    {
        GFXRocker rocker ("Rocker");
        rocker.loadFromXml (*xml (skin), parameters, events, nullptr);
        RecordingListener listener;
        rocker.addListener (&listener);
        colourStrip::attach (rocker, rocker, 3);
        rocker.setSize (20, 40);

        const juce::Point<float> upper (10.0f, 5.0f);
        const auto down = ctrl.withFlags (juce::ModifierKeys::leftButtonModifier);
        rocker.mouseDown (widgets::makeMouseEvent (rocker, upper, down, upper));
        EXPECT_TRUE (listener.calls.isEmpty()) << skin;
        // The held frame does not depend on an event being raised.
        EXPECT_EQ (colourStrip::shownFrame (rocker), GFXRocker::moreHeld) << skin;
        rocker.mouseUp (widgets::makeMouseEvent (rocker, upper, ctrl, upper));
        EXPECT_EQ (colourStrip::shownFrame (rocker), GFXRocker::atRest) << skin;
    }
}

TEST_F (RockerTest, DraggingOffTheHeldHalfShowsRestAndBackShowsItHeldWithoutEvents)
{
    GFXRocker rocker ("Rocker");
    rocker.loadFromXml (*xml (rockerSkin (nullptr, 20, 40).toRawUTF8()), parameters, events, nullptr);
    RecordingListener listener;
    rocker.addListener (&listener);
    colourStrip::attach (rocker, rocker, 3);
    rocker.setSize (20, 40);

    const juce::Point<float> start (10.0f, 5.0f);
    const auto down = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    rocker.mouseDown (widgets::makeMouseEvent (rocker, start, down, start));

    // Each move is checked in turn from the same press. The frame follows whether the pointer is
    // over the half that was pressed, and moving outside the rocker counts as off.
    const std::pair<juce::Point<float>, int> moves[] = {
        { { 10.0f, 30.0f }, GFXRocker::atRest }, // the other half
        { { 12.0f, 8.0f }, GFXRocker::moreHeld }, // back on the held half
        { { 10.0f, -5.0f }, GFXRocker::atRest }, // outside
        { { 3.0f, 3.0f }, GFXRocker::moreHeld },
    };
    for (auto [position, frame] : moves)
    {
        rocker.mouseDrag (widgets::makeMouseEvent (rocker, position, down, start, 1, true));
        EXPECT_EQ (colourStrip::shownFrame (rocker), frame) << position.toString();
    }
    rocker.mouseUp (widgets::makeMouseEvent (rocker, start, {}, start, 1, true));
    EXPECT_EQ (colourStrip::shownFrame (rocker), GFXRocker::atRest);
    // Only the event from the original mouseDown is recorded; dragging back onto the half and
    // releasing add none.
    EXPECT_EQ (listener.calls, juce::StringArray ("event " + juce::String (moreEvent)));
}

TEST_F (RockerTest, WithoutAStripTheHeldHalfIsDarker)
{
    struct Case
    {
        const char* type;
        juce::Point<float> press;
        juce::Point<int> heldSample, otherSample, gapSample;
    };
    // The held half paints at grey 0.5, the other half at 0.7, and the sample between them at 0.9.
    // The vertical cases place that sample at y 19 or y 20 depending on which half is held.
    const Case cases[] = {
        { "vertical", { 10.0f, 2.0f }, { 10, 5 }, { 10, 30 }, { 10, 19 } },
        { "vertical", { 10.0f, 38.0f }, { 10, 30 }, { 10, 5 }, { 10, 20 } },
        { "horizontal", { 2.0f, 20.0f }, { 5, 20 }, { 15, 20 }, { 10, 20 } },
    };
    for (const auto& c : cases)
    {
        GFXRocker rocker ("Rocker");
        rocker.loadFromXml (*xml (rockerSkin (c.type, 20, 40).toRawUTF8()), parameters, events, nullptr);
        // Without a pos element the skin places the rocker at the origin with its declared size.
        ASSERT_EQ (rocker.getBounds(), juce::Rectangle<int> (0, 0, 20, 40));
        const auto down = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        rocker.mouseDown (widgets::makeMouseEvent (rocker, c.press, down, c.press));

        const auto image = widgets::paintToImage (rocker);
        const auto at = [&image] (juce::Point<int> p) { return image.getPixelAt (p.x, p.y); };
        // Exact ARGB equality shows these fills are flat, with no anti-aliasing at the sampled
        // points.
        EXPECT_EQ (at (c.heldSample).getARGB(), grey (0.5f)) << c.type;
        EXPECT_EQ (at (c.otherSample).getARGB(), grey (0.7f)) << c.type;
        EXPECT_EQ (at (c.gapSample).getARGB(), grey (0.9f)) << c.type;
        EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (0, 0), juce::Colours::black)) << c.type;
        EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (19, 39), juce::Colours::black)) << c.type;
    }
}

TEST_F (AnimationTest, AMeterShowsTheNearestFrameOfItsValueLimitedToTheRange)
{
    // With 12 frames the value is scaled by 11 and rounded, then limited to 0..11. For example,
    // 0.04 gives 0.44, which is frame 0; 0.05 gives 0.55, which is frame 1; 0.5 gives 5.5, which
    // rounds to 6; and 1.2 and -0.5 are clamped.
    const std::pair<float, int> cases[] = { { 0.0f, 0 }, { 0.04f, 0 }, { 0.05f, 1 }, { 0.5f, 6 },
                                            { 1.0f, 11 }, { 1.2f, 11 }, { -0.5f, 0 } };
    GFXAnimation meter ("LeftVUMeter");
    colourStrip::attach (meter, meter, 12);
    for (auto [value, frame] : cases)
    {
        meter.setValue (value);
        EXPECT_EQ (colourStrip::shownFrame (meter), frame) << value;
    }
}

TEST_F (AnimationTest, ALinkedAnimationShowsTheParameterAfterItsNotification)
{
    GFXAnimation meter ("Meter");
    meter.loadFromXml (*xml ("<Animation><links><link as='connectedTo' param='Late Size'/></links></Animation>"),
                       parameters, events, nullptr);
    colourStrip::attach (meter, meter, 12);

    parameter ("Late Size").setValue (5.0f, true);
    // The frame has not moved yet, so the change reaches the animation asynchronously.
    EXPECT_EQ (colourStrip::shownFrame (meter), 0);
    widgets::pumpMessages();
    // Frame 6 appears only after the pending messages are delivered.
    EXPECT_EQ (colourStrip::shownFrame (meter), 6);
}

TEST_F (AnimationTest, TheActivityLightFallsBackToItsRestFrameOnTheTimerTick)
{
    GFXAnimation light ("MidiActivityLed");
    colourStrip::attach (light, light, 2);

    light.setFrame (1);
    light.startTimer (175);
    EXPECT_EQ (colourStrip::shownFrame (light), 1);

    // The callback is called directly, so the test needs no 175 ms wait. One tick restores frame 0
    // and stops the timer.
    light.timerCallback();
    EXPECT_EQ (colourStrip::shownFrame (light), 0);
    EXPECT_FALSE (light.isTimerRunning());
}

TEST_F (AnimationTest, TheOffPhaseOfBlinkingShowsFrameZero)
{
    GFXAnimation light ("Light");
    colourStrip::attach (light, light, 3);
    light.setFrame (2);

    light.startBlinking();
    // The first toggle gives the off phase, so the stored frame 2 alternates with frame 0.
    for (int expectedFrame : { 0, 2, 0 })
    {
        light.toggleBlinkState();
        EXPECT_EQ (colourStrip::shownFrame (light), expectedFrame);
    }
    light.stopBlinking();
    // Stopping the blink shows the stored frame again, whichever phase was showing.
    EXPECT_EQ (colourStrip::shownFrame (light), 2);
}

TEST_F (AnimationTest, ReadingTheSkinPlacesItAndReturnsToFrameZero)
{
    GFXAnimation meter ("Meter");
    meter.setFrame (3);
    const auto skin = xml ("<Animation><size width='30' height='24'/><pos left='4' top='9'/></Animation>");
    meter.loadFromXml (*skin, parameters, events, nullptr);
    EXPECT_EQ (meter.getBounds(), juce::Rectangle<int> (4, 9, 30, 24));
    // Reading a skin resets the frame to 0, even though frame 3 was set before.
    EXPECT_EQ (meter.getFrame(), 0);
}

TEST_F (AnimationTest, AStripDeclaredWithFewerThanTwoFramesShowsItsOnlyFrame)
{
    for (int declaredFrames : { 1, 0, -3 })
    {
        GFXAnimation meter ("Meter");
        // The strip holds 3 images, but the declared count of 1, 0 or -3 is what decides the
        // frame, so every value maps to frame 0.
        colourStrip::attach (meter, meter, 3, declaredFrames);
        for (float value : { 0.0f, 0.6f, 1.0f })
        {
            meter.setValue (value);
            EXPECT_EQ (colourStrip::shownFrame (meter), 0) << declaredFrames << " frames at " << value;
        }
    }
}

TEST_F (AnimationTest, WithoutAStripADiscGrowsWithTheFrameAndOneFrameDrawsNone)
{
    struct Case
    {
        int framesNum;
        int frame;
        bool discAtCentre;
        bool discReachesFourPixels; // diameter above 8
    };
    const Case cases[] = {
        { 12, 0, false, false }, { 12, 11, true, true }, { 12, 5, true, false },
        { 1, 0, false, false },  { 1, 4, false, false }, { 0, 2, false, false },
    };
    // Each case uses a skin whose graphics resource cannot be loaded, so the animation has no
    // strip and draws its own indicator.
    for (const auto& c : cases)
    {
        GFXAnimation meter ("Meter");
        meter.loadFromXml (*xml (("<Animation><gfx resource='Missing.png' framesNum='" + juce::String (c.framesNum)
                                  + "'/><size width='30' height='20'/></Animation>")
                                     .toRawUTF8()),
                           parameters, events, nullptr);
        ASSERT_FALSE (meter.hasStrip());
        meter.setFrame (c.frame);

        // The 16-pixel square sits at (7, 2); its centre is (15, 10).
        const auto image = widgets::paintToImage (meter);
        const auto where = juce::String (c.framesNum) + " frames, frame " + juce::String (c.frame);
        EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (7, 2), juce::Colours::black)) << where;
        // Just inside the black border the fill is exactly grey 0.9 in every case, disc or not.
        EXPECT_EQ (image.getPixelAt (8, 3).getARGB(), grey (0.9f)) << where;
        // Anti-aliased edges: a generous tolerance.
        const auto isDark = [&image] (int x, int y)
        { return widgets::coloursClose (image.getPixelAt (x, y), juce::Colours::black, 60); };
        // Frame 0 draws no disc, and neither does any frame when framesNum is 1 or 0, even a frame
        // past the count such as 4.
        EXPECT_EQ (isDark (15, 10), c.discAtCentre) << where;
        // Only the last frame of 12 reaches 4 pixels below the centre; frame 5 covers the centre
        // but stays smaller.
        EXPECT_EQ (isDark (15, 14), c.discReachesFourPixels) << where;
    }
}
