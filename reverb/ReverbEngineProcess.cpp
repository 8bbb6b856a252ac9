// Block processing of ReverbEngine: staging host samples through the rings,
// the signal chain of one 32-sample block, the mixer, meters and the gate.
#include "ReverbEngine.h"

#include "DelayLineBank.h"
#include "SimdKernels.h"

#include <cmath>

namespace
{
// Sample value to meter level: 0 dBFS reads 0.8, -24 dB 0, +6 dB 1.
struct MeterCurve
{
    // Table indexed by sample value in steps of 0.01, from -2.00 at entry 0 to 1.99 at entry 399.
    // Each entry holds the meter level of the sample's magnitude.
    double level[400];

    // Each entry converts its sample's magnitude to decibels, scales by 1/30 per dB, adds 0.8 and
    // clamps to 0..1. Entry 300 (sample 1.0) is 0 dB and reads 0.8. Entry 250 (0.5, about -6 dB)
    // reads about 0.6. Entry 200 (sample 0) reads 0.
    MeterCurve()
    {
        for (int i = 0; i < 400; ++i)
        {
            const double x = std::abs ((i - 200) * 0.01);
            // log10 of zero is avoided: the centre entry takes -320 dB, far below the -24 dB
            // floor, so it clamps to 0.
            const double decibels = x > 0.0 ? 20.0 * std::log10 (x) : -320.0;
            level[i] = std::clamp (decibels * 0.03333333333333333 + 0.8, 0.0, 1.0);
        }
    }

    // Truncates to the entry at or below the sample, and negatives mirror through the table's abs.
    // For example, 0.005 gives position 200.5 and entry 200, level 0. Samples of 1.99 and above
    // take the last entry, about +6 dB, level 1.
    double operator() (double sample) const
    {
        const double position = sample * 100.0 + 200.0;
        // A position below zero means a sample under -2.0. It and NaN take entry 0, whose
        // magnitude 2.0 is about +6 dB and clamps to level 1.
        if (! (position >= 0.0)) // NaN reads as the bottom too
            return level[0];
        return position >= 399.0 ? level[399] : level[(int) position];
    }
};

// Built once at static initialisation; meter and the mixer's lambda read it for every output
// sample.
const MeterCurve meterCurve;
} // namespace

// Feeds any number of host samples through a two-block ring per channel. Each pass takes at most
// what completes the current block, so a block is processed exactly when gathered reaches
// blockSize. With blockSize 32, gathered 20 and 100 samples, the passes take 12, 32, 32 and 24,
// leaving gathered at 24. readIndex and writeIndex advance by the same k and wrap at 2 *
// blockSize, so the distance between them never changes.
void ReverbEngine::processStereo (float* left, float* right, int numSamples)
{
    int position = 0;
    while (position < numSamples)
    {
        // writeIndex moves in step with gathered, so k never carries it past the end of the half
        // being filled, and the copy below needs no wrap.
        const int k = std::min (blockSize - gathered, numSamples - position);
        for (int n = 0; n < k; ++n)
        {
            ringLeft[(size_t) (writeIndex + n)] = left[position + n];
            ringRight[(size_t) (writeIndex + n)] = right[position + n];
        }
        writeIndex += k;
        if (writeIndex == 2 * blockSize)
            writeIndex = 0;

        gathered += k;
        if (gathered == blockSize)
        {
            gathered = 0;
            // A full half has just been written. If writeIndex wrapped to 0, it was the upper half
            // (offset blockSize); otherwise writeIndex is blockSize and it was the lower half. The
            // block is processed in place, its dry samples replaced by output.
            const int half = writeIndex == 0 ? blockSize : 0;
            processStereoBlock (ringLeft.data() + half, ringRight.data() + half);
        }

        // The read comes after processing, so a pass that completes a block hands back processed
        // samples if readIndex points into that half.
        for (int n = 0; n < k; ++n)
        {
            left[position + n] = (float) ringLeft[(size_t) (readIndex + n)];
            right[position + n] = (float) ringRight[(size_t) (readIndex + n)];
        }
        readIndex += k;
        if (readIndex == 2 * blockSize)
            readIndex = 0;
        position += k;
    }
}

// Same staging as processStereo on the left ring only; the processed half is chosen by the same
// wrap test.
void ReverbEngine::processMono (float* samples, int numSamples)
{
    int position = 0;
    while (position < numSamples)
    {
        const int k = std::min (blockSize - gathered, numSamples - position);
        for (int n = 0; n < k; ++n)
            ringLeft[(size_t) (writeIndex + n)] = samples[position + n];
        writeIndex += k;
        if (writeIndex == 2 * blockSize)
            writeIndex = 0;

        gathered += k;
        if (gathered == blockSize)
        {
            gathered = 0;
            processMonoBlock (ringLeft.data() + (writeIndex == 0 ? blockSize : 0));
        }

        for (int n = 0; n < k; ++n)
            samples[position + n] = (float) ringLeft[(size_t) (readIndex + n)];
        readIndex += k;
        if (readIndex == 2 * blockSize)
            readIndex = 0;
        position += k;
    }
}

//==============================================================================
void ReverbEngine::advanceLines (bool stereo)
{
    // The glide and modulation recurrences do not depend on the audio: the
    // whole block's read positions of every line come first.
    if (useReference)
        return;
    // Only the banks of the current layout advance; the other layout's banks are flushed. Allpass
    // lines take lanes from 0, and plain lines from firstPlainLane, which is why runPredelay and
    // runTank pass lanes from firstPlainLane on. This must run before those calls in a block,
    // since they read positions.
    if (stereo)
    {
        monoAllpassBank.flush();
        monoPlainBank.flush();
        stereoAllpassBank.advance (positions, 0);
        stereoPlainBank.advance (positions, firstPlainLane);
    }
    else
    {
        stereoAllpassBank.flush();
        stereoPlainBank.flush();
        monoAllpassBank.advance (positions, 0);
        monoPlainBank.advance (positions, firstPlainLane);
    }
}

// On the reference path the line finds its own position per sample. Otherwise it reads the block's
// precomputed entry for lane, with the same buffer as input and output.
void ReverbEngine::runPredelay (ModulatedDelayLine& line, int lane, double* block)
{
    if (useReference)
        line.processDelay (block, quality);
    else
        line.applyDelayInto (block, block, positions, lane, quality);
}

void ReverbEngine::runAllpassChain (std::vector<ModulatedDelayLine>& lines, int first, int firstLane, int laneStep, double* block)
{
    // every second line from `first`: one channel's half of the chain
    int lane = firstLane;
    // Visits lines first, first + 2, ... on lanes firstLane, firstLane + laneStep, .... The stereo
    // reference passes step 2, so lane equals firstLane + k, the lanes the paired path uses. Mono
    // passes first 0 and step 1, so only even lines run, on consecutive lanes.
    for (size_t k = (size_t) first; k < lines.size(); k += 2, lane += laneStep)
    {
        if (useReference)
            lines[k].processAllpass (block, quality);
        else
            lines[k].applyAllpass (block, positions, lane, quality);
    }
}

void ReverbEngine::runAllpassChains (std::vector<ModulatedDelayLine>& lines, int firstLane, double* left, double* right)
{
    // even lines on the left channel, odd ones on the right; the two chains
    // are independent, so the fast path runs them side by side
    if (useReference)
    {
        runAllpassChain (lines, 0, firstLane, 2, left);
        runAllpassChain (lines, 1, firstLane + 1, 2, right);
        return;
    }
    // The whole-chain kernel takes all size / 2 pairs at once. When it reports false, each even
    // line and its odd neighbour run as a pair: lane firstLane + k on the left, firstLane + k + 1
    // on the right.
    if (ModulatedDelayLine::applyAllpassChains (lines.data(), (int) lines.size() / 2, left, right, firstLane, positions, quality))
        return;
    for (size_t k = 0; k + 1 < lines.size(); k += 2)
        ModulatedDelayLine::applyAllpassPair (lines[k], left, firstLane + (int) k, lines[k + 1], right, firstLane + (int) k + 1,
                                              positions, quality);
}

// Input and output are distinct: the tank reads the late signal and writes only the feedback
// buffer, leaving input unchanged.
void ReverbEngine::runTank (ModulatedDelayLine& line, int lane, const double* input, double* output)
{
    if (useReference)
        line.processDelayInto (input, output, quality);
    else
        line.applyDelayInto (input, output, positions, lane, quality);
}

//==============================================================================
// The one-pole filters with fused multiply-adds, regrouped so that a single
// one lies on each recursion: y = c y + (1 - c) x. Equal to the reference
// form to rounding.
namespace
{
// Both channels are read before either is written, so the cross-feed sees the sample's dry values.
// The weights sum to 1: L = 1, R = 0 gives a = 0.85, b = 0.15, and a centred L = R = 1 passes as
// 1. The 1e-20 added each step keeps the recursion away from subnormal values as the input falls
// silent.
__attribute__ ((target ("avx2,fma"))) void earlyInputFused (double* left, double* right, double& stateLeft,
                                                           double& stateRight, double c)
{
    double yl = stateLeft, yr = stateRight;
    const double rest = 1.0 - c;
    for (int n = 0; n < ReverbEngine::blockSize; ++n)
    {
        const double a = 0.85 * left[n] + 0.15 * right[n];
        const double b = 0.15 * left[n] + 0.85 * right[n];
        yl = __builtin_fma (c, yl, a * rest + 1e-20);
        yr = __builtin_fma (c, yr, b * rest + 1e-20);
        left[n] = yl;
        right[n] = yr;
    }
    stateLeft = yl;
    stateRight = yr;
}

// Per sample, this runs a one-pole low-pass y, then the bass cut h = g (y - previous y) + cut *
// previous h, then adds the tank feedback scaled by feedback. A constant input is removed: y -
// input goes to 0 and h decays by cut each sample. The three states are carried in and written
// back, so consecutive blocks join seamlessly.
__attribute__ ((target ("avx2,fma"))) void lateInputFused (double* work, double& lowPassState, double& previousInput,
                                                          double& previousOutput, const double* feedbackBlock, double c,
                                                          double g, double cut, double feedback)
{
    double y = lowPassState, input = previousInput, output = previousOutput;
    const double rest = 1.0 - c;
    for (int n = 0; n < ReverbEngine::blockSize; ++n)
    {
        y = __builtin_fma (c, y, work[n] * rest + 1e-20);
        const double h = __builtin_fma (cut, output, (y - input) * g + 1e-20);
        input = y;
        output = h;
        work[n] = h + feedback * feedbackBlock[n];
    }
    lowPassState = y;
    previousInput = input;
    previousOutput = output;
}
} // namespace

// True only on the fast path with AVX2 chosen. SimdKernels chooses AVX2 only when FMA is present
// too, which the fused loops need.
bool ReverbEngine::fusedFilters() const
{
    return ! useReference && SimdKernels::get().usesAvx2();
}

void ReverbEngine::lateInput (double* work, double& lowPassState, double& previousInput, double& previousOutput,
                              const double* feedbackBlock)
{
    if (fusedFilters())
    {
        lateInputFused (work, lowPassState, previousInput, previousOutput, feedbackBlock, lateLowPass.coefficient,
                        bassCut.gain, bassCut.coefficient, feedback);
        return;
    }

    // the states live in registers through the loop
    double y = lowPassState, input = previousInput, output = previousOutput;
    const double c = lateLowPass.coefficient, g = bassCut.gain, cut = bassCut.coefficient;
    for (int n = 0; n < blockSize; ++n)
    {
        // Same as y = c y + (1 - c) x: c 0 passes x, and c 0.5 takes y from 0 to 0.5 on an input
        // of 1. A larger c keeps more of the previous output.
        y = work[n] - (work[n] - y) * c + 1e-20;
        const double h = (y - input) * g + cut * output + 1e-20;
        input = y;
        output = h;
        work[n] = h + feedback * feedbackBlock[n];
    }
    lowPassState = y;
    previousInput = input;
    previousOutput = output;
}

// Any nonzero sample reopens both gates and resets both envelopes to 1. The dry block is copied to
// the work buffers because the ring half keeps the dry samples for the mixer, which overwrites
// them with output.
void ReverbEngine::processStereoBlock (double* dryLeft, double* dryRight)
{
    // activity: any sound in either channel opens the gate for both
    for (int n = 0; n < blockSize; ++n)
    {
        if (dryLeft[n] != 0.0 || dryRight[n] != 0.0)
        {
            activeLeft = activeRight = true;
            envelopeLeft = envelopeRight = 1.0;
        }
        workLeft[(size_t) n] = dryLeft[n];
        workRight[(size_t) n] = dryRight[n];
    }
    // The block is silenced when either channel's gate is closed; the meters close the gates per
    // channel. No stage of the chain runs for that block.
    if (! activeLeft || ! activeRight)
    {
        silentBlock (dryLeft, dryRight, true);
        return;
    }

    double* wl = workLeft.data();
    double* wr = workRight.data();
    // Positions for the whole block come first; every fast-path line call below reads them.
    advanceLines (true);

    // predelay
    runPredelay (predelay[0], firstPlainLane, wl);
    runPredelay (predelay[1], firstPlainLane + 1, wr);

    // early input: a little cross-feed, then the early low-pass
    if (fusedFilters())
    {
        earlyInputFused (wl, wr, earlyLowPass.left, earlyLowPass.right, earlyLowPass.coefficient);
    }
    else
    {
        // the states live in registers through the loop
        double yl = earlyLowPass.left, yr = earlyLowPass.right;
        const double c = earlyLowPass.coefficient;
        for (int n = 0; n < blockSize; ++n)
        {
            const double a = 0.85 * wl[n] + 0.15 * wr[n];
            const double b = 0.15 * wl[n] + 0.85 * wr[n];
            yl = a - (a - yl) * c + 1e-20;
            yr = b - (b - yr) * c + 1e-20;
            wl[n] = yl;
            wr[n] = yr;
        }
        earlyLowPass.left = yl;
        earlyLowPass.right = yr;
    }

    // early diffusion and equaliser
    runAllpassChains (early, 0, wl, wr);
    if (useReference)
        earlyStereoFilter.process (wl, wr);
    else
        earlyStereoFilter.processVector (wl, wr);
    // The early signal is copied before the late stages overwrite wl and wr in place. The mixer
    // crossfades between these copies and the late result.
    earlyLeft = workLeft;
    earlyRight = workRight;

    // late input: low-pass, bass cut and the crossed feedback of the tank
    lateInput (wl, lateLowPass.left, bassCut.inputLeft, bassCut.outputLeft, feedbackLeft.data());
    lateInput (wr, lateLowPass.right, bassCut.inputRight, bassCut.outputRight, feedbackRight.data());

    // late diffusion, then the tank halves feed each other's inputs
    runAllpassChains (late, firstLateLane, wl, wr);
    // The left late signal feeds the tank writing feedbackRight, and the right one feeds the tank
    // writing feedbackLeft. The tanks leave wl and wr unchanged, so the late filter and mixer see
    // the diffused late signal, not the tank output.
    runTank (tank[0], firstPlainLane + 2, wl, feedbackRight.data());
    runTank (tank[1], firstPlainLane + 3, wr, feedbackLeft.data());

    if (useReference)
        lateStereoFilter.process (wl, wr);
    else
        lateStereoFilter.processVector (wl, wr);

    mixStereo (dryLeft, dryRight);
}

// Mono counterpart using only the left states and buffers. The early stage has no cross-feed and
// uses the plain loop even when fused filters are available.
void ReverbEngine::processMonoBlock (double* dry)
{
    for (int n = 0; n < blockSize; ++n)
    {
        if (dry[n] != 0.0)
        {
            activeLeft = true;
            envelopeLeft = 1.0;
        }
        workLeft[(size_t) n] = dry[n];
    }
    if (! activeLeft)
    {
        silentBlock (dry, nullptr, false);
        return;
    }

    double* w = workLeft.data();
    advanceLines (false);
    runPredelay (predelay[0], firstPlainLane, w);

    {
        double y = earlyLowPass.left;
        const double c = earlyLowPass.coefficient;
        for (int n = 0; n < blockSize; ++n)
        {
            y = w[n] - (w[n] - y) * c + 1e-20;
            w[n] = y;
        }
        earlyLowPass.left = y;
    }

    // Only the even lines of early run, on lanes 0, 1, 2, ....
    runAllpassChain (early, 0, 0, 1, w);
    earlyMonoFilter.process (w);
    earlyLeft = workLeft;

    lateInput (w, lateLowPass.left, bassCut.inputLeft, bassCut.outputLeft, feedbackLeft.data());

    // the single tank line feeds back into itself
    runAllpassChain (late, 0, monoFirstLateLane, 1, w);
    // Lane firstPlainLane + 1 follows the single predelay. The tank writes feedbackLeft, which
    // lateInput reads in the next block.
    runTank (tank[0], firstPlainLane + 1, w, feedbackLeft.data());
    lateMonoFilter.process (w);

    mixMono (dry);
}

//==============================================================================
inline void ReverbEngine::meter (double output, double& peak, double& envelope, bool& active)
{
    // The peak follows the table's log-scaled level, while the envelope follows the raw signed
    // sample.
    const double level = meterCurve (output);
    // A new maximum is taken before the decay, so it is decayed once in the same sample.
    if (level > peak)
        peak = level;
    peak = peak * meterDecay + 1e-20;
    envelope = envelope * (meterDecay + 1e-20);
    // Only samples above the envelope raise it; the comparison is signed, so negative samples
    // never do.
    if (output > envelope)
        envelope = output;
    // Below 2e-5, about -94 dBFS, the channel's gate closes; the block functions then output
    // silence until nonzero input arrives.
    if (envelope < 2e-05)
        active = false;
}

// xFader blends early (0) to late (1), fx blends dry (0) to wet (1), and outputGain scales the
// result. For example, wet 1, mix 0.4, dry 0.2 and fx 0.5 give (0.4 - 0.2) * 0.5 + 0.2 = 0.3.
inline void ReverbEngine::mixStereoSample (int n, double k, double* dryLeft, double* dryRight, bool fading, double fadeGain)
{
    xFader.step (k);
    const double mixLeft = (workLeft[(size_t) n] - earlyLeft[(size_t) n]) * xFader.present + earlyLeft[(size_t) n];
    const double mixRight = (workRight[(size_t) n] - earlyRight[(size_t) n]) * xFader.present + earlyRight[(size_t) n];
    wetGain.step (k);
    fx.step (k);
    outputGain.step (k);

    // Rounded to float precision here, so the value kept in the ring and metered is the one the
    // host receives. The fade gain is applied after that rounding.
    double outLeft = (float) (((wetGain.present * mixLeft - dryLeft[n]) * fx.present + dryLeft[n]) * outputGain.present + 1e-20);
    double outRight = (float) (((wetGain.present * mixRight - dryRight[n]) * fx.present + dryRight[n]) * outputGain.present + 1e-20);
    if (fading)
    {
        outLeft *= fadeGain;
        outRight *= fadeGain;
    }
    dryLeft[n] = outLeft;
    dryRight[n] = outRight;

    meter (outLeft, peakLeft, envelopeLeft, activeLeft);
    meter (outRight, peakRight, envelopeRight, activeRight);
}

void ReverbEngine::mixStereo (double* dryLeft, double* dryRight)
{
    const double k = rateInfo.glideFactor;

    // Processing itself starts no fade, so a block that begins without one
    // runs without one.
    if (fader == nullptr || ! fader->isFading())
    {
        mixWithoutFade (dryLeft, dryRight);
        return;
    }

    // Fading is checked every sample because the fade can end inside the block; later samples get
    // gain 1. Glides step through the members, so a preset applied by fadeStep acts on the next
    // step.
    for (int n = 0; n < blockSize; ++n)
    {
        // the fade may apply a preset right here, changing any target
        const bool fading = fader->isFading();
        const double fadeGain = fading ? fader->fadeStep (k, rateInfo.rateRatio) : 1.0;
        mixStereoSample (n, k, dryLeft, dryRight, fading, fadeGain);
    }
}

// Steps a copy of each of the four glides once and reports true when none moves. The mixer and
// silentBlock then skip stepping them for the block.
bool ReverbEngine::mixSettled() const
{
    const double k = rateInfo.glideFactor;
    for (const Glide* glide : { &xFader, &wetGain, &fx, &outputGain })
    {
        Glide next = *glide;
        next.step (k);
        if (next.present != glide->present)
            return false;
    }
    return true;
}

void ReverbEngine::mixWithoutFade (double* dryLeft, double* dryRight)
{
    // The same steps as mixStereoSample, on local copies (the compiler cannot
    // keep members in registers across the ring writes). Glides that sit at
    // their fixed point stay there for the block and are not stepped.
    const bool stereo = dryRight != nullptr;
    const bool glide = ! mixSettled();
    const double k = rateInfo.glideFactor, decay = meterDecay;
    double xf = xFader.present, wet = wetGain.present, balance = fx.present, gain = outputGain.present;
    double peakL = peakLeft, peakR = peakRight, envelopeL = envelopeLeft, envelopeR = envelopeRight;
    bool closedL = false, closedR = false;

    // With k 0.002 at 44100 Hz, a present of 0 heading for a target of 1 moves to 0.002 after one
    // sample.
    const auto step = [k] (double present, double target) { return present - ((present - target) * k + 1e-20); };
    // Same rule as meter, but a closing is recorded in closed rather than clearing the active
    // flag, and the flags are combined once after the loop.
    const auto meterSample = [decay] (double output, double& peak, double& envelope, bool& closed) {
        const double level = meterCurve (output);
        if (level > peak)
            peak = level;
        peak = peak * decay + 1e-20;
        envelope = envelope * (decay + 1e-20);
        if (output > envelope)
            envelope = output;
        closed |= envelope < 2e-05;
    };

    // outputs first (a loop the compiler vectorises when nothing glides),
    // then the meters, which run sample by sample
    double* outputs[2] = { dryLeft, dryRight };
    const double* late[2] = { workLeft.data(), workRight.data() };
    const double* early[2] = { earlyLeft.data(), earlyRight.data() };
    for (int channel = 0; channel < (stereo ? 2 : 1); ++channel)
    {
        double* out = outputs[channel];
        const double* l = late[channel];
        const double* e = early[channel];
        // When gliding, both channels replay the glide from the stored present values, so the
        // right channel gets the same per-sample gains as the left. The members are updated only
        // after both loops.
        if (glide)
        {
            // the glides advance with the left channel and are replayed for the right
            double x = xFader.present, w = wetGain.present, b = fx.present, o = outputGain.present;
            for (int n = 0; n < blockSize; ++n)
            {
                x = step (x, xFader.target);
                w = step (w, wetGain.target);
                b = step (b, fx.target);
                o = step (o, outputGain.target);
                const double mix = (l[n] - e[n]) * x + e[n];
                out[n] = (float) (((w * mix - out[n]) * b + out[n]) * o + 1e-20);
            }
            xf = x;
            wet = w;
            balance = b;
            gain = o;
        }
        else
        {
            // Settled gains are constant and nothing carries from sample to sample, so this loop
            // can be vectorised.
            for (int n = 0; n < blockSize; ++n)
            {
                const double mix = (l[n] - e[n]) * xf + e[n];
                out[n] = (float) (((wet * mix - out[n]) * balance + out[n]) * gain + 1e-20);
            }
        }
    }

    // Meters run after all outputs, on the float-rounded values, interleaving left and right per
    // sample as mixStereoSample does.
    for (int n = 0; n < blockSize; ++n)
    {
        meterSample (dryLeft[n], peakL, envelopeL, closedL);
        if (stereo)
            meterSample (dryRight[n], peakR, envelopeR, closedR);
    }

    xFader.present = xf;
    wetGain.present = wet;
    fx.present = balance;
    outputGain.present = gain;
    peakLeft = peakL;
    envelopeLeft = envelopeL;
    // Gates only close here; reopening happens in the block functions on nonzero input.
    activeLeft = activeLeft && ! closedL;
    if (stereo)
    {
        peakRight = peakR;
        envelopeRight = envelopeR;
        activeRight = activeRight && ! closedR;
    }
    else
    {
        // Mono keeps the right peak equal to the left.
        peakRight = peakLeft;
    }
}

// Mono form of mixStereo with the per-sample mix written out; peakRight follows peakLeft every
// sample.
void ReverbEngine::mixMono (double* dry)
{
    const double k = rateInfo.glideFactor;
    if (fader == nullptr || ! fader->isFading())
    {
        mixWithoutFade (dry, nullptr);
        return;
    }

    for (int n = 0; n < blockSize; ++n)
    {
        const bool fading = fader != nullptr && fader->isFading();
        const double fadeGain = fading ? fader->fadeStep (k, rateInfo.rateRatio) : 1.0;

        xFader.step (k);
        const double mix = (workLeft[(size_t) n] - earlyLeft[(size_t) n]) * xFader.present + earlyLeft[(size_t) n];
        wetGain.step (k);
        fx.step (k);
        outputGain.step (k);

        double out = (float) (((wetGain.present * mix - dry[n]) * fx.present + dry[n]) * outputGain.present + 1e-20);
        if (fading)
            out *= fadeGain;
        dry[n] = out;

        meter (out, peakLeft, envelopeLeft, activeLeft);
        peakRight = peakLeft;
    }
}

void ReverbEngine::silentBlock (double* left, double* right, bool stereo)
{
    // Zero output: the meters only decay (the level of 0 is 0). As in the
    // mixer, settled glides are not stepped and the state stays in locals.
    const bool glide = ! mixSettled();
    const double k = rateInfo.glideFactor, decay = meterDecay;
    double peakL = peakLeft, peakR = peakRight, envelopeL = envelopeLeft, envelopeR = envelopeRight;
    bool closedL = false, closedR = false;
    for (int n = 0; n < blockSize; ++n)
    {
        // Unsettled glides still step, so a setting changed during silence has advanced as far as
        // it would with sound.
        if (glide)
            for (Glide* g : { &xFader, &wetGain, &fx, &outputGain })
                g->step (k);

        // With zero output the meter level is the table's centre, 0, and 0 never exceeds the
        // positive envelope. Peak and envelope therefore only decay, and the gates can close
        // during the silence.
        left[n] = 0.0;
        peakL = peakL * decay + 1e-20;
        envelopeL = envelopeL * (decay + 1e-20);
        closedL |= envelopeL < 2e-05;
        if (stereo)
        {
            right[n] = 0.0;
            peakR = peakR * decay + 1e-20;
            envelopeR = envelopeR * (decay + 1e-20);
            closedR |= envelopeR < 2e-05;
        }
    }

    peakLeft = peakL;
    envelopeLeft = envelopeL;
    activeLeft = activeLeft && ! closedL;
    if (stereo)
    {
        peakRight = peakR;
        envelopeRight = envelopeR;
        activeRight = activeRight && ! closedR;
    }
    else
    {
        peakRight = peakLeft;
    }
}
