/*
 * Feeds the effect's processBlock with timed MIDI buffers and checks, through the recording
 * CountingCore, the exact sequence of render, parameter, preset-applied, quality and clock-tick
 * calls the core receives. The fixture makes a fresh effect in a temporary folder and sets all
 * twenty parameters to 0.5. prepareStereo then clears the recording, so each check sees only the
 * blocks under test. Expected calls are built with render and parameter, where a parameter call
 * carries how many samples had been rendered since recording last started. Further groups cover
 * the silent-changing fade, channel layouts, the transport clock, quality in state and settings,
 * and the meter curve.
 */
#include "CorvessaEffectTestProduct.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A render call records the path (stereo or mono), the offset within the block where it starts,
// and how many samples it covers.
CoreCall render (CoreCall::Kind kind, int offset, int length) { return { kind, offset, length }; }
// renderedBefore counts the samples rendered since startRecording, across blocks, so it pins where
// the change took effect. presetCalls (3471) in the silent test relies on this count.
CoreCall parameter (int renderedBefore, int index, float value) { return { CoreCall::parameter, renderedBefore, index, value }; }

using Calls = std::vector<CoreCall>;

juce::MidiMessage controller (int number, int value, int channel = 1)
{
    return juce::MidiMessage::controllerEvent (channel, number, value);
}

juce::MidiMessage programChange (int program, int channel = 1)
{
    return juce::MidiMessage::programChange (channel, program);
}

struct TimedMessage
{
    int position;
    juce::MidiMessage message;
};

class CorvessaEffectTest : public ::testing::Test
{
protected:
    void SetUp() override { create (true); }

    // Without a core, core stays null, and startRecording and runBlockAsIs skip it. numClocks goes
    // to createTestEffect, and the clock test asks for one clock.
    void create (bool withCore, int numClocks = 0)
    {
        effect = createTestEffect (folder.folder, withCore, numClocks);
        core = withCore ? &effect->getCore() : nullptr;
        // Known live values, whatever the bank held.
        for (int i = 0; i < 20; ++i)
            effect->getParameterManager().setNormalisedValue (i, 0.5f);
    }

    void prepareStereo (int blockSize = 64, double sampleRate = 44100.0)
    {
        // prepare gives the effect its channel counts, rate and block size. startRecording then
        // drops whatever calls preparing produced.
        prepare (*effect, 2, 2, sampleRate, blockSize);
        buffer.setSize (2, blockSize);
        startRecording();
    }

    void startRecording()
    {
        if (core != nullptr)
        {
            core->calls.clear();
            // rendered is reset together with the calls, so renderedBefore in the expected calls
            // counts from this point.
            core->rendered = 0;
        }
    }

    /** One block of ones on every channel. */
    void runBlock (std::initializer_list<TimedMessage> events = {})
    {
        // Ones on every channel make any gain visible: the fade tests read the gain straight from
        // the output, and the layout test reads which channels were cleared.
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 1.0f, buffer.getNumSamples());
        runBlockAsIs (events);
    }

    void runBlockAsIs (std::initializer_list<TimedMessage> events = {})
    {
        juce::MidiBuffer midi;
        for (const auto& event : events)
            midi.addEvent (event.message, event.position);
        if (core != nullptr)
            core->bufferStart = buffer.getReadPointer (0);
        effect->processBlock (buffer, midi);
    }

    Calls takeCalls()
    {
        // Copying and then clearing means each check sees only the calls made since the previous
        // take.
        auto calls = core->calls;
        core->calls.clear();
        return calls;
    }

    void assignController (int number, int parameterIndex)
    {
        effect->getMidiControl().assign (number, effect->getParameterManager().getParameter (parameterIndex), false);
    }

    float valueOf (int parameterIndex) { return effect->getParameterManager().getNormalisedValue (parameterIndex); }

    /** Gives preset a recognisable value per parameter: (i + 1) / 100. */
    void fillPreset (int index)
    {
        for (int i = 0; i < 20; ++i)
            effect->getPreset (index)->setValue (i, (float) (i + 1) / 100.0f);
    }

    /** The calls that applying a preset filled by fillPreset makes, all
        after renderedBefore samples: the values, the preset number (the
        name is text, which the core does not hear of), then the listener. */
    Calls presetCalls (int renderedBefore)
    {
        Calls calls;
        for (int i = 0; i < 20; ++i)
            calls.push_back (parameter (renderedBefore, i, (float) (i + 1) / 100.0f));
        // valueOf runs when presetCalls is called, after the block, so it gives the preset number
        // that the change has just set.
        calls.push_back (parameter (renderedBefore, BasePluginOldStyle::currentPresetNumberIndex,
                                    valueOf (BasePluginOldStyle::currentPresetNumberIndex)));
        calls.push_back ({ CoreCall::presetApplied, renderedBefore });
        return calls;
    }

    TemporaryPluginFolder folder;
    std::unique_ptr<TestEffect> effect;
    CountingCore* core = nullptr;
    juce::AudioBuffer<float> buffer;
};
} // namespace

//==============================================================================
TEST_F (CorvessaEffectTest, BlockWithoutMidiIsOneCoreCall)
{
    prepareStereo (64);
    runBlock();
    EXPECT_EQ (takeCalls(), (Calls { render (CoreCall::stereo, 0, 64) }));

    // Hosts may pass zero samples: nothing to render.
    buffer.setSize (2, 0);
    runBlock();
    // An empty buffer makes no render call at all, not even a zero-length one.
    EXPECT_TRUE (takeCalls().empty());
}

TEST_F (CorvessaEffectTest, ControllersSplitTheBlockInTimeOrder)
{
    assignController (1, 0);
    assignController (2, 1);
    prepareStereo (64);

    // The events are listed out of time order. The buffer orders them by position and keeps
    // insertion order at equal positions, so at 10 controller 2's change comes before controller
    // 1's.
    runBlock ({ { 10, controller (2, 0) }, { 0, controller (1, 127) }, { 10, controller (1, 0) } });

    // Each distinct position splits the render: 0 to 10, then 10 for 54 samples. Value 127 maps to
    // 1.0 and value 0 maps to 0.0.
    EXPECT_EQ (takeCalls(), (Calls { parameter (0, 0, 1.0f),
                                     render (CoreCall::stereo, 0, 10),
                                     parameter (10, 1, 0.0f),
                                     parameter (10, 0, 0.0f),
                                     render (CoreCall::stereo, 10, 54) }));
    EXPECT_EQ (valueOf (0), 0.0f);
    EXPECT_EQ (valueOf (1), 0.0f);
}

TEST_F (CorvessaEffectTest, ControllersOnEveryChannelReachTheMap)
{
    assignController (7, 19);
    prepareStereo (64);
    // The controller is sent on channel 16 and still reaches the map, so controllers are not
    // filtered by channel.
    runBlock ({ { 5, controller (7, 127, 16) } });
    EXPECT_EQ (valueOf (19), 1.0f);
}

TEST_F (CorvessaEffectTest, EventsOutsideTheBlockAreHandledAtItsEdges)
{
    // A negative position is handled at the first sample, one at or past the
    // end at the last: within the block, whatever the host stamps.
    assignController (1, 0);
    assignController (2, 1);
    prepareStereo (64);

    runBlock ({ { 64, controller (1, 127) }, { -3, controller (2, 0) }, { 1000000, controller (1, 0) } });
    // Positions 64 and 1000000 both move to sample 63 and -3 moves to 0. Only 63 splits the block,
    // which leaves a one-sample render. Both controller-1 events stay in order, so parameter 0
    // ends at 0.0.
    EXPECT_EQ (takeCalls(), (Calls { parameter (0, 1, 0.0f), render (CoreCall::stereo, 0, 63), parameter (63, 0, 1.0f),
                                     parameter (63, 0, 0.0f), render (CoreCall::stereo, 63, 1) }));

    // The next block has nothing left over from this one.
    runBlock();
    EXPECT_EQ (takeCalls(), (Calls { render (CoreCall::stereo, 0, 64) }));
}

TEST_F (CorvessaEffectTest, EventsOfAnEmptyBlockWaitForTheNextOne)
{
    assignController (1, 0);
    prepareStereo (64);

    buffer.setSize (2, 0);
    runBlock ({ { 0, controller (1, 127) } });
    // With zero samples the event is kept, not dropped, and it is delivered at sample 0 of the
    // next block.
    EXPECT_TRUE (takeCalls().empty());

    buffer.setSize (2, 64);
    runBlock();
    EXPECT_EQ (takeCalls(), (Calls { parameter (0, 0, 1.0f), render (CoreCall::stereo, 0, 64) }));
}

TEST_F (CorvessaEffectTest, ProgramChangeAppliesThePresetAtItsPosition)
{
    fillPreset (5);
    prepareStereo (64);

    // The program change at 20 splits the render, and preset 5 is applied between the two parts.
    runBlock ({ { 20, programChange (5) } });

    Calls expected { render (CoreCall::stereo, 0, 20) };
    for (const auto& call : presetCalls (20))
        expected.push_back (call);
    expected.push_back (render (CoreCall::stereo, 20, 44));
    EXPECT_EQ (takeCalls(), expected);
    EXPECT_EQ (effect->getCurrentPreset(), 5);
    // fillPreset gives parameter i the value (i + 1) / 100, so parameter 8 reads 9 / 100.
    EXPECT_EQ (valueOf (8), 0.09f);
}

TEST_F (CorvessaEffectTest, ProgramChangeSelectsAnyPresetOfTheBankAndReappliesTheCurrentOne)
{
    prepareStereo (64);

    // Program 127 selects preset 127, so the bank has at least 128 presets.
    runBlock ({ { 0, programChange (127) } });
    EXPECT_EQ (effect->getCurrentPreset(), 127);

    // The same program again applies the stored values over live edits.
    fillPreset (127);
    effect->getParameterManager().setNormalisedValue (3, 0.9f);
    runBlock ({ { 0, programChange (127) } });
    // Reapplying program 127 replaces the live 0.9 with the stored value of parameter 3, which is
    // 4 / 100.
    EXPECT_EQ (valueOf (3), 0.04f);
}

namespace
{
// Every preset of the bank with values of its own, none of them equal to a
// controller's value (a multiple of 1/127) or to the live 0.5.
void fillBank (TestEffect& effect)
{
    // For example, preset 1 and i = 2 give (7 + 26) % 997 = 33, then 33.5 / 1000 = 0.0335. The
    // added half keeps every value off 0.5 and off every k / 127.
    for (int preset = 0; preset < effect.getNumPresets(); ++preset)
        for (int i = 0; i < 20; ++i)
            effect.getPreset (preset)->setValue (i, ((float) ((preset * 7 + i * 13) % 997) + 0.5f) / 1000.0f);
}

int countPresetApplications (const Calls& calls)
{
    int applied = 0;
    for (const auto& call : calls)
        applied += call.kind == CoreCall::presetApplied ? 1 : 0;
    return applied;
}
} // namespace

TEST_F (CorvessaEffectTest, OfABlocksProgramChangesOnlyTheLastIsApplied)
{
    // Applying a preset costs a good part of a block; a block full of program
    // changes must still cost one application, and end as if each had been
    // applied in turn.
    struct Case
    {
        // Each case gives the changing mode, how many program changes the block carries, and which
        // program comes last.
        int changingMode, numProgramChanges, lastProgram;
    };
    for (const Case c : { Case { BasePluginOldStyle::normalChanging, 128, 127 },
                          Case { BasePluginOldStyle::normalChanging, 2, 3 },
                          Case { BasePluginOldStyle::silentChanging, 128, 127 } })
    {
        SCOPED_TRACE ("changing mode " + std::to_string (c.changingMode) + ", " + std::to_string (c.numProgramChanges));
        fillBank (*effect);
        effect->changingMode = c.changingMode;
        prepareStereo (512);

        // Programs in a scrambled order, the last one at position 508.
        juce::MidiBuffer midi;
        for (int i = 0; i < c.numProgramChanges; ++i)
        {
            const bool last = i == c.numProgramChanges - 1;
            // The changes are spread evenly over 512 samples. With 128 changes they are 4 samples
            // apart, and with 2 changes they sit at 0 and 256.
            midi.addEvent (programChange (last ? c.lastProgram : (i * 37 + 11) % 127), i * (512 / c.numProgramChanges));
        }
        // Other messages after the last one change nothing.
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 600);
        // processBlock is called directly here, so bufferStart is set by hand as runBlockAsIs
        // would set it.
        core->bufferStart = buffer.getReadPointer (0);
        effect->processBlock (buffer, midi);
        // In silent mode the preset is applied only when the fade-out ends, so blocks run until
        // the core stops fading.
        while (core->isFading())
            runBlock();

        // There is one application whether the block held 2 or 128 changes, and in both modes.
        EXPECT_EQ (countPresetApplications (takeCalls()), 1);
        EXPECT_EQ (effect->getCurrentPreset(), c.lastProgram);
        // The preset-number parameter follows the last program as well.
        EXPECT_EQ (effect->getParameterManager().getParameter (BasePluginOldStyle::currentPresetNumberIndex)->getIntValue(),
                   c.lastProgram);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ (valueOf (i), effect->getPreset (c.lastProgram)->getValue (i)) << "parameter " << i;
    }
}

TEST_F (CorvessaEffectTest, ProgramChangesAndControllersInOneBlockEndAsIfHandledOneByOne)
{
    // The same events once in one block and once one per block: the current
    // preset, the live values and the whole bank end the same, also when
    // controllers between the program changes store into the current preset.
    for (const int storingMode : { (int) BasePluginOldStyle::automaticStoring, (int) BasePluginOldStyle::onDemandStoring })
    {
        SCOPED_TRACE ("storing mode " + std::to_string (storingMode));
        // A fresh effect for each storing mode keeps the first mode's bank changes out of the
        // second.
        create (true);
        TemporaryPluginFolder referenceFolder;
        auto reference = createTestEffect (referenceFolder.folder);
        for (auto* processor : { effect.get(), reference.get() })
        {
            fillBank (*processor);
            for (int i = 0; i < 20; ++i)
                processor->getParameterManager().setNormalisedValue (i, 0.5f);
            processor->storingMode = storingMode;
            for (int number = 1; number <= 4; ++number)
                processor->getMidiControl().assign (number, processor->getParameterManager().getParameter (number * 4 - 1), false);
            prepare (*processor, 2, 2, 44100.0, 512);
        }

        // Controller values all differ, so each one changes its parameter.
        std::vector<TimedMessage> events;
        int value = 1;
        for (int round = 0; round < 6; ++round)
        {
            // Rounds start 80 samples apart. Each has a program change, then two controllers 10
            // samples later on rotating numbers, then a second program change at +40. The last
            // round ends at 440, and one more controller follows at 500.
            events.push_back ({ round * 80, programChange ((round * 29 + 3) % 128) });
            events.push_back ({ round * 80 + 10, controller (1 + round % 4, value++) });
            events.push_back ({ round * 80 + 10, controller (1 + (round + 1) % 4, value++) });
            events.push_back ({ round * 80 + 40, programChange ((round * 53 + 9) % 128) });
        }
        events.push_back ({ 500, controller (2, value++) });

        juce::MidiBuffer whole;
        for (const auto& event : events)
            whole.addEvent (event.message, event.position);
        buffer.setSize (2, 512);
        // The tested effect gets every event in one 512-sample block.
        effect->processBlock (buffer, whole);

        juce::AudioBuffer<float> referenceBuffer (2, 512);
        for (const auto& event : events)
        {
            juce::MidiBuffer single;
            single.addEvent (event.message, 0);
            // The reference gets each event alone at position 0 of its own block, which handles
            // the events one by one.
            reference->processBlock (referenceBuffer, single);
        }

        EXPECT_EQ (effect->getCurrentPreset(), reference->getCurrentPreset());
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ (valueOf (i), reference->getParameterManager().getNormalisedValue (i)) << "parameter " << i;
        // The whole bank is compared, so a controller value stored into a different preset would
        // show here.
        for (int preset = 0; preset < effect->getNumPresets(); ++preset)
            for (int i = 0; i < 20; ++i)
                ASSERT_EQ (effect->getPreset (preset)->getValue (i), reference->getPreset (preset)->getValue (i))
                    << "preset " << preset << ", value " << i;
    }
}

TEST_F (CorvessaEffectTest, LateEventsNeverPileUp)
{
    // A host that stamps every event past the block's end: each block handles
    // its own events, so the work per block stays that of its events.
    assignController (1, 0);
    prepareStereo (512);
    for (int block = 0; block < 1000; ++block)
    {
        juce::MidiBuffer midi;
        for (int i = 0; i < 4; ++i)
            midi.addEvent (controller (1, (block * 4 + i) % 128), 512 + block * 64 + i);
        core->bufferStart = buffer.getReadPointer (0);
        effect->processBlock (buffer, midi);
        int handled = 0;
        for (const auto& call : takeCalls())
            handled += call.kind == CoreCall::parameter ? 1 : 0;
        ASSERT_LE (handled, 4) << "block " << block;
        // Each block ends at its own last value: block 0's fourth event sends 3, so parameter 0
        // reads 3 / 127.
        ASSERT_EQ (valueOf (0), (float) ((block * 4 + 3) % 128) / 127.0f) << "block " << block;
    }
}

TEST_F (CorvessaEffectTest, OtherMessagesAreIgnored)
{
    prepareStereo (64);
    runBlock ({ { 1, juce::MidiMessage::noteOn (1, 60, 0.5f) },
                { 2, juce::MidiMessage::pitchWheel (1, 100) },
                { 3, juce::MidiMessage::createSysExMessage ("abcdefghijkl", 12) } });
    // They still split the rendering, like every event.
    EXPECT_EQ (takeCalls(), (Calls { render (CoreCall::stereo, 0, 1), render (CoreCall::stereo, 1, 1),
                                     render (CoreCall::stereo, 2, 1), render (CoreCall::stereo, 3, 61) }));
    // The preset and parameter 0 keep their starting values: only controllers and program changes
    // touch them.
    EXPECT_EQ (effect->getCurrentPreset(), 0);
    EXPECT_EQ (valueOf (0), 0.5f);
}

TEST_F (CorvessaEffectTest, SilentProgramChangeStartsTheFadeAndAppliesWhenFadedOut)
{
    fillPreset (5);
    effect->changingMode = BasePluginOldStyle::silentChanging;
    prepareStereo (64);

    runBlock ({ { 20, programChange (5) } });
    // Nothing applied yet: the core only started fading.
    EXPECT_EQ (takeCalls(), (Calls { render (CoreCall::stereo, 0, 20), render (CoreCall::stereo, 20, 44) }));
    EXPECT_EQ (effect->getCurrentPreset(), 5);
    EXPECT_TRUE (core->isFading());
    // The sample before the event keeps gain 1, and the gain falls from the event's sample on.
    EXPECT_EQ (buffer.getSample (0, 19), 1.0f);
    EXPECT_LT (buffer.getSample (0, 20), 1.0f);
    // Parameter 8 keeps the live 0.5 until the fade-out has finished.
    EXPECT_EQ (valueOf (8), 0.5f);

    // The fade-out ends in the 3451st sample after the event (sample 3470),
    // inside the audio thread's processing.
    for (int block = 0; block < 60; ++block)
        runBlock();
    Calls applied;
    for (const auto& call : takeCalls())
        if (call.kind != CoreCall::stereo)
            applied.push_back (call);
    // Only the preset's calls remain, each after 3471 samples: 20 before the event plus 3451
    // fade-out samples.
    EXPECT_EQ (applied, presetCalls (3471));
    EXPECT_EQ (valueOf (8), 0.09f);
}

namespace
{
struct FadeCase
{
    double sampleRate;
    int fadeOutSamples, silentSamples, fadeInSamples;
};

struct FadeShape
{
    int fadeOutSamples = 0, silentSamples = 0, fadeInSamples = 0;
};

// From the output of a run of ones: samples up to and including the first
// silent one, silent samples, and samples until the gain is back at 1.
FadeShape measureFade (const std::vector<float>& output)
{
    FadeShape shape;
    size_t i = 0;
    while (i < output.size() && std::abs (output[i]) > 1.0e-9f)
        ++i;
    // The fade-out count includes the first silent sample, so it equals the samples rendered
    // before the preset is applied.
    shape.fadeOutSamples = (int) i + 1;
    const size_t silenceStart = i;
    while (i < output.size() && std::abs (output[i]) <= 1.0e-9f)
        ++i;
    shape.silentSamples = (int) (i - silenceStart);
    const size_t fadeInStart = i;
    // The fade-in runs until a sample equals exactly 1. Its count includes that sample.
    while (i < output.size() && output[i] != 1.0f)
        ++i;
    shape.fadeInSamples = (int) (i - fadeInStart) + 1;
    return shape;
}
} // namespace

TEST_F (CorvessaEffectTest, FadeTimesScaleWithTheSampleRate)
{
    // At 44100 Hz the expected lengths match the core-only test below.
    for (const FadeCase c : { FadeCase { 44100.0, 3451, 4000, 2301 }, FadeCase { 48000.0, 3756, 4353, 2504 },
                              FadeCase { 96000.0, 7516, 8707, 5011 } })
    {
        effect->changingMode = BasePluginOldStyle::silentChanging;
        // Each case prepares the same effect again at its own rate, and prepareStereo clears the
        // recording.
        prepareStereo (500, c.sampleRate);

        std::vector<float> output;
        // Program 1 at sample 0 starts the fade at once. Blocks of 500 are collected until the
        // core stops fading.
        runBlock ({ { 0, programChange (1) } });
        output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 500);
        while (core->isFading())
        {
            runBlock();
            output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 500);
        }

        const auto shape = measureFade (output);
        EXPECT_EQ (shape.fadeOutSamples, c.fadeOutSamples) << c.sampleRate;
        EXPECT_EQ (shape.silentSamples, c.silentSamples) << c.sampleRate;
        EXPECT_EQ (shape.fadeInSamples, c.fadeInSamples) << c.sampleRate;

        Calls applied;
        for (const auto& call : takeCalls())
            if (call.kind == CoreCall::presetApplied)
                applied.push_back (call);
        // The preset is applied once, and its renderedBefore equals the fade-out count.
        EXPECT_EQ (applied, (Calls { { CoreCall::presetApplied, c.fadeOutSamples } })) << c.sampleRate;
    }
}

TEST_F (CorvessaEffectTest, ChangeDuringFadeInFadesOutAgainAndAppliesOnceMore)
{
    fillPreset (6);
    effect->changingMode = BasePluginOldStyle::silentChanging;
    prepareStereo (100);

    runBlock ({ { 0, programChange (5) } });
    for (int block = 0; block < 80; ++block) // to sample 8100: fading in
        runBlock();
    // The gain is partway up: the block's last sample lies strictly between 0.1 and 0.99.
    const float gainBefore = buffer.getSample (0, 99);
    ASSERT_GT (gainBefore, 0.1f);
    ASSERT_LT (gainBefore, 0.99f);

    // The editor's next preset, from another thread than the audio one.
    effect->selectNextPreset();
    EXPECT_EQ (effect->getCurrentPreset(), 6);
    runBlock();
    EXPECT_LT (buffer.getSample (0, 0), gainBefore); // falls from where it was

    while (core->isFading())
        runBlock();
    int applied = 0;
    for (const auto& call : takeCalls())
        applied += call.kind == CoreCall::presetApplied ? 1 : 0;
    // Both changes were applied, the first after its own fade-out and the second after the new
    // one.
    EXPECT_EQ (applied, 2);
    // Parameter 13 reads 14 / 100 from preset 6, the preset applied last.
    EXPECT_EQ (valueOf (13), 0.14f);
}

TEST (CorvessaEffectCore, FadeWithoutPresetManagerRunsItsPhasesAndAppliesNothing)
{
    // A core made with nullptr still runs the fade, and the check below shows that it records no
    // calls.
    CountingCore core (nullptr);
    core.changePreset();

    // 12000 samples cover 3451 + 4000 + 2301 = 9752, with room left for full gain.
    std::vector<float> output (12000, 1.0f);
    core.process (output.data(), nullptr, (int) output.size());

    const auto shape = measureFade (output);
    EXPECT_EQ (shape.fadeOutSamples, 3451);
    EXPECT_EQ (shape.silentSamples, 4000);
    EXPECT_EQ (shape.fadeInSamples, 2301);
    EXPECT_FALSE (core.isFading());
    EXPECT_TRUE (core.calls.empty());
}

TEST (CorvessaEffectCore, FadeEndsAtRatesTooLowForAWholeSampleOfSilence)
{
    // The silence is 4000 samples at 44100 Hz scaled with the rate; below
    // 11.025 Hz that truncates to none, and the fade must still come back.
    struct FadingCore : CorvessaEffect::Core
    {
        // The subclass only makes isFading and runFadeStep public, so the test can step the fade
        // one sample at a time.
        FadingCore() : Core (nullptr) {}
        using Core::isFading;
        using Core::runFadeStep;
    };
    for (const double rate : { 1.0, 5.0, 11.0, 12.0, 44100.0 })
    {
        FadingCore core;
        core.changePreset();
        const double ratio = rate / 44100.0;
        // The engine's glide factor there: c * 0.002 with c = 2 - 2 * 0.5^(44100 / rate).
        const double glide = (1.0 - std::pow (0.5, 44100.0 / rate)) * 2.0 * 0.002;
        int silentSamples = 0, samples = 0;
        // The 100000-step cap turns a fade that never ends into a failed check, not a hang.
        for (; core.isFading() && samples < 100000; ++samples)
            silentSamples += std::abs (core.runFadeStep (glide, ratio)) <= 1.0e-9 ? 1 : 0;
        EXPECT_FALSE (core.isFading()) << rate << " Hz";
        // Silence is ratio * 4000 truncated, but at least one sample. 5 Hz gives 0.45, so 1; 12 Hz
        // gives 1.09, so 1; 44100 Hz gives 4000.
        EXPECT_EQ (silentSamples, std::max (1, (int) (ratio * 4000.0))) << rate << " Hz";
    }
}

//==============================================================================
namespace
{
struct LayoutCase
{
    int inputs, outputs;
    CoreCall::Kind path;
    std::vector<int> clearedChannels;
};
} // namespace

TEST_F (CorvessaEffectTest, ChannelLayoutChoosesThePathAndClearsSurplusOutputs)
{
    // With 1 in and 2 out the mono path runs and channel 1 is cleared. With 2 in and 3 out the
    // mono path runs and channel 2 is cleared. Only 2 in and 2 out takes the stereo path.
    for (const auto& c : { LayoutCase { 1, 2, CoreCall::mono, { 1 } }, LayoutCase { 2, 2, CoreCall::stereo, {} },
                           LayoutCase { 2, 3, CoreCall::mono, { 2 } }, LayoutCase { 1, 1, CoreCall::mono, {} } })
    {
        prepare (*effect, c.inputs, c.outputs, 44100.0, 64);
        // The buffer holds the larger of the two channel counts, as a host's buffer would.
        buffer.setSize (juce::jmax (c.inputs, c.outputs), 64);
        startRecording();
        runBlock();

        EXPECT_EQ (takeCalls(), (Calls { render (c.path, 0, 64) })) << c.inputs << " in, " << c.outputs << " out";
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            const bool cleared = std::find (c.clearedChannels.begin(), c.clearedChannels.end(), channel) != c.clearedChannels.end();
            // Channels that are not cleared still read 1, which the ones written by runBlock show.
            EXPECT_EQ (buffer.getMagnitude (channel, 0, 64), cleared ? 0.0f : 1.0f) << "channel " << channel;
        }
    }
}

TEST_F (CorvessaEffectTest, WithoutCoreAudioPassesThrough)
{
    // Without a core, the audio is left untouched and the latency is 0, but controllers still
    // reach the parameters.
    create (false);
    assignController (1, 0);
    prepare (*effect, 2, 2, 44100.0, 64);
    buffer.setSize (2, 64);
    for (int i = 0; i < 64; ++i)
    {
        // A ramp gives every sample its own value, so any change to the audio would show.
        buffer.setSample (0, i, (float) i);
        buffer.setSample (1, i, (float) -i);
    }

    // runBlockAsIs keeps the ramp instead of filling the buffer with ones.
    runBlockAsIs ({ { 10, controller (1, 0) } });
    for (int i = 0; i < 64; ++i)
    {
        ASSERT_EQ (buffer.getSample (0, i), (float) i);
        ASSERT_EQ (buffer.getSample (1, i), (float) -i);
    }
    EXPECT_EQ (valueOf (0), 0.0f);
    EXPECT_EQ (effect->getLatencySamples(), 0);
}

TEST_F (CorvessaEffectTest, PrepareResetsTheCoreReportsLatencyAndEmptiesTheQueue)
{
    // active is 0 before prepare and after releaseResources, and 1 in between.
    EXPECT_EQ (effect->active.load(), 0);
    assignController (1, 0);
    prepareStereo (64, 48000.0);
    EXPECT_EQ (effect->active.load(), 1);
    // Preparing resets the core with the block size and the sample rate.
    EXPECT_EQ (core->lastResetBlockSize, 64);
    EXPECT_EQ (core->sampleRate, 48000.0);
    EXPECT_EQ (effect->getLatencySamples(), 32);

    // A block without samples leaves its event for the next one.
    buffer.setSize (2, 0);
    runBlock ({ { 0, controller (1, 127) } });
    effect->releaseResources();
    EXPECT_EQ (effect->active.load(), 0);

    prepareStereo (64, 48000.0);
    runBlock();
    runBlock();
    EXPECT_EQ (takeCalls(), (Calls { render (CoreCall::stereo, 0, 64), render (CoreCall::stereo, 0, 64) }));
    // After preparing again, the held controller is gone: there is no parameter call, and
    // parameter 0 keeps 0.5.
    EXPECT_EQ (valueOf (0), 0.5f);
}

//==============================================================================
namespace
{
// The transport is fixed at 120 bpm from beat 0. The playing flag lets a test stop it.
class FixedPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setPpqPosition (0.0);
        info.setIsPlaying (playing);
        return info;
    }

    bool playing = true;
};
} // namespace

TEST_F (CorvessaEffectTest, ClockEdgesSplitTheBlockAndTickTheCoreWhenOn)
{
    create (true, 1);
    FixedPlayHead playHead;
    effect->setPlayHead (&playHead);
    prepareStereo (6000);

    // 120 bpm at 44100 Hz: on at sample 0, off at 2757, on at 5513.
    runBlock();
    // The core gets a tick only at the on edges, 0 and 5513. The off edge at 2757 only splits the
    // render: 2757 + 2756 = 5513 and 5513 + 487 = 6000.
    EXPECT_EQ (takeCalls(), (Calls { { CoreCall::clockTick, 0, 0 },
                                     render (CoreCall::stereo, 0, 2757),
                                     render (CoreCall::stereo, 2757, 2756),
                                     { CoreCall::clockTick, 5513, 0 },
                                     render (CoreCall::stereo, 5513, 487) }));
    // The play head's tempo reaches the core.
    EXPECT_EQ (core->tempo, 120.0);

    // A stopped transport stops the clock: no more edges.
    playHead.playing = false;
    runBlock();
    EXPECT_EQ (takeCalls(), (Calls { render (CoreCall::stereo, 0, 6000) }));
}

//==============================================================================
TEST_F (CorvessaEffectTest, QualityIndexRoundsTheNormalisedValue)
{
    struct Case
    {
        float normalised;
        int grade;
    };
    // The cases agree with rounding value * 3: 0.16 gives 0.48, so 0; 0.49 gives 1.47, so 1; 0.5
    // gives 1.5, so 2; 0.84 gives 2.52, so 3.
    for (const Case c : { Case { 0.0f, 0 }, Case { 0.16f, 0 }, Case { 1.0f / 3.0f, 1 }, Case { 0.49f, 1 },
                          Case { 0.5f, 2 }, Case { 0.6666667f, 2 }, Case { 0.84f, 3 }, Case { 1.0f, 3 } })
    {
        effect->qualityParameter->setNormalisedValue (c.normalised, false);
        EXPECT_EQ (effect->getQualityIndex(), c.grade) << c.normalised;
    }
}

TEST_F (CorvessaEffectTest, QualityChangeReachesTheCoreAtOnce)
{
    prepareStereo (64);
    effect->qualityParameter->setNormalisedValue (1.0f, true);
    // With notification on, the change reaches the core at once as a quality call with grade 3,
    // without waiting for a block.
    EXPECT_EQ (takeCalls(), (Calls { { CoreCall::quality, 0, 3 } }));

    // Other parameters go through the core's parameter handler.
    effect->getParameterManager().setNormalisedValue (4, 0.25f);
    // The parameter call carries 0 because nothing has been rendered since prepareStereo.
    EXPECT_EQ (takeCalls(), (Calls { parameter (0, 4, 0.25f) }));
}

namespace
{
std::unique_ptr<juce::XmlElement> parse (const char* text)
{
    return juce::parseXML (juce::String (text));
}
} // namespace

TEST_F (CorvessaEffectTest, StateCarriesTheQualityFirstAndRestoresItLast)
{
    struct Case
    {
        const char* state;
        float expected;
    };
    // A third differs from every value that a case applies, so a case that leaves quality alone
    // shows as this value.
    const float unchanged = 0.33333334f;
    for (const Case c : {
             // Names match in any letter case, in tags, attributes and values alike. An unknown
             // name, a missing attribute or another application changes nothing. The UniqueData
             // quality wins over the parameter's saved value.
             Case { R"(<PluginState application="Halvenor"><UniqueData quality="HIGH"/></PluginState>)", 0.6666667f },
             Case { R"(<pluginstate APPLICATION="halvenor"><uniquedata Quality="highest"/></pluginstate>)", 1.0f },
             Case { R"(<PluginState application="Halvenor"><UniqueData quality="ultra"/></PluginState>)", unchanged },
             Case { R"(<PluginState application="Halvenor"><UniqueData/></PluginState>)", unchanged },
             Case { R"(<PluginState application="Other"><UniqueData quality="low"/></PluginState>)", unchanged },
             // Read after the parameter values, whatever the document order.
             Case { R"(<PluginState application="Halvenor"><UniqueData quality="low"/>
                       <ParametersState><param name="Quality" value="1"/></ParametersState></PluginState>)", 0.0f },
         })
    {
        effect->qualityParameter->setNormalisedValue (unchanged, false);
        effect->restorePluginState (*parse (c.state));
        EXPECT_EQ (effect->qualityParameter->getNormalisedValue(), c.expected) << c.state;
    }
}

TEST_F (CorvessaEffectTest, QualityRoundTripsThroughTheHostChunk)
{
    effect->qualityParameter->setNormalisedValue (0.6666667f, true);
    const auto state = effect->createPluginStateXml();
    ASSERT_NE (state, nullptr);
    ASSERT_NE (state->getFirstChildElement(), nullptr);
    EXPECT_EQ (state->getFirstChildElement()->getTagName(), "UniqueData");
    // Quality is written as the first child, named in lower case: 0.6666667 is grade 2, written
    // "high".
    EXPECT_EQ (state->getFirstChildElement()->getStringAttribute ("quality"), "high");

    juce::MemoryBlock chunk;
    effect->getStateInformation (chunk);

    TemporaryPluginFolder otherFolder;
    auto other = createTestEffect (otherFolder.folder);
    other->getCore().calls.clear();
    // The chunk restores grade 2 in another instance, and that instance's core quality follows.
    other->setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_EQ (other->getQualityIndex(), 2);
    EXPECT_EQ (other->getCore().quality, 2);
}

TEST_F (CorvessaEffectTest, DefaultQualityComesFromTheSettingsFile)
{
    effect->defaultQuality = 3;
    const auto settings = effect->createUserSettingsXml();
    ASSERT_NE (settings, nullptr);
    ASSERT_NE (settings->getChildByName ("QualitySettings"), nullptr);
    // Quality settings come as the last child of the settings, with grade 3 written "highest".
    EXPECT_EQ (settings->getChildElement (settings->getNumChildElements() - 1)->getTagName(), "QualitySettings");
    EXPECT_EQ (settings->getChildByName ("QualitySettings")->getStringAttribute ("default"), "highest");
    effect->saveSettings();
    // Saving and then destroying the instance leaves the file for the next instance in the same
    // folder.
    effect.reset();

    // The next instance in the same folder starts with grade 3.
    auto next = createTestEffect (folder.folder);
    EXPECT_EQ (next->defaultQuality.load(), 3);
    EXPECT_EQ (next->getQualityIndex(), 3);
    EXPECT_EQ (next->getCore().quality, 3);
}

// The default quality is one of the settings every instance shares: another
// instance writing its own choices, or closing, keeps the one written last.
TEST_F (CorvessaEffectTest, ADefaultQualityWrittenByOneInstanceIsKeptByTheOthers)
{
    auto other = createTestEffect (folder.folder);
    effect->defaultQuality = 2;
    effect->saveSettings();
    // A throwaway instance reads the file when it is made, which shows that the save reached it.
    EXPECT_EQ (createTestEffect (folder.folder)->defaultQuality.load(), 2);

    // other changes only its changing mode. After its save and destruction, the next instance
    // reads both grade 2 and that mode.
    other->changingMode = BasePluginOldStyle::silentChanging;
    other->saveSettings();
    other.reset();
    auto next = createTestEffect (folder.folder);
    EXPECT_EQ (next->defaultQuality.load(), 2);
    EXPECT_EQ (next->changingMode.load(), (int) BasePluginOldStyle::silentChanging);
}

TEST_F (CorvessaEffectTest, SettingsWithoutAKnownDefaultLeaveItAlone)
{
    struct Case
    {
        const char* settings;
        int expected;
    };
    for (const Case c : {
             // These cases keep 2: no element, an unknown name, a missing attribute or another
             // application. Names match in any letter case, so "Medium" gives 1 and "low" gives 0.
             Case { R"(<UserSettings application="Halvenor"/>)", 2 },
             Case { R"(<UserSettings application="Halvenor"><QualitySettings default="ultra"/></UserSettings>)", 2 },
             Case { R"(<UserSettings application="Halvenor"><QualitySettings/></UserSettings>)", 2 },
             Case { R"(<UserSettings application="Other"><QualitySettings default="low"/></UserSettings>)", 2 },
             Case { R"(<UserSettings application="Halvenor"><qualitysettings DEFAULT="Medium"/></UserSettings>)", 1 },
             Case { R"(<UserSettings application="Halvenor"><QualitySettings default="low"/></UserSettings>)", 0 },
         })
    {
        // The default is reset to 2 before each case, so a case that changes nothing shows 2.
        effect->defaultQuality = 2;
        effect->restoreUserSettings (*parse (c.settings));
        EXPECT_EQ (effect->defaultQuality.load(), c.expected) << c.settings;
    }

    // A fresh instance without a settings file starts at grade 0.
    EXPECT_EQ (createTestEffect (folder.folder)->defaultQuality.load(), 0);
}

//==============================================================================
TEST (CorvessaEffectCore, MeterCurve)
{
    const CountingCore core (nullptr);
    struct Case
    {
        int index;
        double level;
    };
    // The samples agree at 100 and 300 and at 150 and 250, and are zero from 194 to 206.
    for (const Case c : { Case { 0, 1.0 }, Case { 100, 0.8 }, Case { 300, 0.8 }, Case { 150, 0.5993133362240126 },
                          Case { 250, 0.5993133362240126 }, Case { 194, 0.0 }, Case { 200, 0.0 }, Case { 206, 0.0 },
                          Case { 207, 0.03006536000950466 }, Case { 399, 0.9992353842731378 } })
        EXPECT_NEAR (core.meterCurve[(size_t) c.index], c.level, 1.0e-12) << c.index;

    // Lookups truncate and clamp the index.
    EXPECT_EQ (core.meterLevelForSample (1.005), core.meterCurve[300]);
    // An input far above the table clamps to the last entry, 399.
    EXPECT_EQ (core.meterLevelForSample (50.0), core.meterCurve[399]);
    // A negative input clamps to entry 0.
    EXPECT_EQ (core.meterLevelForSample (-50.0), core.meterCurve[0]);
}

TEST (CorvessaEffectCore, MeterLevelsAreClamped)
{
    CountingCore core (nullptr);
    float left = -1.0f, right = -1.0f;
    // Before any level is set, both sides read 0, replacing the -1 the test put in.
    core.getMeterLevels (left, right);
    EXPECT_EQ (left, 0.0f);
    EXPECT_EQ (right, 0.0f);

    // -0.5 clamps to 0 and 3.0 clamps to 1.
    core.setMeterLevels (-0.5f, 3.0f);
    core.getMeterLevels (left, right);
    EXPECT_EQ (left, 0.0f);
    EXPECT_EQ (right, 1.0f);
}

TEST_F (CorvessaEffectTest, AnnouncesAStereoMidiEffect)
{
    EXPECT_EQ (effect->getNumPluginInputs(), 2);
    EXPECT_EQ (effect->getNumPluginOutputs(), 2);
    EXPECT_TRUE (effect->acceptsMidi());
    EXPECT_FALSE (effect->producesMidi());
    // Two inputs, two outputs, MIDI in but not out, and no editor: createPluginEditor returns
    // null.
    EXPECT_EQ (effect->createPluginEditor(), nullptr);
}
