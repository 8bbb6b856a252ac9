// The control base: parameter links, actions, listeners, film-strip
// geometry and blinking.

#include "ControlTestSupport.h"

#include "BaseGFXController.h"
#include "GUIController.h"

namespace
{
/** A control that records the hooks and actions it receives. */
struct ProbeControl : public BaseGFXController
{
    void setAction (const juce::String& type, int eventId, const juce::String& displayName) override
    {
        // One string per action, as "type:eventId:displayName", so a whole list can be compared at
        // once.
        actions.add (type + ":" + juce::String (eventId) + ":" + displayName);
    }
    // Records the name of each parameter that reports a change.
    void updateFromParameter (Parameter* p) override { shown.add (p->getName()); }
    void frameSizeChanged() override { ++frameSizeCalls; }
    void positionChanged() override { ++positionCalls; }
    void blink() override { ++blinks; }

    juce::StringArray actions, shown;
    int frameSizeCalls = 0, positionCalls = 0, blinks = 0;
};

juce::Image stripOfHeight (int width, int height)
{
    // Transparent and blank; only the size matters to the frame geometry.
    return juce::Image (juce::Image::ARGB, width, height, true);
}
} // namespace

using GUIControllerTest = ControlTest;

TEST_F (GUIControllerTest, LinksSkipInvalidEntriesAndTheLastValidOneWins)
{
    struct Case
    {
        const char* skin;
        const char* linkedTo; // null: unlinked
    };
    // Element and attribute names match in any case (LINKS, AS, PARAM), but the "as" value and the
    // parameter name must match exactly. Only a link to a known parameter counts, a later invalid
    // link does not clear an earlier valid one, and a second links element is not read, so "Late
    // Size" is never taken.
    const Case cases[] = {
        { "<Knob><links><link as='connectedTo' param='Early Size'/></links></Knob>", "Early Size" },
        { "<Knob><LINKS><Link AS='connectedTo' PARAM='Early Size'/></LINKS></Knob>", "Early Size" },
        { "<Knob><links><link as='controls' param='Early Size'/></links></Knob>", nullptr },
        { "<Knob><links><link as='ConnectedTo' param='Early Size'/></links></Knob>", nullptr },
        { "<Knob><links><link as='connectedTo' param='early size'/></links></Knob>", nullptr },
        { "<Knob><links><link as='connectedTo' param='Nothing'/></links></Knob>", nullptr },
        { "<Knob><links><link as='connectedTo' param='Early Size'/><link as='connectedTo' param='Nothing'/></links></Knob>", "Early Size" },
        { "<Knob><links><link as='connectedTo' param='Early Size'/></links>"
          "<links><link as='connectedTo' param='Late Size'/></links></Knob>", "Early Size" },
    };
    for (const auto& c : cases)
    {
        // A fresh control for each case, so no link carries over.
        ProbeControl control;
        control.loadFromXml (*xml (c.skin), parameters, events, nullptr);
        if (c.linkedTo == nullptr)
            EXPECT_EQ (control.getLinkedParameter(), nullptr) << c.skin;
        else
            EXPECT_EQ (control.getLinkedParameter(), &parameter (c.linkedTo)) << c.skin;
    }
}

TEST_F (GUIControllerTest, TwoValidLinksLeaveOnlyTheSecondParameterNotifyingTheControl)
{
    ProbeControl control;
    control.loadFromXml (*xml ("<Knob><links><link as='connectedTo' param='Early Size'/>"
                               "<link as='connectedTo' param='Late Size'/></links></Knob>"),
                         parameters, events, nullptr);
    // With two valid links, the second replaces the first.
    ASSERT_EQ (control.getLinkedParameter(), &parameter ("Late Size"));

    // Both parameters change, but only "Late Size" may reach the control, proving that relinking
    // dropped the first registration. Messages are pumped first so that any queued notice arrives.
    parameter ("Early Size").setNormalisedValue (0.5f, true);
    parameter ("Late Size").setNormalisedValue (0.5f, true);
    widgets::pumpMessages();
    EXPECT_EQ (control.shown, juce::StringArray ("Late Size"));
}

TEST_F (GUIControllerTest, ADestroyedControlLeavesTheParameterAndOthersStillHear)
{
    const auto skin = xml ("<Knob><links><link as='connectedTo' param='Early Size'/></links></Knob>");
    ProbeControl survivor;
    survivor.loadFromXml (*skin, parameters, events, nullptr);
    {
        // Registers with the same parameter, then is destroyed at the end of the block.
        ProbeControl gone;
        gone.loadFromXml (*skin, parameters, events, nullptr);
    }
    parameter ("Early Size").setNormalisedValue (0.25f, true);
    widgets::pumpMessages(); // a stale registration would call into the dead control
    // A single entry: the survivor heard the change once, and nothing reached the destroyed
    // control.
    EXPECT_EQ (survivor.shown, juce::StringArray ("Early Size"));
}

TEST_F (GUIControllerTest, ActionsNeedATypeAndAKnownEventAndCarryTheDisplayName)
{
    ProbeControl control;
    control.loadFromXml (*xml ("<Button><actions>"
                               "<action type='onClick' event='Options'/>"
                               "<action type='' event='About'/>"
                               "<action type='onClick' event='No such event'/>"
                               "<action type='anything' event='Toggle Midi Learn'/>"
                               "</actions></Button>"),
                         parameters, events, nullptr);
    // An empty type or an unknown event drops the action, while any non-empty type is kept. The
    // ids (1000, 1010) and the display name come from the event table, so "Toggle midi learn" is
    // the event's own spelling, not the skin's.
    EXPECT_EQ (control.actions, juce::StringArray ("onClick:1000:Options", "anything:1010:Toggle midi learn"));
}

TEST_F (GUIControllerTest, ListenersAreUniqueAndHearFromTheLastAddedToTheFirst)
{
    juce::StringArray order;
    struct Named : GUIController::Listener
    {
        Named (juce::StringArray& o, const char* n) : out (o), name (n) {}
        // Appends its name, so the order of entries gives the order in which listeners are called.
        void handleEvent (GUIController*, int) override { out.add (name); }
        juce::StringArray& out;
        const char* name;
    };
    Named first (order, "first"), second (order, "second");

    ProbeControl control;
    control.addListener (&first);
    control.addListener (&second);
    // A second add of the same listener and a null listener are both ignored, leaving two.
    control.addListener (&first);
    control.addListener (nullptr);
    EXPECT_EQ (control.getNumListeners(), 2);

    control.sendEvent (1000);
    // The reverse of the order added.
    EXPECT_EQ (order, juce::StringArray ("second", "first"));
}

TEST_F (GUIControllerTest, FrameGeometryFollowsTheStrip)
{
    struct Case
    {
        int imageHeight, framesNum, expectedFrameHeight, usableFrames;
    };
    // The frame height is the image height divided by the frame count, rounded down: 122/61 = 2
    // and 100/3 = 33. A count of zero or less counts as one frame, the whole image. clampFrame
    // keeps indices in 0 to usable-1, so with 61 frames 1000 becomes 60.
    const Case cases[] = {
        { 122, 61, 2, 61 },
        { 100, 1, 100, 1 },
        { 100, 3, 33, 3 },  // rows below 3 x 33 are never drawn
        { 100, 0, 100, 1 }, // fewer than one frame counts as one
        { 100, -4, 100, 1 },
    };
    for (const auto& c : cases)
    {
        ProbeControl control;
        // Every strip is 40 wide, and a frame is as wide as its strip.
        control.setImage (stripOfHeight (40, c.imageHeight), c.framesNum);
        EXPECT_EQ (control.getFrameWidth(), 40);
        EXPECT_EQ (control.getFrameHeight(), c.expectedFrameHeight) << c.imageHeight << "/" << c.framesNum;
        EXPECT_EQ (control.clampFrame (1000), c.usableFrames - 1);
        EXPECT_EQ (control.clampFrame (-3), 0);
    }
}

TEST_F (GUIControllerTest, DrawFrameCopiesOneFrameUnscaled)
{
    // Three bands, each 2 pixels high, so three frames give 4 x 2 frames of red, green and blue.
    juce::Image strip (juce::Image::ARGB, 4, 6, true);
    strip.clear ({ 0, 0, 4, 2 }, juce::Colours::red);
    strip.clear ({ 0, 2, 4, 2 }, juce::Colours::green);
    strip.clear ({ 0, 4, 4, 2 }, juce::Colours::blue);
    ProbeControl control;
    control.setImage (strip, 3);

    for (auto [frame, colour] : { std::pair { 0, juce::Colours::red }, { 1, juce::Colours::green }, { 2, juce::Colours::blue } })
    {
        // The target is exactly one frame. Matching colours in opposite corners show that the
        // chosen frame is drawn at the origin at its own size.
        juce::Image target (juce::Image::ARGB, 4, 2, true);
        juce::Graphics g (target);
        control.drawFrame (g, frame);
        EXPECT_TRUE (widgets::coloursClose (target.getPixelAt (0, 0), colour)) << frame;
        EXPECT_TRUE (widgets::coloursClose (target.getPixelAt (3, 1), colour)) << frame;
    }
}

TEST_F (GUIControllerTest, SkinReadingTakesSizeOnlyWithoutAStripAndCallsHooksOnChange)
{
    ProbeControl control;
    // Missing.png yields no strip, yet framesNum is still read, and the frame size comes from the
    // size element.
    const auto skin = xml ("<Knob><gfx resource='Missing.png' framesNum='61'/><size width='30' height='20'/>"
                           "<pos left='5' top='7'/></Knob>");
    control.loadFromXml (*skin, parameters, events, nullptr);
    EXPECT_FALSE (control.hasStrip());
    EXPECT_EQ (control.getFramesNum(), 61);
    EXPECT_EQ (control.getFrameWidth(), 30);
    EXPECT_EQ (control.getFrameHeight(), 20);
    EXPECT_EQ (control.getPositionX(), 5);
    EXPECT_EQ (control.getPositionY(), 7);
    // Each hook runs once on the first load, when the values change.
    EXPECT_EQ (control.frameSizeCalls, 1);
    EXPECT_EQ (control.positionCalls, 1);

    // The same values again call no hook.
    control.loadFromXml (*skin, parameters, events, nullptr);
    EXPECT_EQ (control.frameSizeCalls, 1);
    EXPECT_EQ (control.positionCalls, 1);

    // No gfx: one frame; missing attributes read as 0.
    control.loadFromXml (*xml ("<Knob><size width='abc'/><pos top='12px'/></Knob>"), parameters, events, nullptr);
    EXPECT_EQ (control.getFramesNum(), 1);
    EXPECT_EQ (control.getFrameWidth(), 0);
    EXPECT_EQ (control.getPositionX(), 0);
    EXPECT_EQ (control.getPositionY(), 12);
}

TEST_F (GUIControllerTest, BlinkingTogglesOnEachTickAndStopsInTheOnPhase)
{
    ProbeControl control;
    // The default period, before any blinking starts.
    EXPECT_EQ (control.getBlinkPeriod(), 150);
    EXPECT_FALSE (control.isInBlinkOffPhase());

    // Each toggle flips the off phase and calls the blink hook: three toggles give three calls and
    // end in the off phase.
    control.startBlinking();
    control.toggleBlinkState();
    EXPECT_TRUE (control.isInBlinkOffPhase());
    control.toggleBlinkState();
    EXPECT_FALSE (control.isInBlinkOffPhase());
    control.toggleBlinkState();
    EXPECT_EQ (control.blinks, 3);

    // Stopping from the off phase calls blink once more and leaves the control in the on phase.
    control.stopBlinking();
    EXPECT_FALSE (control.isBlinking());
    EXPECT_FALSE (control.getBlinkState());
    EXPECT_EQ (control.blinks, 4);
}
