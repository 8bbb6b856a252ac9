#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace reverbtest;

//==============================================================================
// Parameter mapping at v = 0, 0.5 and 1 (lengths at 44100 Hz).
namespace
{
struct MappingRow
{
    float v;
    double earlyLine0, earlyCoefficient, attenuationHz, eqFrequencyHz, eqGainDb, eqBandwidth;
    double tankLeft, tankRight, lateLine0, lateCoefficient, feedback, bassCutHz;
    double depth, predelaySeconds, predelayLength, wetGain, outputGain;
};

class Mapping : public ::testing::TestWithParam<MappingRow>
{
};
} // namespace

TEST_P (Mapping, GivesTheDesignedSettings)
{
    const MappingRow& row = GetParam();
    ReverbEngine engine;
    for (int i = 0; i < 20; ++i)
        engine.parameterChanged (i, row.v);

    EXPECT_NEAR (engine.getEarlyLine (0).getDelayTarget(), row.earlyLine0, 0.01);
    EXPECT_NEAR (engine.getEarlyLine (11).getDelayTarget(), row.earlyLine0 * std::pow (0.9448743126826654, 11), 0.01);
    EXPECT_NEAR (engine.getEarlyLine (5).getCoefficient(), row.earlyCoefficient, 1e-7);
    EXPECT_NEAR (engine.getEarlyAttenuationHz(), row.attenuationHz, 0.002);
    EXPECT_NEAR (engine.getLateAttenuationHz(), row.attenuationHz, 0.002);
    EXPECT_NEAR (engine.getEarlyLowPassCoefficient(), std::exp (-2.0 * 3.141592653589793 * row.attenuationHz / 44100.0), 1e-6);
    EXPECT_NEAR (engine.getEarlyEqFrequencyHz(), row.eqFrequencyHz, 0.001);
    EXPECT_NEAR (engine.getLateEqFrequencyHz(), row.eqFrequencyHz, 0.001);
    EXPECT_NEAR (engine.getEarlyEqGainDb(), row.eqGainDb, 1e-9);
    EXPECT_NEAR (engine.getLateEqBandwidthOctaves(), row.eqBandwidth, 1e-9);
    EXPECT_NEAR (engine.getTankLine (0).getDelayTarget(), row.tankLeft, 0.01);
    EXPECT_NEAR (engine.getTankLine (1).getDelayTarget(), row.tankRight, 0.01);
    EXPECT_NEAR (engine.getLateLine (0).getDelayTarget(), row.lateLine0, 0.01);
    EXPECT_NEAR (engine.getLateLine (15).getCoefficient(), row.lateCoefficient, 1e-7);
    EXPECT_NEAR (engine.getFeedback(), row.feedback, 1e-7);
    EXPECT_NEAR (engine.getBassCutHz(), row.bassCutHz, 0.005);
    EXPECT_NEAR (engine.getLateLine (3).getDepthTarget(), row.depth, 1e-8);
    EXPECT_NEAR (engine.getPredelaySeconds(), row.predelaySeconds, 1e-7);
    EXPECT_NEAR (engine.getPredelayLine (1).getDelayTarget(), row.predelayLength, 0.01);
    EXPECT_NEAR (engine.getWetGainTarget(), row.wetGain, 1e-6);
    EXPECT_NEAR (engine.getOutputGainTarget(), row.outputGain, 1e-9);
    EXPECT_NEAR (engine.getXFaderTarget(), row.v, 0.0);
    EXPECT_NEAR (engine.getFxTarget(), row.v, 0.0);
}

INSTANTIATE_TEST_SUITE_P (
    AtZeroHalfAndOne, Mapping,
    ::testing::Values (
        MappingRow { 0.0f, 953.53, 0.45, 20.0, 20.0, -24.0, 4.0, 1534.23, 1438.86, 953.53, 0.5, 0.0, 0.05, 0.0, 0.0, 1.0, 1.0, 0.0 },
        MappingRow { 0.5f, 2267.88, 0.575, 1700.0, 2000.0, 0.0, 2.25, 4870.87, 4568.11, 3027.26, 0.625, 0.495, 2230.25, 0.05,
                     0.0898109, 3960.66, 2.5, 1.0 },
        MappingRow { 1.0f, 5393.97, 0.70, 16600.0, 22000.0, 24.0, 0.5, 15464.06, 14502.84, 9610.96, 0.75, 0.99, 22010.0, 0.1,
                     0.3, 13230.0, 4.0, 4.0 }));

TEST (ReverbEngine, TaperKeepsDoubleConstantsRoundedToFloat)
{
    // E(0) = 0.0010000005 (double constants, the result rounded to a float);
    // with float constants it would be 0.0010000002, which shows at the
    // bottom of the bass cut: 0.0500145 Hz against 0.0500050 Hz.
    ReverbEngine engine;
    engine.parameterChanged (10, 0.0f);
    EXPECT_NEAR (engine.getBassCutHz(), 0.0500145, 2e-7);
    engine.parameterChanged (2, 0.0f);
    EXPECT_NEAR (engine.getEarlyAttenuationHz(), 20.0000095, 2e-6);
}

TEST (ReverbEngine, RateChangeRecomputesBassCutWithItsOwnScale)
{
    // the rate change maps the bass cut with E(v) * 22000: 1870 Hz at 0.5
    ReverbEngine engine;
    engine.parameterChanged (10, 0.5f);
    EXPECT_NEAR (engine.getBassCutHz(), 2230.25, 0.01);
    engine.setSampleRate (48000.0);
    const double c = std::exp (-2.0 * 3.141592653589793 * 1870.0 / 48000.0);
    EXPECT_NEAR (engine.getBassCutCoefficient(), c, 1e-5);
    EXPECT_NEAR (engine.getBassCutGain(), (c + 1.0) * 0.5, 1e-5);
    EXPECT_NEAR (engine.getBassCutHz(), 2230.25, 0.01); // the shown value stays
}

//==============================================================================
TEST (ReverbEngine, DecayEstimateIsTheTimeAt44100HzAtEveryRate)
{
    struct Case
    {
        double rate;
        float xFader;
        double seconds, tolerance;
    };
    for (const Case c : { Case { 44100.0, 0.5f, 4.4348, 5e-5 }, Case { 48000.0, 0.5f, 4.4348, 5e-5 },
                          Case { 96000.0, 0.5f, 4.4348, 5e-5 }, Case { 22050.0, 0.5f, 4.4348, 5e-5 },
                          Case { 44100.0, 0.0f, 0.67885, 5e-6 }, Case { 96000.0, 0.0f, 0.67885, 5e-6 } })
    {
        ReverbEngine engine;
        applyDefaults (engine);
        engine.parameterChanged (14, c.xFader);
        engine.setSampleRate (c.rate);
        EXPECT_NEAR (engine.getDecayEstimateSeconds(), c.seconds, c.tolerance) << c.rate << " Hz, X Fader " << c.xFader;
        // A knob moved after the rate change reads on the same scale.
        engine.parameterChanged (8, defaultValues[8]);
        EXPECT_NEAR (engine.getDecayEstimateSeconds(), c.seconds, c.tolerance) << c.rate << " Hz, after a change";
    }
}

TEST (ReverbEngine, DecayEstimateDependsOnTheSettingsNotTheWayThere)
{
    // The lines glide to a new length over many blocks; the readout must
    // not follow them, nor depend on how many steps led to the setting.
    for (const int size : { 0, 6 })
    {
        SCOPED_TRACE (size == 0 ? "Early Size" : "Late Size");
        for (const float xFader : { 0.0f, 0.5f })
        {
            ReverbEngine oneJump, manySteps;
            for (ReverbEngine* engine : { &oneJump, &manySteps })
            {
                prepare (*engine, 96000.0);
                engine->parameterChanged (14, xFader);
            }
            oneJump.parameterChanged (size, 0.95f);
            std::vector<float> silence (4096, 0.0f);
            for (int step = 1; step <= 15; ++step)
            {
                manySteps.parameterChanged (size, step == 15 ? 0.95f : 0.5f + 0.03f * (float) step);
                auto left = silence, right = silence;
                manySteps.processStereo (left.data(), right.data(), (int) left.size());
            }
            EXPECT_EQ (oneJump.getDecayEstimateSeconds(), manySteps.getDecayEstimateSeconds()) << "X Fader " << xFader;
            ReverbEngine direct;
            applyDefaults (direct);
            direct.parameterChanged (14, xFader);
            direct.parameterChanged (size, 0.95f);
            EXPECT_EQ (direct.getDecayEstimateSeconds(), oneJump.getDecayEstimateSeconds()) << "X Fader " << xFader;
        }
    }
}

TEST (ReverbEngine, DecayFollowsFeedbackButNotTheEqualiser)
{
    ReverbEngine engine;
    applyDefaults (engine);
    const double before = engine.getDecayEstimateSeconds();
    engine.parameterChanged (12, 0.9f);
    EXPECT_EQ (engine.getDecayEstimateSeconds(), before);
    engine.parameterChanged (8, 0.9f);
    EXPECT_GT (engine.getDecayEstimateSeconds(), before);
    // no feedback: one tank length ends the tail
    engine.parameterChanged (8, 0.0f);
    EXPECT_TRUE (std::isfinite (engine.getDecayEstimateSeconds()));
    EXPECT_LT (engine.getDecayEstimateSeconds(), before);
}

TEST (ReverbEngine, QualityOutsideTheGradesIsIgnored)
{
    ReverbEngine engine;
    engine.setQuality (2);
    engine.setQuality (4);
    engine.setQuality (-1);
    EXPECT_EQ (engine.getQuality(), 2);
}

TEST (ReverbEngine, PresetAppliedBeforeAnySizeKeepsLinesInRange)
{
    ReverbEngine engine;
    engine.presetApplied();
    for (int k = 0; k < 16; ++k)
    {
        const auto& line = engine.getLateLine (k);
        EXPECT_LT (line.getDelay() * (1.0 + line.getDepth()) + 32.0, line.getBufferLength());
    }
    EXPECT_NEAR (engine.getEarlyLine (0).getDelay(), 3527.99, 0.01);
    EXPECT_NEAR (engine.getLateLine (0).getDelay(), 1907.06, 0.01);
    EXPECT_EQ (engine.getPredelayLine (0).getDelay(), 1.0);
}

//==============================================================================
// The audio path.
namespace
{
std::vector<float> renderMono (ReverbEngine& engine, std::vector<float> samples, int hostBlock)
{
    const int total = (int) samples.size();
    for (int start = 0; start < total; start += hostBlock)
        engine.processMono (samples.data() + start, std::min (hostBlock, total - start));
    return samples;
}
} // namespace

TEST (ReverbEngine, FirstBlockAfterResetIsSilentThenTheInputArrives)
{
    ReverbEngine engine;
    prepare (engine, 44100.0);
    engine.parameterChanged (18, 0.0f); // dry only
    engine.setSampleRate (44100.0);     // the mix jumps to its targets
    engine.reset();

    std::vector<float> left (96, 0.25f), right (96, -0.5f);
    renderStereo (engine, left, right, 96);
    for (int n = 0; n < 32; ++n)
    {
        EXPECT_EQ (left[(size_t) n], 0.0f);
        EXPECT_EQ (right[(size_t) n], 0.0f);
    }
    EXPECT_EQ (left[32], 0.25f);
    EXPECT_EQ (right[32], -0.5f);
}

TEST (ReverbEngine, DryOnlyIsTheInputDelayedAndScaledByTheOutputGain)
{
    struct Case
    {
        float volume;
        float gain;
    };
    for (const Case c : { Case { 0.5f, 1.0f }, Case { 1.0f, 4.0f }, Case { 0.25f, 0.25f } })
        for (const bool mono : { false, true })
        {
            ReverbEngine engine;
            prepare (engine, 48000.0);
            engine.parameterChanged (18, 0.0f);
            engine.parameterChanged (19, c.volume);
            engine.setSampleRate (48000.0);

            auto left = noiseBursts (20000, 48000.0, 11);
            auto right = noiseBursts (20000, 48000.0, 12);
            const auto inLeft = left, inRight = right;
            if (mono)
                left = renderMono (engine, left, 100);
            else
                renderStereo (engine, left, right, 100);

            // exact but for the denormal guards: the FX glide settles at
            // -5e-18, not 0, so a trace of the wet signal remains
            for (size_t n = 32; n < left.size(); ++n)
            {
                ASSERT_NEAR (left[n], inLeft[n - 32] * c.gain, 1e-15) << n;
                if (! mono)
                    ASSERT_NEAR (right[n], inRight[n - 32] * c.gain, 1e-15) << n;
            }
        }
}

TEST (ReverbEngine, HostBufferSizeDoesNotChangeTheOutput)
{
    auto render = [] (int hostBlock) {
        std::srand (42);
        ReverbEngine engine;
        prepare (engine, 44100.0);
        engine.setQuality (1);
        auto left = noiseBursts (30000, 44100.0, 5);
        auto right = noiseBursts (30000, 44100.0, 6);
        renderStereo (engine, left, right, hostBlock);
        left.insert (left.end(), right.begin(), right.end());
        return left;
    };
    const auto whole = render (30000);
    for (int hostBlock : { 1, 31, 32, 33, 1000 })
        EXPECT_EQ (render (hostBlock), whole) << "host buffers of " << hostBlock;
}

TEST (ReverbEngine, ZeroOrNegativeCountsDoNothing)
{
    ReverbEngine engine;
    prepare (engine, 44100.0);
    float left = 1.0f, right = 1.0f;
    engine.processStereo (&left, &right, 0);
    engine.processStereo (&left, &right, -5);
    engine.processMono (&left, -1);
    EXPECT_EQ (left, 1.0f);
    EXPECT_EQ (right, 1.0f);
}

TEST (ReverbEngine, SilentInputKeepsTheGateClosed)
{
    ReverbEngine engine;
    prepare (engine, 44100.0);
    std::vector<float> left (5000, 0.0f), right (5000, 0.0f);
    renderStereo (engine, left, right, 512);
    for (size_t n = 0; n < left.size(); ++n)
        ASSERT_TRUE (left[n] == 0.0f && right[n] == 0.0f);
    EXPECT_FALSE (engine.isGateOpen());
    // the meters hold only what the denormal guards add
    EXPECT_LT (engine.getPeakLeft(), 1e-15);
    EXPECT_LT (engine.getPeakRight(), 1e-15);
}

TEST (ReverbEngine, GateClosesAfterTheEnvelopeHasFallen)
{
    // FX 0: an open gate writes 1e-20 (a float) where a closed one writes
    // exactly 0. The envelope restarts at the last input sample (value 1)
    // and the gate closes on the 108193rd sample after it; the first
    // silent block is the one starting after that sample. Two last-input
    // positions put that sample at a block's end and at a block's start,
    // which pins the count to the sample.
    constexpr int gateSamples = 108193;
    for (const int lastInput : { 1000 + 32 - 1 - gateSamples % 32, 1000 + 32 - gateSamples % 32 })
    {
        ReverbEngine engine;
        prepare (engine, 44100.0);
        engine.parameterChanged (18, 0.0f);
        engine.setSampleRate (44100.0);

        std::vector<float> left (150000, 0.0f), right (150000, 0.0f);
        for (int n = 0; n <= lastInput; n += 7)
            left[(size_t) n] = 0.5f;
        left[(size_t) lastInput] = 1.0f;
        right = left; // both envelopes restart at the last input
        renderStereo (engine, left, right, 64);

        const int closingSample = lastInput + gateSamples;
        const int firstSilentBlock = (closingSample / 32 + 1) * 32;
        EXPECT_NE (right[(size_t) (firstSilentBlock + 31)], 0.0f) << lastInput;
        EXPECT_EQ (right[(size_t) (firstSilentBlock + 32)], 0.0f) << lastInput;
        for (size_t n = (size_t) firstSilentBlock + 32; n < right.size(); ++n)
            ASSERT_EQ (left[n], 0.0f);
    }
}

TEST (ReverbEngine, LeftOnlyInputOpensBothChannels)
{
    ReverbEngine engine;
    prepare (engine, 44100.0);
    engine.parameterChanged (18, 1.0f); // wet only
    engine.setSampleRate (44100.0);
    auto left = noiseBursts (20000, 44100.0, 9);
    std::vector<float> right (left.size(), 0.0f);
    renderStereo (engine, left, right, 256);

    double energy = 0.0;
    for (float s : right)
        energy += (double) s * s;
    EXPECT_GT (energy, 0.1);
}

TEST (ReverbEngine, ConstantMonoInputKeepsTheGateOpen)
{
    ReverbEngine engine;
    prepare (engine, 44100.0);
    std::vector<float> samples (300000, 0.25f);
    samples = renderMono (engine, samples, 512);
    for (size_t n = 32; n < samples.size(); ++n)
        ASSERT_NE (samples[n], 0.0f) << n;
    EXPECT_EQ (engine.getPeakLeft(), engine.getPeakRight());
}

TEST (ReverbEngine, IndicesOutsideTheTableChangeNothing)
{
    auto render = [] (bool extra) {
        std::srand (3);
        ReverbEngine engine;
        prepare (engine, 44100.0);
        if (extra)
            for (int index : { 20, 21, 110000, -1 })
                engine.parameterChanged (index, 0.9f);
        auto left = noiseBursts (8000, 44100.0, 1);
        auto right = noiseBursts (8000, 44100.0, 2);
        renderStereo (engine, left, right, 128);
        return std::make_pair (left, engine.getDecayEstimateSeconds());
    };
    EXPECT_EQ (render (true), render (false));
}

TEST (ReverbEngine, MetersFollowTheOutputPeak)
{
    ReverbEngine engine;
    prepare (engine, 44100.0);
    engine.parameterChanged (18, 0.0f);
    engine.setSampleRate (44100.0);
    std::vector<float> left (64, 0.0f), right (64, 0.0f);
    left[0] = 1.0f;   // 0 dBFS: level 0.8
    right[0] = 0.5f;  // -6 dB: 0.6
    renderStereo (engine, left, right, 64);
    // two blocks ran: the peak decays once per sample from its own sample on
    EXPECT_NEAR (engine.getPeakLeft(), 0.8 * std::pow (0.9999, 64), 1e-9);
    EXPECT_NEAR (engine.getPeakRight(), (20.0 * std::log10 (0.5) / 30.0 + 0.8) * std::pow (0.9999, 64), 1e-9);
}

//==============================================================================
namespace
{
// A fade that halves every sample's gain for a while and then ends, and can
// re-enter the engine as the preset bank does.
struct TestFader : ReverbEngine::Fader
{
    ReverbEngine* engine = nullptr;
    int stepsLeft = 0;
    int steps = 0;
    bool isFading() const override { return stepsLeft > 0; }
    double fadeStep (double, double) override
    {
        ++steps;
        if (--stepsLeft == 10 && engine != nullptr)
        {
            engine->parameterChanged (19, 1.0f); // output gain target 4 at once
            engine->presetApplied();
        }
        return 0.5;
    }
};
} // namespace

TEST (ReverbEngine, FadeScalesTheOutputAndWaitsWhileTheGateIsClosed)
{
    ReverbEngine engine;
    prepare (engine, 44100.0);
    engine.parameterChanged (18, 0.0f);
    engine.setSampleRate (44100.0);
    TestFader fader;
    fader.engine = &engine;
    fader.stepsLeft = 40;
    engine.setFader (&fader);

    // silent blocks do not advance the fade
    std::vector<float> silence (320, 0.0f), silenceRight (320, 0.0f);
    renderStereo (engine, silence, silenceRight, 320);
    EXPECT_EQ (fader.steps, 0);

    std::vector<float> left (64, 0.5f), right (64, 0.5f);
    renderStereo (engine, left, right, 64);
    // the first block (input 0..31) leaves at samples 32..63 of this call;
    // at its 30th sample the fade raises the output gain target, which
    // glides from that very sample on
    for (int n = 32; n < 32 + 29; ++n)
        EXPECT_EQ (left[(size_t) n], 0.25f) << n;
    for (int n = 32 + 29; n < 64; ++n)
        EXPECT_GT (left[(size_t) n], 0.25f) << n;
    EXPECT_EQ (fader.steps, 40); // and 8 more in the second block
}

namespace
{
// A fade that never changes the gain: it sends the mixer down its plain
// per-sample path.
struct UnityFade : ReverbEngine::Fader
{
    bool isFading() const override { return true; }
    double fadeStep (double, double) override { return 1.0; }
};
} // namespace

TEST (ReverbEngine, MixerGlidesMatchThePerSampleMixer)
{
    // the block-wise mixer (settled glides skipped, meters after the
    // outputs) against the per-sample one, through glides of every mix value
    for (const bool mono : { false, true })
    {
        auto render = [mono] (bool perSample) {
            std::srand (5);
            ReverbEngine engine;
            UnityFade fade;
            if (perSample)
                engine.setFader (&fade);
            prepare (engine, 44100.0);
            auto left = noiseBursts (40000, 44100.0, 3);
            auto right = noiseBursts (40000, 44100.0, 4);
            for (int start = 0; start < 40000; start += 1000)
            {
                if (start == 10000)
                    for (int index : { 14, 17, 18, 19 })
                        engine.parameterChanged (index, 0.9f);
                if (mono)
                    engine.processMono (left.data() + start, 1000);
                else
                    engine.processStereo (left.data() + start, right.data() + start, 1000);
            }
            left.insert (left.end(), right.begin(), right.end());
            return std::make_tuple (left, engine.getPeakLeft(), engine.getPeakRight());
        };
        EXPECT_EQ (render (true), render (false)) << (mono ? "mono" : "stereo");
    }
}
