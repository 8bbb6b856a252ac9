// bench_instances: what instances of a VST 2.4 module cost a host process.
// Loads the module by "VSTPluginMain" (else "main"), creates COUNT instances
// one after another at 48000 Hz and reports, as "key value" lines:
//   memory before the module, after the first instance and after the last
//     (RSS and PSS), and the growth per further instance;
//   creation time (entry + effOpen) of the first and per further instance;
//   the process's CPU while idle with no editor open;
//   with --editors (DISPLAY must name a server): every editor opened in an X
//     window of the program's own, the growth per editor, and the CPU while
//     they sit idle with an effEditIdle every 40 ms, as Linux hosts send;
//   with --xserver-pid PID, that server's CPU over the same two holds;
//   the sockets the process holds (its X connections) with the editors
//   closed, open, and after they closed.
// No toolkit here: the host side must not share anything with the plug-in.

#include "VstInterface.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int blocksAfterResume = 16;
// Linux hosts idle open editors every 20-50 ms; Ardour uses 40.
constexpr int editorIdleIntervalMs = 40;
constexpr double editorSettleSeconds = 3.0;

using Clock = std::chrono::steady_clock;

double millisecondsSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

vst2::VstIntPtr hostCallback (vst2::AEffect*, vst2::VstInt32 opcode, vst2::VstInt32, vst2::VstIntPtr, void* ptr, float)
{
    switch (opcode)
    {
        case vst2::audioMasterVersion:
            return vst2::vstVersion;
        case vst2::audioMasterGetSampleRate:
            return (vst2::VstIntPtr) sampleRate;
        case vst2::audioMasterGetBlockSize:
            return blockSize;
        case vst2::audioMasterGetVendorString:
            std::strcpy (static_cast<char*> (ptr), "Halvenor bench");
            return 1;
        case vst2::audioMasterGetProductString:
            std::strcpy (static_cast<char*> (ptr), "bench_instances");
            return 1;
        case vst2::audioMasterAutomate:
        case vst2::audioMasterBeginEdit:
        case vst2::audioMasterEndEdit:
        case vst2::audioMasterSizeWindow:
        case vst2::audioMasterUpdateDisplay:
        case vst2::audioMasterIOChanged:
            return 1;
        default:
            return 0;
    }
}

struct Memory
{
    long rssKb = 0, pssKb = 0;
};

Memory readMemory()
{
    Memory memory;
    std::ifstream rollup ("/proc/self/smaps_rollup");
    std::string line;
    while (std::getline (rollup, line))
    {
        // "Rss:   1740 kB"; the first line is the mapping's address range.
        std::istringstream fields (line);
        std::string key;
        long value = 0;
        if (! (fields >> key >> value))
            continue;
        if (key == "Rss:")
            memory.rssKb = value;
        else if (key == "Pss:")
            memory.pssKb = value;
    }
    return memory;
}

/** Sockets the process holds open: in these runs, connections to the X server. */
int countSockets()
{
    int sockets = 0;
    for (int fd = 0; fd < 4096; ++fd)
    {
        char target[64] = {};
        const auto link = "/proc/self/fd/" + std::to_string (fd);
        if (readlink (link.c_str(), target, sizeof (target) - 1) > 0 && std::strncmp (target, "socket:", 7) == 0)
            ++sockets;
    }
    return sockets;
}

double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec + 1e-6 * (double) (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

/** User and system CPU seconds of another process; negative when unknown. */
double otherProcessCpuSeconds (long pid)
{
    if (pid <= 0)
        return -1.0;
    std::ifstream file ("/proc/" + std::to_string (pid) + "/stat");
    std::string text ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
    // Fields after the parenthesised name; utime and stime are the 14th and 15th.
    const auto close = text.rfind (')');
    if (close == std::string::npos)
        return -1.0;
    std::istringstream fields (text.substr (close + 2));
    std::string field;
    double ticks = 0;
    for (int index = 3; fields >> field; ++index)
        if (index == 14 || index == 15)
            ticks += std::atof (field.c_str());
    return ticks / (double) sysconf (_SC_CLK_TCK);
}

struct Hold
{
    double processPercent = 0, serverPercent = -1;
};

/** CPU of this process (and the server) over seconds of wall time, calling work every intervalMs. */
template <typename Work>
Hold hold (double seconds, long serverPid, int intervalMs, Work&& work)
{
    const auto start = Clock::now();
    const double cpuStart = processCpuSeconds(), serverStart = otherProcessCpuSeconds (serverPid);
    const auto end = start + std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (seconds));
    auto next = start;
    while (Clock::now() < end)
    {
        work();
        next += std::chrono::milliseconds (intervalMs);
        std::this_thread::sleep_until (std::min (next, end));
    }
    const double wall = std::chrono::duration<double> (Clock::now() - start).count();
    Hold result;
    result.processPercent = 100.0 * (processCpuSeconds() - cpuStart) / wall;
    if (serverStart >= 0)
        result.serverPercent = 100.0 * (otherProcessCpuSeconds (serverPid) - serverStart) / wall;
    return result;
}

struct Options
{
    std::string plugin;
    int count = 1;
    double idleSeconds = 5;
    bool editors = false;
    long serverPid = 0;
};

void printUsage()
{
    std::fprintf (stderr, "usage: bench_instances [--count N] [--idle SECONDS] [--editors] [--xserver-pid PID] PLUGIN.so\n");
}

bool parse (int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--count" && hasValue)
            options.count = std::atoi (argv[++i]);
        else if (argument == "--idle" && hasValue)
            options.idleSeconds = std::atof (argv[++i]);
        else if (argument == "--editors")
            options.editors = true;
        else if (argument == "--xserver-pid" && hasValue)
            options.serverPid = std::atol (argv[++i]);
        else if (! argument.empty() && argument[0] != '-' && options.plugin.empty())
            options.plugin = argument;
        else
            return false;
    }
    return ! options.plugin.empty() && options.count >= 1 && options.idleSeconds > 0;
}

struct EditorWindow
{
    vst2::AEffect* effect = nullptr;
    Window window = 0;
    bool open = false;
};
} // namespace

int main (int argc, char** argv)
{
    Options options;
    if (! parse (argc, argv, options))
    {
        printUsage();
        return 2;
    }

    const Memory beforeModule = readMemory();
    void* module = dlopen (options.plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
    {
        std::fprintf (stderr, "cannot load %s: %s\n", options.plugin.c_str(), dlerror());
        return 1;
    }
    void* symbol = dlsym (module, "VSTPluginMain");
    if (symbol == nullptr)
        symbol = dlsym (module, "main");
    if (symbol == nullptr)
    {
        std::fprintf (stderr, "%s exports neither VSTPluginMain nor main\n", options.plugin.c_str());
        return 1;
    }
    const auto entry = reinterpret_cast<vst2::PluginEntryProc> (symbol);

    // Noise in, so that every instance's delay memory is really touched.
    std::vector<std::vector<float>> inputs (8, std::vector<float> (blockSize)), outputs (8, std::vector<float> (blockSize));
    std::minstd_rand random (1);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    for (auto& channel : inputs)
        for (auto& sample : channel)
            sample = noise (random);
    std::vector<float*> inputPointers, outputPointers;
    for (int channel = 0; channel < 8; ++channel)
    {
        inputPointers.push_back (inputs[(size_t) channel].data());
        outputPointers.push_back (outputs[(size_t) channel].data());
    }

    std::vector<vst2::AEffect*> effects;
    Memory afterFirst;
    double firstCreateMs = 0, furtherCreateMs = 0;
    for (int i = 0; i < options.count; ++i)
    {
        const auto start = Clock::now();
        auto* effect = entry (hostCallback);
        if (effect == nullptr || effect->magic != vst2::effectMagic)
        {
            std::fprintf (stderr, "instance %d: the entry gave no effect\n", i + 1);
            return 1;
        }
        effect->dispatcher (effect, vst2::effOpen, 0, 0, nullptr, 0.0f);
        const double createMs = millisecondsSince (start);
        (i == 0 ? firstCreateMs : furtherCreateMs) += createMs;

        effect->dispatcher (effect, vst2::effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
        effect->dispatcher (effect, vst2::effSetBlockSize, 0, blockSize, nullptr, 0.0f);
        effect->dispatcher (effect, vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
        if (effect->numInputs > 8 || effect->numOutputs > 8)
        {
            std::fprintf (stderr, "more than 8 channels\n");
            return 1;
        }
        for (int block = 0; block < blocksAfterResume; ++block)
            effect->processReplacing (effect, inputPointers.data(), outputPointers.data(), blockSize);
        effects.push_back (effect);
        if (i == 0)
            afterFirst = readMemory();
    }
    const Memory afterAll = readMemory();
    const int further = options.count - 1;

    std::printf ("instances %d\n", options.count);
    std::printf ("rss_before_kb %ld\n", beforeModule.rssKb);
    std::printf ("first_rss_kb %ld\nfirst_pss_kb %ld\n", afterFirst.rssKb - beforeModule.rssKb, afterFirst.pssKb - beforeModule.pssKb);
    std::printf ("first_create_ms %.2f\n", firstCreateMs);
    if (further > 0)
    {
        std::printf ("further_rss_kb %.0f\n", (double) (afterAll.rssKb - afterFirst.rssKb) / further);
        std::printf ("further_pss_kb %.0f\n", (double) (afterAll.pssKb - afterFirst.pssKb) / further);
        std::printf ("further_create_ms %.2f\n", furtherCreateMs / further);
    }
    std::printf ("total_rss_kb %ld\n", afterAll.rssKb);
    std::printf ("sockets_closed %d\n", countSockets());
    std::fflush (stdout);

    // Idle: no audio, no editor, the host's thread asleep.
    const Hold closed = hold (options.idleSeconds, options.serverPid, 1000, [] {});
    std::printf ("idle_cpu_percent %.3f\n", closed.processPercent);
    if (closed.serverPercent >= 0)
        std::printf ("idle_server_cpu_percent %.3f\n", closed.serverPercent);
    std::fflush (stdout);

    if (options.editors)
    {
        Display* display = XOpenDisplay (nullptr);
        if (display == nullptr)
        {
            std::fprintf (stderr, "--editors: cannot open the X display\n");
            return 1;
        }
        // A bare server lacks what a window manager would make; plug-ins look these up.
        for (const char* atom : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_STATE", "_NET_WM_STATE", "_NET_WM_PID",
                                  "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_MOTIF_WM_HINTS", "_XEMBED_INFO" })
            XInternAtom (display, atom, False);
        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });

        const Memory beforeEditors = readMemory();
        std::vector<EditorWindow> windows;
        int opened = 0;
        for (size_t i = 0; i < effects.size(); ++i)
        {
            EditorWindow editor;
            editor.effect = effects[i];
            vst2::ERect* rect = nullptr;
            int width = 400, height = 300;
            if (editor.effect->dispatcher (editor.effect, vst2::effEditGetRect, 0, 0, &rect, 0.0f) != 0 && rect != nullptr)
            {
                width = std::max (1, rect->right - rect->left);
                height = std::max (1, rect->bottom - rect->top);
            }
            const int column = (int) i % 4, row = (int) (i / 4) % 4;
            editor.window = XCreateSimpleWindow (display, DefaultRootWindow (display), column * 40, row * 40, (unsigned) width,
                                                 (unsigned) height, 0, 0, BlackPixel (display, DefaultScreen (display)));
            XMapRaised (display, editor.window);
            XSync (display, False);
            editor.open = editor.effect->dispatcher (editor.effect, vst2::effEditOpen, 0, 0, reinterpret_cast<void*> (editor.window), 0.0f) != 0;
            opened += editor.open ? 1 : 0;
            windows.push_back (editor);
        }
        // Let every editor draw before the hold (software GL editors take a while).
        hold (editorSettleSeconds, 0, editorIdleIntervalMs, [&] {
            for (auto& editor : windows)
                if (editor.open)
                    editor.effect->dispatcher (editor.effect, vst2::effEditIdle, 0, 0, nullptr, 0.0f);
            while (XPending (display) > 0)
            {
                XEvent event;
                XNextEvent (display, &event);
            }
        });
        const Memory withEditors = readMemory();
        const Hold open = hold (options.idleSeconds, options.serverPid, editorIdleIntervalMs, [&] {
            for (auto& editor : windows)
                if (editor.open)
                    editor.effect->dispatcher (editor.effect, vst2::effEditIdle, 0, 0, nullptr, 0.0f);
            while (XPending (display) > 0)
            {
                XEvent event;
                XNextEvent (display, &event);
            }
        });
        std::printf ("editors_opened %d\n", opened);
        // Less the host's own connection.
        std::printf ("sockets_open %d\n", countSockets() - 1);
        std::printf ("editor_rss_kb %.0f\n", (double) (withEditors.rssKb - beforeEditors.rssKb) / std::max (1, opened));
        std::printf ("editors_idle_cpu_percent %.3f\n", open.processPercent);
        if (open.serverPercent >= 0)
            std::printf ("editors_idle_server_cpu_percent %.3f\n", open.serverPercent);
        std::fflush (stdout);

        for (auto& editor : windows)
        {
            if (editor.open)
                editor.effect->dispatcher (editor.effect, vst2::effEditClose, 0, 0, nullptr, 0.0f);
            XDestroyWindow (display, editor.window);
        }
        XSync (display, False);
        XCloseDisplay (display);
        std::printf ("sockets_after_close %d\n", countSockets());
    }

    for (auto* effect : effects)
    {
        effect->dispatcher (effect, vst2::effMainsChanged, 0, 0, nullptr, 0.0f);
        effect->dispatcher (effect, vst2::effClose, 0, 0, nullptr, 0.0f);
    }
    dlclose (module);
    return 0;
}
