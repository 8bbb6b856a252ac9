/*
 * Runs the effect processor: it creates the clocks and the core, passes host tempo and position to
 * the clocks each block, and renders audio in place. Each block is rendered in pieces cut at MIDI
 * events and clock switches, so an event or gate edge takes effect on its exact sample. Quality is
 * kept as a grade 0..3, a normalised "Quality" value and a word in both the plugin state and the
 * user settings, and is converted between these three forms. The core is only called under the
 * effect lock, and processing also takes the core lock inside it.
 */
#include "CorvessaEffect.h"

#include "XmlAttributes.h"

#include <cmath>

namespace
{
// Ids 0..19 are presetable; nothing beyond them is.
constexpr int presetableParameterCount = 20;

// Indexed by grade, so getQualityWord and getQualityGrade are inverses for 0..3.
const char* const qualityWords[] = { "low", "medium", "high", "highest" };
// 32-bit floats nearest to 0, 1/3, 2/3 and 1.
constexpr float qualityNormalisedValues[] = { 0.0f, 0.33333334f, 0.6666667f, 1.0f };
// initialise scales the default grade by this, and getQualityIndex rounds it back: grade 2 gives
// 0.6666667, then 0.6666667 x 3 + 0.5 = 2.5, which floors to 2.
constexpr float qualityStep = 0.33333334f;

// Only the status nibble is compared, so every channel counts: 0xB5 is a controller and 0xC0 is a
// program change.
bool isMidiController (int status) { return (status & 0xf0) == 0xb0; }
bool isProgramChange (int status) { return (status & 0xf0) == 0xc0; }
} // namespace

CorvessaEffect::CorvessaEffect()
    : BasePluginOldStyle (presetableParameterCount, 0)
{
}

CorvessaEffect::~CorvessaEffect()
{
    // Clocks go first; each Clock cancels its pending listener update as it is destroyed.
    clocks.clear();
    // The bank must not reach a core that is gone.
    setPresetChanger (nullptr);
    core.reset();
}

//==============================================================================
juce::String CorvessaEffect::getQualityWord (int grade)
{
    // Negative grades and grades of 4 or more give empty text, which getQualityGrade maps back to
    // -1.
    return juce::isPositiveAndBelow (grade, numQualityGrades) ? juce::String (qualityWords[grade]) : juce::String();
}

int CorvessaEffect::getQualityGrade (const juce::String& word)
{
    for (int grade = 0; grade < numQualityGrades; ++grade)
        if (word.equalsIgnoreCase (qualityWords[grade]))
            return grade;
    return -1;
}

float CorvessaEffect::getQualityNormalisedValue (int grade)
{
    // Out-of-range grades are clamped: -1 gives 0.0 and 7 gives 1.0.
    return qualityNormalisedValues[juce::jlimit (0, numQualityGrades - 1, grade)];
}

int CorvessaEffect::getQualityIndex() const
{
    if (qualityParameter == nullptr)
        return 0;
    // Rounds to the nearest grade, with ties going up: 0.5 gives 2.0, so grade 2, and 0.49 gives
    // 1.97, so grade 1.
    return (int) std::floor (qualityParameter->getNormalisedValue() * 3.0f + 0.5f);
}

//==============================================================================
std::unique_ptr<CorvessaEffect::Core> CorvessaEffect::createCore()
{
    return nullptr;
}

std::unique_ptr<juce::Component> CorvessaEffect::createPluginEditor()
{
    return nullptr;
}

// The quality parameter is looked up and the clocks are made before the core, so both exist when
// the core is created. The core is attached to the bank before the base initialisation runs.
void CorvessaEffect::initialise()
{
    if (hasQualitySetting())
        qualityParameter = getParameterManager().getParameterByName ("Quality");

    // A clock's index here is the index handleClockTick later receives.
    for (int i = 0; i < getNumClocks(); ++i)
        clocks.add (new Clock());

    core = createCore();
    if (core != nullptr)
    {
        setPresetChanger (core.get());
        addPresetManagerListener (core.get());
        core->setPresetManager (this);
    }

    BasePluginOldStyle::initialise();

    // Applied after the base initialisation, so the user's default grade is the last value set.
    if (hasQualitySetting() && qualityParameter != nullptr)
        qualityParameter->setNormalisedValue ((float) defaultQuality.load() * qualityStep, true);
}

//==============================================================================
void CorvessaEffect::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // The wait for the first block starts now.
    lastBlockTime.store (juce::Time::getMillisecondCounter(), std::memory_order_relaxed);
    active.exchange (1);

    // An unchanged rate leaves a clock's schedule as it is.
    for (auto* clock : clocks)
        clock->setSampleRate (sampleRate);

    if (core != nullptr)
    {
        // A new rate replaces the engine's delay memory: a parameter change,
        // a text or a preset applied on another host thread must not meet it
        // half done.
        const juce::ScopedLock scopedLock (effectLock);
        core->reset (maximumExpectedSamplesPerBlock);
        core->setSampleRate ((float) getSampleRate());
        // Without a restart requirement, parameterChanged has already given the core the grade.
        if (hasQualitySetting() && qualityChangeNeedsRestart())
            core->setQuality (getQualityIndex());
        // Only a changed latency is stored and reported to the host.
        setLatencySamples (core->getLatency());
    }

    // Events queued before this preparation are dropped.
    midiQueue.clear();
}

void CorvessaEffect::releaseResources()
{
    active.exchange (0);
}

void CorvessaEffect::updateClocks()
{
    // Without a core the clocks are never started, so they never tick or switch.
    if (clocks.isEmpty() || core == nullptr)
        return;

    auto* playHead = getPlayHead();
    if (playHead == nullptr)
        return;

    const auto position = playHead->getPosition();
    if (! position.hasValue())
        return;

    // A missing tempo reads as 0, which the clocks treat as endless steps: they hold still and
    // never switch.
    const double tempo = position->getBpm().orFallback (0.0);
    const double beat = position->getPpqPosition().orFallback (0.0);
    core->setTempo (tempo);

    for (auto* clock : clocks)
    {
        clock->setTempo (tempo);
        clock->setPosition (beat);
        // start and stop act only on a change of transport, so the clock's gate state survives
        // between blocks of one run.
        if (position->getIsPlaying())
        {
            if (! clock->isRunning())
                clock->start (beat);
        }
        else if (clock->isRunning())
        {
            clock->stop();
        }
    }
}

void CorvessaEffect::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    const int numSamples = buffer.getNumSamples();
    updateClocks();

    const int numInputs = getTotalNumInputChannels();
    const int numOutputs = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());
    // Stereo needs exactly two inputs, two outputs and two buffer channels; otherwise only channel
    // 0 is processed, as mono.
    stereo = numInputs == 2 && getTotalNumOutputChannels() == 2 && buffer.getNumChannels() >= 2;

    // Outputs without an input start silent: with 1 input and 2 outputs, channel 1 is cleared.
    for (int channel = numInputs; channel < numOutputs; ++channel)
        buffer.clear (channel, 0, numSamples);

    // In place: the core reads its input from and writes its output to these.
    leftChannel = buffer.getNumChannels() > 0 ? buffer.getWritePointer (0) : nullptr;
    rightChannel = stereo ? buffer.getWritePointer (1) : nullptr;

    midiQueue.addEvents (midiMessages, numSamples);
    pendingSamples = 0;
    renderedSamples = 0;

    // For events [PC 3, CC, PC 5], last is 2. PC 3 sees a later change, so it is only stored; PC 5
    // is applied.
    const int lastProgramChange = findLastProgramChange();
    int eventNumber = 0;
    juce::MidiMessageMetadata event;
    for (int s = 0; s < numSamples; ++s)
    {
        // The pending samples before sample s are rendered first, so the event acts from sample s
        // itself.
        while (midiQueue.nextEventDueAt (s, event))
        {
            renderSubBlock();
            handleMidiEvent (event, eventNumber++ < lastProgramChange);
        }

        for (int i = 0; i < clocks.size(); ++i)
        {
            auto* clock = clocks.getUnchecked (i);
            // Every switch cuts the block, but only a switch to on reaches the core. The tick is
            // under the effect lock alone.
            if (clock->tick())
            {
                renderSubBlock();
                if (core != nullptr && clock->isOn())
                {
                    const juce::ScopedLock scopedLock (effectLock);
                    core->handleClockTick (i, clock);
                }
            }
        }

        // Sample s counts as pending only after its events and ticks are handled, so it is
        // rendered in the next piece.
        ++pendingSamples;
    }

    renderSubBlock();
    // Every event was due within the block; only one without samples keeps its events.
    midiQueue.advance (numSamples);
    markBlockProcessed();
}

void CorvessaEffect::markBlockProcessed() noexcept
{
    lastBlockTime.store (juce::Time::getMillisecondCounter(), std::memory_order_relaxed);
    // Wraps around at the uint32 limit; readers compare counts, not absolute values.
    processedBlocks.fetch_add (1, std::memory_order_release);
}

int CorvessaEffect::findLastProgramChange() const
{
    int last = -1, eventNumber = 0;
    for (const auto event : midiQueue.getEvents())
    {
        // Out-of-range programs are skipped, as handleMidiEvent ignores them; a change to an
        // invalid program cannot hide an earlier valid one.
        if (event.numBytes >= 2 && isProgramChange (event.data[0]) && event.data[1] < getNumPresets())
            last = eventNumber;
        ++eventNumber;
    }
    return last;
}

void CorvessaEffect::handleMidiEvent (const juce::MidiMessageMetadata& event, bool laterProgramChangeFollows)
{
    if (event.numBytes < 1)
        return;

    const int status = event.data[0];
    if (isMidiController (status))
    {
        // Three bytes fit the message's own storage: no allocation here.
        getMidiControl().handleMidiMessage (event.getMessage());
    }
    else if (isProgramChange (status) && event.numBytes >= 2)
    {
        // Also for the current preset: the host asked for it to be applied.
        // Applying costs a good part of a block, so of a block's program
        // changes only the last one is applied (the one that is heard); the
        // others only become current on the way, unannounced, so that
        // controllers between them store where they would have.
        const int program = event.data[1];
        if (program >= getNumPresets())
            return;
        if (laterProgramChangeFollows)
            currentPreset.store (program);
        else
            changeCurrentPreset (program);
    }
}

void CorvessaEffect::renderSubBlock()
{
    // Several cuts at the same sample cost nothing after the first.
    if (pendingSamples == 0)
        return;

    // A buffer without channels has nothing to render.
    if (core != nullptr && leftChannel != nullptr)
    {
        // Taken in the nesting order the header gives: effect lock, then core lock.
        const juce::ScopedLock effectScope (effectLock);
        const juce::ScopedLock coreScope (core->getLock());
        if (stereo)
            core->processStereo (&leftChannel, &rightChannel, pendingSamples);
        else
            core->processMono (&leftChannel, pendingSamples);
    }

    // The pointers advance even without a core, so audio passes through and the next piece starts
    // at the right sample.
    if (leftChannel != nullptr)
        leftChannel += pendingSamples;
    if (stereo)
        rightChannel += pendingSamples;
    renderedSamples += pendingSamples;
    pendingSamples = 0;
}

//==============================================================================
void CorvessaEffect::parameterChanged (Parameter* parameter)
{
    if (core != nullptr)
    {
        const juce::ScopedLock scopedLock (effectLock);
        // When quality needs a restart, the quality parameter reaches the core as an ordinary
        // parameter change through the else branch.
        if (hasQualitySetting() && ! qualityChangeNeedsRestart() && parameter == qualityParameter)
            core->setQuality (getQualityIndex());
        else
            core->parameterChanged (parameter->getIndex(), parameter->getNormalisedValue());
    }

    // The quality is saved but no parameter of the host's: nothing else tells it.
    if (parameter == qualityParameter)
        announceStateChange();

    BasePluginOldStyle::parameterChanged (parameter);
}

//==============================================================================
const juce::String CorvessaEffect::getInputChannelName (int channelIndex) const
{
    // Channel names are 1-based: channel 0 is called "1".
    return juce::String (channelIndex + 1);
}

const juce::String CorvessaEffect::getOutputChannelName (int channelIndex) const
{
    return juce::String (channelIndex + 1);
}

//==============================================================================
std::unique_ptr<juce::XmlElement> CorvessaEffect::createUniqueDataXml()
{
    auto element = std::make_unique<juce::XmlElement> ("UniqueData");
    if (hasQualitySetting())
        element->setAttribute ("quality", getQualityWord (getQualityIndex()));
    return element;
}

void CorvessaEffect::restoreUniqueData (const juce::XmlElement& element)
{
    if (! element.getTagName().equalsIgnoreCase ("UniqueData") || ! hasQualitySetting())
        return;

    // A missing attribute reads as empty text, which is no quality word.
    const int grade = getQualityGrade (getAttributeIgnoringCase (element, "quality"));
    // An unknown or missing word leaves the quality as it was.
    if (grade >= 0 && qualityParameter != nullptr)
        qualityParameter->setNormalisedValue (getQualityNormalisedValue (grade), true);
}

std::unique_ptr<juce::XmlElement> CorvessaEffect::createPluginStateXml()
{
    auto state = BasePluginOldStyle::createPluginStateXml();
    // Prepended, so "UniqueData" is the first child of the state.
    if (state != nullptr)
        state->prependChildElement (createUniqueDataXml().release());
    return state;
}

void CorvessaEffect::restorePluginState (const juce::XmlElement& element)
{
    BasePluginOldStyle::restorePluginState (element);

    // A second pass, so the quality is set last.
    if (! isPluginStateXml (element))
        return;
    // Each "UniqueData" child is applied in turn, so the last one with a valid word wins.
    for (auto* child : element.getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("UniqueData"))
            restoreUniqueData (*child);
}

std::unique_ptr<juce::XmlElement> CorvessaEffect::createUserSettingsXml()
{
    auto settings = BasePluginOldStyle::createUserSettingsXml();
    if (settings != nullptr && hasQualitySetting())
    {
        auto* quality = settings->createNewChildElement ("QualitySettings");
        quality->setAttribute ("default", getQualityWord (defaultQuality.load()));
    }
    return settings;
}

void CorvessaEffect::getUserSettingsEntries (juce::Array<SettingsMerge::Entry>& entries)
{
    BasePluginOldStyle::getUserSettingsEntries (entries);
    if (hasQualitySetting())
        entries.add ({ defaultQualitySetting, { "QualitySettings" }, { "default" } });
}

void CorvessaEffect::restoreUserSettings (const juce::XmlElement& element)
{
    BasePluginOldStyle::restoreUserSettings (element);

    if (! isUserSettingsXml (element) || ! hasQualitySetting())
        return;

    for (auto* child : element.getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase ("QualitySettings"))
            continue;
        const int grade = getQualityGrade (getAttributeIgnoringCase (*child, "default"));
        // The last valid "QualitySettings" wins; an invalid word keeps the previous default.
        if (grade >= 0)
            defaultQuality.store (grade);
    }
}
