/*
 * Feeds MidiEventQueue one block of MIDI at a time and drains it sample by sample. addEvents takes
 * a block's buffer, and nextEventDueAt hands out, in order, the events due at a position. advance
 * moves to the next block, carrying later events over with their positions reduced by the block
 * length. rewind replays the current block, and clear drops everything. The controller number of
 * each event identifies it.
 */
#include "MidiEventQueue.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
using Event = std::pair<int, int>; // sample position, controller number

// Every event is a channel 1 controller message with value 0; only the controller number, byte 1
// of the message, tells them apart.
juce::MidiBuffer controllers (std::initializer_list<Event> events)
{
    juce::MidiBuffer buffer;
    for (const auto& [position, controller] : events)
        buffer.addEvent (juce::MidiMessage::controllerEvent (1, controller, 0), position);
    return buffer;
}

// Walks the positions 0..blockLength-1 the way the processor does.
std::vector<Event> walk (MidiEventQueue& queue, int blockLength)
{
    std::vector<Event> handled;
    juce::MidiMessageMetadata event;
    // The inner loop drains every event due at s before moving on, so several events at one
    // position all appear.
    for (int s = 0; s < blockLength; ++s)
        while (queue.nextEventDueAt (s, event))
            handled.push_back ({ s, event.data[1] });
    return handled;
}
} // namespace

TEST (MidiEventQueue, DeliversEventsAtTheirPositionsInOrder)
{
    MidiEventQueue queue;
    // The events are added out of order. The two at 10 keep their buffer order, 2 before 3, and 63
    // is the block's last position.
    queue.addEvents (controllers ({ { 10, 2 }, { 0, 1 }, { 10, 3 }, { 63, 4 } }));
    EXPECT_EQ (walk (queue, 64), (std::vector<Event> { { 0, 1 }, { 10, 2 }, { 10, 3 }, { 63, 4 } }));
}

TEST (MidiEventQueue, NegativePositionsAreNeverDelivered)
{
    MidiEventQueue queue;
    queue.addEvents (controllers ({ { -5, 1 }, { -1, 2 }, { 3, 3 } }));
    EXPECT_EQ (walk (queue, 16), (std::vector<Event> { { 3, 3 } }));
    queue.advance (16);
    EXPECT_TRUE (walk (queue, 16).empty());
}

TEST (MidiEventQueue, LaterEventsMoveToTheNextBlock)
{
    MidiEventQueue queue;
    // Traced: 5 is delivered, while 64, 70 and 200 lie past the block and are carried. advance(64)
    // makes them 0, 6 and 136. The next advance turns 136 into 72, still past 63, and the third
    // turns it into 8.
    queue.addEvents (controllers ({ { 5, 1 }, { 64, 2 }, { 70, 3 }, { 200, 4 } }));
    EXPECT_EQ (walk (queue, 64), (std::vector<Event> { { 5, 1 } }));

    queue.advance (64);
    // The next block's own events queue after the carried ones at the same position.
    queue.addEvents (controllers ({ { 0, 5 }, { 6, 6 } }));
    EXPECT_EQ (walk (queue, 64), (std::vector<Event> { { 0, 2 }, { 0, 5 }, { 6, 3 }, { 6, 6 } }));

    queue.advance (64);
    EXPECT_TRUE (walk (queue, 64).empty());
    queue.advance (64);
    EXPECT_EQ (walk (queue, 64), (std::vector<Event> { { 8, 4 } }));
}

TEST (MidiEventQueue, RewindDeliversTheSameEventsAgain)
{
    MidiEventQueue queue;
    queue.addEvents (controllers ({ { 1, 1 }, { 2, 2 } }));
    EXPECT_EQ (walk (queue, 2), (std::vector<Event> { { 1, 1 } })); // event 2 fetched and pending
    queue.rewind();
    // After rewind the walk restarts at 0, so event 1 comes again, followed by the pending event 2
    // at position 2.
    EXPECT_EQ (walk (queue, 4), (std::vector<Event> { { 1, 1 }, { 2, 2 } }));
}

TEST (MidiEventQueue, ClearDropsEverything)
{
    MidiEventQueue queue;
    queue.addEvents (controllers ({ { 1, 1 }, { 80, 2 } }));
    walk (queue, 4);
    // Clearing drops both the pending event and the one at 80 that would be carried, so nothing
    // shows up even after advance. Events added afterwards are delivered as usual.
    queue.clear();
    EXPECT_TRUE (walk (queue, 100).empty());
    queue.advance (64);
    EXPECT_TRUE (walk (queue, 100).empty());

    queue.addEvents (controllers ({ { 0, 9 } }));
    EXPECT_EQ (walk (queue, 1), (std::vector<Event> { { 0, 9 } }));
}

TEST (MidiEventQueue, EmptyBlocksDeliverNothing)
{
    MidiEventQueue queue;
    // An empty buffer, advance(0) and a walk of length 0 all deliver nothing.
    queue.addEvents ({});
    EXPECT_TRUE (walk (queue, 64).empty());
    queue.advance (0);
    EXPECT_TRUE (walk (queue, 0).empty());
}
