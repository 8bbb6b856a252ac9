// MIDI as hosts send it, good and bad, through the product module: events
// stamped outside the block, out of order or in floods are all handled within
// the block they came with, and a block of program changes costs one preset.

#include "VstTestSupport.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstring>

using namespace vsttest;

namespace
{
constexpr int feedbackSlot = 8;
constexpr std::uint8_t feedbackController = 7;

vsthost::MidiEvent controller (int sampleOffset, int value)
{
    return { sampleOffset, { 0xb0, feedbackController, (std::uint8_t) value } };
}

vsthost::MidiEvent programChange (int sampleOffset, int program)
{
    return { sampleOffset, { 0xc0, (std::uint8_t) program, 0 } };
}

class MidiEvents : public ::testing::Test
{
protected:
    MidiEvents()
    {
        // Controller 7 drives "Late Feedback", through a restored state.
        std::string text = blobText (instance->getChunk (false));
        const auto start = text.find ("<MidiControlMap");
        const auto selfClosed = text.find ("/>", start);
        const auto closing = text.find ("</MidiControlMap>", start);
        const auto end = closing != std::string::npos ? closing + std::strlen ("</MidiControlMap>") : selfClosed + 2;
        if (start != std::string::npos)
            text.replace (start, end - start,
                          R"(<MidiControlMap name="Halvenor"><assign CC="7" param="Late Feedback"/></MidiControlMap>)");
        instance->setChunk (false, makeBlob (text, (std::uint32_t) text.size()));
    }

    void prepare (int block)
    {
        instance->setSampleRate (48000.0);
        instance->setBlockSize (block);
        instance->resume();
        instance->takeHostEvents();
    }

    /** One block of quiet noise with these events, of numSamples samples. */
    void processBlock (const std::vector<vsthost::MidiEvent>& events, int numSamples)
    {
        left.assign ((size_t) numSamples, 0.0f);
        right.assign ((size_t) numSamples, 0.0f);
        for (int n = 0; n < numSamples; ++n)
            left[(size_t) n] = right[(size_t) n] = 0.01f * (float) ((n * 7919) % 13 - 6);
        float* channels[] = { left.data(), right.data() };
        instance->sendMidi (events);
        instance->processReplacing (channels, channels, numSamples);
    }

    /** The normalised values of preset index in the plug-in's bank, by slot. */
    std::vector<float> presetValues (int index)
    {
        std::vector<float> values;
        const auto state = juce::parseXML (juce::String (blobText (instance->getChunk (false))));
        auto* presetsState = state != nullptr ? state->getChildByName ("PresetsState") : nullptr;
        auto* bank = presetsState != nullptr ? presetsState->getChildByName ("PresetBank") : nullptr;
        if (bank == nullptr)
            return values;
        int slot = 0;
        for (auto* group : bank->getChildWithTagNameIterator ("PresetGroup"))
            for (auto* preset : group->getChildWithTagNameIterator ("Preset"))
                if (slot++ == index)
                    for (int i = 0; i < 20; ++i)
                        for (auto* param : preset->getChildWithTagNameIterator ("param"))
                            if (param->getStringAttribute ("name").toStdString() == instance->getParameterName (i))
                                values.push_back ((float) param->getDoubleAttribute ("value"));
        return values;
    }

    PrivateModule module { "midi-events" };
    Instance instance { module.path };
    std::vector<float> left, right;
};
} // namespace

TEST_F (MidiEvents, EventsStampedOutsideTheBlockAreHandledWithinIt)
{
    struct Case
    {
        int announcedBlock, numSamples, sampleOffset;
    };
    // Past the end, far past it, before the start; the last ones in blocks
    // longer than announced, which the wrapper cuts into pieces.
    const Case cases[] = { { 512, 512, 512 }, { 512, 512, 1 << 30 }, { 512, 512, -5 }, { 512, 100, 300 },
                           { 64, 256, 100000 },  { 64, 256, -1 } };
    int value = 1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("block " + std::to_string (c.numSamples) + " of " + std::to_string (c.announcedBlock) + ", event at "
                      + std::to_string (c.sampleOffset));
        prepare (c.announcedBlock);
        processBlock ({ controller (c.sampleOffset, value) }, c.numSamples);
        EXPECT_FLOAT_EQ (instance->getParameter (feedbackSlot), (float) value / 127.0f);
        // Nothing is left for the blocks after.
        instance->setParameter (feedbackSlot, 0.5f);
        for (int block = 0; block < 4; ++block)
            processBlock ({}, c.numSamples);
        EXPECT_FLOAT_EQ (instance->getParameter (feedbackSlot), 0.5f);
        ++value;
    }
}

TEST_F (MidiEvents, AHostStampingEveryEventLateBuildsNoBacklog)
{
    // Every block's controllers lie beyond its end, later and later: each
    // block still ends at its own last value.
    prepare (256);
    for (int block = 0; block < 1000; ++block)
    {
        std::vector<vsthost::MidiEvent> events;
        for (int i = 0; i < 4; ++i)
            events.push_back (controller (256 + block * 100 + i, (block * 4 + i) % 128));
        processBlock (events, 256);
        ASSERT_FLOAT_EQ (instance->getParameter (feedbackSlot), (float) ((block * 4 + 3) % 128) / 127.0f) << "block " << block;
    }
}

TEST_F (MidiEvents, EventsOutOfOrderAreHandledInTimeOrder)
{
    prepare (512);
    processBlock ({ controller (400, 90), controller (-20, 10), controller (30, 20), controller (5000, 100), controller (30, 30) },
                  512);
    EXPECT_FLOAT_EQ (instance->getParameter (feedbackSlot), 100.0f / 127.0f);

    processBlock ({ controller (5000, 100), controller (400, 90), controller (30, 20) }, 512);
    EXPECT_FLOAT_EQ (instance->getParameter (feedbackSlot), 100.0f / 127.0f);

    // Equal times keep the host's order.
    processBlock ({ controller (40, 1), controller (40, 2), controller (40, 3) }, 512);
    EXPECT_FLOAT_EQ (instance->getParameter (feedbackSlot), 3.0f / 127.0f);
}

TEST_F (MidiEvents, ABlockOfProgramChangesAppliesOnePreset)
{
    // Applying a preset reports each changed parameter to the host; a block
    // of 128 program changes reports one preset's worth at most, and ends on
    // the last program's values.
    prepare (512);
    std::vector<vsthost::MidiEvent> events;
    for (int i = 0; i < 128; ++i)
        events.push_back (programChange (i * 4, (i * 37 + 11) % 128));
    events.push_back (programChange (508, 5));
    processBlock (events, 512);

    const auto automation = automationOnly (instance->takeHostEvents());
    EXPECT_LE (automation.size(), 20u);
    const auto expected = presetValues (5);
    ASSERT_EQ (expected.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_FLOAT_EQ (instance->getParameter (i), expected[(size_t) i]) << instance->getParameterName (i);
}
