/*
 * Checks the factory presets as the test product lists them by group, leaving out the "Not used"
 * group, against the expected names, slots, value ranges and twin pairs. It then compares them
 * with the markdown table and with noise rendered through the reverb engine. makeEngine sets an
 * engine up from one preset's twenty values. renderNoiseBursts plays a fixed noise pattern through
 * that engine and measures the peak and the RMS of half-second windows. readPresetTable turns the
 * table's rows into figures keyed by preset name, and the fixture's find looks up the matching
 * preset.
 */
#include "TestProduct.h"

#include "ReverbEngine.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

// The embedded factory bank as the plug-in loads it, and the character that
// presets/factory/PRESETS.md claims for each preset, checked through the engine.

namespace
{
// Each preset holds 20 values. Wet gain, fx and volume are the ids that Dry/Wet presets may set
// differently from their Wet twins.
constexpr int numValues = 20;
constexpr int wetGainId = 17, fxId = 18, volumeId = 19;
// Sets the engine's sample rate, and converts every time span in the rendering into samples.
constexpr double rate = 44100.0;

// Expected names of slots 0..22, in order.
const char* const dryWetNames[] = {
    "Cristal Cave [d/w]", "Lead Tail [d/w]", "Piano Hall [d/w]", "Concert hall [d/w]", "Mutiny on Bounty [d/w]",
    "Hard Walls [d/w]", "Dark Room [d/w]", "ElPiano Ballad [d/w]", "Small Space [d/w]",
    "Smooth Piano Ballad [d/w]", "Aural Hall [d/w]", "Half Empty Hall [d/w]", "Metal Walls [d/w]",
    "Nice Mixing Space [d/w]", "Room Number 303 [d/w]", "Big Tunnel [d/w]", "Fairly Tale [d/w]", "Radius [d/w]",
    "Auditorium [d/w]", "Bent Wall [d/w]", "Sunken Piano [d/w]", "Empty Club [d/w]", "Just Another Space [d/w]",
};

// Expected names of slots 23..46, in order; 23 + 24 gives the 47 presets checked.
const char* const wetNames[] = {
    "Mutiny on Bounty", "Far Away", "Concert hall", "Ambient Lament", "Piano Hall", "Lead Tail", "Cristal Cave",
    "Hard Walls", "Ambience", "Dark Room", "ElPiano Ballad", "The Thing", "Small Space", "Smooth Piano Ballad",
    "Aural Hall", "Half Empty Hall", "Medium Sized Cave", "Werid Resonances", "Space Drones", "Metal Walls",
    "Nice Mixing Space", "Room Number 303", "Studio In False Mirror", "Big Tunnel",
};

struct BankPreset
{
    juce::String group, name;
    std::array<float, numValues> values {};
};

// The engine set up with a preset the way the processor prepares its core.
std::unique_ptr<ReverbEngine> makeEngine (const BankPreset& preset)
{
    auto engine = std::make_unique<ReverbEngine>();
    // Every value goes in before presetApplied, and the sample rate is set only after the reset.
    for (int id = 0; id < numValues; ++id)
        engine->parameterChanged (id, preset.values[(size_t) id]);
    engine->presetApplied();
    engine->reset();
    engine->setSampleRate (rate);
    return engine;
}

struct Response
{
    double peak = 0.0;
    // -400 dB stands for a window with no energy at all.
    double loudestDb = -400.0; // RMS of the loudest half second, both channels
    double endDb = -400.0;     // RMS of the last half second
};

double rmsDb (const std::vector<float>& left, const std::vector<float>& right, size_t first, size_t length)
{
    double energy = 0.0;
    for (size_t n = first; n < first + length; ++n)
        energy += (double) left[n] * left[n] + (double) right[n] * right[n];
    return energy > 0.0 ? 10.0 * std::log10 (energy / (double) (2 * length)) : -400.0;
}

// Three 0.1 s bursts of half-scale noise, 0.5 s apart, then silence for
// tailSeconds: a loud source that stops. Mono runs the engine's one-channel
// path, whose single tank feeds itself.
Response renderNoiseBursts (ReverbEngine& engine, double tailSeconds, bool stereo = true)
{
    // 22050 samples at 44.1 kHz.
    const auto half = (size_t) (rate / 2);
    // Bursts start at 0, 0.5 s and 1.0 s, and the tail follows the 1.5 s they take up.
    const auto length = 3 * half + (size_t) (tailSeconds * rate);
    std::vector<float> left (length, 0.0f), right (length, 0.0f);
    // A fixed seed feeds every preset and every run the same noise.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    for (size_t burst = 0; burst < 3; ++burst)
        for (size_t n = burst * half; n < burst * half + (size_t) (rate / 10); ++n)
        {
            left[n] = noise (random);
            right[n] = noise (random);
        }

    // Blocks of 512 samples, processed in place, with a shorter last block.
    for (size_t start = 0; start < length; start += 512)
    {
        const int count = (int) std::min<size_t> (512, length - start);
        if (stereo)
            engine.processStereo (left.data() + start, right.data() + start, count);
        else
            engine.processMono (left.data() + start, count);
    }
    // The mono path fills only the left channel; copying it lets the stereo measurements below
    // apply unchanged.
    if (! stereo)
        right = left;

    Response response;
    for (size_t n = 0; n < length; ++n)
        response.peak = std::max ({ response.peak, (double) std::abs (left[n]), (double) std::abs (right[n]) });
    // Half-second windows step by a quarter window (5512 samples) over the first 2 s. Every tail
    // here is at least 1 s, so the signal lasts at least 2.5 s and the last window stays inside
    // it.
    for (size_t first = 0; first + half <= 4 * half; first += half / 4)
        response.loudestDb = std::max (response.loudestDb, rmsDb (left, right, first, half));
    // The final half second shows how much of the tail is still ringing.
    response.endDb = rmsDb (left, right, length - half, half);
    return response;
}

// One row of the table in PRESETS.md.
struct TableRow
{
    double decayLow = 0, decayHigh = 0, decayEstimate = 0, predelayMs = 0, lateCutoffHz = 0;
    int dryWetPercent = 0;
};

std::map<juce::String, TableRow> readPresetTable()
{
    const auto file = juce::File (HALVENOR_SOURCE_FOLDER).getChildFile ("presets/factory/PRESETS.md");

    juce::StringArray lines;
    file.readLines (lines);
    std::map<juce::String, TableRow> rows;
    for (const auto& line : lines)
    {
        if (! line.startsWith ("|") || line.startsWith ("|---"))
            continue;
        juce::StringArray cells;
        // Keeps the text between the first and last '|', so the empty outer cells are dropped
        // before the line is split into cells.
        cells.addTokens (line.substring (1, line.lastIndexOfChar ('|')), "|", "");
        cells.trim();
        // Only data rows with exactly ten cells count; the header row, whose first cell reads
        // "preset", is skipped.
        if (cells.size() != 10 || cells[0] == "preset")
            continue;
        TableRow row;
        // The decay cell is a range such as "1.2-1.8", split at its first '-' into 1.2 and 1.8.
        row.decayLow = cells[2].upToFirstOccurrenceOf ("-", false, false).getDoubleValue();
        row.decayHigh = cells[2].fromFirstOccurrenceOf ("-", false, false).getDoubleValue();
        row.decayEstimate = cells[3].getDoubleValue();
        row.predelayMs = cells[5].getDoubleValue();
        row.lateCutoffHz = cells[6].getDoubleValue();
        row.dryWetPercent = cells[9].getIntValue();
        // A repeated name overwrites the earlier row, which leaves fewer rows than presets.
        rows[cells[0]] = row;
    }
    return rows;
}

class FactoryBankTest : public PresetFixture
{
protected:
    void SetUp() override
    {
        product = makeProduct();
        for (int g = 0; g < product->getNumGroups(); ++g)
            for (int position = 0; position < product->getNumPresetsInGroup (g); ++position)
            {
                // Turns a position within a group into the preset's slot in the whole bank.
                const int index = product->getPresetIndex (g, position);
                BankPreset preset { product->getGroupName (g), product->getPresetName (index) };
                for (int id = 0; id < numValues; ++id)
                    preset.values[(size_t) id] = product->getPreset (index)->getValue (id);
                // Presets in the "Not used" group are not part of the factory bank.
                if (preset.group != "Not used")
                    presets.push_back (preset);
            }
    }

    // Returns the first preset with this name, or nullptr if none has it.
    const BankPreset* find (const juce::String& name) const
    {
        for (const auto& preset : presets)
            if (preset.name == name)
                return &preset;
        return nullptr;
    }

    std::unique_ptr<TestProduct> product;
    std::vector<BankPreset> presets;
};
} // namespace

//==============================================================================
// Group sizes, the first and last names and the two reference rows are pinned
// by PresetFilesTest; here every name, slot and value.
TEST_F (FactoryBankTest, EveryListedPresetSitsInItsSlotWithValuesInRange)
{
    ASSERT_EQ (presets.size(), 47u);
    for (size_t i = 0; i < presets.size(); ++i)
    {
        const auto& preset = presets[i];
        // The first 23 slots belong to the Dry/Wet group.
        const bool dryWet = i < 23;
        SCOPED_TRACE ("slot " + std::to_string (i));
        EXPECT_EQ (preset.name, dryWet ? dryWetNames[i] : wetNames[i - 23]);
        EXPECT_EQ (preset.group, dryWet ? "Dry/Wet" : "Wet");
        for (float value : preset.values)
        {
            EXPECT_GE (value, 0.0f);
            EXPECT_LE (value, 1.0f);
        }
        // Dry/Wet presets keep some dry signal with an fx value below 1; Wet presets are fully wet
        // at exactly 1.
        if (dryWet)
            EXPECT_LT (preset.values[fxId], 1.0f);
        else
            EXPECT_EQ (preset.values[fxId], 1.0f);
    }
}

TEST_F (FactoryBankTest, DryWetPresetsShareTheirWetTwinsVoicingWithNoMoreWetGain)
{
    int twins = 0;
    for (const auto& preset : presets)
    {
        if (preset.group != "Dry/Wet")
            continue;
        // Removing the six characters of " [d/w]" turns "Lead Tail [d/w]" into "Lead Tail", its
        // Wet twin.
        const auto* wet = find (preset.name.dropLastCharacters (6));
        // Dry/Wet presets without a Wet namesake are skipped; 16 of the 23 have one.
        if (wet == nullptr)
            continue;
        ++twins;
        SCOPED_TRACE (preset.name);
        for (int id = 0; id < numValues; ++id)
            if (id != wetGainId && id != fxId && id != volumeId)
                EXPECT_EQ (preset.values[(size_t) id], wet->values[(size_t) id]) << "value " << id;
        EXPECT_LE (preset.values[wetGainId], wet->values[wetGainId]);
    }
    EXPECT_EQ (twins, 16);
}

TEST_F (FactoryBankTest, TableDescribesEachPresetAsTheEngineSetsItUp)
{
    const auto table = readPresetTable();
    ASSERT_EQ (table.size(), presets.size()) << "PRESETS.md lists every factory preset once";

    for (const auto& preset : presets)
    {
        SCOPED_TRACE (preset.name);
        const auto row = table.find (preset.name);
        ASSERT_NE (row, table.end());
        const auto engine = makeEngine (preset);
        // The engine's own estimate must fall within the table's range and match its rounded
        // figure.
        const double decay = engine->getDecayEstimateSeconds();

        EXPECT_GE (decay, row->second.decayLow);
        EXPECT_LE (decay, row->second.decayHigh);
        // The table's figures are rounded to its last digit.
        EXPECT_NEAR (decay, row->second.decayEstimate, 0.0051);
        EXPECT_NEAR (engine->getPredelaySeconds() * 1000.0, row->second.predelayMs, 0.051);
        EXPECT_NEAR (engine->getLateAttenuationHz(), row->second.lateCutoffHz, 0.51);
        // The fx target as a whole percentage: 0.35 gives 35.
        EXPECT_EQ ((int) std::lround (engine->getFxTarget() * 100.0), row->second.dryWetPercent);
    }
}

TEST_F (FactoryBankTest, NoPresetClipsOrRingsOnAndWetPresetsMatchInLevel)
{
    const auto* reference = find ("Mutiny on Bounty");
    ASSERT_NE (reference, nullptr);
    // The level all Wet presets must match, from the default grade in stereo, with a 1 s tail.
    const double referenceDb = renderNoiseBursts (*makeEngine (*reference), 1.0).loudestDb;

    // The levels are matched at the default grade (linear reads); the sinc
    // grades keep more highs in every pass, so they come out brighter and
    // louder, but still short of clipping.
    const struct { int grade; bool stereo; double peakDb; } cases[] = {
        { 0, true, -3.0 }, { 0, false, -3.0 }, { 3, true, -0.5 }, { 3, false, -0.5 },
    };
    for (const auto& c : cases)
        for (const auto& preset : presets)
        {
            SCOPED_TRACE (preset.name + (c.stereo ? ", stereo" : ", mono") + ", grade " + std::to_string (c.grade));
            auto engine = makeEngine (preset);
            engine->setQuality (c.grade);
            // Well past the estimate: long feedback rings longer than it says.
            const auto response = renderNoiseBursts (*engine, 4.0 * engine->getDecayEstimateSeconds() + 1.0, c.stereo);

            // -3 dB allows peaks up to about 0.708 and -0.5 dB up to about 0.944.
            EXPECT_LT (response.peak, std::pow (10.0, c.peakDb / 20.0));
            // By the final half second, the tail must have fallen more than 60 dB below the
            // loudest window.
            EXPECT_LT (response.endDb, response.loudestDb - 60.0);
            // Only Wet presets at the default grade in stereo are compared with the reference,
            // within 3 dB.
            if (c.grade == 0 && c.stereo && preset.group == "Wet")
                EXPECT_NEAR (response.loudestDb, referenceDb, 3.0);
        }
}
