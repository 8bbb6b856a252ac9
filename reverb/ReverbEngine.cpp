/*
 * Configures the reverb rather than running it: the constructor builds the predelay, tank, early
 * and late delay lines at 44100 Hz and registers them in four recurrence banks. setSampleRate,
 * parameterChanged and presetApplied then turn normalised control values into line lengths,
 * coefficients, filter targets and glide targets. These three, and getDelayBufferBytes, begin with
 * flushBanks so that the banks hand their glide and modulation state back before the lines are
 * touched. The size controls go through setEarlySize and setLateSize, whose single-precision mode
 * also stores the base frequencies that presetApplied later jumps the lines to. computeDecayTime
 * derives the decay readout from the stored settings at a fixed 44100 Hz.
 */
#include "ReverbEngine.h"

#include "SimdKernels.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.141592653589793;
constexpr double midiNoteZeroHz = 8.1757989156;
// Length ratio from one line of a chain to the next.
constexpr double lineRatio = 0.9448743126826654;

// The equalisers' highest frequency, as a fraction of the rate: just below the
// Nyquist limit, where the design (at twice the rate) is still well-formed.
// From 44100 Hz up it lies above the controls' 22000 Hz.
constexpr double eqHighestFractionOfRate = 0.499;

// Period in samples of the pitch `octaves` above MIDI note 0.
double periodSamples (double rate, double octaves)
{
    // For example, rate 44100 and 1.5 octaves give 2^1.5 × 8.1758 ≈ 23.13 Hz, a period of about
    // 1907 samples.
    return rate / (std::pow (2.0, octaves) * midiNoteZeroHz);
}

// Exponential taper of the attenuation and bass-cut controls. The parameter
// handler keeps it as a float (E(0) = 0.0010000005: double constants, the
// result rounded), a rate change keeps the double.
float taperFloat (float v)
{
    // At v = 0 the taper gives about 0.001, so an attenuation cutoff of 0.001 × 20000 = 20 Hz.
    return (float) (std::exp (4.3651347 * v) * 0.0106747355 - 0.009674735);
}

double taperDouble (double v)
{
    return std::exp (4.3651347 * v) * 0.0106747355 - 0.009674735;
}

double eqFrequencyHz (double v)
{
    // Maps 0..1 to about 20 Hz (0.3486^5.18 × 4677.8) up to about 22000 Hz (1.3486^5.18 × 4677.8).
    return std::pow (v + 0.3486221196993444, 5.176527233678091) * 4677.805028741974;
}

} // namespace

ReverbEngine::ReverbEngine()
{
    SimdKernels::get(); // the CPU is probed here, not on the audio thread
    // Gives the constructor a rate for its lengths; the setSampleRate call at the end recomputes
    // everything from the stored values.
    rateInfo.setSampleRate (44100.0);
    const double rate = rateInfo.rate;

    predelay.reserve (2);
    for (int k = 0; k < 2; ++k)
        predelay.emplace_back (1000.0, 0.0, 0.0);
    tank.reserve (2);
    tank.emplace_back (periodSamples (rate, 0.8138333333333333), 1.0, 0.0);
    tank.emplace_back (periodSamples (rate, 0.9064166666666665), 1.0, 0.0);
    early.reserve (numEarlyLines);
    for (int k = 0; k < numEarlyLines; ++k)
        early.emplace_back (periodSamples (rate, (double) 0.6125f) * std::pow (lineRatio, k), 1.0, 0.1);
    late.reserve (numLateLines);
    for (int k = 0; k < numLateLines; ++k)
        late.emplace_back (periodSamples (rate, 1.5) * std::pow (lineRatio, k), 1.0, 0.5);

    // The base frequencies the constructor's lengths imply, so a preset
    // applied before the first size values still gives lines of sane length.
    earlyBaseHz = std::pow (2.0, (double) 0.6125f) * midiNoteZeroHz;
    lateBaseHz = std::pow (2.0, 1.5) * midiNoteZeroHz;

    std::vector<ModulatedDelayLine*> stereoAllpass, monoAllpass;
    for (auto& line : early)
        stereoAllpass.push_back (&line);
    for (auto& line : late)
        stereoAllpass.push_back (&line);
    // The mono path runs only the even lines of each chain, 6 early and 8 late, in the order of
    // the mono lanes.
    for (int k = 0; k < numEarlyLines; k += 2)
        monoAllpass.push_back (&early[(size_t) k]);
    for (int k = 0; k < numLateLines; k += 2)
        monoAllpass.push_back (&late[(size_t) k]);
    stereoAllpassBank.setLines (stereoAllpass, true);
    stereoPlainBank.setLines ({ &predelay[0], &predelay[1], &tank[0], &tank[1] }, false);
    monoAllpassBank.setLines (monoAllpass, true);
    monoPlainBank.setLines ({ &predelay[0], &tank[0] }, false);

    // Set before setSampleRate, which copies every glide's target into its present value, so the
    // output starts at unity rather than gliding up from zero.
    outputGain.target = 1.0;
    setSampleRate (44100.0);
}

void ReverbEngine::reset()
{
    ringLeft.fill (0.0);
    ringRight.fill (0.0);
    // In the 64-sample rings the write position starts one block ahead of the read position, which
    // is where the 32 samples of latency come from; the gathered count restarts at zero.
    writeIndex = blockSize;
    readIndex = 0;
    gathered = 0;
}

void ReverbEngine::flushBanks() const
{
    // The banks are mutable, so const readers such as getDelayBufferBytes can flush them too.
    for (DelayLineBank* bank : { &stereoAllpassBank, &stereoPlainBank, &monoAllpassBank, &monoPlainBank })
        bank->flush();
}

void ReverbEngine::setSampleRate (double sampleRate)
{
    // The lines are reallocated below, so the banks must first hand back their state.
    flushBanks();
    rateInfo.setSampleRate (sampleRate);
    const double rate = rateInfo.rate;

    for (Block* block : { &workLeft, &workRight, &earlyLeft, &earlyRight, &feedbackLeft, &feedbackRight })
        block->fill (0.0);
    ringLeft.fill (0.0);
    ringRight.fill (0.0);

    // The equalisers are designed at twice the rate; the frequency is clamped to 0.499 × rate,
    // which at 44100 Hz is 22005.9 Hz and so never reached, while at 32000 Hz it becomes 15968 Hz.
    earlyMonoFilter.set (earlyEq.gain, eqFilterFrequency (earlyEq.frequency), 2.0 * rate, earlyEq.bandwidth);
    earlyStereoFilter.set (earlyEq.gain, eqFilterFrequency (earlyEq.frequency), 2.0 * rate, earlyEq.bandwidth);
    lateMonoFilter.set (lateEq.gain, eqFilterFrequency (lateEq.frequency), 2.0 * rate, lateEq.bandwidth);
    lateStereoFilter.set (lateEq.gain, eqFilterFrequency (lateEq.frequency), 2.0 * rate, lateEq.bandwidth);

    meterDecay = 1.0 - rateInfo.c * 0.0001;
    peakLeft = peakRight = 0.0;

    // Each line's setSampleRate reallocates its buffer and clears its history.
    for (auto* group : { &predelay, &tank, &early, &late })
        for (auto& line : *group)
            line.setSampleRate (rate);

    // Lengths and coefficients again from the stored values, in double
    setEarlySize (earlySizeValue, false);
    // The double path recomputes the lengths at the new rate without touching the stored base
    // frequencies or readouts.
    setLateSize (lateSizeValue, false);
    // The same float arithmetic as the Predelay control: v = 1 gives 0.3 s, which is 13230 samples
    // at 44100 Hz.
    const double predelayLength = (double) (std::pow ((float) predelayValue, 1.74f) * 0.3f) * rate;
    for (auto& line : predelay)
        line.setDelay (predelayLength);
    // presetApplied jumps the lines to the stored length: keep it at this rate.
    predelaySamples = predelayLength;
    // One-pole coefficient exp(−2π·fc/rate): a 20 Hz cutoff at 44100 Hz gives about 0.99715.
    earlyLowPass.coefficient = std::exp (-2.0 * pi * (taperDouble (earlyAttenuationValue) * 20000.0) / rate);
    lateLowPass.coefficient = std::exp (-2.0 * pi * (taperDouble (lateAttenuationValue) * 20000.0) / rate);
    bassCut.coefficient = std::exp (-2.0 * pi * (taperDouble (bassCutValue) * 22000.0) / rate) + 1e-20;
    bassCut.gain = (bassCut.coefficient + 1.0) * 0.5 + 1e-20;

    // Runs after the lengths are set; the readout uses only the stored control values.
    computeDecayTime();

    // After a rate change the mix glides snap to their targets instead of ramping.
    for (Glide* glide : { &xFader, &wetGain, &fx, &outputGain })
        glide->present = glide->target;
}

double ReverbEngine::eqFilterFrequency (double frequencyHz) const
{
    return std::min (frequencyHz, eqHighestFractionOfRate * rateInfo.rate);
}

void ReverbEngine::setEarlySize (double value, bool singlePrecision)
{
    const double rate = rateInfo.rate;
    const double exponent = singlePrecision ? (double) ((1.0f - (float) value) * 30.0f / 12.0f)
                                            : (1.0 - value) * 30.0 / 12.0;
    const double baseHz = std::pow (2.0, exponent) * midiNoteZeroHz;
    for (int k = 0; k < numEarlyLines; ++k)
        early[(size_t) k].setDelay ((rate / baseHz) * std::pow (lineRatio, k));
    // Only the control path stores the base frequency and the span readout; a rate change keeps
    // the values already stored.
    if (singlePrecision)
    {
        earlyBaseHz = baseHz;
        earlySpanSeconds = (rate / baseHz) * std::pow (lineRatio, 13) / rate;
    }
}

void ReverbEngine::setLateSize (double value, bool singlePrecision)
{
    const double rate = rateInfo.rate;
    // Value 0 gives 30 semitones and value 1 gives −10; the tanks sit 8.234 and 7.123 semitones
    // lower, so they are longer than the late base and unequal.
    const double semitones = singlePrecision ? (double) ((1.0f - (float) value) * 40.0f - 10.0f)
                                             : (1.0 - value) * 40.0 - 10.0;
    // At value 1 this tank is about 2.85 Hz, roughly 15460 samples at 44100 Hz.
    tank[0].setDelay (rate / (std::pow (2.0, (semitones - 8.234) / 12.0) * midiNoteZeroHz));
    tank[1].setDelay (rate / (std::pow (2.0, (semitones - 7.123) / 12.0) * midiNoteZeroHz));
    const double exponent = singlePrecision ? (double) ((float) semitones / 12.0f) : semitones / 12.0;
    const double baseHz = std::pow (2.0, exponent) * midiNoteZeroHz;
    for (int k = 0; k < numLateLines; ++k)
        late[(size_t) k].setDelay ((rate / baseHz) * std::pow (lineRatio, k));
    if (singlePrecision)
    {
        lateBaseHz = baseHz;
        // The rate cancels out, so the readout is one base period, 1 / baseHz seconds.
        lateLengthSeconds = (rate / baseHz) / rate;
    }
}

void ReverbEngine::parameterChanged (int index, float v)
{
    flushBanks();
    const double rate = rateInfo.rate;

    switch (index)
    {
        case 0: // Early Size
            earlySizeValue = v;
            setEarlySize (v, true);
            break;
        case 1: // Early Diffusion
            earlyDiffusion = v;
            for (auto& line : early)
                line.setCoefficient ((double) (0.25f * v + 0.45f) + 1e-20);
            break;
        case 2: // Early Attenuation
        case 9: // Late Attenuation
        {
            // The cutoff is kept as a float, so the displayed Hz and the coefficient come from the
            // same rounded value.
            const float cutoff = taperFloat (v) * 20000.0f;
            const double coefficient = std::exp (-2.0 * pi * cutoff / rate);
            if (index == 2)
            {
                earlyAttenuationValue = v;
                earlyAttenuationHz = cutoff;
                earlyLowPass.coefficient = coefficient;
            }
            else
            {
                lateAttenuationValue = v;
                lateAttenuationHz = cutoff;
                lateLowPass.coefficient = coefficient;
            }
            break;
        }
        case 3: // Early EQ Frequency
            earlyEq.frequency = eqFrequencyHz (v);
            earlyMonoFilter.setFrequencyTarget (eqFilterFrequency (earlyEq.frequency));
            earlyStereoFilter.setFrequencyTarget (eqFilterFrequency (earlyEq.frequency));
            break;
        case 4: // Early EQ Gain
            earlyEq.gain = 48.0 * v - 24.0;
            earlyMonoFilter.setGainTarget (earlyEq.gain);
            earlyStereoFilter.setGainTarget (earlyEq.gain);
            break;
        case 5: // Early EQ Bandwidth
            earlyEq.bandwidth = (1.0 - v) * 3.5 + 0.5;
            earlyMonoFilter.setBandwidthTarget (earlyEq.bandwidth);
            earlyStereoFilter.setBandwidthTarget (earlyEq.bandwidth);
            break;
        case 6: // Late Size
            lateSizeValue = v;
            setLateSize (v, true);
            break;
        case 7: // Late Diffusion
            lateDiffusion = v;
            for (auto& line : late)
                line.setCoefficient ((double) (0.25f * v + 0.5f) + 1e-20);
            break;
        case 8: // Late Feedback
            // Feedback runs from 0 to 0.99.
            feedback = 0.99 * v;
            break;
        case 10: // Late Bass Cut
        {
            bassCutValue = v;
            // At v = 0 this gives 0.001 × 26550 − 26.5, roughly 0.05 Hz.
            const float cutoff = taperFloat (v) * 26550.0f - 26.5f;
            bassCutHz = cutoff;
            bassCut.coefficient = std::exp (-2.0 * pi * cutoff / rate) + 1e-20;
            bassCut.gain = (bassCut.coefficient + 1.0) * 0.5 + 1e-20;
            break;
        }
        case 11: // Late EQ Frequency
            lateEq.frequency = eqFrequencyHz (v);
            lateMonoFilter.setFrequencyTarget (eqFilterFrequency (lateEq.frequency));
            lateStereoFilter.setFrequencyTarget (eqFilterFrequency (lateEq.frequency));
            break;
        case 12: // Late EQ Gain
            lateEq.gain = 48.0 * v - 24.0;
            lateMonoFilter.setGainTarget (lateEq.gain);
            lateStereoFilter.setGainTarget (lateEq.gain);
            break;
        case 13: // Late EQ Bandwidth
            lateEq.bandwidth = (1.0 - v) * 3.5 + 0.5;
            lateMonoFilter.setBandwidthTarget (lateEq.bandwidth);
            lateStereoFilter.setBandwidthTarget (lateEq.bandwidth);
            break;
        case 14: // X Fader
            xFader.target = v;
            break;
        case 15: // Modulation
            modulation = v;
            for (auto* group : { &early, &late })
                for (auto& line : *group)
                    line.setDepthTarget ((double) (0.1f * v));
            break;
        case 16: // Predelay
        {
            predelayValue = v;
            const float seconds = std::pow (v, 1.74f) * 0.3f;
            predelaySeconds = seconds;
            // Stored so that presetApplied can jump the predelay lines straight to this length.
            predelaySamples = (double) seconds * rate;
            for (auto& line : predelay)
                line.setDelay (predelaySamples);
            break;
        }
        case 17: // Wet Gain
            // Wet gain runs from 1 to 4; output gain is 4v², so v = 0.5 gives unity and v = 1
            // gives 4.
            wetGain.target = 3.0f * v + 1.0f;
            break;
        case 18: // FX
            fx.target = v;
            break;
        case 19: // Output Volume
            outputGain.target = 4.0 * v * v;
            break;
        default:
            // Unknown indices change nothing and skip the decay recompute.
            return;
    }

    switch (index)
    {
        // These are exactly the controls that computeDecayTime reads.
        case 0: case 1: case 6: case 7: case 8: case 14: case 16:
            computeDecayTime();
            break;
        default:
            break;
    }
}

void ReverbEngine::setQuality (int grade)
{
    // Out-of-range grades leave the present quality in place.
    if (grade >= 0 && grade <= 3)
        quality = grade;
}

void ReverbEngine::presetApplied()
{
    flushBanks();
    const double rate = rateInfo.rate;
    for (auto* group : { &predelay, &tank, &early, &late })
        for (auto& line : *group)
            line.clearHistory();

    // The early and late lines jump to the stored base frequencies, and the predelay jumps to
    // predelaySamples, so a new preset starts at its own lengths.
    for (int k = 0; k < numEarlyLines; ++k)
        early[(size_t) k].setDelayImmediately ((rate / earlyBaseHz) * std::pow (lineRatio, k));

    // The tank alone glides to its new length.
    const double semitones = (double) ((1.0f - (float) lateSizeValue) * 40.0f - 10.0f);
    tank[0].setDelay (rate / (std::pow (2.0, (semitones - 8.234) / 12.0) * midiNoteZeroHz));
    tank[1].setDelay (rate / (std::pow (2.0, (semitones - 7.123) / 12.0) * midiNoteZeroHz));

    for (int k = 0; k < numLateLines; ++k)
        late[(size_t) k].setDelayImmediately ((rate / lateBaseHz) * std::pow (lineRatio, k));
    for (auto& line : predelay)
        line.setDelayImmediately (predelaySamples);
}

void ReverbEngine::computeDecayTime()
{
    // From the stored settings alone, with every length as at 44100 Hz: the
    // lines' own targets would carry the rate and the glides in progress
    // into the readout.
    constexpr double referenceRate = 44100.0;
    double t;
    // A crossfade target below 0.1 takes the early-only estimate.
    if (xFader.target < 0.1)
    {
        // mostly early sound: the early chain alone
        const double d = periodSamples (referenceRate, (1.0 - earlySizeValue) * 30.0 / 12.0);
        const double k = (double) (0.25f * (float) earlyDiffusion + 0.45f) + 1e-20;
        // A quadratic in k times the period: with both early controls at 0, k = 0.45 gives about
        // 11.0 × 953.5 ≈ 10490 samples, about 0.24 s.
        t = ((k * 41.59999999999993 - 25.03999999999991) * k + 13.843999999999973 + 1e-20) * d;
    }
    else
    {
        const double semitones = (1.0 - lateSizeValue) * 40.0 - 10.0;
        const double d = periodSamples (referenceRate, semitones / 12.0);
        const double k = (double) (0.25f * (float) lateDiffusion + 0.5f) + 1e-20;
        const double tankLength = periodSamples (referenceRate, (semitones - 8.234) / 12.0);
        const double diffusion = (89580.7308855083 - (k * 7530.716911570022 + d * 0.26112525671395515))
                                     / (1.0 - (d * 4.68951007573023e-05 + k * 0.1603692452634422))
                                 + 1e-20;
        // tank round trips until -100 dB, plus the diffusion's own tail
        t = (std::log (1e-05) / std::log (feedback) + 1.0) * tankLength + diffusion;
    }
    // The predelay line is never shorter than one sample.
    const double predelayLength = std::max (1.0, (double) (std::pow ((float) predelayValue, 1.74f) * 0.3f) * referenceRate);
    decayEstimate = (predelayLength + t) / referenceRate;
}

size_t ReverbEngine::getDelayBufferBytes() const
{
    // The lines are read directly, so the banks are flushed first.
    flushBanks();
    size_t bytes = 0;
    for (auto* group : { &predelay, &tank, &early, &late })
        for (auto& line : *group)
            bytes += line.getBufferBytes();
    return bytes;
}
