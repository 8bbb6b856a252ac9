// The wrapper as hosts drive it, on the product module and on the stand-in
// module (same entry and wrapper, a processor with exactly known output).

#include "VstTestSupport.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <cmath>
#include <random>

using namespace vsttest;
using Kind = vsthost::HostEvent::Kind;

namespace
{
// Selects which module a test instance loads.
enum class Module
{
    product,
    standIn
};

// Members are built in declaration order. The product copy exists before instance is built, and
// instance's initialiser calls path(), which reads product.path.
class Wrapper : public ::testing::TestWithParam<Module>
{
protected:
    std::string path() const { return GetParam() == Module::product ? product.path : standInModulePath(); }

    const PrivateModule product { "wrapper" };
    // The instance is opened when built, and Instance's destructor closes it before the module is
    // unloaded.
    Instance instance { path() };

    // The rate and block size are set before the resume. Tests call prepare again to change them,
    // with or without a suspend in between.
    void prepare (double rate = 44100.0, int block = 256)
    {
        instance->setSampleRate (rate);
        instance->setBlockSize (block);
        instance->resume();
    }

    // Returns false at the first NaN or infinity in any channel.
    bool allFinite (const vsthost::Channels& channels)
    {
        for (const auto& channel : channels)
            for (float sample : channel)
                if (! std::isfinite (sample))
                    return false;
        return true;
    }
};

class StandIn : public Wrapper
{
};

// An empty subclass, so tests that rely on the product's parameters and state text are
// instantiated for the product only.
class Product : public Wrapper
{
};

std::string moduleName (const ::testing::TestParamInfo<Module>& info)
{
    return info.param == Module::product ? "Product" : "StandIn";
}
} // namespace

// Wrapper tests run on both modules, and the StandIn and Product tests each run on one.
INSTANTIATE_TEST_SUITE_P (Modules, Wrapper, ::testing::Values (Module::product, Module::standIn), moduleName);
INSTANTIATE_TEST_SUITE_P (Modules, StandIn, ::testing::Values (Module::standIn), moduleName);
INSTANTIATE_TEST_SUITE_P (Modules, Product, ::testing::Values (Module::product), moduleName);

//==============================================================================
TEST_P (Wrapper, HostWritesAreNotEchoed)
{
    // Drains the events from opening, so the checks below see only what the following calls cause.
    instance->takeHostEvents();
    instance->setParameter (3, 0.7f);
    EXPECT_NEAR (instance->getParameter (3), 0.7f, 1e-6f);
    // Only automation events are filtered here, so other kinds of event may appear. The repeated
    // write below must cause no event at all.
    EXPECT_TRUE (automationOnly (instance->takeHostEvents()).empty());

    // The same value again changes nothing and reports nothing.
    instance->setParameter (3, 0.7f);
    EXPECT_TRUE (instance->takeHostEvents().empty());

    // Out of range: ignored.
    instance->setParameter (20, 0.3f);
    instance->setParameter (-1, 0.3f);
    instance->setParameter (INT_MAX, 0.3f);
    EXPECT_TRUE (instance->takeHostEvents().empty());
}

TEST_P (Wrapper, HostRestoresAreNotReportedBackButAProgramChunkTellsWhatItChanged)
{
    // The host's own state: a session it opens is not modified by it. A
    // program chunk is a preset the host loads: its own controls must follow.
    instance->setParameter (8, 0.25f);
    // Both chunks are taken while slot 8 holds 0.25. A restore that brings the value back
    // therefore leaves it below 0.5.
    const auto pluginChunk = instance->getChunk (false);
    const auto programChunk = instance->getChunk (true);
    ASSERT_GT (pluginChunk.size(), 10u);

    // Whether the restore changes the value back (a program chunk holds the
    // values heard when it was taken), and whether the host hears of it.
    struct Case
    {
        const char* restore;
        std::function<void()> run;
        bool changesValue, reported;
    };
    // A blob of 10 bytes or fewer is only the magic, the length and the two terminators. It holds
    // no text, so the program case then expects neither a change nor a report.
    const bool hasProgramChunk = programChunk.size() > 10u;
    // A plug-in chunk restores silently. A program chunk both changes slot 8 and reports it.
    // Selecting program 1 does neither for slot 8.
    const Case cases[] = {
        { "plug-in chunk", [&] { EXPECT_EQ (instance->setChunk (false, pluginChunk), 1); }, true, false },
        { "program chunk", [&] { instance->setChunk (true, programChunk); }, hasProgramChunk, hasProgramChunk },
        { "program", [&] { instance->dispatch (vst2::effSetProgram, 0, 1); }, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.restore);
        // Each case starts from 0.75 with the events drained. A value below 0.5 or a report can
        // then only come from the restore.
        instance->setParameter (8, 0.75f);
        instance->takeHostEvents();
        c.run();
        if (c.changesValue)
            EXPECT_LT (instance->getParameter (8), 0.5f);
        const auto reports = automationOnly (instance->takeHostEvents());
        if (! c.reported)
        {
            EXPECT_TRUE (reports.empty());
            continue;
        }
        // On the calling thread, inside the call, the value it restored.
        ASSERT_FALSE (reports.empty());
        // Reports for other slots may also arrive, but one of them must be slot 8 carrying the
        // restored 0.25.
        bool slotReported = false;
        for (const auto& report : reports)
        {
            EXPECT_TRUE (report.insideHostCall);
            if (report.index == 8)
            {
                slotReported = true;
                EXPECT_NEAR (report.value, 0.25f, 1e-6f);
            }
        }
        EXPECT_TRUE (slotReported);
    }
}

TEST_P (Wrapper, ChunksRoundTripIntoAnotherInstance)
{
    // A fixed seed gives the same random parameter values on every run.
    std::mt19937 random (5);
    std::uniform_real_distribution<float> uniform (0.0f, 1.0f);
    for (int slot = 0; slot < instance->getNumParameters(); ++slot)
        instance->setParameter (slot, uniform (random));
    const auto values = parameterValues (*instance);
    const auto chunk = instance->getChunk (false);
    const auto text = blobText (chunk);
    EXPECT_NE (text.find ("<PluginState"), std::string::npos);
    // The 10 bytes are 4 of magic, 4 of length and 2 terminating zeros. blobText returns exactly
    // the declared length, so this also checks that the length field equals the text length.
    EXPECT_EQ (chunk.size(), text.size() + 10);

    // A second instance loads from the same path, and its parameters start wherever opening leaves
    // them.
    Instance other { path() };
    other->setChunk (false, chunk);
    const auto restored = parameterValues (*other);
    ASSERT_EQ (restored.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR (restored[i], values[i], 1e-6f) << "slot " << i;

    // Getting the same state twice gives the same bytes.
    EXPECT_EQ (other->getChunk (false), chunk);
}

TEST_P (Wrapper, ProgramChunkRoundTrips)
{
    const auto program = instance->getChunk (true);
    // A program chunk must hold text beyond the 10 bytes of the header.
    ASSERT_GT (program.size(), 10u);
    EXPECT_FALSE (blobText (program).empty());

    Instance other { path() };
    // setChunk returns 1 when the other instance accepts the program chunk.
    EXPECT_EQ (other->setChunk (true, program), 1);
    EXPECT_EQ (blobText (other->getChunk (true)), blobText (program));
}

TEST_P (Wrapper, MalformedChunksRestoreNothing)
{
    // The good chunk holds 0.3 in slot 2. The slot is then moved to 0.6, so any restore of that
    // state would change before.
    instance->setParameter (2, 0.3f);
    const auto good = instance->getChunk (false);
    const std::string text = blobText (good);
    ASSERT_FALSE (text.empty());
    instance->setParameter (2, 0.6f);
    const auto before = parameterValues (*instance);

    std::vector<std::uint8_t> wrongMagic = good;
    wrongMagic[0] = 'X';
    std::vector<std::uint8_t> random (4096);
    std::mt19937 generator (11);
    for (auto& byte : random)
        byte = (std::uint8_t) generator();

    // "eight bytes" is the magic with a length of 1 and no text. Length 0x80000000 has the top bit
    // set and would be negative if read as signed. The cut case declares the full length over half
    // the text.
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        { "empty", {} },
        { "magic only", { 'V', 'C', '2', '!' } },
        { "eight bytes", makeBlob ("", 1, false) },
        { "wrong magic", wrongMagic },
        { "length 0", makeBlob (text, 0) },
        { "negative length", makeBlob (text, 0x80000000u) },
        { "length beyond a cut text", makeBlob (text.substr (0, text.size() / 2), (std::uint32_t) text.size()) },
        { "random bytes", random },
        { "magic and random bytes", [&] { auto bytes = random; std::memcpy (bytes.data(), "VC2!", 4); return bytes; }() },
        { "not XML", makeBlob ("this is not xml", 15) },
    };

    for (const auto& [name, chunk] : cases)
    {
        // Each malformed chunk is offered both as a plug-in chunk and as a program chunk.
        for (bool isProgram : { false, true })
        {
            instance->setChunk (isProgram, chunk);
            EXPECT_EQ (parameterValues (*instance), before) << name << (isProgram ? " (program)" : "");
        }
    }

    // A null block with a size: nothing is read.
    EXPECT_EQ (instance->dispatch (vst2::effSetChunk, 0, 100, nullptr), 0);
    // A negative size with a valid pointer must also read nothing and return 0.
    EXPECT_EQ (instance->dispatch (vst2::effSetChunk, 0, -5, const_cast<std::uint8_t*> (good.data())), 0);
    EXPECT_EQ (parameterValues (*instance), before);
}

TEST_P (Wrapper, ChunkBlockStaysValidUntilTheNextCall)
{
    void* first = nullptr;
    // effGetChunk stores the address of a block the plug-in owns through the pointer argument and
    // returns its size. The test copies the bytes to compare them later.
    const auto size = instance->dispatch (vst2::effGetChunk, 0, 0, &first);
    ASSERT_GT (size, 10);
    ASSERT_NE (first, nullptr);
    const std::vector<std::uint8_t> copy (static_cast<std::uint8_t*> (first), static_cast<std::uint8_t*> (first) + size);

    // Parameter traffic in between must not disturb the block.
    instance->setParameter (1, 0.1f);
    instance->getParameterDisplay (1);
    EXPECT_EQ (std::memcmp (first, copy.data(), copy.size()), 0);
    // With a null pointer there is nowhere to store the address, and the answer is 0.
    EXPECT_EQ (instance->dispatch (vst2::effGetChunk, 0, 0, nullptr), 0);
}

//==============================================================================
TEST_P (Wrapper, ProcessingGivesFiniteOutputAcrossRatesAndBlocks)
{
    // This covers 3 rates and 4 block sizes, 12 runs in all. Each renders a tenth of a second, for
    // example 4410 samples at 44100 Hz in blocks of 1 to 1024, starting with an impulse.
    for (double rate : { 44100.0, 48000.0, 96000.0 })
        for (int block : { 1, 31, 256, 1024 })
        {
            SCOPED_TRACE (std::to_string (rate) + " Hz, block " + std::to_string (block));
            prepare (rate, block);
            // The reported delay is 32 samples at every rate and block size.
            EXPECT_EQ (instance->getEffect()->initialDelay, 32);
            const int length = (int) (rate / 10);
            vsthost::Channels input (2, std::vector<float> ((size_t) length, 0.0f));
            input[0][0] = input[1][0] = 1.0f;
            const auto output = vsthost::render (*instance, input, length, block);
            EXPECT_TRUE (allFinite (output));
            // Suspending here makes the next prepare a resume from the suspended state.
            instance->suspend();
        }
}

TEST_P (Wrapper, ProcessBeforeResumeGivesSilence)
{
    // The outputs are filled with 0.9 first. Silence must be written into them, not just left in
    // place.
    std::vector<float> left (64, 0.5f), right (64, 0.5f), outLeft (64, 0.9f), outRight (64, 0.9f);
    float* inputs[] = { left.data(), right.data() };
    float* outputs[] = { outLeft.data(), outRight.data() };
    instance->processReplacing (inputs, outputs, 64);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (outLeft[(size_t) i] + outRight[(size_t) i], 0.0f);

    // Zero, negative and null blocks are ignored.
    instance->processReplacing (inputs, outputs, 0);
    instance->processReplacing (inputs, outputs, -5);
    instance->processReplacing (nullptr, nullptr, 64);
    // After prepare, the same zero-length and null calls must still leave the outputs finite.
    prepare();
    instance->processReplacing (inputs, outputs, 0);
    instance->processReplacing (nullptr, outputs, 64);
    instance->processReplacing (inputs, nullptr, 64);
    EXPECT_TRUE (allFinite ({ outLeft, outRight }));
}

TEST_P (Wrapper, BlocksLargerThanAnnouncedAreProcessed)
{
    prepare (44100.0, 64);
    const int length = 1000;
    vsthost::Channels input (2, std::vector<float> ((size_t) length, 0.25f));
    // The whole 1000 samples go in one call, far beyond the 64 announced.
    const auto output = vsthost::render (*instance, input, length, length);
    EXPECT_TRUE (allFinite (output));
}

TEST_P (StandIn, ReplacingInPlaceAndCrossedBuffersGiveTheSameOutput)
{
    prepare (44100.0, 128);
    instance->setParameter (19, 0.25f); // gain 0.5
    const int length = 100;
    // The left source is the ramp 1 to 100 and the right is -1 to -100. Any mix-up of channels or
    // samples changes the expected products.
    std::vector<float> source[2];
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
            source[c].push_back ((float) (i + 1) * (c == 0 ? 1.0f : -1.0f));

    // Separate buffers.
    auto left = source[0], right = source[1];
    std::vector<float> outLeft (length), outRight (length);
    float* inputs[] = { left.data(), right.data() };
    float* outputs[] = { outLeft.data(), outRight.data() };
    instance->processReplacing (inputs, outputs, length);
    for (int i = 0; i < length; ++i)
    {
        EXPECT_FLOAT_EQ (outLeft[(size_t) i], 0.5f * source[0][(size_t) i]);
        EXPECT_FLOAT_EQ (outRight[(size_t) i], 0.5f * source[1][(size_t) i]);
    }

    // In place.
    left = source[0];
    right = source[1];
    // In place: the input pointers are passed as the outputs as well.
    instance->processReplacing (inputs, inputs, length);
    EXPECT_FLOAT_EQ (left[10], 0.5f * source[0][10]);
    EXPECT_FLOAT_EQ (right[10], 0.5f * source[1][10]);

    // Crossed: output 1 is input 2's buffer and the other way round.
    left = source[0];
    right = source[1];
    // Crossed buffers: the left result must land in the right buffer while that buffer is still
    // being read as input.
    float* crossed[] = { right.data(), left.data() };
    instance->processReplacing (inputs, crossed, length);
    for (int i = 0; i < length; ++i)
    {
        EXPECT_FLOAT_EQ (right[(size_t) i], 0.5f * source[0][(size_t) i]);
        EXPECT_FLOAT_EQ (left[(size_t) i], 0.5f * source[1][(size_t) i]);
    }
}

TEST_P (StandIn, AccumulatingAddsToTheOutputs)
{
    prepare (44100.0, 64);
    const int length = 200; // more than the announced block, so in pieces too
    std::vector<float> left (length, 0.5f), right (length, -0.5f), outLeft (length, 0.25f), outRight (length, 0.25f);
    float* inputs[] = { left.data(), right.data() };
    float* outputs[] = { outLeft.data(), outRight.data() };
    instance->processAccumulating (inputs, outputs, length);
    for (int i = 0; i < length; ++i)
    {
        EXPECT_FLOAT_EQ (outLeft[(size_t) i], 0.75f);
        EXPECT_FLOAT_EQ (outRight[(size_t) i], -0.25f);
    }
}

TEST_P (StandIn, NullChannelPointersReadAsSilence)
{
    prepare (44100.0, 64);
    std::vector<float> left (64, 1.0f), outLeft (64, 9.0f), outRight (64, 9.0f);
    // A null input channel reads as silence. At unit gain, left gives 1.0 and right gives 0.
    float* inputs[] = { left.data(), nullptr };
    float* outputs[] = { outLeft.data(), outRight.data() };
    instance->processReplacing (inputs, outputs, 64);
    EXPECT_FLOAT_EQ (outLeft[5], 1.0f);
    EXPECT_FLOAT_EQ (outRight[5], 0.0f);

    // A null output channel is skipped, and the remaining channel is still written.
    float* someOutputs[] = { nullptr, outRight.data() };
    instance->processReplacing (inputs, someOutputs, 64);
    EXPECT_FLOAT_EQ (outRight[5], 0.0f);
}

TEST_P (StandIn, MidiControllersArriveAtTheirOffsetsAndReachTheHost)
{
    prepare (44100.0, 64);
    instance->takeHostEvents();

    // Controller 19 sets slot 19 (the gain): half of the block at the old
    // gain is not visible in a pure gain, so check the value and the report.
    vsthost::MidiEvent controller;
    // Status 0xb3 is a controller message on channel 4. Controller 19 at value 127 maps to 1.0,
    // and the output at 0.5 input becomes 1.0.
    controller.sampleOffset = 10;
    controller.bytes[0] = 0xb3;
    controller.bytes[1] = 19;
    controller.bytes[2] = 127;
    vsthost::MidiEvent noteOn { 5, { 0x90, 60, 100 } };
    // Data bytes without a status byte at offset 12 must not be taken as another controller.
    vsthost::MidiEvent runningStatus { 12, { 60, 0, 0 } };
    instance->sendMidi ({ noteOn, controller, runningStatus });

    vsthost::Channels input (2, std::vector<float> (64, 0.5f));
    const auto output = vsthost::render (*instance, input, 64, 64);
    EXPECT_FLOAT_EQ (instance->getParameter (19), 1.0f);
    EXPECT_FLOAT_EQ (output[0][63], 1.0f);

    const auto automation = automationOnly (instance->takeHostEvents());
    // Exactly one automation event arrives: the note and the running-status bytes report nothing.
    ASSERT_EQ (automation.size(), 1u);
    EXPECT_EQ (automation[0].index, 19);
    EXPECT_FLOAT_EQ (automation[0].value, 1.0f);

    // Events belong to one block: the next block brings none.
    instance->setParameter (19, 0.5f);
    // This block carries no events, so the 0.5 written before it stays.
    vsthost::render (*instance, input, 64, 64);
    EXPECT_FLOAT_EQ (instance->getParameter (19), 0.5f);
}

TEST_P (StandIn, FloodOfEventsIsCutNotAllocated)
{
    prepare (44100.0, 64);
    // The flood is 20000 messages for controller 1 at offset 0, the last with value 0. Output must
    // stay finite however many are kept.
    std::vector<vsthost::MidiEvent> flood (20000, vsthost::MidiEvent { 0, { 0xb0, 1, 64 } });
    flood.back().bytes[2] = 0;
    instance->sendMidi (flood);
    vsthost::Channels input (2, std::vector<float> (64, 0.5f));
    EXPECT_TRUE (allFinite (vsthost::render (*instance, input, 64, 64)));
}

TEST_P (Product, MidiProgramChangeReachesTheHostAfterARestore)
{
    // A restore reports nothing; a program chosen by MIDI is the user's and does.
    instance->setChunk (false, instance->getChunk (false));
    prepare (44100.0, 64);
    instance->takeHostEvents();
    // Status 0xc0 is a program change to program 3, sent after a restore that itself reported
    // nothing.
    instance->sendMidi ({ vsthost::MidiEvent { 0, { 0xc0, 3, 0 } } });
    vsthost::Channels input (2, std::vector<float> (64, 0.0f));
    vsthost::render (*instance, input, 64, 64);
    EXPECT_FALSE (automationOnly (instance->takeHostEvents()).empty());
}

TEST_P (Product, MappedMidiControllerReachesTheHost)
{
    // Map controller 7 to "Late Feedback" through a restored state.
    std::string text = blobText (instance->getChunk (false));
    const auto start = text.find ("<MidiControlMap");
    ASSERT_NE (start, std::string::npos);
    const auto selfClosed = text.find ("/>", start);
    const auto closing = text.find ("</MidiControlMap>", start);
    // If no closing tag exists, the element is self-closed and ends two characters after its "/>".
    const auto end = closing != std::string::npos ? closing + std::strlen ("</MidiControlMap>") : selfClosed + 2;
    text.replace (start, end - start, R"(<MidiControlMap name="Halvenor"><assign CC="7" param="Late Feedback"/></MidiControlMap>)");
    instance->setChunk (false, makeBlob (text, (std::uint32_t) text.size()));

    prepare (44100.0, 64);
    instance->takeHostEvents();
    instance->sendMidi ({ vsthost::MidiEvent { 3, { 0xb0, 7, 127 } } });
    vsthost::Channels input (2, std::vector<float> (64, 0.0f));
    vsthost::render (*instance, input, 64, 64);

    // "Late Feedback" is slot 8. Controller value 127 maps it to 1.0, and the host must hear that
    // exact value.
    EXPECT_FLOAT_EQ (instance->getParameter (8), 1.0f);
    bool reported = false;
    for (const auto& event : automationOnly (instance->takeHostEvents()))
        reported = reported || (event.index == 8 && event.value == 1.0f);
    EXPECT_TRUE (reported);
}

//==============================================================================
TEST_P (Wrapper, EveryOpcodeIsSafeBeforeOpenAndWithBadArguments)
{
    // A fresh instance that was never opened or resumed, as scanners see it.
    vsthost::Module module (path());
    // Unlike Instance, this plug-in is never opened or resumed before the calls below.
    vsthost::Plugin plugin (module);

    // The indices cover edges around the 20 slots and the integer limits. The values and opts do
    // the same for their types.
    const vst2::VstInt32 indices[] = { 0, 1, -1, 19, 20, 1000, INT_MIN, INT_MAX };
    const std::intptr_t values[] = { 0, 1, -1, INTPTR_MAX, INTPTR_MIN };
    // Finite absurd rates have their own test: they make the resume fail.
    const float opts[] = { 0.0f, -1.0f, NAN, INFINITY, 44100.0f };

    const auto skipped = [] (vst2::VstInt32 opcode) {
        // Closing ends the instance; opening an editor needs a real window.
        return opcode == vst2::effClose || opcode == vst2::effEditOpen;
    };

    // Opcodes up to 10 past the known range are also sent. Each gets 8 indices, 5 values and 5
    // floats, 200 calls, all with a null pointer.
    for (vst2::VstInt32 opcode = 0; opcode < vst2::effNumOpcodes + 10; ++opcode)
    {
        if (skipped (opcode))
            continue;
        for (auto index : indices)
            for (auto value : values)
                for (auto opt : opts)
                    plugin.dispatch (opcode, index, value, nullptr, opt);
    }

    // A zeroed buffer for the pointer: records and strings the plug-in may fill.
    std::vector<std::uint8_t> buffer (4096);
    for (vst2::VstInt32 opcode = 0; opcode < vst2::effNumOpcodes + 10; ++opcode)
    {
        if (skipped (opcode) || opcode == vst2::effSetChunk)
            continue;
        for (auto index : indices)
        {
            std::fill (buffer.begin(), buffer.end(), 0);
            // The buffer is zeroed before each call, so one call's output is never the next call's
            // input.
            plugin.dispatch (opcode, index, 0, buffer.data(), 0.0f);
        }
    }

    // The instance still works afterwards.
    plugin.setSampleRate (44100.0);
    plugin.setBlockSize (128);
    plugin.resume();
    vsthost::Channels input (2, std::vector<float> (128, 0.1f));
    EXPECT_TRUE (allFinite (vsthost::render (plugin, input, 128, 128)));
    // Nothing among the calls above may have changed the reported name.
    EXPECT_EQ (plugin.getEffectName(), "Halvenor");
}

TEST_P (Wrapper, SuspendResumeInAnyOrder)
{
    instance->suspend();
    instance->suspend();
    prepare (44100.0, 64);
    // This resumes again without a suspend in between, with new settings.
    prepare (48000.0, 128); // resumed twice
    vsthost::Channels input (2, std::vector<float> (128, 0.1f));
    EXPECT_TRUE (allFinite (vsthost::render (*instance, input, 128, 128)));
    instance->suspend();
    instance->suspend();

    // Sample rates and block sizes no host should send are ignored.
    instance->dispatch (vst2::effSetSampleRate, 0, 0, nullptr, -44100.0f);
    instance->dispatch (vst2::effSetSampleRate, 0, 0, nullptr, NAN);
    instance->dispatch (vst2::effSetBlockSize, 0, -1);
    instance->dispatch (vst2::effSetBlockSize, 0, INTPTR_MAX);
    instance->resume();
    EXPECT_TRUE (allFinite (vsthost::render (*instance, input, 128, 128)));
}

TEST_P (Wrapper, SampleRatesBeyondAnyInterfaceAreIgnored)
{
    // Honouring them would size the delay memory for a billion samples a
    // second; the instance keeps the last sane rate and goes on working.
    vsthost::Channels input (2, std::vector<float> (64, 0.5f));
    for (const double rate : { 1e9, 1e30 })
    {
        // Rates of 1e9 and 1e30 are announced and then resumed.
        prepare (rate, 64);
        const auto output = vsthost::render (*instance, input, 64, 64);
        EXPECT_TRUE (allFinite (output)) << rate;
        float loudest = 0.0f;
        for (const auto& channel : output)
            for (float sample : channel)
                loudest = std::max (loudest, std::abs (sample));
        // Some output must be above zero, so processing keeps running rather than going silent.
        EXPECT_GT (loudest, 0.0f) << rate;
    }
}

TEST_P (StandIn, TheMessageThreadCarriesItsName)
{
    // Thread names longer than 15 characters are refused.
    bool found = false;
    // Each thread of the process has a folder here whose comm file holds its name. "plugin
    // messages" is exactly 15 characters.
    for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task"))
    {
        std::ifstream comm (task.path() / "comm");
        std::string name;
        std::getline (comm, name);
        found = found || name == "plugin messages";
    }
    EXPECT_TRUE (found);
}

TEST_P (StandIn, EditorRectIsThePersistentEditorsSize)
{
    for (int round = 0; round < 2; ++round)
    {
        vst2::ERect* rect = nullptr;
        ASSERT_EQ (instance->dispatch (vst2::effEditGetRect, 0, 0, &rect), 1);
        ASSERT_NE (rect, nullptr);
        EXPECT_EQ (rect->right - rect->left, 320);
        EXPECT_EQ (rect->bottom - rect->top, 240);
        // Closing gives the editor back; the next request shows it again.
        instance->dispatch (vst2::effEditClose);
        instance->idle();
    }
    // A null pointer gives nowhere to store the rectangle, and the answer is 0.
    EXPECT_EQ (instance->dispatch (vst2::effEditGetRect, 0, 0, nullptr), 0);
}

TEST_P (Wrapper, EditorOpcodesWithoutAWindow)
{
    vst2::ERect* rect = nullptr;
    const auto answer = instance->dispatch (vst2::effEditGetRect, 0, 0, &rect);
    // Answering 0 must leave rect null. Any other answer must give a rectangle with a positive
    // size.
    if (answer == 0)
        EXPECT_EQ (rect, nullptr);
    else
    {
        ASSERT_NE (rect, nullptr);
        EXPECT_GT (rect->right - rect->left, 0);
        EXPECT_GT (rect->bottom - rect->top, 0);
    }
    // Opening with a null window answers 0. Two closes in a row must then be harmless.
    EXPECT_EQ (instance->dispatch (vst2::effEditOpen, 0, 0, nullptr), 0);
    instance->dispatch (vst2::effEditClose);
    instance->dispatch (vst2::effEditClose);
}

//==============================================================================
namespace
{
// A host that restarts the plug-in whenever it reports a new delay, as some
// hosts do to pick the delay up.
struct RestartingHost
{
    // The number of IO-changed reports received.
    int ioChanges = 0;
    // The number of restarts the host still makes. Bounding it stops endless nesting if every
    // restart reported again.
    int restartsLeft = 8;
    // The plug-in's initialDelay at the moment of the last report, or -1 before any report.
    int delayAtReport = -1;
};
// The callback receives no host object, so it reaches the test's host through this pointer. The
// test sets it for its own duration.
RestartingHost* restartingHost = nullptr;

// Answers the version request. On an IO change it counts the report, records the delay, and may
// switch the plug-in off and on again from inside the callback. Every other opcode answers 0.
vst2::VstIntPtr restartOnIoChanged (vst2::AEffect* effect, vst2::VstInt32 opcode, vst2::VstInt32, vst2::VstIntPtr, void*, float)
{
    if (opcode == vst2::audioMasterVersion)
        return vst2::vstVersion;
    if (opcode == vst2::audioMasterIOChanged && effect != nullptr && restartingHost != nullptr)
    {
        ++restartingHost->ioChanges;
        restartingHost->delayAtReport = effect->initialDelay;
        // Post-decrement: the first 8 reports each restart the plug-in, and later ones do not.
        if (restartingHost->restartsLeft-- > 0)
        {
            effect->dispatcher (effect, vst2::effMainsChanged, 0, 0, nullptr, 0.0f);
            effect->dispatcher (effect, vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
        }
        return 1;
    }
    return 0;
}
} // namespace

TEST_P (Wrapper, DelayIsReportedOnlyWhenItChanges)
{
    vsthost::Module module (path());
    RestartingHost host;
    restartingHost = &host;
    // The entry point is called directly with this callback, bypassing vsthost::Plugin so the
    // host's reactions are under the test's control.
    auto* effect = module.getEntry() (restartOnIoChanged);
    ASSERT_NE (effect, nullptr);
    effect->dispatcher (effect, vst2::effSetSampleRate, 0, 0, nullptr, 44100.0f);
    effect->dispatcher (effect, vst2::effSetBlockSize, 0, 256, nullptr, 0.0f);

    // Resuming with the delay already in the record, and again after the
    // host's own restart, tells the host nothing more.
    const struct
    {
        int mains;
        int ioChangesAfter;
    } steps[] = { { 1, 1 }, { 0, 1 }, { 1, 1 }, { 1, 1 } };
    for (const auto& step : steps)
    {
        effect->dispatcher (effect, vst2::effMainsChanged, 0, step.mains, nullptr, 0.0f);
        EXPECT_EQ (host.ioChanges, step.ioChangesAfter) << "mains " << step.mains;
        EXPECT_EQ (effect->initialDelay, 32);
    }
    // The record held the new delay when the host was told.
    EXPECT_EQ (host.delayAtReport, 32);

    // The plug-in is closed and the pointer cleared, so no later callback finds this test's host.
    effect->dispatcher (effect, vst2::effClose, 0, 0, nullptr, 0.0f);
    restartingHost = nullptr;
}

TEST_P (StandIn, ProgramCallsTakeTheProgramWhereHostsPassIt)
{
    ASSERT_EQ (instance->getEffect()->numPrograms, 3);
    const auto programName = [&] (vst2::VstInt32 opcode, vst2::VstInt32 index, std::intptr_t value) {
        char name[64];
        // The name is filled with 'x' and its last byte set to 0. An unfilled name then reads as
        // 63 x's instead of running past the array.
        std::memset (name, 'x', sizeof (name));
        const auto result = instance->dispatch (opcode, index, value, name);
        name[sizeof (name) - 1] = 0;
        return std::make_pair (result, std::string (name));
    };

    // effSetProgram takes the program in value; the index is unused.
    const struct
    {
        vst2::VstInt32 index;
        std::intptr_t value;
        int currentAfter;
    } selections[] = { { 0, 2, 2 }, { 0, 1, 1 }, { 2, 0, 0 }, { 0, 3, 0 }, { 0, -1, 0 }, { 1, INTPTR_MAX, 0 } };
    for (const auto& selection : selections)
    {
        instance->dispatch (vst2::effSetProgram, selection.index, selection.value);
        EXPECT_EQ (instance->dispatch (vst2::effGetProgram), selection.currentAfter)
            << "index " << selection.index << ", value " << selection.value;
    }

    // effGetProgramNameIndexed takes the program in index; value is a category.
    const struct
    {
        vst2::VstInt32 index;
        std::intptr_t value;
        std::intptr_t result;
        const char* name;
    } names[] = { { 0, 0, 1, "Program 1" }, { 1, 0, 1, "Program 2" }, { 2, -1, 1, "Program 3" },
                  { 3, 0, 0, nullptr },     { -1, 1, 0, nullptr },    { INT_MAX, 2, 0, nullptr } };
    for (const auto& expected : names)
    {
        const auto [result, name] = programName (vst2::effGetProgramNameIndexed, expected.index, expected.value);
        EXPECT_EQ (result, expected.result) << "index " << expected.index;
        if (expected.name != nullptr)
            EXPECT_EQ (name, expected.name);
    }

    instance->dispatch (vst2::effSetProgram, 0, 1);
    char renamed[] = "Renamed";
    // The rename applies to the current program, 1, and the index argument of 0 does not select
    // one.
    instance->dispatch (vst2::effSetProgramName, 0, 0, renamed);
    EXPECT_EQ (programName (vst2::effGetProgramName, 0, 0).second, "Renamed");
    EXPECT_EQ (programName (vst2::effGetProgramNameIndexed, 1, 0).second, "Renamed");
    // Renaming program 2 leaves the other names alone.
    EXPECT_EQ (programName (vst2::effGetProgramNameIndexed, 0, 0).second, "Program 1");
}
