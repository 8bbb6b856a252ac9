// The audio thread, a host automation thread and the message thread working
// on one instance at once: no deadlock, and (in the ThreadSanitizer build) no
// data race.

#include "CorvessaEffectTestProduct.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <iostream>
#include <mutex>
#include <thread>

namespace
{
constexpr auto runTime = std::chrono::seconds (2);
// Far beyond runTime even under the sanitizer: reaching it means a deadlock.
constexpr auto deadlockTimeout = std::chrono::seconds (120);
constexpr int blockSize = 128;

/** Aborts the process when not disarmed in time: a hung test says nothing. */
class Watchdog
{
public:
    Watchdog()
        : thread ([this]
                  {
                      std::unique_lock<std::mutex> lock (mutex);
                      if (! condition.wait_for (lock, deadlockTimeout, [this] { return disarmed; }))
                      {
                          std::cerr << "Deadlock: the threads did not finish" << std::endl;
                          std::abort();
                      }
                  })
    {
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            disarmed = true;
        }
        condition.notify_all();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    bool disarmed = false;
    std::thread thread;
};

/** What the host's audio callback does: blocks with controllers and program
    changes, inside the wrapper's callback lock. */
void runAudio (TestEffect& effect, const std::atomic<bool>& stop, std::atomic<int>& blocks)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (1);
    while (! stop.load())
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (channel, i, random.nextFloat() - 0.5f);

        midi.clear();
        for (int i = 0; i < 4; ++i)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1 + random.nextInt (8), random.nextInt (128)),
                           random.nextInt (blockSize + 10));
        if (random.nextInt (8) == 0)
            midi.addEvent (juce::MidiMessage::programChange (1, random.nextInt (128)), random.nextInt (blockSize));

        {
            const juce::ScopedLock callbackLock (effect.getCallbackLock());
            effect.processBlock (buffer, midi);
        }
        ++blocks;
    }
}

/** What a host does from its own thread: automation, parameter texts, and
    saving and restoring the plug-in and program chunks. */
void runHost (TestEffect& effect, const std::atomic<bool>& stop, std::atomic<int>& rounds)
{
    juce::Random random (2);
    juce::MemoryBlock chunk, programChunk;
    while (! stop.load())
    {
        for (int i = 0; i < 20; ++i)
        {
            const int slot = random.nextInt (20);
            effect.setParameter (slot, random.nextFloat());
            (void) effect.getParameter (slot);
            (void) effect.getParameterText (slot);
        }

        switch (random.nextInt (3))
        {
            case 0:
                effect.getStateInformation (chunk);
                effect.setStateInformation (chunk.getData(), (int) chunk.getSize());
                break;
            case 1:
                effect.getCurrentProgramStateInformation (programChunk);
                effect.setCurrentProgramStateInformation (programChunk.getData(), (int) programChunk.getSize());
                break;
            default:
                break;
        }
        ++rounds;
    }
}

/** The editor's work on the message thread: preset selection in both
    changing modes, renaming, copy and paste, quality, MIDI learn, meters. */
class MessageThreadWork : public juce::Timer
{
public:
    MessageThreadWork (TestEffect& effectToUse, std::function<void()> onFinish)
        : effect (effectToUse), finish (std::move (onFinish)), start (std::chrono::steady_clock::now())
    {
        startTimer (1);
    }

    void timerCallback() override
    {
        if (std::chrono::steady_clock::now() - start > runTime)
        {
            stopTimer();
            finish();
            return;
        }

        ++rounds;
        switch (random.nextInt (9))
        {
            case 0: effect.changingMode = random.nextBool() ? BasePluginOldStyle::silentChanging : BasePluginOldStyle::normalChanging; break;
            case 1: effect.selectNextPreset(); break;
            case 2: effect.selectPreviousPreset(); break;
            case 3: effect.changeCurrentPreset (random.nextInt (128)); break;
            case 4: effect.setPresetName (effect.getCurrentPreset(), "Renamed " + juce::String (random.nextInt (100))); break;
            case 5: effect.handleEvent (random.nextBool() ? 1007 : 1008); break; // copy, paste
            case 6: effect.qualityParameter->setNormalisedValue (random.nextFloat(), true); break;
            case 7: effect.getMidiControl().setLearnMode (! effect.getMidiControl().isLearnMode()); break;
            default:
            {
                float left = 0, right = 0;
                effect.getCore().getMeterLevels (left, right);
                (void) effect.getQualityIndex();
                (void) effect.active.load();
                break;
            }
        }
    }

    int rounds = 0;

private:
    TestEffect& effect;
    std::function<void()> finish;
    const std::chrono::steady_clock::time_point start;
    juce::Random random { 3 };
};
} // namespace

TEST (CorvessaEffectStress, AudioHostAndMessageThreadsTogether)
{
    // This thread is the message thread, as the host's UI thread would be.
    auto* messageManager = juce::MessageManager::getInstance();
    Watchdog watchdog;

    TemporaryPluginFolder folder;
    auto effect = createTestEffect (folder.folder);
    effect->getCore().recording = false;
    for (int controller = 1; controller <= 8; ++controller)
        effect->getMidiControl().assign (controller, effect->getParameterManager().getParameter (controller * 2), false);
    prepare (*effect, 2, 2, 44100.0, blockSize);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, hostRounds { 0 };
    std::thread audio (runAudio, std::ref (*effect), std::cref (stop), std::ref (blocks));
    std::thread host (runHost, std::ref (*effect), std::cref (stop), std::ref (hostRounds));

    {
        MessageThreadWork work (*effect, [&]
                                {
                                    stop = true;
                                    audio.join();
                                    host.join();
                                    messageManager->stopDispatchLoop();
                                });
        messageManager->runDispatchLoop();
        EXPECT_GT (work.rounds, 0);
    }

    EXPECT_GT (blocks.load(), 0);
    EXPECT_GT (hostRounds.load(), 0);

    effect.reset();
    // The toolkit's timer thread must end before the statics it uses.
    juce::DeletedAtShutdown::deleteAll();
    juce::MessageManager::deleteInstance();
}
