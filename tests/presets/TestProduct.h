#pragma once

#include "BasePluginOldStyle.h"

#include <gtest/gtest.h>

/** The smallest product on the preset layer: the name and slot count of
    this plug-in, nothing else. */
class TestProduct : public BasePluginOldStyle
{
public:
    juce::String getPluginName() const override { return "Halvenor"; }
    juce::String getPluginShortName() const override { return "HV"; }
    int getNumHostParameters() const override { return 20; }

    juce::String getSubtitle() const override { return {}; }
    juce::String getVersion() const override { return {}; }
    juce::String getProductUrl() const override { return {}; }
    juce::String getYear() const override { return {}; }
    juce::String getBuildDate() const override { return {}; }
    juce::String getFormat() const override { return {}; }
};

/** Counts synchronous calls of one parameter. */
struct CountingListener : Parameter::Listener
{
    void parameterChanged (Parameter*) override { ++calls; }
    int calls = 0;
};

/** A fixture whose products keep their settings files in a fresh folder. */
class PresetFixture : public ::testing::Test
{
protected:
    PresetFixture()
    {
        folder = juce::File::createTempFile ("halvenor-presets");
        folder.createDirectory();
    }

    ~PresetFixture() override { folder.deleteRecursively(); }

    /** Set up and initialised like the start-up does it. */
    std::unique_ptr<TestProduct> makeProduct()
    {
        auto product = std::make_unique<TestProduct>();
        product->setUp (folder);
        product->initialise();
        return product;
    }

    static float valueOf (BasePluginOldStyle& product, int id)
    {
        return product.getParameterManager().getNormalisedValue (id);
    }

    static void setValue (BasePluginOldStyle& product, int id, float value)
    {
        product.getParameterManager().setNormalisedValue (id, value);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    juce::File folder;
};
