// vsthost: loads a VST 2.4 module and drives it from the command line.
// Steps run in a fixed order whatever the order of the options: load chunks,
// set parameters, print identity and parameters, render, print parameters
// again, save chunks.

#include "AudioFile.h"
#include "Signals.h"
#include "VstHost.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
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
    "  --bench                  report real-time factor and CPU seconds per audio second\n";

struct Options
{
    std::string pluginPath;
    bool info = false, params = false, paramsAfter = false, bench = false, rateGiven = false;
    std::vector<std::pair<std::string, float>> settings;
    std::string loadChunk, loadProgram, saveChunk, saveProgram;
    std::string midiFile, inputFile, generate, outputFile;
    double lengthSeconds = 2.0, tailSeconds = 0.0, sampleRate = 44100.0;
    int channels = -1, blockSize = 512;
};

[[noreturn]] void fail (const std::string& message)
{
    std::cerr << "vsthost: " << message << "\n";
    std::exit (1);
}

double toNumber (const std::string& text, const std::string& option)
{
    char* end = nullptr;
    const double value = std::strtod (text.c_str(), &end);
    if (text.empty() || *end != 0 || ! std::isfinite (value))
        fail ("bad number for " + option + ": " + text);
    return value;
}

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
    const double samples = seconds * sampleRate;
    if (! (samples <= INT_MAX))
    {
        std::ostringstream message;
        message << what << " too long: " << seconds << " s at " << sampleRate << " Hz";
        fail (message.str());
    }
    return (int) samples;
}

Options parse (int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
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
        else if (arg == "--channels") options.channels = toCount (value(), arg);
        else if (arg == "--block") options.blockSize = toCount (value(), arg);
        else if (! arg.empty() && arg[0] == '-') fail ("unknown option " + arg + "\n" + usage);
        else if (options.pluginPath.empty()) options.pluginPath = arg;
        else fail ("more than one plug-in given");
    }

    if (options.pluginPath.empty())
        fail (std::string ("no plug-in given\n") + usage);
    if (! options.inputFile.empty() && ! options.generate.empty())
        fail ("--input and --generate exclude each other");
    if (options.sampleRate <= 0 || options.blockSize <= 0 || options.lengthSeconds < 0 || options.tailSeconds < 0)
        fail ("rate, block size and lengths must be positive");
    return options;
}

std::vector<std::uint8_t> readBytes (const std::string& path)
{
    std::ifstream file (path, std::ios::binary);
    if (! file)
        fail ("cannot read " + path);
    return { std::istreambuf_iterator<char> (file), std::istreambuf_iterator<char>() };
}

void writeBytes (const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file (path, std::ios::binary);
    file.write (reinterpret_cast<const char*> (bytes.data()), (std::streamsize) bytes.size());
    if (! file)
        fail ("cannot write " + path);
}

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

    plugin.setSampleRate (options.sampleRate);
    plugin.setBlockSize (options.blockSize);
    plugin.resume();
    std::cout << "initial delay after resume: " << effect->initialDelay << "\n";
    plugin.suspend();

    static const char* features[] = { "receiveVstEvents", "receiveVstMidiEvent", "receiveVstMidiEvents",
                                      "receiveVstTimeInfo", "conformsToWindowRules", "sendVstEvents",
                                      "sendVstMidiEvent", "sendVstMidiEvents", "openCloseAnyThread",
                                      "offline", "midiProgramNames", "bypass" };
    for (auto* feature : features)
        std::cout << "canDo " << feature << ": " << plugin.canDo (feature) << "\n";
}

void printParameters (vsthost::Plugin& plugin)
{
    std::cout << "index\tname\tlabel\tdisplay\tvalue\n";
    for (int i = 0; i < plugin.getNumParameters(); ++i)
        std::cout << i << "\t" << plugin.getParameterName (i) << "\t" << plugin.getParameterLabel (i) << "\t"
                  << plugin.getParameterDisplay (i) << "\t" << plugin.getParameter (i) << "\n";
}

void applySettings (vsthost::Plugin& plugin, const Options& options)
{
    for (const auto& [key, value] : options.settings)
    {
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

double cpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1e-9;
}

void renderAudio (vsthost::Plugin& plugin, const Options& options)
{
    audiofile::Audio input;
    if (! options.inputFile.empty())
    {
        input = audiofile::readWav (options.inputFile);
        if (options.rateGiven && input.sampleRate != options.sampleRate)
            std::cerr << "vsthost: rendering at the file's rate, " << input.sampleRate << " Hz\n";
    }
    else
    {
        input.sampleRate = options.sampleRate;
        const int channels = options.channels > 0 ? options.channels : std::max (1, plugin.getEffect()->numInputs);
        const int length = toSamples (options.lengthSeconds, options.sampleRate, "--length");
        input.channels = options.generate.empty() ? signals::Channels ((size_t) channels, std::vector<float> ((size_t) length))
                                                  : signals::generate (options.generate, channels, length, options.sampleRate);
    }

    const size_t inputLength = input.channels.empty() ? 0 : input.channels[0].size();
    const int tailSamples = toSamples (options.tailSeconds, input.sampleRate, "--tail");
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
    output.channels = vsthost::render (plugin, input.channels, numSamples, options.blockSize, events);
    const double wallSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallBefore).count();
    const double cpuUsed = cpuSeconds() - cpuBefore;

    plugin.suspend();

    if (! options.outputFile.empty())
        audiofile::writeWav (options.outputFile, output);

    if (options.bench)
    {
        const double audioSeconds = numSamples / input.sampleRate;
        std::cout << "audio seconds: " << audioSeconds << "\n"
                  << "real-time factor (audio time / wall time): " << (wallSeconds > 0 ? audioSeconds / wallSeconds : 0.0) << "\n"
                  << "CPU seconds per audio second: " << (audioSeconds > 0 ? cpuUsed / audioSeconds : 0.0) << "\n";
    }
}
} // namespace

int main (int argc, char** argv)
{
    const Options options = parse (argc, argv);

    try
    {
        vsthost::Module module (options.pluginPath);
        vsthost::Plugin plugin (module);
        plugin.open();
        plugin.setSampleRate (options.sampleRate);
        plugin.setBlockSize (options.blockSize);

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

        if (! options.inputFile.empty() || ! options.generate.empty() || ! options.outputFile.empty() || options.bench)
            renderAudio (plugin, options);
        if (options.paramsAfter)
            printParameters (plugin);

        if (! options.saveChunk.empty())
            writeBytes (options.saveChunk, plugin.getChunk (false));
        if (! options.saveProgram.empty())
            writeBytes (options.saveProgram, plugin.getChunk (true));
    }
    catch (const std::exception& error)
    {
        fail (error.what());
    }
    return 0;
}
