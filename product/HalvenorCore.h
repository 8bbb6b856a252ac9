#pragma once

#include "CorvessaEffect.h"
#include "ReverbEngine.h"

// The product's processing core: the framework's seat for ReverbEngine.
// Every call is forwarded; the silent preset change of the base runs inside
// the engine's mixer through the engine's Fader hook.
//
// Processing runs on the audio thread with the effect lock and the core lock
// held; parameter, quality and rate changes come under the effect lock.
class HalvenorCore : public CorvessaEffect::Core
{
public:
    explicit HalvenorCore (CorvessaEffect* processor);
    ~HalvenorCore() override;

    void reset (int blockSize) override;
    void setSampleRate (float sampleRate) override;
    void parameterChanged (int parameterIndex, float normalisedValue) override;
    void setQuality (int qualityGrade) override;
    int getLatency() override;
    void processStereo (float** left, float** right, int numSamples) override;
    void processMono (float** channel, int numSamples) override;
    void presetApplied() override;

    // The stored settings and the decay estimate, read under the effect lock.
    const ReverbEngine& getEngine() const noexcept { return engine; }

private:
    struct Fade : ReverbEngine::Fader
    {
        explicit Fade (HalvenorCore& owner) : core (owner) {}
        bool isFading() const override { return core.isFading(); }
        double fadeStep (double glideFactor, double rateRatio) override { return core.runFadeStep (glideFactor, rateRatio); }
        HalvenorCore& core;
    };

    ReverbEngine engine;
    Fade fade { *this };
};
