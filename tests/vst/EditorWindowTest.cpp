// The editor hosted in real X windows through the built module, as Linux
// hosts embed it: with every call on one thread, and in Ardour's arrangement
// (the instance made on a thread that has exited before a GUI thread of its
// own opens, idles and closes the editor while others write parameters).
// Runs its own Xvfb server.

#include "EditorHost.h"
#include "EditorWaits.h"
#include "VirtualDisplay.h"
#include "VstTestSupport.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <dirent.h>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace vsttest;

namespace
{
// The stand-in's editor (StandInPlugin.cpp).
constexpr int editorWidth = 320, editorHeight = 240, grownHeight = 240 + 256;
constexpr int knobX = 10, knobY = 10, knobSize = 100;
constexpr int knobSlot = 0;
constexpr int textX = 200, textY = 32;
constexpr int growX = 170, growY = 72;
constexpr int probeX = 270, probeY = 72, probeSlot = 18;
constexpr float probePressed = 0.5f, probeLost = 0.25f, probeReleased = 1.0f;

enum class Arrangement
{
    oneThread,
    ardour
};

class EditorWindowConcurrency : public ::testing::TestWithParam<Arrangement>
{
protected:
    void SetUp() override
    {
        if (server.name.empty())
            GTEST_SKIP() << "Xvfb is not installed";
        environment = std::make_unique<DisplayEnvironment> (server.name);
    }

    void TearDown() override { environment.reset(); }

    /** Ardour makes the instance on a thread that is gone before the editor opens. */
    std::unique_ptr<Instance> createInstance (const vsthost::HostSettings& settings = {})
    {
        std::unique_ptr<Instance> instance;
        if (GetParam() == Arrangement::ardour)
            std::thread ([&] { instance = std::make_unique<Instance> (standInModulePath(), settings); }).join();
        else
            instance = std::make_unique<Instance> (standInModulePath(), settings);
        return instance;
    }

    /** Sockets this process has open: the X connections among them. */
    static int countSockets()
    {
        int sockets = 0;
        if (auto* folder = opendir ("/proc/self/fd"))
        {
            while (auto* entry = readdir (folder))
            {
                struct stat info {};
                if (entry->d_name[0] != '.' && fstatat (dirfd (folder), entry->d_name, &info, 0) == 0 && S_ISSOCK (info.st_mode))
                    ++sockets;
            }
            closedir (folder);
        }
        return sockets;
    }

    /** Until the process holds this many connections to the X server. */
    static ::testing::AssertionResult untilSockets (int sockets)
    {
        return waitfor::untilEqual ("the process's sockets", countSockets, sockets,
                                    [] { std::this_thread::sleep_for (std::chrono::milliseconds (10)); });
    }

    /** The host's GUI work: on the test's thread, or on a GUI thread of its own. */
    void onGuiThread (const std::function<void()>& work)
    {
        if (GetParam() == Arrangement::ardour)
            std::thread (work).join();
        else
            work();
    }

    /** On the GUI thread: the instance's editor open in a host window and
        drawn, then the work; a window that does not get there fails the test. */
    void withOpenEditor (Instance& instance, const std::function<void (vsthost::EditorWindow&)>& work)
    {
        onGuiThread ([&] {
            vsthost::EditorDisplay display;
            vsthost::EditorWindow window (*instance, display);
            ASSERT_TRUE (window.open());
            ASSERT_TRUE (waitfor::untilDrawn (window));
            work (window);
        });
    }

    /** The text field's content as the saved state holds it. */
    static std::string savedEditorText (Instance& instance)
    {
        const auto state = blobText (instance->getChunk (false));
        const std::string key = "editorText=\"";
        const auto start = state.find (key);
        if (start == std::string::npos)
            return "(no editorText)";
        return state.substr (start + key.size(), state.find ('"', start + key.size()) - start - key.size());
    }

    /** Until the host has seen the call at least once. */
    static ::testing::AssertionResult untilHostCall (vsthost::EditorWindow& window, Instance& instance, int opcode,
                                                     const std::string& what)
    {
        return waitfor::until (what + " (calls so far)", [&] { return instance->countHostCalls (opcode); },
                               [] (int calls) { return calls > 0; }, waitfor::idling (window));
    }

    /** The knob pressed and moved, the button held, until its edit began. */
    static void pressKnobUntilItsEditBegins (vsthost::EditorWindow& window, Instance& instance)
    {
        instance->takeHostEvents();
        window.press (knobX + knobSize / 2, knobY + knobSize / 2);
        window.moveTo (knobX + knobSize / 2, knobY + knobSize / 2 - 20);
        EXPECT_TRUE (untilHostCall (window, instance, vst2::audioMasterBeginEdit, "the drag's start of gesture"));
    }

    /** Until the knob's square shows more than 200 pixels changed since before. */
    static ::testing::AssertionResult untilKnobMoved (vsthost::EditorWindow& window, const vsthost::Image& before)
    {
        return waitfor::until ("the knob to show the new value (more than 200 changed pixels)",
                               [&] { return vsthost::Image::countDifferences (before, window.capture(), knobX, knobY, knobSize, knobSize); },
                               [] (int changed) { return changed > 200; }, waitfor::idling (window));
    }

    static std::vector<vsthost::HostEvent> gesturesAndAutomationOf (std::vector<vsthost::HostEvent> events, int slot)
    {
        std::vector<vsthost::HostEvent> kept;
        for (const auto& event : events)
            if (event.kind != vsthost::HostEvent::Kind::sizeWindow && event.kind != vsthost::HostEvent::Kind::ioChanged && event.index == slot)
                kept.push_back (event);
        return kept;
    }

    VirtualDisplay server;
    std::unique_ptr<DisplayEnvironment> environment;
};

INSTANTIATE_TEST_SUITE_P (Threads, EditorWindowConcurrency, ::testing::Values (Arrangement::oneThread, Arrangement::ardour),
                         [] (const auto& info) { return info.param == Arrangement::ardour ? "ardour" : "oneThread"; });
} // namespace

namespace
{
/** The host's audio thread: blocks of 256 samples about as often as they
    play, from resume until stopped; then suspends unless told to stay
    resumed, as a host that bypasses a plug-in without suspending it. */
class PlayingAudio
{
public:
    explicit PlayingAudio (vsthost::Plugin& pluginToPlay) : plugin (pluginToPlay)
    {
        plugin.setSampleRate (44100.0);
        plugin.setBlockSize (256);
        plugin.resume();
        thread = std::thread ([this] {
            const vsthost::Channels input (2, std::vector<float> (256, 0.0f));
            while (running)
            {
                vsthost::render (plugin, input, 256, 256);
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            }
        });
        id = thread.get_id();
    }

    ~PlayingAudio() { stop (true); }

    void stop (bool suspend)
    {
        if (! thread.joinable())
            return;
        running = false;
        thread.join();
        if (suspend)
            plugin.suspend();
    }

    std::thread::id id;

private:
    vsthost::Plugin& plugin;
    std::atomic<bool> running { true };
    std::thread thread;
};

/** The threads on which the plug-in made its automate, begin and end calls. */
struct EditCallThreads
{
    std::mutex mutex;
    std::vector<std::thread::id> threads;

    vsthost::HostSettings settings()
    {
        vsthost::HostSettings hostSettings;
        hostSettings.onHostCall = [this] (vst2::VstInt32 opcode) {
            if (opcode == vst2::audioMasterAutomate || opcode == vst2::audioMasterBeginEdit || opcode == vst2::audioMasterEndEdit)
            {
                const std::lock_guard<std::mutex> lock (mutex);
                threads.push_back (std::this_thread::get_id());
            }
        };
        return hostSettings;
    }

    int countOtherThan (std::thread::id id)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return (int) std::count_if (threads.begin(), threads.end(), [id] (auto thread) { return thread != id; });
    }
};

std::string describeEdits (const std::vector<vsthost::HostEvent>& events)
{
    std::string text;
    for (const auto& event : events)
        text += std::string (event.kind == vsthost::HostEvent::Kind::beginEdit ? "begin" : event.kind == vsthost::HostEvent::Kind::endEdit ? "end" : "automate")
              + (event.insideHostCall ? "" : "(outside)") + " ";
    return text;
}

/** Begin, the drag's values, then the end, each inside one of the host's calls. */
void expectOneEditInOrderInsideHostCalls (const std::vector<vsthost::HostEvent>& events)
{
    ASSERT_GE (events.size(), 3u) << describeEdits (events);
    EXPECT_EQ (events.front().kind, vsthost::HostEvent::Kind::beginEdit) << describeEdits (events);
    EXPECT_EQ (events.back().kind, vsthost::HostEvent::Kind::endEdit) << describeEdits (events);
    for (size_t i = 1; i + 1 < events.size(); ++i)
        EXPECT_EQ (events[i].kind, vsthost::HostEvent::Kind::automate) << i << ": " << describeEdits (events);
    for (const auto& event : events)
        EXPECT_TRUE (event.insideHostCall) << describeEdits (events);
}
} // namespace

TEST_P (EditorWindowConcurrency, OpensAtItsSizeAndReopensTheSameEditorAsItWasLeft)
{
    auto instance = createInstance();
    EXPECT_NE ((*instance)->getEffect()->flags & vst2::effFlagsHasEditor, 0);
    onGuiThread ([&] {
        vsthost::EditorDisplay display;
        vsthost::EditorWindow window (**instance, display);
        vsthost::Image lastPicture;
        for (int round = 0; round < 3; ++round)
        {
            SCOPED_TRACE (round);
            ASSERT_TRUE (window.open());
            EXPECT_EQ (window.getWidth(), editorWidth);
            EXPECT_EQ (window.getHeight(), editorHeight);
            EXPECT_EQ (window.countChildWindows(), 1);
            EXPECT_TRUE (waitfor::untilDrawn (window));
            if (round == 0)
            {
                window.click (textX, textY);
                window.type ("kept");
                EXPECT_TRUE (waitfor::untilEqual ("the typed text in the saved state", [&] { return savedEditorText (*instance); },
                                                  std::string ("kept"), waitfor::idling (window)));
                // Turned by the host meanwhile: the reopened editor shows the new value.
                (*instance)->setParameter (knobSlot, 0.75f);
            }
            else if (round == 2)
            {
                // Nothing changed since the last round: the same picture.
                EXPECT_EQ (vsthost::Image::countDifferences (window.capture(), lastPicture, 0, 0, editorWidth, editorHeight), 0);
            }
            if (round > 0)
            {
                // Typed text still in the field; the knob where the host put it.
                EXPECT_NE (blobText ((*instance)->getChunk (false)).find ("editorText=\"kept\""), std::string::npos);
                EXPECT_NEAR ((*instance)->getParameter (knobSlot), 0.75f, 1e-6f);
            }
            lastPicture = window.capture();
            window.close();
            EXPECT_EQ (window.countChildWindows(), 0) << "the editor's window outlived effEditClose";
        }
    });
}

TEST_P (EditorWindowConcurrency, AHostParameterChangeMovesTheKnob)
{
    auto instance = createInstance();
    (*instance)->setParameter (knobSlot, 0.1f);
    withOpenEditor (*instance, [&] (vsthost::EditorWindow& window) {
        const auto before = window.capture();

        // Automation comes from a thread of the host's own.
        std::thread ([&] { (*instance)->setParameter (knobSlot, 0.9f); }).join();
        EXPECT_TRUE (untilKnobMoved (window, before));
        EXPECT_TRUE (waitfor::untilStill (window));
        // Only the knob moved.
        const auto after = window.capture();
        EXPECT_EQ (vsthost::Image::countDifferences (before, after, knobX + knobSize, 0, editorWidth, editorHeight), 0);
    });
}

TEST_P (EditorWindowConcurrency, ADragWritesTheParameterInsideOneGesture)
{
    auto instance = createInstance();
    (*instance)->setParameter (knobSlot, 0.2f);
    withOpenEditor (*instance, [&] (vsthost::EditorWindow& window) {
        (*instance)->takeHostEvents();

        // Upwards turns the knob up: 100 pixels are the whole range.
        window.drag (knobX + knobSize / 2, knobY + knobSize / 2, knobX + knobSize / 2, knobY + knobSize / 2 - 50);
        EXPECT_TRUE (untilHostCall (window, *instance, vst2::audioMasterEndEdit, "the drag's end of gesture"));
        window.close();
    });

    EXPECT_NEAR ((*instance)->getParameter (knobSlot), 0.7f, 0.15f);
    const auto events = gesturesAndAutomationOf ((*instance)->takeHostEvents(), knobSlot);
    ASSERT_GE (events.size(), 3u);
    EXPECT_EQ (events.front().kind, vsthost::HostEvent::Kind::beginEdit);
    EXPECT_EQ (events.back().kind, vsthost::HostEvent::Kind::endEdit);
    for (size_t i = 1; i + 1 < events.size(); ++i)
        EXPECT_EQ (events[i].kind, vsthost::HostEvent::Kind::automate) << i;
    EXPECT_NEAR (events[events.size() - 2].value, (*instance)->getParameter (knobSlot), 1e-6f);
}

TEST_P (EditorWindowConcurrency, KeyboardInputReachesTheTextField)
{
    auto instance = createInstance();
    withOpenEditor (*instance, [&] (vsthost::EditorWindow& window) {
        window.click (textX, textY);
        window.type ("reverb 42");
        EXPECT_TRUE (waitfor::untilEqual ("the typed text in the saved state", [&] { return savedEditorText (*instance); },
                                          std::string ("reverb 42"), waitfor::idling (window)));
    });
}

TEST_P (EditorWindowConcurrency, TheEditorChangingSizeAsksTheHost)
{
    auto instance = createInstance();
    withOpenEditor (*instance, [&] (vsthost::EditorWindow& window) {
        for (const int expectedHeight : { grownHeight, editorHeight })
        {
            window.click (growX, growY);
            EXPECT_TRUE (waitfor::untilEqual ("the host window's height", [&] { return window.getHeight(); }, expectedHeight,
                                              waitfor::idling (window)));
            vst2::ERect* rect = nullptr;
            ASSERT_EQ ((*instance)->dispatch (vst2::effEditGetRect, 0, 0, &rect), 1);
            EXPECT_EQ (rect->bottom - rect->top, expectedHeight);
            EXPECT_EQ (rect->right - rect->left, editorWidth);
        }

        bool asked = false;
        for (const auto& event : (*instance)->takeHostEvents())
            if (event.kind == vsthost::HostEvent::Kind::sizeWindow && event.index == editorWidth && event.extra == grownHeight)
                asked = true;
        EXPECT_TRUE (asked);
    });
}

// The probe reads the release into Xlib's queue with a round trip of its own,
// leaving nothing on the socket: the release must still be handled before the
// message loop takes its next step (else it waits for some later X event).
TEST_P (EditorWindowConcurrency, AReleaseReadByAnotherCallIsHandledBeforeTheLoopGoesOn)
{
    auto instance = createInstance();
    withOpenEditor (*instance, [&] (vsthost::EditorWindow& window) {
        const auto probe = [&] { return (*instance)->getParameter (probeSlot); };
        window.press (probeX, probeY);
        ASSERT_TRUE (waitfor::untilEqual ("the probe's pressed value", probe, probePressed, waitfor::idling (window)));
        window.release();
        ASSERT_TRUE (waitfor::until ("the probe to see the release or the loop's next step", probe,
                                     [] (float value) { return value != probePressed; }, waitfor::idling (window)));
        EXPECT_EQ (probe(), probeReleased) << probeLost << " means the release was left in Xlib's queue";
    });
}

TEST_P (EditorWindowConcurrency, OpeningAndClosingFiftyTimesLeavesNothing)
{
    auto instance = createInstance();
    onGuiThread ([&] {
        vsthost::EditorDisplay display;
        vsthost::EditorWindow window (**instance, display);
        for (int round = 0; round < 50; ++round)
        {
            ASSERT_TRUE (window.open()) << round;
            window.idleFor (round % 10 == 0 ? 100 : 0);
            window.close();
            ASSERT_EQ (window.countChildWindows(), 0) << round;
        }
        // Still the same editor, still working.
        ASSERT_TRUE (window.open());
        EXPECT_EQ (window.getHeight(), editorHeight);
        EXPECT_TRUE (waitfor::untilDrawn (window));
    });
}

TEST_P (EditorWindowConcurrency, TwoInstancesWorkSideBySide)
{
    auto first = createInstance();
    auto second = createInstance();
    (*first)->setParameter (knobSlot, 0.1f);
    (*second)->setParameter (knobSlot, 0.1f);
    onGuiThread ([&] {
        vsthost::EditorDisplay display;
        vsthost::EditorWindow firstWindow (**first, display), secondWindow (**second, display, editorWidth + 20, 0);
        ASSERT_TRUE (firstWindow.open());
        ASSERT_TRUE (secondWindow.open());
        ASSERT_TRUE (waitfor::untilDrawn (firstWindow));
        ASSERT_TRUE (waitfor::untilDrawn (secondWindow));
        const auto firstBefore = firstWindow.capture();
        const auto secondBefore = secondWindow.capture();

        (*second)->setParameter (knobSlot, 0.9f);
        EXPECT_TRUE (untilKnobMoved (secondWindow, secondBefore));
        EXPECT_TRUE (waitfor::untilStill (firstWindow));
        EXPECT_EQ (vsthost::Image::countDifferences (firstBefore, firstWindow.capture(), 0, 0, editorWidth, editorHeight), 0);

        // A drag in the first moves the first only.
        (*first)->takeHostEvents();
        (*second)->takeHostEvents();
        firstWindow.drag (knobX + knobSize / 2, knobY + knobSize / 2, knobX + knobSize / 2, knobY + knobSize / 2 - 40);
        EXPECT_TRUE (untilHostCall (firstWindow, *first, vst2::audioMasterEndEdit, "the drag's end of gesture"));
        EXPECT_GT ((*first)->getParameter (knobSlot), 0.3f);
        EXPECT_NEAR ((*second)->getParameter (knobSlot), 0.9f, 1e-6f);
        EXPECT_TRUE (gesturesAndAutomationOf ((*second)->takeHostEvents(), knobSlot).empty());

        secondWindow.close();
        firstWindow.close();
    });
}

// An edit under way reaches a host that processes blocks at once; one left
// open by a closing or hidden window ends there too.
TEST_P (EditorWindowConcurrency, ClosingTheWindowDuringADragEndsTheGesture)
{
    auto instance = createInstance();
    PlayingAudio audio (**instance);
    withOpenEditor (*instance, [&] (vsthost::EditorWindow& window) {
        pressKnobUntilItsEditBegins (window, *instance);
        window.close();
        // The end comes at the host's next call after the close.
        EXPECT_TRUE (waitfor::until ("EndEdit calls to the host: more than 0", [&] { return (*instance)->countHostCalls (vst2::audioMasterEndEdit); }, [] (auto seen) { return seen > 0; }, waitfor::idling (window)));
        window.release();
        window.idleFor (100);
        EXPECT_EQ (window.countChildWindows(), 0);
    });

    EXPECT_EQ ((*instance)->countHostCalls (vst2::audioMasterBeginEdit), 1);
    EXPECT_EQ ((*instance)->countHostCalls (vst2::audioMasterEndEdit), 1);
}

// A host records a touched lane from the thread an edit reaches it on, and
// only some of its threads can take one while it plays. MusE's GUI thread
// makes the instance and idles the editor; its answer to an end of edit
// waits for its audio thread, so one made inside a block hangs it: the GUI
// thread takes them there, as it does its own sliders'. Ardour 7 idles the
// editor on a thread that makes no other call and crashes on an edit: its
// audio threads take them, at the start of a block. Either way the edit
// reaches the host while the knob is still held, so the lane records the
// drag as it happens.
TEST_P (EditorWindowConcurrency, ADragWhileAudioPlaysReachesTheHostAsItHappensOnAThreadThatCanTakeIt)
{
    EditCallThreads calls;
    auto settings = calls.settings();
    const bool muse = GetParam() == Arrangement::oneThread;
    if (muse)
    {
        settings.vendor = "MusE";
        settings.product = "MusE Sequencer";
        settings.answersProcessLevel = true;
    }
    else
    {
        settings.vendor = "Linux Audio Systems";
        settings.product = "Ardour";
    }
    auto instance = createInstance (settings);
    (*instance)->setParameter (knobSlot, 0.2f);
    PlayingAudio audio (**instance);
    std::thread::id editorThread;
    withOpenEditor (*instance, [&] (vsthost::EditorWindow& window) {
        editorThread = std::this_thread::get_id();
        pressKnobUntilItsEditBegins (window, *instance);
        window.moveTo (knobX + knobSize / 2, knobY + knobSize / 2 - 50);
        window.release();
        EXPECT_TRUE (untilHostCall (window, *instance, vst2::audioMasterEndEdit, "the drag's end of gesture"));
        window.close();
    });
    audio.stop (true);

    expectOneEditInOrderInsideHostCalls (gesturesAndAutomationOf ((*instance)->takeHostEvents(), knobSlot));
    if (muse)
    {
        EXPECT_EQ ((*instance)->getEditCallReport().editsInsideBlocks, 0) << "a begin or end of edit inside a block hangs MusE";
        EXPECT_EQ (calls.countOtherThan (editorThread), 0) << "an edit call on another thread than the host's GUI thread";
    }
    else
    {
        EXPECT_EQ (calls.countOtherThan (audio.id), 0) << "an edit call on another thread than the audio thread";
    }
    EXPECT_NEAR ((*instance)->getParameter (knobSlot), 0.7f, 0.15f);
}

namespace
{
/** A host thread that reads a parameter again and again, as a host's view
    of it does, until stopped. */
class ParameterReader
{
public:
    ParameterReader (vsthost::Plugin& pluginToRead, int slotToRead) : plugin (pluginToRead), slot (slotToRead)
    {
        thread = std::thread ([this] {
            while (reading)
            {
                plugin.getParameter (slot);
                ++reads;
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
        });
    }

    ~ParameterReader() { stop(); }

    void stop()
    {
        reading = false;
        if (thread.joinable())
            thread.join();
    }

    std::atomic<int> reads { 0 };

private:
    vsthost::Plugin& plugin;
    const int slot;
    std::atomic<bool> reading { true };
    std::thread thread;
};
} // namespace

// A host that processes no block (the plug-in suspended, bypassed and left
// resumed, or resumed on a track neither playing nor monitored) takes an
// edit whole, once it has ended: a host thread that calls during the drag
// and then falls silent would leave it open. A host that idles the editor
// on the thread that made the instance (Qtractor) takes it at its idle; one
// whose editor thread makes editor calls only (Ardour 7, whose editor
// thread cannot take an edit) hears that its state changed and takes the
// edit at its next call.
TEST_P (EditorWindowConcurrency, WithoutBlocksAnEditReachesTheHostWholeOnceReleased)
{
    enum class Host
    {
        suspended,
        blocksStopped,
        noBlockYet
    };
    for (const auto host : { Host::suspended, Host::blocksStopped, Host::noBlockYet })
    {
        SCOPED_TRACE (host == Host::suspended       ? "suspended"
                      : host == Host::blocksStopped ? "resumed, blocks stopped"
                                                    : "resumed, no block yet");
        EditCallThreads calls;
        auto instance = createInstance (calls.settings());
        (*instance)->setParameter (knobSlot, 0.2f);
        std::optional<PlayingAudio> audio;
        if (host == Host::noBlockYet)
        {
            (*instance)->setSampleRate (44100.0);
            (*instance)->setBlockSize (256);
            (*instance)->resume();
        }
        else
        {
            audio.emplace (**instance);
            audio->stop (host == Host::suspended);
        }
        withOpenEditor (*instance, [&] (vsthost::EditorWindow& window) {
            window.readParametersWhenIdle (false);
            (*instance)->takeHostEvents();
            const auto before = window.capture();
            ParameterReader reader (**instance, knobSlot);
            window.press (knobX + knobSize / 2, knobY + knobSize / 2);
            window.moveTo (knobX + knobSize / 2, knobY + knobSize / 2 - 50);
            // The knob shows the drag: its edit has begun, and the host's
            // other thread goes on reading meanwhile.
            EXPECT_TRUE (untilKnobMoved (window, before));
            const int readsBefore = reader.reads.load();
            EXPECT_TRUE (waitfor::until ("parameter reads during the drag", [&] { return reader.reads.load() - readsBefore; },
                                         [] (int reads) { return reads >= 20; }, waitfor::idling (window)));
            // Blocks that have just stopped still count as coming for half a
            // second: a drag begun within it reaches a host that idles the
            // editor as it happens. How soon the drag follows the last block is
            // the machine's, so only the other two hosts show that none goes.
            if (host != Host::blocksStopped)
                EXPECT_EQ ((*instance)->countHostCalls (vst2::audioMasterBeginEdit), 0)
                    << "an edit under way reached a host that processes no block";
            reader.stop();
            window.release();

            if (GetParam() == Arrangement::oneThread)
            {
                EXPECT_TRUE (untilHostCall (window, *instance, vst2::audioMasterEndEdit, "the drag's end of gesture at the editor's idle"));
            }
            else
            {
                EXPECT_TRUE (untilHostCall (window, *instance, vst2::audioMasterUpdateDisplay, "the host told that the plug-in's state changed"));
                EXPECT_EQ ((*instance)->countHostCalls (vst2::audioMasterBeginEdit), 0) << "the editor thread took an edit";
            }
            window.close();
        });

        // The host's next call, on a thread that made the instance's other
        // calls (the test's, in both arrangements) or any other.
        const float heard = (*instance)->getParameter (knobSlot);
        const auto events = gesturesAndAutomationOf ((*instance)->takeHostEvents(), knobSlot);
        expectOneEditInOrderInsideHostCalls (events);
        EXPECT_EQ (calls.countOtherThan (std::this_thread::get_id()), 0) << "an edit call on another thread than the test's";
        ASSERT_GE (events.size(), 3u);
        EXPECT_NEAR (events[events.size() - 2].value, heard, 1e-6f);
        EXPECT_GT (heard, 0.3f) << "the drag did not move the knob";
    }
}

// The editor closed while a knob is held, no block coming: the edit ends
// with the window. A host whose thread makes its other calls and the
// editor's (Qtractor, which makes no further call once the editor is
// closed) hears it whole inside the close, on that thread. A thread that
// makes editor calls only (Ardour 7's) takes none: the host is told that
// the plug-in's state changed.
TEST_P (EditorWindowConcurrency, WithoutBlocksAnEditEndedByClosingTheEditorReachesTheHostAsItCloses)
{
    EditCallThreads calls;
    auto instance = createInstance (calls.settings());
    (*instance)->setParameter (knobSlot, 0.2f);
    PlayingAudio audio (**instance);
    audio.stop (true);
    std::vector<vsthost::HostEvent> heardAtClose;
    std::thread::id guiThread;
    withOpenEditor (*instance, [&] (vsthost::EditorWindow& window) {
        guiThread = std::this_thread::get_id();
        window.readParametersWhenIdle (false);
        (*instance)->takeHostEvents();
        const auto before = window.capture();
        window.press (knobX + knobSize / 2, knobY + knobSize / 2);
        window.moveTo (knobX + knobSize / 2, knobY + knobSize / 2 - 50);
        EXPECT_TRUE (untilKnobMoved (window, before));
        window.close();
        // What the host heard by the time the close returned, before any
        // other call of its own.
        heardAtClose = gesturesAndAutomationOf ((*instance)->takeHostEvents(), knobSlot);
        window.release();
    });

    if (GetParam() == Arrangement::oneThread)
    {
        expectOneEditInOrderInsideHostCalls (heardAtClose);
        EXPECT_EQ (calls.countOtherThan (guiThread), 0) << "an edit call on another thread than the one that closed the editor";
        ASSERT_GE (heardAtClose.size(), 3u);
        const float held = (*instance)->getParameter (knobSlot);
        EXPECT_NEAR (heardAtClose[heardAtClose.size() - 2].value, held, 1e-6f);
        EXPECT_GT (held, 0.3f) << "the drag did not move the knob";
        // Nothing of it is heard twice.
        EXPECT_TRUE (gesturesAndAutomationOf ((*instance)->takeHostEvents(), knobSlot).empty());
    }
    else
    {
        EXPECT_TRUE (heardAtClose.empty()) << "the editor's thread took an edit: " << describeEdits (heardAtClose);
        EXPECT_TRUE (waitfor::until ("the host told that the plug-in's state changed (calls so far)",
                                     [&] { return (*instance)->countHostCalls (vst2::audioMasterUpdateDisplay); },
                                     [] (int seen) { return seen > 0; },
                                     [] { std::this_thread::sleep_for (std::chrono::milliseconds (10)); }));
        EXPECT_EQ ((*instance)->countHostCalls (vst2::audioMasterBeginEdit), 0) << "an edit reached the host on a thread of the plug-in's";
        // The host's next call on a thread that makes other calls takes it whole.
        const float held = (*instance)->getParameter (knobSlot);
        const auto events = gesturesAndAutomationOf ((*instance)->takeHostEvents(), knobSlot);
        expectOneEditInOrderInsideHostCalls (events);
        ASSERT_GE (events.size(), 3u);
        EXPECT_NEAR (events[events.size() - 2].value, held, 1e-6f);
        EXPECT_EQ (calls.countOtherThan (std::this_thread::get_id()), 0) << "an edit call on another thread than the test's";
    }
}

// Ardour hides its plug-in window instead of closing the editor: an edit
// open then ends, though the button is still held.
TEST_P (EditorWindowConcurrency, HidingTheWindowDuringADragEndsTheGesture)
{
    auto instance = createInstance();
    PlayingAudio audio (**instance);
    withOpenEditor (*instance, [&] (vsthost::EditorWindow& window) {
        pressKnobUntilItsEditBegins (window, *instance);
        window.hide();
        EXPECT_TRUE (untilHostCall (window, *instance, vst2::audioMasterEndEdit, "the end of gesture of the hidden window's drag"));
        window.release();
        window.show();
        window.idleFor (100);
        window.close();
    });
    EXPECT_EQ ((*instance)->countHostCalls (vst2::audioMasterBeginEdit), 1);
    EXPECT_EQ ((*instance)->countHostCalls (vst2::audioMasterEndEdit), 1);
}

// Ardour makes its window a few pixels taller than asked: that strip shows
// the editor's bottom edge, not the host window's black.
TEST_P (EditorWindowConcurrency, AWindowTheHostMakesTallerShowsTheEditorsEdgeBelowIt)
{
    auto instance = createInstance();
    onGuiThread ([&] {
        vsthost::EditorDisplay display;
        vsthost::EditorWindow window (**instance, display);
        window.addToRequestedHeight (6);
        ASSERT_TRUE (window.open());
        ASSERT_TRUE (waitfor::untilDrawn (window));
        const auto strip = [&] {
            const auto picture = window.capture();
            if (picture.height < editorHeight + 6)
                return std::string ("a window of ") + std::to_string (picture.height) + " rows";
            const auto edge = picture.pixel (editorWidth / 2, editorHeight - 1);
            int unlike = 0;
            for (int y = editorHeight; y < editorHeight + 6; ++y)
                for (int x = 0; x < editorWidth; x += 7)
                    unlike += picture.pixel (x, y) != edge ? 1 : 0;
            return std::to_string (unlike) + " pixels of the strip unlike the editor's edge";
        };
        EXPECT_TRUE (waitfor::untilEqual ("the strip below the editor", strip,
                                          std::string ("0 pixels of the strip unlike the editor's edge"), waitfor::idling (window)));
        window.close();
    });
}

TEST_P (EditorWindowConcurrency, CallsHeldBackWhileTheHostWaitsComeAfterInOrder)
{
    // Like many hosts, this one holds its lock while it closes the editor and
    // takes it again in every callback: a callback made while the closing
    // thread waits for the plug-in would never get it. Such a callback waits
    // the shared deadline here and is counted, rather than hanging the test.
    // Its own callbacks on the closing thread get through (an edit the close
    // ends goes inside it on that thread).
    std::recursive_mutex hostLock;
    std::atomic<int> callsThatWouldDeadlock { 0 };
    vsthost::HostSettings settings;
    settings.onHostCall = [&] (vst2::VstInt32 opcode) {
        const bool fromEditor = opcode == vst2::audioMasterAutomate || opcode == vst2::audioMasterBeginEdit
                             || opcode == vst2::audioMasterEndEdit || opcode == vst2::audioMasterSizeWindow;
        if (! fromEditor)
            return;
        // Polled: timed locks are not seen by the thread sanitizer.
        const auto end = std::chrono::steady_clock::now() + waitfor::deadline;
        while (! hostLock.try_lock())
        {
            if (std::chrono::steady_clock::now() > end)
            {
                ++callsThatWouldDeadlock;
                return;
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        hostLock.unlock();
    };
    auto instance = createInstance (settings);
    PlayingAudio audio (**instance);
    withOpenEditor (*instance, [&] (vsthost::EditorWindow& window) {
        (*instance)->takeHostEvents();
        window.press (knobX + knobSize / 2, knobY + knobSize / 2);
        window.moveTo (knobX + knobSize / 2, knobY + knobSize / 2 - 20);
        EXPECT_TRUE (waitfor::until ("automation calls to the host: more than 0", [&] { return (*instance)->countHostCalls (vst2::audioMasterAutomate); }, [] (auto seen) { return seen > 0; }, waitfor::idling (window)));

        {
            const std::lock_guard<std::recursive_mutex> lock (hostLock);
            window.close();
        }
        // The gesture the closed window left open ends once the close returned.
        EXPECT_TRUE (waitfor::until ("EndEdit calls to the host: exactly 1", [&] { return (*instance)->countHostCalls (vst2::audioMasterEndEdit); }, [] (auto seen) { return seen == 1; }, waitfor::idling (window)));
        window.release();
        window.idleFor (100);
    });

    EXPECT_EQ (callsThatWouldDeadlock.load(), 0);
    EXPECT_EQ ((*instance)->countHostCalls (vst2::audioMasterEndEdit), 1);
    // Begin, the drag's values, then the end: the order the control made them in.
    const auto events = gesturesAndAutomationOf ((*instance)->takeHostEvents(), knobSlot);
    ASSERT_GE (events.size(), 3u);
    EXPECT_EQ (events.front().kind, vsthost::HostEvent::Kind::beginEdit);
    EXPECT_EQ (events.back().kind, vsthost::HostEvent::Kind::endEdit);
    for (size_t i = 1; i + 1 < events.size(); ++i)
        EXPECT_EQ (events[i].kind, vsthost::HostEvent::Kind::automate) << i;
}

TEST_P (EditorWindowConcurrency, EditorRectAnswersWhileTheMessageThreadIsInTheHost)
{
    // The host keeps the message thread in its gesture callback until another
    // of its threads has the editor's size.
    std::atomic<vsthost::Plugin*> plugin { nullptr };
    std::atomic<int> blockedCalls { 0 }, answers { 0 };
    vsthost::HostSettings settings;
    settings.onHostCall = [&] (vst2::VstInt32 opcode) {
        auto* target = plugin.load();
        if (opcode != vst2::audioMasterBeginEdit || target == nullptr)
            return;
        ++blockedCalls;
        auto asked = std::async (std::launch::async, [target] {
            vst2::ERect* rect = nullptr;
            const bool sized = target->dispatch (vst2::effEditGetRect, 0, 0, &rect) == 1 && rect != nullptr;
            return sized && rect->right - rect->left == editorWidth && rect->bottom - rect->top == editorHeight;
        });
        if (asked.wait_for (waitfor::deadline) == std::future_status::ready && asked.get())
            ++answers;
    };
    auto instance = createInstance (settings);
    plugin = &**instance;
    withOpenEditor (*instance, [&] (vsthost::EditorWindow& window) {
        window.drag (knobX + knobSize / 2, knobY + knobSize / 2, knobX + knobSize / 2, knobY + knobSize / 2 - 30);
        EXPECT_TRUE (waitfor::until ("EndEdit calls to the host: more than 0", [&] { return (*instance)->countHostCalls (vst2::audioMasterEndEdit); }, [] (auto seen) { return seen > 0; }, waitfor::idling (window)));
        window.close();
    });
    plugin = nullptr;

    EXPECT_EQ (blockedCalls.load(), 1);
    EXPECT_EQ (answers.load(), 1);
}

TEST_P (EditorWindowConcurrency, TheLastWindowClosedReleasesTheXConnection)
{
    auto instance = createInstance();
    onGuiThread ([&] {
        vsthost::EditorDisplay display;
        vsthost::EditorWindow window (**instance, display);
        const int withoutEditor = countSockets();
        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE (round);
            // Opening connects; reopening after a release connects again.
            ASSERT_TRUE (window.open());
            ASSERT_TRUE (waitfor::untilDrawn (window));
            EXPECT_GT (countSockets(), withoutEditor);
            window.close();
            EXPECT_TRUE (untilSockets (withoutEditor));
        }
    });
}

TEST_P (EditorWindowConcurrency, TheProductsHiddenEditorTouchesNoDisplayUntilItCloses)
{
    // Another instance keeps the library's toolkit running throughout.
    const PrivateModule module { "hidden-editor" };
    ASSERT_TRUE (module.copied) << productModulePath();
    const Instance keeper { module.path };
    auto instance = std::make_unique<Instance> (module.path);
    onGuiThread ([&] {
        vsthost::EditorDisplay display;
        const int withoutEditor = countSockets();
        {
            vsthost::EditorWindow window (**instance, display);
            ASSERT_TRUE (window.open());
            ASSERT_TRUE (waitfor::untilDrawn (window));
            window.close();
        }
        EXPECT_TRUE (untilSockets (withoutEditor));

        // The hidden editor hears parameters and restores, and goes with its
        // instance, without connecting again.
        (*instance)->setChunk (false, (*instance)->getChunk (false));
        for (int slot = 0; slot < (*instance)->getNumParameters(); ++slot)
            (*instance)->setParameter (slot, 0.3f);
        instance.reset();
        EXPECT_EQ (countSockets(), withoutEditor);
    });
}

TEST_P (EditorWindowConcurrency, IdsThatAreNoDrawableWindowAreRefused)
{
    auto instance = createInstance();
    onGuiThread ([&] {
        vsthost::EditorDisplay display;
        auto* x = display.get();
        const auto inputOnly = XCreateWindow (x, DefaultRootWindow (x), 0, 0, 10, 10, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
        XSync (x, False);

        // No window has the first id; the second one can show nothing. The X
        // error the first raises in the plug-in must not end the process.
        for (const std::uintptr_t id : { std::uintptr_t { 0x7ffffff1 }, std::uintptr_t { inputOnly } })
            EXPECT_EQ ((*instance)->dispatch (vst2::effEditOpen, 0, 0, reinterpret_cast<void*> (id)), 0) << id;
        XDestroyWindow (x, inputOnly);
        XSync (x, False);

        // A real window opens afterwards.
        vsthost::EditorWindow window (**instance, display);
        EXPECT_TRUE (window.open());
        EXPECT_TRUE (waitfor::untilDrawn (window));
    });
}

TEST_P (EditorWindowConcurrency, ClosingThePluginDuringADragEndsTheGesture)
{
    std::atomic<int> begins { 0 }, ends { 0 };
    vsthost::HostSettings settings;
    settings.onHostCall = [&] (vst2::VstInt32 opcode) {
        begins += opcode == vst2::audioMasterBeginEdit ? 1 : 0;
        ends += opcode == vst2::audioMasterEndEdit ? 1 : 0;
    };
    auto instance = createInstance (settings);
    PlayingAudio audio (**instance);
    onGuiThread ([&] {
        vsthost::EditorDisplay display;
        auto window = std::make_unique<vsthost::EditorWindow> (**instance, display);
        ASSERT_TRUE (window->open());
        ASSERT_TRUE (waitfor::untilDrawn (*window));
        window->press (knobX + knobSize / 2, knobY + knobSize / 2);
        window->moveTo (knobX + knobSize / 2, knobY + knobSize / 2 - 20);
        EXPECT_TRUE (waitfor::until ("BeginEdit calls to the host: more than 0", [&] { return begins.load(); }, [] (auto seen) { return seen > 0; }, waitfor::idling (*window)));

        // effClose with the window open and the button down: the end comes
        // before the effect is gone, and nothing after it.
        audio.stop (true);
        window->forgetEditor();
        instance.reset();
        EXPECT_EQ (ends.load(), begins.load());
        // The button stays down: the window's idling needs the plug-in.
        window.reset();
    });
    EXPECT_EQ (begins.load(), 1);
    EXPECT_EQ (ends.load(), 1);
}

TEST_P (EditorWindowConcurrency, ClosingThePluginWithItsWindowOpenLeavesNoWindow)
{
    auto instance = createInstance();
    onGuiThread ([&] {
        vsthost::EditorDisplay display;
        auto window = std::make_unique<vsthost::EditorWindow> (**instance, display);
        ASSERT_TRUE (window->open());
        ASSERT_TRUE (waitfor::untilDrawn (*window));

        // effClose with the editor open, as a host tearing down a session may.
        window->forgetEditor();
        instance.reset();
        EXPECT_EQ (window->countChildWindows(), 0);
        window.reset();
    });
}

TEST (EditorWindow, WithoutAnXServerTheEditorIsMadeButNotOpened)
{
    const DisplayEnvironment noServer ("none");
    Instance instance { standInModulePath() };
    vst2::ERect* rect = nullptr;
    ASSERT_EQ (instance->dispatch (vst2::effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ (rect->right - rect->left, editorWidth);
    EXPECT_EQ (instance->dispatch (vst2::effEditOpen, 0, 0, reinterpret_cast<void*> (std::uintptr_t { 0x200001 })), 0);
    instance->dispatch (vst2::effEditClose);
    instance->setParameter (knobSlot, 0.5f);
    EXPECT_NEAR (instance->getParameter (knobSlot), 0.5f, 1e-6f);
}

namespace
{
/** The threads on which the plug-in told the host that its state changed
    (audioMasterUpdateDisplay). */
struct StateAnnouncements
{
    std::mutex mutex;
    std::vector<std::thread::id> threads;
    std::atomic<int> count { 0 };

    vsthost::HostSettings settings()
    {
        vsthost::HostSettings hostSettings;
        hostSettings.onHostCall = [this] (vst2::VstInt32 opcode) {
            if (opcode != vst2::audioMasterUpdateDisplay)
                return;
            const std::lock_guard<std::mutex> lock (mutex);
            threads.push_back (std::this_thread::get_id());
            ++count;
        };
        return hostSettings;
    }

    int countOn (std::thread::id id)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return (int) std::count (threads.begin(), threads.end(), id);
    }
};

/** Until the host has been told this many times. */
template <typename Step>
::testing::AssertionResult untilAnnounced (StateAnnouncements& heard, int times, Step&& step)
{
    return waitfor::until ("the host told that the plug-in's state changed (times so far)", [&] { return heard.count.load(); },
                           [times] (int count) { return count >= times; }, step);
}
} // namespace

// A change of what the host saves that no parameter tells it (the text the
// state keeps): each change is told once, on a thread that can take it:
// the host's GUI thread that idles the editor, or, where the editor has a
// thread of its own (Ardour 7's, which must take none), the audio thread.
TEST_P (EditorWindowConcurrency, AChangeToTheSavedStateReachesTheHostOnceOnAThreadThatCanTakeIt)
{
    StateAnnouncements heard;
    auto instance = createInstance (heard.settings());
    PlayingAudio audio (**instance);
    std::thread::id editorThread;
    withOpenEditor (*instance, [&] (vsthost::EditorWindow& window) {
        editorThread = std::this_thread::get_id();
        // As Ardour's editor thread, which makes the editor's calls only.
        window.readParametersWhenIdle (false);
        window.click (textX, textY);
        window.type ("a");
        EXPECT_TRUE (untilAnnounced (heard, 1, waitfor::idling (window)));
        window.type ("b");
        EXPECT_TRUE (untilAnnounced (heard, 2, waitfor::idling (window)));
        window.close();
    });
    audio.stop (true);

    EXPECT_EQ (heard.count.load(), 2) << "each change told once, an idle editor told nothing";
    if (GetParam() == Arrangement::oneThread)
        EXPECT_EQ (heard.countOn (editorThread), heard.count.load()) << "told on another thread than the host's GUI thread";
    else
    {
        EXPECT_EQ (heard.countOn (audio.id), heard.count.load()) << "told on another thread than the audio thread";
        EXPECT_EQ (heard.countOn (editorThread), 0) << "told on the editor's own thread";
    }
}

// No block comes (the plug-in suspended): the host's GUI thread takes the
// change at its idle; a host whose editor thread makes only the editor's
// calls is told from the plug-in's own thread, never from that one.
TEST_P (EditorWindowConcurrency, WithoutBlocksAChangeToTheSavedStateStillReachesTheHost)
{
    StateAnnouncements heard;
    auto instance = createInstance (heard.settings());
    std::thread::id editorThread;
    withOpenEditor (*instance, [&] (vsthost::EditorWindow& window) {
        editorThread = std::this_thread::get_id();
        window.readParametersWhenIdle (false);
        window.click (textX, textY);
        window.type ("q");
        EXPECT_TRUE (untilAnnounced (heard, 1, waitfor::idling (window)));
        window.close();
    });

    EXPECT_EQ (heard.count.load(), 1);
    if (GetParam() == Arrangement::oneThread)
        EXPECT_EQ (heard.countOn (editorThread), 1) << "told on another thread than the host's GUI thread";
    else
        EXPECT_EQ (heard.countOn (editorThread), 0) << "told on the editor's own thread";
}

// A change made on the audio thread with no editor open (a controller
// learnt from the host's MIDI) reaches the host at a later block.
TEST_P (EditorWindowConcurrency, AChangeMadeByTheHostsMidiWithNoEditorOpenReachesTheHost)
{
    StateAnnouncements heard;
    auto instance = createInstance (heard.settings());
    (*instance)->setSampleRate (44100.0);
    (*instance)->setBlockSize (256);
    (*instance)->resume();
    std::atomic<bool> playing { true };
    std::thread::id audioThread;
    std::thread audio ([&] {
        audioThread = std::this_thread::get_id();
        const vsthost::Channels input (2, std::vector<float> (256, 0.0f));
        vsthost::MidiEvent programChange;
        programChange.bytes[0] = 0xc0;
        programChange.bytes[1] = 3;
        vsthost::render (**instance, input, 256, 256, { programChange });
        while (playing)
            vsthost::render (**instance, input, 256, 256);
    });
    EXPECT_TRUE (untilAnnounced (heard, 1, [] { std::this_thread::sleep_for (std::chrono::milliseconds (5)); }));
    playing = false;
    audio.join();
    EXPECT_EQ (heard.count.load(), 1);
    EXPECT_EQ (heard.countOn (audioThread), 1) << "told on another thread than the audio thread";
}

// A host whose GUI thread makes the instance and opens the editor but never
// idles it, while its audio thread plays: each drag reaches it as the knob
// moves, at the blocks, not only when the editor closes.
TEST (EditorWindowConcurrencyWithoutIdle, ADragReachesAHostThatNeverIdlesTheEditorAsItHappens)
{
    VirtualDisplay server;
    if (server.name.empty())
        GTEST_SKIP() << "Xvfb is not installed";
    const DisplayEnvironment environment (server.name);
    Instance instance (standInModulePath());
    instance->setParameter (knobSlot, 0.2f);
    PlayingAudio audio (*instance);
    const auto pause = [] { std::this_thread::sleep_for (std::chrono::milliseconds (10)); };
    const auto heardOf = [&] (int opcode) { return [&instance, opcode] { return instance->countHostCalls (opcode); }; };
    const auto atLeast = [] (int times) { return [times] (int calls) { return calls >= times; }; };
    {
        vsthost::EditorDisplay display;
        vsthost::EditorWindow window (*instance, display);
        window.neverIdleThePlugin();
        ASSERT_TRUE (window.open());
        ASSERT_TRUE (waitfor::until ("the editor to draw itself (pixels that are not black)",
                                     [&] { return waitfor::drawnPixels (window.capture()); }, [] (int pixels) { return pixels > 0; }, pause));
        for (int drag = 1; drag <= 2; ++drag)
        {
            SCOPED_TRACE ("drag " + std::to_string (drag));
            window.press (knobX + knobSize / 2, knobY + knobSize / 2);
            window.moveTo (knobX + knobSize / 2, knobY + knobSize / 2 - 20 * drag);
            EXPECT_TRUE (waitfor::until ("the drag's begin while the knob is held", heardOf (vst2::audioMasterBeginEdit), atLeast (drag), pause));
            window.release();
            EXPECT_TRUE (waitfor::until ("the drag's end once the knob is let go", heardOf (vst2::audioMasterEndEdit), atLeast (drag), pause));
        }
        window.close();
    }
    audio.stop (true);

    const auto events = instance->takeHostEvents();
    int begins = 0, ends = 0;
    for (const auto& event : events)
    {
        if (event.kind != vsthost::HostEvent::Kind::beginEdit && event.kind != vsthost::HostEvent::Kind::endEdit
            && event.kind != vsthost::HostEvent::Kind::automate)
            continue;
        EXPECT_TRUE (event.insideHostCall) << describeEdits (events);
        begins += event.kind == vsthost::HostEvent::Kind::beginEdit ? 1 : 0;
        ends += event.kind == vsthost::HostEvent::Kind::endEdit ? 1 : 0;
    }
    EXPECT_EQ (begins, 2);
    EXPECT_EQ (ends, 2);
    EXPECT_TRUE (instance->getEditCallReport().allInsideHostCallsInOrder());
    EXPECT_EQ (instance->getEditCallReport().openEdits, 0);
    EXPECT_GT (instance->getParameter (knobSlot), 0.3f) << "the drags did not move the knob";
}
