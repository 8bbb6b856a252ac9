// vsthost: loads a VST 2.4 module and drives it from the command line.
// Steps run in a fixed order whatever the order of the options: load chunks,
// set parameters, print identity and parameters, the editor session (open,
// clicks and drags in their order, picture, hold, close, cycles), render,
// print parameters again, save chunks.
// In the editor session every step waits for its effect: the editor drawn
// after opening, each action's change to the picture, a parameter or a host
// call, then the picture at rest. A machine under load may take long for
// any of them; a wait that runs out ends the tool with a message instead of going
// on with a picture or parameters taken too early.

#include "AudioFile.h"
#include "EditorHost.h"
#include "Signals.h"
#include "VstHost.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <ctime>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// Printed whole by --help and appended to the messages for an unknown option and a missing plug-in
// path.
const char* usage =
    "usage: vsthost [options] PLUGIN.so\n"
    "  --info                   identity, counts, flags, initial delay, canDo answers\n"
    "  --params                 list parameters: index, name, label, display, value\n"
    "  --params-after           list them again after rendering (MIDI may change them)\n"
    "  --set NAME_OR_INDEX=V    set a parameter to normalised value V (repeatable)\n"
    "  --load-chunk FILE        restore the plug-in state from FILE\n"
    "  --load-program FILE      restore the current program from FILE\n"
    "  --save-chunk FILE        save the plug-in state to FILE (last step)\n"
    "  --save-program FILE      save the current program to FILE (last step)\n"
    "  --midi FILE              MIDI events: lines 'sampleOffset byte byte [byte]'\n"
    "  --input FILE.wav         render this file (at its own rate)\n"
    "  --generate impulse|noise|pluck  render a generated signal\n"
    "  --length SECONDS         generated length (default 2)\n"
    "  --tail SECONDS           silence appended to the input (default 0)\n"
    "  --rate HZ                sample rate (default 44100)\n"
    "  --channels N             generated channels (default: the plug-in's inputs)\n"
    "  --block N                block size (default 512)\n"
    "  --output FILE.wav        write the rendered output (32-bit float)\n"
    "  --bench                  report real-time factor and CPU seconds per audio second;\n"
    "                           with --hold, the process's CPU seconds per second of the hold\n"
    "  --editor                 open the plug-in's editor in an X window (needs DISPLAY)\n"
    "  --editor-thread main|ardour  main: everything on one thread (default); ardour: the\n"
    "                           instance is made on a thread that exits, a GUI thread of its\n"
    "                           own opens, idles every 40 ms and closes the editor\n"
    "  --as-host muse           answer as MusE does (vendor, product, process level 2\n"
    "                           inside a block, else 1) and fail on a begin or end of edit\n"
    "                           made inside a block, which hangs MusE in Touch\n"
    "  --click X,Y              click at a point of the editor (repeatable, in order)\n"
    "  --ctrl-click X,Y         the same with the Control key held\n"
    "  --drag X1,Y1:X2,Y2       drag between two points of the editor (repeatable, in order)\n"
    "  --expect-none            the next --click, --ctrl-click or --drag changes nothing:\n"
    "                           after it, wait only for the picture to rest\n"
    "  --wait SECONDS           how long to wait for the editor to draw itself, for each\n"
    "                           action's effect and for the picture to rest (default:\n"
    "                           $HALVENOR_WAIT_SECONDS, else 30); exit status 3 when the\n"
    "                           editor or an action changed nothing within it\n"
    "  --editor-shot FILE.png   write the editor's picture after the clicks and drags\n"
    "  --hold SECONDS           keep the session (and the editor) open that long\n"
    "  --play                   play generated noise in real time on an audio thread of the\n"
    "                           host's own, from before the editor opens (the picture is then\n"
    "                           not waited on to rest: the meters move) to the hold's end\n"
    "  --editor-cycles N        then close and open the editor N times\n";

// One editor click or drag, kept in command-line order: a click uses only x1 and y1, a drag both
// points; expectNone comes from a --expect-none given just before it.
struct EditorAction
{
    bool isDrag = false;
    bool withControl = false;
    bool expectNone = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string text; // as given, for messages
};

// Exit statuses.
constexpr int failed = 1;
// Status for a wait that saw no change at all, apart from status 1 for every other failure, so a
// script can tell the two apart.
constexpr int nothingChanged = 3;

// Everything parse collects. channels stays -1 unless --channels is given, letting the generated
// signal follow the plug-in's input count; rateGiven tells renderAudio whether to warn when a WAV
// has another rate.
struct Options
{
    std::string pluginPath;
    bool info = false, params = false, paramsAfter = false, bench = false, rateGiven = false;
    bool editor = false, ardourThreads = false, play = false, asMuse = false;
    std::vector<EditorAction> editorActions;
    std::string editorShot;
    double holdSeconds = 0.0;
    int editorCycles = 0;
    double waitSeconds = 30.0;
    std::vector<std::pair<std::string, float>> settings;
    std::string loadChunk, loadProgram, saveChunk, saveProgram;
    std::string midiFile, inputFile, generate, outputFile;
    double lengthSeconds = 2.0, tailSeconds = 0.0, sampleRate = 44100.0;
    int channels = -1, blockSize = 512;
};

// std::exit ends the process at once without running destructors of objects on the stack, which is
// why the editor session throws WaitRanOut instead of calling this directly.
[[noreturn]] void fail (const std::string& message, int status = failed)
{
    std::cerr << "vsthost: " << message << "\n";
    std::exit (status);
}

/** A wait of the editor session that ran out; thrown so that the session
    closes the editor on its own thread before the tool ends. */
struct WaitRanOut : std::runtime_error
{
    // Carries the exit status, nothingChanged or failed, that main hands on to fail.
    WaitRanOut (const std::string& message, int exitStatus) : std::runtime_error (message), status (exitStatus) {}
    int status;
};

// The whole text must parse as a finite number: empty text, trailing characters such as '2s', inf
// and nan all fail; leading spaces pass because strtod skips them.
double toNumber (const std::string& text, const std::string& option)
{
    char* end = nullptr;
    const double value = std::strtod (text.c_str(), &end);
    if (text.empty() || *end != 0 || ! std::isfinite (value))
        fail ("bad number for " + option + ": " + text);
    return value;
}

// Counts are whole numbers from 1 to INT_MAX: '0', '2.5' and '-1' fail, '3.0' gives 3.
int toCount (const std::string& text, const std::string& option)
{
    const double value = toNumber (text, option);
    if (value < 1 || value > INT_MAX || value != std::floor (value))
        fail ("bad count for " + option + ": " + text);
    return (int) value;
}

// Sample counts are ints on the plug-in's side.
int toSamples (double seconds, double sampleRate, const std::string& what)
{
    // Written as a negated <= so that a NaN would fail too; the cast truncates, so 2.5 s at 44100
    // Hz gives 110250 samples and 0.00001 s gives 0.
    const double samples = seconds * sampleRate;
    if (! (samples <= INT_MAX))
    {
        std::ostringstream message;
        message << what << " too long: " << seconds << " s at " << sampleRate << " Hz";
        fail (message.str());
    }
    return (int) samples;
}

// "X,Y" in whole pixels.
void parsePoint (const std::string& text, const std::string& option, int& x, int& y)
{
    // Split at the first comma, each half a whole number within 100000 either way: '10,20' gives
    // (10, 20), while '10.5,20' and '10' fail, and so does '10,20,30' because toNumber rejects
    // '20,30'.
    const auto comma = text.find (',');
    if (comma == std::string::npos)
        fail ("bad point for " + option + ": " + text);
    const double first = toNumber (text.substr (0, comma), option), second = toNumber (text.substr (comma + 1), option);
    if (first != std::floor (first) || second != std::floor (second) || std::abs (first) > 100000 || std::abs (second) > 100000)
        fail ("bad point for " + option + ": " + text);
    x = (int) first;
    y = (int) second;
}

// A wait lies above 0 and at most a day; the same bounds apply to --wait and to the environment
// variable.
double toWaitSeconds (const std::string& text, const std::string& option)
{
    const double seconds = toNumber (text, option);
    if (seconds <= 0 || seconds > 86400)
        fail (option + " wants more than 0 and at most 86400 seconds, got " + text);
    return seconds;
}

// One pass over the arguments: a repeated single-valued option overwrites the earlier one, while
// --set, --click, --ctrl-click and --drag accumulate. Checks that involve several options run
// after the loop, so their place on the command line does not matter.
Options parse (int argc, char** argv)
{
    Options options;
    bool waitGiven = false;
    bool expectNone = false;
    // std::exchange hands a pending --expect-none to this action and clears it, so it applies to
    // exactly the next click or drag.
    const auto addAction = [&] (EditorAction action, const std::string& option, const std::string& text) {
        action.expectNone = std::exchange (expectNone, false);
        action.text = option + " " + text;
        options.editorActions.push_back (action);
    };

    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // Consumes the next argument by advancing the loop index; an option that needs a value but
        // comes last fails instead of reading past argv.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                fail (arg + " needs a value");
            return argv[++i];
        };

        if (arg == "--help" || arg == "-h")
        {
            std::cout << usage;
            std::exit (0);
        }
        else if (arg == "--info") options.info = true;
        else if (arg == "--params") options.params = true;
        else if (arg == "--params-after") options.paramsAfter = true;
        else if (arg == "--bench") options.bench = true;
        else if (arg == "--set")
        {
            const std::string setting = value();
            // Split at the last '=', so 'a=b=0.5' sets a parameter named 'a=b' to 0.5; an empty
            // name fails here, an empty value fails in toNumber, and the value is not
            // range-checked.
            const auto equals = setting.rfind ('=');
            if (equals == std::string::npos || equals == 0)
                fail ("--set wants NAME_OR_INDEX=VALUE, got " + setting);
            options.settings.emplace_back (setting.substr (0, equals), (float) toNumber (setting.substr (equals + 1), "--set"));
        }
        else if (arg == "--load-chunk") options.loadChunk = value();
        else if (arg == "--load-program") options.loadProgram = value();
        else if (arg == "--save-chunk") options.saveChunk = value();
        else if (arg == "--save-program") options.saveProgram = value();
        else if (arg == "--midi") options.midiFile = value();
        else if (arg == "--input") options.inputFile = value();
        else if (arg == "--generate") options.generate = value();
        else if (arg == "--output") options.outputFile = value();
        else if (arg == "--length") options.lengthSeconds = toNumber (value(), arg);
        else if (arg == "--tail") options.tailSeconds = toNumber (value(), arg);
        else if (arg == "--rate")
        {
            options.sampleRate = toNumber (value(), arg);
            options.rateGiven = true;
        }
        else if (arg == "--editor") options.editor = true;
        else if (arg == "--editor-thread")
        {
            const std::string mode = value();
            if (mode != "main" && mode != "ardour")
                fail ("--editor-thread wants main or ardour, got " + mode);
            options.ardourThreads = mode == "ardour";
        }
        else if (arg == "--as-host")
        {
            const std::string host = value();
            if (host != "muse")
                fail ("--as-host wants muse, got " + host);
            options.asMuse = true;
        }
        else if (arg == "--click" || arg == "--ctrl-click")
        {
            const std::string at = value();
            EditorAction click;
            click.withControl = arg == "--ctrl-click";
            parsePoint (at, arg, click.x1, click.y1);
            addAction (click, arg, at);
        }
        else if (arg == "--drag")
        {
            const std::string points = value();
            const auto colon = points.find (':');
            if (colon == std::string::npos)
                fail ("--drag wants X1,Y1:X2,Y2, got " + points);
            EditorAction drag;
            drag.isDrag = true;
            parsePoint (points.substr (0, colon), arg, drag.x1, drag.y1);
            parsePoint (points.substr (colon + 1), arg, drag.x2, drag.y2);
            addAction (drag, arg, points);
        }
        else if (arg == "--expect-none") expectNone = true;
        else if (arg == "--wait")
        {
            options.waitSeconds = toWaitSeconds (value(), arg);
            waitGiven = true;
        }
        else if (arg == "--editor-shot") options.editorShot = value();
        else if (arg == "--hold") options.holdSeconds = toNumber (value(), arg);
        else if (arg == "--play") options.play = true;
        else if (arg == "--editor-cycles") options.editorCycles = toCount (value(), arg);
        else if (arg == "--channels") options.channels = toCount (value(), arg);
        else if (arg == "--block") options.blockSize = toCount (value(), arg);
        else if (! arg.empty() && arg[0] == '-') fail ("unknown option " + arg + "\n" + usage);
        else if (options.pluginPath.empty()) options.pluginPath = arg;
        else fail ("more than one plug-in given");
    }

    // A single positional argument is the plug-in path; a second one has already failed in the
    // loop.
    if (options.pluginPath.empty())
        fail (std::string ("no plug-in given\n") + usage);
    // A --expect-none with no action after it is an error rather than being ignored.
    if (expectNone)
        fail ("--expect-none wants a --click, --ctrl-click or --drag after it");
    // Only the editor session waits: a stray value troubles nothing else.
    if (const char* wait = std::getenv ("HALVENOR_WAIT_SECONDS"); options.editor && ! waitGiven && wait != nullptr && *wait != 0)
        options.waitSeconds = toWaitSeconds (wait, "HALVENOR_WAIT_SECONDS");
    // Zero rate or block size fails here, but a zero length or tail passes and gives an empty
    // signal or no tail.
    if (! options.inputFile.empty() && ! options.generate.empty())
        fail ("--input and --generate exclude each other");
    if (options.sampleRate <= 0 || options.blockSize <= 0 || options.lengthSeconds < 0 || options.tailSeconds < 0)
        fail ("rate, block size and lengths must be positive");
    // 0 means no hold; anything up to one day is accepted.
    if (options.holdSeconds < 0 || options.holdSeconds > 86400)
        fail ("--hold wants 0 to 86400 seconds");
    // Editor-only options without --editor fail rather than being ignored; --hold alone is allowed
    // and runs the idle loop without a window.
    if (! options.editor && (! options.editorActions.empty() || ! options.editorShot.empty() || options.editorCycles > 0))
        fail ("--click, --ctrl-click, --drag, --editor-shot and --editor-cycles need --editor");
    return options;
}

// Reads the whole file as raw bytes; a file that cannot be opened ends the tool.
std::vector<std::uint8_t> readBytes (const std::string& path)
{
    std::ifstream file (path, std::ios::binary);
    if (! file)
        fail ("cannot read " + path);
    return { std::istreambuf_iterator<char> (file), std::istreambuf_iterator<char>() };
}

// The stream state is checked after writing, so a file that cannot be opened and a failed write
// both end the tool.
void writeBytes (const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file (path, std::ios::binary);
    file.write (reinterpret_cast<const char*> (bytes.data()), (std::streamsize) bytes.size());
    if (! file)
        fail ("cannot write " + path);
}

// Names each known flag bit that is set, in table order and separated by spaces; unknown bits show
// only in the hex value printed beside this text.
std::string flagsText (std::int32_t flags)
{
    static const std::pair<std::int32_t, const char*> names[] = {
        { vst2::effFlagsHasEditor, "editor" },        { vst2::effFlagsCanReplacing, "replacing" },
        { vst2::effFlagsProgramChunks, "chunks" },    { vst2::effFlagsIsSynth, "synth" },
        { vst2::effFlagsNoSoundInStop, "noSoundInStop" }, { vst2::effFlagsCanDoubleReplacing, "doubleReplacing" }
    };
    std::string text;
    for (const auto& [flag, name] : names)
        if ((flags & flag) != 0)
            text += (text.empty() ? "" : " ") + std::string (name);
    return text;
}

// Identity fields come straight from the effect structure or from the dispatcher; each 16-byte
// buffer fits '0x' plus eight hex digits and the terminator.
void printInfo (vsthost::Plugin& plugin, const Options& options)
{
    auto* effect = plugin.getEffect();
    char hex[16];
    std::snprintf (hex, sizeof (hex), "0x%08X", (unsigned) effect->uniqueID);
    char version[16];
    std::snprintf (version, sizeof (version), "0x%X", (unsigned) effect->version);
    char vendorVersion[16];
    std::snprintf (vendorVersion, sizeof (vendorVersion), "0x%X", (unsigned) plugin.getVendorVersion());
    char flags[16];
    std::snprintf (flags, sizeof (flags), "0x%X", (unsigned) effect->flags);

    std::cout << "unique ID: '" << vsthost::uniqueIdText (effect->uniqueID) << "' " << hex << "\n"
              << "version: " << version << "\n"
              << "vendor version: " << vendorVersion << "\n"
              << "VST version: " << plugin.dispatch (vst2::effGetVstVersion) << "\n"
              << "effect name: " << plugin.getEffectName() << "\n"
              << "product: " << plugin.getProductString() << "\n"
              << "vendor: " << plugin.getVendorString() << "\n"
              << "category: " << plugin.dispatch (vst2::effGetPlugCategory) << "\n"
              << "inputs: " << effect->numInputs << "\n"
              << "outputs: " << effect->numOutputs << "\n"
              << "parameters: " << effect->numParams << "\n"
              << "programs: " << effect->numPrograms << "\n"
              << "flags: " << flags << " (" << flagsText (effect->flags) << ")\n"
              << "initial delay before resume: " << effect->initialDelay << "\n";

    // The initial delay is printed both before and after a resume at the chosen rate and block
    // size, so a delay that depends on them shows; the suspend returns the plug-in to its stopped
    // state for the later steps.
    plugin.setSampleRate (options.sampleRate);
    plugin.setBlockSize (options.blockSize);
    plugin.resume();
    std::cout << "initial delay after resume: " << effect->initialDelay << "\n";
    plugin.suspend();

    // Each feature string is asked through canDo and its answer printed as returned.
    static const char* features[] = { "receiveVstEvents", "receiveVstMidiEvent", "receiveVstMidiEvents",
                                      "receiveVstTimeInfo", "conformsToWindowRules", "sendVstEvents",
                                      "sendVstMidiEvent", "sendVstMidiEvents", "openCloseAnyThread",
                                      "offline", "midiProgramNames", "bypass" };
    for (auto* feature : features)
        std::cout << "canDo " << feature << ": " << plugin.canDo (feature) << "\n";
}

// Tab-separated table, one row per parameter; the last column is the normalised value.
void printParameters (vsthost::Plugin& plugin)
{
    std::cout << "index\tname\tlabel\tdisplay\tvalue\n";
    for (int i = 0; i < plugin.getNumParameters(); ++i)
        std::cout << i << "\t" << plugin.getParameterName (i) << "\t" << plugin.getParameterLabel (i) << "\t"
                  << plugin.getParameterDisplay (i) << "\t" << plugin.getParameter (i) << "\n";
}

// Settings apply in command-line order, so a later --set of the same parameter wins.
void applySettings (vsthost::Plugin& plugin, const Options& options)
{
    for (const auto& [key, value] : options.settings)
    {
        // A name match is tried first, and only when none matches is the key read as a decimal
        // index, so a parameter named '3' hides index 3; trailing text such as '3x' or an index
        // outside 0 to count - 1 fails.
        int index = plugin.findParameter (key);
        if (index < 0)
        {
            char* end = nullptr;
            const long number = std::strtol (key.c_str(), &end, 10);
            if (*end != 0 || number < 0 || number >= plugin.getNumParameters())
                fail ("no parameter '" + key + "'");
            index = (int) number;
        }
        plugin.setParameter (index, value);
    }
}

// CPU time of the whole process over all its threads, so time the plug-in spends on threads of its
// own counts as well.
double cpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1e-9;
}

// Builds the input, appends the tail and renders it in blocks with the MIDI events. The resume
// comes before the clocks start and the suspend after they stop, so the timing covers the render
// alone.
void renderAudio (vsthost::Plugin& plugin, const Options& options)
{
    audiofile::Audio input;
    if (! options.inputFile.empty())
    {
        input = audiofile::readWav (options.inputFile);
        // A WAV is always rendered at its own rate; a different --rate only prints a warning.
        if (options.rateGiven && input.sampleRate != options.sampleRate)
            std::cerr << "vsthost: rendering at the file's rate, " << input.sampleRate << " Hz\n";
    }
    else
    {
        input.sampleRate = options.sampleRate;
        // Channels follow --channels, else the plug-in's input count with a minimum of one, so a
        // plug-in with no inputs still gets a mono buffer.
        const int channels = options.channels > 0 ? options.channels : std::max (1, plugin.getEffect()->numInputs);
        const int length = toSamples (options.lengthSeconds, options.sampleRate, "--length");
        // Without --generate the input is silence of the asked length, which together with --midi
        // renders from events alone.
        input.channels = options.generate.empty() ? signals::Channels ((size_t) channels, std::vector<float> ((size_t) length))
                                                  : signals::generate (options.generate, channels, length, options.sampleRate);
    }

    // The length comes from the first channel; input with no channels counts as length 0.
    const size_t inputLength = input.channels.empty() ? 0 : input.channels[0].size();
    const int tailSamples = toSamples (options.tailSeconds, input.sampleRate, "--tail");
    // Checked in size_t before the addition so the int sample count cannot overflow: with a tail
    // of INT_MAX - 10 samples, an input of 11 samples fails.
    if (inputLength > (size_t) (INT_MAX - tailSamples))
        fail ("input and tail too long together");
    const auto numSamples = (int) (inputLength + (size_t) tailSamples);

    std::vector<vsthost::MidiEvent> events;
    if (! options.midiFile.empty())
    {
        const auto bytes = readBytes (options.midiFile);
        events = vsthost::parseMidiEventText (std::string (bytes.begin(), bytes.end()));
    }

    plugin.setSampleRate (input.sampleRate);
    plugin.setBlockSize (options.blockSize);
    plugin.resume();

    const double cpuBefore = cpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    audiofile::Audio output;
    output.sampleRate = input.sampleRate;
    // numSamples includes the tail, so it runs past the input channels' own length whenever a tail
    // is asked for.
    output.channels = vsthost::render (plugin, input.channels, numSamples, options.blockSize, events);
    const double wallSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallBefore).count();
    const double cpuUsed = cpuSeconds() - cpuBefore;

    plugin.suspend();

    if (! options.outputFile.empty())
        audiofile::writeWav (options.outputFile, output);

    if (options.bench)
    {
        // Real-time factor is audio time over wall time, so 2 s of audio rendered in 0.5 s gives
        // 4; a zero divisor prints 0 instead of dividing.
        const double audioSeconds = numSamples / input.sampleRate;
        std::cout << "audio seconds: " << audioSeconds << "\n"
                  << "real-time factor (audio time / wall time): " << (wallSeconds > 0 ? audioSeconds / wallSeconds : 0.0) << "\n"
                  << "CPU seconds per audio second: " << (audioSeconds > 0 ? cpuUsed / audioSeconds : 0.0) << "\n";
    }
}
/** Plays generated noise through the plug-in in real time on a thread of
    its own, as a host's audio thread does, until stopped. */
class AudioThread
{
public:
    // The rate and block size are set and the plug-in resumed before the thread starts, so the
    // first block meets a running plug-in; the destructor undoes this in reverse: stop flag, join,
    // then suspend.
    AudioThread (vsthost::Plugin& pluginToPlay, const Options& options)
        : plugin (pluginToPlay), sampleRate (options.sampleRate), blockSize (options.blockSize)
    {
        plugin.setSampleRate (sampleRate);
        plugin.setBlockSize (blockSize);
        plugin.resume();
        // Started last, once every member that run reads has been initialised.
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
        plugin.suspend();
    }

private:
    vsthost::Plugin& plugin;
    const double sampleRate;
    const int blockSize;
    std::atomic<bool> running { true };
    std::thread thread;

    void run()
    {
        // The noise is generated once, 64 blocks long, and replayed: each block copies its slice,
        // so block 65 plays slice 1 again, since 65 % 64 is 1.
        const int numInputs = std::max (1, plugin.getEffect()->numInputs);
        const auto noise = signals::generate ("noise", numInputs, blockSize * 64, sampleRate);
        const auto blockDuration = std::chrono::duration<double> (blockSize / sampleRate);
        auto next = std::chrono::steady_clock::now();
        for (int block = 0; running; ++block)
        {
            vsthost::Channels input;
            for (const auto& channel : noise)
                input.emplace_back (channel.begin() + (block % 64) * blockSize, channel.begin() + (block % 64 + 1) * blockSize);
            vsthost::render (plugin, input, blockSize, blockSize);
            // Deadlines step from a fixed start rather than from each wake-up, so a late block is
            // caught up instead of drifting; at 512 samples and 44100 Hz each step is about 11.6
            // ms.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockDuration);
            std::this_thread::sleep_until (next);
        }
    }
};

// Snapshot of every normalised parameter value, compared before and after an action; also called
// only for the host call it makes into the plug-in.
std::vector<float> parameterValues (vsthost::Plugin& plugin)
{
    std::vector<float> values;
    for (int i = 0; i < plugin.getNumParameters(); ++i)
        values.push_back (plugin.getParameter (i));
    return values;
}

std::string sizeText (const vsthost::Image& picture)
{
    return std::to_string (picture.width) + " x " + std::to_string (picture.height);
}

/** The waits of the editor session, all with the same deadline. */
class SessionWaits
{
public:
    // The wait is rounded up to whole milliseconds, so 0.0005 s gives 1 ms, and kept as text for
    // messages; audioPlays turns off the waits for a still picture.
    SessionWaits (vsthost::EditorWindow& editorWindow, vsthost::Plugin& hostedPlugin, double seconds, bool audioPlays)
        : window (editorWindow), plugin (hostedPlugin), waitMs ((int) std::ceil (seconds * 1000.0)), secondsText (format (seconds)),
          pictureMoves (audioPlays)
    {
    }

    /** The window was black before the editor opened in it. */
    void untilDrawn()
    {
        // The reference is an all-black frame of the window's size at three bytes per pixel, so
        // any drawn pixel counts as the change waited for.
        vsthost::Image empty;
        empty.width = window.getWidth();
        empty.height = window.getHeight();
        empty.rgb.assign ((size_t) empty.width * (size_t) empty.height * 3, 0);
        if (! window.waitForChange (empty, waitMs))
            throw WaitRanOut ("waited " + secondsText + " s for the editor to draw itself; saw its window black (" + sizeText (empty) + ")",
                              nothingChanged);
        untilStill ("the editor opened");
    }

    /** Runs the action, then waits for what it changed, unless it is
        expected to change nothing, and for the picture to rest. */
    void after (const EditorAction& action, const std::function<void()>& run)
    {
        // Picture, parameter values and host-event queue are taken before the action runs;
        // draining the queue first keeps earlier host calls from counting as this action's effect.
        const auto before = window.capture();
        const auto values = parameterValues (plugin);
        plugin.takeHostEvents();
        run();
        if (! action.expectNone)
        {
            std::vector<vsthost::HostEvent> calls;
            // Also checked during the picture wait: any host call since the action, or any
            // parameter differing from before, counts as a change, and the calls gathered here go
            // on to untilSettled.
            const auto otherSign = [&] {
                for (const auto& event : plugin.takeHostEvents())
                    calls.push_back (event);
                return ! calls.empty() || parameterValues (plugin) != values;
            };
            if (! window.waitForChange (before, waitMs, otherSign))
                throw WaitRanOut ("waited " + secondsText + " s for " + action.text
                                      + " to change the editor's picture or a parameter or to call the host; saw the picture as before it ("
                                      + sizeText (before) + "), the parameters as before and no host call"
                                      + " (--expect-none before an action that changes nothing)",
                                  nothingChanged);
            // Reached only once a first change was seen; with expectNone both the change wait and
            // the settle wait are skipped, and only the wait for rest remains.
            untilSettled (action.text, calls);
        }
        untilStill (action.text);
    }

    /** A first change is not the action's end: a drag's last moves, its
        release and a panel's size may still be on their way on a loaded
        machine. Its end shows in what the host sees: every gesture begun has
        ended, and the window has the size the editor reports. */
    void untilSettled (const std::string& after, std::vector<vsthost::HostEvent>& calls)
    {
        // Count per parameter of begun minus ended edits; counted marks how far the calls have
        // been tallied, so each event is counted once across repeated checks.
        std::map<int, int> openGestures;
        std::size_t counted = 0;
        const auto settled = [&] {
            for (const auto& event : plugin.takeHostEvents())
                calls.push_back (event);
            for (; counted < calls.size(); ++counted)
            {
                const auto& event = calls[counted];
                if (event.kind == vsthost::HostEvent::Kind::beginEdit)
                    ++openGestures[event.index];
                else if (event.kind == vsthost::HostEvent::Kind::endEdit)
                    --openGestures[event.index];
            }
            // A parameter with more begins than ends keeps the wait going; one with more ends than
            // begins does not hold it up.
            for (const auto& [slot, open] : openGestures)
                if (open > 0)
                    return false;
            // If the plug-in answers 0 or gives no rect, the size is not checked and the gestures
            // alone decide; otherwise the window must match the rect's width and height exactly.
            vst2::ERect* rect = nullptr;
            if (plugin.dispatch (vst2::effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr)
                return true;
            return window.getWidth() == rect->right - rect->left && window.getHeight() == rect->bottom - rect->top;
        };
        // A deadline of its own starting now, so this wait gets the full time again after the
        // change wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (waitMs);
        while (! settled())
        {
            // Runs out with status 1, not nothingChanged, because a change was already seen before
            // this wait began.
            if (std::chrono::steady_clock::now() > deadline)
                throw WaitRanOut ("waited " + secondsText + " s after " + after
                                      + " for every gesture begun to end and the window to take the editor's size; saw "
                                      + std::to_string (std::count_if (openGestures.begin(), openGestures.end(), [] (const auto& g) { return g.second > 0; }))
                                      + " gestures open and the window at " + std::to_string (window.getWidth()) + " x " + std::to_string (window.getHeight()),
                                  failed);
            // Idling between checks lets the window and the plug-in handle what is still pending
            // before the next check 20 ms later.
            window.idle();
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        }
    }

    // With audio playing this returns at once; otherwise a picture that never rests within the
    // wait ends with status 1, because it did change.
    void untilStill (const std::string& after)
    {
        if (pictureMoves)
            return;
        if (! window.waitForStillPicture (300, waitMs))
            throw WaitRanOut ("waited " + secondsText + " s for the editor's picture to rest after " + after + "; it kept changing", failed);
    }

private:
    vsthost::EditorWindow& window;
    vsthost::Plugin& plugin;
    const int waitMs;
    const std::string secondsText;
    // Audio plays: the meters move, the picture never rests.
    const bool pictureMoves;

    // Default stream formatting, so 30 prints as '30' and 2.5 as '2.5'.
    static std::string format (double seconds)
    {
        std::ostringstream text;
        text << seconds;
        return text.str();
    }
};

/** The host's GUI side: the editor window with its clicks, drags, picture,
    hold and cycles; without --editor only the hold. */
void runGuiSession (vsthost::Plugin& plugin, const Options& options, vsthost::EditorDisplay* display)
{
    // Idle period of the hold loop and of the editor cycles: 40 ms in the separate-thread mode, as
    // the usage text says, else 20 ms.
    const int idleMs = options.ardourThreads ? 40 : 20;
    std::unique_ptr<AudioThread> audio;
    // The audio thread starts before the editor opens and is stopped only by audio.reset() after
    // the hold and the cycles.
    if (options.play)
        audio = std::make_unique<AudioThread> (plugin, options);
    std::unique_ptr<vsthost::EditorWindow> window;
    if (display != nullptr)
    {
        // A plug-in without the editor flag is not an error: the session goes on to the hold
        // without a window, and no --editor-shot is written.
        if ((plugin.getEffect()->flags & vst2::effFlagsHasEditor) == 0)
        {
            std::cout << "the plug-in has no editor: no window opened, no picture taken\n";
        }
        else
        {
            window = std::make_unique<vsthost::EditorWindow> (plugin, *display);
            if (! window->open())
                fail ("the plug-in refused to open its editor");
            // std::endl flushes, so the size shows before a possibly long wait.
            std::cout << "editor: " << window->getWidth() << " x " << window->getHeight() << std::endl;
            // Made only after a successful open; every wait it runs uses the same timeout.
            SessionWaits waits (*window, plugin, options.waitSeconds, audio != nullptr);
            waits.untilDrawn();

            // Actions run in command-line order, each only after the one before has settled and
            // its picture has come to rest.
            for (const auto& action : options.editorActions)
                waits.after (action, [&] {
                    if (action.isDrag)
                        window->drag (action.x1, action.y1, action.x2, action.y2);
                    else if (action.withControl)
                        window->controlClick (action.x1, action.y1);
                    else
                        window->click (action.x1, action.y1);
                });

            if (! options.editorShot.empty())
            {
                // The picture is taken after the last action's rest, before any hold.
                vsthost::writePng (options.editorShot, window->capture());
                std::cout << "editor picture: " << options.editorShot << " (" << window->getWidth() << " x " << window->getHeight() << ")\n";
            }
        }
    }

    // The window's idle is used when there is a window, else the plug-in's own; the clock is
    // checked once per round, so the hold can end up to about one idle period late.
    if (options.holdSeconds > 0)
    {
        const double cpuBefore = cpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::duration_cast<std::chrono::steady_clock::duration> (std::chrono::duration<double> (options.holdSeconds));
        while (std::chrono::steady_clock::now() < end)
        {
            if (window != nullptr)
                window->idle();
            else
                plugin.idle();
            std::this_thread::sleep_for (std::chrono::milliseconds (idleMs));
        }
        const double wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        const double cpu = cpuSeconds() - cpuBefore;
        // Process CPU per wall second, including the audio thread when playing: 0.5 means half a
        // core busy on average.
        if (options.bench)
            std::cout << "hold: " << wall << " s, process CPU seconds per second: " << cpu / wall << "\n";
    }

    if (window != nullptr)
    {
        // The window closes before the cycles; each cycle reopens it, idles it with twice the idle
        // period and closes it again.
        window->close();
        for (int cycle = 0; cycle < options.editorCycles; ++cycle)
        {
            if (! window->open())
                fail ("the plug-in refused to open its editor again");
            window->idleFor (2 * idleMs, idleMs);
            window->close();
        }
        if (options.editorCycles > 0)
            std::cout << "editor cycles: " << options.editorCycles << "\n";
        if (vsthost::EditorDisplay::getErrorCount() > 0)
            std::cout << "X errors: " << vsthost::EditorDisplay::getErrorCount() << "\n";
    }
    // Audio stops before the final host call and the edit report, so no block runs during them.
    audio.reset();
    // A host call with no block coming: what the plug-in still holds for
    // the host (the end of an edit the closing editor cut short) comes now.
    parameterValues (plugin);

    const auto edits = plugin.getEditCallReport();
    if (edits.begins + edits.automates + edits.ends > 0)
        std::cout << "edit calls: " << edits.begins << " begin, " << edits.automates << " automate, " << edits.ends << " end; "
                  << edits.outsideHostCalls << " outside the host's calls, " << edits.endsWithoutBegin << " ends without a begin, "
                  << edits.openEdits << " still open; " << edits.editsInsideBlocks << " begins and ends inside blocks\n";
    // Thrown rather than calling fail so that, on a separate thread, the error travels back
    // through onHostThread and main exits with its status.
    if (! edits.allInsideHostCallsInOrder() || edits.openEdits > 0)
        throw WaitRanOut ("the plug-in made edit calls outside the host's calls or out of order, or left an edit open", failed);
    if (options.asMuse && edits.editsInsideBlocks > 0)
        throw WaitRanOut ("the plug-in began or ended an edit inside a block, where MusE waits for itself", failed);
}

/** Runs work on this thread, or like Ardour on a thread of its own. */
void onHostThread (bool separateThread, const std::function<void()>& work)
{
    // On a separate thread the work runs on a fresh thread that is joined before returning, so
    // that thread has exited by then; an exception inside it is captured and rethrown on the
    // caller's thread.
    if (! separateThread)
    {
        work();
        return;
    }
    std::exception_ptr error;
    std::thread ([&] {
        try
        {
            work();
        }
        catch (...)
        {
            error = std::current_exception();
        }
    }).join();
    if (error != nullptr)
        std::rethrow_exception (error);
}
} // namespace

// Parse errors exit before anything loads. By the time a handler below runs, the try block's
// locals have been destroyed in reverse order, the instance before the module and the display, so
// the plug-in is gone before the message is printed.
int main (int argc, char** argv)
{
    const Options options = parse (argc, argv);

    try
    {
        // Like a GUI host, connected to X (with its error handler) before any plug-in loads.
        std::unique_ptr<vsthost::EditorDisplay> display;
        if (options.editor)
            display = std::make_unique<vsthost::EditorDisplay>();

        // Declared before instance so the module outlives it, whether the instance ends by reset
        // or by unwinding.
        vsthost::Module module (options.pluginPath);
        // Ardour makes the instance on a thread that is gone before the editor opens.
        std::unique_ptr<vsthost::Plugin> instance;
        vsthost::HostSettings settings;
        if (options.asMuse)
        {
            settings.vendor = "MusE";
            settings.product = "MusE Sequencer";
            settings.answersProcessLevel = true;
        }
        // Only the construction runs on the other thread; open and every later setup call run on
        // the main thread.
        onHostThread (options.ardourThreads, [&] { instance = std::make_unique<vsthost::Plugin> (module, settings); });
        vsthost::Plugin& plugin = *instance;
        plugin.open();
        plugin.setSampleRate (options.sampleRate);
        plugin.setBlockSize (options.blockSize);

        // State restores come before --set, so an explicit setting overrides the loaded chunk for
        // that parameter.
        if (! options.loadChunk.empty())
            plugin.setChunk (false, readBytes (options.loadChunk));
        if (! options.loadProgram.empty())
            plugin.setChunk (true, readBytes (options.loadProgram));
        applySettings (plugin, options);
        // Like a host's idle: lets the plug-in run what it posted to its message thread.
        plugin.idle();

        if (options.info)
            printInfo (plugin, options);
        if (options.params)
            printParameters (plugin);

        // On a separate thread the whole session, window included, runs off the main thread and is
        // joined before rendering starts.
        if (options.editor || options.holdSeconds > 0)
            onHostThread (options.ardourThreads, [&] { runGuiSession (plugin, options, display.get()); });

        // Rendering runs for input, a generated signal, an output file, or --bench without a hold;
        // a bench with a hold reports only the hold's CPU use.
        if (! options.inputFile.empty() || ! options.generate.empty() || ! options.outputFile.empty()
            || (options.bench && options.holdSeconds <= 0))
            renderAudio (plugin, options);
        if (options.paramsAfter)
            printParameters (plugin);

        // Saves come last, after any render and its MIDI, so they hold the state those left
        // behind.
        if (! options.saveChunk.empty())
            writeBytes (options.saveChunk, plugin.getChunk (false));
        if (! options.saveProgram.empty())
            writeBytes (options.saveProgram, plugin.getChunk (true));
        // Destroyed here, before the module it came from goes out of scope.
        instance.reset();
    }
    catch (const WaitRanOut& ranOut)
    {
        fail (ranOut.what(), ranOut.status);
    }
    catch (const std::exception& error)
    {
        fail (error.what());
    }
    return 0;
}
