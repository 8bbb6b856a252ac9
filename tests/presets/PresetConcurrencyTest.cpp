#include "TestProduct.h"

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
