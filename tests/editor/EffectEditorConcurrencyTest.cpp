// The effect editor's meters read while an audio thread processes: the
// levels cross under the core's meter lock and the active flag is atomic.
// test.sh reruns it under ThreadSanitizer ("Concurrency").

#include "ProductEditorTest.h"

#include "GFXAnimation.h"
#include "QualitySettingsComponent.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace
{
constexpr int blockSize = 256;
constexpr int minimumBlocks = 40;
constexpr int restTicks = 20; // well past the 13 ticks a full-scale meter needs

class EffectEditorConcurrency : public ProductEditorTest
{
protected:
    EffectEditorConcurrency() : ProductEditorTest ("halvenor-editor-concurrency") {}
};
} // namespace

TEST_F (EffectEditorConcurrency, MetersShowTheAudioThreadsLevelsThenFallToRest)
{
    ASSERT_NE (editor, nullptr);
    ASSERT_NE (editor->getLeftVUMeter(), nullptr);
    product->prepareToPlay (44100.0, blockSize);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (3);
        while (! stop.load())
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, random.nextFloat() - 0.5f);
            const juce::ScopedLock callbackLock (product->getCallbackLock());
            product->processBlock (buffer, midi);
            ++blocks;
        }
    });

    // The message thread ticks, changes the grade from the page and
    // toggles the panels while the audio runs, until the meters show the
    // level: a count of ticks alone can end before any tick read a block.
    int ticks = 0, highestFrame = 0;
    auto& current = editor->getQualityPage()->getCurrentButtons();
    const auto tickOnce = [&]
    {
        editor->timerTick();
        highestFrame = juce::jmax (highestFrame, editor->getLeftVUMeter()->getFrame(), editor->getRightVUMeter()->getFrame());
        if (ticks % 10 == 0)
        {
            widgets::click (*current.getButton ((ticks / 10) % 4), { 3.0f, 3.0f });
            editor->handleEvent (nullptr, 1000);
        }
        ++ticks;
        std::this_thread::yield();
    };
    EXPECT_TRUE (waitfor::untilTrue (
        "noise at -6 dBFS to show on the meters (after 50 ticks and enough blocks)",
        [&] { return ticks >= 50 && blocks.load() >= minimumBlocks && highestFrame > 0; },
        [&] { return std::to_string (ticks) + " ticks, " + std::to_string (blocks.load()) + " blocks, highest frame "
                     + std::to_string (highestFrame); },
        tickOnce));
    stop.store (true);
    audio.join();

    product->releaseResources();
    for (int tick = 0; tick < restTicks; ++tick)
        editor->timerTick();
    EXPECT_EQ (editor->getLeftVUMeter()->getFrame(), 0);
    EXPECT_EQ (editor->getRightVUMeter()->getFrame(), 0);
    EXPECT_EQ (editor->getLeftLevel(), 0.0f);
}
