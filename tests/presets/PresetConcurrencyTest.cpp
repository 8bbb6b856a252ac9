#include "TestProduct.h"

#include <atomic>
#include <set>
#include <thread>

namespace
{
class PresetConcurrencyTest : public PresetFixture
{
};
} // namespace

// The bank is used at once by the audio thread (program changes), the message
// thread (browser edits) and the host's thread (chunks, automation). Run under
// ThreadSanitizer this shows races; in any build it checks that no record is
// lost or duplicated and that nothing crashes.
TEST_F (PresetConcurrencyTest, ProgramChangesEditsAndChunksRunTogether)
{
    auto product = makeProduct();
    product->storingMode = BasePluginOldStyle::automaticStoring;

    juce::MemoryBlock savedState;
    product->getStateInformation (savedState);

    constexpr int rounds = 300;

    std::thread audio ([&]
    {
        for (int i = 0; i < rounds; ++i)
        {
            product->changeCurrentPreset ((i * 7) % 128);
            product->getParameterManager().setNormalisedValue (i % 20, (float) (i % 10) / 10.0f);
        }
    });

    std::thread message ([&]
    {
        for (int i = 0; i < rounds; ++i)
        {
            product->setPresetName (i % 128, "Name " + juce::String (i));
            product->movePreset (i % 40, (i * 3) % 40, 0, 1);
            product->setGroupName (0, "Group " + juce::String (i));
            product->copyCurrentPreset();
            product->pasteCopiedPreset();
            product->getGroupOfPreset (i % 128);
            product->getPresetNameInGroup (1, i % 24);
        }
    });

    std::thread host ([&]
    {
        for (int i = 0; i < rounds / 10; ++i)
        {
            juce::MemoryBlock chunk;
            product->getStateInformation (chunk);
            product->setStateInformation (savedState.getData(), (int) savedState.getSize());
            product->setParameter (i % 20, 0.5f);
            product->getParameterText (i % 20);
        }
    });

    audio.join();
    message.join();
    host.join();

    std::set<int> slots;
    for (int i = 0; i < product->getNumPresets(); ++i)
        slots.insert (product->getPreset (i)->slotNumber);
    EXPECT_EQ (slots.size(), 128u);

    // Once quiet, a restore gives a consistent bank again.
    product->setStateInformation (savedState.getData(), (int) savedState.getSize());
    int total = 0;
    for (int g = 0; g < product->getNumGroups(); ++g)
        total += product->getNumPresetsInGroup (g);
    EXPECT_EQ (total, 128);
}

// The message thread renames a preset by its index (an edit of its name in
// the editor) while the audio thread switches between it and another one:
// the rename reaches only the preset it names, whichever is current
// meanwhile.
TEST_F (PresetConcurrencyTest, ARenameDuringProgramChangesRenamesOnlyTheNamedPreset)
{
    auto product = makeProduct();
    constexpr int renamed = 0, other = 3, rounds = 400000;
    const auto otherName = product->getPresetName (other);
    ASSERT_NE (product->getPresetName (renamed), otherName);

    std::atomic<bool> renaming { true };
    std::atomic<int> changes { 0 };
    std::thread audio ([&]
    {
        for (int i = 0; renaming.load(); ++i)
        {
            product->changeCurrentPreset (i % 2 == 0 ? renamed : other);
            changes.store (i + 1);
        }
    });
    while (changes.load() < 100)
        std::this_thread::yield();
    for (int i = 0; i < rounds && product->getPresetName (other) == otherName; ++i)
        product->setPresetName (renamed, "Renamed " + juce::String (i));
    renaming.store (false);
    audio.join();

    EXPECT_EQ (product->getPresetName (other), otherName);
    EXPECT_TRUE (product->getPresetName (renamed).startsWith ("Renamed "));
}
