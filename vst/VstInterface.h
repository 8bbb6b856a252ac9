#pragma once

#include <cstddef>
#include <cstdint>

// The VST 2.4 binary interface between a host and a plug-in module, as far as
// this project uses it: the effect record, the opcodes both sides send, and
// the records passed through the opcodes' pointers. Plain C++ without the
// toolkit, so the host tool can include it too. Layouts follow the published
// 64-bit ABI (natural alignment).

namespace vst2
{
using VstInt32 = std::int32_t;
using VstInt16 = std::int16_t;
using VstIntPtr = std::intptr_t;

struct AEffect;

using HostCallback = VstIntPtr (*) (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
using DispatcherProc = VstIntPtr (*) (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
using ProcessProc = void (*) (AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames);
using ProcessDoubleProc = void (*) (AEffect* effect, double** inputs, double** outputs, VstInt32 sampleFrames);
using SetParameterProc = void (*) (AEffect* effect, VstInt32 index, float value);
using GetParameterProc = float (*) (AEffect* effect, VstInt32 index);

/** Entry point every VST 2.4 module exports ("VSTPluginMain", older ones "main"). */
using PluginEntryProc = AEffect* (*) (HostCallback host);

constexpr VstInt32 fourCharCode (char a, char b, char c, char d) noexcept
{
    return (VstInt32) (((std::uint32_t) (std::uint8_t) a << 24) | ((std::uint32_t) (std::uint8_t) b << 16)
                       | ((std::uint32_t) (std::uint8_t) c << 8) | (std::uint32_t) (std::uint8_t) d);
}

constexpr VstInt32 effectMagic = fourCharCode ('V', 's', 't', 'P');
constexpr VstInt32 vstVersion = 2400;

/** The effect record the plug-in hands to the host. */
struct AEffect
{
    VstInt32 magic;
    DispatcherProc dispatcher;
    ProcessProc process;                 // accumulating, deprecated but still called by a few hosts
    SetParameterProc setParameter;
    GetParameterProc getParameter;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    VstInt32 flags;
    VstIntPtr resvd1;                    // the host's own
    VstIntPtr resvd2;
    VstInt32 initialDelay;
    VstInt32 realQualities;
    VstInt32 offQualities;
    float ioRatio;
    void* object;                        // the plug-in's own
    void* user;
    VstInt32 uniqueID;
    VstInt32 version;
    ProcessProc processReplacing;
    ProcessDoubleProc processDoubleReplacing;
    char future[56];
};

enum EffectFlags : VstInt32
{
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12
};

/** Dispatcher opcodes, host to plug-in. */
enum EffectOpcode : VstInt32
{
    effOpen = 0,
    effClose,
    effSetProgram,
    effGetProgram,
    effSetProgramName,
    effGetProgramName,
    effGetParamLabel,
    effGetParamDisplay,
    effGetParamName,
    effGetVu,
    effSetSampleRate,
    effSetBlockSize,
    effMainsChanged,
    effEditGetRect,
    effEditOpen,
    effEditClose,
    effEditDraw,
    effEditMouse,
    effEditKey,
    effEditIdle,
    effEditTop,
    effEditSleep,
    effIdentify,
    effGetChunk,
    effSetChunk,
    effProcessEvents,
    effCanBeAutomated,
    effString2Parameter,
    effGetNumProgramCategories,
    effGetProgramNameIndexed,
    effCopyProgram,
    effConnectInput,
    effConnectOutput,
    effGetInputProperties,
    effGetOutputProperties,
    effGetPlugCategory,
    effGetCurrentPosition,
    effGetDestinationBuffer,
    effOfflineNotify,
    effOfflinePrepare,
    effOfflineRun,
    effProcessVarIo,
    effSetSpeakerArrangement,
    effSetBlockSizeAndSampleRate,
    effSetBypass,
    effGetEffectName,
    effGetErrorText,
    effGetVendorString,
    effGetProductString,
    effGetVendorVersion,
    effVendorSpecific,
    effCanDo,
    effGetTailSize,
    effIdle,
    effGetIcon,
    effSetViewPosition,
    effGetParameterProperties,
    effKeysRequired,
    effGetVstVersion,
    effEditKeyDown,
    effEditKeyUp,
    effSetEditKnobMode,
    effGetMidiProgramName,
    effGetCurrentMidiProgram,
    effGetMidiProgramCategory,
    effHasMidiProgramsChanged,
    effGetMidiKeyName,
    effBeginSetProgram,
    effEndSetProgram,
    effGetSpeakerArrangement,
    effShellGetNextPlugin,
    effStartProcess,
    effStopProcess,
    effSetTotalSampleToProcess,
    effSetPanLaw,
    effBeginLoadBank,
    effBeginLoadProgram,
    effSetProcessPrecision,
    effGetNumMidiInputChannels,
    effGetNumMidiOutputChannels,
    effNumOpcodes // one past the last
};

/** Host callback opcodes, plug-in to host. */
enum HostOpcode : VstInt32
{
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterWantMidi = 6,
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterIOChanged = 13,
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetInputLatency = 18,
    audioMasterGetOutputLatency = 19,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetAutomationState = 24,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterVendorSpecific = 35,
    audioMasterCanDo = 37,
    audioMasterGetLanguage = 38,
    audioMasterGetDirectory = 41,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44
};

/** String buffer sizes the host provides, terminating zero included. The
    published limit for parameter strings is 8, which no host keeps to; every
    current host passes at least 32 bytes, so that is what is filled. */
constexpr int maxParameterStringLength = 32;
constexpr int maxProgramNameLength = 24;
constexpr int maxEffectNameLength = 32;
constexpr int maxVendorStringLength = 64;
constexpr int maxProductStringLength = 64;
constexpr int maxPinLabelLength = 64;
constexpr int maxPinShortLabelLength = 8;
constexpr int maxKeyNameLength = 64;

enum PlugCategory : VstInt32
{
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1
};

enum EventType : VstInt32
{
    kVstMidiType = 1,
    kVstSysExType = 6
};

/** Header shared by every event kind. */
struct VstEvent
{
    VstInt32 type;
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    char data[16];
};

struct VstMidiEvent
{
    VstInt32 type;         // kVstMidiType
    VstInt32 byteSize;     // sizeof (VstMidiEvent)
    VstInt32 deltaFrames;  // sample offset in the next block
    VstInt32 flags;
    VstInt32 noteLength;
    VstInt32 noteOffset;
    char midiData[4];      // 1 to 3 bytes, the rest 0
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

/** A block's events; really numEvents pointers long. */
struct VstEvents
{
    VstInt32 numEvents;
    VstIntPtr reserved;
    VstEvent* events[2];
};

enum TimeInfoFlags : VstInt32
{
    kVstTransportChanged = 1,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstAutomationWriting = 1 << 6,
    kVstAutomationReading = 1 << 7,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15
};

struct VstTimeInfo
{
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    VstInt32 timeSigNumerator;
    VstInt32 timeSigDenominator;
    VstInt32 smpteOffset;
    VstInt32 smpteFrameRate;
    VstInt32 samplesToNextClock;
    VstInt32 flags;
};

enum PinFlags : VstInt32
{
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2
};

constexpr VstInt32 kSpeakerArrStereo = 1;

struct VstPinProperties
{
    char label[maxPinLabelLength];
    VstInt32 flags;
    VstInt32 arrangementType;
    char shortLabel[maxPinShortLabelLength];
    char future[48];
};

struct MidiKeyName
{
    VstInt32 thisProgramIndex;
    VstInt32 thisKeyNumber;
    char keyName[maxKeyNameLength];
    VstInt32 reserved;
    VstInt32 flags;
};

/** Editor rectangle in pixels. */
struct ERect
{
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

static_assert (sizeof (AEffect) == 192, "effect record layout");
static_assert (sizeof (VstMidiEvent) == 32 && sizeof (VstEvent) == 32, "event layout");
static_assert (sizeof (VstTimeInfo) == 88, "time info layout");
static_assert (sizeof (VstPinProperties) == 128, "pin properties layout");
static_assert (sizeof (MidiKeyName) == 80, "key name layout");

// Where hosts look for the fields, not only the sizes: a swapped pair of
// same-sized fields would keep every size above.
static_assert (offsetof (AEffect, dispatcher) == 8 && offsetof (AEffect, numPrograms) == 40 && offsetof (AEffect, flags) == 56
                   && offsetof (AEffect, resvd1) == 64 && offsetof (AEffect, initialDelay) == 80 && offsetof (AEffect, ioRatio) == 92
                   && offsetof (AEffect, object) == 96 && offsetof (AEffect, uniqueID) == 112 && offsetof (AEffect, version) == 116
                   && offsetof (AEffect, processReplacing) == 120 && offsetof (AEffect, processDoubleReplacing) == 128,
               "effect record field offsets");
static_assert (offsetof (VstEvents, events) == 16 && offsetof (VstMidiEvent, deltaFrames) == 8 && offsetof (VstMidiEvent, midiData) == 24,
               "event field offsets");
static_assert (offsetof (VstTimeInfo, ppqPos) == 24 && offsetof (VstTimeInfo, tempo) == 32 && offsetof (VstTimeInfo, barStartPos) == 40
                   && offsetof (VstTimeInfo, cycleStartPos) == 48 && offsetof (VstTimeInfo, timeSigNumerator) == 64
                   && offsetof (VstTimeInfo, flags) == 84,
               "time info field offsets");
static_assert (offsetof (VstPinProperties, flags) == 64 && offsetof (VstPinProperties, shortLabel) == 72, "pin properties field offsets");
// The opcodes are numbered by position: one missing entry would shift the rest.
static_assert (effEditIdle == 19 && effGetChunk == 23 && effProcessEvents == 25 && effGetInputProperties == 33 && effGetEffectName == 45
                   && effCanDo == 51 && effGetVstVersion == 58 && effGetMidiKeyName == 66 && effGetNumMidiOutputChannels == 79,
               "dispatcher opcode numbers");
static_assert (offsetof (MidiKeyName, thisKeyNumber) == 4 && offsetof (MidiKeyName, keyName) == 8, "key name field offsets");
} // namespace vst2
