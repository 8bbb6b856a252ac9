/*
 * Exercises MidiControl, which ties controller numbers to parameters of a ParameterManager loaded
 * from the product table. The fixture builds the GUI initialiser, then the manager, then the map,
 * so the message loop exists and the manager outlives the map that points at it. Map and
 * controller notices reach MapListener only when a test calls dispatchPendingMessages, and several
 * changes before one dispatch arrive as one, while setLearnMode tells listeners at once. Tests
 * cover assigning, learn mode, accepting and loading XML maps, files on disk, and controllers
 * arriving on another thread.
 */
#include "MidiControl.h"

#include "MessageLoop.h"
#include "WaitFor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <thread>

namespace
{
// Counts each kind of notice and keeps what the map reported at that moment, so a test can check
// the learn mode and last parameter as seen inside the callback rather than afterwards.
struct MapListener : MidiControl::Listener
{
    void midiMapChanged (MidiControl*) override { ++mapChanges; }
    void midiLearnStateChanged (MidiControl* map) override
    {
        ++learnChanges;
        seenLearnMode = map->isLearnMode();
    }
    void midiControllerReceived (MidiControl* map) override
    {
        ++received;
        lastReceived = map->getLastReceivedParameter();
    }

    int mapChanges = 0, learnChanges = 0, received = 0;
    bool seenLearnMode = false;
    Parameter* lastReceived = nullptr;
};

class MidiControlTest : public ::testing::Test
{
public:
    // The three parameters are looked up by name only after loading, and tests dereference them,
    // so all three must exist in parameters.xml.
    MidiControlTest()
    {
        manager.loadFromResource ("parameters.xml");
        map.setApplicationName ("Halvenor");
        map.addListener (&listener);
        fx = manager.getParameterByName ("FX");
        predelay = manager.getParameterByName ("Predelay");
        volume = manager.getParameterByName ("Output Volume");
    }

    void controller (int number, int value, int channel = 1)
    {
        map.handleMidiMessage (juce::MidiMessage::controllerEvent (channel, number, value));
    }

    // Builds "<root attributes>assigns</root>". With empty attributes the root just gets a
    // trailing space, which the parser still accepts.
    std::unique_ptr<juce::XmlElement> mapXml (const juce::String& root, const juce::String& attributes, const juce::String& assigns)
    {
        return juce::parseXML ("<" + root + " " + attributes + ">" + assigns + "</" + root + ">");
    }

    // Declared first, so it is built before and destroyed after everything that may post messages.
    juce::ScopedJuceInitialiser_GUI gui;
    ParameterManager manager;
    // Members are built in declaration order, so the manager already exists when its address is
    // handed to the map.
    MidiControl map { &manager };
    MapListener listener;
    Parameter* fx = nullptr;
    Parameter* predelay = nullptr;
    Parameter* volume = nullptr;
};
} // namespace

TEST_F (MidiControlTest, ControllerSetsItsParameterOnAnyChannel)
{
    map.assign (7, volume, true);
    const struct
    {
        int value;
        int channel;
        float expected;
    } cases[] = { { 127, 1, 1.0f }, { 0, 16, 0.0f }, { 64, 5, 0.503937f }, { 127, 10, 1.0f } };
    // Values scale by 127: 64 gives 64/127 ≈ 0.503937 and 127 gives 1. Channels 1, 16, 5 and 10
    // all reach the same parameter.
    for (const auto& c : cases)
    {
        controller (7, c.value, c.channel);
        EXPECT_NEAR (volume->getValue(), c.expected, 1.0e-6f) << c.value << " on channel " << c.channel;
    }
    EXPECT_EQ (volume->getValue(), 1.0f) << "127 gives exactly 1";

    // Four controller messages were handled before this one dispatch, yet the listener hears a
    // single update naming the last parameter.
    dispatchPendingMessages();
    EXPECT_EQ (listener.received, 1) << "collapsed into one update";
    EXPECT_EQ (listener.lastReceived, volume);
}

TEST_F (MidiControlTest, OtherMessagesAndFreeControllersChangeNothing)
{
    map.assign (7, volume, false);
    const float before = volume->getValue();
    // Note-on, program change and pitch wheel are not controller messages, so none may move the
    // parameter on controller 7. Controller 8 is free.
    map.handleMidiMessage (juce::MidiMessage::noteOn (1, 7, (juce::uint8) 100));
    map.handleMidiMessage (juce::MidiMessage::programChange (1, 7));
    map.handleMidiMessage (juce::MidiMessage::pitchWheel (1, 0));
    controller (8, 127);
    EXPECT_EQ (volume->getValue(), before);

    dispatchPendingMessages();
    // None of these may even post a notice, and no parameter counts as last received.
    EXPECT_EQ (listener.mapChanges + listener.learnChanges + listener.received, 0);
    EXPECT_EQ (map.getLastReceivedParameter(), nullptr);
}

TEST_F (MidiControlTest, AssignMovesAndCounts)
{
    // Assigning fx to 9 while it holds 5 moves it and frees 5, because a parameter holds at most
    // one controller.
    map.assign (5, fx, true);
    map.assign (9, fx, true);
    EXPECT_EQ (map.getParameterForController (5), nullptr);
    EXPECT_EQ (map.getControllerForParameter (fx), 9);
    map.assign (3, predelay, false);
    EXPECT_EQ (map.getAssignmentCount(), 2);
    // A null parameter removes the assignment, so the count drops from 2 to 1. Controllers 128 and
    // -1 lie outside the range and are ignored, so the count stays 1 with only fx on 9.
    map.assign (3, nullptr, true);
    EXPECT_EQ (map.getAssignmentCount(), 1);
    EXPECT_EQ (map.getControllerForParameter (predelay), -1);
    map.assign (128, predelay, true);
    map.assign (-1, predelay, true);
    EXPECT_EQ (map.getAssignmentCount(), 1);

    dispatchPendingMessages();
    // All the changes above, made before this dispatch, arrive as one map change.
    EXPECT_EQ (listener.mapChanges, 1);

    map.assign (9, fx, true); // already there: nothing to tell
    dispatchPendingMessages();
    EXPECT_EQ (listener.mapChanges, 1);

    // Clearing posts a map change of its own, the second.
    map.clear();
    EXPECT_EQ (map.getAssignmentCount(), 0);
    EXPECT_EQ (map.getControllerForParameter (fx), -1);
    dispatchPendingMessages();
    EXPECT_EQ (listener.mapChanges, 2);
}

TEST_F (MidiControlTest, LearnModeTellsAtOnceAndResetsSelection)
{
    map.setLearnMode (true);
    EXPECT_EQ (listener.learnChanges, 1) << "synchronously";
    EXPECT_TRUE (listener.seenLearnMode);

    // The selection survives a repeated setLearnMode(true), which tells nobody. It is dropped when
    // learn mode ends.
    map.selectParameter (fx);
    EXPECT_EQ (map.getSelectedParameter(), fx);
    map.setLearnMode (true);
    EXPECT_EQ (listener.learnChanges, 1) << "unchanged mode";
    map.setLearnMode (false);
    EXPECT_EQ (listener.learnChanges, 2);
    EXPECT_EQ (map.getSelectedParameter(), nullptr);
    EXPECT_EQ (map.getSelectedController(), -1);
}

TEST_F (MidiControlTest, LearnControlThenFreeController)
{
    map.setLearnMode (true);
    map.selectParameter (fx);
    // With fx selected in learn mode, moving the free controller 20 both assigns it to fx and
    // applies its value at once: 127 gives 1.
    controller (20, 127);
    EXPECT_EQ (map.getParameterForController (20), fx);
    EXPECT_EQ (fx->getValue(), 1.0f) << "the learning message is applied at once";

    dispatchPendingMessages();
    EXPECT_EQ (listener.mapChanges, 1);
    // Entering learn mode already counted one learn change; the assignment must add at least one
    // more.
    EXPECT_GE (listener.learnChanges, 2);
    EXPECT_EQ (listener.received, 1);
}

TEST_F (MidiControlTest, LearnFreeControllerThenControlMovesTheParameter)
{
    // The order is reversed here: the controller moves first and the parameter is chosen second.
    // The pair is assigned when the second half arrives, and fx leaves controller 5 for 20.
    map.assign (5, fx, false);
    map.setLearnMode (true);
    controller (20, 0);
    map.selectParameter (fx);
    EXPECT_EQ (map.getParameterForController (20), fx);
    EXPECT_EQ (map.getParameterForController (5), nullptr);
}

TEST_F (MidiControlTest, LearnControlWithControllerThenOtherControllerAssignsNothing)
{
    map.assign (5, fx, false);
    map.setLearnMode (true);
    map.selectParameter (fx);
    // Selecting a parameter that already has a controller selects that controller too.
    EXPECT_EQ (map.getSelectedController(), 5);
    // Moving a different controller now replaces the selection instead of being assigned. The
    // selected controller becomes 20, the parameter is deselected, and fx stays on 5.
    controller (20, 64);
    EXPECT_EQ (map.getParameterForController (20), nullptr);
    EXPECT_EQ (map.getControllerForParameter (fx), 5);
    EXPECT_EQ (map.getSelectedController(), 20);
    EXPECT_EQ (map.getSelectedParameter(), nullptr);
}

TEST_F (MidiControlTest, LearnNeverTakesOverAnAssignedController)
{
    const struct
    {
        bool fxHasController;
        // A pointer to a fixture member, read per case through this->*, naming which parameter
        // should end up selected.
        Parameter* MidiControlTest::*expectedSelection;
    } cases[] = { { false, &MidiControlTest::fx }, { true, &MidiControlTest::predelay } };
    for (const auto& c : cases)
    {
        // Each pass clears the map and leaves learn mode first, so neither assignments nor a
        // selection carry over from the previous pass.
        map.clear();
        map.setLearnMode (false);
        map.assign (20, predelay, false);
        if (c.fxHasController)
            map.assign (5, fx, false);

        map.setLearnMode (true);
        map.selectParameter (fx);
        // Controller 20 belongs to predelay and stays with it. If fx has no controller, fx stays
        // selected; if fx holds 5, moving 20 selects predelay, the owner of 20.
        controller (20, 127);
        EXPECT_EQ (map.getParameterForController (20), predelay);
        EXPECT_EQ (map.getSelectedController(), 20);
        EXPECT_EQ (map.getSelectedParameter(), this->*c.expectedSelection) << c.fxHasController;
    }
}

TEST_F (MidiControlTest, RemoveAssignment)
{
    // Removing a free controller outside learn mode posts nothing.
    map.removeAssignment (30);
    dispatchPendingMessages();
    EXPECT_EQ (listener.mapChanges, 0) << "a free controller posts no map change";

    map.assign (30, fx, false);
    map.setLearnMode (true);
    map.selectParameter (predelay);
    const int learnBefore = listener.learnChanges;
    // Controller 31 is free, yet in learn mode the call still drops the selected parameter and
    // controller and posts a learn change. It posts no map change.
    map.removeAssignment (31);
    EXPECT_EQ (map.getSelectedParameter(), nullptr) << "learn selection reset anyway";
    EXPECT_EQ (map.getSelectedController(), -1);
    dispatchPendingMessages();
    EXPECT_EQ (listener.mapChanges, 0);
    EXPECT_GT (listener.learnChanges, learnBefore);

    // Removing the assigned 30 posts exactly one map change.
    map.removeAssignment (30);
    EXPECT_EQ (map.getParameterForController (30), nullptr);
    dispatchPendingMessages();
    EXPECT_EQ (listener.mapChanges, 1);
}

TEST_F (MidiControlTest, AcceptsOwnMapsOnly)
{
    // The same single assign sits under every root, so only the root and its attributes decide.
    const juce::String assigns = R"(<assign CC="7" param="Output Volume"/>)";
    const struct
    {
        const char* root;
        const char* attributes;
        bool accepted;
    } cases[] = {
        { "MidiControlMap", R"(name="Halvenor")", true },
        { "midiccmap", R"(NAME="halvenor")", true },
        { "MidiControlMap", R"(name="Other" application="HALVENOR")", true },
        { "MidiControlMap", R"(name="Other" application="Other")", false },
        { "MidiControlMap", "", false },
        { "PresetBank", R"(name="Halvenor")", false },
    };
    // Accepted: the root MidiControlMap, or midiccmap in any letter case, when its name matches
    // the application name regardless of value or attribute case. A matching application attribute
    // is also accepted when the name differs. Refused: neither matches, no attributes at all, or
    // another root.
    for (const auto& c : cases)
    {
        // Each pass restarts with controller 1 on fx: an accepted load replaces it and a refused
        // one leaves it.
        map.clear();
        map.assign (1, fx, false);
        const auto xml = mapXml (c.root, c.attributes, assigns);
        EXPECT_EQ (map.isMapForApplication (*xml), c.accepted) << c.root << " " << c.attributes;
        EXPECT_EQ (map.loadFromXml (*xml), c.accepted) << c.root << " " << c.attributes;
        EXPECT_EQ (map.getParameterForController (1), c.accepted ? nullptr : fx) << "a refused element keeps the map";
        EXPECT_EQ (map.getParameterForController (7), c.accepted ? volume : nullptr) << c.root << " " << c.attributes;
    }

    map.setApplicationName ({});
    const auto foreign = mapXml ("MidiCCMap", R"(name="Other")", assigns);
    map.loadFromXml (*foreign);
    EXPECT_EQ (map.getParameterForController (7), volume) << "an empty own name accepts any map";
}

TEST_F (MidiControlTest, LoadingSkipsBadAssignsAndLeavesLearnMode)
{
    map.setLearnMode (true);
    // Row by row: Quality is skipped. 200 and -3 are out of range. The unknown name and lowercase
    // "fx" match nothing, since names are case-sensitive. Predelay moves from 10 to 11. Output
    // Volume takes 12 from FX. Upper-case tag and attribute names still read. The other tag is
    // skipped. That leaves 11, 12, 13 and 0 assigned, a count of 4.
    const auto xml = mapXml ("MidiControlMap", R"(name="Halvenor")", R"(
        <assign CC="1" param="Quality"/>
        <assign CC="200" param="FX"/>
        <assign CC="-3" param="FX"/>
        <assign CC="2" param="No such parameter"/>
        <assign CC="3" param="fx"/>
        <assign CC="10" param="Predelay"/>
        <assign CC="11" param="Predelay"/>
        <assign CC="12" param="FX"/>
        <assign CC="12" param="Output Volume"/>
        <ASSIGN cc="13" PARAM="Early Size"/>
        <assign param="Late Size"/>
        <other CC="14" param="Modulation"/>)");
    map.loadFromXml (*xml);

    // Loading ends learn mode, and the last learn notice the listener saw reports the mode as off.
    EXPECT_FALSE (map.isLearnMode());
    EXPECT_EQ (map.getControllerForParameter (manager.getParameterByName ("Quality")), -1) << "not automatable";
    EXPECT_EQ (map.getControllerForParameter (predelay), 11) << "the later controller";
    EXPECT_EQ (map.getParameterForController (12), volume) << "the later parameter";
    EXPECT_EQ (map.getControllerForParameter (fx), -1);
    EXPECT_EQ (map.getParameterForController (13), manager.getParameterByName ("Early Size"));
    EXPECT_EQ (map.getParameterForController (0), manager.getParameterByName ("Late Size")) << "missing CC reads as 0";
    EXPECT_EQ (map.getAssignmentCount(), 4);

    dispatchPendingMessages();
    // The whole load posts one map change.
    EXPECT_EQ (listener.mapChanges, 1);
    EXPECT_FALSE (listener.seenLearnMode);
}

TEST_F (MidiControlTest, FilesRoundTrip)
{
    juce::TemporaryFile temporary (".hvccmap");
    const juce::File file = temporary.getFile();

    map.assign (91, fx, false);
    map.assign (7, volume, false);
    // The file is written in ascending controller order regardless of assignment order, since 91
    // was assigned before 7.
    map.saveToFile (file);

    const juce::String text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith (R"(<?xml version="1.0" encoding="UTF-8"?>)")) << text;
    EXPECT_LT (text.indexOf ("CC=\"7\""), text.indexOf ("CC=\"91\"")) << "ascending controller order";

    const auto written = juce::parseXML (text);
    ASSERT_NE (written, nullptr);
    EXPECT_EQ (written->getTagName(), "MidiControlMap");
    EXPECT_EQ (written->getStringAttribute ("name"), "Halvenor");
    EXPECT_EQ (written->getNumChildElements(), 2);

    MidiControl other (&manager);
    other.setApplicationName ("Halvenor");
    other.loadFromFile (file);
    // Every controller number, not just the two assigned ones, must match in the reloaded map.
    for (int c = 0; c < MidiControl::numControllers; ++c)
        EXPECT_EQ (other.getParameterForController (c), map.getParameterForController (c)) << c;

    // Unreadable and unparsable files change nothing.
    file.replaceWithText ("this is not xml <<<");
    EXPECT_FALSE (other.isMapFile (file));
    // A missing file does not count as a map file either.
    EXPECT_FALSE (other.isMapFile (file.getSiblingFile ("missing.hvccmap")));
    other.loadFromFile (file);
    other.loadFromFile (file.getSiblingFile ("missing.hvccmap"));
    EXPECT_EQ (other.getAssignmentCount(), 2);
}

TEST_F (MidiControlTest, FilesThatHoldNoMapOfOursKeepTheMapAndLearnMode)
{
    juce::TemporaryFile temporary (".hvccmap");
    const juce::File file = temporary.getFile();
    const struct
    {
        const char* what;
        const char* text;
    } refused[] = {
        { "a preset file given the map's extension",
          R"(<Preset application="Halvenor" name="Hall"><param name="FX" value="0.5"/></Preset>)" },
        { "a bank file", R"(<PresetBank name="Preset Bank"><PresetGroup name="A"/></PresetBank>)" },
        { "another product's map", R"(<MidiControlMap name="Other"><assign CC="3" param="FX"/></MidiControlMap>)" },
        { "a map of no product", R"(<MidiCCMap><assign CC="3" param="FX"/></MidiCCMap>)" },
    };

    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.what);
        // Each pass rebuilds two assignments and learn mode, then dispatches, so the baseline
        // count already includes the notices the setup itself posted.
        map.clear();
        map.assign (7, volume, false);
        map.assign (91, fx, false);
        map.setLearnMode (true);
        dispatchPendingMessages();
        const int changesBefore = listener.mapChanges;

        file.replaceWithText (c.text);
        EXPECT_FALSE (map.isMapFile (file));
        // A refused file returns false and must leave the assignments, the count and learn mode
        // untouched.
        EXPECT_FALSE (map.loadFromFile (file));

        EXPECT_EQ (map.getParameterForController (7), volume);
        EXPECT_EQ (map.getParameterForController (91), fx);
        EXPECT_EQ (map.getAssignmentCount(), 2);
        EXPECT_TRUE (map.isLearnMode());
        dispatchPendingMessages();
        EXPECT_EQ (listener.mapChanges, changesBefore) << "nothing changed, nothing to tell";
        // Leaves learn mode so that every pass enters it from off.
        map.setLearnMode (false);
    }

    // Our own map, by either root, is still taken and replaces the map.
    for (const char* root : { "MidiControlMap", "MidiCCMap" })
    {
        // Re-adding 91 shows two things: isMapFile loads nothing, and a load replaces rather than
        // merges, since afterwards only controller 3 remains.
        map.assign (91, fx, false);
        file.replaceWithText (juce::String ("<") + root + R"( application="Halvenor"><assign CC="3" param="Predelay"/></)" + root + ">");
        EXPECT_TRUE (map.isMapFile (file)) << root;
        EXPECT_EQ (map.getParameterForController (91), fx) << "asking loads nothing";
        EXPECT_TRUE (map.loadFromFile (file)) << root;
        EXPECT_EQ (map.getParameterForController (3), predelay) << root;
        EXPECT_EQ (map.getAssignmentCount(), 1) << root;
    }
}

TEST_F (MidiControlTest, ShortWriteKeepsTheOldMapFile)
{
    juce::TemporaryFile temporary (".hvccmap");
    const juce::File file = temporary.getFile();
    map.assign (7, volume, false);
    map.saveToFile (file);
    const juce::String before = file.loadFileAsString();

    // A parameter holds one controller, so each assign moves it. After the loop only controllers
    // 80 to 99 hold the twenty parameters, still more text than 64 bytes.
    for (int c = 0; c < 100; ++c)
        map.assign (c, manager.getParameter (c % 20), false);

    // Files may grow to 64 bytes only: the write lands short, as on a full disk.
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit previous {};
    getrlimit (RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    limited.rlim_cur = 64;
    // Only the soft limit is lowered. Both the limit and the handler are restored straight after
    // the save, so later reads and tests write normally.
    setrlimit (RLIMIT_FSIZE, &limited);
    map.saveToFile (file);
    setrlimit (RLIMIT_FSIZE, &previous);
    std::signal (SIGXFSZ, previousHandler);

    // The failed save must leave the earlier one-assignment file exactly as it was.
    EXPECT_EQ (file.loadFileAsString(), before);
}

TEST_F (MidiControlTest, UpdatesCollapseAndRemovedListenersHearNothing)
{
    // Two assigns and a clear before one dispatch arrive as one map change.
    map.assign (1, fx, true);
    map.assign (2, predelay, true);
    map.clear();
    dispatchPendingMessages();
    EXPECT_EQ (listener.mapChanges, 1);

    // After removal, even a change posted later no longer reaches the listener.
    map.removeListener (&listener);
    map.assign (1, fx, true);
    dispatchPendingMessages();
    EXPECT_EQ (listener.mapChanges, 1);
}

TEST_F (MidiControlTest, AudioThreadControllersReachListenersOnTheMessageThread)
{
    map.assign (7, volume, false);
    // All 128 values from 0 to 127 run on a separate thread; the last, 127, leaves the volume at
    // exactly 1.
    std::thread audio ([this] {
        for (int v = 0; v < 128; ++v)
            controller (7, v);
    });
    audio.join();
    EXPECT_EQ (volume->getValue(), 1.0f);

    // Nothing is posted from the audio thread; the relay's timer posts it
    // while someone (an editor on screen) asks for it.
    const RelayedAsyncTrigger::Demand demand;
    // Polls by dispatching pending messages and sleeping 1 ms between checks, which gives the
    // relay's timer time to post.
    EXPECT_TRUE (waitfor::untilTrue (
        "the listener to be told", [&] { return listener.received > 0; }, [] { return "nothing"; }, [] {
            dispatchPendingMessages();
            juce::Thread::sleep (1);
        }));
    EXPECT_EQ (listener.lastReceived, volume);
}
