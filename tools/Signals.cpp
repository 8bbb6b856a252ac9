/*
 * Builds test signals as channels of equal-length float vectors: a single impulse, seeded noise
 * bursts, or Karplus-Strong plucked tones, with generate choosing one by name. Each generator
 * starts from zeroed buffers. The noise generator draws every channel from one random sequence, so
 * the channels differ. The pluck generator computes one mono tone and copies it into every
 * channel.
 */
#include "Signals.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <stdexcept>

namespace signals
{
namespace
{
// At 48000 Hz a burst is 4800 samples of noise, followed by 43200 silent samples before the next
// burst starts.
constexpr double burstSeconds = 0.1;
constexpr double burstPeriodSeconds = 1.0;
constexpr float burstLevel = 0.5f;
constexpr double pluckPeriodSeconds = 0.5;
// A minor pentatonic run from A3, so the tones do not all share one pitch.
constexpr double pluckFrequenciesHz[] = { 220.0, 261.63, 293.66, 329.63, 392.0, 440.0 };
constexpr float pluckDamping = 0.996f;
} // namespace

Channels impulse (int numChannels, int numSamples)
{
    Channels channels ((size_t) numChannels, std::vector<float> ((size_t) numSamples, 0.0f));
    // With zero samples the channels are empty, so index 0 must not be written.
    if (numSamples > 0)
        for (auto& channel : channels)
            channel[0] = 1.0f;
    return channels;
}

Channels noiseBursts (int numChannels, int numSamples, double sampleRate, unsigned seed)
{
    Channels channels ((size_t) numChannels, std::vector<float> ((size_t) numSamples, 0.0f));
    const auto burstLength = (long) (burstSeconds * sampleRate);
    // Both lengths are truncated to whole samples; the period > 0 test below keeps a sample rate
    // under 1 Hz from dividing by zero.
    const auto period = (long) (burstPeriodSeconds * sampleRate);
    // One generator runs through the channels in order, so channel 1 continues channel 0's
    // sequence; the same seed gives the same output.
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> uniform (-burstLevel, burstLevel);

    for (auto& channel : channels)
        for (long i = 0; i < numSamples; ++i)
            if (period > 0 && i % period < burstLength)
                channel[(size_t) i] = uniform (random);
    return channels;
}

Channels pluckedTones (int numChannels, int numSamples, double sampleRate)
{
    std::vector<float> tone ((size_t) std::max (numSamples, 0), 0.0f);
    const auto period = (long) (pluckPeriodSeconds * sampleRate);
    // The fixed seed makes the pluck signal identical from run to run.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);

    int note = 0;
    for (long start = 0; period > 0 && start < numSamples; start += period, ++note)
    {
        // The note index cycles through the six pitches, so the seventh note is 220 Hz again.
        const double frequency = pluckFrequenciesHz[(size_t) note % std::size (pluckFrequenciesHz)];
        // The delay line starts as noise; averaging neighbours damps it into a tone.
        std::vector<float> line ((size_t) std::max (2.0, std::round (sampleRate / frequency)));
        for (auto& sample : line)
            sample = uniform (random);

        // Each note rings on to the end of the signal and is added onto the notes that follow it.
        for (long i = start, position = 0; i < numSamples; ++i, ++position)
        {
            const size_t here = (size_t) position % line.size();
            const size_t next = (here + 1) % line.size();
            const float output = line[here];
            line[here] = pluckDamping * 0.5f * (line[here] + line[next]);
            tone[(size_t) i] += output;
        }
    }
    return Channels ((size_t) numChannels, tone);
}

Channels generate (const std::string& name, int numChannels, int numSamples, double sampleRate)
{
    if (name == "impulse")
        return impulse (numChannels, numSamples);
    if (name == "noise")
        return noiseBursts (numChannels, numSamples, sampleRate);
    if (name == "pluck")
        return pluckedTones (numChannels, numSamples, sampleRate);
    throw std::invalid_argument ("unknown signal '" + name + "' (impulse, noise, pluck)");
}
} // namespace signals
