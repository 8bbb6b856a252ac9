/*
 * Converts WAV files to and from Audio, which holds each channel as its own sample vector, while
 * libsndfile works in interleaved frames. Each function opens the file, moves every frame through
 * one interleaved buffer, closes the file, and reports failure by throwing std::runtime_error.
 */
#include "AudioFile.h"

#include <sndfile.h>

#include <stdexcept>
#include <vector>

namespace audiofile
{
Audio readWav (const std::string& path)
{
    SF_INFO info {};
    SNDFILE* file = sf_open (path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        throw std::runtime_error ("cannot read " + path + ": " + sf_strerror (nullptr));

    // Sized for the frame count the header reports; the read below may return fewer frames, and
    // only those are kept.
    std::vector<float> interleaved ((size_t) info.frames * (size_t) info.channels);
    const sf_count_t frames = sf_readf_float (file, interleaved.data(), info.frames);
    sf_close (file);

    Audio audio;
    audio.sampleRate = info.samplerate;
    // Each channel gets exactly the frames actually read, so a short read yields shorter channels,
    // not trailing zeros.
    audio.channels.assign ((size_t) info.channels, std::vector<float> ((size_t) frames));
    for (sf_count_t i = 0; i < frames; ++i)
        for (int c = 0; c < info.channels; ++c)
            audio.channels[(size_t) c][(size_t) i] = interleaved[(size_t) i * (size_t) info.channels + (size_t) c];
    return audio;
}

void writeWav (const std::string& path, const Audio& audio)
{
    SF_INFO info {};
    info.samplerate = (int) audio.sampleRate;
    info.channels = (int) audio.channels.size();
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    // Checked before sf_open, so an Audio with no channels creates no file.
    if (info.channels <= 0)
        throw std::runtime_error ("nothing to write to " + path);

    SNDFILE* file = sf_open (path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        throw std::runtime_error ("cannot write " + path + ": " + sf_strerror (nullptr));

    // The frame count comes from the first channel, and every channel is read at the same indices.
    const size_t frames = audio.channels[0].size();
    std::vector<float> interleaved (frames * (size_t) info.channels);
    for (size_t i = 0; i < frames; ++i)
        for (size_t c = 0; c < (size_t) info.channels; ++c)
            interleaved[i * (size_t) info.channels + c] = audio.channels[c][i];

    const sf_count_t written = sf_writef_float (file, interleaved.data(), (sf_count_t) frames);
    sf_close (file);
    // The file is already closed before this check, so the throw leaves no open handle.
    if (written != (sf_count_t) frames)
        throw std::runtime_error ("short write to " + path);
}
} // namespace audiofile
