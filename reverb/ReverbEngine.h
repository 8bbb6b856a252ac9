#pragma once

#include "BiquadFilter.h"
#include "DelayLineBank.h"
#include "ModulatedDelayLine.h"
#include "SampleRateInfo.h"

#include <algorithm>
#include <array>
#include <vector>

// The reverb itself, free of host and toolkit types: predelay, twelve-stage
// early diffusion with its equaliser, a sixteen-stage late diffusion feeding a
// crossed two-line tank, the late equaliser and the mixer. It gathers host
// samples into 32-sample blocks (hence 32 samples of latency) and skips all
// filtering while a silence gate is closed.
//
// All calls must be serialised by the owner (the audio thread and parameter
// changes never overlap); processing neither allocates nor locks.
class ReverbEngine
{
public:
    static constexpr int blockSize = 32;
    static constexpr int latencySamples = 32;
    static constexpr int numEarlyLines = 12;
    static constexpr int numLateLines = 16;

    // The owner's silent preset change, advanced once per output sample
    // while a fade runs. fadeStep may re-enter parameterChanged and
    // presetApplied on the same thread.
    struct Fader
    {
        virtual ~Fader() = default;
        virtual bool isFading() const = 0;
        // Advances one sample; returns the gain for that sample.
        virtual double fadeStep (double glideFactor, double rateRatio) = 0;
    };

    ReverbEngine();

    void setFader (Fader* newFader) { fader = newFader; }

    // Empties the input/output rings: the next 32 output samples are zeros.
    void reset();
    void setSampleRate (double sampleRate);
    // index 0..19, value normalised 0..1; other indices are ignored.
    void parameterChanged (int index, float value);
    // Grades 0..3; anything else is ignored.
    void setQuality (int grade);
    int getQuality() const { return quality; }
    void presetApplied();

    void processStereo (float* left, float* right, int numSamples);
    void processMono (float* samples, int numSamples);

    // The reference evaluation, one sample at a time per delay line, instead
    // of the vectorised one. Both give the same sound to rounding.
    void setReferenceEvaluation (bool reference)
    {
        flushBanks();
        useReference = reference;
    }

    double getPeakLeft() const { return peakLeft; }
    double getPeakRight() const { return peakRight; }
    bool isGateOpen() const { return activeLeft && activeRight; }

    // Stored settings, as the product shows them.
    double getDecayEstimateSeconds() const { return decayEstimate; }
    double getEarlySpanSeconds() const { return earlySpanSeconds; }
    double getEarlyDiffusion() const { return earlyDiffusion; }
    double getEarlyAttenuationHz() const { return earlyAttenuationHz; }
    double getEarlyEqFrequencyHz() const { return earlyEq.frequency; }
    double getEarlyEqGainDb() const { return earlyEq.gain; }
    double getEarlyEqBandwidthOctaves() const { return earlyEq.bandwidth; }
    double getLateLengthSeconds() const { return lateLengthSeconds; }
    double getLateDiffusion() const { return lateDiffusion; }
    double getFeedback() const { return feedback; }
    double getLateAttenuationHz() const { return lateAttenuationHz; }
    double getBassCutHz() const { return bassCutHz; }
    double getLateEqFrequencyHz() const { return lateEq.frequency; }
    double getLateEqGainDb() const { return lateEq.gain; }
    double getLateEqBandwidthOctaves() const { return lateEq.bandwidth; }
    double getXFaderTarget() const { return xFader.target; }
    double getModulation() const { return modulation; }
    double getPredelaySeconds() const { return predelaySeconds; }
    double getWetGainTarget() const { return wetGain.target; }
    double getFxTarget() const { return fx.target; }
    double getOutputGainTarget() const { return outputGain.target; }

    // Read-only views for tests and benchmarks.
    const SampleRateInfo& getRateInfo() const { return rateInfo; }
    const ModulatedDelayLine& getEarlyLine (int k) const { return (flushBanks(), early[(size_t) k]); }
    const ModulatedDelayLine& getLateLine (int k) const { return (flushBanks(), late[(size_t) k]); }
    const ModulatedDelayLine& getTankLine (int k) const { return (flushBanks(), tank[(size_t) k]); }
    const ModulatedDelayLine& getPredelayLine (int k) const { return (flushBanks(), predelay[(size_t) k]); }
    double getEarlyLowPassCoefficient() const { return earlyLowPass.coefficient; }
    double getLateLowPassCoefficient() const { return lateLowPass.coefficient; }
    double getBassCutCoefficient() const { return bassCut.coefficient; }
    double getBassCutGain() const { return bassCut.gain; }
    // The present frequencies of the equalisers (mono or stereo, whichever is higher).
    double getEarlyEqFilterFrequencyHz() const { return std::max (earlyMonoFilter.getFrequency(), earlyStereoFilter.getFrequency()); }
    double getLateEqFilterFrequencyHz() const { return std::max (lateMonoFilter.getFrequency(), lateStereoFilter.getFrequency()); }
    size_t getDelayBufferBytes() const;

    void computeDecayTime();

private:
    struct Glide
    {
        double target = 0.0;
        double present = 0.0;
        void step (double k) { present = present - ((present - target) * k + 1e-20); }
    };

    struct EqSettings
    {
        double frequency = 100.0, gain = 0.0, bandwidth = 1.0;
    };

    struct LowPass
    {
        double coefficient = 0.0;
        double left = 0.0, right = 0.0;
    };

    struct HighPass
    {
        double coefficient = 0.0, gain = 0.0;
        double inputLeft = 0.0, outputLeft = 0.0, inputRight = 0.0, outputRight = 0.0;
    };

    using Block = std::array<double, blockSize>;

    void processStereoBlock (double* ringLeft, double* ringRight);
    void processMonoBlock (double* ring);
    void silentBlock (double* ringLeft, double* ringRight, bool stereo);
    // The fast path's regrouped one-pole filters are in use.
    bool fusedFilters() const;
    // Late low-pass, bass cut and tank feedback of one channel's work block.
    void lateInput (double* work, double& lowPassState, double& previousInput, double& previousOutput,
                    const double* feedbackBlock);
    void mixStereo (double* ringLeft, double* ringRight);
    void mixMono (double* ring);
    // The mixer of a block without a fade; right is null for the mono path.
    void mixWithoutFade (double* left, double* right);
    // True when every mix glide sits at its fixed point.
    bool mixSettled() const;
    void meter (double output, double& peak, double& envelope, bool& active);
    void mixStereoSample (int n, double k, double* dryLeft, double* dryRight, bool fading, double fadeGain);

    // Delay lines, by reference or through the fast path; lane is the line's
    // column in `positions`.
    void advanceLines (bool stereo);
    void runPredelay (ModulatedDelayLine& line, int lane, double* block);
    void runAllpassChain (std::vector<ModulatedDelayLine>& lines, int first, int firstLane, int laneStep, double* block);
    void runAllpassChains (std::vector<ModulatedDelayLine>& lines, int firstLane, double* left, double* right);
    void runTank (ModulatedDelayLine& line, int lane, const double* input, double* output);

    // What the equalisers are given for a control's frequency: kept below the
    // rate's Nyquist limit, where the peaking design degenerates.
    double eqFilterFrequency (double frequencyHz) const;
    void setEarlySize (double value, bool singlePrecision);
    void setLateSize (double value, bool singlePrecision);

    SampleRateInfo rateInfo;

    std::vector<ModulatedDelayLine> predelay; // left, right
    std::vector<ModulatedDelayLine> tank;     // left, right
    std::vector<ModulatedDelayLine> early;    // even lines left, odd lines right
    std::vector<ModulatedDelayLine> late;

    BiquadFilter earlyMonoFilter, lateMonoFilter;
    StereoBiquadFilter earlyStereoFilter, lateStereoFilter;
    EqSettings earlyEq, lateEq;

    LowPass earlyLowPass, lateLowPass;
    HighPass bassCut;

    // Read positions of the block in progress. Stereo lanes: early lines
    // 0..11, late lines 12..27, predelays 32 and 33, tanks 34 and 35. Mono
    // lanes: the even early lines 0..5, the even late lines 6..13, the
    // predelay 32 and the tank 33. (The bank may pad each run of lanes to a
    // multiple of 8.)
    ModulatedDelayLine::BlockPositions positions;
    static constexpr int firstLateLane = 12, monoFirstLateLane = 6, firstPlainLane = 32;
    // The fast path's recurrence banks hold the lines' glide and modulation
    // state between blocks; flushBanks() hands it back before anything reads
    // or changes the lines.
    mutable DelayLineBank stereoAllpassBank, stereoPlainBank, monoAllpassBank, monoPlainBank;
    void flushBanks() const;

    Glide xFader, wetGain, fx, outputGain;
    double feedback = 0.0;

    Block workLeft {}, workRight {}, earlyLeft {}, earlyRight {}, feedbackLeft {}, feedbackRight {};
    std::array<double, 2 * blockSize> ringLeft {}, ringRight {};
    int readIndex = 0, writeIndex = blockSize, gathered = 0;

    double peakLeft = 0.0, peakRight = 0.0, meterDecay = 1.0;
    bool activeLeft = false, activeRight = false;
    double envelopeLeft = 0.0, envelopeRight = 0.0;
    int quality = 0;
    bool useReference = false;
    Fader* fader = nullptr;

    // Stored settings
    double earlyBaseHz, lateBaseHz;
    double predelaySamples = 0.0;
    double earlySpanSeconds = 0.0, earlyDiffusion = 0.0, earlyAttenuationHz = 0.0;
    double lateLengthSeconds = 0.0, lateDiffusion = 0.0, lateAttenuationHz = 0.0, bassCutHz = 0.0;
    double modulation = 0.0, predelaySeconds = 0.0;
    double earlySizeValue = 0.0, lateSizeValue = 0.0, predelayValue = 0.0;
    double earlyAttenuationValue = 0.0, lateAttenuationValue = 0.0, bassCutValue = 0.0;
    double decayEstimate = 0.0;
};
