// File dialogs: the fake's answers through the common rules (busy, the
// save extension, asking again for an existing target, a failed write
// told and the dialog kept).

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
        // createTempFile only picks an unused name; createDirectory makes it a folder, and the
        // destructor removes it with every file a test wrote into it.
        folder = juce::File::createTempFile ("halvenor-dialogs");
        folder.createDirectory();
    }
    ~FileDialogsTest() override { folder.deleteRecursively(); }

    widgets::GuiSession session;
    juce::File folder;
    FakeFileDialogs dialogs;
    // Empty means no callback or writer ran; holding a default juce::File means an open was
    // cancelled, which a cancelled save never reports.
    std::optional<juce::File> result;

    FileDialogs::Callback record()
    {
        // Captures this, so the callback must not outlive the fixture.
        return [this] (const juce::File& chosen) { result = chosen; };
    }

    /** A save's writer that records the file it is given and writes it. */
    FileDialogs::Writer recordWrite()
    {
        // The file is recorded before the write, so result shows what was handed over even when
        // replaceWithText fails and the writer returns false.
        return [this] (const juce::File& file)
        {
            result = file;
            return file.replaceWithText ("written");
        };
    }
};

struct SaveCase
{
    // A name inside the fixture's folder that the fake answers with.
    const char* typed; // nullptr: cancelled
    const char* expected; // nullptr: cancelled
};

TEST_F (FileDialogsTest, SaveAddsTheExtensionOnlyWhenMissing)
{
    // The extension check ignores case ("bright.HVPRS" is kept), and any other extension still
    // gets ".hvprs" appended, e.g. "bright.txt" becomes "bright.txt.hvprs".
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
        // Reset each round so an earlier case's file cannot pass a later check.
        result.reset();
        if (c.typed != nullptr)
            dialogs.willChoose (folder.getChildFile (c.typed));
        else
            dialogs.willCancel();

        // The third argument is the pattern shown and the fourth the extension appended when
        // missing.
        dialogs.save ("Save current settings as preset", folder, "*.hvprs", ".hvprs", recordWrite());

        // A cancelled save writes nothing.
        ASSERT_EQ (result.has_value(), c.expected != nullptr) << (c.typed ? c.typed : "cancel");
        if (c.expected != nullptr)
            EXPECT_EQ (*result, folder.getChildFile (c.expected));
        // Each save must end the dialog, or the next round's save would be ignored as busy.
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
    // A cancelled open still calls back, with an empty file.
    EXPECT_EQ (*result, juce::File());

    // The fake records every dialog it shows, with its title, start, patterns and whether it
    // saves.
    ASSERT_EQ (dialogs.shown.size(), 2);
    EXPECT_EQ (dialogs.shown[0].title, "Load preset bank");
    EXPECT_EQ (dialogs.shown[0].start, folder);
    EXPECT_EQ (dialogs.shown[0].patterns, "*.hvprsb");
    EXPECT_FALSE (dialogs.shown[0].saving);
}

TEST_F (FileDialogsTest, FurtherRequestsAreIgnoredWhileADialogIsOpen)
{
    int calls = 0;
    // Nothing is queued, so this first dialog stays open and the fake stays busy.
    dialogs.open ("first", folder, "*", [&] (const juce::File&) { ++calls; });
    ASSERT_TRUE (dialogs.isBusy());

    dialogs.willChoose (folder.getChildFile ("other"));
    // These callbacks add 100, so a total of 1 proves that only the first request was ever
    // answered.
    dialogs.open ("second", folder, "*", [&] (const juce::File&) { calls += 100; });
    dialogs.save ("third", folder, "*", ".x", [&] (const juce::File&) { calls += 100; return true; });
    EXPECT_EQ (dialogs.shown.size(), 1);

    // complete answers the dialog still pending with the given file.
    dialogs.complete (folder.getChildFile ("first"));
    EXPECT_EQ (calls, 1);
    EXPECT_FALSE (dialogs.isBusy());
}

TEST_F (FileDialogsTest, AnExistingTargetAfterAddingTheExtensionIsAskedForAgain)
{
    // The target the typed "hall" reaches once ".hvprs" is added.
    const auto existing = folder.getChildFile ("hall.hvprs");
    ASSERT_TRUE (existing.replaceWithText ("keep me"));

    dialogs.willChoose (folder.getChildFile ("hall"));
    // Two answers are queued: "hall" for the first dialog, then a cancel for the second dialog
    // that asks again.
    dialogs.willCancel();
    dialogs.save ("Save current settings as preset", folder, "*.hvprs", ".hvprs", recordWrite());

    ASSERT_EQ (dialogs.shown.size(), 2);
    // The dialog that asks again starts on the file that exists.
    EXPECT_EQ (dialogs.shown[1].start, existing);
    EXPECT_FALSE (result.has_value());
    // Unchanged text shows that the writer never ran.
    EXPECT_EQ (existing.loadFileAsString(), "keep me");

    // Confirmed the second time, the file is handed over.
    result.reset();
    dialogs.willChoose (folder.getChildFile ("hall"));
    // Choosing the existing file in the second dialog confirms the overwrite.
    dialogs.willChoose (existing);
    dialogs.save ("Save current settings as preset", folder, "*.hvprs", ".hvprs", recordWrite());
    ASSERT_TRUE (result.has_value());
    EXPECT_EQ (*result, existing);
    EXPECT_EQ (existing.loadFileAsString(), "written");
}

TEST_F (FileDialogsTest, AWriteThatFailsIsToldAndTheDialogStaysForAnotherChoice)
{
    struct Case
    {
        const char* chosen;
        const char* told; // in the message
    };
    // "nofolder" does not exist; "readonly" exists, but the writer below refuses anything inside
    // it, so both writes fail for different reasons.
    const Case cases[] = {
        { "nofolder/Slash", "There's no folder called: " },
        { "readonly/Slash", "could not be written" },
    };
    const auto readOnly = folder.getChildFile ("readonly");
    ASSERT_TRUE (readOnly.createDirectory());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chosen);
        // Removed so the file written in the previous round cannot satisfy the final check.
        folder.getChildFile ("Slash.hvprs").deleteFile();
        dialogs.messages.clear();
        int writes = 0;
        // A writer as the editor's: false when nothing was written.
        const auto write = [&] (const juce::File& file)
        {
            ++writes;
            // False for every file inside readOnly; otherwise it is whatever replaceWithText
            // reports.
            return file.getParentDirectory() != readOnly && file.replaceWithText ("written");
        };
        // The typed name has no extension; the message must name "Slash.hvprs", so the extension
        // is added before the write.
        dialogs.willChoose (folder.getChildFile (c.chosen));
        dialogs.save ("Save current settings as preset", folder, "*.hvprs", ".hvprs", write);

        // Told, and still open: no second dialog, nothing else written.
        ASSERT_EQ (dialogs.messages.size(), 1);
        EXPECT_TRUE (dialogs.messages[0].contains (c.told)) << dialogs.messages[0];
        EXPECT_TRUE (dialogs.messages[0].contains ("Slash.hvprs")) << dialogs.messages[0];
        EXPECT_TRUE (dialogs.isBusy());
        // The writer ran once even for the missing folder, so the message follows a failed write.
        EXPECT_EQ (writes, 1);

        // The next choice in the same dialog is written.
        dialogs.complete (folder.getChildFile ("Slash"));
        EXPECT_EQ (writes, 2);
        EXPECT_EQ (folder.getChildFile ("Slash.hvprs").loadFileAsString(), "written");
        EXPECT_FALSE (dialogs.isBusy());
        // The failed attempt created no folder.
        EXPECT_FALSE (folder.getChildFile ("nofolder").exists());
    }
}

} // namespace
