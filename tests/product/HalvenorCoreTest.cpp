#include "HalvenorCore.h"

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

// The framework seat: latency, meters and the base's silent preset change
// running inside the engine's mixer.
namespace
{
// Dry signal only at unity gain, so the output is the input delayed.
void prepareDry (HalvenorCore& core, float rate)
{
    for (int i = 0; i < 20; ++i)
        core.parameterChanged (i, reverbtest::defaultValues[i]);
    core.parameterChanged (18, 0.0f);
    core.reset (512);
    core.setSampleRate (rate);
}

std::vector<float> renderStereo (HalvenorCore& core, std::vector<float> samples)
{
    std::vector<float> right = samples;
    for (size_t start = 0; start < samples.size(); start += 256)
    {
        float* l = samples.data() + start;
        float* r = right.data() + start;
        core.processStereo (&l, &r, (int) std::min<size_t> (256, samples.size() - start));
    }
    return samples;
}
} // namespace

TEST (HalvenorCore, LatencyIsOneBlockAtEveryGrade)
{
    HalvenorCore core (nullptr);
    for (int grade : { 0, 1, 2, 3 })
    {
        core.setQuality (grade);
        EXPECT_EQ (core.getLatency(), 32);
    }
}

TEST (HalvenorCore, MetersReportThePeaks)
{
    HalvenorCore core (nullptr);
    prepareDry (core, 44100.0f);
    std::vector<float> samples (64, 0.0f);
    samples[0] = 1.0f; // 0 dBFS: level 0.8
    renderStereo (core, samples);
    float left = 0.0f, right = 0.0f;
    core.getMeterLevels (left, right);
    EXPECT_NEAR (left, 0.8 * std::pow (0.9999, 64), 1e-6);
    EXPECT_NEAR (right, left, 0.0f);

    // a call without samples still reports
    float* none = nullptr;
    core.processMono (&none, 0);
    core.getMeterLevels (left, right);
    EXPECT_NEAR (left, 0.8 * std::pow (0.9999, 64), 1e-6);
}

TEST (HalvenorCore, SilentPresetChangeFadesOutHoldsSilenceAndFadesIn)
{
    // 3451 samples of fade-out, 4000 of silence and 2301 of fade-in at
    // 44100 Hz; no preset manager, so nothing is applied in between.
    HalvenorCore core (nullptr);
    prepareDry (core, 44100.0f);
    renderStereo (core, std::vector<float> (4096, 0.5f)); // past the glides

    core.changePreset();
    const auto output = renderStereo (core, std::vector<float> (12000, 0.5f));

    // the block processed before the change is still on its way out
    size_t n = 0;
    while (n < output.size() && output[n] == 0.5f)
        ++n;
    EXPECT_EQ (n, 32u);

    // silence is a gain of 0 give or take the denormal guard (1e-20)
    const auto silent = [] (float s) { return std::abs (s) < 1e-15f; };
    const auto fading = [&] (float s) { return ! silent (s) && s < 0.5f; };
    int fadingOut = 0, silence = 0, fadingIn = 0;
    while (n < output.size() && fading (output[n]))
        ++fadingOut, ++n;
    while (n < output.size() && silent (output[n]))
        ++silence, ++n;
    while (n < output.size() && fading (output[n]))
        ++fadingIn, ++n;

    EXPECT_NEAR (fadingOut, 3451, 1);
    EXPECT_EQ (silence, 4000);
    EXPECT_NEAR (fadingIn, 2301, 1);
    for (; n < output.size(); ++n)
        ASSERT_EQ (output[n], 0.5f) << n;
}
