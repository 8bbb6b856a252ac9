#include "HalvenorCore.h"
#include "Halvenor.h"

#include <gtest/gtest.h>

namespace
{
/** One product instance, set up and initialised as the start-up does it,
    with its settings file in a fresh folder. */
class HalvenorTest : public ::testing::Test
{
protected:
    HalvenorTest()
    {
        folder = juce::File::createTempFile ("halvenor-product");
        folder.createDirectory();
        product.reset (Halvenor::createProcessor());
        product->setUp (folder);
        product->initialise();
        product->publishInitialValues();
        // Built later, as the first editor window does.
        product->createEditorComponent();
    }

    ~HalvenorTest() override
    {
        product.reset();
        folder.deleteRecursively();
    }

    void set (int index, float normalised) { product->getParameterManager().setNormalisedValue (index, normalised); }
    juce::String text (int slot) { return product->getParameterText (slot); }

    /** Sets every host parameter to the parameter table's default. */
    void setTableDefaults()
    {
        const float defaults[] = { 0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f,
                                   0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.2f, 0.0f, 0.0f, 0.5f, 0.5f };
        for (int i = 0; i < 20; ++i)
            set (i, defaults[i]);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::File folder;
    std::unique_ptr<Halvenor> product;
};
} // namespace

TEST (HalvenorFormat, OneDecimalRoundsHalfAwayFromZero)
{
    const struct { double value; const char* text; } cases[] = {
        { 0.0, "0.0" },    { -0.04, "-0.0" }, { 0.25, "0.3" },      { -0.25, "-0.3" },
        { 12.04, "12.0" }, { 16600.0, "16600.0" }, { 1234567.891, "1234567.9" },
        { 1e20, "1e+20" }, { -3e25, "-3e+25" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Halvenor::formatOneDecimal (c.value), c.text) << c.value;
}

TEST_F (HalvenorTest, IdentityAnswers)
{
    EXPECT_EQ (product->getName(), "Halvenor");
    EXPECT_EQ (product->getPluginShortName(), "HV");
    EXPECT_EQ (product->getNumParameters(), 20);
    EXPECT_EQ (product->getVersion(), "1.3.1");
    EXPECT_EQ (product->getBuildNumber(), "311.1304");
    EXPECT_EQ (product->getBuildDate(), "2012-02-09");
    EXPECT_EQ (product->getFormat(), "VST");
    EXPECT_EQ (product->getPlatform(), "64bit");
    EXPECT_NE (product->core, nullptr);
}

TEST_F (HalvenorTest, TableDefaultsReadInUnits)
{
    setTableDefaults();
    EXPECT_EQ (text (14), "50/50% (Early/Late)");
    EXPECT_EQ (text (18), "50/50% (Dry/Wet)");
    EXPECT_EQ (text (17), "0.0dB");
    EXPECT_EQ (text (19), "0.0dB");
    EXPECT_EQ (text (16), "0.0ms (0.0m)");
    EXPECT_EQ (text (15), "20.0%");
}

TEST_F (HalvenorTest, OutputVolumeEnds)
{
    set (19, 1.0f);
    EXPECT_EQ (text (19), "+12.0dB");
    set (19, 0.0f);
    EXPECT_EQ (text (19), "-Inf.");
}

TEST_F (HalvenorTest, SlotsBeyondTheHostsAreEmptyButTheRegistryStillTexts)
{
    EXPECT_TRUE (text (20).isEmpty());
    EXPECT_TRUE (text (21).isEmpty());
    EXPECT_EQ (product->getParameterManager().getText (20), "0.000000000");
}

TEST_F (HalvenorTest, DecayTimeFollowsTheParametersThatChangeTheEstimate)
{
    auto& manager = product->getParameterManager();
    auto& engine = static_cast<HalvenorCore&> (*product->core).getEngine();

    set (8, 0.9f); // "Late Feedback"
    const float afterFeedback = manager.getValue (Halvenor::decayTimeIndex);
    EXPECT_GT (afterFeedback, 0.0f);
    EXPECT_FLOAT_EQ (afterFeedback, (float) engine.getDecayEstimateSeconds());

    set (12, 0.1f); // "Late EQ Gain" leaves the estimate alone
    EXPECT_FLOAT_EQ (manager.getValue (Halvenor::decayTimeIndex), afterFeedback);

    set (8, 0.1f);
    EXPECT_LT (manager.getValue (Halvenor::decayTimeIndex), afterFeedback);
}

TEST_F (HalvenorTest, DestroyingWritesTheSettingsFile)
{
    const auto settings = folder.getChildFile ("Halvenor.ini");
    EXPECT_FALSE (settings.exists());
    product.reset();
    ASSERT_TRUE (settings.existsAsFile());
    const auto xml = juce::parseXML (settings);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("UserSettings"));
    EXPECT_EQ (xml->getStringAttribute ("application"), "Halvenor");
}
