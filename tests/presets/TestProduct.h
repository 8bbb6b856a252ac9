/*
 * Provides a minimal concrete product on the preset layer, plus a gtest fixture and comparison
 * helpers for the preset tests. PresetFixture gives each test a fresh temporary folder, and
 * makeProduct sets every product up on that folder before initialising it, so settings and bank
 * files a test writes there beforehand are in place at start-up. BankSnapshot flattens the bank
 * name, current preset, groups and every preset's twenty values into strings, so that whole banks
 * compare with one ==. operator<< prints a short summary when such a comparison fails, and
 * liveValues reads the same twenty ids from the parameter manager to compare current settings.
 */
#pragma once

#include "BasePluginOldStyle.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

/** The smallest product on the preset layer: the name and slot count of
    this plug-in, nothing else. */
class TestProduct : public BasePluginOldStyle
{
public:
    juce::String getPluginName() const override { return "Halvenor"; }
    juce::String getPluginShortName() const override { return "HV"; }
    /* Twenty matches the fixed 0..19 loops in BankSnapshot and liveValues and the twenty values
       the tests read from preset files, so changing it means changing those loops too. */
    int getNumHostParameters() const override { return 20; }

    /* Empty strings are enough to satisfy the remaining abstract overrides. */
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
    /* Counts every call whatever the pointer, so the count belongs to one parameter only if the
       listener is attached to one. */
    void parameterChanged (Parameter*) override { ++calls; }
    int calls = 0;
};

/** A fixture whose products keep their settings files in a fresh folder. */
class PresetFixture : public ::testing::Test
{
protected:
    PresetFixture()
    {
        /* createTempFile yields a path that does not exist yet, which is then made a directory;
           the destructor deletes it recursively, so no test sees another's files. */
        folder = juce::File::createTempFile ("halvenor-presets");
        folder.createDirectory();
    }

    ~PresetFixture() override { folder.deleteRecursively(); }

    /** Set up and initialised like the start-up does it. */
    std::unique_ptr<TestProduct> makeProduct()
    {
        auto product = std::make_unique<TestProduct>();
        /* The folder is handed over before initialise, which is the order start-up uses, so
           settings written into it beforehand can take effect. */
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

    /* Declared as a member, it is constructed before the constructor body runs and destroyed after
       the destructor body, keeping JUCE initialised for the fixture's whole life. */
    juce::ScopedJuceInitialiser_GUI gui;
    juce::File folder;
};

/** Everything the bank holds, for before/after comparisons. */
struct BankSnapshot
{
    explicit BankSnapshot (const BasePluginOldStyle& product)
        : bankName (product.getBankName()), currentPreset (product.getCurrentPreset())
    {
        for (int g = 0; g < product.getNumGroups(); ++g)
            groups.push_back (product.getGroupName (g) + " (" + juce::String (product.getNumPresetsInGroup (g)) + ")");

        for (int i = 0; i < product.getNumPresets(); ++i)
        {
            juce::String preset = product.getPresetName (i);
            for (int id = 0; id < 20; ++id)
                preset << " " << juce::String (product.getPreset (i)->getValue (id), 9);
            presets.push_back (preset);
        }
    }

    bool operator== (const BankSnapshot& other) const
    {
        return bankName == other.bankName && currentPreset == other.currentPreset && groups == other.groups
            && presets == other.presets;
    }

    juce::String bankName;
    int currentPreset;
    std::vector<juce::String> groups;
    std::vector<juce::String> presets;
};

inline std::ostream& operator<< (std::ostream& out, const BankSnapshot& snapshot)
{
    out << snapshot.bankName << ", current " << snapshot.currentPreset << ", groups";
    for (const auto& group : snapshot.groups)
        out << " [" << group << "]";
    /* Only the first preset is printed, to keep failure messages short; an empty bank prints
       nothing after the label. */
    return out << ", first preset " << (snapshot.presets.empty() ? juce::String() : snapshot.presets.front());
}

/** The live normalised values of the twenty presetable parameters. */
inline std::vector<float> liveValues (BasePluginOldStyle& product)
{
    std::vector<float> values;
    for (int id = 0; id < 20; ++id)
        values.push_back (product.getParameterManager().getNormalisedValue (id));
    return values;
}
