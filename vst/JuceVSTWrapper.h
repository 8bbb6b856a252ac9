#pragma once

#include "BasePlugin.h"
#include "HostCallQueue.h"
#include "VstInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

/** Drives a BasePlugin through the VST 2.4 interface: owns the effect record
    handed to the host, answers every dispatcher opcode, runs the processor
    from the host's process calls and reports parameter changes back.

    Hosts call in any order and from several threads: scanners ask for names
    and chunks before resuming, and may pass null pointers or indices out of
    range; every opcode is safe then. Processing and the block's MIDI run
    under the processor's callback lock; resume and suspend take it too, so a
    host that resumes while another thread processes waits instead of racing.
    The audio thread never allocates: the MIDI buffer and scratch channels
    are sized at resume.

    The editor is built at the first effEditOpen and kept; the toolkit's X
    connection is open only while an editor window of the process is.
    effEditGetRect answers from the size kept here, on the calling thread.
    The parameter calls that the editor and the message thread make
    (automate, begin and end of an edit) reach the host on its own threads
    only: queued, they go at the start of the next block, on the audio
    thread, or, while the host processes no block (suspended, bypassed, or
    no block for a while), as whole edits at its next call other than the
    editor's (effEditOpen, effEditIdle, effEditGetRect, effEditClose:
    Ardour makes those on a thread that cannot take an edit), or at those
    editor calls on a thread that also makes other calls (an edit ended by
    effEditClose goes before the close returns). When that thread, the
    host's GUI thread, drives the editor, it alone takes them, blocks or
    not, once it has idled the editor: a host may answer an end of edit
    made inside a block by waiting for its own audio thread (MusE in
    Touch). A change to what the host saves that no parameter report tells
    it (a renamed preset, the quality) goes the same way as
    audioMasterUpdateDisplay, once per burst. An edit or change no call
    takes is announced with audioMasterUpdateDisplay from the message
    thread. Calls made inside a host's own call (a chunk, MIDI on the audio
    thread) go at once. Window
    size requests from the message thread are held back while a host thread
    waits for the message thread, and delivered in order once none does. */
class JuceVSTWrapper : private BasePlugin::HostListener,
                       private juce::AudioProcessorListener,
                       private juce::AudioPlayHead,
                       private juce::ComponentListener,
                       private juce::Timer
{
public:
    /** Takes ownership of the processor; it is deleted with the wrapper. */
    JuceVSTWrapper (vst2::HostCallback host, std::unique_ptr<BasePlugin> processor);
    ~JuceVSTWrapper() override;

    vst2::AEffect* getEffect() noexcept { return &effect; }

    /** The wrapper behind an effect record this library created, or null. */
    static JuceVSTWrapper* fromEffect (vst2::AEffect* effect) noexcept;

    vst2::VstIntPtr dispatch (vst2::VstInt32 opcode, vst2::VstInt32 index, vst2::VstIntPtr value, void* ptr, float opt);

    void processReplacing (float** inputs, float** outputs, int numSamples);
    /** Adds the processed signal to what the outputs hold. */
    void processAccumulating (float** inputs, float** outputs, int numSamples);
    void setParameter (int slot, float value);
    float getParameter (int slot);

    /** A host thread, on entering one of our entry points (editorCall: one
        of the editor's opcodes) and as an editor opcode returns: the queued
        parameter calls go now if this thread is the one to take them. When
        the host's GUI thread drives the editor, that thread alone, as they
        come while blocks come and as whole edits otherwise; else whole
        edits while the host processes no blocks, at any call but an editor
        call on a thread that makes only those. */
    void deliverQueuedCallsOnHostThread (bool editorCall);
    /** A host thread making a call other than the editor's. */
    void noteHostThread() noexcept;
    /** This thread has made calls other than the editor's. */
    bool isHostThreadForOtherCalls() const noexcept;
    /** A host thread opening the editor. */
    void noteEditorThread() noexcept;
    /** A host thread idling the editor. */
    void noteEditorIdle() noexcept;
    /** The editor has closed, or did not open. */
    void forgetEditorThread() noexcept;
    /** The editor is open and driven by the host's GUI thread (one that also
        makes the instance's other calls), which has idled it: blocks carry
        no edit call then. A host that never idles the editor has its edits
        carried as when the editor has a thread of its own. */
    bool isEditorOnHostGuiThread() const noexcept;
    /** A block came lately: the audio thread takes the queued calls. */
    bool isHostProcessing() const noexcept;

    /** Message thread: delivers, in order, the host calls held back while
        host threads waited, unless one waits again. */
    static void deliverDeferredHostCalls();
    /** Any thread: posts deliverDeferredHostCalls when calls are held back. */
    static void deliverDeferredHostCallsLater();

    /** Copies the processor's name for the key (channel and program are not
        passed on) into the record; true in every case. */
    bool getMidiKeyName (int channel, vst2::MidiKeyName& keyName);

private:
    vst2::AEffect effect {};
    vst2::HostCallback host;
    std::unique_ptr<BasePlugin> processor;

    int numInputs = 0, numOutputs = 0;
    // What the host announced; taken over at resume. Hosts may announce on
    // another thread than the one that resumes.
    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<int> blockSize { 1024 };
    // Under the callback lock: the block size the processor was prepared for.
    bool prepared = false;
    int preparedBlockSize = 0;
    std::atomic<bool> resuming { false };

    juce::MidiBuffer midiEvents, chunkMidiEvents;
    size_t midiCapacityBytes = 0;

    // Channel pointers handed to the processor, and scratch channels for
    // accumulating, for channels the host does not pass and for inputs that
    // the host placed in another channel's output.
    std::vector<float*> channelPointers;
    juce::AudioBuffer<float> scratchChannels, inputCopies;
    juce::AudioBuffer<float> processBuffer;

    juce::MemoryBlock chunk;
    juce::CriticalSection chunkLock;

    // Parameter calls of the plug-in's own threads, for the host's threads.
    std::unique_ptr<HostCallQueue> queuedCalls;
    // Resumed, and when the latest block began (steady clock, ms): while
    // blocks come, only the audio thread delivers the queued calls.
    std::atomic<bool> active { false };
    std::atomic<juce::int64> latestBlockMs { 0 };
    // Message thread: queues the values that waited for room in the queue.
    struct HeldValuesTimer : juce::Timer
    {
        HostCallQueue* queue = nullptr;
        void timerCallback() override;
    };
    HeldValuesTimer heldValuesTimer;
    // Message thread: while the host processes no block and calls nothing
    // that could take them, tells it that edits wait (audioMasterUpdateDisplay).
    struct UnheardEditsTimer : juce::Timer
    {
        explicit UnheardEditsTimer (JuceVSTWrapper& owner) : wrapper (owner) {}
        JuceVSTWrapper& wrapper;
        void timerCallback() override;
    };
    UnheardEditsTimer unheardEditsTimer { *this };
    // Host threads that made calls other than the editor's, by a number
    // never reused (not thread ids).
    std::array<std::atomic<std::uint64_t>, 4> hostThreads {};
    std::atomic<unsigned> nextHostThread { 0 };
    // The host's GUI thread, by that number, while it drives the open
    // editor; 0 when the editor is closed or has a thread of its own.
    std::atomic<std::uint64_t> guiEditorThread { 0 };
    // That thread has idled the editor since it opened it.
    std::atomic<bool> guiEditorIdled { false };
    // What the host saves changed without a parameter report, and the host
    // has not been told yet (audioMasterUpdateDisplay).
    std::atomic<bool> stateChangeUnheard { false };

    // The editor's size, width in the high half: read by effEditGetRect on
    // any thread, written on the message thread.
    std::atomic<juce::uint32> editorSize { 0 };
    // Message thread: the host's window is open and may be resized.
    bool hostWindowOpen = false;
    juce::Component* listenedEditor = nullptr;

    // Message thread: the host's window while it is open, and what the
    // timer saw of it. Hosts may size their window from a saved session
    // after effEditOpen returned or when they show it again, passing over
    // the request sent at opening; once the window settles at another size
    // than the editor's, the host is asked again, a few times per showing.
    unsigned long hostWindowId = 0;
    struct HostWindowWatch
    {
        bool shown = false;
        juce::Point<int> size;
        int unchangedTicks = 0;
        // The window's size when the host was last asked; the size it
        // settled at after that, the host's answer (hosts may add a margin
        // of their own), which is not asked about again.
        juce::Point<int> askedAt, answer;
        bool awaitingAnswer = false;
        int asksSinceShown = 0;
    };
    HostWindowWatch hostWindowWatch;

    // Held back while host threads wait; under the registry's lock.
    struct HostCall
    {
        vst2::VstInt32 opcode, index;
        vst2::VstIntPtr value;
        float opt;
    };
    std::vector<HostCall> deferredCalls;

    void storeEditorSize (int width, int height) noexcept;
    /** Message thread: calls the host now, or holds the call back while a
        host thread waits for the message thread (or earlier calls are held). */
    void callHostFromMessageThread (vst2::VstInt32 opcode, vst2::VstInt32 index, vst2::VstIntPtr value = 0, float opt = 0.0f);

    vst2::VstIntPtr callHost (vst2::VstInt32 opcode, vst2::VstInt32 index = 0, vst2::VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);
    /** A host thread inside one of its calls: the queued parameter calls, in order. */
    void deliverQueuedCalls();
    void deliverCall (const HostCallQueue::Call& call);
    /** A host thread that may take the queued calls: tells the host of a
        change to its saved state, once for however many came. */
    void announceStateChange();
    /** A parameter call: at once inside a host's call, else queued. */
    void callHostForParameter (HostCallQueue::Kind kind, int slot, float value);

    void resume();
    void suspend();
    void process (float** inputs, float** outputs, int numSamples, bool accumulate);
    void processPiece (float** inputs, float** outputs, int offset, int numSamples, bool accumulate, juce::MidiBuffer& midi);
    vst2::VstIntPtr processEvents (const vst2::VstEvents* events);
    vst2::VstIntPtr getChunk (bool isProgram, void** data);
    vst2::VstIntPtr setChunk (bool isProgram, const void* data, vst2::VstIntPtr size);
    vst2::VstIntPtr getPinProperties (bool isInput, int index, vst2::VstPinProperties* properties);
    vst2::VstIntPtr canDo (const char* text) const;

    // Any thread.
    vst2::VstIntPtr getEditorRect (vst2::ERect** rect);
    /** Message thread: the host's window shows the colour of the editor's
        bottom edge where the editor does not cover it. */
    void showEditorEdgeBesideIt();
    // Message thread only.
    vst2::VstIntPtr openEditor (void* parentWindow);
    void closeEditor();

    // BasePlugin::HostListener
    void hostParameterChanged (int slot, float value) override;
    void hostGestureBegin (int slot) override;
    void hostGestureEnd (int slot) override;
    void hostStateChanged() override;

    // juce::AudioProcessorListener: only the latency matters to the host;
    // parameter reports come through the HostListener.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;

    // juce::AudioPlayHead: the host's time info.
    juce::Optional<juce::AudioPlayHead::PositionInfo> getPosition() const override;

    // juce::ComponentListener, on the persistent editor (its size for
    // effEditGetRect) and on the host's window while it is open (tells the
    // host when the editor changes size).
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    // juce::Timer, while the host's window is open: watches its size.
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE (JuceVSTWrapper)
};
