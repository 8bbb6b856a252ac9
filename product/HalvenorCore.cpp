#include "HalvenorCore.h"

HalvenorCore::HalvenorCore (CorvessaEffect* processor)
    : CorvessaEffect::Core (processor)
{
    engine.setFader (&fade);
}

HalvenorCore::~HalvenorCore() = default;

void HalvenorCore::reset (int)
{
    engine.reset();
}

void HalvenorCore::setSampleRate (float sampleRate)
{
    engine.setSampleRate ((double) sampleRate);
}

void HalvenorCore::parameterChanged (int parameterIndex, float normalisedValue)
{
    engine.parameterChanged (parameterIndex, normalisedValue);
}

void HalvenorCore::setQuality (int qualityGrade)
{
    engine.setQuality (qualityGrade);
}

int HalvenorCore::getLatency()
{
    return ReverbEngine::latencySamples;
}

void HalvenorCore::processStereo (float** left, float** right, int numSamples)
{
    if (numSamples > 0)
        engine.processStereo (*left, *right, numSamples);
    setMeterLevels ((float) engine.getPeakLeft(), (float) engine.getPeakRight());
}

void HalvenorCore::processMono (float** channel, int numSamples)
{
    if (numSamples > 0)
        engine.processMono (*channel, numSamples);
    setMeterLevels ((float) engine.getPeakLeft(), (float) engine.getPeakRight());
}

void HalvenorCore::presetApplied()
{
    // Presets are also applied off the audio thread (program chunks, the
    // browser, start-up): the engine's lines then change under the effect
    // lock, which the audio thread's silent change already holds (re-entrant).
    const juce::ScopedLock effect (getProcessor()->getEffectLock());
    engine.presetApplied();
}
