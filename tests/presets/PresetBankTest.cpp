/*
 * Tests the preset bank of BasePluginOldStyle through TestProduct: the two hidden parameters that
 * show the current preset's number and name, the 128 preset records, moving between them, and
 * applying their values. It also covers how the changing and storing modes change what happens,
 * the clipboard, and the groups that each hold a run of consecutive slots. loadGroups loads a bank
 * document with given group sizes; its presets are named "P0" upwards across all groups, so slot
 * order can be read back with presetNames. Each test starts from a fresh product made by the
 * fixture.
 */
#include "TestProduct.h"

#include <vector>

namespace
{
// Counts calls to changePreset, which silent changing makes in place of applying a preset.
struct RecordingChanger : BasePluginOldStyle::PresetChanger
{
    void changePreset() override { ++changes; }
    int changes = 0;
};

// Counts how often listeners hear that a preset was applied.
struct RecordingListener : BasePluginOldStyle::PresetManagerListener
{
    void presetApplied() override { ++applied; }
    int applied = 0;
};

/** Sets the group counts directly through a bank document. */
void loadGroups (BasePluginOldStyle& product, const std::vector<int>& counts)
{
    // Groups are "G0", "G1" and so on, and preset numbers run on across groups: { 3, 0, 125 } puts
    // P0..P2 in G0, nothing in G1 and P3..P127 in G2.
    juce::XmlElement bank ("PresetBank");
    int number = 0;
    for (size_t g = 0; g < counts.size(); ++g)
    {
        auto* group = bank.createNewChildElement ("PresetGroup");
        group->setAttribute ("name", "G" + juce::String ((int) g));
        for (int i = 0; i < counts[g]; ++i)
        {
            auto* preset = group->createNewChildElement ("Preset");
            preset->setAttribute ("application", "Halvenor");
            preset->setAttribute ("name", "P" + juce::String (number++));
        }
    }
    product.loadBankFromXml (bank);
}

// Names of the first count slots, in slot order.
std::vector<juce::String> presetNames (BasePluginOldStyle& product, int count)
{
    std::vector<juce::String> names;
    for (int i = 0; i < count; ++i)
        names.push_back (product.getPresetName (i));
    return names;
}

std::vector<juce::String> names (std::initializer_list<const char*> list)
{
    return std::vector<juce::String> (list.begin(), list.end());
}

class PresetBankTest : public PresetFixture
{
};
} // namespace

//==============================================================================
TEST_F (PresetBankTest, ConstructionRegistersHiddenParametersAndPlainRecords)
{
    TestProduct product;
    auto& manager = product.getParameterManager();

    // The ids the tests use for the preset number and name parameters.
    auto* number = manager.getParameter (110000);
    auto* name = manager.getParameter (110001);
    ASSERT_NE (number, nullptr);
    ASSERT_NE (name, nullptr);
    EXPECT_EQ (number->getName(), "Current Preset Number");
    EXPECT_EQ (name->getName(), "Current Preset Name");
    EXPECT_FALSE (number->isAutomatable());

    // Before any bank is loaded there are 128 plain records and no groups, and slots outside
    // 0..127 give nullptr.
    EXPECT_EQ (product.getNumPresets(), 128);
    EXPECT_EQ (product.getNumGroups(), 0);
    EXPECT_EQ (product.getPresetName (127), "Preset");
    EXPECT_EQ (product.getPreset (127)->slotNumber, 127);
    EXPECT_EQ (product.getPreset (128), nullptr);
    EXPECT_EQ (product.getPreset (-1), nullptr);

    // The default preset starts from the table's defaults.
    EXPECT_FLOAT_EQ (product.getDefaultPreset().getValue (2), 1.0f);
    EXPECT_FLOAT_EQ (product.getDefaultPreset().getValue (15), 0.2f);
    // -1 marks that the default preset has no slot.
    EXPECT_EQ (product.getDefaultPreset().slotNumber, -1);
}

TEST_F (PresetBankTest, NextAndPreviousStopAtTheEnds)
{
    auto product = makeProduct();

    // Moving back from slot 0 or forward from slot 127 leaves the selection where it is.
    product->selectPreviousPreset();
    EXPECT_EQ (product->getCurrentPreset(), 0);

    product->changeCurrentPreset (127);
    product->selectNextPreset();
    EXPECT_EQ (product->getCurrentPreset(), 127);

    product->selectPreviousPreset();
    EXPECT_EQ (product->getCurrentPreset(), 126);

    // Slots out of range are ignored.
    product->changeCurrentPreset (128);
    product->changeCurrentPreset (-1);
    EXPECT_EQ (product->getCurrentPreset(), 126);
}

TEST_F (PresetBankTest, SelectPublishesWithoutApplying)
{
    auto product = makeProduct();
    auto& manager = product->getParameterManager();
    CountingListener numberListener;
    manager.getParameter (110000)->addListener (&numberListener);

    setValue (*product, 0, 0.123f);
    // Selecting without notifying moves the current preset and updates the number and name
    // parameters, but it notifies no number listener and applies no values, so value 0 keeps its
    // 0.123.
    product->selectPreset (5, false);

    EXPECT_EQ (product->getCurrentPreset(), 5);
    EXPECT_EQ (manager.getParameter (110000)->getIntValue(), 5);
    EXPECT_EQ (manager.getParameter (110001)->getText(), product->getPresetName (5));
    EXPECT_EQ (numberListener.calls, 0);
    EXPECT_FLOAT_EQ (valueOf (*product, 0), 0.123f);

    // With notifying, the number parameter's listeners hear the change once.
    product->selectPreset (6, true);
    EXPECT_EQ (numberListener.calls, 1);
}

TEST_F (PresetBankTest, ApplyPushesValuesAndTellsListenersLast)
{
    auto product = makeProduct();
    RecordingListener listener;
    product->addPresetManagerListener (&listener);
    // The same listener is added twice but counted once below, so a repeated add has no effect.
    product->addPresetManagerListener (&listener);

    product->getPreset (3)->setValue (7, 0.25f);
    // Changing the preset applies its values, updates the number and name parameters and then
    // tells listeners.
    product->changeCurrentPreset (3);

    EXPECT_FLOAT_EQ (valueOf (*product, 7), 0.25f);
    EXPECT_EQ (product->getParameterManager().getParameter (110000)->getIntValue(), 3);
    EXPECT_EQ (product->getParameterManager().getParameter (110001)->getText(), product->getPresetName (3));
    EXPECT_EQ (listener.applied, 1);
}

TEST_F (PresetBankTest, SilentChangingHandsTheChangeToTheChanger)
{
    auto product = makeProduct();
    RecordingChanger changer;
    RecordingListener listener;
    product->setPresetChanger (&changer);
    product->addPresetManagerListener (&listener);
    // In silent changing mode, a registered changer takes the change in place of applying: the
    // current preset moves, but its values do not reach the parameters.
    product->changingMode = BasePluginOldStyle::silentChanging;

    product->getPreset (4)->setValue (0, 0.9f);
    product->changeCurrentPreset (4);
    EXPECT_EQ (product->getCurrentPreset(), 4);
    EXPECT_EQ (changer.changes, 1);
    EXPECT_EQ (listener.applied, 0);
    EXPECT_NE (valueOf (*product, 0), 0.9f);

    // Paste and the program state apply at once whatever the mode.
    product->copyCurrentPreset();
    product->pasteCopiedPreset();
    // Pasting applies at once, without the changer.
    EXPECT_EQ (listener.applied, 1);
    EXPECT_EQ (changer.changes, 1);

    // With no changer, silent mode applies the preset and tells listeners.
    product->setPresetChanger (nullptr);
    product->changeCurrentPreset (5);
    EXPECT_EQ (listener.applied, 2);
}

TEST_F (PresetBankTest, StoringModesDecideWhetherEditsReachThePreset)
{
    auto product = makeProduct();
    product->changeCurrentPreset (2);
    const float stored = product->getPreset (2)->getValue (4);
    // Picks an edit that differs from the stored value.
    const float edited = stored < 0.5f ? 0.75f : 0.25f;

    // In the default storing mode an edit changes only the live value until the preset is stored.
    setValue (*product, 4, edited);
    EXPECT_EQ (product->getPreset (2)->getValue (4), stored);

    product->handleEvent (1009); // "Store current preset"
    EXPECT_EQ (product->getPreset (2)->getValue (4), edited);

    // Automatic storing writes each edit into the current preset at once.
    product->storingMode = BasePluginOldStyle::automaticStoring;
    setValue (*product, 5, 0.125f);
    EXPECT_EQ (product->getPreset (2)->getValue (5), 0.125f);

    // Parameters beyond the presetable range never reach a preset.
    std::vector<float> before;
    for (int id = 0; id < 20; ++id)
        before.push_back (product->getPreset (2)->getValue (id));
    // "Quality" is not one of the 20 values a preset holds.
    product->getParameterManager().getParameterByName ("Quality")->setNormalisedValue (1.0f, true);
    for (int id = 0; id < 20; ++id)
        EXPECT_EQ (product->getPreset (2)->getValue (id), before[(size_t) id]);
}

TEST_F (PresetBankTest, NameParameterRenamesButNumberParameterDoesNotSelect)
{
    auto product = makeProduct();
    product->changeCurrentPreset (1);
    auto& manager = product->getParameterManager();

    // Setting the name parameter's text renames the current preset.
    manager.getParameter (110001)->setText ("Renamed", true);
    EXPECT_EQ (product->getPresetName (1), "Renamed");

    // Writing the number parameter does not select a preset.
    manager.getParameter (110000)->setIntValue (9, true);
    EXPECT_EQ (product->getCurrentPreset(), 1);

    product->setPresetName (1, "Again");
    EXPECT_EQ (manager.getParameter (110001)->getText(), "Again");

    // Renaming another preset leaves the display alone.
    product->setPresetName (2, "Other");
    EXPECT_EQ (manager.getParameter (110001)->getText(), "Again");
}

TEST_F (PresetBankTest, CopyAndPasteUseLiveValues)
{
    auto product = makeProduct();

    // With nothing copied, paste does nothing and the clipboard stays invalid.
    product->pasteCopiedPreset();
    EXPECT_FALSE (product->isClipboardValid());

    product->changeCurrentPreset (0);
    product->setPresetName (0, "Hall");
    setValue (*product, 3, 0.3125f);
    product->handleEvent (1007); // "Copy current preset"
    // Copying takes the live values (0.3125, never stored) and appends "_copy" to the name.
    EXPECT_EQ (product->getClipboard().getName(), "Hall_copy");
    EXPECT_EQ (product->getClipboard().getValue (3), 0.3125f);

    product->changeCurrentPreset (10);
    product->handleEvent (1008); // "Paste copied preset"
    // Pasting overwrites the current slot 10 and applies it, which also updates the name
    // parameter.
    EXPECT_EQ (product->getPresetName (10), "Hall_copy");
    EXPECT_EQ (product->getPreset (10)->getValue (3), 0.3125f);
    EXPECT_EQ (valueOf (*product, 3), 0.3125f);
    EXPECT_EQ (product->getParameterManager().getParameter (110001)->getText(), "Hall_copy");
}

TEST_F (PresetBankTest, ClearPresetsGivesOneUnusedGroupOfDefaults)
{
    auto product = makeProduct();
    // Clearing puts all 128 slots in one "Not used" group named "Preset n", holding the default
    // preset's values.
    product->clearPresets();

    ASSERT_EQ (product->getNumGroups(), 1);
    EXPECT_EQ (product->getGroupName (0), "Not used");
    EXPECT_EQ (product->getNumPresetsInGroup (0), 128);
    EXPECT_EQ (product->getPresetName (0), "Preset 0");
    EXPECT_EQ (product->getPresetName (127), "Preset 127");

    for (int i : { 0, 64, 127 })
        for (int id = 0; id < 20; ++id)
            EXPECT_EQ (product->getPreset (i)->getValue (id), product->getDefaultPreset().getValue (id));
}

TEST_F (PresetBankTest, GroupArithmeticWithAnEmptyGroup)
{
    auto product = makeProduct();
    // G0 takes slots 0..2, G1 is empty and G2 takes 3..127, which leaves no "Not used" group.
    loadGroups (*product, { 3, 0, 125 });
    ASSERT_EQ (product->getNumGroups(), 3);

    struct Case
    {
        const char* query;
        int got, expected;
    };

    // Each query runs here when the array is built; the loop only compares the results.
    const Case cases[] = {
        { "first(0)", product->getFirstPresetOfGroup (0), 0 },
        { "first(1)", product->getFirstPresetOfGroup (1), 3 },
        { "last(1)", product->getLastPresetOfGroup (1), 2 },
        { "first(3)", product->getFirstPresetOfGroup (3), -1 },
        { "last(-1)", product->getLastPresetOfGroup (-1), -1 },
        { "index(1,0)", product->getPresetIndex (1, 0), -1 },
        { "index(2,124)", product->getPresetIndex (2, 124), 127 },
        { "index(2,125)", product->getPresetIndex (2, 125), -1 },
        { "index(0,-1)", product->getPresetIndex (0, -1), -1 },
        { "groupOf(2)", product->getGroupOfPreset (2), 0 },
        { "groupOf(3)", product->getGroupOfPreset (3), 2 },
        { "groupOf(128)", product->getGroupOfPreset (128), -1 },
        { "groupOf(-1)", product->getGroupOfPreset (-1), -1 },
        { "count(7)", product->getNumPresetsInGroup (7), 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.got, c.expected) << c.query;

    EXPECT_EQ (product->getPresetNameInGroup (2, 0), "P3");
    // Names out of range come back empty.
    EXPECT_EQ (product->getPresetNameInGroup (5, 0), "");
    EXPECT_EQ (product->getGroupName (5), "");

    product->clearPresets();
    loadGroups (*product, {});
    // An empty bank document still leaves the "Not used" group.
    EXPECT_EQ (product->getNumGroups(), 1);
}

TEST_F (PresetBankTest, GroupsAreInsertedRenamedAndRemovedOnlyWhereAllowed)
{
    auto product = makeProduct();
    // The five listed presets fill G0 and G1, and the other 123 slots end up in a trailing "Not
    // used" group.
    loadGroups (*product, { 2, 3 });
    ASSERT_EQ (product->getNumGroups(), 3); // plus "Not used"

    // Inserting at index 3, after the last group, is refused.
    product->insertNewGroup (3);
    EXPECT_EQ (product->getNumGroups(), 3);

    // The new empty group goes in at index 1, and G1 moves to index 2.
    product->insertNewGroup (1);
    ASSERT_EQ (product->getNumGroups(), 4);
    EXPECT_EQ (product->getGroupName (1), "New Group");
    EXPECT_EQ (product->getNumPresetsInGroup (1), 0);
    EXPECT_EQ (product->getGroupName (2), "G1");

    product->setGroupName (1, "Strings");
    // Naming a group that does not exist has no effect.
    product->setGroupName (9, "Ignored");
    EXPECT_EQ (product->getGroupName (1), "Strings");

    // Only an empty group can be removed: G0 holds presets, the new group at 1 does not.
    EXPECT_FALSE (product->removeEmptyGroup (0));
    EXPECT_TRUE (product->removeEmptyGroup (1));
    EXPECT_EQ (product->getGroupName (1), "G1");
}

TEST_F (PresetBankTest, MovingPresetsKeepsTheCurrentRecordCurrentQuietly)
{
    auto product = makeProduct();
    loadGroups (*product, { 3, 3 });
    product->changeCurrentPreset (1); // "P1"

    CountingListener numberListener;
    product->getParameterManager().getParameter (110000)->addListener (&numberListener);

    // P1 moves to the front of the second group's run.
    product->movePreset (1, 4, 0, 1);
    EXPECT_EQ (presetNames (*product, 6), names ({ "P0", "P2", "P3", "P4", "P1", "P5" }));
    EXPECT_EQ (product->getNumPresetsInGroup (0), 2);
    EXPECT_EQ (product->getNumPresetsInGroup (1), 4);
    EXPECT_EQ (product->getCurrentPreset(), 4);
    EXPECT_EQ (numberListener.calls, 0);

    // Same index: nothing, also between groups.
    product->movePreset (2, 2, 0, 1);
    EXPECT_EQ (product->getNumPresetsInGroup (0), 2);
}

TEST_F (PresetBankTest, MovingRowsToAnotherGroupAppendsThemInOrder)
{
    struct Case
    {
        int toGroup, fromGroup;
        std::vector<int> rows;
        std::vector<juce::String> expected;
        std::vector<int> counts;
    };

    // G0 holds P0..P2 and G1 holds P3..P6. The listed rows are positions in the source group and
    // keep their order when appended to the target: rows 0 and 2 of G1 are P3 and P5.
    const Case cases[] = {
        // From a later group to an earlier one.
        { 0, 1, { 0, 2 }, names ({ "P0", "P1", "P2", "P3", "P5", "P4", "P6" }), { 5, 2 } },
        // From an earlier group to a later one.
        { 1, 0, { 0, 2 }, names ({ "P1", "P3", "P4", "P5", "P6", "P0", "P2" }), { 1, 6 } },
    };

    for (const auto& c : cases)
    {
        auto product = makeProduct();
        loadGroups (*product, { 3, 4 });
        product->changeCurrentPreset (2); // "P2"

        juce::SparseSet<int> rows;
        // Each row is added as a range of length one.
        for (int row : c.rows)
            rows.addRange ({ row, row + 1 });

        product->movePresetsToGroup (c.toGroup, c.fromGroup, rows);
        EXPECT_EQ (presetNames (*product, 7), c.expected);
        EXPECT_EQ (product->getNumPresetsInGroup (0), c.counts[0]);
        EXPECT_EQ (product->getNumPresetsInGroup (1), c.counts[1]);
        // The current preset follows P2 to wherever it moved.
        EXPECT_EQ (product->getPresetName (product->getCurrentPreset()), "P2");
    }

    auto product = makeProduct();
    loadGroups (*product, { 3, 4 });
    // An empty set of rows moves nothing, whether into the same group or from another one.
    product->movePresetsToGroup (0, 0, juce::SparseSet<int>());
    product->movePresetsToGroup (0, 1, juce::SparseSet<int>());
    EXPECT_EQ (product->getNumPresetsInGroup (0), 3);
}

TEST_F (PresetBankTest, MovingAGroupCarriesItsPresets)
{
    struct Case
    {
        int from, to;
        std::vector<juce::String> groupOrder;
        std::vector<juce::String> presetOrder;
    };

    // G0 holds P0 and P1, G1 holds P2..P4 and G2 holds P5. Each group's run of slots moves with
    // it, and the current preset follows P3.
    const Case cases[] = {
        { 0, 1, names ({ "G1", "G0", "G2" }), names ({ "P2", "P3", "P4", "P0", "P1", "P5" }) },
        { 2, 0, names ({ "G2", "G0", "G1" }), names ({ "P5", "P0", "P1", "P2", "P3", "P4" }) },
        { 0, 2, names ({ "G1", "G2", "G0" }), names ({ "P2", "P3", "P4", "P5", "P0", "P1" }) },
    };

    for (const auto& c : cases)
    {
        auto product = makeProduct();
        loadGroups (*product, { 2, 3, 1 });
        product->changeCurrentPreset (3); // "P3"

        product->moveGroup (c.from, c.to);
        std::vector<juce::String> groupOrder;
        for (int g = 0; g < 3; ++g)
            groupOrder.push_back (product->getGroupName (g));

        EXPECT_EQ (groupOrder, c.groupOrder);
        EXPECT_EQ (presetNames (*product, 6), c.presetOrder);
        EXPECT_EQ (product->getPresetName (product->getCurrentPreset()), "P3");
    }
}
