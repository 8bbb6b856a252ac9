/*
 * Tests MidiEventQueue by filling it with controller messages, walking the sample positions of a
 * block and comparing what is delivered at each position. The controller number of each message
 * identifies the event. The tests cover order within a block, events stamped before or after the
 * block, blocks without samples, the capacity limit, two additions, rewind, clear and empty input.
 * Each test follows the same order of calls: addEvents with a block length, nextEventDueAt for
 * each position, then advance to close the block.
 */
#include "MidiEventQueue.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
using Event = std::pair<int, int>; // sample position, controller number

// Channel 1 and value 0 are fixed, so data[1], the controller number, is the only thing that tells
// events apart in walk.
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
    // nextEventDueAt is called until it returns false, so every event due at one position is
    // collected at that position.
    for (int s = 0; s < blockLength; ++s)
        while (queue.nextEventDueAt (s, event))
            handled.push_back ({ s, event.data[1] });
    return handled;
}
} // namespace

TEST (MidiEventQueue, DeliversEventsAtTheirPositionsInOrder)
{
    MidiEventQueue queue;
    queue.addEvents (controllers ({ { 10, 2 }, { 0, 1 }, { 10, 3 }, { 63, 4 } }), 64);
    EXPECT_EQ (walk (queue, 64), (std::vector<Event> { { 0, 1 }, { 10, 2 }, { 10, 3 }, { 63, 4 } }));
}

TEST (MidiEventQueue, EventsOutsideTheBlockAreDeliveredAtItsEdgesInTimeOrder)
{
    struct Case
    {
        int blockLength;
        std::vector<Event> delivered;
    };
    // With length 64, the events at -5 and -1 arrive at 0, and those at 64, 70 and 1 << 30 arrive
    // at 63. With length 1, every event arrives at 0. With length 6, the events at 63 and later
    // arrive at 5.
    const Case cases[] = {
        { 64, { { 0, 1 }, { 0, 2 }, { 0, 3 }, { 5, 4 }, { 63, 5 }, { 63, 6 }, { 63, 7 }, { 63, 8 } } },
        { 1, { { 0, 1 }, { 0, 2 }, { 0, 3 }, { 0, 4 }, { 0, 5 }, { 0, 6 }, { 0, 7 }, { 0, 8 } } },
        { 6, { { 0, 1 }, { 0, 2 }, { 0, 3 }, { 5, 4 }, { 5, 5 }, { 5, 6 }, { 5, 7 }, { 5, 8 } } },
    };
    for (const auto& c : cases)
    {
        MidiEventQueue queue;
        queue.addEvents (controllers ({ { -5, 1 }, { -1, 2 }, { 0, 3 }, { 5, 4 }, { 63, 5 }, { 64, 6 }, { 70, 7 },
                                        { 1 << 30, 8 } }),
                         c.blockLength);
        EXPECT_EQ (walk (queue, c.blockLength), c.delivered) << c.blockLength;
        // After advancing past the block nothing stays queued, so a second walk must be empty.
        queue.advance (c.blockLength);
        EXPECT_EQ (queue.getNumEvents(), 0) << c.blockLength;
        EXPECT_TRUE (walk (queue, c.blockLength).empty()) << c.blockLength;
    }
}

TEST (MidiEventQueue, EventsOfABlockWithoutSamplesWaitForTheStartOfTheNextOne)
{
    MidiEventQueue queue;
    // A block of length 0 has no positions, so even the event at 200 is kept and delivered at
    // position 0 of the next block.
    queue.addEvents (controllers ({ { 3, 1 }, { 200, 2 } }), 0);
    queue.advance (0);
    EXPECT_EQ (queue.getNumEvents(), 2);
    // The next block's own events queue after the waiting ones.
    queue.addEvents (controllers ({ { 0, 3 }, { 6, 4 } }), 64);
    EXPECT_EQ (walk (queue, 64), (std::vector<Event> { { 0, 1 }, { 0, 2 }, { 0, 3 }, { 6, 4 } }));
    queue.advance (64);
    EXPECT_TRUE (walk (queue, 64).empty());
}

TEST (MidiEventQueue, AFloodOfLateEventsNeverBuildsABacklog)
{
    // A host that stamps every event past the block's end: each block still
    // hands over all of its events, and nothing is left for later.
    MidiEventQueue queue;
    for (int block = 0; block < 1000; ++block)
    {
        juce::MidiBuffer late;
        for (int i = 0; i < 8; ++i)
            late.addEvent (juce::MidiMessage::controllerEvent (1, i, 0), 512 + block * 100 + i);
        queue.addEvents (late, 512);
        ASSERT_EQ ((int) walk (queue, 512).size(), 8) << "block " << block;
        queue.advance (512);
        ASSERT_EQ (queue.getNumEvents(), 0) << "block " << block;
    }
}

TEST (MidiEventQueue, HoldsAtMostItsCapacityWhateverArrives)
{
    // Blocks without samples keep their events; the queue stops at its
    // capacity instead of growing.
    MidiEventQueue queue;
    juce::MidiBuffer burst;
    for (int i = 0; i < 1000; ++i)
        burst.addEvent (juce::MidiMessage::controllerEvent (1, i % 128, 0), i);
    for (int block = 0; block < 10; ++block)
    {
        // No events are delivered here, so each round adds 1000 more until the count reaches
        // maxEvents.
        queue.addEvents (burst, 0);
        queue.advance (0);
        ASSERT_LE (queue.getNumEvents(), MidiEventQueue::maxEvents);
    }
    EXPECT_EQ (queue.getNumEvents(), MidiEventQueue::maxEvents);
    // The first ones kept, in their order.
    const auto delivered = walk (queue, 1);
    ASSERT_EQ ((int) delivered.size(), MidiEventQueue::maxEvents);
    for (int i = 0; i < MidiEventQueue::maxEvents; ++i)
        ASSERT_EQ (delivered[(size_t) i], (Event { 0, (i % 1000) % 128 })) << i;
}

TEST (MidiEventQueue, AddingTwiceKeepsTimeOrder)
{
    MidiEventQueue queue;
    queue.addEvents (controllers ({ { 10, 1 }, { 20, 2 } }), 64);
    queue.addEvents (controllers ({ { 5, 3 }, { 10, 4 } }), 64);
    // At the shared position 10, event 1 from the first addition comes before event 4.
    EXPECT_EQ (walk (queue, 64), (std::vector<Event> { { 5, 3 }, { 10, 1 }, { 10, 4 }, { 20, 2 } }));
}

TEST (MidiEventQueue, RewindDeliversTheSameEventsAgain)
{
    MidiEventQueue queue;
    queue.addEvents (controllers ({ { 1, 1 }, { 2, 2 } }), 4);
    EXPECT_EQ (walk (queue, 2), (std::vector<Event> { { 1, 1 } })); // event 2 fetched and pending
    // Delivery restarts at the block's first event, so both events come again.
    queue.rewind();
    EXPECT_EQ (walk (queue, 4), (std::vector<Event> { { 1, 1 }, { 2, 2 } }));
}

TEST (MidiEventQueue, ClearDropsEverything)
{
    MidiEventQueue queue;
    queue.addEvents (controllers ({ { 1, 1 }, { 80, 2 } }), 0);
    queue.clear();
    EXPECT_EQ (queue.getNumEvents(), 0);
    EXPECT_TRUE (walk (queue, 100).empty());
    // advance after clear must not bring back anything.
    queue.advance (64);
    EXPECT_TRUE (walk (queue, 100).empty());

    // The queue stays usable after clear.
    queue.addEvents (controllers ({ { 0, 9 } }), 1);
    EXPECT_EQ (walk (queue, 1), (std::vector<Event> { { 0, 9 } }));
}

TEST (MidiEventQueue, EmptyBlocksDeliverNothing)
{
    MidiEventQueue queue;
    queue.addEvents ({}, 64);
    EXPECT_TRUE (walk (queue, 64).empty());
    queue.advance (0);
    EXPECT_TRUE (walk (queue, 0).empty());
}
