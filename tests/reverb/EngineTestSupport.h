#pragma once

#include "ReverbEngine.h"

#include <random>
#include <vector>

namespace reverbtest
{
// The factory defaults of the parameter table, indices 0..19.
inline const float defaultValues[20] = { 0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f,
                                         0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.2f, 0.0f, 0.0f, 0.5f, 0.5f };

inline void applyDefaults (ReverbEngine& engine)
{
    for (int i = 0; i < 20; ++i)
        engine.parameterChanged (i, defaultValues[i]);
}

// As the processor prepares an engine: parameters first, then reset and rate.
inline void prepare (ReverbEngine& engine, double rate)
{
    applyDefaults (engine);
    engine.presetApplied();
    engine.reset();
    engine.setSampleRate (rate);
}

// Noise bursts: 0.1 s of noise every 0.5 s, at half scale.
inline std::vector<float> noiseBursts (int numSamples, double rate, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::vector<float> samples ((size_t) numSamples, 0.0f);
    const int period = (int) (0.5 * rate), burst = (int) (0.1 * rate);
    for (int n = 0; n < numSamples; ++n)
        if (n % period < burst)
            samples[(size_t) n] = noise (random);
    return samples;
}

// Runs a stereo stream through the engine in host buffers of hostBlock samples.
inline void renderStereo (ReverbEngine& engine, std::vector<float>& left, std::vector<float>& right, int hostBlock)
{
    const int total = (int) left.size();
    for (int start = 0; start < total; start += hostBlock)
        engine.processStereo (left.data() + start, right.data() + start, std::min (hostBlock, total - start));
}
} // namespace reverbtest
