// The preset browser window over the factory bank (groups "Dry/Wet" 23,
// "Wet" 24, "Not used" 81): layout, following the current preset, group
// buttons, moves by drag and drop, renaming, a bank replaced underneath, and
// the file buttons through the fake dialogs.

#include "PresetBrowserTestSupport.h"

#include "TextButtonEx.h"

namespace
{
class PresetBrowserTest : public PresetBrowserFixture
{
};

TEST_F (PresetBrowserTest, LaysOutButtonsRowsAndBrowserInTheContentArea)
{
    open();
    const auto area = window->getContentArea();
    auto& column = window->getButtonColumn();
    auto& bottom = window->getBottomRow();

    EXPECT_EQ (window->getTitle(), "Preset Browser");
    EXPECT_EQ (column.getPosition(), area.getPosition());
    // The button column is six rows of 27 pixels high.
    EXPECT_EQ (column.getHeight(), 6 * 27);
    EXPECT_EQ (bottom.getRight(), area.getRight());
    EXPECT_EQ (bottom.getBottom(), area.getBottom());
    // The browser takes the rest of the content area: right of the button column plus a 5-pixel
    // gap, and above the bottom row.
    EXPECT_EQ (browser().getBounds(), area.withTrimmedLeft (column.getWidth() + 5).withTrimmedBottom (bottom.getHeight()));

    ASSERT_EQ (browser().getNumColumns(), 2);
    EXPECT_EQ (groups().getWidth(), 241);
    EXPECT_EQ (presets().getWidth(), 350);
    // The preset column starts exactly where the 241-pixel group column ends.
    EXPECT_EQ (presets().getX(), 241);

    struct ButtonCase
    {
        juce::Button* button;
        const char* name;
        const char* tooltip;
    };
    const ButtonCase buttons[] = {
        { &window->getAddGroupButton(), "Add Group", "Add group" },
        { &window->getRemoveGroupButton(), "Rem Group", "Remove empty group" },
        { &window->getCopyButton(), "Copy", "Copy current preset" },
        { &window->getPasteButton(), "Paste", "Paste copied preset" },
        { &window->getPreviousButton(), "Up", "Select previous preset" },
        { &window->getNextButton(), "Down", "Select next preset" },
        { &window->getLoadPresetButton(), "Load", "Load preset" },
        { &window->getSavePresetButton(), "Save", "Save current preset" },
        { &window->getLoadBankButton(), "Load", "Load preset bank" },
        { &window->getSaveBankButton(), "Save", "Save current preset bank" },
    };
    for (const auto& b : buttons)
    {
        EXPECT_EQ (b.button->getTooltip(), b.tooltip);
        // Image buttons carry their label as the component name and sit in the button column; the
        // others show their label as text and sit in the bottom row.
        if (dynamic_cast<juce::ImageButton*> (b.button) != nullptr)
        {
            EXPECT_EQ (b.button->getName(), b.name);
            EXPECT_EQ (b.button->getWidth(), 27);
            EXPECT_EQ (b.button->getParentComponent(), &column);
        }
        else
        {
            EXPECT_EQ (b.button->getButtonText(), b.name);
            EXPECT_EQ (b.button->getParentComponent(), &bottom);
        }
    }

    // The bottom row: "Preset", Load, Save, "Bank", Load, Save; labels as wide as their text + 20.
    ASSERT_EQ (bottom.getNumChildComponents(), 6);
    // Children 0 and 3 of the bottom row are the two labels in front of each Load/Save pair.
    for (const int index : { 0, 3 })
    {
        auto* label = dynamic_cast<juce::Label*> (bottom.getChildComponent (index));
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getWidth(), label->getFont().getStringWidth (label->getText()) + 20);
        EXPECT_EQ (label->getHeight(), 20);
        EXPECT_EQ (label->getJustificationType(), juce::Justification::centredRight);
    }
    EXPECT_EQ (dynamic_cast<juce::Label*> (bottom.getChildComponent (0))->getText(), "Preset");
    EXPECT_EQ (dynamic_cast<juce::Label*> (bottom.getChildComponent (3))->getText(), "Bank");
    EXPECT_TRUE (window->shouldDimBackground());
}

TEST_F (PresetBrowserTest, ShowsNothingUntilTheCurrentPresetIsAnnouncedThenFollowsIt)
{
    // The window is built without open(), so no current preset has been announced to it yet, and
    // it shows no columns.
    product = makeProduct();
    window = std::make_unique<OldStylePresetBrowserWindow> (product.get());
    window->setBounds (0, 0, windowWidth, windowHeight);
    EXPECT_EQ (browser().getNumColumns(), 0);

    struct Case
    {
        int preset, group, row;
    };
    // With groups of 23, 24 and 81, preset 30 is group 1, row 30 - 23 = 7; preset 100 is group 2,
    // row 100 - 47 = 53; preset 23 is the first row of group 1.
    for (const auto& c : { Case { 30, 1, 7 }, Case { 3, 0, 3 }, Case { 100, 2, 53 }, Case { 23, 1, 0 } })
    {
        product->changeCurrentPreset (c.preset);
        announceCurrentPreset();
        ASSERT_EQ (browser().getNumColumns(), 2);
        EXPECT_EQ (selectedRow (groups()), c.group) << c.preset;
        EXPECT_EQ (presets().getGroup(), c.group);
        EXPECT_EQ (selectedRow (presets()), c.row);
        EXPECT_EQ (product->getCurrentPreset(), c.preset);
    }
}

TEST_F (PresetBrowserTest, ClickingAPresetAppliesItAndTheSelectionComesBack)
{
    open();
    // The listener counts how often the current preset number parameter changes, that is, how
    // often a preset is applied.
    CountingListener applied;
    product->getParameterManager().getParameter (BasePluginOldStyle::currentPresetNumberIndex)->addListener (&applied);

    presets().selectRow (5);
    EXPECT_EQ (product->getCurrentPreset(), 5);
    EXPECT_EQ (applied.calls, 1);
    // The announcement reselects row 5 in the column without applying the preset a second time.
    announceCurrentPreset();
    EXPECT_EQ (selectedRow (presets()), 5);
    EXPECT_EQ (applied.calls, 1);

    // Selecting the current preset again changes nothing.
    presets().selectRow (-1);
    presets().selectRow (5);
    EXPECT_EQ (applied.calls, 1);

    // The next button steps; the group changes with the preset.
    product->changeCurrentPreset (22);
    window->getNextButton().triggerClick();
    widgets::pumpMessages();
    announceCurrentPreset();
    EXPECT_EQ (product->getCurrentPreset(), 23);
    EXPECT_EQ (selectedRow (groups()), 1);
    EXPECT_EQ (selectedRow (presets()), 0);
    // The listener lives on this test's stack, so it is removed before the test returns.
    product->getParameterManager().getParameter (BasePluginOldStyle::currentPresetNumberIndex)->removeListener (&applied);
}

TEST_F (PresetBrowserTest, AddingAndRemovingGroups)
{
    open();
    groups().selectRow (1);
    EXPECT_TRUE (window->getAddGroupButton().isEnabled());
    // "Wet" holds 24 presets, so removing it is disabled.
    EXPECT_FALSE (window->getRemoveGroupButton().isEnabled());

    // The new group is inserted at the selected row's position, pushing "Wet" down, and becomes
    // selected; it is empty, so the preset column is empty and removal becomes possible.
    window->buttonClicked (&window->getAddGroupButton());
    EXPECT_EQ (groupNames(), (std::vector<juce::String> { "Dry/Wet", "New Group", "Wet", "Not used" }));
    EXPECT_EQ (selectedRow (groups()), 1);
    EXPECT_EQ (presets().getNumItems(), 0);
    EXPECT_TRUE (window->getRemoveGroupButton().isEnabled());
    EXPECT_EQ (shownGroupNames(), groupNames());

    // A group holding presets stays, even when asked directly.
    groups().selectRow (2);
    EXPECT_FALSE (window->getRemoveGroupButton().isEnabled());
    // Calling buttonClicked directly goes around the disabled button, and the bank still refuses
    // to remove a group that holds presets.
    window->buttonClicked (&window->getRemoveGroupButton());
    EXPECT_EQ (product->getNumGroups(), 4);

    groups().selectRow (1);
    window->buttonClicked (&window->getRemoveGroupButton());
    EXPECT_EQ (groupNames(), (std::vector<juce::String> { "Dry/Wet", "Wet", "Not used" }));
    EXPECT_EQ (shownGroupNames(), groupNames());
    // After the empty group goes, "Wet" is back at index 1 with all 24 of its presets.
    EXPECT_EQ (product->getNumPresetsInGroup (1), 24);
}

TEST_F (PresetBrowserTest, ABankWithoutGroupsCanBeGivenOne)
{
    // open (false) gives a bank with no groups at all.
    open (false);
    ASSERT_EQ (product->getNumGroups(), 0);
    EXPECT_EQ (groups().getNumItems(), 0);
    EXPECT_TRUE (window->getAddGroupButton().isEnabled());
    EXPECT_FALSE (window->getRemoveGroupButton().isEnabled());

    // In a bank without groups, the first added group collects all 128 presets, and the current
    // preset is selected in it.
    window->buttonClicked (&window->getAddGroupButton());
    ASSERT_EQ (product->getNumGroups(), 1);
    EXPECT_EQ (product->getGroupName (0), "New Group");
    EXPECT_EQ (product->getNumPresetsInGroup (0), 128);
    EXPECT_EQ (selectedRow (groups()), 0);
    EXPECT_EQ (presets().getNumItems(), 128);
    EXPECT_EQ (selectedRow (presets()), product->getCurrentPreset());

    // Every preset has a group now: a second click adds nothing at the end.
    EXPECT_FALSE (product->addGroupForUngroupedPresets());
}

//==============================================================================
struct MoveCase
{
    const char* what;
    int sourceGroup, sourceRow;
    // sourceRow and targetRow count within their groups; yInRow is the pixel offset inside the
    // target row.
    int targetGroup, targetRow, yInRow; // yInRow < 10: before, else after
    std::vector<int> expectedCounts;
    int expectedGroup, expectedRow; // where the dragged preset is and the selected row
};

TEST_F (PresetBrowserTest, MovingOnePresetBeforeOrAfterAnother)
{
    // Rows are counted after the dragged preset leaves its place. Row 1 dropped before row 4 lands
    // at row 3, and after row 4 at row 4. Row 5 of group 0 dropped before row 3 of group 1 gives
    // counts 22 and 25 and lands at row 3.
    const MoveCase cases[] = {
        { "fourth before second", 0, 3, 0, 1, 2, { 23, 24, 81 }, 0, 1 },
        { "second before fifth", 0, 1, 0, 4, 2, { 23, 24, 81 }, 0, 3 },
        { "second after fifth", 0, 1, 0, 4, 17, { 23, 24, 81 }, 0, 4 },
        { "fifth after second", 0, 4, 0, 1, 17, { 23, 24, 81 }, 0, 2 },
        { "onto its own place", 0, 2, 0, 3, 2, { 23, 24, 81 }, 0, 2 },
        { "after the one above it", 0, 2, 0, 1, 17, { 23, 24, 81 }, 0, 2 },
        { "into a later group", 0, 5, 1, 3, 2, { 22, 25, 81 }, 1, 3 },
        { "after one of a later group", 0, 5, 1, 3, 17, { 22, 25, 81 }, 1, 4 },
        { "into an earlier group", 2, 10, 0, 3, 17, { 24, 24, 80 }, 0, 4 },
        { "last before the next group's first", 0, 22, 1, 0, 2, { 22, 25, 81 }, 1, 0 },
        { "first after the previous group's last", 1, 0, 0, 22, 17, { 24, 23, 81 }, 0, 23 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        open();
        // The record pointer is kept so the checks follow the preset itself and not an index that
        // the move shifts.
        const auto* dragged = product->getPreset (product->getPresetIndex (c.sourceGroup, c.sourceRow));

        browser().selectPreset (c.sourceGroup, c.sourceRow);
        // Selecting the source row makes the dragged preset current before the drop.
        ASSERT_EQ (product->getPreset (product->getCurrentPreset()), dragged);

        if (c.sourceGroup == c.targetGroup)
        {
            drop (presets(), presets(), inRow (presets(), c.targetRow, c.yInRow));
        }
        else
        {
            // The source column set aside, as a running drag keeps it while another group opens.
            Browser::PresetListColumn source (&browser(), product.get(), c.sourceGroup);
            source.setSize (350, 200);
            source.refresh();
            source.selectRow (c.sourceRow);
            // A row of -1 opens the target group's column with no row selected.
            browser().selectPreset (c.targetGroup, -1);
            ASSERT_EQ (presets().getGroup(), c.targetGroup);
            // The drop comes from the set-aside column into the freshly opened target column.
            drop (source, presets(), inRow (presets(), c.targetRow, c.yInRow));
        }

        std::vector<int> counts;
        for (int g = 0; g < product->getNumGroups(); ++g)
            counts.push_back (product->getNumPresetsInGroup (g));
        EXPECT_EQ (counts, c.expectedCounts);
        EXPECT_EQ (product->getPreset (product->getPresetIndex (c.expectedGroup, c.expectedRow)), dragged);
        EXPECT_EQ (selectedRow (presets()), c.expectedRow);
        // The selected row is the dragged preset, now current and applied.
        EXPECT_EQ (product->getPreset (product->getCurrentPreset()), dragged);
    }
}

TEST_F (PresetBrowserTest, SeveralPresetsDropOnTheColumnOrOntoAGroup)
{
    open();
    // Rows 4 and 6 are added to the selected row 2, giving three selected rows.
    const auto selectSeveral = [] (ColumnBrowser::ListColumn& column)
    {
        column.selectRow (2);
        column.getList().selectRow (4, false, false);
        column.getList().selectRow (6, false, false);
        ASSERT_EQ (column.getSelectedRows().size(), 3);
    };
    // Preset 4 is one of the selected rows, so its record is used to follow where they land.
    const auto* fifth = product->getPreset (4);

    // Several rows over a preset column land on the column: the end of its group,
    // which for their own group changes nothing.
    browser().selectPreset (0, 0);
    selectSeveral (presets());
    // Several rows over a preset column drop on the column itself, that is, at the end of the
    // group; for their own group nothing moves.
    EXPECT_EQ (drop (presets(), presets(), inRow (presets(), 1, 2)), ColumnBrowser::ListColumn::dropOnColumn);
    EXPECT_EQ (product->getNumPresetsInGroup (0), 23);
    EXPECT_EQ (product->getPreset (4), fifth);
    // The column's drop mode is back to noDrop once the drop is over.
    EXPECT_EQ (presets().getDropMode(), ColumnBrowser::ListColumn::noDrop);

    // Onto group "Wet": appended there in order; hovering opened its column.
    Browser::PresetListColumn source (&browser(), product.get(), 0);
    source.setSize (350, 200);
    source.refresh();
    selectSeveral (source);
    // Rows 2, 4 and 6 of group 0 are appended to group 1 in order: 23 - 3 = 20 and 24 + 3 = 27,
    // and preset 4, the second of the three, lands at row 24 + 1 = 25.
    EXPECT_EQ (drop (source, groups(), inRow (groups(), 1, 10)), ColumnBrowser::ListColumn::dropOntoItem);
    EXPECT_EQ (product->getNumPresetsInGroup (0), 20);
    EXPECT_EQ (product->getNumPresetsInGroup (1), 27);
    EXPECT_EQ (product->getPreset (product->getPresetIndex (1, 25)), fifth);
    EXPECT_EQ (presets().getGroup(), 1);
    EXPECT_EQ (presets().getNumItems(), 27);
    EXPECT_EQ (selectedRow (groups()), 1);
    // The current preset (the last one selected) went along and stays selected.
    EXPECT_EQ (selectedRow (presets()), 26);

    // Over the group column presets always drop onto a group, never below the last.
    EXPECT_EQ (drop (source, groups(), inRow (groups(), 2, 1)), ColumnBrowser::ListColumn::dropOntoItem);
    EXPECT_EQ (drop (source, groups(), inRow (groups(), 5, 10)), ColumnBrowser::ListColumn::noDrop);
}

TEST_F (PresetBrowserTest, GroupsAreReorderedByDragging)
{
    struct Case
    {
        int from, to, yInRow;
        std::vector<juce::String> expected;
        int selected;
    };
    // A drop with y 2 goes before the target group and one with y 17 after it; the selection
    // follows the dragged group to its new index.
    const Case cases[] = {
        { 0, 2, 2, { "Wet", "Dry/Wet", "Not used" }, 1 },
        { 0, 2, 17, { "Wet", "Not used", "Dry/Wet" }, 2 },
        { 2, 0, 2, { "Not used", "Dry/Wet", "Wet" }, 0 },
        { 2, 0, 17, { "Dry/Wet", "Not used", "Wet" }, 1 },
        { 1, 1, 2, { "Dry/Wet", "Wet", "Not used" }, 1 },
    };

    for (const auto& c : cases)
    {
        open();
        // Preset 5 belongs to group 0, so in most cases the current preset's group is the one that
        // moves.
        product->changeCurrentPreset (5);
        announceCurrentPreset();
        const auto* current = product->getPreset (5);
        groups().selectRow (c.from);
        drop (groups(), groups(), inRow (groups(), c.to, c.yInRow));

        EXPECT_EQ (groupNames(), c.expected) << c.from << " " << c.to << " " << c.yInRow;
        EXPECT_EQ (selectedRow (groups()), c.selected);
        EXPECT_EQ (shownGroupNames(), groupNames());
        // The current preset's record stays current wherever its group went.
        EXPECT_EQ (product->getPreset (product->getCurrentPreset()), current);
    }
}

TEST_F (PresetBrowserTest, RenamingInPlaceRenamesGroupsAndPresets)
{
    open();
    // Preset 25 is row 2 of group 1, so renaming that row of the preset column renames the current
    // preset and its name parameter.
    product->changeCurrentPreset (25);
    announceCurrentPreset();

    presets().itemRenamed (2, "Cathedral");
    groups().itemRenamed (1, "Halls");
    EXPECT_EQ (product->getPresetName (25), "Cathedral");
    EXPECT_EQ (product->getGroupName (1), "Halls");
    EXPECT_EQ (product->getParameterManager().getParameter (BasePluginOldStyle::currentPresetNameIndex)->getText(),
               "Cathedral");

    // The name parameter refreshes both columns.
    widgets::pumpMessages();
    auto* item = dynamic_cast<ColumnBrowser::ListColumn::ItemComponent*> (presets().getList().getComponentForRowNumber (2));
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->getLabel().getText(), "Cathedral");
    EXPECT_EQ (shownGroupNames()[1], "Halls");

    // A preset column of a group that no longer exists renames nothing.
    Browser::PresetListColumn stale (&browser(), product.get(), 9);
    const BankSnapshot before (*product);
    stale.itemRenamed (0, "Lost");
    EXPECT_EQ (BankSnapshot (*product), before);
}

TEST_F (PresetBrowserTest, AHostChunkLoadedUnderneathIsShown)
{
    open();
    juce::MemoryBlock chunk;
    product->getStateInformation (chunk);

    // Changed behind the browser's back, then the host puts the old bank back:
    // the current preset's number and name stay the same.
    product->moveGroup (1, 2);
    product->setGroupName (0, "Renamed");
    browser().refreshColumns();
    EXPECT_EQ (shownGroupNames(), (std::vector<juce::String> { "Renamed", "Not used", "Wet" }));

    // Restoring the chunk puts the original order and names back, and the pumped messages let the
    // browser show them and follow the restored current preset.
    product->setStateInformation (chunk.getData(), (int) chunk.getSize());
    widgets::pumpMessages();
    EXPECT_EQ (shownGroupNames(), (std::vector<juce::String> { "Dry/Wet", "Wet", "Not used" }));
    EXPECT_EQ (selectedRow (groups()), 0);
    EXPECT_EQ (selectedRow (presets()), 0);

    // A chunk whose current preset lies in another group moves the selection there.
    product->changeCurrentPreset (40);
    product->getStateInformation (chunk);
    product->changeCurrentPreset (1);
    announceCurrentPreset();
    product->setStateInformation (chunk.getData(), (int) chunk.getSize());
    widgets::pumpMessages();
    EXPECT_EQ (selectedRow (groups()), 1);
    EXPECT_EQ (presets().getGroup(), 1);
    EXPECT_EQ (selectedRow (presets()), 17);
}

//==============================================================================
TEST_F (PresetBrowserTest, FileButtonsGoThroughTheDialogs)
{
    open();
    const auto directory = folder.getChildFile ("files");
    directory.createDirectory();
    // The recently used directory is where the fake dialog is expected to start.
    product->setRecentlyUsedDirectory (directory.getFullPathName());

    // Save the current preset under a name without extension: the extension is added.
    product->changeCurrentPreset (3);
    // The fake dialog returns a name without an extension, and the saved file gets ".hvprs" added.
    dialogs.willChoose (directory.getChildFile ("mine"));
    window->getSavePresetButton().triggerClick();
    widgets::pumpMessages();
    ASSERT_EQ (dialogs.shown.size(), 1);
    EXPECT_EQ (dialogs.shown[0].title, "Save current settings as preset");
    EXPECT_EQ (dialogs.shown[0].start, directory);
    EXPECT_EQ (dialogs.shown[0].patterns, "*.hvprs");
    EXPECT_TRUE (directory.getChildFile ("mine.hvprs").existsAsFile());

    // Load it into another preset.
    product->changeCurrentPreset (60);
    dialogs.willChoose (directory.getChildFile ("mine.hvprs"));
    window->getLoadPresetButton().triggerClick();
    widgets::pumpMessages();
    EXPECT_EQ (dialogs.shown[1].title, "Load single preset");
    // Loading goes into the current preset, 60, which then carries preset 3's name.
    EXPECT_EQ (product->getPresetName (60), product->getPresetName (3));

    // The bank: saved with its extension, loaded back.
    dialogs.willChoose (directory.getChildFile ("all.hvprsb"));
    window->getSaveBankButton().triggerClick();
    widgets::pumpMessages();
    EXPECT_EQ (dialogs.shown[2].title, "Save preset bank");
    EXPECT_TRUE (directory.getChildFile ("all.hvprsb").existsAsFile());
    // The group is renamed after saving, so loading the bank back shows "Dry/Wet" restored from
    // the file.
    product->setGroupName (0, "Changed");
    dialogs.willChoose (directory.getChildFile ("all.hvprsb"));
    window->getLoadBankButton().triggerClick();
    widgets::pumpMessages();
    EXPECT_EQ (dialogs.shown[3].title, "Load preset bank");
    EXPECT_EQ (dialogs.shown[3].patterns, "*.hvprsb");
    EXPECT_EQ (product->getGroupName (0), "Dry/Wet");

    // Cancelled dialogs change nothing; a click while a dialog is open is ignored.
    const BankSnapshot before (*product);
    for (auto* button : std::initializer_list<juce::Button*> { &window->getLoadPresetButton(), &window->getSavePresetButton(),
                                                                &window->getLoadBankButton(), &window->getSaveBankButton() })
    {
        dialogs.willCancel();
        button->triggerClick();
        widgets::pumpMessages();
    }
    EXPECT_EQ (BankSnapshot (*product), before);
    // The four cancelled dialogs bring the count from 4 to 8.
    EXPECT_EQ (dialogs.shown.size(), 8);

    window->getLoadBankButton().triggerClick();
    widgets::pumpMessages();
    window->getSaveBankButton().triggerClick();
    widgets::pumpMessages();
    // Only one more dialog appears: the save click comes while the load dialog is still open and
    // is ignored.
    EXPECT_EQ (dialogs.shown.size(), 9);
    // Completing the open dialog with an empty choice closes it without touching the bank.
    dialogs.complete ({});
    EXPECT_FALSE (dialogs.isBusy());
    EXPECT_EQ (BankSnapshot (*product), before);
}

TEST_F (PresetBrowserTest, SavePresetWritesTheSettingsHeardNotTheStoredPreset)
{
    open();
    // In on-demand storing, changed parameters are heard without being written into the stored
    // preset.
    ASSERT_EQ (product->storingMode.load(), (int) BasePluginOldStyle::onDemandStoring);
    product->changeCurrentPreset (3);
    const BankSnapshot bank (*product);
    // Parameters 18 and 19 are changed live, so the heard values differ from what preset 3 stores.
    setValue (*product, 18, 0.125f); // FX, far from the stored value
    setValue (*product, 19, 0.75f);  // Output Volume

    const auto file = folder.getChildFile ("heard.hvprs");
    dialogs.willChoose (file);
    window->getSavePresetButton().triggerClick();
    widgets::pumpMessages();

    const auto saved = juce::parseXML (file);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("name"), product->getPresetName (3));
    std::vector<float> values;
    for (auto* param : saved->getChildWithTagNameIterator ("param"))
        values.push_back ((float) param->getDoubleAttribute ("value"));
    // One "param" element per parameter, 20 in all, indexed as the parameters are.
    ASSERT_EQ (values.size(), 20u);
    EXPECT_EQ (values[18], 0.125f);
    EXPECT_EQ (values[19], 0.75f);
    // The save wrote the live values without storing them into the bank.
    EXPECT_EQ (BankSnapshot (*product), bank) << "the bank keeps its stored values";
}

TEST_F (PresetBrowserTest, CopyPasteAndPreviousButtons)
{
    open();
    product->changeCurrentPreset (10);
    window->getCopyButton().triggerClick();
    widgets::pumpMessages();
    product->changeCurrentPreset (11);
    window->getPasteButton().triggerClick();
    widgets::pumpMessages();
    // Pasting into preset 11 gives it preset 10's name with "_copy" appended.
    EXPECT_EQ (product->getPresetName (11), product->getPresetName (10) + "_copy");

    // Previous steps back from 11 to 10.
    window->getPreviousButton().triggerClick();
    widgets::pumpMessages();
    EXPECT_EQ (product->getCurrentPreset(), 10);
}
} // namespace
