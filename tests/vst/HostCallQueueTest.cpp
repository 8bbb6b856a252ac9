// The queue that carries the editor's automation and edits to the host's threads.

#include "HostCallQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Kind = HostCallQueue::Kind;
using Call = HostCallQueue::Call;

std::vector<Call> deliverAll (HostCallQueue& queue)
{
    std::vector<Call> delivered;
    queue.deliver ([&] (const Call& call) { delivered.push_back (call); });
    return delivered;
}

/** What a host that records edits sees wrong in the calls of one slot:
    an end with no edit open, an edit left open, or an empty text. */
std::string editFaults (const std::vector<Call>& calls, int slot)
{
    int open = 0;
    std::string faults;
    for (size_t i = 0; i < calls.size(); ++i)
    {
        if (calls[i].slot != slot)
            continue;
        if (calls[i].kind == Kind::beginEdit)
            ++open;
        else if (calls[i].kind == Kind::endEdit && --open < 0)
            faults += "end without a begin at " + std::to_string (i) + "; ";
    }
    if (open > 0)
        faults += std::to_string (open) + " edits left open; ";
    return faults;
}

float lastValueOf (const std::vector<Call>& calls, int slot)
{
    float value = -1.0f;
    for (const auto& call : calls)
        if (call.slot == slot && call.kind == Kind::automate)
            value = call.value;
    return value;
}
} // namespace

TEST (HostCallQueue, DeliversInTheOrderMadeOnlyWhatCameBeforeAndIgnoresUnknownSlots)
{
    HostCallQueue queue (4);
    queue.beginEdit (1);
    queue.automate (1, 0.25f);
    queue.automate (2, 0.5f);
    queue.endEdit (1);
    queue.automate (7, 1.0f);
    queue.beginEdit (-1);

    std::vector<Call> delivered;
    queue.deliver ([&] (const Call& call) {
        delivered.push_back (call);
        // Made while delivering: waits for the next delivery.
        if (delivered.size() == 1)
            queue.automate (3, 0.75f);
    });
    ASSERT_EQ (delivered.size(), 4u);
    EXPECT_EQ (delivered[0].kind, Kind::beginEdit);
    EXPECT_EQ (delivered[1].kind, Kind::automate);
    EXPECT_EQ (delivered[1].value, 0.25f);
    EXPECT_EQ (delivered[2].slot, 2);
    EXPECT_EQ (delivered[3].kind, Kind::endEdit);

    const auto next = deliverAll (queue);
    ASSERT_EQ (next.size(), 1u);
    EXPECT_EQ (next[0].slot, 3);
    EXPECT_TRUE (queue.isEmpty());
}

TEST (HostCallQueue, ADeliveryInsideADeliveryDeliversNothing)
{
    HostCallQueue queue (2);
    queue.automate (0, 0.1f);
    queue.automate (1, 0.2f);
    int outer = 0, inner = 0;
    queue.deliver ([&] (const Call&) {
        ++outer;
        queue.deliver ([&] (const Call&) { ++inner; });
    });
    EXPECT_EQ (outer, 2);
    EXPECT_EQ (inner, 0);
}

// A host that takes no call for a long time: the queue runs out of room.
struct OverflowCase
{
    const char* name;
    int gestures;        // begin, moves, end, one after the other, on slot 0
    int movesPerGesture;
    bool deliverBetween; // the host takes the calls after each gesture
};

class HostCallQueueOverflow : public ::testing::TestWithParam<OverflowCase>
{
};

TEST_P (HostCallQueueOverflow, NoEndIsLostTheLastValueArrivesAndEditsPair)
{
    const auto& c = GetParam();
    HostCallQueue queue (2, 16);
    std::vector<Call> delivered;
    float lastMade = 0.0f;
    for (int gesture = 0; gesture < c.gestures; ++gesture)
    {
        queue.beginEdit (0);
        for (int move = 0; move < c.movesPerGesture; ++move)
            queue.automate (0, lastMade = (float) (gesture * 1000 + move + 1));
        queue.endEdit (0);
        if (c.deliverBetween)
            for (const auto& call : deliverAll (queue))
                delivered.push_back (call);
    }
    // Values that waited for room go in once the host took the rest.
    for (int round = 0; round < 4 && (queue.hasHeldValues() || ! queue.isEmpty()); ++round)
    {
        for (const auto& call : deliverAll (queue))
            delivered.push_back (call);
        queue.flushHeldValues();
    }
    for (const auto& call : deliverAll (queue))
        delivered.push_back (call);

    EXPECT_FALSE (queue.hasHeldValues());
    EXPECT_EQ (editFaults (delivered, 0), "");
    if (c.movesPerGesture > 0)
        EXPECT_EQ (lastValueOf (delivered, 0), lastMade);
    int begins = 0;
    for (const auto& call : delivered)
        begins += call.kind == Kind::beginEdit ? 1 : 0;
    EXPECT_GE (begins, 1);
    if (c.deliverBetween)
        EXPECT_EQ (begins, c.gestures);
}

INSTANTIATE_TEST_SUITE_P (Cases, HostCallQueueOverflow,
                         ::testing::Values (OverflowCase { "oneLongDrag", 1, 200, false },
                                            OverflowCase { "manyShortDrags", 50, 3, false },
                                            OverflowCase { "clicksWithoutMoves", 40, 0, false },
                                            OverflowCase { "longDragsTakenEachTime", 5, 100, true }),
                         [] (const auto& info) { return std::string (info.param.name); });

TEST (HostCallQueue, EditsBegunInsideEachOtherEndInPairsWhenRoomRunsOut)
{
    // Two controls of one parameter: the second begins while the first drags.
    HostCallQueue queue (1, 8);
    queue.beginEdit (0);
    for (int move = 0; move < 20; ++move)
        queue.automate (0, (float) move);
    queue.beginEdit (0);
    queue.automate (0, 99.0f);
    queue.endEdit (0);
    queue.endEdit (0);

    std::vector<Call> delivered = deliverAll (queue);
    queue.flushHeldValues();
    for (const auto& call : deliverAll (queue))
        delivered.push_back (call);
    EXPECT_EQ (editFaults (delivered, 0), "");
    EXPECT_EQ (lastValueOf (delivered, 0), 99.0f);
}

// The message thread makes edits while the audio thread takes them at each
// block and another host thread now and then (the host's fallback): every
// slot's edits pair, none is lost, and each slot's last value is the last one
// made. Run under ThreadSanitizer too.
namespace
{
struct WholeEditsCase
{
    const char* name;
    // b: begin, a: automate, e: end; each followed by its slot's digit.
    std::string made;
    std::string takenFirst;
};

void make (HostCallQueue& queue, const std::string& calls)
{
    for (size_t i = 0; i + 1 < calls.size(); i += 2)
    {
        const int slot = calls[i + 1] - '0';
        if (calls[i] == 'b')
            queue.beginEdit (slot);
        else if (calls[i] == 'a')
            queue.automate (slot, 0.5f);
        else
            queue.endEdit (slot);
    }
}

std::string takeWholeEdits (HostCallQueue& queue)
{
    std::string taken;
    queue.deliverCompleteEdits ([&] (const Call& call) {
        taken += call.kind == Kind::beginEdit ? 'b' : call.kind == Kind::automate ? 'a' : 'e';
        taken += (char) ('0' + call.slot);
    });
    return taken;
}

class HostCallQueueWholeEdits : public ::testing::TestWithParam<WholeEditsCase>
{
};
} // namespace

// A host thread that may fall silent after its call takes an edit whole or
// not at all; what follows an edit under way waits behind it.
TEST_P (HostCallQueueWholeEdits, TakesOnlyUpToTheFirstEditWhoseEndIsNotQueued)
{
    const auto& testCase = GetParam();
    HostCallQueue queue (4);
    make (queue, testCase.made);
    EXPECT_EQ (takeWholeEdits (queue), testCase.takenFirst);
    EXPECT_EQ (takeWholeEdits (queue), "") << "taken twice";
    // The rest waits, in order, for a host thread that takes everything.
    std::string rest;
    for (const auto& call : deliverAll (queue))
        rest += std::string (1, call.kind == Kind::beginEdit ? 'b' : call.kind == Kind::automate ? 'a' : 'e') + (char) ('0' + call.slot);
    EXPECT_EQ (testCase.takenFirst + rest, testCase.made);
}

INSTANTIATE_TEST_SUITE_P (
    Cases, HostCallQueueWholeEdits,
    ::testing::Values (WholeEditsCase { "oneEditUnderWay", "b1a1a1", "" },
                       WholeEditsCase { "oneWholeEdit", "b1a1a1e1", "b1a1a1e1" },
                       WholeEditsCase { "valuesBeforeAnEditUnderWay", "a2a3b1a1", "a2a3" },
                       WholeEditsCase { "aWholeEditThenOneUnderWay", "b1a1e1a2b2a2", "b1a1e1a2" },
                       WholeEditsCase { "anEndWhoseBeginWasTakenBefore", "a1e1a2", "a1e1a2" },
                       WholeEditsCase { "editsInsideEachOther", "b1b1a1e1a1e1a2", "b1b1a1e1a1e1a2" },
                       WholeEditsCase { "anotherSlotsEndBehindAnEditUnderWay", "b1a1b2e1", "" },
                       WholeEditsCase { "overlappingEditsEndingInTurn", "b1b2e1a3e2a3", "b1b2e1a3e2a3" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (HostCallQueue, AnEditUnderWayIsTakenWholeOnceItsEndIsQueued)
{
    HostCallQueue queue (4);
    make (queue, "a0b1a1");
    EXPECT_EQ (takeWholeEdits (queue), "a0");
    EXPECT_TRUE (queue.hasOpenEdits());
    make (queue, "a1e1a2");
    EXPECT_FALSE (queue.hasOpenEdits());
    EXPECT_EQ (takeWholeEdits (queue), "b1a1a1e1a2");
    EXPECT_TRUE (queue.isEmpty());
}

TEST (HostCallQueueConcurrency, EditsMadeOnOneThreadAndTakenOnTwoOthersArriveWholeAndInOrder)
{
    constexpr int numSlots = 8, gestures = 3000;
    HostCallQueue queue (numSlots, 64);
    std::atomic<bool> producing { true };
    std::vector<Call> delivered;
    std::atomic<int> deliveredCount { 0 };
    std::mutex deliveredMutex; // the host's own record, not the queue's
    const auto take = [&] {
        queue.deliver ([&] (const Call& call) {
            const std::lock_guard<std::mutex> lock (deliveredMutex);
            delivered.push_back (call);
            ++deliveredCount;
        });
    };

    std::vector<float> lastMade (numSlots, -1.0f);
    std::thread producer ([&] {
        std::mt19937 random (7);
        for (int gesture = 0; gesture < gestures; ++gesture)
        {
            const int slot = (int) (random() % numSlots);
            queue.beginEdit (slot);
            const int moves = (int) (random() % 12);
            for (int move = 0; move < moves; ++move)
                queue.automate (slot, lastMade[(size_t) slot] = (float) (gesture * 100 + move));
            queue.endEdit (slot);
            if (gesture % 97 == 0)
                queue.flushHeldValues();
        }
        producing = false;
    });
    std::thread audio ([&] {
        while (producing)
        {
            take();
            std::this_thread::yield();
        }
    });
    // A host thread that takes whole edits only, as one that processes no
    // block does: no delivery of it may leave an edit it began open.
    std::atomic<int> editsLeftOpen { 0 };
    std::thread otherHostThread ([&] {
        std::vector<Call> taken;
        while (producing)
        {
            taken.clear();
            queue.deliverCompleteEdits ([&] (const Call& call) {
                taken.push_back (call);
                const std::lock_guard<std::mutex> lock (deliveredMutex);
                delivered.push_back (call);
                ++deliveredCount;
            });
            std::vector<int> open (numSlots, 0);
            for (const auto& call : taken)
                if (call.kind == Kind::beginEdit)
                    ++open[(size_t) call.slot];
                else if (call.kind == Kind::endEdit && open[(size_t) call.slot] > 0)
                    --open[(size_t) call.slot];
            for (const int left : open)
                editsLeftOpen += left;
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });
    producer.join();
    audio.join();
    otherHostThread.join();

    for (int round = 0; round < 8; ++round)
    {
        queue.flushHeldValues();
        take();
    }
    EXPECT_FALSE (queue.hasHeldValues());
    EXPECT_TRUE (queue.isEmpty());
    EXPECT_EQ (editsLeftOpen.load(), 0);
    EXPECT_EQ (deliveredCount.load(), (int) delivered.size());
    for (int slot = 0; slot < numSlots; ++slot)
    {
        EXPECT_EQ (editFaults (delivered, slot), "") << "slot " << slot;
        if (lastMade[(size_t) slot] >= 0.0f)
            EXPECT_EQ (lastValueOf (delivered, slot), lastMade[(size_t) slot]) << "slot " << slot;
    }
}
