#pragma once

#include "BasePluginOldStyle.h"
#include "Clock.h"
#include "MidiEventQueue.h"

#include <array>
#include <atomic>
#include <memory>

/** The processor layer of every effect product: owns the DSP core (made by
    the product through createCore), the quality grade, optional host-tempo
    clocks, the MIDI event queue and the effect lock. Runs the core from the
    audio callback in pieces split at MIDI events and clock edges, handling
    controllers and program changes between pieces, and passes every
    parameter change to the core.

    Locks, in the order they nest: the wrapper's callback lock, the effect
    lock, the core lock, the core's meter lock. The effect and core locks are
    re-entrant because a silent preset change applies the preset from inside
    the core's processing, on the audio thread, with both held. */
class CorvessaEffect : public BasePluginOldStyle
{
public:
    /** The interface every DSP core implements, and what all cores share:
        the output meter levels, the core lock and the silent preset change
        (fade out, apply the preset, a short silence, fade in).

        Processing works in place on the host's buffers and is always called
        with the effect lock and the core lock held, on the audio thread. */
    class Core : public BasePluginOldStyle::PresetChanger,
                 public BasePluginOldStyle::PresetManagerListener
    {
    public:
        static constexpr int meterCurveSize = 400;

        explicit Core (CorvessaEffect* processor);
        ~Core() override;

        /** Starts the silent change; the preset is already current and is
            applied by the fade step once the fade-out is done. Any thread. */
        void changePreset() override;

        virtual void reset (int blockSize);
        virtual void setSampleRate (float sampleRate);
        /** Any thread, under the effect lock. */
        virtual void parameterChanged (int parameterIndex, float normalisedValue);
        virtual void setTempo (double beatsPerMinute);
        virtual void setQuality (int qualityGrade);
        virtual void handleClockTick (int clockIndex, Clock* clock);
        virtual int getLatency();
        virtual void processStereo (float** left, float** right, int numSamples);
        virtual void processMono (float** channel, int numSamples);

        void presetApplied() override {}

        /** Called by processing at the end of every call; clamps to 0..1. */
        void setMeterLevels (float left, float right);
        /** For the editor's meters, on the message thread. */
        void getMeterLevels (float& left, float& right) const;

        /** Held by the effect processor around every processing call. */
        juce::CriticalSection& getLock() noexcept { return lock; }

        /** The bank whose current preset the fade applies; null applies nothing. */
        void setPresetManager (BasePluginOldStyle* manager) noexcept { presetManager = manager; }
        CorvessaEffect* getProcessor() const noexcept { return processor; }

    protected:
        /** Meter level (0..1, -24 dB to +6 dB, 0 dBFS at 0.8) for an output sample. */
        double meterLevelForSample (double sampleValue) const noexcept;

        /** True while a silent change runs; only then call runFadeStep. */
        bool isFading() const noexcept { return fading; }

        /** One output sample of the silent change: glides the gain and moves
            through fade-out, preset switch, silence and fade-in. glideFactor is
            the core's per-sample glide (0.002 at 44100 Hz); sampleRateRatio is
            rate / 44100. Returns the gain to multiply this sample by. Under the
            core lock, on the audio thread. */
        double runFadeStep (double glideFactor, double sampleRateRatio);

        std::array<double, meterCurveSize> meterCurve;

    private:
        BasePluginOldStyle* presetManager = nullptr;
        CorvessaEffect* const processor;
        mutable juce::ReadWriteLock meterLock;
        float meterLevelLeft = 0.0f;
        float meterLevelRight = 0.0f;
        juce::CriticalSection lock;
        // The fade state is guarded by the core lock.
        bool fading = false;
        bool fadingOut = false;
        bool silent = false;
        bool fadingIn = false;
        double fadeTarget = 1.0;
        double fadeGain = 1.0;
        int silenceCounter = 0;

        JUCE_DECLARE_NON_COPYABLE (Core)
    };

    CorvessaEffect();
    ~CorvessaEffect() override;

    //==============================================================================
    // Operations the products fill in, in this order.

    /** "UniqueData", with the quality word when the product has a quality setting. */
    virtual std::unique_ptr<juce::XmlElement> createUniqueDataXml();
    virtual void restoreUniqueData (const juce::XmlElement& element);
    /** Null here: audio then passes through untouched. */
    virtual std::unique_ptr<Core> createCore();
    virtual int getNumClocks() const { return 0; }
    virtual bool hasQualitySetting() const = 0;
    /** False: a new grade reaches the core at once; true: at the next prepareToPlay. */
    virtual bool qualityChangeNeedsRestart() const { return true; }

    /** floor (normalised "Quality" x 3 + 0.5), 0 without a quality parameter. */
    int getQualityIndex() const;

    static constexpr int numQualityGrades = 4;
    /** "low", "medium", "high", "highest"; empty outside 0..3. */
    static juce::String getQualityWord (int grade);
    /** The grade of a word, ignoring case; -1 for any other word. */
    static int getQualityGrade (const juce::String& word);
    /** The normalised "Quality" value of a grade. */
    static float getQualityNormalisedValue (int grade);

    /** Serialises the core's use between the audio thread and parameter changes. */
    juce::CriticalSection& getEffectLock() noexcept { return effectLock; }

    //==============================================================================
    // BasePlugin overrides.

    void initialise() override;
    std::unique_ptr<juce::Component> createPluginEditor() override;
    std::unique_ptr<juce::XmlElement> createPluginStateXml() override;
    void restorePluginState (const juce::XmlElement& element) override;
    std::unique_ptr<juce::XmlElement> createUserSettingsXml() override;
    void restoreUserSettings (const juce::XmlElement& element) override;
    void getUserSettingsEntries (juce::Array<SettingsMerge::Entry>& entries) override;
    /** The default quality's setting, as saveSettings names it. */
    static constexpr const char* defaultQualitySetting = "defaultQuality";
    /** Any thread: the core hears of the change under the effect lock first. */
    void parameterChanged (Parameter* parameter) override;
    int getNumPluginInputs() override { return 2; }
    int getNumPluginOutputs() override { return 2; }

    //==============================================================================
    // juce::AudioProcessor

    /** Host thread, inside the wrapper's callback lock; the core is reset and
        gets the rate, quality and latency under the effect lock. */
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    /** Audio thread, inside the wrapper's callback lock. Hosts may pass zero samples. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    const juce::String getInputChannelName (int channelIndex) const override;
    const juce::String getOutputChannelName (int channelIndex) const override;
    bool isInputChannelStereoPair (int) const override { return true; }
    bool isOutputChannelStereoPair (int) const override { return true; }

    //==============================================================================
    // Read by the effect editor.

    /** The grade a new instance starts with; from the user settings. */
    std::atomic<int> defaultQuality { 0 };
    /** "Quality", found at initialisation; null without a quality setting. */
    Parameter* qualityParameter = nullptr;
    /** 1 between prepareToPlay and releaseResources. */
    std::atomic<int> active { 0 };
    /** Audio thread, at the end of each block (tests call it in place of a
        block): counts the block and stamps it with the millisecond counter,
        so that the editor can tell when a host stops sending blocks
        without suspending. prepareToPlay stamps the time as well. */
    void markBlockProcessed() noexcept;
    juce::uint32 getProcessedBlockCount() const noexcept { return processedBlocks.load (std::memory_order_relaxed); }
    /** The millisecond counter at the last block, or at prepareToPlay. */
    juce::uint32 getLastBlockTime() const noexcept { return lastBlockTime.load (std::memory_order_relaxed); }
    /** Null until initialise (and for products without a core). */
    std::unique_ptr<Core> core;

private:
    void updateClocks();
    /** The number, in delivery order, of the queued block's last program
        change that selects a preset; -1 when there is none. */
    int findLastProgramChange() const;
    void handleMidiEvent (const juce::MidiMessageMetadata& event, bool laterProgramChangeFollows);
    void renderSubBlock();

    // Audio thread only.
    int pendingSamples = 0;
    int renderedSamples = 0;
    bool stereo = false;
    float* leftChannel = nullptr;
    float* rightChannel = nullptr;
    MidiEventQueue midiQueue;

    juce::CriticalSection effectLock;
    juce::OwnedArray<Clock> clocks;

    std::atomic<juce::uint32> processedBlocks { 0 };
    std::atomic<juce::uint32> lastBlockTime { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvessaEffect)
};
