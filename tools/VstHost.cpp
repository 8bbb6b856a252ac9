/*
 * Loads a VST 2 plug-in from a shared library, answers its calls to the host, and renders audio
 * through it block by block. Module opens the library and finds its entry point. Plugin calls that
 * entry with hostCallback and stores its own address in the effect's resvd1, so later callbacks
 * reach Plugin::answer. Thread-local state tells answer whether a callback arrived inside a call
 * into the plug-in or inside a processing block. answer logs events, edit tallies and size
 * requests under eventsMutex, and another thread takes them from there. render slices the input
 * and the MIDI into blocks; parseMidiEventText reads MIDI events from text.
 */
#include "VstHost.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstddef>
#include <cmath>
#include <cstring>
#include <sstream>
#include <utility>

namespace vsthost
{
namespace
{
// The instance being created: the entry calls the host before the host has
// an effect record to attach itself to.
thread_local Plugin* loadingPlugin = nullptr;
// Set only by callEntry, so an audioMasterVersion query during a bare entry call, with no Plugin
// yet, still gets the configured answer.
thread_local const HostSettings* loadingSettings = nullptr;

// This thread's calls into a plug-in now in progress: a call the plug-in
// makes to the host meanwhile is made inside one of them.
thread_local int callsIntoPlugin = 0;

// This is a counter rather than a flag, so when the plug-in calls back and the host calls in
// again, the count stays above zero until the outermost call returns.
struct CallIntoPlugin
{
    CallIntoPlugin() noexcept { ++callsIntoPlugin; }
    ~CallIntoPlugin() { --callsIntoPlugin; }
};

// This thread is inside a block it handed the plug-in.
thread_local bool insideBlock = false;

// The flag is held for the duration of a process call, so answer can mark edits made during a
// block and report process level 2.
struct BlockInPlugin
{
    BlockInPlugin() noexcept { insideBlock = true; }
    ~BlockInPlugin() { insideBlock = false; }
};

// resvd1 holds the Plugin once its constructor has finished. Before that, the function falls back
// to loadingPlugin, which is null outside Plugin construction.
Plugin* pluginOf (vst2::AEffect* effect)
{
    if (effect != nullptr && effect->resvd1 != 0)
        return reinterpret_cast<Plugin*> (effect->resvd1);
    return loadingPlugin;
}

bool equalsIgnoringCase (const std::string& a, const std::string& b)
{
    return a.size() == b.size()
           && std::equal (a.begin(), a.end(), b.begin(), [] (char x, char y) {
                  return std::tolower ((unsigned char) x) == std::tolower ((unsigned char) y);
              });
}
} // namespace

// With no Plugin to route to, only the version query gets a real answer; every other opcode gets
// 0.
std::intptr_t hostCallback (vst2::AEffect* effect, vst2::VstInt32 opcode, vst2::VstInt32 index, std::intptr_t value, void* ptr, float opt)
{
    if (auto* plugin = pluginOf (effect))
        return plugin->answer (opcode, index, value, ptr, opt);

    if (opcode == vst2::audioMasterVersion)
        return loadingSettings != nullptr ? loadingSettings->versionAnswer : vst2::vstVersion;
    return 0;
}

//==============================================================================
Module::Module (const std::string& modulePath) : path (modulePath)
{
    // RTLD_NOW resolves every symbol at load, so an unresolved symbol fails here instead of at its
    // first call. RTLD_LOCAL keeps the plug-in's symbols out of other libraries' lookups.
    handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        const char* error = dlerror();
        throw LoadError ("cannot load " + path + ": " + (error != nullptr ? error : "unknown error"));
    }

    void* symbol = dlsym (handle, "VSTPluginMain");
    if (symbol == nullptr)
        symbol = dlsym (handle, "main");
    if (symbol == nullptr)
    {
        // The destructor does not run when a constructor throws, so the handle is closed here.
        dlclose (handle);
        throw LoadError (path + " exports neither VSTPluginMain nor main");
    }
    entry = reinterpret_cast<vst2::PluginEntryProc> (symbol);
}

Module::~Module()
{
    if (handle != nullptr)
        dlclose (handle);
}

//==============================================================================
vst2::AEffect* Plugin::callEntry (const Module& module, const HostSettings& settings)
{
    loadingSettings = &settings;
    const CallIntoPlugin inside;
    vst2::AEffect* effect = module.getEntry() (hostCallback);
    loadingSettings = nullptr;
    return effect;
}

Plugin::Plugin (const Module& module, HostSettings hostSettings) : settings (hostSettings)
{
    // Callbacks made from inside the entry call reach this object before effect is assigned; that
    // is why answer checks effect for null on audioMasterCurrentId.
    loadingPlugin = this;
    {
        const CallIntoPlugin inside;
        effect = module.getEntry() (hostCallback);
    }
    loadingPlugin = nullptr;

    if (effect == nullptr)
        throw LoadError (module.getPath() + " gave no effect");
    if (effect->magic != vst2::effectMagic)
    {
        effect = nullptr;
        throw LoadError (module.getPath() + " gave a record without the VST magic");
    }
    // From here on, pluginOf finds this object through the effect record on every callback.
    effect->resvd1 = reinterpret_cast<std::intptr_t> (this);
}

Plugin::~Plugin()
{
    // The counter is raised so that callbacks made while the plug-in closes are recorded as coming
    // inside a call.
    const CallIntoPlugin inside;
    if (effect != nullptr)
        effect->dispatcher (effect, vst2::effClose, 0, 0, nullptr, 0.0f);
}

std::intptr_t Plugin::dispatch (vst2::VstInt32 opcode, vst2::VstInt32 index, std::intptr_t value, void* ptr, float opt)
{
    const CallIntoPlugin inside;
    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

// The optional onHostCall hook runs before the lock, for every opcode. Event logging and counting
// take eventsMutex because the plug-in may call from its own threads; the remaining answers are
// computed outside the lock.
std::intptr_t Plugin::answer (vst2::VstInt32 opcode, vst2::VstInt32 index, std::intptr_t value, void* ptr, float opt)
{
    if (settings.onHostCall)
        settings.onHostCall (opcode);
    {
        const std::lock_guard<std::mutex> lock (eventsMutex);
        ++hostCalls[opcode];
        if (opcode == vst2::audioMasterAutomate || opcode == vst2::audioMasterBeginEdit || opcode == vst2::audioMasterEndEdit)
            countEditCall (opcode, index);
        switch (opcode)
        {
            case vst2::audioMasterAutomate:
                // Each edit event records whether a host call or a block was in progress on this
                // thread, which separates edits made during processing from those made on the
                // plug-in's own threads.
                hostEvents.push_back ({ HostEvent::Kind::automate, index, opt, 0, callsIntoPlugin > 0, insideBlock });
                return 0;
            case vst2::audioMasterBeginEdit:
                hostEvents.push_back ({ HostEvent::Kind::beginEdit, index, 0.0f, 0, callsIntoPlugin > 0, insideBlock });
                return 1;
            case vst2::audioMasterEndEdit:
                hostEvents.push_back ({ HostEvent::Kind::endEdit, index, 0.0f, 0, callsIntoPlugin > 0, insideBlock });
                return 1;
            case vst2::audioMasterIOChanged:
                hostEvents.push_back ({ HostEvent::Kind::ioChanged });
                return 1;
            case vst2::audioMasterSizeWindow:
                // A later request overwrites an earlier one, and takeSizeRequest returns only the
                // latest. A zero or negative dimension cancels the pending request, but the event
                // is still logged.
                hostEvents.push_back ({ HostEvent::Kind::sizeWindow, index, 0.0f, value });
                // The editor window follows on the host's GUI thread.
                sizeRequested = index > 0 && value > 0;
                requestedWidth = index;
                requestedHeight = (int) value;
                return 1;
            default:
                break;
        }
    }

    switch (opcode)
    {
        case vst2::audioMasterVersion:
            return settings.versionAnswer;
        case vst2::audioMasterCurrentId:
            return effect != nullptr ? effect->uniqueID : 0;
        case vst2::audioMasterGetSampleRate:
            // Truncated to a whole number of hertz.
            return (std::intptr_t) sampleRate;
        case vst2::audioMasterGetBlockSize:
            return blockSize;
        case vst2::audioMasterGetTime:
        {
            // The plug-in reads it during processing, on the same thread.
            timeInfo = {};
            timeInfo.samplePos = samplePosition;
            timeInfo.sampleRate = sampleRate;
            timeInfo.tempo = settings.tempo;
            timeInfo.ppqPos = samplePosition / sampleRate * settings.tempo / 60.0;
            timeInfo.barStartPos = std::floor (timeInfo.ppqPos / 4.0) * 4.0;
            timeInfo.timeSigNumerator = 4;
            timeInfo.timeSigDenominator = 4;
            timeInfo.flags = vst2::kVstTempoValid | vst2::kVstPpqPosValid | vst2::kVstBarsValid | vst2::kVstTimeSigValid;
            if (settings.playing)
                timeInfo.flags |= vst2::kVstTransportPlaying;
            return reinterpret_cast<std::intptr_t> (&timeInfo);
        }
        case vst2::audioMasterGetVendorString:
        case vst2::audioMasterGetProductString:
            if (ptr != nullptr)
            {
                // The plug-in's buffer holds 64 bytes.
                const auto& text = opcode == vst2::audioMasterGetVendorString ? settings.vendor : settings.product;
                // Up to 63 characters plus the terminator fit the 64 bytes; longer strings are cut
                // short.
                const auto length = std::min<size_t> (text.size(), 63);
                std::memcpy (ptr, text.data(), length);
                static_cast<char*> (ptr)[length] = 0;
            }
            return 1;
        case vst2::audioMasterGetCurrentProcessLevel:
            if (! settings.answersProcessLevel)
                return 0;
            // Answers 2 inside a block and 1 elsewhere.
            return insideBlock ? 2 : 1;
        case vst2::audioMasterGetVendorVersion:
            return 1;
        case vst2::audioMasterCanDo:
        {
            // Matching is exact and case-sensitive; any other feature gets 0.
            static const char* features[] = { "sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo", "sizeWindow" };
            if (ptr != nullptr)
                for (auto* feature : features)
                    if (std::strcmp (static_cast<const char*> (ptr), feature) == 0)
                        return 1;
            return 0;
        }
        case vst2::audioMasterUpdateDisplay:
            return 1;
        default:
            return 0;
    }
}

// Called with eventsMutex held. Begins and ends are balanced per parameter slot. An end on a slot
// with no open begin counts as endsWithoutBegin and leaves openEdits alone. Example: begin 3, end
// 3, end 3 gives begins 1, ends 2, endsWithoutBegin 1, openEdits 0.
void Plugin::countEditCall (vst2::VstInt32 opcode, int slot)
{
    // Counts edits made when no call into the plug-in was in progress on this thread.
    if (callsIntoPlugin == 0)
        ++editCalls.outsideHostCalls;
    if (insideBlock && opcode != vst2::audioMasterAutomate)
        ++editCalls.editsInsideBlocks;
    if (opcode == vst2::audioMasterAutomate)
    {
        ++editCalls.automates;
    }
    else if (opcode == vst2::audioMasterBeginEdit)
    {
        ++editCalls.begins;
        ++editCalls.openEdits;
        ++openEditsOfSlot[slot];
    }
    else if (openEditsOfSlot[slot] == 0)
    {
        ++editCalls.ends;
        ++editCalls.endsWithoutBegin;
    }
    else
    {
        ++editCalls.ends;
        --editCalls.openEdits;
        --openEditsOfSlot[slot];
    }
}

EditCallReport Plugin::getEditCallReport() const
{
    const std::lock_guard<std::mutex> lock (eventsMutex);
    return editCalls;
}

std::vector<HostEvent> Plugin::takeHostEvents()
{
    const std::lock_guard<std::mutex> lock (eventsMutex);
    std::vector<HostEvent> taken;
    // Swapping empties the log under the lock, so each event is handed out once.
    taken.swap (hostEvents);
    return taken;
}

int Plugin::countHostCalls (vst2::VstInt32 opcode) const
{
    const std::lock_guard<std::mutex> lock (eventsMutex);
    const auto found = hostCalls.find (opcode);
    return found != hostCalls.end() ? found->second : 0;
}

bool Plugin::takeSizeRequest (int& width, int& height)
{
    const std::lock_guard<std::mutex> lock (eventsMutex);
    // Clearing the flag means each request is taken once.
    if (! std::exchange (sizeRequested, false))
        return false;
    width = requestedWidth;
    height = requestedHeight;
    return true;
}

//==============================================================================
std::string Plugin::getString (vst2::VstInt32 opcode, int index, size_t bufferSize)
{
    // Generous buffer: a plug-in that writes past the published limits must
    // not corrupt the host.
    std::vector<char> buffer (std::max<size_t> (bufferSize, 256), 0);
    dispatch (opcode, index, 0, buffer.data());
    buffer.back() = 0;
    return buffer.data();
}

std::string Plugin::getEffectName() { return getString (vst2::effGetEffectName, 0, vst2::maxEffectNameLength); }
std::string Plugin::getVendorString() { return getString (vst2::effGetVendorString, 0, vst2::maxVendorStringLength); }
std::string Plugin::getProductString() { return getString (vst2::effGetProductString, 0, vst2::maxProductStringLength); }
std::intptr_t Plugin::getVendorVersion() { return dispatch (vst2::effGetVendorVersion); }

std::intptr_t Plugin::canDo (const std::string& feature)
{
    return dispatch (vst2::effCanDo, 0, 0, const_cast<char*> (feature.c_str()));
}

std::string Plugin::getParameterName (int index) { return getString (vst2::effGetParamName, index, vst2::maxParameterStringLength); }
std::string Plugin::getParameterLabel (int index) { return getString (vst2::effGetParamLabel, index, vst2::maxParameterStringLength); }
std::string Plugin::getParameterDisplay (int index) { return getString (vst2::effGetParamDisplay, index, vst2::maxParameterStringLength); }
float Plugin::getParameter (int index)
{
    const CallIntoPlugin inside;
    return effect->getParameter (effect, index);
}

void Plugin::setParameter (int index, float value)
{
    const CallIntoPlugin inside;
    effect->setParameter (effect, index, value);
}

// Returns the first exact match, or else the first case-insensitive match, or -1. Each pass asks
// the plug-in for every name again.
int Plugin::findParameter (const std::string& name)
{
    for (int i = 0; i < getNumParameters(); ++i)
        if (getParameterName (i) == name)
            return i;
    for (int i = 0; i < getNumParameters(); ++i)
        if (equalsIgnoringCase (getParameterName (i), name))
            return i;
    return -1;
}

std::vector<std::uint8_t> Plugin::getChunk (bool isProgram)
{
    void* data = nullptr;
    // The plug-in returns the size and writes a pointer to its own buffer; the bytes are copied
    // out.
    const std::intptr_t size = dispatch (vst2::effGetChunk, isProgram ? 1 : 0, 0, &data);
    if (data == nullptr || size <= 0)
        return {};
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    return { bytes, bytes + size };
}

std::intptr_t Plugin::setChunk (bool isProgram, const std::vector<std::uint8_t>& data)
{
    // The size travels in the value argument.
    return dispatch (vst2::effSetChunk, isProgram ? 1 : 0, (std::intptr_t) data.size(), const_cast<std::uint8_t*> (data.data()));
}

//==============================================================================
void Plugin::open() { dispatch (vst2::effOpen); }

void Plugin::setSampleRate (double rate)
{
    // Stored before dispatching, so a GetSampleRate callback made during effSetSampleRate already
    // sees the new rate.
    sampleRate = rate;
    dispatch (vst2::effSetSampleRate, 0, 0, nullptr, (float) rate);
}

void Plugin::setBlockSize (int size)
{
    blockSize = size;
    dispatch (vst2::effSetBlockSize, 0, size);
}

void Plugin::resume() { dispatch (vst2::effMainsChanged, 0, 1); }
void Plugin::suspend() { dispatch (vst2::effMainsChanged, 0, 0); }
void Plugin::idle() { dispatch (vst2::effEditIdle); }

// The events and their list live in members, so they outlive this dispatch until the next sendMidi
// replaces them.
void Plugin::sendMidi (const std::vector<MidiEvent>& events)
{
    midiStorage.assign (events.size(), vst2::VstMidiEvent {});
    for (size_t i = 0; i < events.size(); ++i)
    {
        auto& midi = midiStorage[i];
        midi.type = vst2::kVstMidiType;
        midi.byteSize = sizeof (vst2::VstMidiEvent);
        midi.deltaFrames = events[i].sampleOffset;
        std::memcpy (midi.midiData, events[i].bytes, 3);
    }

    // VstEvents ends in a pointer array as long as the events.
    const size_t pointerCount = std::max<size_t> (events.size(), 2);
    // The buffer holds the header up to the pointer array plus numEvents pointers, and never fewer
    // than two pointers.
    eventListStorage.assign (offsetof (vst2::VstEvents, events) + pointerCount * sizeof (vst2::VstEvent*), 0);
    auto* list = reinterpret_cast<vst2::VstEvents*> (eventListStorage.data());
    list->numEvents = (vst2::VstInt32) events.size();
    for (size_t i = 0; i < events.size(); ++i)
        list->events[i] = reinterpret_cast<vst2::VstEvent*> (&midiStorage[i]);
    dispatch (vst2::effProcessEvents, 0, 0, list);
}

void Plugin::processReplacing (float** inputs, float** outputs, int numSamples)
{
    const CallIntoPlugin inside;
    const BlockInPlugin block;
    effect->processReplacing (effect, inputs, outputs, numSamples);
    // The position feeds audioMasterGetTime and advances only after the block returns.
    samplePosition += numSamples;
}

void Plugin::processAccumulating (float** inputs, float** outputs, int numSamples)
{
    const CallIntoPlugin inside;
    const BlockInPlugin block;
    effect->process (effect, inputs, outputs, numSamples);
    samplePosition += numSamples;
}

//==============================================================================
Channels render (Plugin& plugin, const Channels& input, int numSamples, int blockSize, const std::vector<MidiEvent>& events)
{
    // Example: 1000 samples in blocks of 256 gives blocks of 256, 256, 256 and 232 samples.
    auto* effect = plugin.getEffect();
    const int numInputs = std::max (0, effect->numInputs);
    const int numOutputs = std::max (0, effect->numOutputs);
    // A minimum block size of one keeps the loop advancing.
    blockSize = std::max (1, blockSize);

    Channels output ((size_t) numOutputs, std::vector<float> ((size_t) numSamples, 0.0f));
    Channels inputBlock ((size_t) numInputs, std::vector<float> ((size_t) blockSize, 0.0f));
    std::vector<float*> inputPointers, outputPointers ((size_t) numOutputs);
    for (auto& channel : inputBlock)
        inputPointers.push_back (channel.data());

    size_t nextEvent = 0;
    std::vector<MidiEvent> blockEvents;
    for (int start = 0; start < numSamples; start += blockSize)
    {
        const int length = std::min (blockSize, numSamples - start);
        for (int c = 0; c < numInputs; ++c)
        {
            auto& block = inputBlock[(size_t) c];
            // Cleared for every block, so input shorter than numSamples is followed by silence.
            std::fill (block.begin(), block.end(), 0.0f);
            if (! input.empty())
            {
                // Input channels are reused round-robin: one mono input feeds every plug-in input,
                // and empty input gives silence.
                const auto& source = input[(size_t) c % input.size()];
                for (int i = 0; i < length && (size_t) (start + i) < source.size(); ++i)
                    block[(size_t) i] = source[(size_t) (start + i)];
            }
        }
        for (int c = 0; c < numOutputs; ++c)
            outputPointers[(size_t) c] = output[(size_t) c].data() + start;

        blockEvents.clear();
        // Events are expected in ascending offset order, as parseMidiEventText returns them. An
        // event at 300 with blocks of 256 goes to the second block at offset 44.
        for (; nextEvent < events.size() && events[nextEvent].sampleOffset < start + length; ++nextEvent)
        {
            MidiEvent event = events[nextEvent];
            event.sampleOffset = std::max (0, event.sampleOffset - start);
            blockEvents.push_back (event);
        }
        if (! blockEvents.empty())
            plugin.sendMidi (blockEvents);

        // MIDI is sent first so this block's events apply to this block.
        plugin.processReplacing (inputPointers.data(), outputPointers.data(), length);
    }
    return output;
}

// Each line holds a decimal offset and two or three bytes; '#' starts a comment and blank lines
// are skipped. Bytes use base 0, so 0x90, 144 and 0220 are the same byte. Example: "480 0x90 60
// 100".
std::vector<MidiEvent> parseMidiEventText (const std::string& text)
{
    std::vector<MidiEvent> events;
    std::istringstream lines (text);
    std::string line;
    int lineNumber = 0;

    while (std::getline (lines, line))
    {
        ++lineNumber;
        line = line.substr (0, line.find ('#'));
        std::istringstream words (line);
        std::vector<std::string> fields;
        for (std::string word; words >> word;)
            fields.push_back (word);
        if (fields.empty())
            continue;

        const auto fail = [&] (const std::string& why) {
            throw std::runtime_error ("MIDI events line " + std::to_string (lineNumber) + ": " + why);
        };
        if (fields.size() < 3 || fields.size() > 4)
            fail ("expected an offset and two or three bytes");

        MidiEvent event;
        // stol and stoul throw invalid_argument or out_of_range, both logic_errors. fail throws
        // runtime_error, which this catch does not take, so its specific messages get through.
        try
        {
            size_t used = 0;
            const long offset = std::stol (fields[0], &used, 10);
            if (used != fields[0].size() || offset < 0 || offset > INT32_MAX)
                fail ("bad sample offset " + fields[0]);
            event.sampleOffset = (int) offset;

            for (size_t i = 1; i < fields.size(); ++i)
            {
                const unsigned long byte = std::stoul (fields[i], &used, 0);
                if (used != fields[i].size() || byte > 0xff)
                    fail ("bad byte " + fields[i]);
                event.bytes[i - 1] = (std::uint8_t) byte;
            }
        }
        catch (const std::logic_error&)
        {
            fail ("not a number");
        }
        // Each line must begin with a status byte; a data byte first is rejected.
        if (event.bytes[0] < 0x80)
            fail ("the first byte must be a status byte");
        events.push_back (event);
    }

    // A stable sort keeps events at equal offsets in their order in the text.
    std::stable_sort (events.begin(), events.end(), [] (const MidiEvent& a, const MidiEvent& b) { return a.sampleOffset < b.sampleOffset; });
    return events;
}

// The four bytes are read most significant first, and unprintable ones become '?'; 0x41424344
// gives "ABCD".
std::string uniqueIdText (std::int32_t id)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const char c = (char) (((std::uint32_t) id >> shift) & 0xff);
        text += std::isprint ((unsigned char) c) ? c : '?';
    }
    return text;
}
} // namespace vsthost
