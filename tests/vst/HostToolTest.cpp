// The command-line host and its MIDI event files, driven like a user would.

#include "HostToolRunner.h"
#include "VstTestSupport.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include <sys/wait.h>

using namespace vsttest;

namespace
{
// Tests the vsthost command-line tool as a user drives it: its MIDI event text parser directly,
// then whole runs that set, save and load state, reject bad input, and render WAV files. Each run
// goes through runHostTool, and the tests read back its printed output and exit status.
// temporaryPath adds the "vsthost" prefix and the process id to each file name, so parallel runs
// keep their files apart. parametersIn turns a --params table into a map from parameter name to
// display text and value. Files a test writes are removed when it ends.
std::string temporaryPath (const std::string& name)
{
    return vsttest::temporaryPath ("vsthost", name);
}

/** The parameter table vsthost --params prints: name to display and value. */
std::map<std::string, std::pair<std::string, float>> parametersIn (const std::string& output)
{
    // Keyed by name, so two rows with the same name keep only the last.
    std::map<std::string, std::pair<std::string, float>> parameters;
    std::istringstream lines (output);
    std::string line;
    bool inTable = false;
    while (std::getline (lines, line))
    {
        // Only an exact match of the header starts the table. Every line after it is read as a
        // row, so nothing else may follow the table, since std::stof throws on a row without a
        // number.
        if (line == "index\tname\tlabel\tdisplay\tvalue")
        {
            inTable = true;
            continue;
        }
        if (! inTable)
            continue;
        std::istringstream fields (line);
        std::string index, name, label, display, value;
        // The fields come in the header's order, split on tabs: index, name, label, display,
        // value.
        std::getline (fields, index, '\t');
        std::getline (fields, name, '\t');
        std::getline (fields, label, '\t');
        std::getline (fields, display, '\t');
        std::getline (fields, value, '\t');
        parameters[name] = { display, std::stof (value) };
    }
    return parameters;
}
} // namespace

TEST (MidiEventText, ParsesOffsetsAndBytes)
{
    // The text mixes comment lines, a blank line, leading spaces, a trailing # comment, and both
    // hexadecimal and decimal bytes. Only the two event lines count.
    const auto events = vsthost::parseMidiEventText ("# controller, then a program change\n"
                                                     "  64 0xB0 7 100  # volume\n"
                                                     "\n"
                                                     "10 192 5\n");
    ASSERT_EQ (events.size(), 2u);
    // Sorted by offset, whatever the file's order.
    EXPECT_EQ (events[0].sampleOffset, 10);
    EXPECT_EQ (events[0].bytes[0], 0xc0);
    EXPECT_EQ (events[0].bytes[1], 5);
    EXPECT_EQ (events[1].sampleOffset, 64);
    EXPECT_EQ (events[1].bytes[0], 0xb0);
    EXPECT_EQ (events[1].bytes[2], 100);
}

TEST (MidiEventText, RejectsBadLinesWithTheirNumber)
{
    const std::pair<const char*, const char*> cases[] = {
        { "0 0xB0\n", "line 1" },          // too few bytes
        { "0 0xB0 1 2 3\n", "line 1" },    // too many
        { "\n-5 0xB0 1 2\n", "line 2" },   // negative offset
        { "0 0x1B0 1 2\n", "line 1" },     // not a byte
        { "0 0x40 1 2\n", "line 1" },      // no status byte
        { "x 0xB0 1 2\n", "line 1" },      // not a number
        { "0 0xB0 1 2x\n", "line 1" },     // trailing garbage
    };
    for (const auto& [text, where] : cases)
    {
        try
        {
            // This should throw std::runtime_error. If it returns, the text was accepted and the
            // case fails.
            vsthost::parseMidiEventText (text);
            ADD_FAILURE() << "accepted: " << text;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_NE (std::string (error.what()).find (where), std::string::npos) << error.what();
        }
    }
}

TEST (HostTool, SetsSavesAndLoadsState)
{
    const auto chunkFile = temporaryPath ("state.bin");
    const auto set = runHostTool ("--set 'Late Feedback=0.25' --set 17=0.5 --save-chunk '" + chunkFile + "' '" + standInModulePath() + "'");
    ASSERT_EQ (set.status, 0) << set.output;

    const auto loaded = runHostTool ("--load-chunk '" + chunkFile + "' --params '" + standInModulePath() + "'");
    ASSERT_EQ (loaded.status, 0) << loaded.output;
    const auto parameters = parametersIn (loaded.output);
    ASSERT_EQ (parameters.size(), 20u);
    EXPECT_FLOAT_EQ (parameters.at ("Late Feedback").second, 0.25f);
    EXPECT_FLOAT_EQ (parameters.at ("Wet Gain").second, 0.5f);
    std::remove (chunkFile.c_str());
}

TEST (HostTool, RejectsUnknownParametersAndOptions)
{
    EXPECT_NE (runHostTool ("--set 'No Such Thing=0.5' '" + standInModulePath() + "'").status, 0);
    EXPECT_NE (runHostTool ("--set 20=0.5 '" + standInModulePath() + "'").status, 0);
    EXPECT_NE (runHostTool ("--frobnicate '" + standInModulePath() + "'").status, 0);
    EXPECT_NE (runHostTool ("/nonexistent/module.so").status, 0);
}

TEST (HostTool, BadInputEndsWithAMessageAndExitStatus1)
{
    const auto notAModule = temporaryPath ("not-a-module.so");
    const auto notAWav = temporaryPath ("not-a-wav.wav");
    const auto badMidi = temporaryPath ("bad-midi.txt");
    // Each temporary ofstream is flushed and closed at the end of its statement, so the file is
    // complete before any run reads it.
    std::ofstream (notAModule) << "plain text\n";
    std::ofstream (notAWav) << "plain text\n";
    std::ofstream (badMidi) << "0 0xB0 7 127\n10 x\n";
    const std::string plugin = " '" + standInModulePath() + "'";

    const struct
    {
        std::string arguments;
        const char* message;
    } cases[] = {
        { "", "no plug-in given" },
        { "'/nonexistent/module.so'", "cannot load" },
        { "'" + notAModule + "'", "cannot load" },
        { "libm.so.6", "exports neither VSTPluginMain nor main" },
        { "'" + std::string (NULL_ENTRY_SO) + "'", "gave no effect" },
        { "--frobnicate" + plugin, "unknown option --frobnicate" },
        { plugin + " --set", "--set needs a value" },
        { "--set Gain" + plugin, "--set wants NAME_OR_INDEX=VALUE" },
        { "--set 3=loud" + plugin, "bad number for --set" },
        { "--rate nan --generate impulse" + plugin, "bad number for --rate: nan" },
        { "--rate inf --generate impulse" + plugin, "bad number for --rate: inf" },
        { "--rate -44100 --generate impulse" + plugin, "must be positive" },
        { "--block 0 --generate impulse" + plugin, "bad count for --block" },
        { "--block 1e12 --generate impulse" + plugin, "bad count for --block" },
        { "--block 64.5 --generate impulse" + plugin, "bad count for --block" },
        { "--channels 1e12 --generate impulse" + plugin, "bad count for --channels" },
        { "--length 1e300 --generate impulse" + plugin, "--length too long" },
        { "--tail 1e12 --generate impulse" + plugin, "--tail too long" },
        { "--generate hum" + plugin, "unknown signal 'hum'" },
        { "--input /nonexistent.wav" + plugin, "cannot read /nonexistent.wav" },
        { "--input '" + notAWav + "'" + plugin, "cannot read" },
        { "--input '" + notAWav + "' --generate impulse" + plugin, "exclude each other" },
        { "--load-chunk /nonexistent.bin" + plugin, "cannot read /nonexistent.bin" },
        { "--midi '" + badMidi + "' --generate impulse" + plugin, "MIDI events line 2" },
        { "--save-chunk /nonexistent/dir/state.bin" + plugin, "cannot write /nonexistent/dir/state.bin" },
    };
    for (const auto& [arguments, message] : cases)
    {
        const auto run = runHostTool (arguments);
        // WEXITSTATUS means something only after a normal exit. A run ended by a signal is
        // reported as that, not as a wrong status.
        ASSERT_TRUE (WIFEXITED (run.status)) << arguments << ": ended by a signal\n" << run.output;
        EXPECT_EQ (WEXITSTATUS (run.status), 1) << arguments << "\n" << run.output;
        // Using rfind from position 0 tests for a prefix: the output must begin with "vsthost: ".
        EXPECT_EQ (run.output.rfind ("vsthost: ", 0), 0u) << arguments << "\n" << run.output;
        EXPECT_NE (run.output.find (message), std::string::npos) << arguments << "\n" << run.output;
    }
    for (const auto& file : { notAModule, notAWav, badMidi })
        std::remove (file.c_str());
}

TEST (HostTool, RendersGeneratedSignalsIntoWavFiles)
{
    for (const char* signal : { "impulse", "noise", "pluck" })
    {
        const auto wav = temporaryPath (std::string (signal) + ".wav");
        // A length of 0.5 plus a tail of 0.25 is 0.75 s. At 48000 that gives the 36000 frames
        // checked below, which is 360 blocks of 100. --bench adds the two timing lines.
        const auto run = runHostTool (std::string ("--generate ") + signal + " --length 0.5 --tail 0.25 --rate 48000 --block 100 --bench --output '"
                                      + wav + "' '" + standInModulePath() + "'");
        ASSERT_EQ (run.status, 0) << run.output;
        EXPECT_NE (run.output.find ("real-time factor"), std::string::npos);
        EXPECT_NE (run.output.find ("CPU seconds per audio second"), std::string::npos);

        // 32-bit float WAV: a 44-byte header or more, then 36000 frames of 2 channels.
        std::ifstream file (wav, std::ios::binary | std::ios::ate);
        ASSERT_TRUE (file.good()) << signal;
        // The file was opened at its end (ios::ate), so tellg gives its size in bytes.
        const auto size = (long) file.tellg();
        // 36000 frames × 2 channels × 4 bytes is 288000 bytes of samples. The upper bound allows
        // up to 200 bytes of header and extra chunks.
        EXPECT_GE (size, 44 + 36000 * 2 * 4) << signal;
        EXPECT_LE (size, 200 + 36000 * 2 * 4) << signal;
        std::remove (wav.c_str());
    }
}

TEST (HostTool, RendersMidiEventsFromAFile)
{
    // The stand-in sets slot (controller % 20) from controllers: CC 19 at 127
    // doubles the gain, which shows in the saved state.
    const auto midiFile = temporaryPath ("events.txt");
    const auto chunkFile = temporaryPath ("after-midi.bin");
    // One controller event at sample offset 100: status 0xB0, controller 19, value 127.
    std::ofstream (midiFile) << "100 0xB0 19 127\n";
    const auto run = runHostTool ("--midi '" + midiFile + "' --generate impulse --length 0.1 --save-chunk '" + chunkFile + "' '"
                                  + standInModulePath() + "'");
    ASSERT_EQ (run.status, 0) << run.output;

    // A second run loads the chunk the first saved, so the value checked is what the saved state
    // kept. at() throws if "Output Volume" is missing, which fails the test.
    const auto loaded = runHostTool ("--load-chunk '" + chunkFile + "' --params '" + standInModulePath() + "'");
    EXPECT_FLOAT_EQ (parametersIn (loaded.output).at ("Output Volume").second, 1.0f);
    std::remove (midiFile.c_str());
    std::remove (chunkFile.c_str());
}
