#include "MidiEventQueue.h"

#include <cstring>

namespace
{
// What the toolkit's MIDI buffer stores per event besides the message bytes:
// the sample position and the length.
constexpr int eventHeaderBytes = (int) (sizeof (int32_t) + sizeof (uint16_t));
// Room for maxEvents three-byte events; longer messages take more of it.
constexpr int reservedBytes = MidiEventQueue::maxEvents * (eventHeaderBytes + 3);
} // namespace

MidiEventQueue::MidiEventQueue()
    : iterator (buffers[0].cbegin())
{
    for (auto& buffer : buffers)
        buffer.ensureSize ((size_t) reservedBytes);
    rewind();
}

void MidiEventQueue::append (juce::MidiBuffer& buffer, const juce::MidiMessageMetadata& event, int position)
{
    const int itemBytes = eventHeaderBytes + event.numBytes;
    if (numEvents >= maxEvents || buffer.data.size() + itemBytes > reservedBytes)
        return;

    ++numEvents;
    if (position < lastPosition)
    {
        // Out of order (a caller adding twice without advancing): the
        // toolkit's insertion finds the place.
        buffer.addEvent (event.data, event.numBytes, position);
        return;
    }

    // In time order the event goes at the end: the toolkit's insertion
    // searches from the start, which would make a full block cost the square
    // of its events.
    lastPosition = position;
    const int offset = buffer.data.size();
    buffer.data.insertMultiple (offset, 0, itemBytes);
    auto* bytes = buffer.data.begin() + offset;
    juce::writeUnaligned<int32_t> (bytes, position);
    juce::writeUnaligned<uint16_t> (bytes + sizeof (int32_t), (uint16_t) event.numBytes);
    std::memcpy (bytes + eventHeaderBytes, event.data, (size_t) event.numBytes);
}

void MidiEventQueue::addEvents (const juce::MidiBuffer& hostEvents, int blockLength)
{
    // Queued events sit at 0 (left by a block without samples), so clamped
    // positions keep the buffer in time order.
    const int lastSample = juce::jmax (0, blockLength - 1);
    auto& buffer = buffers[current];
    for (const auto event : hostEvents)
        append (buffer, event, juce::jlimit (0, lastSample, event.samplePosition));
    rewind();
}

void MidiEventQueue::rewind()
{
    const auto& buffer = buffers[current];
    iterator = buffer.cbegin();
    pendingTime = -1;
    eventPending = false;
    hasEvents = ! buffer.isEmpty();
}

void MidiEventQueue::advance (int numSamples)
{
    auto& spare = buffers[1 - current];
    spare.clear();
    numEvents = 0;
    lastPosition = std::numeric_limits<int>::min();
    for (auto i = buffers[current].findNextSamplePosition (numSamples); i != buffers[current].cend(); ++i)
    {
        const auto event = *i;
        append (spare, event, event.samplePosition - numSamples);
    }
    current = 1 - current;
    rewind();
}

void MidiEventQueue::clear()
{
    buffers[0].clear();
    buffers[1].clear();
    numEvents = 0;
    lastPosition = std::numeric_limits<int>::min();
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
