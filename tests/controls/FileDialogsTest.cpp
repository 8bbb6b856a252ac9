// File dialogs: the fake's answers through the common rules (busy, the
// save extension, asking again for an existing target).

#include "FakeFileDialogs.h"
#include "WidgetHarness.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
class FileDialogsTest : public ::testing::Test
{
protected:
    FileDialogsTest()
    {
        folder = juce::File::createTempFile ("halvenor-dialogs");
        folder.createDirectory();
    }
    ~FileDialogsTest() override { folder.deleteRecursively(); }

    widgets::GuiSession session;
    juce::File folder;
    FakeFileDialogs dialogs;
    std::optional<juce::File> result;

    FileDialogs::Callback record()
    {
        return [this] (const juce::File& chosen) { result = chosen; };
    }
};

struct SaveCase
{
    const char* typed; // nullptr: cancelled
    const char* expected; // nullptr: cancelled
};

TEST_F (FileDialogsTest, SaveAddsTheExtensionOnlyWhenMissing)
{
    const SaveCase cases[] = {
        { "bright", "bright.hvprs" },
        { "bright.hvprs", "bright.hvprs" },
        { "bright.HVPRS", "bright.HVPRS" },
        { "bright.txt", "bright.txt.hvprs" },
        { "hall.room", "hall.room.hvprs" },
        { nullptr, nullptr },
    };

    for (const auto& c : cases)
    {
        result.reset();
        if (c.typed != nullptr)
            dialogs.willChoose (folder.getChildFile (c.typed));
        else
            dialogs.willCancel();

        dialogs.save ("Save current settings as preset", folder, "*.hvprs", ".hvprs", record());

        ASSERT_TRUE (result.has_value()) << (c.typed ? c.typed : "cancel");
        EXPECT_EQ (*result, c.expected ? folder.getChildFile (c.expected) : juce::File());
        EXPECT_FALSE (dialogs.isBusy());
    }
}

TEST_F (FileDialogsTest, OpenHandsOverTheChosenFileOrACancel)
{
    dialogs.willChoose (folder.getChildFile ("bank"));
    dialogs.open ("Load preset bank", folder, "*.hvprsb", record());
    ASSERT_TRUE (result.has_value());
    EXPECT_EQ (*result, folder.getChildFile ("bank")); // no extension added when opening

    result.reset();
    dialogs.willCancel();
    dialogs.open ("Load preset bank", folder, "*.hvprsb", record());
    ASSERT_TRUE (result.has_value());
    EXPECT_EQ (*result, juce::File());

    ASSERT_EQ (dialogs.shown.size(), 2);
    EXPECT_EQ (dialogs.shown[0].title, "Load preset bank");
    EXPECT_EQ (dialogs.shown[0].start, folder);
    EXPECT_EQ (dialogs.shown[0].patterns, "*.hvprsb");
    EXPECT_FALSE (dialogs.shown[0].saving);
}

TEST_F (FileDialogsTest, FurtherRequestsAreIgnoredWhileADialogIsOpen)
{
    int calls = 0;
    dialogs.open ("first", folder, "*", [&] (const juce::File&) { ++calls; });
    ASSERT_TRUE (dialogs.isBusy());

    dialogs.willChoose (folder.getChildFile ("other"));
    dialogs.open ("second", folder, "*", [&] (const juce::File&) { calls += 100; });
    dialogs.save ("third", folder, "*", ".x", [&] (const juce::File&) { calls += 100; });
    EXPECT_EQ (dialogs.shown.size(), 1);

    dialogs.complete (folder.getChildFile ("first"));
    EXPECT_EQ (calls, 1);
    EXPECT_FALSE (dialogs.isBusy());
}

TEST_F (FileDialogsTest, AnExistingTargetAfterAddingTheExtensionIsAskedForAgain)
{
    const auto existing = folder.getChildFile ("hall.hvprs");
    ASSERT_TRUE (existing.replaceWithText ("keep me"));

    dialogs.willChoose (folder.getChildFile ("hall"));
    dialogs.willCancel();
    dialogs.save ("Save current settings as preset", folder, "*.hvprs", ".hvprs", record());

    ASSERT_EQ (dialogs.shown.size(), 2);
    EXPECT_EQ (dialogs.shown[1].start, existing);
    ASSERT_TRUE (result.has_value());
    EXPECT_EQ (*result, juce::File());
    EXPECT_EQ (existing.loadFileAsString(), "keep me");

    // Confirmed the second time, the file is handed over.
    result.reset();
    dialogs.willChoose (folder.getChildFile ("hall"));
    dialogs.willChoose (existing);
    dialogs.save ("Save current settings as preset", folder, "*.hvprs", ".hvprs", record());
    ASSERT_TRUE (result.has_value());
    EXPECT_EQ (*result, existing);
}

} // namespace
