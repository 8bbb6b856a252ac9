#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The host's MIDI events still to be handled, in time order. Events that a
    block does not reach move on to the next block with their positions
    shifted, so an event at the block's length is handled at 0 of the next.

    Audio thread only (prepareToPlay empties it). The two buffers are reused
    from block to block and only grow when a block brings more events than any
    before. */
class MidiEventQueue
{
public:
    MidiEventQueue();

    /** Appends the host's events at position 0 or later (after queued ones
        with the same position), then rewinds. */
    void addEvents (const juce::MidiBuffer& hostEvents);

    /** Starts reading again at the first event of position 0 or later. */
    void rewind();

    /** Drops the first numSamples samples: later events move into the spare
        buffer with numSamples subtracted, the buffers swap, then rewinds. */
    void advance (int numSamples);

    /** Empties both buffers. */
    void clear();

    /** Fetches the next event when it is due at samplePosition. An event
        fetched for a later position is kept pending until its time. Positions
        must be asked in increasing order between rewinds. */
    bool nextEventDueAt (int samplePosition, juce::MidiMessageMetadata& event);

private:
    juce::MidiBufferIterator iterator;
    juce::MidiBuffer buffers[2];
    int current = 0;
    bool hasEvents = false;
    bool eventPending = false;
    int pendingTime = -1;
    juce::MidiMessageMetadata pendingEvent;

    JUCE_DECLARE_NON_COPYABLE (MidiEventQueue)
};
