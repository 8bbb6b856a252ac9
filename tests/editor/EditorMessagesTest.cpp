// The editor's event table, its status-bar messages and MIDI-learn
// feedback, and the MIDI activity light.

#include "EditorTestSupport.h"

#include "GFXAnimation.h"
#include "GFXKnob.h"

#include <functional>

namespace
{
// The prompt shown in learn mode while neither a parameter nor a controller is selected.
constexpr const char* waitingText = "Waiting for a controller or parameter movement...";

/** A knob linked to a parameter, as a skin would make it. */
struct LinkedKnob
{
    // The knob is linked only; it is never added to the editor, so the editor sees it only through
    // the calls the tests make.
    explicit LinkedKnob (Parameter& parameter) { knob.linkToParameter (&parameter); }
    GFXKnob knob { "knob" };
};
} // namespace

TEST_F (EditorTest, OptionsEventShowsOptionsAndClearsBar)
{
    // A priority 6 message with a 3000 ms timeout, which the options event must clear anyway.
    bar().showMessage ("something", 6, 3000);
    editor->handleEvent (nullptr, 1000);
    EXPECT_TRUE (editor->getOptionsWindow()->isVisible());
    EXPECT_EQ (bar().getText(), "");
    EXPECT_EQ (bar().getPriority(), 0);
    // Options is the editor's own event, so the processor is not told.
    EXPECT_TRUE (plugin.handledEvents.isEmpty());
}

TEST_F (EditorTest, AboutEventShowsAbout)
{
    editor->handleEvent (nullptr, 1001);
    EXPECT_TRUE (editor->getAboutWindow()->isVisible());
    EXPECT_FALSE (editor->getOptionsWindow()->isVisible());
    EXPECT_TRUE (plugin.handledEvents.isEmpty());
}

TEST_F (EditorTest, ToggleLearnEventSwitchesLearnAndBarFollows)
{
    // 1010 switches learn on; its prompt has priority 7 and no timeout, so it stays until
    // replaced.
    editor->handleEvent (nullptr, 1010);
    EXPECT_TRUE (map().isLearnMode());
    EXPECT_EQ (bar().getText(), waitingText);
    EXPECT_EQ (bar().getPriority(), 7);
    EXPECT_FALSE (bar().isTimeoutRunning());

    editor->handleEvent (nullptr, 1010);
    EXPECT_FALSE (map().isLearnMode());
    EXPECT_EQ (bar().getText(), "");
    EXPECT_TRUE (plugin.handledEvents.isEmpty());
}

TEST_F (EditorTest, OtherEventsGoToProcessorThenShowControlParameter)
{
    plugin.displayTexts[4] = "3.0dB";
    LinkedKnob linked (parameter (4));

    // 1002 and 4242 are not editor events, so they reach the processor in order; the knob's
    // parameter then appears on the bar at priority 6.
    editor->handleEvent (&linked.knob, 1002);
    editor->handleEvent (nullptr, 4242);
    EXPECT_EQ (plugin.handledEvents, (juce::Array<int> { 1002, 4242 }));
    EXPECT_EQ (bar().getText(), "Early EQ Gain: 3.0dB");
    EXPECT_EQ (bar().getPriority(), 6);
}

TEST_F (EditorTest, StatusMessagesCarryTheirPrioritiesAndTimeouts)
{
    plugin.displayTexts[0] = "12.0m";
    LinkedKnob linked (parameter (0));
    // Assigning CC 7 and sending value 64 gives the map a last controller for the "controller
    // received" case.
    map().assign (7, &parameter (0), false);
    map().handleMidiMessage (juce::MidiMessage::controllerEvent (1, 7, 64));

    // Priorities run from 6 for a moved control, to 5 for a received controller, to 4 for a
    // settings note; only the note has no timeout.
    const struct { const char* source; std::function<void()> show; const char* text; int priority; int timeoutMs; } cases[] = {
        { "control moved", [&] { editor->controllerValueChanged (&linked.knob); }, "Early Size: 12.0m", 6, 3000 },
        { "controller received", [&] { editor->midiControllerReceived (&map()); }, "Early Size: 12.0m", 5, 3000 },
        { "settings note", [&] { editor->showSettingsNote ("Default Map"); },
          "Default Map settings will be affected when plugin is loaded.", 4, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.source);
        // The bar is cleared before each case, so an earlier higher priority cannot block a lower
        // one.
        bar().clearMessage();
        c.show();
        EXPECT_EQ (bar().getText(), c.text);
        EXPECT_EQ (bar().getPriority(), c.priority);
        EXPECT_EQ (bar().isTimeoutRunning(), c.timeoutMs > 0);
        if (c.timeoutMs > 0)
            EXPECT_EQ (bar().getTimeoutMs(), c.timeoutMs);
    }
}

TEST_F (EditorTest, HigherPriorityMessagesStayUntilReplacedOrCleared)
{
    LinkedKnob linked (parameter (0));

    // A settings note gives way to a value; a value does not give way to it.
    editor->showSettingsNote ("Default Map");
    editor->controllerValueChanged (&linked.knob);
    EXPECT_EQ (bar().getPriority(), 6);
    // A priority 4 note cannot replace a priority 6 value.
    editor->showSettingsNote ("Default Presets");
    EXPECT_EQ (bar().getPriority(), 6);

    // A learn prompt does not give way to a value.
    map().setLearnMode (true);
    plugin.displayTexts[0] = "another";
    editor->controllerValueChanged (&linked.knob);
    // The priority 7 prompt keeps its place, although the value text changed.
    EXPECT_EQ (bar().getText(), waitingText);
}

TEST_F (EditorTest, EmptyValueTextShowsNothingForControlButNameForController)
{
    plugin.displayTexts[2] = "";
    LinkedKnob linked (parameter (2));
    // With an empty display text, a moved control shows nothing.
    editor->controllerValueChanged (&linked.knob);
    EXPECT_EQ (bar().getText(), "");

    map().assign (9, &parameter (2), false);
    map().handleMidiMessage (juce::MidiMessage::controllerEvent (1, 9, 100));
    editor->midiControllerReceived (&map());
    // A received controller still shows the name, followed by an empty value.
    EXPECT_EQ (bar().getText(), "Early Attenuation: ");
}

TEST_F (EditorTest, LearnPromptsFollowTheSelection)
{
    map().setLearnMode (true);
    const struct { int parameterIndex; int controller; const char* text; } cases[] = {
        { -1, -1, waitingText },
        { 3, -1, "'Early EQ Frequency' parameter is free. Waiting for a free controller now..." },
        { -1, 12, "CC# 12 is free. Waiting for a parameter now..." },
        { 3, 12, "CC# 12 is assigned to parameter 'Early EQ Frequency'." },
    };
    for (const auto& c : cases)
    {
        // -1 stands for no parameter or no controller; the four cases cover each combination of
        // selections.
        map().setSelection (c.parameterIndex < 0 ? nullptr : &parameter (c.parameterIndex), c.controller);
        editor->midiLearnStateChanged (&map());
        EXPECT_EQ (bar().getText(), c.text);
        EXPECT_EQ (bar().getPriority(), 7);
        EXPECT_FALSE (bar().isTimeoutRunning());
    }

    // Turning learn off clears the learn prompt.
    map().setLearnMode (false);
    EXPECT_EQ (bar().getText(), "");
}

TEST_F (EditorTest, MovingAControlDuringLearnSelectsOnlyAutomatableParameters)
{
    map().setLearnMode (true);
    // A parameter that is not automatable is never selected by a move in learn mode.
    LinkedKnob quality (parameter (20)); // "Quality" is not automatable
    editor->controllerValueChanged (&quality.knob);
    EXPECT_EQ (map().getSelectedParameter(), nullptr);

    LinkedKnob size (parameter (0));
    editor->controllerValueChanged (&size.knob);
    EXPECT_EQ (map().getSelectedParameter(), &parameter (0));

    // Outside learn mode nothing is selected.
    map().setLearnMode (false);
    editor->controllerValueChanged (&size.knob);
    EXPECT_EQ (map().getSelectedParameter(), nullptr);
}

TEST_F (EditorTest, OptionsTabChangeClearsBar)
{
    TabbedComponentEx otherTabs;
    bar().showMessage ("note", 4, 0);
    // A tab change from any tabbed component but the options window's leaves the bar alone.
    editor->tabChanged (&otherTabs);
    EXPECT_EQ (bar().getText(), "note");
    editor->tabChanged (&editor->getOptionsWindow()->getTabbedComponent());
    EXPECT_EQ (bar().getText(), "");
}

TEST_F (EditorTest, MidiActivityLightsTheLedForItsOwnTimer)
{
    auto& flag = plugin.getMidiActivityFlag();

    // Without a light the tick leaves the flag alone.
    flag.store (1);
    editor->setVisible (true);
    // Visible, but without a light, so the tick does not consume the flag.
    editor->timerCallback();
    EXPECT_EQ (flag.load(), 1);

    editor->buildFromSkin (*xml ("<PluginEditor><Animation name='MidiActivityLed'><size width='10' height='10'/>"
                                 "</Animation></PluginEditor>"));
    auto* led = editor->getMidiActivityLed();
    ASSERT_NE (led, nullptr);

    // Hidden (host window closed): no tick.
    editor->setVisible (false);
    // Hidden, so the tick does nothing: the flag stays 1 and the light stays off.
    editor->timerCallback();
    EXPECT_EQ (flag.load(), 1);
    EXPECT_EQ (led->getFrame(), 0);

    editor->setVisible (true);
    // The tick takes the flag to 0, shows frame 1 and starts the light's own 175 ms timer.
    editor->timerCallback();
    EXPECT_EQ (flag.load(), 0);
    EXPECT_EQ (led->getFrame(), 1);
    EXPECT_TRUE (led->isTimerRunning());
    EXPECT_EQ (led->getTimerInterval(), 175);

    // A quiet tick keeps the light; its own timer puts it out.
    editor->timerCallback();
    EXPECT_EQ (led->getFrame(), 1);
    led->timerCallback();
    EXPECT_EQ (led->getFrame(), 0);
    EXPECT_FALSE (led->isTimerRunning());
}
