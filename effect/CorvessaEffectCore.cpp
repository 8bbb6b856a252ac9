#include "CorvessaEffect.h"

#include <algorithm>
#include <cmath>

namespace
{
// Meter scale: level = dB / 30 + 0.8, so -24 dB reads 0, 0 dBFS 0.8, +6 dB 1.
constexpr double meterLevelPerDecibel = 0.03333333333333333;
constexpr double meterLevelAtFullScale = 0.8;
constexpr double silenceDecibels = -320.0;
// The curve holds sample values -2..+2 in steps of 0.01, entry 200 at 0.
constexpr int meterCurveCentre = 200;
constexpr double meterCurveStepsPerUnit = 100.0;

// Silent preset change: the fade-out ends below this gain, the fade-in above
// fadeInEndGain; in between the output stays silent for this many samples at
// 44100 Hz (scaled with the rate).
constexpr double fadeOutEndGain = 0.001;
constexpr double fadeInEndGain = 0.99;
constexpr double silenceSamplesAt44100 = 4000.0;
// Keeps the recursion out of denormals.
constexpr double antiDenormal = 1e-20;
} // namespace

CorvessaEffect::Core::Core (CorvessaEffect* owner)
    : processor (owner)
{
    for (int i = 0; i < meterCurveSize; ++i)
    {
        const double x = std::abs ((i - meterCurveCentre) * 0.01);
        const double decibels = x > 0.0 ? 20.0 * std::log10 (x) : silenceDecibels;
        const double level = decibels * meterLevelPerDecibel + meterLevelAtFullScale;
        meterCurve[(size_t) i] = juce::jlimit (0.0, 1.0, level);
    }
}

CorvessaEffect::Core::~Core() = default;

void CorvessaEffect::Core::reset (int) {}
void CorvessaEffect::Core::setSampleRate (float) {}
void CorvessaEffect::Core::parameterChanged (int, float) {}
void CorvessaEffect::Core::setTempo (double) {}
void CorvessaEffect::Core::setQuality (int) {}
void CorvessaEffect::Core::handleClockTick (int, Clock*) {}
int CorvessaEffect::Core::getLatency() { return 0; }
void CorvessaEffect::Core::processStereo (float**, float**, int) {}
void CorvessaEffect::Core::processMono (float**, int) {}

void CorvessaEffect::Core::setMeterLevels (float left, float right)
{
    const juce::ScopedWriteLock scopedLock (meterLock);
    meterLevelLeft = juce::jlimit (0.0f, 1.0f, left);
    meterLevelRight = juce::jlimit (0.0f, 1.0f, right);
}

void CorvessaEffect::Core::getMeterLevels (float& left, float& right) const
{
    const juce::ScopedReadLock scopedLock (meterLock);
    left = meterLevelLeft;
    right = meterLevelRight;
}

double CorvessaEffect::Core::meterLevelForSample (double sampleValue) const noexcept
{
    const int index = (int) (sampleValue * meterCurveStepsPerUnit + meterCurveCentre);
    return meterCurve[(size_t) juce::jlimit (0, meterCurveSize - 1, index)];
}

void CorvessaEffect::Core::changePreset()
{
    // The gain and the fade-in flag stay: a change during a fade restarts
    // the fade-out from wherever the gain is.
    const juce::ScopedLock scopedLock (lock);
    fading = true;
    fadingOut = true;
    silent = false;
    fadeTarget = 0.0;
    silenceCounter = 0;
}

double CorvessaEffect::Core::runFadeStep (double glideFactor, double sampleRateRatio)
{
    // Glide towards the target.
    fadeGain -= (fadeGain - fadeTarget) * glideFactor + antiDenormal;

    // Faded out: switch presets while silent and hold the silence.
    if (fadeGain < fadeOutEndGain && fadingOut)
    {
        fadeTarget = 0.0;
        fadeGain = 0.0;
        fadingOut = false;
        silent = true;
        // At least one sample: below 11.025 Hz the scaled count truncates to
        // 0, and a silence that never counts down never fades back in.
        silenceCounter = std::max (1, (int) (sampleRateRatio * silenceSamplesAt44100));
        if (presetManager != nullptr)
            presetManager->applyCurrentPreset();
    }

    // Count the silence down (from this very sample on), then fade in.
    if (silenceCounter > 0 && silent)
    {
        if (--silenceCounter == 0)
        {
            fadeTarget = 1.0;
            silent = false;
            fadingIn = true;
        }
    }

    // Faded in: done.
    if (fadeGain > fadeInEndGain && fadingIn)
    {
        fading = false;
        fadingIn = false;
        silent = false;
        fadeTarget = 1.0;
        fadeGain = 1.0;
    }

    return fadeGain;
}
