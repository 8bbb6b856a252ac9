#pragma once

#include "VstInterface.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

/** A small VST 2.4 host: loads a module, creates instances, calls them the
    way hosts do and records what the plug-in tells the host. No toolkit
    inside, so a plug-in built on one never meets a second copy of it. */
namespace vsthost
{
struct LoadError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

/** A loaded plug-in module; unloaded when destroyed (after its instances). */
class Module
{
public:
    /** Loads the module and finds "VSTPluginMain", else "main". Throws LoadError. */
    explicit Module (const std::string& path);
    ~Module();

    Module (const Module&) = delete;
    Module& operator= (const Module&) = delete;

    vst2::PluginEntryProc getEntry() const noexcept { return entry; }
    const std::string& getPath() const noexcept { return path; }

private:
    std::string path;
    void* handle = nullptr;
    vst2::PluginEntryProc entry = nullptr;
};

/** One host call the plug-in made that a test or the tool wants to see. */
struct HostEvent
{
    enum class Kind
    {
        automate,
        beginEdit,
        endEdit,
        ioChanged,
        sizeWindow
    };
    Kind kind;
    int index = 0;    // parameter slot or width
    float value = 0;  // automated value
    std::intptr_t extra = 0; // height for sizeWindow
    /** Made inside one of the host's calls into the plug-in, on that call's
        thread; false when it came from a thread of the plug-in's own. */
    bool insideHostCall = false;
    /** Made inside a block (processReplacing or process). */
    bool insideBlock = false;
};

/** The plug-in's automate, begin and end of an edit calls, as a host that
    takes them only inside its own calls to the plug-in sees them. */
struct EditCallReport
{
    int begins = 0, automates = 0, ends = 0;
    /** Calls made from a thread of the plug-in's own, outside the host's calls. */
    int outsideHostCalls = 0;
    /** Ends for a slot with no edit of it open. */
    int endsWithoutBegin = 0;
    /** Begins and ends made inside a block (processReplacing or process). */
    int editsInsideBlocks = 0;
    /** Edits begun and not yet ended. */
    int openEdits = 0;

    bool allInsideHostCallsInOrder() const noexcept { return outsideHostCalls == 0 && endsWithoutBegin == 0; }
};

struct MidiEvent
{
    int sampleOffset = 0;
    std::uint8_t bytes[3] {};
};

/** What the host answers to the plug-in's questions. */
struct HostSettings
{
    std::intptr_t versionAnswer = vst2::vstVersion; // 0 makes a plug-in refuse to start
    /** Who the host says it is (audioMasterGetVendorString, ...GetProductString). */
    std::string vendor = "Halvenor tools", product = "vsthost";
    /** Answers audioMasterGetCurrentProcessLevel: 2 inside a block, else 1
        (MusE's answers); 0, as Ardour does, when false. */
    bool answersProcessLevel = false;
    double tempo = 120.0;
    bool playing = true;
    /** Tests: told of every call the plug-in makes to the host, on the
        plug-in's calling thread, before it is answered. */
    std::function<void (vst2::VstInt32 opcode)> onHostCall;
};

/** One effect instance, closed when destroyed. */
class Plugin
{
public:
    /** Runs the module's entry with this host's callback. Throws LoadError
        when the entry gives no effect or a record without the magic. */
    explicit Plugin (const Module& module, HostSettings settings = {});
    ~Plugin();

    Plugin (const Plugin&) = delete;
    Plugin& operator= (const Plugin&) = delete;

    /** The entry's raw answer for these settings, without keeping an instance:
        null or an effect the caller must close with effClose. */
    static vst2::AEffect* callEntry (const Module& module, const HostSettings& settings);

    vst2::AEffect* getEffect() const noexcept { return effect; }
    std::intptr_t dispatch (vst2::VstInt32 opcode, vst2::VstInt32 index = 0, std::intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);

    // Identity
    std::string getEffectName();
    std::string getVendorString();
    std::string getProductString();
    std::intptr_t getVendorVersion();
    std::intptr_t canDo (const std::string& feature);

    // Parameters
    int getNumParameters() const noexcept { return effect->numParams; }
    std::string getParameterName (int index);
    std::string getParameterLabel (int index);
    std::string getParameterDisplay (int index);
    float getParameter (int index);
    void setParameter (int index, float value);
    /** Index of the parameter with this name (exact, then ignoring case), or -1. */
    int findParameter (const std::string& name);

    // Chunks: isProgram false is the whole plug-in, true the current program.
    std::vector<std::uint8_t> getChunk (bool isProgram);
    std::intptr_t setChunk (bool isProgram, const std::vector<std::uint8_t>& data);

    // Playing
    void open();
    void setSampleRate (double rate);
    void setBlockSize (int size);
    void resume();
    void suspend();
    double getSampleRate() const noexcept { return sampleRate; }
    int getBlockSize() const noexcept { return blockSize; }
    /** Sends these events for the next block (effProcessEvents). */
    void sendMidi (const std::vector<MidiEvent>& events);
    void processReplacing (float** inputs, float** outputs, int numSamples);
    void processAccumulating (float** inputs, float** outputs, int numSamples);
    /** effEditIdle: the plug-in runs its pending messages. */
    void idle();

    /** What the plug-in told the host so far; taking clears the list. */
    std::vector<HostEvent> takeHostEvents();
    /** Every edit call the plug-in made so far (taking host events leaves it). */
    EditCallReport getEditCallReport() const;
    /** How often the plug-in called the host with this opcode. */
    int countHostCalls (vst2::VstInt32 opcode) const;
    /** The latest editor size the plug-in asked for (audioMasterSizeWindow)
        since the last call; false when it asked for none. */
    bool takeSizeRequest (int& width, int& height);

private:
    friend std::intptr_t hostCallback (vst2::AEffect*, vst2::VstInt32, vst2::VstInt32, std::intptr_t, void*, float);

    HostSettings settings;
    vst2::AEffect* effect = nullptr;
    double sampleRate = 44100.0;
    int blockSize = 512;
    double samplePosition = 0.0;
    vst2::VstTimeInfo timeInfo {};

    mutable std::mutex eventsMutex;
    std::vector<HostEvent> hostEvents;
    std::map<vst2::VstInt32, int> hostCalls;
    EditCallReport editCalls;
    std::map<int, int> openEditsOfSlot;
    bool sizeRequested = false;
    int requestedWidth = 0, requestedHeight = 0;

    // Event storage must outlive the process call that follows effProcessEvents.
    std::vector<vst2::VstMidiEvent> midiStorage;
    std::vector<std::uint8_t> eventListStorage;

    void countEditCall (vst2::VstInt32 opcode, int slot); // under eventsMutex
    std::intptr_t answer (vst2::VstInt32 opcode, vst2::VstInt32 index, std::intptr_t value, void* ptr, float opt);
    std::string getString (vst2::VstInt32 opcode, int index, size_t bufferSize);
};

using Channels = std::vector<std::vector<float>>;

/** Runs input through a resumed plug-in in blocks of blockSize, with each event
    sent before the block that holds its absolute sample position. Plug-in
    input c reads input channel c modulo the input's channel count (silence
    when the input has none); the result has the plug-in's output count of
    channels and the input's length. */
Channels render (Plugin& plugin, const Channels& input, int numSamples, int blockSize, const std::vector<MidiEvent>& events = {});

/** Reads "offset byte byte [byte]" lines (bytes decimal or 0x-hex, '#'
    comments). Throws std::runtime_error with the line number on bad input. */
std::vector<MidiEvent> parseMidiEventText (const std::string& text);

/** The unique ID's four characters, '?' for unprintable ones. */
std::string uniqueIdText (std::int32_t id);
} // namespace vsthost
