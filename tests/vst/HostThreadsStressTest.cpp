// Two host threads on one instance of the product module, as hosts make
// them: one switches the plug-in off, announces another rate and block size
// and switches it on again, over and over (a device change, a project at
// another rate), while the other makes one kind of call in a loop. The test
// script runs this under ThreadSanitizer and AddressSanitizer; any report of
// theirs ends the process and fails it.

#include "EditorHost.h"
#include "ModuleCopy.h"
#include "VirtualDisplay.h"
#include "VstTestSupport.h"
#include "WaitFor.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <ostream>
#include <thread>

using namespace vsttest;

namespace
{
// Each pair runs this long, and each side makes at least minRounds rounds,
// so the calls overlap however slowly a loaded machine runs them. Under the
// sanitizers longer: AddressSanitizer sees a fault only when the overlap
// actually happens.
constexpr auto pairDuration = std::chrono::seconds (waitfor::sanitized ? 6 : 3);
constexpr int minRounds = 20;

constexpr float rates[] = { 44100.0f, 96000.0f, 22050.0f, 48000.0f };
constexpr int blockSizes[] = { 64, 512, 37, 2048 };
constexpr int processBlockSize = 256;

enum class Pair
{
    programChunk,
    bankChunk,
    parameters,
    chunksAndTexts,
    midiProgramChanges,
    midiProgramChangesSilent,
    setProgram,
    editor
};

struct PairCase
{
    Pair pair;
    const char* name;
};

const PairCase pairCases[] = {
    { Pair::programChunk, "ProgramChunk" },
    { Pair::bankChunk, "BankChunk" },
    { Pair::parameters, "SetParameterOnEverySlot" },
    { Pair::chunksAndTexts, "GetChunkAndParameterTexts" },
    { Pair::midiProgramChanges, "MidiProgramChanges" },
    { Pair::midiProgramChangesSilent, "MidiProgramChangesSilentChanging" },
    { Pair::setProgram, "SetProgram" },
    { Pair::editor, "EditorOpenAndClose" },
};

void PrintTo (const PairCase& pairCase, std::ostream* out) { *out << pairCase.name; }

/** One block of quiet noise through the plug-in, with these events. */
bool processFinite (vsthost::Plugin& plugin, const std::vector<vsthost::MidiEvent>& events)
{
    std::vector<float> left ((size_t) processBlockSize), right ((size_t) processBlockSize);
    for (int n = 0; n < processBlockSize; ++n)
        left[(size_t) n] = right[(size_t) n] = 0.01f * (float) ((n * 7919) % 13 - 6);
    float* channels[] = { left.data(), right.data() };
    plugin.sendMidi (events);
    plugin.processReplacing (channels, channels, processBlockSize);
    for (int n = 0; n < processBlockSize; ++n)
        if (! std::isfinite (left[(size_t) n]) || ! std::isfinite (right[(size_t) n]))
            return false;
    return true;
}

vsthost::MidiEvent programChange (int program)
{
    return { 0, { 0xc0, (std::uint8_t) program, 0 } };
}

class HostThreads_stress : public ::testing::TestWithParam<PairCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (module.copied);
        if (GetParam().pair == Pair::midiProgramChangesSilent)
            ASSERT_TRUE (module.folder.getChildFile ("Halvenor.ini")
                              .replaceWithText (R"(<UserSettings application="Halvenor"><PresetSettings changing="silent"/></UserSettings>)"));
        if (GetParam().pair == Pair::editor)
        {
            display = std::make_unique<VirtualDisplay>();
            if (display->name.empty())
                GTEST_SKIP() << "Xvfb is not installed";
            environment = std::make_unique<DisplayEnvironment> (display->name);
        }
        instance = std::make_unique<Instance> (module.path);
        plugin().dispatch (vst2::effSetSampleRate, 0, 0, nullptr, 44100.0f);
        plugin().dispatch (vst2::effSetBlockSize, 0, processBlockSize);
        plugin().resume();
    }

    void TearDown() override
    {
        instance.reset();
        environment.reset();
        display.reset();
    }

    vsthost::Plugin& plugin() { return **instance; }

    /** Thread A's loop against thread B's round, until both have run long
        enough; then the instance must still play. */
    void runPair (const std::function<void (int round)>& roundOfB)
    {
        const auto end = std::chrono::steady_clock::now() + pairDuration;
        std::atomic<int> roundsA { 0 }, roundsB { 0 };
        const auto goOn = [&] { return std::chrono::steady_clock::now() < end || roundsA < minRounds || roundsB < minRounds; };

        std::thread a ([&] {
            for (int round = 0; goOn(); ++round, ++roundsA)
            {
                plugin().dispatch (vst2::effMainsChanged, 0, 0);
                plugin().dispatch (vst2::effSetSampleRate, 0, 0, nullptr, rates[round % 4]);
                plugin().dispatch (vst2::effSetBlockSize, 0, blockSizes[round % 4]);
                plugin().dispatch (vst2::effMainsChanged, 0, 1);
            }
        });
        std::thread b ([&] {
            for (int round = 0; goOn(); ++round, ++roundsB)
                roundOfB (round);
        });
        a.join();
        b.join();

        plugin().dispatch (vst2::effMainsChanged, 0, 0);
        plugin().dispatch (vst2::effSetSampleRate, 0, 0, nullptr, 44100.0f);
        plugin().dispatch (vst2::effSetBlockSize, 0, processBlockSize);
        plugin().dispatch (vst2::effMainsChanged, 0, 1);
        EXPECT_TRUE (processFinite (plugin(), {}));
        for (float value : parameterValues (plugin()))
        {
            EXPECT_GE (value, 0.0f);
            EXPECT_LE (value, 1.0f);
        }
    }

    /** The program chunk of this preset of the bank, made current by a program change. */
    std::vector<std::uint8_t> programChunkOf (int program)
    {
        processFinite (plugin(), { programChange (program) });
        return plugin().getChunk (true);
    }

    ModuleCopy module { "host-threads" };
    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<DisplayEnvironment> environment;
    std::unique_ptr<Instance> instance;
};

INSTANTIATE_TEST_SUITE_P (Pairs, HostThreads_stress, ::testing::ValuesIn (pairCases),
                         [] (const auto& info) { return std::string (info.param.name); });
} // namespace

TEST_P (HostThreads_stress, RateChangesAgainstOneKindOfCall)
{
    auto& host = plugin();
    switch (GetParam().pair)
    {
        case Pair::programChunk:
        {
            // Two presets apart, so each restore changes the engine's settings too.
            const std::vector<std::vector<std::uint8_t>> chunks { programChunkOf (3), programChunkOf (9) };
            ASSERT_FALSE (chunks[0].empty());
            runPair ([&] (int round) { EXPECT_EQ (host.setChunk (true, chunks[(size_t) round % 2]), 1); });
            break;
        }
        case Pair::bankChunk:
        {
            const auto chunk = host.getChunk (false);
            ASSERT_FALSE (chunk.empty());
            runPair ([&] (int) { EXPECT_EQ (host.setChunk (false, chunk), 1); });
            break;
        }
        case Pair::parameters:
            runPair ([&] (int round) {
                for (int slot = 0; slot < host.getNumParameters(); ++slot)
                    host.setParameter (slot, (float) ((round + slot) % 11) / 10.0f);
            });
            break;
        case Pair::chunksAndTexts:
            runPair ([&] (int) {
                EXPECT_FALSE (host.getChunk (false).empty());
                EXPECT_FALSE (host.getChunk (true).empty());
                for (int slot = 0; slot < host.getNumParameters(); ++slot)
                {
                    EXPECT_FALSE (host.getParameterDisplay (slot).empty());
                    host.getParameter (slot);
                }
            });
            break;
        case Pair::midiProgramChanges:
        case Pair::midiProgramChangesSilent:
        {
            std::atomic<int> nonFinite { 0 };
            runPair ([&] (int round) {
                if (! processFinite (host, { programChange ((round * 37) % 128) }))
                    ++nonFinite;
            });
            EXPECT_EQ (nonFinite.load(), 0);
            break;
        }
        case Pair::setProgram:
            runPair ([&] (int round) { host.dispatch (vst2::effSetProgram, 0, round % 128); });
            break;
        case Pair::editor:
        {
            // The host's window stays; the editor comes and goes in it.
            vsthost::EditorDisplay editorDisplay;
            vsthost::EditorWindow window (host, editorDisplay);
            runPair ([&] (int) {
                EXPECT_TRUE (window.open());
                window.idle();
                window.close();
            });
            break;
        }
    }
}
