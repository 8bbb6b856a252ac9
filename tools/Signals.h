#pragma once

#include <string>
#include <vector>

/** Test signals for rendering through a plug-in; channels of equal length. */
namespace signals
{
using Channels = std::vector<std::vector<float>>;

/** A single full-scale sample at the start of every channel. */
Channels impulse (int numChannels, int numSamples);
/** 100 ms bursts of white noise at half scale, one a second; each channel
    gets its own noise, the same for the same seed. */
Channels noiseBursts (int numChannels, int numSamples, double sampleRate, unsigned seed = 1);
/** Plucked-string tones (Karplus-Strong) every half second over a few pitches,
    the same in every channel. */
Channels pluckedTones (int numChannels, int numSamples, double sampleRate);

/** By name: "impulse", "noise" or "pluck"; throws std::invalid_argument otherwise. */
Channels generate (const std::string& name, int numChannels, int numSamples, double sampleRate);
} // namespace signals
