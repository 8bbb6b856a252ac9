// Group edits the preset browser relies on: a preset crossing the boundary of
// neighbouring groups in place, a group for presets that have none, and a
// replaced bank announced to the asynchronous listeners.

#include "TestProduct.h"

#include <juce_events/juce_events.h>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
class PresetGroupEditTest : public PresetFixture
{
protected:
    static std::vector<int> counts (const BasePluginOldStyle& product)
    {
        std::vector<int> result;
        for (int g = 0; g < product.getNumGroups(); ++g)
            result.push_back (product.getNumPresetsInGroup (g));
        return result;
    }
};

struct BoundaryCase
{
    int index, fromGroup, toGroup;
    std::vector<int> expected;
};

TEST_F (PresetGroupEditTest, APresetOnAGroupBoundaryChangesGroupInPlace)
{
    // Factory groups: 0..22, 23..46, 47..127.
    const BoundaryCase cases[] = {
        { 22, 0, 1, { 22, 25, 81 } }, // last into the next group
        { 23, 1, 0, { 24, 23, 81 } }, // first into the previous group
        { 46, 1, 2, { 23, 23, 82 } },
        { 21, 0, 1, { 23, 24, 81 } }, // not on the boundary
        { 22, 0, 2, { 23, 24, 81 } }, // not a neighbour
        { 23, 1, 1, { 23, 24, 81 } },
        { 47, 2, 3, { 23, 24, 81 } }, // no such group
    };

    for (const auto& c : cases)
    {
        auto product = makeProduct();
        const auto* record = product->getPreset (c.index);
        product->movePreset (c.index, c.index, c.fromGroup, c.toGroup);
        EXPECT_EQ (counts (*product), c.expected) << c.index << " " << c.fromGroup << " " << c.toGroup;
        EXPECT_EQ (product->getPreset (c.index), record);
    }
}

TEST_F (PresetGroupEditTest, PresetsWithoutAGroupGetOne)
{
    TestProduct product; // never initialised: 128 presets, no groups
    product.setUp (folder);
    ASSERT_EQ (product.getNumGroups(), 0);
    product.insertNewGroup (0);
    EXPECT_EQ (product.getNumGroups(), 0);

    EXPECT_TRUE (product.addGroupForUngroupedPresets());
    EXPECT_EQ (counts (product), std::vector<int> { 128 });
    EXPECT_EQ (product.getGroupName (0), "New Group");
    EXPECT_FALSE (product.addGroupForUngroupedPresets());

    // Empty groups are removed only while empty.
    product.insertNewGroup (0);
    EXPECT_FALSE (product.removeEmptyGroup (1));
    EXPECT_TRUE (product.removeEmptyGroup (0));
    EXPECT_EQ (counts (product), std::vector<int> { 128 });
}

TEST_F (PresetGroupEditTest, ALoadedBankIsAnnouncedEvenWithTheSameCurrentPreset)
{
    auto product = makeProduct();
    while (juce::dispatchNextMessageOnSystemQueue (true)) {}

    CountingListener number, name;
    auto& parameters = product->getParameterManager();
    parameters.addAsyncListener (BasePluginOldStyle::currentPresetNumberIndex, &number);
    parameters.addAsyncListener (BasePluginOldStyle::currentPresetNameIndex, &name);

    juce::MemoryBlock chunk;
    product->getStateInformation (chunk);
    product->setStateInformation (chunk.getData(), (int) chunk.getSize());
    while (juce::dispatchNextMessageOnSystemQueue (true)) {}

    EXPECT_EQ (number.calls, 1);
    EXPECT_EQ (name.calls, 1);
    parameters.removeAsyncListener (BasePluginOldStyle::currentPresetNumberIndex, &number);
    parameters.removeAsyncListener (BasePluginOldStyle::currentPresetNameIndex, &name);
}
} // namespace
