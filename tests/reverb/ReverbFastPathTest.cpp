#include "EngineTestSupport.h"
#include "SimdKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

using namespace reverbtest;

// The vectorised evaluation against the per-sample reference: every output
// sample within 1e-6 of full scale, across grades, rates and host buffers,
// through parameter glides, modulation and a preset change.
namespace
{
class FastPath : public ::testing::TestWithParam<std::tuple<int, double, int>>
{
};

struct Render
{
    std::vector<float> left, right;
};

// A preset change in the middle of a block, as the silent change makes it:
// new lengths and cleared histories while the lines' state is mid-flight.
struct PresetChangeInTheMix : ReverbEngine::Fader
{
    ReverbEngine& engine;
    int steps = 0;
    explicit PresetChangeInTheMix (ReverbEngine& e) : engine (e) {}
    bool isFading() const override { return steps < 100; }
    double fadeStep (double, double) override
    {
        if (++steps == 17)
        {
            engine.parameterChanged (6, 0.2f);
            engine.parameterChanged (0, 0.9f);
            engine.presetApplied();
        }
        return 1.0;
    }
};

Render render (bool reference, int grade, double rate, int hostBlock, bool mono)
{
    std::srand (2024); // both engines draw the same modulation seeds
    ReverbEngine engine;
    PresetChangeInTheMix fader (engine);
    fader.steps = 100; // idle until the second quarter
    engine.setFader (&fader);
    engine.setReferenceEvaluation (reference);
    prepare (engine, rate);
    engine.parameterChanged (15, 1.0f); // deepest modulation
    engine.parameterChanged (8, 0.9f);
    engine.setQuality (grade);

    const int total = (int) (1.2 * rate); // past the wrap of the lines' history
    Render out { noiseBursts (total, rate, 17), noiseBursts (total, rate, 18) };
    const int half = total / 2;
    for (int start = 0; start < total; start += hostBlock)
    {
        if (start <= half / 2 && half / 2 < start + hostBlock)
            fader.steps = 0;
        if (start <= half && half < start + hostBlock)
        {
            // lengths, equaliser and predelay glide from here on
            engine.parameterChanged (6, 0.8f);
            engine.parameterChanged (0, 0.1f);
            engine.parameterChanged (12, 0.9f);
            engine.parameterChanged (3, 0.3f);
            engine.parameterChanged (16, 0.2f);
        }
        const int count = std::min (hostBlock, total - start);
        if (mono)
            engine.processMono (out.left.data() + start, count);
        else
            engine.processStereo (out.left.data() + start, out.right.data() + start, count);
    }
    return out;
}

double worstDifference (const Render& a, const Render& b)
{
    double worst = 0.0;
    for (size_t n = 0; n < a.left.size(); ++n)
        worst = std::max ({ worst, (double) std::abs (a.left[n] - b.left[n]), (double) std::abs (a.right[n] - b.right[n]) });
    return worst;
}
} // namespace

TEST_P (FastPath, MatchesTheReference)
{
    const auto [grade, rate, hostBlock] = GetParam();
    const Render reference = render (true, grade, rate, hostBlock, false);
    const Render fast = render (false, grade, rate, hostBlock, false);

    double energy = 0.0;
    for (float s : reference.right)
        energy += (double) s * s;
    ASSERT_GT (energy, 1.0); // there is a tail to compare

    EXPECT_LT (worstDifference (reference, fast), 1e-6);
}

INSTANTIATE_TEST_SUITE_P (GradesRatesBuffers, FastPath,
                          ::testing::Combine (::testing::Values (0, 1, 2, 3), ::testing::Values (44100.0, 48000.0, 96000.0),
                                              ::testing::Values (1, 37, 512)));

TEST (FastPathMono, MatchesTheReference)
{
    for (int grade : { 0, 3 })
        EXPECT_LT (worstDifference (render (true, grade, 44100.0, 64, true), render (false, grade, 44100.0, 64, true)), 1e-6)
            << "grade " << grade;
}

TEST (FastPathInstructionSets, MatchTheReference)
{
    using Level = SimdKernels::Level;
    for (const Level level : { Level::portable, Level::avx2 })
        for (int grade : { 0, 3 })
        {
            SimdKernels::limitTo (level);
            const double worst = worstDifference (render (true, grade, 48000.0, 512, false), render (false, grade, 48000.0, 512, false));
            SimdKernels::limitTo (Level::avx512);
            EXPECT_LT (worst, 1e-6) << "level " << (int) level << ", grade " << grade;
        }
}
