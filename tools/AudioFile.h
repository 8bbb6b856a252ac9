#pragma once

#include "Signals.h"

#include <string>

/** WAV files through libsndfile (not the toolkit, so the host never loads a
    second copy of it next to the plug-in's). Throws std::runtime_error. */
namespace audiofile
{
struct Audio
{
    signals::Channels channels;
    double sampleRate = 0;
};

Audio readWav (const std::string& path);
/** Writes 32-bit float WAV. */
void writeWav (const std::string& path, const Audio& audio);
} // namespace audiofile
