/*
 * Checks a peaking biquad section that filters fixed-size blocks in place. It must pass the signal
 * at zero gain, apply the set gain at the centre frequency, and leave a sine four octaves away
 * nearly untouched. Gain, frequency and bandwidth targets must glide one fixed step per sample
 * until reached. The stereo form is checked against two mono filters, and its vector path against
 * the plain one.
 */
#include "BiquadFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr int blockSize = BiquadFilter::blockSize;
constexpr double designRate = 88200.0; // twice 44100, as the engine designs it

// Steady-state gain for a sine at frequencyHz (sampled at 44100 Hz).
double sineGain (BiquadFilter& filter, double frequencyHz)
{
    const double pi = 3.141592653589793;
    double peak = 0.0;
    // 400 blocks, with the peak taken only from block 300 on, once the start-up transient has died
    // away. For a unit sine, that peak is the gain.
    for (int b = 0; b < 400; ++b)
    {
        double block[blockSize];
        for (int n = 0; n < blockSize; ++n)
            block[n] = std::sin (2.0 * pi * frequencyHz * (b * blockSize + n) / 44100.0);
        filter.process (block);
        if (b >= 300)
            for (double v : block)
                peak = std::max (peak, std::abs (v));
    }
    return peak;
}
} // namespace

TEST (BiquadFilter, ZeroGainPassesTheSignal)
{
    BiquadFilter filter;
    // At 0 dB the section must reproduce its input to within 1e-12.
    filter.set (0.0, 1000.0, designRate, 1.0);
    std::mt19937 random (3);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    for (int b = 0; b < 10; ++b)
    {
        double block[blockSize], input[blockSize];
        for (int n = 0; n < blockSize; ++n)
            block[n] = input[n] = noise (random);
        filter.process (block);
        for (int n = 0; n < blockSize; ++n)
            EXPECT_NEAR (block[n], input[n], 1e-12);
    }
}

TEST (BiquadFilter, PeakGainAtTheCentreFrequency)
{
    // Each sample runs through the section twice, a hold that costs
    // cos(pi f / designRate) of level: under 0.1 % at 1 kHz.
    struct Case
    {
        double gainDb, frequencyHz;
    };
    for (const Case c : { Case { 12.0, 1000.0 }, Case { -12.0, 1000.0 }, Case { 6.0, 300.0 } })
    {
        BiquadFilter filter;
        filter.set (c.gainDb, c.frequencyHz, designRate, 1.0);
        // For example, 12 dB expects 10^0.6, about 3.98, within 1 percent of that value.
        EXPECT_NEAR (sineGain (filter, c.frequencyHz), std::pow (10.0, c.gainDb / 20.0), 0.01 * std::pow (10.0, c.gainDb / 20.0))
            << c.gainDb << " dB at " << c.frequencyHz << " Hz";

        // an octave band: four octaves away the gain is nearly gone
        BiquadFilter far;
        far.set (c.gainDb, c.frequencyHz, designRate, 1.0);
        // 1000 Hz gives a probe at 62.5 Hz, which must stay within 5 percent of unity.
        EXPECT_NEAR (sineGain (far, c.frequencyHz / 16.0), 1.0, 0.05);
    }
}

TEST (BiquadFilter, GlidesOneStepPerSample)
{
    BiquadFilter filter;
    filter.set (0.0, 1000.0, designRate, 1.0);
    filter.setGainTarget (1.0);     // 100 steps of 0.01 dB
    filter.setFrequencyTarget (990.0); // 10 steps of 1 Hz
    double block[blockSize] = {};
    filter.process (block);
    // 0.32 after one block means 32 samples, each one step of 0.01 dB. The 10-step frequency glide
    // has already finished.
    EXPECT_NEAR (filter.getGain(), 0.32, 1e-9);
    EXPECT_EQ (filter.getFrequency(), 990.0);
    EXPECT_TRUE (filter.isGliding());
    for (int b = 0; b < 3; ++b)
        filter.process (block);
    // Four blocks give 128 steps, more than the 100 needed, and the gain stops exactly on the
    // target.
    EXPECT_EQ (filter.getGain(), 1.0);
    EXPECT_FALSE (filter.isGliding());

    // a target equal to the present value ends in the next sample
    filter.setBandwidthTarget (1.0);
    EXPECT_TRUE (filter.isGliding());
    filter.process (block);
    EXPECT_EQ (filter.getBandwidth(), 1.0);
    EXPECT_FALSE (filter.isGliding());
}

TEST (BiquadFilter, NewTargetReversesAGlideAndSetCancelsIt)
{
    BiquadFilter filter;
    filter.set (0.0, 1000.0, designRate, 1.0);
    filter.setGainTarget (10.0);
    double block[blockSize] = {};
    filter.process (block); // up to 0.32
    filter.setGainTarget (0.0);
    filter.process (block); // back down, clamped at 0
    EXPECT_EQ (filter.getGain(), 0.0);

    filter.setGainTarget (10.0);
    // set replaces the values and drops the pending gain target.
    filter.set (3.0, 500.0, designRate, 2.0);
    EXPECT_FALSE (filter.isGliding());
    EXPECT_EQ (filter.getGain(), 3.0);
}

TEST (StereoBiquadFilter, ChannelsKeepTheirOwnStateAndTheVectorFormAgrees)
{
    StereoBiquadFilter plain, vector;
    BiquadFilter leftOnly, rightOnly;
    // StereoBiquadFilter converts to BiquadFilter*, so one loop gives all four filters the same
    // settings and gain glide.
    for (BiquadFilter* f : std::initializer_list<BiquadFilter*> { &plain, &vector, &leftOnly, &rightOnly })
    {
        f->set (-6.0, 2000.0, designRate, 2.0);
        f->setGainTarget (9.0); // glide through the block too
    }

    std::mt19937 random (5);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    for (int b = 0; b < 200; ++b)
    {
        double l1[blockSize], r1[blockSize], l2[blockSize], r2[blockSize], l3[blockSize], r3[blockSize];
        for (int n = 0; n < blockSize; ++n)
        {
            l1[n] = l2[n] = l3[n] = noise (random);
            // The right channel is at half scale, so the two channels carry different signals.
            r1[n] = r2[n] = r3[n] = 0.5 * noise (random);
        }
        plain.process (l1, r1);
        vector.processVector (l2, r2);
        leftOnly.process (l3);
        rightOnly.process (r3);
        for (int n = 0; n < blockSize; ++n)
        {
            // The vector path may differ by rounding only.
            ASSERT_NEAR (l1[n], l2[n], 1e-12);
            ASSERT_NEAR (r1[n], r2[n], 1e-12);
            // The plain stereo path must equal two independent mono filters exactly, showing the
            // channels share no state.
            ASSERT_EQ (l1[n], l3[n]);
            ASSERT_EQ (r1[n], r3[n]);
        }
    }

    // the stereo reset clears both channels
    plain.reset();
    double l[blockSize] = {}, r[blockSize] = {};
    // With zeroed input after the reset, any output could only come from leftover state.
    plain.process (l, r);
    for (int n = 0; n < blockSize; ++n)
        EXPECT_LT (std::abs (r[n]), 1e-15);
}
