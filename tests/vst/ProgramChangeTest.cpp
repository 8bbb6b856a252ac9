// A MIDI program change sent through the command-line host while it renders
// selects and applies that preset of the plug-in's bank, and the saved state
// carries it as the current preset.

#include "HostToolRunner.h"
#include "VstTestSupport.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

using namespace vsttest;

namespace
{
using Values = std::map<std::string, float>;

/** The tables vsthost prints for --params and --params-after, in order:
    name to value. */
std::vector<Values> parameterTables (const std::string& output)
{
    std::vector<Values> tables;
    std::istringstream lines (output);
    std::string line;
    while (std::getline (lines, line))
    {
        if (line == "index\tname\tlabel\tdisplay\tvalue")
        {
            tables.emplace_back();
            continue;
        }
        std::vector<std::string> fields;
        std::istringstream row (line);
        for (std::string field; std::getline (row, field, '\t');)
            fields.push_back (field);
        if (! tables.empty() && fields.size() == 5)
            tables.back()[fields[1]] = std::stof (fields[4]);
    }
    return tables;
}

Values paramsOf (const juce::XmlElement& element)
{
    Values values;
    for (auto* param : element.getChildWithTagNameIterator ("param"))
        values[param->getStringAttribute ("name").toStdString()] = (float) param->getDoubleAttribute ("value");
    return values;
}

/** The presets of the state's bank in slot order (groups in document order). */
std::vector<Values> bankOf (const juce::XmlElement& presetsState)
{
    std::vector<Values> presets;
    if (auto* bank = presetsState.getChildByName ("PresetBank"))
        for (auto* group : bank->getChildWithTagNameIterator ("PresetGroup"))
            for (auto* preset : group->getChildWithTagNameIterator ("Preset"))
                presets.push_back (paramsOf (*preset));
    return presets;
}

std::vector<std::uint8_t> readFile (const std::string& path)
{
    std::ifstream file (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (file), std::istreambuf_iterator<char>() };
}
} // namespace

TEST (HostToolProgramChange, SelectsAndAppliesThePresetOfTheBank)
{
    struct Case
    {
        const char* status; // any MIDI channel
        int offset;         // sample of the event in the rendered signal
        int blockSize;
    };
    const Case cases[] = {
        { "0xC0", 1000, 256 }, // inside the fourth block
        { "0xCF", 512, 256 },  // on a block boundary, channel 16
        { "0xC3", 0, 100 },    // the very first sample
    };
    const int program = 5;

    PrivateModule module { "program-change" };
    ASSERT_TRUE (module.copied) << productModulePath();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.status) + " at " + std::to_string (c.offset) + ", blocks of " + std::to_string (c.blockSize));
        const auto midiFile = module.file ("events.txt");
        const auto chunkFile = module.file ("state.bin");
        std::ofstream (midiFile) << c.offset << " " << c.status << " " << program << "\n";

        const auto run = runHostTool ("--params --params-after --midi '" + midiFile + "' --generate pluck --length 0.1 --rate 48000 --block "
                                      + std::to_string (c.blockSize) + " --save-chunk '" + chunkFile + "' '" + module.path + "'");
        const auto& output = run.output;
        ASSERT_EQ (run.status, 0) << output;

        const auto text = blobText (readFile (chunkFile));
        const auto state = juce::parseXML (juce::String (text));
        ASSERT_NE (state, nullptr) << text.substr (0, 200);
        auto* presetsState = state->getChildByName ("PresetsState");
        auto* parametersState = state->getChildByName ("ParametersState");
        ASSERT_NE (presetsState, nullptr);
        ASSERT_NE (parametersState, nullptr);

        const auto bank = bankOf (*presetsState);
        ASSERT_GT (bank.size(), (size_t) program);
        const auto& stored = bank[(size_t) program];
        ASSERT_EQ (stored.size(), 20u);

        EXPECT_EQ (presetsState->getStringAttribute ("currentPreset"), juce::String (program));

        // Before the render the plug-in sounds with preset 0; preset 5 must
        // differ from it, or an ignored program change would pass unseen.
        const auto tables = parameterTables (output);
        ASSERT_EQ (tables.size(), 2u) << output;
        int differing = 0;
        for (const auto& [name, value] : stored)
            differing += std::abs (tables[0].at (name) - value) > 1.0e-3f ? 1 : 0;
        ASSERT_GE (differing, 5) << "preset " << program << " is too close to preset 0 to show a change";

        // The live values in the saved state, and the host's view of the
        // parameters after the render.
        const auto live = paramsOf (*parametersState);
        ASSERT_EQ (live.size(), 20u);
        for (const auto& [name, value] : stored)
        {
            SCOPED_TRACE (name);
            ASSERT_EQ (live.count (name), 1u);
            EXPECT_FLOAT_EQ (live.at (name), value);
            ASSERT_EQ (tables[1].count (name), 1u);
            // vsthost prints six significant digits.
            EXPECT_NEAR (tables[1].at (name), value, 1.0e-6f);
        }
    }
}
