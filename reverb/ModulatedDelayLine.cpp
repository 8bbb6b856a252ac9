#include "ModulatedDelayLine.h"

#include "SimdKernels.h"
#include "SincTables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

ModulatedDelayLine::ModulatedDelayLine (double delaySamples, double depth, double coefficient)
{
    buffer.assign (2 * 44100, 0.0);
    SincTables::get(); // the shared kernels exist before any line runs
    setSampleRate (44100.0);
    set (delaySamples, depth, coefficient);
    state.write = 0;
    state.seedA = (uint32_t) (std::rand() % 3060 + 12345);
    state.seedB = (uint32_t) (std::rand() % 3060 + 12345);
    lastOutput = 0.0;
    state.randomTarget = 0.0;
    state.stage1 = 0.0;
    state.stage2 = 0.0;
}

void ModulatedDelayLine::setSampleRate (double sampleRate)
{
    lineRate = std::max (sampleRate, 44100.0);
    state.length = (int) lineRate;
    buffer.assign ((size_t) (2 * state.length), 0.0);
    rateFactor = 2.0 * (1.0 - std::pow (0.5, (1.0 / lineRate) * 44100.0));
    state.modulationGlide = (1.0 - std::exp (-1.0 / state.delayTarget)) * rateFactor;
    state.lengthGlide = rateFactor * 0.0001;

    // The buffer length follows the rate: keep the write index and the
    // lengths inside it. The history is empty anyway.
    state.write = 0;
    state.delay = clampLength (state.delay);
    state.delayTarget = clampLength (state.delayTarget);
}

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
    const double d = clampLength (delaySamples);
    state.delayTarget = d;
    state.countdown = 2.0 * d;
    state.modulationGlide = (1.0 - std::exp (-1.0 / d)) * rateFactor;
}

void ModulatedDelayLine::setDelayImmediately (double delaySamples)
{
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
    const double* buf = buffer.data();
    if constexpr (taps == 0)
    {
        return (buf[index] - buf[index - 1] + 1e-20) * fraction + buf[index - 1] + 1e-20;
    }
    else
    {
        const double* table = SincTables::get().table (taps);
        const int phase = (int) (fraction * SincTables::phases);
        double sum = 0.0;
        for (int j = 0; j < taps; ++j)
            sum += table[phase + SincTables::phases * j] * buf[index - j] + 1e-20;
        return sum;
    }
}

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

template <int taps>
void ModulatedDelayLine::allpass (double* block)
{
    State& s = state;
    double* buf = buffer.data();
    const double g = coefficient;

    for (int n = 0; n < blockSize; ++n)
    {
        const double x = block[n] + 1e-20;

        // glide length and depth
        s.delay = s.delay - ((s.delay - s.delayTarget) * s.lengthGlide + 1e-20);
        s.depth = s.depth - ((s.depth - s.depthTarget) * s.lengthGlide + 1e-20);

        // random modulation: a new target every two line lengths, smoothed twice
        const double old = s.countdown;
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
        const double m = s.stage2 * s.depth * s.delay + 1e-20;

        // read, then write the allpass state
        const double p = (double) (s.write + s.length) - s.delay - m;
        const int i = (int) p;
        const double v = readAllpass<taps> (i, p - i);
        const double y = -(v + (g * x + 1e-20));
        lastOutput = y;
        buf[s.write + s.length] = y * g + x + 1e-20;
        buf[s.write] = buf[s.write + s.length];
        if (++s.write == s.length)
            s.write = 0;
        block[n] = y;
    }
}

template <int taps>
void ModulatedDelayLine::delayInto (const double* input, double* output)
{
    State& s = state;
    double* buf = buffer.data();

    for (int n = 0; n < blockSize; ++n)
    {
        const double x = input[n] + 1e-20;
        s.delay = s.delay - ((s.delay - s.delayTarget) * s.lengthGlide + 1e-20);
        const double p = (double) (s.write + s.length) - s.delay;
        const int i = (int) p;
        const double v = readDelay<taps> (i, p - i);
        buf[s.write + s.length] = x;
        buf[s.write] = x;
        if (++s.write == s.length)
            s.write = 0;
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
void ModulatedDelayLine::advanceAllpassPositions (ReadPositions& positions)
{
    State& s = state;
    positions.firstWrite = s.write;
    int write = s.write;

    for (int n = 0; n < blockSize; ++n)
    {
        s.delay = s.delay - ((s.delay - s.delayTarget) * s.lengthGlide + 1e-20);
        s.depth = s.depth - ((s.depth - s.depthTarget) * s.lengthGlide + 1e-20);
        const double old = s.countdown;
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
        const double m = s.stage2 * s.depth * s.delay + 1e-20;
        const double p = (double) (write + s.length) - s.delay - m;
        const int i = (int) p;
        positions.index[n] = i;
        positions.fraction[n] = p - i;
        if (++write == s.length)
            write = 0;
    }
}

void ModulatedDelayLine::advanceDelayPositions (ReadPositions& positions)
{
    State& s = state;
    positions.firstWrite = s.write;
    int write = s.write;

    for (int n = 0; n < blockSize; ++n)
    {
        s.delay = s.delay - ((s.delay - s.delayTarget) * s.lengthGlide + 1e-20);
        const double p = (double) (write + s.length) - s.delay;
        const int i = (int) p;
        positions.index[n] = i;
        positions.fraction[n] = p - i;
        if (++write == s.length)
            write = 0;
    }
}

void ModulatedDelayLine::readSincBlock (int taps, const ReadPositions& positions, double* values) const
{
    SimdKernels::get().sincReads (taps, buffer.data(), SincTables::get().rows (taps),
                                  positions.index, positions.fraction, values, blockSize);
}

void ModulatedDelayLine::applyAllpass (double* block, const ReadPositions& positions, int grade)
{
    State& s = state;
    double* buf = buffer.data();
    const double g = coefficient;
    const int length = s.length;

    // The reads may run ahead of the writes only when none of them reaches a
    // sample written earlier in this block (a line shorter than the block).
    bool readsOnlyHistory = true;
    {
        int write = positions.firstWrite;
        for (int n = 0; n < blockSize; ++n)
        {
            if (positions.index[n] - write > length - 1 - n)
                readsOnlyHistory = false;
            if (++write == length)
                write = 0;
        }
    }

    double values[blockSize];
    const int taps = grade == 1 ? 8 : (grade == 2 ? 16 : (grade == 3 ? 32 : 0));

    if (readsOnlyHistory)
    {
        if (taps == 0)
            for (int n = 0; n < blockSize; ++n)
                values[n] = readAllpass<0> (positions.index[n], positions.fraction[n]);
        else
            readSincBlock (taps, positions, values);
    }

    for (int n = 0; n < blockSize; ++n)
    {
        const double x = block[n] + 1e-20;
        double v;
        if (readsOnlyHistory)
            v = values[n];
        else
            switch (taps)
            {
                case 8: v = readAllpass<8> (positions.index[n], positions.fraction[n]); break;
                case 16: v = readAllpass<16> (positions.index[n], positions.fraction[n]); break;
                case 32: v = readAllpass<32> (positions.index[n], positions.fraction[n]); break;
                default: v = readAllpass<0> (positions.index[n], positions.fraction[n]); break;
            }
        const double y = -(v + (g * x + 1e-20));
        const double stored = y * g + x + 1e-20;
        buf[s.write + length] = stored;
        buf[s.write] = stored;
        if (++s.write == length)
            s.write = 0;
        block[n] = y;
    }
    lastOutput = block[blockSize - 1];
}

void ModulatedDelayLine::applyDelayInto (const double* input, double* output, const ReadPositions& positions, int grade)
{
    State& s = state;
    double* buf = buffer.data();
    const int length = s.length;

    // Writing the whole block first is safe: a read never reaches a sample
    // written after its own (lengths are at least one sample) and the lines
    // are far shorter than their buffers.
    for (int n = 0; n < blockSize; ++n)
    {
        const double x = input[n] + 1e-20;
        buf[s.write + length] = x;
        buf[s.write] = x;
        if (++s.write == length)
            s.write = 0;
    }

    const int taps = grade == 1 ? 8 : (grade == 2 ? 16 : (grade == 3 ? 32 : 0));
    if (taps == 0)
        for (int n = 0; n < blockSize; ++n)
            output[n] = readDelay<0> (positions.index[n], positions.fraction[n]);
    else
        readSincBlock (taps, positions, output);
}
