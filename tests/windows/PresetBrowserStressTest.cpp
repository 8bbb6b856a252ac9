// The preset browser edits the bank on the message thread while a host
// thread saves and restores chunks and an audio thread takes program
// changes. Under ThreadSanitizer this shows races; in any build it checks
// that the bank keeps every preset exactly once in groups that add up.

#include "PresetBrowserTestSupport.h"

#include <atomic>
#include <set>
#include <thread>

namespace
{
class PresetBrowserStressTest : public PresetBrowserFixture
{
};

TEST_F (PresetBrowserStressTest, BrowserEditsChunksAndProgramChangesRunTogether)
{
    open();
    juce::MemoryBlock savedState;
    // The state is captured once, before the threads start, so the host thread always restores the
    // bank as it was just after the browser opened.
    product->getStateInformation (savedState);

    std::atomic<bool> running { true };

    std::thread audio ([&]
    {
        for (int i = 0; running.load(); ++i)
        {
            // Seven and 128 share no factor, so (i * 7) % 128 walks through all 128 preset numbers
            // before repeating; i = 19 gives 133 % 128 = 5.
            product->changeCurrentPreset ((i * 7) % 128);
            std::this_thread::yield();
        }
    });

    std::thread host ([&]
    {
        for (int i = 0; running.load(); ++i)
        {
            juce::MemoryBlock chunk;
            product->getStateInformation (chunk);
            // The chunk read just above is thrown away; restoring the saved state each round keeps
            // replacing the bank underneath the browser while it edits.
            product->setStateInformation (savedState.getData(), (int) savedState.getSize());
            std::this_thread::yield();
        }
    });

    constexpr int rounds = 150;
    for (int i = 0; i < rounds; ++i)
    {
        browser().selectPreset (i % 3, i % 20);
        if (auto* presets = browser().getPresetColumn())
        {
            // Alternating y of 2 and 17 drops before and after row (i * 5) % 20 of the shown
            // column.
            drop (*presets, *presets, inRow (*presets, (i * 5) % 20, i % 2 == 0 ? 2 : 17));
            presets->itemRenamed (i % 10, "Stress " + juce::String (i));

            // A second column on the next group acts as a drag source from outside the shown
            // group.
            Browser::PresetListColumn source (&browser(), product.get(), (i + 1) % 3);
            source.setSize (350, 200);
            source.refresh();
            source.getList().selectRangeOfRows (0, i % 4);
            drop (source, *presets, inRow (*presets, 1, 10));
            drop (source, groups(), inRow (groups(), i % 3, 10));
        }

        groups().selectRow (i % 3);
        window->buttonClicked (&window->getAddGroupButton());
        window->buttonClicked (&window->getRemoveGroupButton());
        groups().selectRow (0);
        drop (groups(), groups(), inRow (groups(), (i + 2) % 3, i % 2 == 0 ? 2 : 17));
        groups().itemRenamed (1, "Group " + juce::String (i));
        window->buttonClicked (&window->getCopyButton());
        window->buttonClicked (&window->getPasteButton());
        widgets::pumpMessages();
    }

    // The worker threads stop only after all rounds, and both are joined before the bank is
    // inspected, so the final checks run with no concurrent access.
    running = false;
    audio.join();
    host.join();
    widgets::pumpMessages();

    int total = 0;
    for (int g = 0; g < product->getNumGroups(); ++g)
    {
        EXPECT_GE (product->getNumPresetsInGroup (g), 0) << g;
        total += product->getNumPresetsInGroup (g);
    }
    // Every preset must sit in exactly one group: the group sizes add up to the preset count, and
    // no record appears twice or as null.
    EXPECT_EQ (total, product->getNumPresets());

    std::set<const BasePluginOldStyle::Preset*> records;
    for (int i = 0; i < product->getNumPresets(); ++i)
        records.insert (product->getPreset (i));
    EXPECT_EQ ((int) records.size(), product->getNumPresets());
    EXPECT_EQ (records.count (nullptr), 0u);
}
} // namespace
