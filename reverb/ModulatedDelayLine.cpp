/*
 * Implements one modulated delay line, used as an allpass or as a plain delay. Its buffer holds N
 * = length samples of history behind a 32-sample copy of the history's end. Each sample the length
 * and depth glide towards their targets, a random target is drawn every two lengths and smoothed
 * twice, and the read behind the write head is interpolated linearly or with 8, 16 or 32 sinc
 * taps. allpass and delayInto model, read and write sample by sample. The split path first records
 * a block's positions, with advance…Positions or DelayLineBank, and the apply functions then read
 * and write from them, starting from the same write index.
 */
#include "ModulatedDelayLine.h"

#include "SimdKernels.h"
#include "SincTables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

ModulatedDelayLine::ModulatedDelayLine (double delaySamples, double depth, double coefficient)
{
    buffer.assign ((size_t) (44100 + historyOffset), 0.0);
    SincTables::get(); // the shared kernels exist before any line runs
    setSampleRate (44100.0);
    set (delaySamples, depth, coefficient);
    state.write = 0;
    // Each line takes two std::rand values, mapped into 12345 to 15404.
    state.seedA = (uint32_t) (std::rand() % 3060 + 12345);
    state.seedB = (uint32_t) (std::rand() % 3060 + 12345);
    lastOutput = 0.0;
    state.randomTarget = 0.0;
    state.stage1 = 0.0;
    state.stage2 = 0.0;
}

void ModulatedDelayLine::setSampleRate (double sampleRate)
{
    // Rates below 44100 are raised to it, so the history is never shorter than 44100 samples.
    lineRate = std::max (sampleRate, 44100.0);
    state.length = (int) lineRate;
    buffer.assign ((size_t) (state.length + historyOffset), 0.0);
    // rateFactor is 1 at 44100 and about 0.586 at 88200, where 0.5 is raised to the power 0.5.
    rateFactor = 2.0 * (1.0 - std::pow (0.5, (1.0 / lineRate) * 44100.0));
    state.modulationGlide = (1.0 - std::exp (-1.0 / state.delayTarget)) * rateFactor;
    state.lengthGlide = rateFactor * 0.0001;

    // The buffer length follows the rate: keep the write index and the
    // lengths inside it. The history is empty anyway.
    state.write = 0;
    // After a large rate drop the present length may still be the old rate's:
    // keep its deepest modulated read inside the shorter history.
    const double deepest = std::max (state.depth, state.depthTarget);
    // Example: with length 44100 and deepest 0.5, the cap is 44067 / 1.5, about 29378.
    state.delay = std::min (clampLength (state.delay), (double) (state.length - 33) / (1.0 + deepest));
    state.delayTarget = clampLength (state.delayTarget);
}

// Keeps a length in [1, N - 1]. With N = 44100, 0.3 becomes 1 and 50000 becomes 44099.
double ModulatedDelayLine::clampLength (double delaySamples) const
{
    double d = delaySamples;
    if (d < 1.0)
        d = 1.0;
    if (d >= (double) state.length)
        d = (double) (state.length - 1);
    return d;
}

void ModulatedDelayLine::set (double delaySamples, double depth, double newCoefficient)
{
    // Everything jumps here: length and depth take their targets, the countdown restarts at two
    // lengths, and both smoothing stages sit at 0.5.
    const double d = clampLength (delaySamples);
    state.delayTarget = d;
    state.delay = d;
    state.depthTarget = depth;
    state.depth = depth;
    coefficient = newCoefficient;
    state.countdown = 2.0 * d;
    state.stage1 = 0.5;
    state.stage2 = 0.5;
    state.modulationGlide = (1.0 - std::exp (-1.0 / d)) * rateFactor;
}

void ModulatedDelayLine::setDelay (double delaySamples)
{
    // Only the target moves, and the length glides there from where it is. The countdown and
    // modulationGlide follow the new length at once.
    const double d = clampLength (delaySamples);
    state.delayTarget = d;
    state.countdown = 2.0 * d;
    state.modulationGlide = (1.0 - std::exp (-1.0 / d)) * rateFactor;
}

void ModulatedDelayLine::setDelayImmediately (double delaySamples)
{
    // Jumps length and depth to their targets and recentres the smoothing stages; the history is
    // kept.
    setDelay (delaySamples);
    state.delay = state.delayTarget;
    state.depth = state.depthTarget;
    state.stage1 = 0.5;
    state.stage2 = 0.5;
}

void ModulatedDelayLine::clearHistory()
{
    std::fill (buffer.begin(), buffer.end(), 0.0);
}

//==============================================================================
template <int taps>
double ModulatedDelayLine::readAllpass (int index, double fraction) const
{
    // Fraction 0 reads buf[index - 1] and fraction 1 reads buf[index], with the reference's guard
    // terms added.
    const double* buf = buffer.data();
    if constexpr (taps == 0)
    {
        return (buf[index] - buf[index - 1] + 1e-20) * fraction + buf[index - 1] + 1e-20;
    }
    else
    {
        const double* table = SincTables::get().table (taps);
        // The fraction is truncated to one of SincTables::phases phases. Tap j takes that phase's
        // entry in row j, phases apart, and applies it to the sample j behind index.
        const int phase = (int) (fraction * SincTables::phases);
        double sum = 0.0;
        for (int j = 0; j < taps; ++j)
            sum += table[phase + SincTables::phases * j] * buf[index - j] + 1e-20;
        return sum;
    }
}

// Its linear read has no guard terms; its sinc read is the allpass one.
template <int taps>
double ModulatedDelayLine::readDelay (int index, double fraction) const
{
    if constexpr (taps == 0)
    {
        const double* buf = buffer.data();
        return (buf[index] - buf[index - 1]) * fraction + buf[index - 1];
    }
    else
    {
        return readAllpass<taps> (index, fraction);
    }
}

//==============================================================================
inline double ModulatedDelayLine::stepModulation (State& s) noexcept
{
    // glide length and depth
    s.delay = s.delay - ((s.delay - s.delayTarget) * s.lengthGlide + 1e-20);
    // Order matters: the bank kernels copy it step for step. The length glides first, so a draw on
    // this sample restarts the countdown from the glided length.
    s.depth = s.depth - ((s.depth - s.depthTarget) * s.lengthGlide + 1e-20);

    // random modulation: a new target every two line lengths, smoothed twice
    const double old = s.countdown;
    // The old value decides the draw. A countdown of 100 draws on the 102nd step, the first one
    // whose old value, -1, is below zero.
    s.countdown = old - 1.0;
    if (old < 0.0)
    {
        const uint32_t t = s.seedB;
        s.seedA ^= t;
        s.seedB = s.seedA + t;
        s.countdown = 2.0 * s.delay;
        s.randomTarget = ((double) (int32_t) t * randomScale + 1.0) * 0.5;
    }
    s.stage1 = s.stage1 - ((s.stage1 - s.randomTarget) * s.modulationGlide + 1e-20);
    s.stage2 = s.stage2 - ((s.stage2 - s.stage1) * s.modulationGlide + 1e-20);
    // The modulation is a fraction of the present length, stage2 times depth, so it only ever
    // lengthens the read.
    return s.stage2 * s.depth * s.delay + 1e-20;
}

template <int taps>
void ModulatedDelayLine::allpass (double* block)
{
    State& s = state;
    double* buf = buffer.data();
    const double g = coefficient;

    for (int n = 0; n < blockSize; ++n)
    {
        // The guard is added to the input before it goes into both the output and the stored
        // value.
        const double x = block[n] + 1e-20;

        const double m = stepModulation (s);

        // read, then write the allpass state
        const double p = (double) (s.write + s.length) - s.delay - m;
        const int i = (int) p;
        const double v = readAllpass<taps> (physicalIndex (i), p - i);
        // The read happens before writeSample, so a one-sample length reads the sample written on
        // the previous step.
        const double y = -(v + (g * x + 1e-20));
        lastOutput = y;
        writeSample (y * g + x + 1e-20);
        block[n] = y;
    }
}

template <int taps>
void ModulatedDelayLine::delayInto (const double* input, double* output)
{
    State& s = state;
    double* buf = buffer.data();

    // input and output may be the same block, as in processDelay: input[n] is read before
    // output[n] is written.
    for (int n = 0; n < blockSize; ++n)
    {
        const double x = input[n] + 1e-20;
        s.delay = s.delay - ((s.delay - s.delayTarget) * s.lengthGlide + 1e-20);
        const double p = (double) (s.write + s.length) - s.delay;
        const int i = (int) p;
        const double v = readDelay<taps> (physicalIndex (i), p - i);
        writeSample (x);
        output[n] = v;
    }
}

void ModulatedDelayLine::processAllpassLinear (double* block) { allpass<0> (block); }
void ModulatedDelayLine::processAllpassSinc8 (double* block) { allpass<8> (block); }
void ModulatedDelayLine::processAllpassSinc16 (double* block) { allpass<16> (block); }
void ModulatedDelayLine::processAllpassSinc32 (double* block) { allpass<32> (block); }
void ModulatedDelayLine::processDelayLinear (double* block) { delayInto<0> (block, block); }
void ModulatedDelayLine::processDelaySinc8 (double* block) { delayInto<8> (block, block); }
void ModulatedDelayLine::processDelaySinc16 (double* block) { delayInto<16> (block, block); }
void ModulatedDelayLine::processDelaySinc32 (double* block) { delayInto<32> (block, block); }
void ModulatedDelayLine::processDelayIntoLinear (const double* input, double* output) { delayInto<0> (input, output); }
void ModulatedDelayLine::processDelayIntoSinc8 (const double* input, double* output) { delayInto<8> (input, output); }
void ModulatedDelayLine::processDelayIntoSinc16 (const double* input, double* output) { delayInto<16> (input, output); }
void ModulatedDelayLine::processDelayIntoSinc32 (const double* input, double* output) { delayInto<32> (input, output); }

// Grade 1 gives 8 taps, 2 gives 16, 3 gives 32, and any other value gives the linear read.
void ModulatedDelayLine::processAllpass (double* block, int grade)
{
    switch (grade)
    {
        case 1: allpass<8> (block); break;
        case 2: allpass<16> (block); break;
        case 3: allpass<32> (block); break;
        default: allpass<0> (block); break;
    }
}

void ModulatedDelayLine::processDelay (double* block, int grade)
{
    processDelayInto (block, block, grade);
}

void ModulatedDelayLine::processDelayInto (const double* input, double* output, int grade)
{
    switch (grade)
    {
        case 1: delayInto<8> (input, output); break;
        case 2: delayInto<16> (input, output); break;
        case 3: delayInto<32> (input, output); break;
        default: delayInto<0> (input, output); break;
    }
}

//==============================================================================
void ModulatedDelayLine::advanceAllpassPositions (BlockPositions& positions, int lane)
{
    State& s = state;
    positions.startDelay[lane] = s.delay;
    // Works on a copy of the write index: s.write stays where it was, so the later apply call
    // writes from the same start that these positions assume.
    int write = s.write;

    for (int n = 0; n < blockSize; ++n)
    {
        const double m = stepModulation (s);
        const double p = (double) (write + s.length) - s.delay - m;
        const int i = (int) p;
        positions.index[n][lane] = physicalIndex (i);
        positions.fraction[n][lane] = p - i;
        if (++write == s.length)
            write = 0;
    }
    positions.endDelay[lane] = s.delay;
}

void ModulatedDelayLine::advanceDelayPositions (BlockPositions& positions, int lane)
{
    State& s = state;
    positions.startDelay[lane] = s.delay;
    int write = s.write;

    for (int n = 0; n < blockSize; ++n)
    {
        // Only the length glides; depth, countdown and the stages are left alone, as in delayInto.
        s.delay = s.delay - ((s.delay - s.delayTarget) * s.lengthGlide + 1e-20);
        const double p = (double) (write + s.length) - s.delay;
        const int i = (int) p;
        positions.index[n][lane] = physicalIndex (i);
        positions.fraction[n][lane] = p - i;
        if (++write == s.length)
            write = 0;
    }
    positions.endDelay[lane] = s.delay;
}

// Example: start 40 and end 30 give 30, which is not above 33, so the per-sample path is taken.
bool ModulatedDelayLine::readsOnlyHistory (const BlockPositions& positions, int lane) const
{
    // The length glides monotonically and the modulation only adds, so when
    // the block starts and ends longer than a block, no read reaches a
    // sample written in this block and all reads may come first.
    return std::min (positions.startDelay[lane], positions.endDelay[lane]) > blockSize + 1.0;
}

void ModulatedDelayLine::applyAllpassPair (ModulatedDelayLine& a, double* blockA, int laneA, ModulatedDelayLine& b,
                                           double* blockB, int laneB, const BlockPositions& positions, int grade)
{
    // The paired kernel only does linear reads of history. Sinc grades, or a line that may read
    // this block's writes, go through applyAllpass one line at a time.
    if (grade != 0 || ! a.readsOnlyHistory (positions, laneA) || ! b.readsOnlyHistory (positions, laneB))
    {
        a.applyAllpass (blockA, positions, laneA, grade);
        b.applyAllpass (blockB, positions, laneB, grade);
        return;
    }

    alignas (32) double storedA[blockSize], storedB[blockSize];
    // Positions are laid out [sample][lane], so each lane's index and fraction are maxLanes
    // entries apart.
    const SimdKernels::AllpassBlock first { a.buffer.data(), &positions.index[0][laneA], &positions.fraction[0][laneA],
                                            a.coefficient, blockA, storedA };
    const SimdKernels::AllpassBlock second { b.buffer.data(), &positions.index[0][laneB], &positions.fraction[0][laneB],
                                             b.coefficient, blockB, storedB };
    SimdKernels::get().linearAllpassPair (first, second, BlockPositions::maxLanes);
    a.lastOutput = blockA[blockSize - 1];
    b.lastOutput = blockB[blockSize - 1];
    // Writing happens only after both kernels have read, which is valid because both lines read
    // only history.
    a.writeBlock (storedA);
    b.writeBlock (storedB);
    a.prefetchNextReads (positions, laneA);
    b.prefetchNextReads (positions, laneB);
}

bool ModulatedDelayLine::applyAllpassChains (ModulatedDelayLine* lines, int count, double* left, double* right, int firstLane,
                                             const BlockPositions& positions, int grade)
{
    constexpr int maxLines = 16;
    const auto chains = SimdKernels::get().linearAllpassChains;
    // false tells the caller nothing was processed. That happens for sinc grades, with no kernel,
    // with more than 16 lines (count pairs, 2 * count lines), or if any line may read this block's
    // writes.
    if (grade != 0 || chains == nullptr || 2 * count > maxLines)
        return false;
    for (int j = 0; j < 2 * count; ++j)
        if (! lines[j].readsOnlyHistory (positions, firstLane + j))
            return false;

    alignas (64) double stored[maxLines][blockSize];
    double lastOutputs[maxLines];
    SimdKernels::AllpassBlock blocks[maxLines];
    for (int j = 0; j < 2 * count; ++j)
        blocks[j] = { lines[j].buffer.data(), &positions.index[0][firstLane + j], &positions.fraction[0][firstLane + j],
                      lines[j].coefficient, nullptr, stored[j] };
    chains (blocks, count, left, right, lastOutputs);
    for (int j = 0; j < 2 * count; ++j)
    {
        lines[j].lastOutput = lastOutputs[j];
        lines[j].writeBlock (stored[j]);
        lines[j].prefetchNextReads (positions, firstLane + j);
    }
    return true;
}

void ModulatedDelayLine::prefetchNextReads (const BlockPositions& positions, int lane) const
{
    // the block after next reads on from there: fetch it while other work runs
    const size_t start = (size_t) positions.index[blockSize - 1][lane] + blockSize;
    if (start + 2 * blockSize <= buffer.size())
        for (size_t n = 0; n <= blockSize; n += 8)
            __builtin_prefetch (buffer.data() + start + n, 0, 3);
}

void ModulatedDelayLine::applyAllpass (double* block, const BlockPositions& positions, int lane, int grade)
{
    State& s = state;
    double* buf = buffer.data();
    const double g = coefficient;
    const int length = s.length;
    constexpr int stride = BlockPositions::maxLanes;
    const int* index = &positions.index[0][lane];
    const double* fraction = &positions.fraction[0][lane];

    // Reads may reach samples written in this block, so each write must land before the next read.
    if (! readsOnlyHistory (positions, lane))
    {
        // one sample at a time, as the reference does
        for (int n = 0; n < blockSize; ++n)
        {
            const int i = index[n * stride];
            const double f = fraction[n * stride];
            double v;
            switch (grade)
            {
                case 1: v = readAllpass<8> (i, f); break;
                case 2: v = readAllpass<16> (i, f); break;
                case 3: v = readAllpass<32> (i, f); break;
                default: v = readAllpass<0> (i, f); break;
            }
            const double x = block[n] + 1e-20;
            const double y = -(v + (g * x + 1e-20));
            writeSample (y * g + x + 1e-20);
            block[n] = y;
        }
        lastOutput = block[blockSize - 1];
        return;
    }

    alignas (32) double stored[blockSize];
    if (grade >= 1 && grade <= 3)
    {
        alignas (32) double values[blockSize];
        // 4 << grade gives 8, 16 or 32 taps for grades 1 to 3.
        const int taps = 4 << grade;
        SimdKernels::get().sincReads (taps, buf, SincTables::get().rows (taps), index, fraction, stride, values, blockSize);
        for (int n = 0; n < blockSize; ++n)
        {
            const double x = block[n] + 1e-20;
            const double y = -(values[n] + (g * x + 1e-20));
            stored[n] = y * g + x + 1e-20;
            block[n] = y;
        }
    }
    else
    {
        SimdKernels::get().linearAllpass (buf, index, fraction, stride, g, block, stored);
    }
    lastOutput = block[blockSize - 1];
    writeBlock (stored);
}

void ModulatedDelayLine::writeSample (double value)
{
    double* buf = buffer.data();
    // With N = 44100, writes at 44068 or later also land in the front copy (44070 goes to buf[2]),
    // so buf[32 - k] equals the history's sample N - k and reads up to 32 back need no wrap.
    buf[historyOffset + state.write] = value;
    if (state.write >= state.length - historyOffset)
        buf[state.write - (state.length - historyOffset)] = value;
    if (++state.write == state.length)
        state.write = 0;
}

void ModulatedDelayLine::writeBlock (const double* samples)
{
    State& s = state;
    // Only when the block stays clear of the mirrored end and of the wrap can it be copied
    // straight in.
    if (s.write + blockSize < s.length - historyOffset)
    {
        double* history = buffer.data() + historyOffset + s.write;
        for (int n = 0; n < blockSize; ++n)
            history[n] = samples[n];
        s.write += blockSize;
    }
    else
    {
        for (int n = 0; n < blockSize; ++n)
            writeSample (samples[n]);
    }

    // The write head sweeps a second of history, so the lines it writes next
    // are long out of cache: fetch them a few blocks ahead.
    const double* next = buffer.data() + historyOffset + s.write + 3 * blockSize;
    // Keeps the three-blocks-ahead prefetch of one block within the history.
    if (s.write + 4 * blockSize <= s.length)
        for (int n = 0; n < blockSize; n += 8)
            __builtin_prefetch (next + n, 1, 3);
}

void ModulatedDelayLine::applyDelayInto (const double* input, double* output, const BlockPositions& positions, int lane, int grade)
{
    // Writing the whole block first is safe: a read never reaches a sample
    // written after its own (lengths are at least one sample) and the lines
    // are far shorter than their buffers.
    alignas (32) double guarded[blockSize];
    // Copying into guarded also lets output alias input, since the input is read in full before
    // any output is written.
    for (int n = 0; n < blockSize; ++n)
        guarded[n] = input[n] + 1e-20;
    writeBlock (guarded);

    constexpr int stride = BlockPositions::maxLanes;
    const int* index = &positions.index[0][lane];
    const double* fraction = &positions.fraction[0][lane];
    if (grade >= 1 && grade <= 3)
    {
        const int taps = 4 << grade;
        SimdKernels::get().sincReads (taps, buffer.data(), SincTables::get().rows (taps), index, fraction, stride, output,
                                      blockSize);
    }
    else
    {
        SimdKernels::get().linearReads (buffer.data(), index, fraction, stride, output);
    }
}
