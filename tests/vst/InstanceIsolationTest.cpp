// The product module as hosts load it, where an instance must keep to itself
// until its editor opens: no connection to the display while it is made,
// plays and is closed (even to a display that never answers, or with an
// authority file that never ends), audio that goes on when the X server dies
// while no editor is open, no X requests once the editor has closed, no
// deadlock when a host thread holding the host's automation lock asks for
// the editor's size during a drag, gestures ended when the editor closes
// mid-drag, and parent ids that are no windows refused. Each case runs in a
// child process under a watchdog (ChildWatch.h): a hang or a crash fails the
// case with the step it stopped at.

#include "ChildWatch.h"
#include "EditorHost.h"
#include "EditorWaits.h"
#include "ListeningDisplay.h"
#include "LockingHost.h"
#include "VirtualDisplay.h"
#include "VstTestSupport.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include <signal.h>
#include <unistd.h>
#include <sys/wait.h>

// After everything else: Xlib's macros (None, Bool, Status) would clash.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

using namespace vsttest;
using childwatch::step;
using isolation::Transport;

namespace
{
// Generous: a case that is fine takes well under a second; one that waits
// for a display that never answers waits for ever. Longer than a wait
// inside a case, so that one that runs out reports itself.
constexpr int deadlineSeconds = 2 * (int) waitfor::deadline.count();
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// A knob of the product skin (the early reflections' size) and its slot.
constexpr int knobX = 53, knobY = 116, knobSlot = 0;

void sleepMs (int ms)
{
    std::this_thread::sleep_for (std::chrono::milliseconds (ms));
}

const auto pause = [] { sleepMs (20); };

/** Stereo noise through a resumed instance, block by block. */
class Playback
{
public:
    explicit Playback (vst2::AEffect* effectToPlay) : effect (effectToPlay)
    {
        std::minstd_rand random (7);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
        for (auto& channel : inputs)
        {
            channel.resize (blockSize);
            for (auto& sample : channel)
                sample = noise (random);
        }
        for (auto& channel : outputs)
            channel.resize (blockSize);
        for (size_t channel = 0; channel < maxChannels; ++channel)
        {
            inputPointers[channel] = inputs[channel].data();
            outputPointers[channel] = outputs[channel].data();
        }
    }

    void start()
    {
        effect->dispatcher (effect, vst2::effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
        effect->dispatcher (effect, vst2::effSetBlockSize, 0, blockSize, nullptr, 0.0f);
        effect->dispatcher (effect, vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
    }

    /** Blocks, pausing between them as a real-time stream would. */
    void play (int blocks, int pauseMs = 0)
    {
        ASSERT_LE (effect->numInputs, (int) maxChannels);
        ASSERT_LE (effect->numOutputs, (int) maxChannels);
        for (int block = 0; block < blocks; ++block)
        {
            effect->processReplacing (effect, inputPointers.data(), outputPointers.data(), blockSize);
            if (pauseMs > 0)
                sleepMs (pauseMs);
        }
        for (int channel = 0; channel < effect->numOutputs; ++channel)
            for (float sample : outputs[(size_t) channel])
                ASSERT_TRUE (std::isfinite (sample));
    }

    void stop() { effect->dispatcher (effect, vst2::effMainsChanged, 0, 0, nullptr, 0.0f); }

private:
    static constexpr size_t maxChannels = 8;
    vst2::AEffect* effect;
    std::array<std::vector<float>, maxChannels> inputs, outputs;
    std::array<float*, maxChannels> inputPointers {}, outputPointers {};
};

/** The child's verdict as a test failure in the parent. */
void expectSucceeded (const childwatch::Outcome& outcome)
{
    EXPECT_TRUE (outcome.succeeded()) << "the host process " << outcome.describe (deadlineSeconds);
}

/** The whole life of an instance without an editor: entry, effOpen, audio,
    the host's parameter and program calls, the state saved and restored,
    effClose and the module unloaded. idleMs of playing and host calls. */
void liveWithoutEditor (const std::string& modulePath, int idleMs)
{
    step ("loading the module");
    auto module = std::make_unique<vsthost::Module> (modulePath);
    step ("VSTPluginMain");
    auto plugin = std::make_unique<vsthost::Plugin> (*module);
    step ("effOpen");
    plugin->open();
    step ("resuming");
    Playback playback (plugin->getEffect());
    playback.start();
    step ("processing");
    playback.play (8);

    step ("host calls while playing");
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (idleMs);
    for (int round = 0; std::chrono::steady_clock::now() < end; ++round)
    {
        const int slot = round % plugin->getNumParameters();
        plugin->setParameter (slot, plugin->getParameter (slot));
        plugin->getParameterDisplay (slot);
        playback.play (1, 10);
    }
    if (idleMs > 0)
        plugin->dispatch (vst2::effSetProgram, 0, 1);

    step ("effGetChunk");
    const auto chunk = plugin->getChunk (false);
    EXPECT_FALSE (chunk.empty());
    if (idleMs > 0)
    {
        step ("effSetChunk");
        plugin->setChunk (false, chunk);
    }
    playback.play (2);
    playback.stop();
    step ("effClose");
    plugin.reset();
    step ("unloading the module");
    module.reset();
    step ("done");
}

//==============================================================================
// A display that accepts and never answers, and authority files that never
// end or hold garbage: making, playing and closing an instance touches none.

enum class Authority
{
    none,
    endless,
    garbage
};

struct UnansweringCase
{
    const char* label;
    Transport transport;
    Authority authority;
};

void PrintTo (const UnansweringCase& unansweringCase, std::ostream* out)
{
    *out << unansweringCase.label;
}

class UnansweringDisplay : public ::testing::TestWithParam<UnansweringCase>
{
};

const UnansweringCase unansweringCases[] = {
    { "localSocket", Transport::localSocket, Authority::none },
    { "tcp", Transport::tcp, Authority::none },
    { "authorityFromDevZero", Transport::localSocket, Authority::endless },
    { "garbageAuthorityFile", Transport::localSocket, Authority::garbage },
};

INSTANTIATE_TEST_SUITE_P (InstanceIsolation, UnansweringDisplay, ::testing::ValuesIn (unansweringCases),
                          [] (const auto& info) { return std::string (info.param.label); });

TEST_P (UnansweringDisplay, MakingPlayingAndClosingAnInstanceReturnsWithoutConnecting)
{
    isolation::ListeningDisplay display (GetParam().transport);
    ASSERT_FALSE (display.getName().empty()) << "no free display number to listen on";

    std::string authority;
    if (GetParam().authority == Authority::endless)
        authority = "/dev/zero";
    else if (GetParam().authority == Authority::garbage)
    {
        authority = ::testing::TempDir() + "halvenor-isolation-" + std::to_string (getpid()) + "-xauthority";
        std::ofstream file (authority, std::ios::binary);
        std::minstd_rand random (3);
        for (int i = 0; i < 4096; ++i)
            file.put ((char) (random() & 0xff));
    }

    // Made and removed by the parent: the child ends with exit(), which leaves it.
    const PrivateModule product { "isolation" };
    ASSERT_TRUE (product.copied) << productModulePath();
    const auto outcome = childwatch::runInChild (
        [&] {
            setenv ("DISPLAY", display.getName().c_str(), 1);
            if (authority.empty())
                unsetenv ("XAUTHORITY");
            else
                setenv ("XAUTHORITY", authority.c_str(), 1);
            liveWithoutEditor (product.path, 0);
        },
        deadlineSeconds, display.service());

    expectSucceeded (outcome);
    EXPECT_EQ (display.getConnectionCount(), 0) << "connections to DISPLAY=" << display.getName() << " with no editor ever opened";
    if (! authority.empty() && GetParam().authority == Authority::garbage)
        std::remove (authority.c_str());
}

//==============================================================================
TEST (InstanceIsolation, NoConnectionToTheDisplayWhilePlayingWithNoEditor)
{
    isolation::ListeningDisplay display (Transport::localSocket);
    ASSERT_FALSE (display.getName().empty()) << "no free display number to listen on";

    // Made and removed by the parent: the child ends with exit(), which leaves it.
    const PrivateModule product { "isolation" };
    ASSERT_TRUE (product.copied) << productModulePath();
    const auto outcome = childwatch::runInChild (
        [&] {
            setenv ("DISPLAY", display.getName().c_str(), 1);
            liveWithoutEditor (product.path, 1500);
        },
        deadlineSeconds, display.service());

    expectSucceeded (outcome);
    EXPECT_EQ (display.getConnectionCount(), 0) << "connections to DISPLAY=" << display.getName() << " with no editor ever opened";
}

TEST (InstanceIsolation, NoRequestsToTheServerOnceTheEditorHasClosed)
{
    VirtualDisplay server;
    if (server.name.empty())
        GTEST_SKIP() << "Xvfb is not installed";
    // The plug-in reaches the server through the counting display; the
    // host's own windows go to the server directly.
    isolation::ListeningDisplay display (Transport::localSocket, server.name);
    ASSERT_FALSE (display.getName().empty()) << "no free display number to listen on";

    long bytesAtRest = -1, bytesAfterRest = -1;
    int connectionsWhileOpen = 0;
    // Made and removed by the parent: the child ends with exit(), which leaves it.
    const PrivateModule product { "isolation" };
    ASSERT_TRUE (product.copied) << productModulePath();
    const auto outcome = childwatch::runInChild (
        [&] {
            setenv ("DISPLAY", display.getName().c_str(), 1);
            Instance instance (product.path);
            Playback playback (instance->getEffect());
            playback.start();
            vsthost::EditorDisplay hostDisplay (server.name.c_str());
            {
                vsthost::EditorWindow window (*instance, hostDisplay);
                step ("effEditOpen");
                ASSERT_TRUE (window.open());
                ASSERT_TRUE (waitfor::untilDrawn (window));
                step ("editor shown");
                step ("effEditClose");
                window.close();
            }
            // What closing still sends (a connection being let go) settles first.
            playback.play (50, 20);
            step ("at rest");
            playback.play (100, 20);
            step ("rest over");
            playback.stop();
        },
        deadlineSeconds, display.service(), [&] (const std::string& name) {
            if (name == "editor shown")
                connectionsWhileOpen = display.getConnectionCount();
            else if (name == "at rest")
                bytesAtRest = display.getBytesFromClients();
            else if (name == "rest over")
                bytesAfterRest = display.getBytesFromClients();
        });

    expectSucceeded (outcome);
    ASSERT_GT (connectionsWhileOpen, 0) << "the open editor never reached the display " << display.getName();
    ASSERT_GE (bytesAtRest, 0);
    ASSERT_GE (bytesAfterRest, 0);
    EXPECT_EQ (bytesAfterRest - bytesAtRest, 0) << "bytes the plug-in sent to the X server during 2 s with its editor closed";
}

//==============================================================================
// The X server dies while no editor is open: the host plays on and exits normally.

enum class EditorHistory
{
    neverOpened,
    openedAndClosed
};

void PrintTo (EditorHistory history, std::ostream* out)
{
    *out << (history == EditorHistory::neverOpened ? "no editor ever opened" : "editor opened and closed");
}

class ServerLoss : public ::testing::TestWithParam<EditorHistory>
{
};

INSTANTIATE_TEST_SUITE_P (InstanceIsolation, ServerLoss, ::testing::Values (EditorHistory::neverOpened, EditorHistory::openedAndClosed),
                          [] (const auto& info) { return info.param == EditorHistory::neverOpened ? "neverOpened" : "openedAndClosed"; });

TEST_P (ServerLoss, AudioGoesOnAndTheHostExitsNormally)
{
    // Made and removed by the parent: the child ends with exit(), which leaves it.
    const PrivateModule product { "isolation" };
    ASSERT_TRUE (product.copied) << productModulePath();
    const auto outcome = childwatch::runInChild (
        [&] {
            pid_t serverProcess = 0;
            const auto serverName = xvfb::startServer ("1280x1024x24", serverProcess);
            ASSERT_FALSE (serverName.empty()) << "Xvfb did not start";
            setenv ("DISPLAY", serverName.c_str(), 1);

            step ("loading the module");
            auto module = std::make_unique<vsthost::Module> (product.path);
            step ("VSTPluginMain and effOpen");
            auto plugin = std::make_unique<vsthost::Plugin> (*module);
            plugin->open();
            Playback playback (plugin->getEffect());
            playback.start();
            playback.play (8);
            if (GetParam() == EditorHistory::openedAndClosed)
            {
                vsthost::EditorDisplay hostDisplay;
                vsthost::EditorWindow window (*plugin, hostDisplay);
                step ("effEditOpen");
                ASSERT_TRUE (window.open());
                ASSERT_TRUE (waitfor::untilDrawn (window));
                step ("effEditClose");
                window.close();
            }

            step ("killing the X server");
            kill (serverProcess, SIGKILL);
            waitpid (serverProcess, nullptr, 0);
            step ("processing after the server died");
            playback.play (150, 10);
            step ("effGetChunk");
            EXPECT_FALSE (plugin->getChunk (false).empty());
            playback.stop();
            step ("effClose");
            plugin.reset();
            step ("unloading the module");
            module.reset();
            step ("exiting");
        },
        deadlineSeconds);

    expectSucceeded (outcome);
}

//==============================================================================
// Editors in windows of a host of the test's own.

/** Idles the editor, processes a block and takes the host connection's events. */
void idleHost (isolation::LockingHost& host, Display* display, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (ms);
    do
    {
        host.dispatch (vst2::effEditIdle);
        // The edits under way reach the host at the editor's idle (this
        // thread made the instance) or at the start of a block.
        host.process();
        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);
        }
        sleepMs (20);
    } while (std::chrono::steady_clock::now() < end);
}

bool hasMappedChild (Display* display, Window window)
{
    XSync (display, False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return false;
    bool mapped = false;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        mapped = mapped || (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable);
    }
    if (children != nullptr)
        XFree (children);
    return mapped;
}

void movePointer (Display* display, Window window, int x, int y)
{
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates (display, window, DefaultRootWindow (display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent (display, DefaultScreen (display), rootX, rootY, CurrentTime);
    XFlush (display);
}

TEST (InstanceIsolation, EditGetRectFromAThreadHoldingTheHostsAutomationLockDuringADrag)
{
    // Made and removed by the parent: the child ends with exit(), which leaves it.
    const PrivateModule product { "isolation" };
    ASSERT_TRUE (product.copied) << productModulePath();
    const auto outcome = childwatch::runInChild (
        [&] {
            VirtualDisplay server;
            ASSERT_FALSE (server.name.empty()) << "Xvfb did not start";
            DisplayEnvironment environment (server.name);
            vsthost::Module module (product.path);
            isolation::LockingHost host (module);
            host.resume();

            vsthost::EditorDisplay hostDisplay;
            Display* display = hostDisplay.get();
            vst2::ERect* rect = nullptr;
            ASSERT_NE (host.dispatch (vst2::effEditGetRect, 0, 0, &rect), 0);
            ASSERT_NE (rect, nullptr);
            const Window window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, (unsigned) (rect->right - rect->left),
                                                       (unsigned) (rect->bottom - rect->top), 0, 0, BlackPixel (display, DefaultScreen (display)));
            XMapRaised (display, window);
            XSync (display, False);
            step ("effEditOpen");
            ASSERT_NE (host.dispatch (vst2::effEditOpen, 0, 0, reinterpret_cast<void*> (window)), 0);
            ASSERT_TRUE (waitfor::untilTrue ("the editor to show in the host's window", [&] { return hasMappedChild (display, window); },
                                             [] { return "no mapped child window"; }, [&] { idleHost (host, display, 20); }));
            idleHost (host, display, 300);

            step ("pressing the knob");
            movePointer (display, window, knobX, knobY);
            idleHost (host, display, 40);
            XTestFakeButtonEvent (display, 1, True, CurrentTime);
            XFlush (display);
            int dragY = knobY;
            ASSERT_TRUE (waitfor::untilTrue (
                "dragging the knob at " + std::to_string (knobX) + "," + std::to_string (knobY) + " to begin a gesture and automate",
                [&] { return host.countGestures (vst2::audioMasterBeginEdit, knobSlot) > 0 && host.countAutomation() > 0; },
                [&] {
                    return std::to_string (host.countGestures (vst2::audioMasterBeginEdit, knobSlot)) + " gestures begun, "
                           + std::to_string (host.countAutomation()) + " automation calls";
                },
                [&] {
                    movePointer (display, window, knobX, dragY -= 2);
                    idleHost (host, display, 20);
                }));

            // A host thread takes the automation lock and, holding it, asks
            // for the editor's size while the drag goes on and the host's
            // GUI thread, idling the editor, waits for that lock inside the
            // automation callback the plug-in makes there.
            std::atomic<bool> processorWaited { false }, answered { false }, finished { false };
            std::thread hostThread ([&] {
                const std::lock_guard<std::mutex> lock (host.automationLock);
                if (! waitfor::untilTrue ("the audio thread to wait for the automation lock",
                                          [&] { return host.waitingForLock.load() > 0; }, [] { return "no thread waiting"; }, pause))
                {
                    finished = true;
                    return;
                }
                processorWaited = true;
                step ("effEditGetRect while holding the host's automation lock (the drag's automation waits for it)");
                vst2::ERect* heldRect = nullptr;
                answered = host.dispatch (vst2::effEditGetRect, 0, 0, &heldRect) != 0 && heldRect != nullptr;
                finished = true;
            });
            for (int stroke = 0; ! finished; ++stroke)
            {
                movePointer (display, window, knobX, dragY + (stroke % 2 == 0 ? -3 : 3));
                sleepMs (20);
                host.dispatch (vst2::effEditIdle);
                host.process();
            }
            hostThread.join();
            step ("releasing the knob");
            EXPECT_TRUE (processorWaited) << "the drag sent no automation while the host held its lock: nothing was tested";
            EXPECT_TRUE (answered) << "effEditGetRect gave no rectangle";

            XTestFakeButtonEvent (display, 1, False, CurrentTime);
            XFlush (display);
            idleHost (host, display, 100);
            step ("effEditClose");
            host.dispatch (vst2::effEditClose);
            XDestroyWindow (display, window);
            XSync (display, False);
        },
        deadlineSeconds);

    expectSucceeded (outcome);
}

TEST (InstanceIsolation, ClosingTheEditorMidDragEndsTheGesture)
{
    // Made and removed by the parent: the child ends with exit(), which leaves it.
    const PrivateModule product { "isolation" };
    ASSERT_TRUE (product.copied) << productModulePath();
    const auto outcome = childwatch::runInChild (
        [&] {
            VirtualDisplay server;
            ASSERT_FALSE (server.name.empty()) << "Xvfb did not start";
            DisplayEnvironment environment (server.name);
            Instance instance (product.path);
            vsthost::EditorDisplay hostDisplay;
            vsthost::EditorWindow window (*instance, hostDisplay);
            step ("effEditOpen");
            ASSERT_TRUE (window.open());
            ASSERT_TRUE (waitfor::untilDrawn (window));

            std::vector<vsthost::HostEvent> events;
            const auto take = [&] {
                for (const auto& event : instance->takeHostEvents())
                    events.push_back (event);
            };
            const auto count = [&] (vsthost::HostEvent::Kind kind) {
                std::map<int, int> perSlot;
                for (const auto& event : events)
                    if (event.kind == kind)
                        ++perSlot[event.index];
                return perSlot;
            };
            instance->takeHostEvents();
            // An edit under way reaches a host that processes blocks.
            instance->setSampleRate (44100.0);
            instance->setBlockSize (64);
            instance->resume();
            const vsthost::Channels silence (2, std::vector<float> (64, 0.0f));
            const auto processBlock = [&] { vsthost::render (*instance, silence, 64, 64); };

            step ("pressing the knob");
            window.press (knobX, knobY);
            int dragY = knobY;
            ASSERT_TRUE (waitfor::untilTrue (
                "dragging the knob at " + std::to_string (knobX) + "," + std::to_string (knobY) + " to begin a gesture",
                [&] { take(); return ! count (vsthost::HostEvent::Kind::beginEdit).empty(); },
                [&] { return std::to_string (events.size()) + " host events, no beginEdit"; },
                [&] {
                    window.moveTo (knobX, dragY -= 2);
                    processBlock();
                }));

            step ("effEditClose with the button held");
            window.close();
            // The end comes at the host's next block.
            const auto balanced = waitfor::untilTrue (
                "every gesture begun to end",
                [&] {
                    take();
                    return count (vsthost::HostEvent::Kind::beginEdit) == count (vsthost::HostEvent::Kind::endEdit);
                },
                [&] {
                    return std::to_string (count (vsthost::HostEvent::Kind::beginEdit).size()) + " slots with gestures begun, "
                           + std::to_string (count (vsthost::HostEvent::Kind::endEdit).size()) + " with gestures ended";
                },
                [&] {
                    window.idle();
                    processBlock();
                    pause();
                });
            const auto begins = count (vsthost::HostEvent::Kind::beginEdit), ends = count (vsthost::HostEvent::Kind::endEdit);
            EXPECT_TRUE (balanced);
            for (const auto& [slot, begun] : begins)
                EXPECT_EQ (ends.count (slot) != 0 ? ends.at (slot) : 0, begun) << "gestures begun and ended on slot " << slot;

            step ("releasing the button after the close");
            window.release();
        },
        deadlineSeconds);

    expectSucceeded (outcome);
}

//==============================================================================
// effEditOpen with ids the host never made windows of: refused, and the
// instance goes on (audio, and its editor in a real window afterwards).

enum class NotAWindow
{
    madeUpId,
    inputOnlyWindow
};

void PrintTo (NotAWindow parent, std::ostream* out)
{
    *out << (parent == NotAWindow::madeUpId ? "a made-up id" : "an InputOnly window");
}

class EditorParent : public ::testing::TestWithParam<NotAWindow>
{
};

INSTANTIATE_TEST_SUITE_P (InstanceIsolation, EditorParent, ::testing::Values (NotAWindow::madeUpId, NotAWindow::inputOnlyWindow),
                          [] (const auto& info) { return info.param == NotAWindow::madeUpId ? "madeUpId" : "inputOnlyWindow"; });

TEST_P (EditorParent, EditOpenRefusesAnIdThatIsNoWindowToDrawIn)
{
    // Made and removed by the parent: the child ends with exit(), which leaves it.
    const PrivateModule product { "isolation" };
    ASSERT_TRUE (product.copied) << productModulePath();
    const auto outcome = childwatch::runInChild (
        [&] {
            VirtualDisplay server;
            ASSERT_FALSE (server.name.empty()) << "Xvfb did not start";
            DisplayEnvironment environment (server.name);
            Instance instance (product.path);
            Playback playback (instance->getEffect());
            playback.start();
            vsthost::EditorDisplay hostDisplay;
            Display* display = hostDisplay.get();

            // Ids of this connection are handed out from the bottom of its
            // range: one far up it names nothing.
            const Window real = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 100, 100, 0, 0, 0);
            Window parent = real + 0x10000;
            if (GetParam() == NotAWindow::inputOnlyWindow)
            {
                XSetWindowAttributes attributes {};
                parent = XCreateWindow (display, DefaultRootWindow (display), 0, 0, 400, 300, 0, 0, InputOnly, CopyFromParent, 0, &attributes);
                XMapWindow (display, parent);
            }
            XSync (display, False);

            step ("effEditOpen with the id");
            const auto opened = instance->dispatch (vst2::effEditOpen, 0, 0, reinterpret_cast<void*> (parent));
            EXPECT_EQ (opened, 0) << "effEditOpen took " << std::hex << parent << " for a parent window";
            // Whatever the plug-in sent the server reaches it and comes back.
            for (int round = 0; round < 25; ++round)
            {
                instance->idle();
                playback.play (1, 20);
            }
            if (opened != 0)
            {
                step ("effEditClose");
                instance->dispatch (vst2::effEditClose);
            }

            step ("the editor in a real window after");
            {
                vsthost::EditorWindow window (*instance, hostDisplay);
                EXPECT_TRUE (window.open());
                EXPECT_TRUE (waitfor::untilDrawn (window));
            }
            playback.play (8);
            playback.stop();
            XDestroyWindow (display, real);
            step ("effClose");
        },
        deadlineSeconds);

    expectSucceeded (outcome);
}
} // namespace
