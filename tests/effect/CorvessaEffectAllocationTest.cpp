// The audio thread must not allocate. This executable routes every heap
// allocation through counters that only count on a thread while it asks to.

#include "CountingAllocator.h"
#include "CorvessaEffectTestProduct.h"

#include <gtest/gtest.h>

namespace
{
struct BlockEvents
{
    int position;
    juce::MidiMessage message;
};

juce::MidiBuffer makeEvents (std::initializer_list<BlockEvents> events)
{
    juce::MidiBuffer buffer;
    for (const auto& event : events)
        buffer.addEvent (event.message, event.position);
    return buffer;
}

juce::MidiMessage cc (int number, int value) { return juce::MidiMessage::controllerEvent (1, number, value); }
juce::MidiMessage program (int number) { return juce::MidiMessage::programChange (1, number); }

/** Events for one block of 256 samples; round varies the values so that
    every parameter really changes. At most 12 events, two of them for
    later blocks. */
juce::MidiBuffer blockEvents (int round)
{
    const int value = round % 2 == 0 ? 10 : 100;
    return makeEvents ({ { 0, cc (1, value) }, { 3, cc (2, value) }, { 3, cc (3, value) }, { 50, cc (4, value) },
                         { 51, program (1 + round % 2) }, { 100, cc (5, value) }, { 120, cc (6, value) },
                         { 200, program (2 - round % 2) }, { 255, cc (7, value) }, { 255, cc (8, value) },
                         { 256, cc (1, value + 1) }, { 300, cc (2, value + 1) } });
}
} // namespace

TEST (CorvessaEffectAllocation, ProcessingAllocatesNothingOnceTheMessageQueueHasGrown)
{
#if ! HALVENOR_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the sanitizer owns the allocator";
#endif
    // Posting an update needs a message queue, as in a host.
    juce::MessageManager::getInstance();

    TemporaryPluginFolder folder;
    auto effect = createTestEffect (folder.folder);
    for (int controller = 1; controller <= 8; ++controller)
        effect->getMidiControl().assign (controller, effect->getParameterManager().getParameter (controller - 1), false);
    for (int preset = 1; preset <= 2; ++preset)
    {
        effect->setPresetName (preset, "Preset number " + juce::String (preset));
        for (int i = 0; i < 20; ++i)
            effect->getPreset (preset)->setValue (i, (float) (preset * 20 + i) / 100.0f);
    }
    prepare (*effect, 2, 2, 44100.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    std::vector<juce::MidiBuffer> rounds;
    for (int round = 0; round < 8; ++round)
        rounds.push_back (blockEvents (round));
    juce::MidiBuffer noEvents;

    const auto process = [&] (juce::MidiBuffer& midi)
    {
        buffer.clear();
        buffer.setSample (0, 0, 0.5f);
        const allocationcount::Scope counting;
        effect->processBlock (buffer, midi);
    };

    // The first updates grow the message queue once.
    process (rounds[0]);
    process (rounds[1]);

    allocationcount::total = 0;
    for (int round = 2; round < (int) rounds.size(); ++round)
        process (rounds[round]);
    EXPECT_EQ (allocationcount::total.load(), 0) << "normal preset changes and controllers";

    // The silent change applies its preset inside the core's processing.
    effect->changingMode = BasePluginOldStyle::silentChanging;
    for (int round = 0; round < 60; ++round)
        process (round % 20 == 0 ? rounds[(size_t) round % 8] : noEvents);
    EXPECT_EQ (allocationcount::total.load(), 0) << "silent preset changes";

    // A full block of events stamped anywhere, in and far outside the block:
    // the queue holds them in the room it has from the start.
    effect->changingMode = BasePluginOldStyle::normalChanging;
    juce::MidiBuffer flood;
    for (int i = 0; i < MidiEventQueue::maxEvents; ++i)
        flood.addEvent (i % 64 == 0 ? program (1 + i % 2) : cc (1 + i % 8, i % 128), (i * 37) % 1000 - 100);
    for (int round = 0; round < 4; ++round)
        process (flood);
    EXPECT_EQ (allocationcount::total.load(), 0) << "a full block of events";
}
