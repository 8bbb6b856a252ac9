#include "JuceVSTWrapper.h"

#include "EditorDisplay.h"
#include "EffectStartup.h"
#include "PluginIdentity.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>

using namespace vst2;

namespace
{
// Events a block may bring; more are dropped rather than allocated for on
// the audio thread.
constexpr int maxMidiEventsPerBlock = 4096;
// What the toolkit's MIDI buffer stores per event besides the message bytes:
// the sample position and the length.
constexpr size_t midiEventHeaderBytes = sizeof (int32_t) + sizeof (uint16_t);
constexpr size_t maxShortMessageBytes = 3;
// Block sizes above this are refused: the scratch channels are allocated at
// that size on resume.
constexpr VstIntPtr maxBlockSize = 1 << 20;
// Delay memory grows with the rate; far above any real interface's rate a
// host's value is a fault, and honouring it would exhaust memory.
constexpr float maxSampleRate = 1536000.0f;

// Appends an event at the buffer's end; the caller keeps time order. The
// toolkit's own insertion searches from the start, which would make a full
// block cost the square of its events.
void appendInOrder (juce::MidiBuffer& buffer, const void* bytes, int numBytes, int samplePosition)
{
    const int offset = buffer.data.size();
    buffer.data.insertMultiple (offset, 0, (int) midiEventHeaderBytes + numBytes);
    auto* item = buffer.data.begin() + offset;
    juce::writeUnaligned<int32_t> (item, samplePosition);
    juce::writeUnaligned<uint16_t> (item + sizeof (int32_t), (uint16_t) numBytes);
    std::memcpy (item + midiEventHeaderBytes, bytes, (size_t) numBytes);
}

void copyString (void* destination, const juce::String& text, int bufferBytes)
{
    if (destination != nullptr)
        text.copyToUTF8 (static_cast<char*> (destination), (size_t) bufferBytes);
}

// Live wrappers and their held-back host calls.
std::mutex deferredMutex;
std::vector<JuceVSTWrapper*> liveWrappers;
std::atomic<int> numDeferredCalls { 0 };

// Calls of the host into this library on this thread, and whether one of
// them is a block being processed: the host takes our calls inside its own.
thread_local int hostCallDepth = 0;
thread_local bool processingOnThisThread = false;

struct InsideHostCall
{
    InsideHostCall() noexcept { ++hostCallDepth; }
    ~InsideHostCall() { --hostCallDepth; }
};

// Without a block for this long, the host is taken as processing none: the
// queued parameter calls then go at its next call of any kind. Longer than
// any host's block.
constexpr juce::int64 noBlockMs = 500;
// An edit still not heard this long after it ended, while the host processes
// no block, is announced as a changed display, so that the host marks its
// session modified and takes the edit at its next call (a save).
constexpr int unheardEditMs = 750;

// A number of the calling thread, never reused while the process lives
// (thread ids are: a host thread that made the instance may have exited
// before a thread that only idles the editor starts).
std::atomic<std::uint64_t> threadsNumbered { 0 };
thread_local std::uint64_t threadNumber = 0;

std::uint64_t getThreadNumber() noexcept
{
    if (threadNumber == 0)
        threadNumber = ++threadsNumbered;
    return threadNumber;
}
// How often values that waited for room in the queue are looked at.
constexpr int heldValuesMs = 50;

juce::int64 steadyMilliseconds() noexcept
{
    return std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Host windows open in the process; the display closes with the last one.
int openHostWindows = 0; // message thread

// How often the host's window is looked at while open, how many looks at an
// unchanged size count as settled, and how often a window that settled
// elsewhere gets the editor's size asked again after it was shown.
constexpr int hostWindowWatchMs = 100;
constexpr int settledTicks = 2;
constexpr int maxRepeatedSizeRequests = 3;

bool isEditorOpcode (VstInt32 opcode) noexcept
{
    return opcode == effEditGetRect || opcode == effEditOpen || opcode == effEditClose || opcode == effEditIdle;
}

VstIntPtr dispatcherCallback (vst2::AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    auto* wrapper = JuceVSTWrapper::fromEffect (effect);
    if (wrapper == nullptr)
        return 0;

    const InsideHostCall inside;
    // No exception may unwind into the host: it has no way to handle ours.
    try
    {
        const bool editorCall = isEditorOpcode (opcode);
        // The audio thread's MIDI says nothing of which thread is the host's GUI thread.
        if (opcode != effClose && opcode != effProcessEvents && ! editorCall)
            wrapper->noteHostThread();
        if (opcode == effEditOpen)
            wrapper->noteEditorThread();
        if (opcode == effEditIdle)
            wrapper->noteEditorIdle();
        if (opcode != effClose)
            wrapper->deliverQueuedCallsOnHostThread (editorCall);
        if (opcode == effClose)
        {
            delete wrapper;
            // The toolkit goes with the last instance, so the module can be
            // unloaded and loaded again.
            releaseToolkit();
            return 1;
        }
        const auto result = wrapper->dispatch (opcode, index, value, ptr, opt);
        // An edit under way ends as its window closes: it goes before the
        // host's thread returns from the close.
        if (editorCall)
            wrapper->deliverQueuedCallsOnHostThread (true);
        if (opcode == effEditClose || (opcode == effEditOpen && result == 0))
            wrapper->forgetEditorThread();
        return result;
    }
    catch (...)
    {
        return 0;
    }
}

void processReplacingCallback (vst2::AEffect* effect, float** inputs, float** outputs, VstInt32 numSamples)
{
    if (auto* wrapper = JuceVSTWrapper::fromEffect (effect))
    {
        const InsideHostCall inside;
        try
        {
            wrapper->processReplacing (inputs, outputs, numSamples);
        }
        catch (...)
        {
        }
    }
}

void processCallback (vst2::AEffect* effect, float** inputs, float** outputs, VstInt32 numSamples)
{
    if (auto* wrapper = JuceVSTWrapper::fromEffect (effect))
    {
        const InsideHostCall inside;
        try
        {
            wrapper->processAccumulating (inputs, outputs, numSamples);
        }
        catch (...)
        {
        }
    }
}

void setParameterCallback (vst2::AEffect* effect, VstInt32 index, float value)
{
    if (auto* wrapper = JuceVSTWrapper::fromEffect (effect))
    {
        const InsideHostCall inside;
        try
        {
            wrapper->deliverQueuedCallsOnHostThread (false);
            wrapper->setParameter (index, value);
        }
        catch (...)
        {
        }
    }
}

float getParameterCallback (vst2::AEffect* effect, VstInt32 index)
{
    if (auto* wrapper = JuceVSTWrapper::fromEffect (effect))
    {
        const InsideHostCall inside;
        try
        {
            wrapper->deliverQueuedCallsOnHostThread (false);
            return wrapper->getParameter (index);
        }
        catch (...)
        {
        }
    }
    return 0.0f;
}
} // namespace

JuceVSTWrapper::JuceVSTWrapper (HostCallback hostCallback, std::unique_ptr<BasePlugin> processorToUse)
    : host (hostCallback), processor (std::move (processorToUse))
{
    jassert (processor != nullptr);
    AudioProcessorEditorWrapper::setButtonQuery (&editordisplay::queryPointerButtons);
    numInputs = juce::jmax (0, processor->getNumPluginInputs());
    numOutputs = juce::jmax (0, processor->getNumPluginOutputs());
    processor->setPlayConfigDetails (numInputs, numOutputs, sampleRate.load(), blockSize.load());

    effect.magic = effectMagic;
    effect.dispatcher = dispatcherCallback;
    effect.process = processCallback;
    effect.setParameter = setParameterCallback;
    effect.getParameter = getParameterCallback;
    effect.numPrograms = processor->getNumPrograms();
    effect.numParams = processor->getNumParameters();
    effect.numInputs = numInputs;
    effect.numOutputs = numOutputs;
    effect.flags = effFlagsCanReplacing | effFlagsProgramChunks;
    // The editor itself is built when the host first opens it.
    if (processor->hasEditor())
        effect.flags |= effFlagsHasEditor;
    effect.initialDelay = 0;
    effect.ioRatio = 1.0f;
    effect.object = this;
    effect.uniqueID = PluginIdentity::uniqueId;
    effect.version = PluginIdentity::version;
    effect.processReplacing = processReplacingCallback;
    effect.processDoubleReplacing = nullptr;

    const auto expectedSize = processor->getInitialEditorSize();
    storeEditorSize (expectedSize.x, expectedSize.y);

    queuedCalls = std::make_unique<HostCallQueue> (effect.numParams);
    heldValuesTimer.queue = queuedCalls.get();

    processor->setHostListener (this);
    processor->addListener (this);
    processor->setPlayHead (this);

    const std::lock_guard<std::mutex> lock (deferredMutex);
    liveWrappers.push_back (this);
}

JuceVSTWrapper::~JuceVSTWrapper()
{
    // Components, timers and asynchronous updates die where they run.
    std::vector<HostCall> heldBack;
    runOnMessageThread ([this, &heldBack] {
        closeEditor();
        stopTimer();
        heldValuesTimer.stopTimer();
        processor->endOpenGestures();
        unheardEditsTimer.stopTimer();
        processor->setHostListener (nullptr);
        if (listenedEditor != nullptr)
            listenedEditor->removeComponentListener (this);
        listenedEditor = nullptr;
        {
            const std::lock_guard<std::mutex> lock (deferredMutex);
            liveWrappers.erase (std::remove (liveWrappers.begin(), liveWrappers.end(), this), liveWrappers.end());
            numDeferredCalls -= (int) deferredCalls.size();
            heldBack.swap (deferredCalls);
        }
        processor->removeListener (this);
        processor->setPlayHead (nullptr);
        suspend();
        processor.reset();
    });
    // What the message thread queued or held back while this thread waited
    // (the ends of open gestures) goes now, on the host's own calling
    // thread: the effect is gone once this call returns.
    queuedCalls->flushHeldValues();
    deliverQueuedCalls();
    for (const auto& call : heldBack)
        callHost (call.opcode, call.index, call.value, nullptr, call.opt);
    effect.object = nullptr;
    effect.magic = 0;
}

JuceVSTWrapper* JuceVSTWrapper::fromEffect (vst2::AEffect* effect) noexcept
{
    if (effect == nullptr || effect->magic != effectMagic)
        return nullptr;
    return static_cast<JuceVSTWrapper*> (effect->object);
}

VstIntPtr JuceVSTWrapper::callHost (VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    return host != nullptr ? host (&effect, opcode, index, value, ptr, opt) : 0;
}

void JuceVSTWrapper::callHostFromMessageThread (VstInt32 opcode, VstInt32 index, VstIntPtr value, float opt)
{
    if (isMessageThread())
    {
        const std::lock_guard<std::mutex> lock (deferredMutex);
        // Held back while a host thread waits, and behind what is held already.
        if (waitingHostThreads() > 0 || ! deferredCalls.empty())
        {
            deferredCalls.push_back ({ opcode, index, value, opt });
            ++numDeferredCalls;
            return;
        }
    }
    callHost (opcode, index, value, nullptr, opt);
}

void JuceVSTWrapper::deliverDeferredHostCallsLater()
{
    if (numDeferredCalls.load() > 0)
        juce::MessageManager::callAsync ([] { deliverDeferredHostCalls(); });
}

void JuceVSTWrapper::deliverDeferredHostCalls()
{
    // One call at a time: the host may close a wrapper from inside one.
    for (;;)
    {
        // A host thread waiting again posts the delivery once answered.
        if (waitingHostThreads() > 0)
            return;

        JuceVSTWrapper* target = nullptr;
        HostCall call {};
        {
            const std::lock_guard<std::mutex> lock (deferredMutex);
            for (auto* wrapper : liveWrappers)
                if (! wrapper->deferredCalls.empty())
                {
                    target = wrapper;
                    call = wrapper->deferredCalls.front();
                    wrapper->deferredCalls.erase (wrapper->deferredCalls.begin());
                    --numDeferredCalls;
                    break;
                }
        }
        if (target == nullptr)
            return;
        target->callHost (call.opcode, call.index, call.value, nullptr, call.opt);
    }
}

//==============================================================================
VstIntPtr JuceVSTWrapper::dispatch (VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    const bool validSlot = index >= 0 && index < effect.numParams;

    switch (opcode)
    {
        case effOpen:
            return 0;

        case effSetProgram:
            // The program comes in value; index is unused. The host's own
            // choice: the values it changes are not reported back.
            if (value >= 0 && value < effect.numPrograms)
            {
                const BasePlugin::ScopedHostRestore restoring;
                processor->setCurrentProgram ((int) value);
            }
            return 0;
        case effGetProgram:
            return effect.numPrograms > 0 ? processor->getCurrentProgram() : 0;
        case effSetProgramName:
            if (ptr != nullptr && effect.numPrograms > 0)
                processor->changeProgramName (processor->getCurrentProgram(),
                                              juce::String::fromUTF8 (static_cast<const char*> (ptr), maxProgramNameLength));
            return 0;
        case effGetProgramName:
            copyString (ptr, effect.numPrograms > 0 ? processor->getProgramName (processor->getCurrentProgram()) : juce::String(),
                        maxProgramNameLength);
            return 0;
        case effGetProgramNameIndexed:
            // The program comes in index; value is a category, unused.
            if (ptr == nullptr || index < 0 || index >= effect.numPrograms)
                return 0;
            copyString (ptr, processor->getProgramName (index), maxProgramNameLength);
            return 1;

        case effGetParamLabel:
            copyString (ptr, {}, maxParameterStringLength);
            return 0;
        case effGetParamDisplay:
            copyString (ptr, validSlot ? processor->getParameterText (index) : juce::String(), maxParameterStringLength);
            return 0;
        case effGetParamName:
            copyString (ptr, validSlot ? processor->getParameterName (index) : juce::String(), maxParameterStringLength);
            return 0;
        case effCanBeAutomated:
            return validSlot && processor->isParameterAutomatable (index) ? 1 : 0;

        case effSetSampleRate:
            if (std::isfinite (opt) && opt > 0.0f && opt <= maxSampleRate)
                sampleRate = opt;
            return 0;
        case effSetBlockSize:
            if (value > 0 && value <= maxBlockSize)
                blockSize = (int) value;
            return 0;
        case effMainsChanged:
            if (value != 0)
                resume();
            else
                suspend();
            return 0;

        // The size is kept here; the rest of the editor lives on the
        // message thread, whichever host thread asks.
        case effEditGetRect:
            return getEditorRect (static_cast<ERect**> (ptr));
        case effEditOpen:
        {
            VstIntPtr result = 0;
            runOnMessageThread ([&] { result = openEditor (ptr); });
            return result;
        }
        case effEditClose:
            runOnMessageThread ([this] { closeEditor(); });
            return 0;
        case effEditIdle:
            // The message thread runs its loop by itself; the host's idle
            // thread never waits for it.
            return 0;

        case effGetChunk:
            return getChunk (index != 0, static_cast<void**> (ptr));
        case effSetChunk:
        {
            // A program chunk is a preset the host loads: it hears each
            // parameter that changed, on its calling thread. The whole
            // plug-in's is the host restoring its own state: nothing of it
            // is reported back.
            if (index != 0)
                return setChunk (true, ptr, value);
            const BasePlugin::ScopedHostRestore restoring;
            return setChunk (false, ptr, value);
        }

        case effProcessEvents:
            return processEvents (static_cast<const VstEvents*> (ptr));

        case effGetInputProperties:
            return getPinProperties (true, index, static_cast<VstPinProperties*> (ptr));
        case effGetOutputProperties:
            return getPinProperties (false, index, static_cast<VstPinProperties*> (ptr));

        case effGetPlugCategory:
            return kPlugCategEffect;
        case effGetEffectName:
            copyString (ptr, PluginIdentity::effectName, maxEffectNameLength);
            return ptr != nullptr ? 1 : 0;
        case effGetVendorString:
            copyString (ptr, PluginIdentity::vendorString, maxVendorStringLength);
            return ptr != nullptr ? 1 : 0;
        case effGetProductString:
            copyString (ptr, PluginIdentity::productString, maxProductStringLength);
            return ptr != nullptr ? 1 : 0;
        case effGetVendorVersion:
            return PluginIdentity::version;
        case effGetVstVersion:
            return vstVersion;
        case effCanDo:
            return canDo (static_cast<const char*> (ptr));

        case effGetMidiKeyName:
            return ptr != nullptr && getMidiKeyName (index, *static_cast<MidiKeyName*> (ptr)) ? 1 : 0;
        case effGetNumMidiInputChannels:
            return processor->acceptsMidi() ? 16 : 0;
        case effGetNumMidiOutputChannels:
            return processor->producesMidi() ? 16 : 0;
        case effSetProcessPrecision:
            return value == 0 ? 1 : 0; // 32-bit float only

        default:
            return 0;
    }
}

VstIntPtr JuceVSTWrapper::canDo (const char* text) const
{
    if (text == nullptr)
        return 0;

    static constexpr const char* yes[] = { "receiveVstEvents", "receiveVstMidiEvent", "receiveVstMidiEvents",
                                           "receiveVstTimeInfo", "conformsToWindowRules" };
    static constexpr const char* no[] = { "sendVstEvents", "sendVstMidiEvent", "sendVstMidiEvents", "openCloseAnyThread" };

    for (auto* word : yes)
        if (std::strcmp (text, word) == 0)
            return 1;
    for (auto* word : no)
        if (std::strcmp (text, word) == 0)
            return -1;
    return 0;
}

VstIntPtr JuceVSTWrapper::getPinProperties (bool isInput, int index, VstPinProperties* properties)
{
    const int count = isInput ? numInputs : numOutputs;
    if (properties == nullptr || index < 0 || index >= count)
        return 0;

    // Only the fields a host reads: some hosts pass a shorter record than
    // the full one (Giada's ends inside the reserved tail), so the tail is
    // left as the host gave it.
    std::memset (properties->label, 0, sizeof (properties->label));
    std::memset (properties->shortLabel, 0, sizeof (properties->shortLabel));
    properties->flags = 0;
    properties->arrangementType = 0;
    const juce::String name (index + 1);
    copyString (properties->label, name, maxPinLabelLength);
    copyString (properties->shortLabel, name, maxPinShortLabelLength);
    properties->flags = kVstPinIsActive;
    // Channels pair up: 1 with 2, 3 with 4.
    const int partner = (index % 2 == 0) ? index + 1 : index - 1;
    if (partner < count)
    {
        properties->flags |= kVstPinIsStereo;
        properties->arrangementType = kSpeakerArrStereo;
    }
    return 1;
}

bool JuceVSTWrapper::getMidiKeyName (int channel, MidiKeyName& keyName)
{
    juce::ignoreUnused (channel);
    const juce::String name = processor != nullptr ? processor->getNameOfMidiKey (keyName.thisKeyNumber) : juce::String();
    copyString (keyName.keyName, name, maxKeyNameLength);
    return true;
}

//==============================================================================
void JuceVSTWrapper::setParameter (int slot, float value)
{
    if (slot >= 0 && slot < effect.numParams)
        processor->setParameter (slot, value);
}

float JuceVSTWrapper::getParameter (int slot)
{
    return slot >= 0 && slot < effect.numParams ? processor->getParameter (slot) : 0.0f;
}

void JuceVSTWrapper::hostParameterChanged (int slot, float value)
{
    callHostForParameter (HostCallQueue::Kind::automate, slot, value);
}

void JuceVSTWrapper::hostGestureBegin (int slot)
{
    callHostForParameter (HostCallQueue::Kind::beginEdit, slot, 0.0f);
}

void JuceVSTWrapper::hostGestureEnd (int slot)
{
    callHostForParameter (HostCallQueue::Kind::endEdit, slot, 0.0f);
}

void JuceVSTWrapper::hostStateChanged()
{
    stateChangeUnheard.store (true);
    // Only the message thread starts timers; other threads change state
    // inside a host's call (MIDI in a block), and a later call of that
    // host takes it.
    if (isMessageThread())
        unheardEditsTimer.startTimer (unheardEditMs);
}

void JuceVSTWrapper::announceStateChange()
{
    if (stateChangeUnheard.exchange (false))
        callHost (audioMasterUpdateDisplay);
}

void JuceVSTWrapper::callHostForParameter (HostCallQueue::Kind kind, int slot, float value)
{
    if (hostCallDepth > 0)
    {
        // Inside the host's own call: its thread takes it now. On the audio
        // thread what was queued before goes first, unless the host's GUI
        // thread takes those.
        if (processingOnThisThread && ! isEditorOnHostGuiThread())
            deliverQueuedCalls();
        switch (kind)
        {
            case HostCallQueue::Kind::automate: callHost (audioMasterAutomate, slot, 0, nullptr, value); break;
            case HostCallQueue::Kind::beginEdit: callHost (audioMasterBeginEdit, slot); break;
            case HostCallQueue::Kind::endEdit: callHost (audioMasterEndEdit, slot); break;
        }
        return;
    }

    switch (kind)
    {
        case HostCallQueue::Kind::automate: queuedCalls->automate (slot, value); break;
        case HostCallQueue::Kind::beginEdit: queuedCalls->beginEdit (slot); break;
        case HostCallQueue::Kind::endEdit: queuedCalls->endEdit (slot); break;
    }
    // Values that waited for room go in once the host has taken some calls.
    if (queuedCalls->hasHeldValues() && ! (isMessageThread() && heldValuesTimer.isTimerRunning()))
        heldValuesTimer.startTimer (heldValuesMs);
    // Counted from the latest call queued: an edit under way is not yet due.
    unheardEditsTimer.startTimer (unheardEditMs);
}

void JuceVSTWrapper::UnheardEditsTimer::timerCallback()
{
    auto& queue = *wrapper.queuedCalls;
    const bool editsUnheard = queue.takenSoFar() < queue.queuedSoFar();
    if ((! editsUnheard && ! wrapper.stateChangeUnheard.load()) || wrapper.isHostProcessing())
    {
        stopTimer();
        return;
    }
    // An edit under way is announced once it has ended.
    if (editsUnheard && queue.hasOpenEdits())
        return;
    stopTimer();
    // One announcement covers the state change too; a host thread that took
    // the change meanwhile told it already.
    if (wrapper.stateChangeUnheard.exchange (false) || editsUnheard)
        wrapper.callHostFromMessageThread (audioMasterUpdateDisplay, 0);
}

void JuceVSTWrapper::noteHostThread() noexcept
{
    const auto number = getThreadNumber();
    for (auto& known : hostThreads)
        if (known.load (std::memory_order_relaxed) == number)
            return;
    // The latest threads are kept; a host uses only a few.
    const auto next = nextHostThread.fetch_add (1, std::memory_order_relaxed);
    hostThreads[next % hostThreads.size()].store (number, std::memory_order_relaxed);
}

bool JuceVSTWrapper::isHostThreadForOtherCalls() const noexcept
{
    const auto number = getThreadNumber();
    for (const auto& known : hostThreads)
        if (known.load (std::memory_order_relaxed) == number)
            return true;
    return false;
}

bool JuceVSTWrapper::isHostProcessing() const noexcept
{
    return active.load() && steadyMilliseconds() - latestBlockMs.load() < noBlockMs;
}

void JuceVSTWrapper::HeldValuesTimer::timerCallback()
{
    queue->flushHeldValues();
    if (! queue->hasHeldValues())
        stopTimer();
}

void JuceVSTWrapper::deliverCall (const HostCallQueue::Call& call)
{
    switch (call.kind)
    {
        case HostCallQueue::Kind::automate: callHost (audioMasterAutomate, call.slot, 0, nullptr, call.value); break;
        case HostCallQueue::Kind::beginEdit: callHost (audioMasterBeginEdit, call.slot); break;
        case HostCallQueue::Kind::endEdit: callHost (audioMasterEndEdit, call.slot); break;
    }
}

void JuceVSTWrapper::deliverQueuedCalls()
{
    queuedCalls->deliver ([this] (const HostCallQueue::Call& call) { deliverCall (call); });
}

void JuceVSTWrapper::deliverQueuedCallsOnHostThread (bool editorCall)
{
    if (queuedCalls == nullptr || processingOnThisThread || (queuedCalls->isEmpty() && ! stateChangeUnheard.load()))
        return;
    // A host answering one of our calls from inside it is on our thread.
    if (isMessageThread())
        return;
    const auto deliverWhole = [this] {
        // Whole edits only: this thread may fall silent once it returns.
        queuedCalls->deliverCompleteEdits ([this] (const HostCallQueue::Call& call) { deliverCall (call); });
        announceStateChange();
    };

    if (isEditorOnHostGuiThread())
    {
        // The host's GUI thread drives the editor: it alone takes the edits,
        // as it would its own sliders'. While blocks come it idles the
        // editor all along, so an edit goes as it happens.
        if (getThreadNumber() != guiEditorThread.load (std::memory_order_acquire))
            return;
        if (isHostProcessing())
        {
            deliverQueuedCalls();
            announceStateChange();
        }
        else
            deliverWhole();
        return;
    }

    // The editor's calls on a thread that makes no other (Ardour 7's editor
    // thread, which crashes on an edit of a recording lane) carry nothing.
    if (editorCall && ! isHostThreadForOtherCalls())
        return;
    // While blocks come, the audio thread takes them.
    if (isHostProcessing())
        return;
    deliverWhole();
}

void JuceVSTWrapper::noteEditorThread() noexcept
{
    // A thread that opens the editor and also makes the instance's other
    // calls is the host's GUI thread. It takes the edits once it shows that
    // it idles the editor: a host that never does would hear no edit
    // until the editor closes.
    guiEditorIdled.store (false, std::memory_order_release);
    guiEditorThread.store (isHostThreadForOtherCalls() ? getThreadNumber() : 0, std::memory_order_release);
}

void JuceVSTWrapper::noteEditorIdle() noexcept
{
    const auto gui = guiEditorThread.load (std::memory_order_acquire);
    if (gui != 0 && gui == getThreadNumber() && ! guiEditorIdled.load (std::memory_order_relaxed))
        guiEditorIdled.store (true, std::memory_order_release);
}

void JuceVSTWrapper::forgetEditorThread() noexcept
{
    // Its edits went inside the close; nothing the editor makes follows.
    guiEditorThread.store (0, std::memory_order_release);
    guiEditorIdled.store (false, std::memory_order_release);
}

bool JuceVSTWrapper::isEditorOnHostGuiThread() const noexcept
{
    return guiEditorThread.load (std::memory_order_acquire) != 0 && guiEditorIdled.load (std::memory_order_acquire);
}

//==============================================================================
VstIntPtr JuceVSTWrapper::getChunk (bool isProgram, void** data)
{
    if (data == nullptr)
        return 0;

    // The host reads the block after this call returns: it lives until the next one.
    const juce::ScopedLock lock (chunkLock);
    chunk.reset();
    if (isProgram)
        processor->getCurrentProgramStateInformation (chunk);
    else
        processor->getStateInformation (chunk);

    *data = chunk.getSize() > 0 ? chunk.getData() : nullptr;
    return (VstIntPtr) chunk.getSize();
}

VstIntPtr JuceVSTWrapper::setChunk (bool isProgram, const void* data, VstIntPtr size)
{
    if (data == nullptr || size < 0 || size > INT_MAX)
        return 0;

    if (isProgram)
        processor->setCurrentProgramStateInformation (data, (int) size);
    else
        processor->setStateInformation (data, (int) size);
    return 1;
}

//==============================================================================
void JuceVSTWrapper::resume()
{
    // Hosts may answer the report by suspending and resuming us again; a
    // report on every resume would never end with them.
    const VstInt32 previousDelay = effect.initialDelay;
    bool delayChanged = false;
    {
        const juce::ScopedLock lock (processor->getCallbackLock());
        const int numChannels = juce::jmax (numInputs, numOutputs);

        midiCapacityBytes = (size_t) maxMidiEventsPerBlock * (midiEventHeaderBytes + maxShortMessageBytes);
        midiEvents.ensureSize (midiCapacityBytes);
        chunkMidiEvents.ensureSize (midiCapacityBytes);
        const double rate = sampleRate;
        preparedBlockSize = blockSize;
        channelPointers.assign ((size_t) juce::jmax (1, numChannels), nullptr);
        scratchChannels.setSize (numChannels, preparedBlockSize);
        inputCopies.setSize (numInputs, preparedBlockSize);

        // The processor's own latency report would reach the host before the
        // new delay is in the record; one report follows below if it changed.
        // Until prepareToPlay has gone through, blocks give silence: a
        // processor that throws half way is not fit to run.
        prepared = false;
        resuming = true;
        try
        {
            processor->setPlayConfigDetails (numInputs, numOutputs, rate, preparedBlockSize);
            processor->prepareToPlay (rate, preparedBlockSize);
        }
        catch (...)
        {
            resuming = false;
            throw;
        }
        resuming = false;
        prepared = true;
        effect.initialDelay = processor->getLatencySamples();
        delayChanged = effect.initialDelay != previousDelay;
        active = true;
    }
    if (delayChanged)
        callHost (audioMasterIOChanged);
}

void JuceVSTWrapper::suspend()
{
    const juce::ScopedLock lock (processor->getCallbackLock());
    active = false;
    if (! prepared)
        return;
    prepared = false;
    processor->releaseResources();
    midiEvents.clear();
}

void JuceVSTWrapper::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    if (! details.latencyChanged)
        return;
    effect.initialDelay = processor->getLatencySamples();
    if (! resuming)
        callHost (audioMasterIOChanged);
}

//==============================================================================
VstIntPtr JuceVSTWrapper::processEvents (const VstEvents* events)
{
    if (events == nullptr)
        return 0;

    // The call's complete short messages (no running status, no system
    // exclusive) in time order, host order among equal times: one sort, so
    // whatever order a host sends, a block costs n log n at most. Events
    // before the block's start count as at its start.
    struct Pending
    {
        int samplePosition, hostIndex;
        bool operator< (const Pending& other) const
        {
            return samplePosition != other.samplePosition ? samplePosition < other.samplePosition : hostIndex < other.hostIndex;
        }
    };
    const auto bytesOf = [events] (int hostIndex) {
        return reinterpret_cast<const juce::uint8*> (reinterpret_cast<const VstMidiEvent*> (events->events[hostIndex])->midiData);
    };
    std::array<Pending, maxMidiEventsPerBlock> pending; // 32 KB on the stack: no allocation here
    int numPending = 0;
    for (int i = 0; i < events->numEvents && numPending < maxMidiEventsPerBlock; ++i)
    {
        const VstEvent* event = events->events[i];
        if (event == nullptr || event->type != kVstMidiType)
            continue;

        const auto* bytes = bytesOf (i);
        if (bytes[0] < 0x80 || bytes[0] == 0xf0 || bytes[0] == 0xf7)
            continue;
        pending[(size_t) numPending++] = { juce::jmax (0, (int) event->deltaFrames), i };
    }
    std::sort (pending.begin(), pending.begin() + numPending);

    const juce::ScopedLock lock (processor->getCallbackLock());
    // Merged in order with what earlier calls of this block left, into the
    // spare buffer, which then takes the place of the queue.
    chunkMidiEvents.clear();
    auto queued = midiEvents.cbegin();
    const auto appendQueuedUpTo = [&] (int samplePosition)
    {
        for (; queued != midiEvents.cend() && (*queued).samplePosition <= samplePosition; ++queued)
            appendInOrder (chunkMidiEvents, (*queued).data, (*queued).numBytes, (*queued).samplePosition);
    };
    size_t addedBytes = 0;
    for (int i = 0; i < numPending; ++i)
    {
        const auto& event = pending[(size_t) i];
        const auto* bytes = bytesOf (event.hostIndex);
        const int length = juce::MidiMessage::getMessageLengthFromFirstByte (bytes[0]);
        // Beyond the capacity events are dropped rather than allocated for.
        const size_t itemBytes = midiEventHeaderBytes + (size_t) length;
        if ((size_t) midiEvents.data.size() + addedBytes + itemBytes > midiCapacityBytes)
            break;
        addedBytes += itemBytes;
        appendQueuedUpTo (event.samplePosition);
        appendInOrder (chunkMidiEvents, bytes, length, event.samplePosition);
    }
    appendQueuedUpTo (std::numeric_limits<int>::max());
    midiEvents.swapWith (chunkMidiEvents);
    chunkMidiEvents.clear();
    return 1;
}

void JuceVSTWrapper::processReplacing (float** inputs, float** outputs, int numSamples)
{
    process (inputs, outputs, numSamples, false);
}

void JuceVSTWrapper::processAccumulating (float** inputs, float** outputs, int numSamples)
{
    process (inputs, outputs, numSamples, true);
}

void JuceVSTWrapper::process (float** inputs, float** outputs, int numSamples, bool accumulate)
{
    struct ProcessingHere
    {
        ProcessingHere() noexcept { processingOnThisThread = true; }
        ~ProcessingHere() { processingOnThisThread = false; }
    } const processingHere;

    // The editor's automation and edits of the last block's time, before our
    // lock: the host may answer them with calls of its own.
    latestBlockMs = steadyMilliseconds();
    if (! isEditorOnHostGuiThread())
    {
        deliverQueuedCalls();
        announceStateChange();
    }

    const juce::ScopedLock lock (processor->getCallbackLock());

    if (numSamples <= 0 || outputs == nullptr)
        return;

    if (! prepared || processor->isSuspended())
    {
        if (! accumulate)
            for (int channel = 0; channel < numOutputs; ++channel)
                if (outputs[channel] != nullptr)
                    juce::FloatVectorOperations::clear (outputs[channel], numSamples);
        midiEvents.clear();
        return;
    }

    if (numSamples <= preparedBlockSize)
    {
        processPiece (inputs, outputs, 0, numSamples, accumulate, midiEvents);
    }
    else
    {
        // The host passed more than it announced: the processor gets it in
        // pieces of the announced size, each with its own events (the last
        // one with all that lie beyond). One walk over the sorted events.
        auto event = midiEvents.cbegin();
        for (int offset = 0; offset < numSamples; offset += preparedBlockSize)
        {
            const int length = juce::jmin (preparedBlockSize, numSamples - offset);
            const bool last = offset + length >= numSamples;
            chunkMidiEvents.clear();
            for (; event != midiEvents.cend() && (last || (*event).samplePosition < offset + length); ++event)
                appendInOrder (chunkMidiEvents, (*event).data, (*event).numBytes, (*event).samplePosition - offset);
            processPiece (inputs, outputs, offset, length, accumulate, chunkMidiEvents);
        }
    }
    midiEvents.clear();
}

void JuceVSTWrapper::processPiece (float** inputs, float** outputs, int offset, int numSamples, bool accumulate, juce::MidiBuffer& midi)
{
    const int numChannels = juce::jmax (numInputs, numOutputs);
    const auto input = [&] (int channel) -> const float* {
        return inputs != nullptr && channel < numInputs && inputs[channel] != nullptr ? inputs[channel] + offset : nullptr;
    };

    // Processing is in place; an input that sits in another channel's output
    // would be overwritten before it is read, so such inputs are copied first.
    bool crossAliased = false;
    for (int in = 0; in < numInputs && ! crossAliased; ++in)
        for (int out = 0; out < numOutputs; ++out)
            if (in != out && inputs != nullptr && inputs[in] != nullptr && inputs[in] == outputs[out])
                crossAliased = true;
    if (crossAliased)
        for (int channel = 0; channel < numInputs; ++channel)
            if (auto* source = input (channel))
                inputCopies.copyFrom (channel, 0, source, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        float* destination = (! accumulate && channel < numOutputs && outputs[channel] != nullptr)
                                 ? outputs[channel] + offset
                                 : scratchChannels.getWritePointer (channel);
        const float* source = input (channel);
        if (source != nullptr && crossAliased)
            source = inputCopies.getReadPointer (channel);

        if (source == nullptr)
            juce::FloatVectorOperations::clear (destination, numSamples);
        else if (source != destination)
            std::memmove (destination, source, sizeof (float) * (size_t) numSamples);
        channelPointers[(size_t) channel] = destination;
    }

    processBuffer.setDataToReferTo (channelPointers.data(), numChannels, numSamples);
    processor->processBlock (processBuffer, midi);

    if (accumulate)
        for (int channel = 0; channel < numOutputs; ++channel)
            if (outputs[channel] != nullptr)
                juce::FloatVectorOperations::add (outputs[channel] + offset, scratchChannels.getReadPointer (channel), numSamples);
}

//==============================================================================
juce::Optional<juce::AudioPlayHead::PositionInfo> JuceVSTWrapper::getPosition() const
{
    const VstInt32 wanted = kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstCyclePosValid | kVstTimeSigValid;
    auto* self = const_cast<JuceVSTWrapper*> (this);
    const auto* time = reinterpret_cast<const VstTimeInfo*> (self->callHost (audioMasterGetTime, 0, wanted));
    if (time == nullptr)
        return {};

    PositionInfo info;
    info.setTimeInSamples ((juce::int64) time->samplePos);
    if (time->sampleRate > 0.0)
        info.setTimeInSeconds (time->samplePos / time->sampleRate);
    if ((time->flags & kVstTempoValid) != 0)
        info.setBpm (time->tempo);
    if ((time->flags & kVstTimeSigValid) != 0)
        info.setTimeSignature (TimeSignature { time->timeSigNumerator, time->timeSigDenominator });
    if ((time->flags & kVstPpqPosValid) != 0)
        info.setPpqPosition (time->ppqPos);
    if ((time->flags & kVstBarsValid) != 0)
        info.setPpqPositionOfLastBarStart (time->barStartPos);
    if ((time->flags & kVstCyclePosValid) != 0)
        info.setLoopPoints (LoopPoints { time->cycleStartPos, time->cycleEndPos });
    info.setIsPlaying ((time->flags & kVstTransportPlaying) != 0);
    info.setIsRecording ((time->flags & kVstTransportRecording) != 0);
    info.setIsLooping ((time->flags & kVstTransportCycleActive) != 0);
    return info;
}

//==============================================================================
void JuceVSTWrapper::storeEditorSize (int width, int height) noexcept
{
    const auto clamp = [] (int length) { return (juce::uint32) juce::jlimit (0, 0x7fff, length); };
    editorSize = (clamp (width) << 16) | clamp (height);
}

VstIntPtr JuceVSTWrapper::getEditorRect (vst2::ERect** rect)
{
    const auto size = editorSize.load();
    const auto width = (VstInt16) (size >> 16), height = (VstInt16) (size & 0xffff);
    if (rect == nullptr || width == 0 || height == 0)
        return 0;

    // Read by the host after the call returns; each host thread has its own.
    static thread_local vst2::ERect answer {};
    answer = { 0, 0, height, width };
    *rect = &answer;
    return 1;
}

VstIntPtr JuceVSTWrapper::openEditor (void* parentWindow)
{
    // Without the host's window there is nothing to embed into.
    if (parentWindow == nullptr || ! processor->hasEditor())
        return 0;

    // A host that opens twice gets the editor moved to the new window; the
    // display stays open meanwhile.
    const bool reopening = processor->getActiveEditor() != nullptr;
    if (reopening)
        ++openHostWindows;
    closeEditor();
    if (reopening)
        --openHostWindows;

    const auto releaseUnusedDisplay = [] {
        if (openHostWindows == 0)
            editordisplay::close();
    };

    // Only now the display: without a server, nothing but the editor is missing.
    if (! editordisplay::open())
        return 0;
    if (! editordisplay::isDrawableWindow ((unsigned long) reinterpret_cast<std::uintptr_t> (parentWindow)))
    {
        releaseUnusedDisplay();
        return 0;
    }

    auto* persistentEditor = processor->createEditorComponent();
    auto* window = persistentEditor != nullptr ? processor->createEditorIfNeeded() : nullptr;
    if (window == nullptr)
    {
        releaseUnusedDisplay();
        return 0;
    }
    if (listenedEditor != persistentEditor)
    {
        listenedEditor = persistentEditor;
        persistentEditor->addComponentListener (this);
    }
    storeEditorSize (persistentEditor->getWidth(), persistentEditor->getHeight());

    window->setOpaque (true);
    window->setVisible (true);
    window->addToDesktop (0, parentWindow);
    window->addComponentListener (this);
    hostWindowOpen = true;
    hostWindowId = (unsigned long) reinterpret_cast<std::uintptr_t> (parentWindow);
    hostWindowWatch = {};
    showEditorEdgeBesideIt();
    startTimer (hostWindowWatchMs);
    // The host may have sized its window from a session rather than from
    // effEditGetRect: told now, it gets the size once effEditOpen returns.
    callHostFromMessageThread (audioMasterSizeWindow, window->getWidth(), window->getHeight());
    ++openHostWindows;
    editordisplay::flush();
    return 1;
}

void JuceVSTWrapper::closeEditor()
{
    auto* window = processor != nullptr ? processor->getActiveEditor() : nullptr;
    if (window == nullptr)
        return;

    // A drag in progress ends with its window: the host gets its end now.
    processor->endOpenGestures();

    // The host's window goes: no size request reaches it from here on, not
    // even one held back before.
    hostWindowOpen = false;
    stopTimer();
    hostWindowId = 0;
    {
        const std::lock_guard<std::mutex> lock (deferredMutex);
        const auto sizeRequest = [] (const HostCall& call) { return call.opcode == audioMasterSizeWindow; };
        const auto dropped = std::remove_if (deferredCalls.begin(), deferredCalls.end(), sizeRequest);
        numDeferredCalls -= (int) std::distance (dropped, deferredCalls.end());
        deferredCalls.erase (dropped, deferredCalls.end());
    }
    window->removeComponentListener (this);
    processor->editorBeingDeleted (window);
    // Deleting the window hands the persistent editor back and leaves the desktop.
    delete window;

    // The last window of the process takes the X connection with it.
    if (--openHostWindows == 0)
        editordisplay::close();
    else
        editordisplay::flush();
}

void JuceVSTWrapper::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    if (! wasResized)
        return;
    if (&component == listenedEditor)
        storeEditorSize (component.getWidth(), component.getHeight());
    else if (hostWindowOpen)
    {
        showEditorEdgeBesideIt();
        callHostFromMessageThread (audioMasterSizeWindow, component.getWidth(), component.getHeight());
        // Where the window settles next is the host's answer to this.
        hostWindowWatch.askedAt = hostWindowWatch.size;
        hostWindowWatch.awaitingAnswer = true;
    }
}

void JuceVSTWrapper::showEditorEdgeBesideIt()
{
    auto* window = processor->getActiveEditor();
    if (window == nullptr || hostWindowId == 0 || window->getWidth() <= 0 || window->getHeight() <= 0)
        return;
    // Hosts may make their window larger than asked (Ardour adds a few
    // pixels): what shows there continues the editor's bottom edge.
    const auto edge = window->createComponentSnapshot ({ 0, window->getHeight() - 1, window->getWidth(), 1 }, false);
    editordisplay::setWindowBackground (hostWindowId, edge.getPixelAt (edge.getWidth() / 2, 0).getARGB());
}

void JuceVSTWrapper::timerCallback()
{
    auto* window = processor->getActiveEditor();
    int width = 0, height = 0;
    bool viewable = false;
    if (! hostWindowOpen || window == nullptr || ! editordisplay::getWindowState (hostWindowId, width, height, viewable))
        return;
    const juce::Point<int> size { width, height }, editor { window->getWidth(), window->getHeight() };
    auto& watch = hostWindowWatch;

    if (! viewable)
    {
        // A hidden window gets no release: a drag on it ends here, and the
        // host gets the end of its edit.
        if (auto* shown = dynamic_cast<AudioProcessorEditorWrapper*> (window))
            shown->endMouseDrags();
        processor->endOpenGestures();
        watch.shown = false;
        return;
    }
    // Shown (again): the host may size it from what it saved now. Its
    // answer stays: it would give the same again.
    if (! watch.shown)
    {
        watch.shown = true;
        watch.askedAt = {};
        watch.awaitingAnswer = false;
        watch.asksSinceShown = 0;
    }
    if (size != watch.size)
    {
        watch.size = size;
        watch.unchangedTicks = 0;
        return;
    }
    if (++watch.unchangedTicks < settledTicks)
        return;

    if (watch.awaitingAnswer && size != watch.askedAt)
    {
        watch.awaitingAnswer = false;
        watch.answer = size;
    }
    // A host that keeps its window's size, or answered with this one, is not
    // asked again.
    if (size == editor || size == watch.askedAt || size == watch.answer || watch.asksSinceShown >= maxRepeatedSizeRequests)
        return;
    watch.askedAt = size;
    watch.awaitingAnswer = true;
    ++watch.asksSinceShown;
    // A host that keeps the size it last gave the window takes a request for
    // that size as nothing to do, though the window was sized since (Ardour
    // 7 restoring a session). Told first the size its window has, which
    // changes nothing, it sees the editor's size as a change.
    callHostFromMessageThread (audioMasterSizeWindow, size.x, size.y);
    callHostFromMessageThread (audioMasterSizeWindow, editor.x, editor.y);
}
