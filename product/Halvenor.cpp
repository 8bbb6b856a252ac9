/*
 * Ties the reverb product to its framework base by creating the core that holds the engine and
 * creating the editor. It turns the engine's stored settings into display text. After each change
 * to a parameter that feeds the decay estimate, it copies that estimate into the parameter at
 * decayTimeIndex. Display text and the estimate are both read under the effect lock, the lock the
 * core's parameter and preset updates run under.
 */
#include "Halvenor.h"

#include "HalvenorCore.h"
#include "HalvenorEditor.h"

#include <cmath>
#include <cstdio>

namespace
{
// Seconds to metres at the speed of sound.
constexpr double metresPerSecond = 340.3;

juce::String percentPair (double target, const char* roles)
{
    // Rounds half up to a whole percent and puts the complement first: a target of 0.25 shows
    // "75/25% (Early/Late)" and 0.333 gives 33.8, floored to 33, showing "67/33%".
    const int p = (int) std::floor (target * 100.0 + 0.5);
    return juce::String (100 - p) + "/" + juce::String (p) + "% (" + roles + ")";
}

bool changesDecayEstimate (int index)
{
    // These are the indices whose display cases read early span, early diffusion, late length,
    // late diffusion, feedback, the early/late fader and predelay.
    switch (index)
    {
        case 0: case 1: case 6: case 7: case 8: case 14: case 16: return true;
        default: return false;
    }
}
} // namespace

Halvenor* Halvenor::createProcessor()
{
    // Allocation failure returns null instead of throwing.
    return new (std::nothrow) Halvenor();
}

Halvenor::~Halvenor()
{
    saveSettings();
}

std::unique_ptr<CorvessaEffect::Core> Halvenor::createCore()
{
    return std::make_unique<HalvenorCore> (this);
}

std::unique_ptr<juce::Component> Halvenor::createPluginEditor()
{
    return std::make_unique<HalvenorEditor> (this);
}

juce::Point<int> Halvenor::getInitialEditorSize() const
{
    return HalvenorEditor::getExpectedSize();
}

juce::String Halvenor::formatOneDecimal (double value)
{
    char text[64];
    if (std::abs (value) >= 1e20)
    {
        // Very large magnitudes keep short text here, since "%.1f" would write every integer
        // digit.
        std::snprintf (text, sizeof (text), "%.9g", value);
        return text;
    }
    // Round in decimal first so that halves go away from zero and -0.04
    // keeps its sign ("-0.0").
    const double rounded = std::round (value * 10.0) / 10.0;
    std::snprintf (text, sizeof (text), "%.1f", rounded);
    return text;
}

juce::String Halvenor::getParameterDisplayText (int parameterIndex)
{
    // With no core yet, or an index beyond the host parameters, the base class text is used.
    if (core == nullptr || parameterIndex < 0 || parameterIndex >= numHostParameters)
        return CorvessaEffect::getParameterDisplayText (parameterIndex);

    // Held while reading so the engine's values are not changed mid-read by parameter or preset
    // updates on another thread.
    const juce::ScopedLock effect (getEffectLock());
    const auto& engine = static_cast<HalvenorCore&> (*core).getEngine();
    const auto one = [] (double value, const char* unit) { return formatOneDecimal (value) + unit; };

    switch (parameterIndex)
    {
        // Seconds times 340.3 give metres: an early span of 0.05 s shows "17.0m".
        case 0:  return one (engine.getEarlySpanSeconds() * metresPerSecond, "m");
        case 1:  return one (engine.getEarlyDiffusion() * 100.0, "%");
        case 2:  return one (engine.getEarlyAttenuationHz(), "Hz");
        case 3:  return one (engine.getEarlyEqFrequencyHz(), "Hz");
        case 4:  return one (engine.getEarlyEqGainDb(), "dB");
        case 5:  return one (engine.getEarlyEqBandwidthOctaves(), "Oct.");
        case 6:  return one (engine.getLateLengthSeconds() * metresPerSecond, "m");
        case 7:  return one (engine.getLateDiffusion() * 100.0, "%");
        case 8:  return one (engine.getFeedback() * 100.0, "%");
        case 9:  return one (engine.getLateAttenuationHz(), "Hz");
        case 10: return one (engine.getBassCutHz(), "Hz");
        case 11: return one (engine.getLateEqFrequencyHz(), "Hz");
        case 12: return one (engine.getLateEqGainDb(), "dB");
        case 13: return one (engine.getLateEqBandwidthOctaves(), "Oct.");
        case 14: return percentPair (engine.getXFaderTarget(), "Early/Late");
        case 15: return one (engine.getModulation() * 100.0, "%");
        case 16:
        {
            const double predelay = engine.getPredelaySeconds();
            // A predelay of 0.02 s shows "20.0ms (6.8m)".
            return one (predelay * 1000.0, "ms (") + one (predelay * metresPerSecond, "m)");
        }
        case 17:
        {
            const double target = engine.getWetGainTarget();
            // Linear gain becomes decibels, so a target of 0.5 shows "-6.0dB"; zero or less, where
            // log10 has no value, shows a fixed "-320.0dB".
            return target <= 0.0 ? juce::String ("-320.0dB") : one (20.0 * std::log10 (target), "dB");
        }
        case 18: return percentPair (engine.getFxTarget(), "Dry/Wet");
        case 19:
        {
            const double target = engine.getOutputGainTarget();
            const double decibels = target > 0.0 ? 20.0 * std::log10 (target) : -320.0;
            // Zero, negative and gains so small they reach -320 dB all show "-Inf."; a plus sign
            // appears only above 0.01 dB, so a target of 2 shows "+6.0dB" while 0.001 dB shows
            // "0.0dB".
            if (decibels <= -320.0)
                return "-Inf.";
            return juce::String (decibels > 0.01 ? "+" : "") + one (decibels, "dB");
        }
        default: break;
    }
    return CorvessaEffect::getParameterDisplayText (parameterIndex);
}

void Halvenor::parameterChanged (Parameter* parameter)
{
    // Runs first so the estimate read below already reflects this change.
    CorvessaEffect::parameterChanged (parameter);

    if (parameter == nullptr || ! changesDecayEstimate (parameter->getIndex()))
        return;

    // Stays 0 when no core exists; the lock is released before the value is passed to the
    // parameter manager.
    float decaySeconds = 0.0f;
    {
        const juce::ScopedLock effect (getEffectLock());
        if (core != nullptr)
            decaySeconds = (float) static_cast<HalvenorCore&> (*core).getEngine().getDecayEstimateSeconds();
    }
    getParameterManager().setValue (decayTimeIndex, decaySeconds);
}

juce::String Halvenor::getSubtitle() const
{
    return "Stereo reverb with early reflections and a late tail";
}

juce::String Halvenor::getProductUrl() const
{
    return "https://www.kelvo.com/halvenor";
}

juce::String Halvenor::getYear() const
{
    return "2012";
}

juce::String Halvenor::getBuildNumber() const
{
    return juce::String (311) + "." + juce::String (1304);
}
