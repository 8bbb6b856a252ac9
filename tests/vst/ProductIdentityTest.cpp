// What the built product module tells a host about itself.

#include "VstTestSupport.h"

using namespace vsttest;

namespace
{
// Twenty parameter names in host slot order, so index i names slot i. ParametersFollowTheTable
// checks the module against this table, and its size must match numParams.
const char* const parameterNames[] = { "Early Size",        "Early Diffusion",   "Early Attenuation", "Early EQ Frequency",
                                       "Early EQ Gain",     "Early EQ Bandwidth", "Late Size",        "Late Diffusion",
                                       "Late Feedback",     "Late Attenuation",  "Late Bass Cut",     "Late EQ Frequency",
                                       "Late EQ Gain",      "Late EQ Bandwidth", "X Fader",           "Modulation",
                                       "Predelay",          "Wet Gain",          "FX",                "Output Volume" };

// Each test gets a fresh private copy of the module under the name "identity", with a new instance
// loaded from that copy.
class ProductIdentity : public ::testing::Test
{
protected:
    PrivateModule module { "identity" };
    // Members are built in declaration order, so module exists and has its path before the
    // instance loads it.
    Instance instance { module.path };
};
} // namespace

TEST_F (ProductIdentity, EffectRecordAndStrings)
{
    auto* effect = instance->getEffect();
    EXPECT_EQ (effect->magic, vst2::effectMagic);
    // The raw unique ID and its four-character text form are both checked, so a wrong byte order
    // shows up in one of them.
    EXPECT_EQ ((std::uint32_t) effect->uniqueID, 0x51344E37u);
    EXPECT_EQ (vsthost::uniqueIdText (effect->uniqueID), "Q4N7");
    EXPECT_EQ (effect->version, 0x10301);
    EXPECT_EQ (instance->getVendorVersion(), 0x10301);
    EXPECT_EQ (instance->dispatch (vst2::effGetVstVersion), 2400);
    EXPECT_EQ (instance->getEffectName(), "Halvenor");
    EXPECT_EQ (instance->getProductString(), "Halvenor");
    EXPECT_EQ (instance->getVendorString(), "Kelvo");
    EXPECT_EQ (instance->dispatch (vst2::effGetPlugCategory), vst2::kPlugCategEffect);

    EXPECT_EQ (effect->numInputs, 2);
    EXPECT_EQ (effect->numOutputs, 2);
    EXPECT_EQ (effect->numParams, 20);
    // The product has no programs; its state travels as chunks, which the ProgramChunks flag below
    // announces.
    EXPECT_EQ (effect->numPrograms, 0);

    EXPECT_NE (effect->flags & vst2::effFlagsHasEditor, 0);
    EXPECT_NE (effect->flags & vst2::effFlagsCanReplacing, 0);
    EXPECT_NE (effect->flags & vst2::effFlagsProgramChunks, 0);
    EXPECT_EQ (effect->flags & vst2::effFlagsIsSynth, 0);
    // NoSoundInStop must be clear, since the host keeps calling process while stopped.
    EXPECT_EQ (effect->flags & vst2::effFlagsNoSoundInStop, 0);
    EXPECT_NE (effect->processReplacing, nullptr);
    EXPECT_NE (effect->process, nullptr);
}

TEST_F (ProductIdentity, ParametersFollowTheTable)
{
    // ASSERT rather than EXPECT, so the loop below cannot read past the end of parameterNames when
    // the counts differ.
    ASSERT_EQ (instance->getNumParameters(), (int) std::size (parameterNames));
    for (int i = 0; i < instance->getNumParameters(); ++i)
    {
        SCOPED_TRACE (parameterNames[i]);
        EXPECT_EQ (instance->getParameterName (i), parameterNames[i]);
        // Labels are empty; units appear in the display text instead, such as "0.0dB" below.
        EXPECT_EQ (instance->getParameterLabel (i), "");
        EXPECT_FALSE (instance->getParameterDisplay (i).empty());
        EXPECT_EQ (instance->dispatch (vst2::effCanBeAutomated, i), 1);
        const float value = instance->getParameter (i);
        // Host values are normalised, so each must lie in 0..1 inclusive.
        EXPECT_GE (value, 0.0f);
        EXPECT_LE (value, 1.0f);
    }

    // Past the last slot: nothing, also not automatable.
    for (int slot : { 20, 21, 127, -1 })
    {
        EXPECT_EQ (instance->getParameterName (slot), "");
        EXPECT_EQ (instance->getParameterDisplay (slot), "");
        EXPECT_EQ (instance->getParameter (slot), 0.0f);
        EXPECT_EQ (instance->dispatch (vst2::effCanBeAutomated, slot), 0);
    }
}

// Slots 14, 16, 17, 18 and 19 are X Fader, Predelay, Wet Gain, FX and Output Volume, per the name
// table.
TEST_F (ProductIdentity, DisplayTextsAtTheTableDefaults)
{
    // The start-up preset may differ from the table: set the table's values.
    const std::pair<int, float> tableDefaults[] = { { 14, 0.5f }, { 16, 0.0f }, { 17, 0.0f }, { 18, 0.5f }, { 19, 0.5f } };
    for (const auto& [slot, value] : tableDefaults)
        instance->setParameter (slot, value);

    EXPECT_EQ (instance->getParameterDisplay (14), "50/50% (Early/Late)");
    EXPECT_EQ (instance->getParameterDisplay (18), "50/50% (Dry/Wet)");
    // Output Volume at 0.5 reads as 0.0dB, so the midpoint is unity gain.
    EXPECT_EQ (instance->getParameterDisplay (19), "0.0dB");
    EXPECT_EQ (instance->getParameterDisplay (16), "0.0ms (0.0m)");
    EXPECT_EQ (instance->getParameterDisplay (17), "0.0dB");
}

TEST_F (ProductIdentity, CanDoAnswers)
{
    // 1 means yes, -1 means no, and 0 means unknown. The last rows show that matching is exact and
    // case-sensitive: a capital letter or a trailing suffix gives 0, as does the empty string.
    const std::pair<const char*, int> answers[] = {
        { "receiveVstEvents", 1 },   { "receiveVstMidiEvent", 1 }, { "receiveVstMidiEvents", 1 },
        { "receiveVstTimeInfo", 1 }, { "conformsToWindowRules", 1 }, { "sendVstEvents", -1 },
        { "sendVstMidiEvent", -1 },  { "sendVstMidiEvents", -1 },  { "openCloseAnyThread", -1 },
        { "offline", 0 },            { "bypass", 0 },              { "", 0 },
        { "ReceiveVstEvents", 0 },   { "receiveVstEventsX", 0 },
    };
    for (const auto& [feature, answer] : answers)
        EXPECT_EQ (instance->canDo (feature), answer) << feature;
    // A null feature string gives 0 rather than a crash.
    EXPECT_EQ (instance->dispatch (vst2::effCanDo, 0, 0, nullptr), 0);
}

TEST_F (ProductIdentity, InitialDelayFollowsTheLatencyOnResume)
{
    auto* effect = instance->getEffect();
    EXPECT_EQ (effect->initialDelay, 0);

    instance->setSampleRate (48000.0);
    instance->setBlockSize (256);
    // Drops host events queued before resume, so the count below sees only what resume sends.
    instance->takeHostEvents();
    instance->resume();
    // After resume at 48 kHz with 256-sample blocks, the reported latency becomes 32 samples.
    EXPECT_EQ (effect->initialDelay, 32);

    int ioChanges = 0;
    for (const auto& event : instance->takeHostEvents())
        ioChanges += event.kind == vsthost::HostEvent::Kind::ioChanged ? 1 : 0;
    // The latency change must be announced to the host exactly once.
    EXPECT_EQ (ioChanges, 1);
    // Balances the resume above before the fixture unloads the instance.
    instance->suspend();
}

TEST_F (ProductIdentity, PinNamesAndStereoPairs)
{
    for (bool input : { true, false })
    {
        const auto opcode = input ? vst2::effGetInputProperties : vst2::effGetOutputProperties;
        for (int pin = 0; pin < 2; ++pin)
        {
            vst2::VstPinProperties properties {};
            // Pins 0 and 1 answer 1, with labels "1" and "2" (pin + 1).
            ASSERT_EQ (instance->dispatch (opcode, pin, 0, &properties), 1);
            EXPECT_STREQ (properties.label, std::to_string (pin + 1).c_str());
            EXPECT_NE (properties.flags & vst2::kVstPinIsActive, 0);
            EXPECT_NE (properties.flags & vst2::kVstPinIsStereo, 0);
        }
        vst2::VstPinProperties properties {};
        // Pin 2 (past the stereo pair), pin -1 and a null record all answer 0.
        EXPECT_EQ (instance->dispatch (opcode, 2, 0, &properties), 0);
        EXPECT_EQ (instance->dispatch (opcode, -1, 0, &properties), 0);
        EXPECT_EQ (instance->dispatch (opcode, 0, 0, nullptr), 0);
    }
}

TEST_F (ProductIdentity, PinQueriesLeaveTheReservedTailAsTheHostGaveIt)
{
    // A host may pass a record that ends inside the reserved bytes: they
    // must not be written.
    for (bool input : { true, false })
        for (int pin = 0; pin < 2; ++pin)
        {
            vst2::VstPinProperties properties;
            // Fills every byte with 0xA5, so any byte the plug-in writes stands out against the
            // pattern.
            std::memset (&properties, 0xA5, sizeof (properties));
            ASSERT_EQ (instance->dispatch (input ? vst2::effGetInputProperties : vst2::effGetOutputProperties, pin, 0, &properties), 1);
            EXPECT_STREQ (properties.label, std::to_string (pin + 1).c_str());
            EXPECT_STREQ (properties.shortLabel, std::to_string (pin + 1).c_str());
            // Flags must be exactly active and stereo, with no stray bits.
            EXPECT_EQ (properties.flags, vst2::kVstPinIsActive | vst2::kVstPinIsStereo);
            EXPECT_EQ (properties.arrangementType, vst2::kSpeakerArrStereo);
            // The reserved future bytes must still hold the fill pattern.
            for (size_t i = 0; i < sizeof (properties.future); ++i)
                ASSERT_EQ ((unsigned char) properties.future[i], 0xA5) << "reserved byte " << i << (input ? " of an input" : " of an output");
        }
}

TEST_F (ProductIdentity, MidiKeyNamesAreEmpty)
{
    // Channels 0, 9 and 15 cover the lowest, a middle and the highest MIDI channel. Keys 128 and
    // -1 lie outside the MIDI range, yet each query still answers 1 with an empty name.
    for (int channel : { 0, 9, 15 })
        for (int key : { 0, 60, 127, 128, -1 })
        {
            vst2::MidiKeyName name {};
            name.thisKeyNumber = key;
            // Pre-filling with 'x' means an empty result proves the plug-in wrote the terminator
            // itself.
            std::memset (name.keyName, 'x', sizeof (name.keyName));
            EXPECT_EQ (instance->dispatch (vst2::effGetMidiKeyName, channel, 0, &name), 1);
            EXPECT_STREQ (name.keyName, "");
        }
}

TEST_F (ProductIdentity, NoPrograms)
{
    char name[64];
    // Pre-filled, so the empty name below proves effGetProgramName wrote a terminator.
    std::memset (name, 'x', sizeof (name));
    instance->dispatch (vst2::effGetProgramName, 0, 0, name);
    EXPECT_STREQ (name, "");
    // With no programs, the indexed name query answers 0.
    EXPECT_EQ (instance->dispatch (vst2::effGetProgramNameIndexed, 0, 0, name), 0);
    EXPECT_EQ (instance->dispatch (vst2::effGetProgram), 0);
}
