#pragma once

#include "CorvessaEffect.h"

/** The product: names Halvenor, declares its 20 host parameters, creates
    the reverb core, shows parameter texts in the engine's units and keeps
    "Decay Time" equal to the engine's decay estimate. */
class Halvenor : public CorvessaEffect
{
public:
    /** The start-up's factory; null when the processor cannot be made. */
    static Halvenor* createProcessor();

    Halvenor() = default;
    /** Writes the user settings first, while every layer is still intact. */
    ~Halvenor() override;

    juce::String getPluginName() const override { return "Halvenor"; }
    juce::String getPluginShortName() const override { return "HV"; }
    int getNumHostParameters() const override { return numHostParameters; }
    /** The product's editor. */
    std::unique_ptr<juce::Component> createPluginEditor() override;
    /** The product editor's size, from its skin. */
    juce::Point<int> getInitialEditorSize() const override;
    std::unique_ptr<Core> createCore() override;
    bool hasQualitySetting() const override { return true; }
    bool qualityChangeNeedsRestart() const override { return false; }

    /** The engine's current settings in units; any thread. */
    juce::String getParameterDisplayText (int parameterIndex) override;
    /** Engine update first, then the decay-time copy; any thread. */
    void parameterChanged (Parameter* parameter) override;

    // SoftwareDesignation
    juce::String getProductName() const override { return "Halvenor"; }
    juce::String getSubtitle() const override;
    juce::String getVersion() const override { return "1.3.1"; }
    juce::String getProductUrl() const override;
    juce::String getYear() const override;
    juce::String getBuildDate() const override { return "2012-02-09"; }
    juce::String getBuildNumber() const override;
    juce::String getFormat() const override { return "VST"; }
    juce::String getPlatform() const override { return "64bit"; }

    static constexpr int numHostParameters = 20;
    static constexpr int decayTimeIndex = 21;

    /** Number with one decimal, half away from zero, "%.9g" from 1e20 up. */
    static juce::String formatOneDecimal (double value);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Halvenor)
};
