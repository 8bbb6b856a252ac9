// Host calls from several threads at once, as hosts make them: an audio
// thread processing with MIDI, an automation thread writing and reading
// parameters, a thread saving and restoring chunks, and the message thread
// idling. Run under ThreadSanitizer by the test script.

#include "VstTestSupport.h"

#include <atomic>
#include <cmath>
#include <thread>

using namespace vsttest;

namespace
{
class VstWrapper_stress : public ::testing::TestWithParam<std::string>
{
protected:
    std::string path() const { return GetParam() == "product" ? product.path : standInModulePath(); }

    const PrivateModule product { "stress" };
};
} // namespace

// The name generator returns the parameter as it is, so the two instances are reported as
// "product" and "standIn".
INSTANTIATE_TEST_SUITE_P (Modules, VstWrapper_stress, ::testing::Values ("product", "standIn"),
                         [] (const auto& info) { return info.param; });

TEST_P (VstWrapper_stress, ConcurrentHostCalls)
{
    // The rate, block size and resume are all set before any thread starts. Every thread therefore
    // works on an instance that is already prepared.
    Instance instance { path() };
    instance->setSampleRate (44100.0);
    instance->setBlockSize (64);
    instance->resume();

    constexpr int audioBlocks = 2000;
    std::atomic<bool> audioDone { false };
    std::atomic<int> nonFinite { 0 };

    // The audio thread renders 2000 blocks of 64 samples at a constant 0.25. Its atomic counter
    // collects non-finite samples, since the test's expectations are checked only on the main
    // thread.
    std::thread audio ([&] {
        vsthost::Channels input (2, std::vector<float> (64, 0.25f));
        for (int block = 0; block < audioBlocks; ++block)
        {
            // Every tenth block sends one controller message at offset block % 64. For example,
            // block 130 sends controller 10 with value 2 at offset 2.
            if (block % 10 == 0)
                instance->sendMidi ({ vsthost::MidiEvent { block % 64, { 0xb0, (std::uint8_t) (block % 20), (std::uint8_t) (block % 128) } } });
            for (const auto& channel : vsthost::render (*instance, input, 64, 64))
                for (float sample : channel)
                    if (! std::isfinite (sample))
                        ++nonFinite;
        }
        audioDone = true;
    });

    // Slots are taken modulo 20 and values are i % 100 / 100, which stay within 0 to 0.99. The
    // range checks at the end must hold whatever write landed last.
    std::thread automation ([&] {
        for (int i = 0; ! audioDone; ++i)
        {
            instance->setParameter (i % 20, (float) (i % 100) / 100.0f);
            instance->getParameterDisplay ((i + 7) % 20);
            instance->getParameter ((i + 3) % 20);
        }
    });

    // The chunk thread saves and restores plug-in chunks, then program chunks, while the
    // automation thread is changing the same parameters.
    std::thread chunks ([&] {
        while (! audioDone)
        {
            const auto chunk = instance->getChunk (false);
            instance->setChunk (false, chunk);
            instance->setChunk (true, instance->getChunk (true));
        }
    });

    // The main thread acts as the message thread. It idles until the audio thread finishes; the
    // other loops end on the same flag, so the joins all return.
    while (! audioDone)
        instance->idle();

    audio.join();
    automation.join();
    chunks.join();

    EXPECT_EQ (nonFinite.load(), 0);
    // Concurrent restores and writes must never leave a value outside the normalised range of 0 to
    // 1.
    for (float value : parameterValues (*instance))
    {
        EXPECT_GE (value, 0.0f);
        EXPECT_LE (value, 1.0f);
    }
}

TEST_P (VstWrapper_stress, SetupCallsFromSeveralThreads)
{
    // Hosts may announce the rate and block size on one thread and switch
    // the plug-in on and off on another while a third processes.
    Instance instance { path() };
    std::atomic<bool> done { false };

    // The announcer alternates between 44100 Hz with 64 samples and 48000 Hz with 128 samples.
    // Each step changes the rate and the block size between calls the audio thread is making.
    std::thread announcer ([&] {
        for (int i = 0; ! done; ++i)
        {
            instance->dispatch (vst2::effSetSampleRate, 0, 0, nullptr, i % 2 == 0 ? 44100.0f : 48000.0f);
            instance->dispatch (vst2::effSetBlockSize, 0, i % 2 == 0 ? 64 : 128);
        }
    });

    std::atomic<int> nonFinite { 0 };
    // This thread calls processReplacing directly with 128 samples. That block is larger than the
    // 64 announced on alternate turns, and the plug-in may be on or off when the call lands.
    std::thread audio ([&] {
        std::vector<float> left (128, 0.25f), right (128, 0.25f), outLeft (128), outRight (128);
        float* inputs[] = { left.data(), right.data() };
        float* outputs[] = { outLeft.data(), outRight.data() };
        while (! done)
        {
            instance->processReplacing (inputs, outputs, 128);
            for (int i = 0; i < 128; ++i)
                if (! std::isfinite (outLeft[(size_t) i]) || ! std::isfinite (outRight[(size_t) i]))
                    ++nonFinite;
        }
    });

    // The flag is set only after all 50 on/off rounds. The announcer and audio threads therefore
    // run through every switch.
    for (int round = 0; round < 50; ++round)
    {
        instance->dispatch (vst2::effMainsChanged, 0, 1);
        instance->dispatch (vst2::effMainsChanged, 0, 0);
    }
    done = true;
    announcer.join();
    audio.join();
    EXPECT_EQ (nonFinite.load(), 0);
}
