#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <sstream>
#include <string>

// The engine at every rate a host may announce, from far below any audio
// interface's rate to far above: every parameter at its ends and its middle,
// changed while sound runs, keeps the output finite, and the equalisers stay
// below the rate's Nyquist limit.
using namespace reverbtest;

namespace
{
struct RateCase
{
    double rate;
    bool stereo;
};

std::string caseName (const ::testing::TestParamInfo<RateCase>& info)
{
    // "1e-30", "0.001", "44100" as test names: only letters, digits and '_'.
    std::ostringstream rate;
    rate << info.param.rate;
    std::string name = rate.str();
    for (char& c : name)
        if (! std::isalnum ((unsigned char) c))
            c = '_';
    return name + (info.param.stereo ? "HzStereo" : "HzMono");
}

class RateRange : public ::testing::TestWithParam<RateCase>
{
protected:
    // A glide takes a sample per hertz of equaliser frequency (20 to 22000),
    // so those two parameters run long enough to arrive wherever they go.
    static int samplesAfterChange (int index) { return index == 3 || index == 11 ? 24000 : 5000; }

    // Renders numSamples of noise; false at the first sample that is not finite.
    bool renderFinite (ReverbEngine& engine, int numSamples, unsigned seed)
    {
        constexpr int hostBlock = 256;
        auto left = noiseBursts (numSamples, 1000.0, seed);
        auto right = noiseBursts (numSamples, 1000.0, seed + 1);
        // Steady noise: the bursts' gaps would let the gate close at low rates.
        for (int n = 0; n < numSamples; ++n)
            if (left[(size_t) n] == 0.0f)
                left[(size_t) n] = right[(size_t) n] = 0.25f * (float) ((n % 7) - 3);
        for (int start = 0; start < numSamples; start += hostBlock)
        {
            const int count = std::min (hostBlock, numSamples - start);
            if (GetParam().stereo)
                engine.processStereo (left.data() + start, right.data() + start, count);
            else
                engine.processMono (left.data() + start, count);
        }
        for (int n = 0; n < numSamples; ++n)
            if (! std::isfinite (left[(size_t) n]) || ! std::isfinite (right[(size_t) n]))
                return false;
        return std::isfinite (engine.getPeakLeft()) && std::isfinite (engine.getPeakRight());
    }
};
} // namespace

TEST_P (RateRange, EveryParameterAtItsEndsAndMiddleKeepsTheOutputFinite)
{
    const double rate = GetParam().rate;
    ReverbEngine engine;
    prepare (engine, rate);
    ASSERT_TRUE (renderFinite (engine, 4000, 1)) << "table defaults";

    unsigned seed = 10;
    for (int index = 0; index < 20; ++index)
        for (const float v : { 0.0f, 1.0f, 0.5f })
        {
            engine.parameterChanged (index, v);
            ASSERT_TRUE (renderFinite (engine, samplesAfterChange (index), seed++)) << "parameter " << index << " at " << v;
            EXPECT_LT (engine.getEarlyEqFilterFrequencyHz(), 0.5 * rate) << "parameter " << index << " at " << v;
            EXPECT_LT (engine.getLateEqFilterFrequencyHz(), 0.5 * rate) << "parameter " << index << " at " << v;
        }

    // Everything at once at both ends, then a preset change and a new rate
    // with those settings.
    for (const float v : { 1.0f, 0.0f })
    {
        for (int index = 0; index < 20; ++index)
            engine.parameterChanged (index, v);
        ASSERT_TRUE (renderFinite (engine, 24000, seed++)) << "all parameters at " << v;
        engine.presetApplied();
        engine.reset();
        engine.setSampleRate (rate);
        ASSERT_TRUE (renderFinite (engine, 4000, seed++)) << "all parameters at " << v << " after a new rate";
    }
}

INSTANTIATE_TEST_SUITE_P (FromAFewHertzToAboveStudioRates, RateRange,
                          ::testing::Values (RateCase { 1e-30, true }, RateCase { 1e-3, true }, RateCase { 1.0, true }, RateCase { 50.0, true }, RateCase { 50.0, false },
                                             RateCase { 1000.0, true }, RateCase { 8000.0, true }, RateCase { 8000.0, false },
                                             RateCase { 11025.0, true }, RateCase { 16000.0, true },
                                             RateCase { 16000.0, false }, RateCase { 22050.0, true },
                                             RateCase { 44100.0, true }, RateCase { 192000.0, true }),
                          caseName);
