#include "MidiEventQueue.h"

namespace
{
// Room for this many three-byte events (a 32-bit position and a 16-bit size
// each) before the first busy block has to grow a buffer on the audio thread.
constexpr size_t reservedEvents = 512;
constexpr size_t bytesPerEvent = sizeof (int32_t) + sizeof (uint16_t) + 3;
} // namespace

MidiEventQueue::MidiEventQueue()
    : iterator (buffers[0].cbegin())
{
    for (auto& buffer : buffers)
        buffer.ensureSize (reservedEvents * bytesPerEvent);
    rewind();
}

void MidiEventQueue::addEvents (const juce::MidiBuffer& hostEvents)
{
    // A negative numSamples copies everything from position 0 on; the buffer
    // inserts each event after those already there with the same position.
    buffers[current].addEvents (hostEvents, 0, -1, 0);
    rewind();
}

void MidiEventQueue::rewind()
{
    const auto& buffer = buffers[current];
    iterator = buffer.findNextSamplePosition (0);
    pendingTime = -1;
    eventPending = false;
    hasEvents = ! buffer.isEmpty();
}

void MidiEventQueue::advance (int numSamples)
{
    auto& spare = buffers[1 - current];
    spare.clear();
    spare.addEvents (buffers[current], numSamples, -1, -numSamples);
    current = 1 - current;
    rewind();
}

void MidiEventQueue::clear()
{
    buffers[0].clear();
    buffers[1].clear();
    iterator = buffers[current].cbegin();
    pendingTime = -1;
    eventPending = false;
    hasEvents = false;
}

bool MidiEventQueue::nextEventDueAt (int samplePosition, juce::MidiMessageMetadata& event)
{
    if (eventPending)
    {
        if (pendingTime != samplePosition)
            return false;
        event = pendingEvent;
        eventPending = false;
        pendingTime = -1;
        return true;
    }

    if (! hasEvents)
        return false;

    if (iterator == buffers[current].cend())
    {
        hasEvents = false;
        return false;
    }

    const auto next = *iterator;
    ++iterator;
    if (next.samplePosition == samplePosition)
    {
        event = next;
        return true;
    }

    pendingEvent = next;
    pendingTime = next.samplePosition;
    eventPending = true;
    return false;
}
