#include "BiquadFilter.h"
#include "EngineTestSupport.h"
#include "ModulatedDelayLine.h"
#include "SampleRateInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

// Numbers of the engine's design that the other tests do not pin: rate
// constants, fractional reads, the meter curve as the mixer looks it up, the
// gate at 48 kHz, the stored display values, what applying a preset does to
// the lines and where the peaking filter's band ends.
using namespace reverbtest;

namespace
{
constexpr double pi = 3.141592653589793;
constexpr double lineRatio = 0.9448743126826654;
} // namespace

TEST (SampleRateInfo, ConstantsOfCommonRates)
{
    struct Case
    {
        double rate, c;
    };
    for (const Case k : { Case { 44100.0, 1.0 }, Case { 48000.0, 0.942065726224875 }, Case { 96000.0, 0.5453974606270446 },
                          Case { 22050.0, 1.5 } })
    {
        SampleRateInfo info;
        info.setSampleRate (k.rate);
        EXPECT_NEAR (info.c, k.c, 1e-15) << k.rate;
        EXPECT_NEAR (info.glideFactor, k.c * 0.002, 1e-18) << k.rate;
        EXPECT_NEAR (info.rateRatio, k.rate / 44100.0, 1e-15) << k.rate;
        EXPECT_NEAR (info.inverseRatio, 44100.0 / k.rate, 1e-15) << k.rate;
    }
}

//==============================================================================
TEST (ModulatedDelayLine, SeedsAreTwoSuccessiveRandValuesInOrder)
{
    for (const unsigned seed : { 1u, 99u, 2024u })
    {
        std::srand (seed);
        const int r1 = std::rand();
        const int r2 = std::rand();
        std::srand (seed);
        const ModulatedDelayLine line (100.0, 0.0, 0.5);
        EXPECT_EQ (line.state.seedA, (uint32_t) (r1 % 3060 + 12345)) << seed;
        EXPECT_EQ (line.state.seedB, (uint32_t) (r2 % 3060 + 12345)) << seed;
    }
}

TEST (ModulatedDelayLine, FractionalReadsDelayASineByTheLengthPlusTheGradesOffset)
{
    // A 1 kHz sine through a plain delay of fractional length comes out
    // shifted by exactly that length plus the grade's extra samples (1, 4, 8,
    // 16); a kernel laid out the wrong way round would be off by a sample.
    struct Case
    {
        int grade;
        double extraSamples, tolerance;
    };
    constexpr int blockSize = ModulatedDelayLine::blockSize;
    const double omega = 2.0 * pi * 1000.0 / 44100.0;
    for (const double length : { 100.25, 100.75 })
        for (const Case k : { Case { 0, 1.0, 3e-3 }, Case { 1, 4.0, 1e-3 }, Case { 2, 8.0, 1e-4 }, Case { 3, 16.0, 2e-5 } })
        {
            ModulatedDelayLine line (length, 0.0, 0.0);
            double worst = 0.0;
            for (int b = 0; b < 40; ++b)
            {
                double input[blockSize], output[blockSize];
                for (int n = 0; n < blockSize; ++n)
                    input[n] = std::sin (omega * (b * blockSize + n));
                line.processDelayInto (input, output, k.grade);
                for (int n = 0; n < blockSize; ++n)
                {
                    const double t = b * blockSize + n - length - k.extraSamples;
                    if (t > 20.0)
                        worst = std::max (worst, std::abs (output[n] - std::sin (omega * t)));
                }
            }
            EXPECT_LT (worst, k.tolerance) << "grade " << k.grade << ", length " << length;
        }
}

//==============================================================================
TEST (ReverbEngine, MeterCurveAsTheMixerLooksItUp)
{
    // The index is (int)(s * 100 + 200), truncated towards zero and clamped
    // to 0..399, so small negative samples reach one entry further out than
    // positive ones of the same size.
    struct Case
    {
        float sample;
        double level;
    };
    for (const Case k : { Case { 1.0f, 0.8 }, Case { -1.0f, 0.8 }, Case { 0.5f, 0.5993133362240126 },
                          Case { -0.5f, 0.5993133362240126 }, Case { 0.07f, 0.03006536000950466 }, Case { 0.0699f, 0.0 },
                          Case { -0.0699f, 0.03006536000950466 }, Case { -0.06f, 0.0 }, Case { 3.0f, 0.9992353842731378 },
                          Case { -3.0f, 1.0 } })
    {
        ReverbEngine engine;
        prepare (engine, 44100.0);
        engine.parameterChanged (18, 0.0f); // dry only at unity gain
        engine.setSampleRate (44100.0);
        std::vector<float> left (64, 0.0f), right (64, 0.0f);
        left[0] = k.sample;
        renderStereo (engine, left, right, 64);
        EXPECT_NEAR (engine.getPeakLeft(), k.level * std::pow (0.9999, 64), 1e-9) << k.sample;
    }
}

TEST (ReverbEngine, GateClosesAfterItsCountAt48k)
{
    // As at 44100 Hz (see ReverbEngineTest), with the meter decay of 48 kHz:
    // the envelope falls from 1 below 2e-05 in 114847 samples.
    constexpr int gateSamples = 114847;
    for (const int lastInput : { 1000 + 32 - 1 - gateSamples % 32, 1000 + 32 - gateSamples % 32 })
    {
        ReverbEngine engine;
        prepare (engine, 48000.0);
        engine.parameterChanged (18, 0.0f);
        engine.setSampleRate (48000.0);

        std::vector<float> left (150000, 0.0f);
        for (int n = 0; n <= lastInput; n += 7)
            left[(size_t) n] = 0.5f;
        left[(size_t) lastInput] = 1.0f;
        std::vector<float> right = left;
        renderStereo (engine, left, right, 64);

        const int closingSample = lastInput + gateSamples;
        const int firstSilentBlock = (closingSample / 32 + 1) * 32;
        EXPECT_NE (right[(size_t) (firstSilentBlock + 31)], 0.0f) << lastInput;
        EXPECT_EQ (right[(size_t) (firstSilentBlock + 32)], 0.0f) << lastInput;
    }
}

//==============================================================================
TEST (ReverbEngine, StoredDisplayValuesOfTheSizes)
{
    // early span = line 0 * r^13 / rate, late length = late line 0 / rate;
    // both are seconds and a rate change leaves them as they are
    struct Case
    {
        float v;
        double earlySpan, lateLength;
    };
    for (const Case k : { Case { 0.0f, 0.010345639976771761, 0.02162194754561961 },
                          Case { 0.5f, 0.02460621733926713, 0.06864540550439246 },
                          Case { 1.0f, 0.058523777466319586, 0.21793557181827056 } })
    {
        ReverbEngine engine;
        engine.parameterChanged (0, k.v);
        engine.parameterChanged (6, k.v);
        EXPECT_NEAR (engine.getEarlySpanSeconds(), k.earlySpan, 1e-12) << k.v;
        EXPECT_NEAR (engine.getLateLengthSeconds(), k.lateLength, 1e-12) << k.v;
        engine.setSampleRate (96000.0);
        EXPECT_NEAR (engine.getEarlySpanSeconds(), k.earlySpan, 1e-12) << k.v;
        EXPECT_NEAR (engine.getLateLengthSeconds(), k.lateLength, 1e-12) << k.v;
    }
}

TEST (ReverbEngine, PresetAppliedJumpsEveryLineButTheTank)
{
    std::srand (8);
    ReverbEngine engine;
    prepare (engine, 44100.0);
    auto left = noiseBursts (20000, 44100.0, 21);
    auto right = noiseBursts (20000, 44100.0, 22);
    renderStereo (engine, left, right, 256);

    engine.parameterChanged (0, 0.2f);
    engine.parameterChanged (6, 0.7f);
    engine.parameterChanged (15, 0.9f);
    engine.parameterChanged (16, 0.4f);
    const double earlyLine0 = engine.getEarlyLine (0).getDelayTarget();
    const double lateLine0 = engine.getLateLine (0).getDelayTarget();
    engine.presetApplied();

    for (int k = 0; k < 12; ++k)
    {
        const auto& line = engine.getEarlyLine (k);
        EXPECT_NEAR (line.getDelayTarget(), earlyLine0 * std::pow (lineRatio, k), 1e-9) << "early " << k;
        EXPECT_EQ (line.getDelay(), line.getDelayTarget()) << "early " << k;
        EXPECT_EQ (line.getDepth(), line.getDepthTarget()) << "early " << k;
    }
    for (int k = 0; k < 16; ++k)
    {
        const auto& line = engine.getLateLine (k);
        EXPECT_NEAR (line.getDelayTarget(), lateLine0 * std::pow (lineRatio, k), 1e-9) << "late " << k;
        EXPECT_EQ (line.getDelay(), line.getDelayTarget()) << "late " << k;
        EXPECT_EQ (line.getDepth(), line.getDepthTarget()) << "late " << k;
    }
    for (int k = 0; k < 2; ++k)
    {
        EXPECT_EQ (engine.getPredelayLine (k).getDelay(), engine.getPredelayLine (k).getDelayTarget()) << "predelay " << k;
        // the tank alone glides from where it was
        EXPECT_GT (std::abs (engine.getTankLine (k).getDelay() - engine.getTankLine (k).getDelayTarget()), 100.0)
            << "tank " << k;
    }
}

//==============================================================================
TEST (BiquadFilter, BandEdgesSitAtHalfTheGainInDecibels)
{
    // The bandwidth is the distance in octaves between the two frequencies
    // where the boost (or cut) is half its decibels, as the engine runs the
    // filter: designed at 88200 Hz, each 44100 Hz sample fed twice. Boosts
    // only: in a cut the held samples' image (about -20 dB at 3 kHz) is no
    // longer small against the signal and moves the edges by a decibel or two.
    struct Case
    {
        double gainDb, frequencyHz, octaves;
    };
    for (const Case c : { Case { 12.0, 1000.0, 2.0 }, Case { 12.0, 1000.0, 0.5 }, Case { 18.0, 2000.0, 1.0 },
                          Case { 24.0, 300.0, 4.0 } })
        for (const double edge : { -0.5, 0.5 })
        {
            BiquadFilter filter;
            filter.set (c.gainDb, c.frequencyHz, 88200.0, c.octaves);
            const double frequency = c.frequencyHz * std::pow (2.0, edge * c.octaves);
            const double sampleRate = 44100.0;
            double peak = 0.0;
            for (int b = 0; b < 600; ++b)
            {
                double block[BiquadFilter::blockSize];
                for (int n = 0; n < BiquadFilter::blockSize; ++n)
                    block[n] = std::sin (2.0 * pi * frequency * (b * BiquadFilter::blockSize + n) / sampleRate);
                filter.process (block);
                if (b >= 400)
                    for (double v : block)
                        peak = std::max (peak, std::abs (v));
            }
            EXPECT_NEAR (20.0 * std::log10 (peak), c.gainDb * 0.5, 0.25)
                << c.gainDb << " dB at " << c.frequencyHz << " Hz over " << c.octaves << " octaves, edge " << edge;
        }
}

//==============================================================================
TEST (ReverbEngine, PresetAppliedAfterARateChangeKeepsThePredelayTime)
{
    // A preset whose "Predelay" equals the present value notifies nothing, so
    // only presetApplied reaches the predelay lines: they must keep 0.0898 s
    // at the new rate, not the sample count of the rate it was set at.
    for (const double rate : { 48000.0, 96000.0 })
    {
        ReverbEngine engine;
        applyDefaults (engine);
        engine.parameterChanged (16, 0.5f); // 0.0898109 s, 3960.66 samples at 44100 Hz
        engine.setSampleRate (rate);
        EXPECT_NEAR (engine.getPredelayLine (0).getDelayTarget(), 0.0898109 * rate, 0.1) << rate;
        engine.presetApplied();
        for (int k = 0; k < 2; ++k)
            EXPECT_NEAR (engine.getPredelayLine (k).getDelay(), 0.0898109 * rate, 0.1) << rate << " Hz, line " << k;
    }
}

TEST (ReverbEngine, RateDropKeepsEveryModulatedReadInsideItsLine)
{
    // From 192 kHz to 44.1 kHz the longest late line (Late Size 1) is still
    // 41843 samples long when its history shrinks to 44100 samples; with a
    // depth of 0.1 its modulated read would reach before the history's start.
    ReverbEngine engine;
    applyDefaults (engine);
    engine.parameterChanged (6, 1.0f);
    engine.parameterChanged (15, 1.0f);
    engine.setSampleRate (192000.0);
    engine.presetApplied(); // lengths and depths at their targets
    engine.setSampleRate (44100.0);

    const auto fits = [] (const ModulatedDelayLine& line) {
        const double deepest = std::max (line.getDepth(), line.getDepthTarget());
        return line.getDelay() * (1.0 + deepest) + 32.0 < line.getBufferLength();
    };
    for (int k = 0; k < 16; ++k)
        EXPECT_TRUE (fits (engine.getLateLine (k))) << "late " << k;
    for (int k = 0; k < 12; ++k)
        EXPECT_TRUE (fits (engine.getEarlyLine (k))) << "early " << k;
}
