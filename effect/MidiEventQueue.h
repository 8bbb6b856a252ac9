#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <limits>

/** The host's MIDI events still to be handled, in time order. Every event of
    a block is handled within that block: one at or past the block's end at
    its last sample, one at a negative position at its first. Only a block
    without samples leaves its events for the next one (at its start).

    Audio thread only (prepareToPlay empties it). The two buffers are reserved
    once for maxEvents events and never grow: a host cannot make the queue
    allocate or hold more, whatever it sends; events beyond that are dropped. */
class MidiEventQueue
{
public:
    /** The most events the queue holds; as many as the VST wrapper passes
        in one block. */
    static constexpr int maxEvents = 4096;

    MidiEventQueue();

    /** Appends the host's events in time order (after queued ones with the
        same position), each moved into the block's samples 0..blockLength - 1,
        then rewinds. */
    void addEvents (const juce::MidiBuffer& hostEvents, int blockLength);

    /** Starts reading again at the first event. */
    void rewind();

    /** Drops the first numSamples samples: later events move into the spare
        buffer with numSamples subtracted, the buffers swap, then rewinds.
        After a block of numSamples samples nothing is left unless it had none. */
    void advance (int numSamples);

    /** Empties both buffers. */
    void clear();

    /** Fetches the next event when it is due at samplePosition. An event
        fetched for a later position is kept pending until its time. Positions
        must be asked in increasing order between rewinds. */
    bool nextEventDueAt (int samplePosition, juce::MidiMessageMetadata& event);

    /** The queued events, for a look ahead before they are walked. */
    const juce::MidiBuffer& getEvents() const noexcept { return buffers[current]; }
    int getNumEvents() const noexcept { return numEvents; }

private:
    // Adds one event unless the queue is full.
    void append (juce::MidiBuffer& buffer, const juce::MidiMessageMetadata& event, int position);

    juce::MidiBufferIterator iterator;
    juce::MidiBuffer buffers[2];
    int current = 0;
    int numEvents = 0;
    int lastPosition = std::numeric_limits<int>::min(); // of the event at the current buffer's end
    bool hasEvents = false;
    bool eventPending = false;
    int pendingTime = -1;
    juce::MidiMessageMetadata pendingEvent;

    JUCE_DECLARE_NON_COPYABLE (MidiEventQueue)
};
