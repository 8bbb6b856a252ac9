#include "DelayLineBank.h"
#include "ModulatedDelayLine.h"
#include "SimdKernels.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <vector>

namespace
{
constexpr int blockSize = ModulatedDelayLine::blockSize;

// Runs numBlocks blocks of `input` (zero-padded) through the allpass.
std::vector<double> allpassResponse (ModulatedDelayLine& line, int grade, std::vector<double> input, int numBlocks)
{
    input.resize ((size_t) (numBlocks * blockSize), 0.0);
    for (int b = 0; b < numBlocks; ++b)
        line.processAllpass (input.data() + b * blockSize, grade);
    return input;
}

struct GradeDelay
{
    int grade;
    int extraSamples; // how much further back than the length a grade reads
};

class AllpassImpulse : public ::testing::TestWithParam<std::tuple<GradeDelay, int>>
{
};
} // namespace

TEST_P (AllpassImpulse, RingsAtTheLengthOfItsGrade)
{
    // the impulse comes at the start, or just before the history wraps
    const auto [grade, start] = GetParam();
    const int length = 100;
    const int period = length + grade.extraSamples;
    ModulatedDelayLine line (length, 0.0, 0.5);

    std::vector<double> impulse ((size_t) start + 1, 0.0);
    impulse[(size_t) start] = 1.0;
    const auto response = allpassResponse (line, grade.grade, impulse, start / blockSize + 16);

    // -g at once, then (1 - g^2) (-g)^(k-1) every period, up to sign
    const double expected[] = { -0.5, -0.75, 0.375, -0.1875 };
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR (response[(size_t) (start + k * period)], expected[k], 1e-12) << "echo " << k;

    for (size_t n = 0; n < response.size(); ++n)
        if (n < (size_t) start || (n - (size_t) start) % (size_t) period != 0)
            ASSERT_NEAR (response[n], 0.0, 1e-12) << "sample " << n;
}

INSTANTIATE_TEST_SUITE_P (Grades, AllpassImpulse,
                          ::testing::Combine (::testing::Values (GradeDelay { 0, 1 }, GradeDelay { 1, 4 }, GradeDelay { 2, 8 },
                                                                 GradeDelay { 3, 16 }),
                                              ::testing::Values (0, 44100 - 150)));

TEST (ModulatedDelayLine, LengthsAreClampedToTheBuffer)
{
    ModulatedDelayLine line (100, 0.0, 0.0);
    line.setDelay (0.3);
    EXPECT_EQ (line.getDelayTarget(), 1.0);
    line.setDelay (44100.0);
    EXPECT_EQ (line.getDelayTarget(), 44099.0);
    line.setDelayImmediately (1e9);
    EXPECT_EQ (line.getDelay(), 44099.0);
}

TEST (ModulatedDelayLine, LowRatesKeepOneSecondAt44100)
{
    ModulatedDelayLine line (100, 0.0, 0.0);
    line.setSampleRate (22050.0);
    EXPECT_EQ (line.getBufferLength(), 44100);
    EXPECT_EQ (line.state.lengthGlide, 0.0001); // rate factor 1, as at 44100 Hz

    line.setSampleRate (96000.0);
    EXPECT_EQ (line.getBufferLength(), 96000);
    EXPECT_NEAR (line.state.lengthGlide, 0.5453974606270446 * 0.0001, 1e-18);
}

TEST (ModulatedDelayLine, RateChangeKeepsLengthsInsideTheNewBuffer)
{
    ModulatedDelayLine line (100, 0.0, 0.0);
    line.setSampleRate (96000.0);
    line.setDelayImmediately (90000.0);
    line.setSampleRate (44100.0);
    EXPECT_LE (line.getDelay(), 44099.0);
    EXPECT_LE (line.getDelayTarget(), 44099.0);

    // and it still runs
    std::vector<double> block (blockSize, 1.0);
    line.processDelay (block.data(), 3);
}

TEST (ModulatedDelayLine, FreshLineIsUnmodulatedUntilItsFirstDraw)
{
    const int length = 100;
    ModulatedDelayLine line (length, 0.5, 0.0); // g = 0: a pure delay of length + 1

    // the first draw comes once the countdown (2 * length) has run out:
    // impulses read before it see no modulation
    std::vector<double> input ((size_t) length, 0.0);
    input[0] = 1.0;
    input[(size_t) (length - 10)] = 1.0;
    const auto response = allpassResponse (line, 0, input, 40);
    EXPECT_NEAR (response[(size_t) (length + 1)], -1.0, 1e-15);
    EXPECT_NEAR (response[(size_t) (2 * length - 9)], -1.0, 1e-15);

    // after the first draw the read point wanders: a later impulse comes out
    // smeared over two samples and later than the bare length
    std::srand (1);
    ModulatedDelayLine later (length, 0.5, 0.0);
    std::vector<double> late ((size_t) (1000 + 1), 0.0);
    late[1000] = 1.0;
    const auto smeared = allpassResponse (later, 0, late, 60);
    EXPECT_GT (std::abs (smeared[(size_t) (1000 + length + 1)] + 1.0), 1e-3);
}

TEST (ModulatedDelayLine, PlainDelayIntoLeavesItsInputAlone)
{
    ModulatedDelayLine line (10, 0.0, 0.0);
    std::vector<double> input (blockSize), output (blockSize, 0.0);
    for (int n = 0; n < blockSize; ++n)
        input[(size_t) n] = n + 1.0;
    const auto kept = input;
    line.processDelayInto (input.data(), output.data(), 0);
    EXPECT_EQ (input, kept);
    // linear read: one sample further back than the length
    for (int n = 0; n < blockSize; ++n)
        EXPECT_NEAR (output[(size_t) n], n >= 11 ? input[(size_t) (n - 11)] : 0.0, 1e-12);
}

//==============================================================================
// The fast path against the reference, line by line, including lines shorter
// than a block (whose reads reach samples of the same block) and gliding,
// modulated lengths.
namespace
{
struct LineCase
{
    double length;
    double depth;
    double newLength; // glided to after the first blocks
};

using Level = SimdKernels::Level;

class LineFastPath : public ::testing::TestWithParam<std::tuple<LineCase, int, Level>>
{
};
} // namespace

TEST_P (LineFastPath, MatchesTheReference)
{
    const auto [lineCase, grade, level] = GetParam();
    SimdKernels::limitTo (level);

    std::srand (7);
    ModulatedDelayLine reference (lineCase.length, lineCase.depth, 0.6);
    std::srand (7);
    ModulatedDelayLine fast (lineCase.length, lineCase.depth, 0.6);
    ModulatedDelayLine referenceDelay (lineCase.length, 0.0, 0.0), fastDelay (lineCase.length, 0.0, 0.0);

    std::mt19937 random (1);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    static ModulatedDelayLine::BlockPositions positions;
    double worst = 0.0;
    for (int b = 0; b < 1600; ++b) // past the wrap of the history (44100 samples)
    {
        if (b == 50)
            for (auto* line : { &reference, &fast, &referenceDelay, &fastDelay })
                line->setDelay (lineCase.newLength);

        double a[blockSize], c[blockSize], d[blockSize], e[blockSize];
        for (int n = 0; n < blockSize; ++n)
            a[n] = c[n] = noise (random);

        reference.processAllpass (a, grade);
        ModulatedDelayLine* bank[] = { &fast };
        DelayLineBank::advanceAllpass (bank, 1, positions, 0);
        fast.applyAllpass (c, positions, 0, grade);

        referenceDelay.processDelayInto (a, d, grade);
        bank[0] = &fastDelay;
        DelayLineBank::advanceDelay (bank, 1, positions, 8);
        fastDelay.applyDelayInto (c, e, positions, 8, grade);

        for (int n = 0; n < blockSize; ++n)
            worst = std::max ({ worst, std::abs (a[n] - c[n]), std::abs (d[n] - e[n]) });
    }
    SimdKernels::limitTo (Level::avx512);

    EXPECT_LT (worst, 1e-9);
    // the recurrences are exact
    EXPECT_EQ (reference.getDelay(), fast.getDelay());
    EXPECT_EQ (reference.state.stage2, fast.state.stage2);
    EXPECT_EQ (reference.state.seedB, fast.state.seedB);
}

INSTANTIATE_TEST_SUITE_P (LinesAndGrades, LineFastPath,
                          ::testing::Combine (::testing::Values (LineCase { 1.0, 0.0, 3.0 }, LineCase { 5.5, 0.1, 40.0 },
                                                                 LineCase { 700.25, 0.1, 650.0 },
                                                                 LineCase { 3000.0, 1.0, 3100.0 }),
                                              ::testing::Values (0, 1, 2, 3),
                                              ::testing::Values (Level::portable, Level::avx2, Level::avx512)));

TEST (DelayLineBank, PositionsEqualTheLineByLineRecurrences)
{
    // lines of assorted lengths, depths and glides: padded vector groups of
    // four and of eight, two and four groups in flight
    for (const int count : { 11, 29 })
    for (const Level level : { Level::portable, Level::avx2, Level::avx512 })
    {
        SimdKernels::limitTo (level);
        std::vector<ModulatedDelayLine> single, banked;
        std::srand (99);
        for (int k = 0; k < count; ++k)
            single.emplace_back (30.0 + 97.0 * k, 0.01 * k, 0.5);
        std::srand (99);
        for (int k = 0; k < count; ++k)
            banked.emplace_back (30.0 + 97.0 * k, 0.01 * k, 0.5);
        std::vector<ModulatedDelayLine*> pointers;
        for (auto& line : banked)
            pointers.push_back (&line);

        static ModulatedDelayLine::BlockPositions expected, actual;
        for (int b = 0; b < 300; ++b)
        {
            if (b == 100)
                for (int k = 0; k < count; ++k)
                {
                    single[(size_t) k].setDelay (500.0 - 40.0 * k);
                    banked[(size_t) k].setDelay (500.0 - 40.0 * k);
                }
            for (int k = 0; k < count; ++k)
                single[(size_t) k].advanceAllpassPositions (expected, k);
            DelayLineBank::advanceAllpass (pointers.data(), count, actual, 0);
            for (int n = 0; n < blockSize; ++n)
                for (int k = 0; k < count; ++k)
                {
                    ASSERT_EQ (expected.index[n][k], actual.index[n][k]) << b << " " << n << " " << k;
                    ASSERT_EQ (expected.fraction[n][k], actual.fraction[n][k]) << b << " " << n << " " << k;
                }
            // the lines do not move their write index here: run them
            double block[blockSize] = {};
            for (int k = 0; k < count; ++k)
            {
                single[(size_t) k].applyAllpass (block, expected, k, 0);
                banked[(size_t) k].applyAllpass (block, actual, k, 0);
            }
        }
        SimdKernels::limitTo (Level::avx512);
    }
}

TEST (ModulatedDelayLine, AllpassChainsOfTwoChannelsMatchTheReference)
{
    // Two chains of four lines, even lines left, odd ones right, run as the
    // engine runs them: the whole-chain pass where every line reads only
    // older history, else pair by pair. A line shorter than a block takes
    // the chains off the whole-chain pass, and its pair off the pair pass.
    struct ChainCase
    {
        const char* name;
        int shortLine; // index of a line of 20 samples, or -1
    };
    for (const ChainCase chainCase : { ChainCase { "long lines", -1 }, ChainCase { "one short line", 5 } })
        for (const Level level : { Level::portable, Level::avx2, Level::avx512 })
        {
            SimdKernels::limitTo (level);
            std::vector<ModulatedDelayLine> reference, fast;
            for (auto* lines : { &reference, &fast })
            {
                std::srand (31);
                for (int k = 0; k < 8; ++k)
                    lines->emplace_back (k == chainCase.shortLine ? 20.0 : 300.0 + 110.0 * k, 0.1, 0.3 + 0.05 * k);
            }
            std::vector<ModulatedDelayLine*> pointers;
            for (auto& line : fast)
                pointers.push_back (&line);
            DelayLineBank bank;
            bank.setLines (pointers, true);

            std::mt19937 random (3);
            std::uniform_real_distribution<double> noise (-1.0, 1.0);
            static ModulatedDelayLine::BlockPositions positions;
            double worst = 0.0;
            for (int b = 0; b < 400; ++b)
            {
                double left[blockSize], right[blockSize], fastLeft[blockSize], fastRight[blockSize];
                for (int n = 0; n < blockSize; ++n)
                {
                    left[n] = fastLeft[n] = noise (random);
                    right[n] = fastRight[n] = noise (random);
                }
                for (int k = 0; k < 8; k += 2)
                {
                    reference[(size_t) k].processAllpass (left, 0);
                    reference[(size_t) k + 1].processAllpass (right, 0);
                }
                bank.advance (positions, 0);
                if (! ModulatedDelayLine::applyAllpassChains (fast.data(), 4, fastLeft, fastRight, 0, positions, 0))
                    for (int k = 0; k < 8; k += 2)
                        ModulatedDelayLine::applyAllpassPair (fast[(size_t) k], fastLeft, k, fast[(size_t) k + 1], fastRight,
                                                              k + 1, positions, 0);
                for (int n = 0; n < blockSize; ++n)
                    worst = std::max ({ worst, std::abs (left[n] - fastLeft[n]), std::abs (right[n] - fastRight[n]) });
            }
            bank.flush();
            SimdKernels::limitTo (Level::avx512);

            EXPECT_LT (worst, 1e-9) << chainCase.name << ", level " << (int) level;
            for (int k = 0; k < 8; ++k)
                EXPECT_NEAR (reference[(size_t) k].getLastOutput(), fast[(size_t) k].getLastOutput(), 1e-9)
                    << chainCase.name << ", level " << (int) level << ", line " << k;
        }
}
