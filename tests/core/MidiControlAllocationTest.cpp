// Controller messages arrive on the audio thread, which must not allocate.
// This executable routes every heap allocation through a counter that only
// counts on a thread while it asks to.

#include "CountingAllocator.h"
#include "MidiControl.h"

#include "MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{
struct Hearing : MidiControl::Listener, Parameter::Listener
{
    void midiControllerReceived (MidiControl*) override { ++received; }
    void midiLearnStateChanged (MidiControl*) override { ++learnChanges; }
    void parameterChanged (Parameter*) override { ++parameterChanges; }
    int received = 0, learnChanges = 0, parameterChanges = 0;
};
} // namespace

TEST (MidiControlAllocation, ControllersOnTheAudioThreadAllocateNothing)
{
#if ! HALVENOR_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the sanitizer owns the allocator";
#endif
    juce::ScopedJuceInitialiser_GUI gui;
    ParameterManager manager;
    manager.loadFromResource ("parameters.xml");
    MidiControl map (&manager);
    map.setApplicationName ("Halvenor");

    // Separate hearers: the toolkit's timer may deliver asynchronous updates
    // between rounds, which must not count as changes made on the audio thread.
    Hearing hearing, asyncHearing;
    map.addListener (&hearing);
    auto* volume = manager.getParameterByName ("Output Volume");
    volume->addListener (&hearing);
    volume->addAsyncListener (&asyncHearing);
    map.assign (7, volume, false);

    struct Case
    {
        const char* name;
        bool learn;
        int controller;
    };

    const Case cases[] = {
        { "assigned controller", false, 7 },
        { "learn mode, assigned controller", true, 7 },
        { "learn mode, free controller", true, 20 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        map.setLearnMode (c.learn);

        for (int round = 0; round < 8; ++round)
        {
            // The message thread has caught up: its queue holds nothing.
            dispatchPendingMessages();

            const auto message = juce::MidiMessage::controllerEvent (1 + round % 16, c.controller, round % 2 == 0 ? 10 : 100);
            allocationcount::total = 0;
            std::thread audio ([&] {
                const allocationcount::Scope counting;
                map.handleMidiMessage (message);
            });
            audio.join();
            EXPECT_EQ (allocationcount::total.load(), 0) << "round " << round;
        }
    }

    EXPECT_EQ (map.getParameterForController (20), nullptr) << "learning never takes a controller without a control";
    EXPECT_EQ (hearing.parameterChanges, 16);

    // What was flagged reaches the listeners on the message thread.
    RelayedAsyncTrigger::postFlaggedUpdates();
    dispatchPendingMessages();
    EXPECT_GE (hearing.received, 1);
}
