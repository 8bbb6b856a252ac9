// Every rate the wrapper accepts, however far below an audio interface's,
// gives finite output with the equalisers at their highest frequencies and
// widest bands, moved there while sound runs.

#include "VstTestSupport.h"

#include <cmath>

using namespace vsttest;

namespace
{
// Host slots of the equaliser controls.
constexpr int earlyEqFrequency = 3, earlyEqBandwidth = 5, lateEqFrequency = 11, lateEqBandwidth = 13;
// The frequency glides a hertz per sample from 2000 Hz to 22000 Hz.
constexpr int glideSamples = 24000;
constexpr int blockSize = 512;
} // namespace

TEST (SampleRates, EveryAcceptedRateGivesFiniteOutputAtTheEqualisersEnds)
{
    const PrivateModule module { "sample-rates" };
    ASSERT_TRUE (module.copied) << productModulePath();
    for (const double rate : { 1.0, 50.0, 1000.0, 8000.0, 11025.0, 16000.0, 22050.0 })
    {
        SCOPED_TRACE (std::to_string (rate) + " Hz");
        Instance instance (module.path);
        instance->setSampleRate (rate);
        instance->setBlockSize (blockSize);
        instance->resume();

        vsthost::Channels input (2, std::vector<float> (blockSize));
        for (int n = 0; n < blockSize; ++n)
            input[0][(size_t) n] = input[1][(size_t) n] = 0.1f * (float) ((n * 7919) % 13 - 6);
        const auto renderFinite = [&] (int numSamples) {
            for (int done = 0; done < numSamples; done += blockSize)
                for (const auto& channel : vsthost::render (*instance, input, blockSize, blockSize))
                    for (const float sample : channel)
                        if (! std::isfinite (sample))
                            return false;
            return true;
        };

        ASSERT_TRUE (renderFinite (4 * blockSize)) << "defaults";
        for (const int slot : { earlyEqBandwidth, lateEqBandwidth })
            instance->setParameter (slot, 0.0f);
        for (const int slot : { earlyEqFrequency, lateEqFrequency })
            instance->setParameter (slot, 1.0f);
        ASSERT_TRUE (renderFinite (glideSamples)) << "highest frequencies";
        for (const int slot : { earlyEqFrequency, lateEqFrequency })
            instance->setParameter (slot, 0.0f);
        ASSERT_TRUE (renderFinite (glideSamples)) << "lowest frequencies";
    }
}
