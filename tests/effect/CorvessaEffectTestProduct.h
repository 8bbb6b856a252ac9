#pragma once

// A small product for testing the effect layer: a core that records what the
// processor asks of it, and a processor that creates that core.

#include "CorvessaEffect.h"

#include <atomic>
#include <ostream>
#include <vector>

/** One thing the core saw, in order. For processing calls, offset is the
    position of the first sample within the host buffer. */
struct CoreCall
{
    enum Kind { stereo, mono, parameter, quality, presetApplied, clockTick };
    Kind kind;
    int offset = 0;  // processing: first sample; others: samples rendered before
    int length = 0;  // processing: sample count; parameter: index; quality: grade; clock: index
    float value = 0; // parameter: normalised value
};

inline bool operator== (const CoreCall& a, const CoreCall& b)
{
    return a.kind == b.kind && a.offset == b.offset && a.length == b.length && a.value == b.value;
}

inline std::ostream& operator<< (std::ostream& out, const CoreCall& call)
{
    static const char* const names[] = { "stereo", "mono", "parameter", "quality", "presetApplied", "clockTick" };
    return out << "{" << names[call.kind] << " " << call.offset << " " << call.length << " " << call.value << "}";
}

class CountingCore : public CorvessaEffect::Core
{
public:
    explicit CountingCore (CorvessaEffect* processor) : Core (processor)
    {
        // Room for every test's calls: recording must not allocate on the audio thread.
        calls.reserve (100000);
    }

    void reset (int blockSize) override { lastResetBlockSize = blockSize; }
    void setSampleRate (float rate) override { sampleRate = rate; }
    int getLatency() override { return latency; }

    void parameterChanged (int index, float normalisedValue) override
    {
        if (recording.load())
            record ({ CoreCall::parameter, rendered, index, normalisedValue });
    }

    void setQuality (int grade) override
    {
        quality = grade;
        if (recording.load())
            record ({ CoreCall::quality, rendered, grade });
    }

    void presetApplied() override
    {
        // Also called outside the effect lock, where rendered may not be read.
        if (recording.load())
            record ({ CoreCall::presetApplied, rendered });
    }

    void handleClockTick (int clockIndex, Clock*) override
    {
        if (recording.load())
            record ({ CoreCall::clockTick, rendered, clockIndex });
    }
    void setTempo (double beatsPerMinute) override { tempo = beatsPerMinute; }

    void processStereo (float** left, float** right, int numSamples) override
    {
        if (recording.load())
            record ({ CoreCall::stereo, (int) (*left - bufferStart), numSamples });
        process (*left, *right, numSamples);
    }

    void processMono (float** channel, int numSamples) override
    {
        if (recording.load())
            record ({ CoreCall::mono, (int) (*channel - bufferStart), numSamples });
        process (*channel, nullptr, numSamples);
    }

    /** Runs the fade as a real core does: a glide of 0.002 at 44100 Hz. */
    void process (float* left, float* right, int numSamples)
    {
        const double ratio = sampleRate / 44100.0;
        for (int i = 0; i < numSamples; ++i)
        {
            ++rendered;
            if (isFading())
            {
                const double gain = runFadeStep (0.002 / ratio, ratio);
                left[i] = (float) (left[i] * gain);
                if (right != nullptr)
                    right[i] = (float) (right[i] * gain);
            }
        }
        setMeterLevels (0.5f, 0.25f);
    }

    using Core::isFading;
    using Core::meterCurve;
    using Core::meterLevelForSample;

    // Set by the test before each block: where processing offsets count from.
    const float* bufferStart = nullptr;
    std::vector<CoreCall> calls;
    /** Off for tests that call in from several threads at once. */
    std::atomic<bool> recording { true };
    int rendered = 0; // samples processed so far, over all blocks
    int latency = 32;
    int lastResetBlockSize = -1;
    int quality = -1;
    double sampleRate = 44100.0;
    double tempo = -1.0;

private:
    void record (const CoreCall& call)
    {
        if (calls.size() < calls.capacity())
            calls.push_back (call);
    }
};

class TestEffect : public CorvessaEffect
{
public:
    explicit TestEffect (bool withCore = true, int numClocks = 0) : withCore (withCore), numClocks (numClocks) {}

    juce::String getPluginName() const override { return "Halvenor"; }
    int getNumHostParameters() const override { return 20; }
    bool hasQualitySetting() const override { return true; }
    bool qualityChangeNeedsRestart() const override { return false; }
    int getNumClocks() const override { return numClocks; }

    juce::String getSubtitle() const override { return {}; }
    juce::String getVersion() const override { return {}; }
    juce::String getProductUrl() const override { return {}; }
    juce::String getYear() const override { return {}; }
    juce::String getBuildDate() const override { return {}; }
    juce::String getFormat() const override { return {}; }

    std::unique_ptr<Core> createCore() override
    {
        if (! withCore)
            return nullptr;
        return std::make_unique<CountingCore> (this);
    }

    CountingCore& getCore() { return static_cast<CountingCore&> (*core); }

private:
    const bool withCore;
    const int numClocks;
};

/** A temporary plug-in folder, so that settings files stay out of the way. */
struct TemporaryPluginFolder
{
    TemporaryPluginFolder()
        : folder (juce::File::createTempFile ("corvessa"))
    {
        folder.createDirectory();
    }
    ~TemporaryPluginFolder() { folder.deleteRecursively(); }

    juce::File folder;
};

/** Constructed, set up in folder and initialised, as the entry point does. */
inline std::unique_ptr<TestEffect> createTestEffect (const juce::File& folder, bool withCore = true, int numClocks = 0)
{
    auto effect = std::make_unique<TestEffect> (withCore, numClocks);
    effect->setUp (folder);
    effect->initialise();
    return effect;
}

inline void prepare (TestEffect& effect, int numInputs, int numOutputs, double sampleRate, int blockSize)
{
    effect.setPlayConfigDetails (numInputs, numOutputs, sampleRate, blockSize);
    effect.prepareToPlay (sampleRate, blockSize);
}
