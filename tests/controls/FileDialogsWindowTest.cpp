// The toolkit's own file dialog (what a machine without zenity or kdialog
// shows), inside a real editor window on a private Xvfb server: it opens as
// a child of the editor with the editor's look and feel, without a modal
// loop and without the toolkit's modal state (one per process, shared by
// every instance's editor), its list shows the folder's files, and its
// buttons answer the callback. Needs the xvfb package.

#include "FileDialogs.h"
#include "FindDescendant.h"
#include "WidgetHarness.h"
#include "WaitFor.h"
#include "XvfbSession.h"

#include "DefaultLookAndFeel.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
/** The dialogs' parent: an editor of its own on the desktop, with the
    product's look and feel. */
struct DesktopEditor
{
    explicit DesktopEditor (juce::Rectangle<int> bounds)
    {
        editor.setLookAndFeel (&lookAndFeel);
        editor.setBounds (bounds);
        editor.addToDesktop (0);
        editor.setVisible (true);
        widgets::pumpMessages();
    }

    ~DesktopEditor()
    {
        editor.removeFromDesktop();
        editor.setLookAndFeel (nullptr);
        widgets::pumpMessages();
    }

    DefaultLookAndFeel lookAndFeel;
    juce::Component editor;
};

/** The message loop, a little at a time, while a test waits. */
void pumping()
{
    widgets::pumpMessages();
    juce::Thread::sleep (10);
}

juce::FileChooserDialogBox* findDialogBox (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (child))
            return box;
    return nullptr;
}

struct OwnDialogCase
{
    bool saving;
    bool cancel;
};

TEST (FileDialogsWindowTest, TheToolkitsOwnDialogOpensInsideItsParentAndAnswers)
{
    xvfb::Session server;
    if (! server.isRunning())
        GTEST_SKIP() << server.getProblem();
    juce::ScopedJuceInitialiser_GUI gui;

    auto folder = juce::File::createTempFile ("halvenor-dialogs");
    folder.createDirectory();
    std::optional<juce::File> result;
    auto record = [&] { return [&] (const juce::File& chosen) { result = chosen; }; };

    DesktopEditor window ({ 100, 100, 720, 560 });
    auto& editor = window.editor;

    for (const auto& c : { OwnDialogCase { false, true }, OwnDialogCase { false, false },
                           OwnDialogCase { true, true }, OwnDialogCase { true, false } })
    {
        SCOPED_TRACE (juce::String (c.saving ? "save" : "open") + (c.cancel ? " cancelled" : " chosen"));
        SystemFileDialogs systemDialogs (&editor, false);
        const auto existing = folder.getChildFile ("present.hvprs");
        existing.replaceWithText ("x");
        result.reset();

        if (c.saving)
            systemDialogs.save ("Save preset bank", folder.getChildFile ("new"), "*.hvprs", ".hvprs",
                                [&] (const juce::File& file)
                                {
                                    result = file;
                                    return true;
                                });
        else
            systemDialogs.open ("Load single preset", existing, "*.hvprs", record());

        auto* box = findDialogBox (editor);
        ASSERT_NE (box, nullptr);
        EXPECT_TRUE (box->isVisible());
        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
        // The rest of the editor takes no clicks while the dialog is open.
        const auto beside = editor.getLocalBounds().getTopLeft() + juce::Point<int> (2, 2);
        ASSERT_FALSE (box->getBounds().contains (beside));
        auto* under = editor.getComponentAt (beside);
        EXPECT_TRUE (under != nullptr && under != &editor && ! box->isParentOf (under)) << "the editor itself takes the click";
        EXPECT_EQ (&box->getLookAndFeel(), &window.lookAndFeel);
        EXPECT_TRUE (editor.getLocalBounds().contains (box->getBounds()));
        EXPECT_TRUE (systemDialogs.isBusy());

        // The folder's files show in the toolkit's list (the rows are drawn
        // by the look and feel), found and painted in the editor's window.
        auto* list = findDescendant<juce::FileListComponent> (*box);
        ASSERT_NE (list, nullptr);
        const auto hasPresetRow = [&]
        {
            // The first row's name area against the same area two rows down,
            // where the list is empty.
            const auto picture = editor.createComponentSnapshot (editor.getLocalArea (list, list->getLocalBounds()));
            const int rowHeight = list->getRowHeight();
            int text = 0;
            for (int y = 2; y < rowHeight - 2; ++y)
                for (int x = 32; x < 182; ++x)
                    text += picture.getPixelAt (x, y) != picture.getPixelAt (x, y + 2 * rowHeight) ? 1 : 0;
            return text > 20;
        };
        EXPECT_TRUE (waitfor::untilTrue ("the row of present.hvprs to be drawn", hasPresetRow,
                                         [] { return "no text in the first row"; }, pumping));

        const auto buttonText = c.cancel ? juce::String ("Cancel") : juce::String (c.saving ? "Save" : "Open");
        auto* button = findDescendant<juce::TextButton> (
            *box, [&] (juce::TextButton& b) { return b.getButtonText() == buttonText; });
        ASSERT_NE (button, nullptr);
        button->triggerClick();
        ASSERT_TRUE (waitfor::untilTrue (
            "the dialog to answer " + buttonText.toStdString(), [&] { return ! systemDialogs.isBusy(); },
            [] { return "still open"; }, pumping));
        if (c.cancel && c.saving)
            EXPECT_FALSE (result.has_value()) << "a cancelled save wrote";
        else if (c.cancel)
            EXPECT_EQ (result, juce::File());
        else
            EXPECT_EQ (result, c.saving ? folder.getChildFile ("new.hvprs") : existing);
        EXPECT_EQ (findDialogBox (editor), nullptr);
    }

    folder.deleteRecursively();
}
} // namespace

namespace
{
bool isDark (juce::Colour colour) { return colour.getPerceivedBrightness() < 0.4f; }

TEST (FileDialogsWindowTest, TheOverwriteQuestionShowsTheWholeNameAndItsIconInsideTheDialog)
{
    xvfb::Session server;
    if (! server.isRunning())
        GTEST_SKIP() << server.getProblem();
    juce::ScopedJuceInitialiser_GUI gui;

    auto root = juce::File::createTempFile ("halvenor-dialogs");
    const auto folder = root.getChildFile ("a rather long folder name for presets")
                            .getChildFile ("and_another_folder_without_spaces_of_mine")
                            .getChildFile ("home");
    ASSERT_TRUE (folder.createDirectory());
    const juce::String names[] = { "Typed One.hvprs", "AVeryLongPresetNameWithoutAnySpaceThatRunsOnAndOnAndOn.hvprs" };

    DesktopEditor window ({ 100, 100, 720, 532 });
    auto& editor = window.editor;

    for (const auto& name : names)
    {
        SCOPED_TRACE (name);
        const auto existing = folder.getChildFile (name);
        ASSERT_TRUE (existing.replaceWithText ("keep"));
        SystemFileDialogs dialogs (&editor, false);
        dialogs.save ("Save current settings as preset", existing.withFileExtension ({}), "*.hvprs", ".hvprs",
                      [] (const juce::File&) { return true; });
        auto* box = dialogs.getDialogBox();
        ASSERT_NE (box, nullptr);
        auto* save = findDescendant<juce::TextButton> (*box, [] (juce::TextButton& b) { return b.getButtonText() == "Save"; });
        ASSERT_NE (save, nullptr);
        save->triggerClick();
        juce::AlertWindow* question = nullptr;
        ASSERT_TRUE (waitfor::untilTrue ("the question over the dialog",
                                         [&] { return (question = findDescendant<juce::AlertWindow> (*box)) != nullptr; },
                                         [] { return "no question"; }, pumping));

        // Whole inside the dialog.
        EXPECT_TRUE (box->getLocalBounds().contains (question->getBounds())) << question->getBounds().toString();

        // No text runs into its right edge, and its icon is clear of its corner.
        int buttonsTop = question->getHeight();
        for (auto* child : question->getChildren())
            if (dynamic_cast<juce::TextButton*> (child) != nullptr)
                buttonsTop = std::min (buttonsTop, child->getY());
        const auto picture = question->createComponentSnapshot (question->getLocalBounds());
        const auto background = question->findColour (juce::AlertWindow::backgroundColourId);
        int textAtTheEdge = 0, iconAtTheCorner = 0;
        for (int y = 1; y < buttonsTop; ++y)
            for (int x = question->getWidth() - 10; x < question->getWidth() - 1; ++x)
                textAtTheEdge += isDark (picture.getPixelAt (x, y)) ? 1 : 0;
        for (int i = 1; i < 6; ++i)
            for (int j = 1; j < 40; ++j)
                iconAtTheCorner += (picture.getPixelAt (i, j) != background ? 1 : 0) + (picture.getPixelAt (j, i) != background ? 1 : 0);
        EXPECT_EQ (textAtTheEdge, 0);
        EXPECT_EQ (iconAtTheCorner, 0);

        // Its lines hold the whole name, and each fits the room the box gives
        // them: its width less its edges (10 each side) and the icon's 80.
        const auto font = window.lookAndFeel.getAlertWindowMessageFont();
        const auto text = SystemFileDialogs::overwriteQuestion (existing, font, box->getWidth());
        EXPECT_TRUE (text.removeCharacters ("\n ").contains (name.removeCharacters (" "))) << text;
        for (const auto& line : juce::StringArray::fromLines (text))
            EXPECT_LE (font.getStringWidthFloat (line), (float) (question->getWidth() - 100)) << line;
    }

    root.deleteRecursively();
}
} // namespace

namespace
{
struct TypedNameCase
{
    const char* typed;
    const char* chosen; // null: nothing chosen, the dialog stays
};

TEST (FileDialogsWindowTest, AnOpenTakesATypedNameWithTheDialogsExtensionOnlyWhenTheNameIsNothingThere)
{
    xvfb::Session server;
    if (! server.isRunning())
        GTEST_SKIP() << server.getProblem();
    juce::ScopedJuceInitialiser_GUI gui;

    auto folder = juce::File::createTempFile ("halvenor-dialogs");
    ASSERT_TRUE (folder.getChildFile ("sub").createDirectory());
    for (const auto* name : { "AAA Map.hvccmap", "plain", "plain.hvccmap", "sub.hvccmap" })
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("x"));

    DesktopEditor window ({ 100, 100, 720, 560 });
    auto& editor = window.editor;

    const TypedNameCase cases[] = {
        { "AAA Map", "AAA Map.hvccmap" },         // no file of that name: the name with the extension
        { "AAA Map.hvccmap", "AAA Map.hvccmap" }, // typed whole
        { "plain", "plain" },                     // a file of the name as typed
        { "sub", nullptr },                       // a folder: Return enters it
        { "missing", nullptr },                   // nothing of either name
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        for (const bool byReturn : { true, false })
        {
            SCOPED_TRACE (byReturn ? "Return in the file box" : "the Open button");
            SystemFileDialogs dialogs (&editor, false);
            std::optional<juce::File> result;
            dialogs.open ("Open Midi Control file", folder, "*.hvccmap", [&] (const juce::File& chosen) { result = chosen; });
            auto* box = dialogs.getDialogBox();
            ASSERT_NE (box, nullptr);
            auto* nameBox = findDescendant<juce::TextEditor> (*box, [] (juce::TextEditor& e) { return ! e.isReadOnly(); });
            auto* open = findDescendant<juce::TextButton> (*box, [] (juce::TextButton& b) { return b.getButtonText() == "Open"; });
            ASSERT_NE (nameBox, nullptr);
            ASSERT_NE (open, nullptr);

            nameBox->setText (c.typed, true);
            widgets::pumpMessages(); // the box tells of the change in a message
            EXPECT_EQ (open->isEnabled(), c.chosen != nullptr);
            if (byReturn)
                nameBox->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            else
                open->triggerClick();

            // The dialog answers the click it posted before this message.
            bool handled = false;
            juce::MessageManager::callAsync ([&] { handled = true; });
            ASSERT_TRUE (waitfor::untilTrue ("the dialog to handle the name", [&] { return handled; },
                                             [] { return "not yet"; }, pumping));
            if (c.chosen != nullptr)
            {
                EXPECT_EQ (result, folder.getChildFile (c.chosen));
                EXPECT_FALSE (dialogs.isBusy());
            }
            else
            {
                EXPECT_FALSE (result.has_value()) << result->getFullPathName();
                EXPECT_TRUE (dialogs.isBusy());
            }
        }
    }

    folder.deleteRecursively();
}
} // namespace

namespace
{
/** The field of our own over nameBox while a name is typed: a window of its own. */
juce::TextEditor* findNameField (const juce::TextEditor& nameBox)
{
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (auto* field = dynamic_cast<juce::TextEditor*> (&juce::ComponentPeer::getPeer (i)->getComponent()); field != &nameBox)
            if (field != nullptr && field->isVisible())
                return field;
    return nullptr;
}

/** A press and release at a point of window, through its peer as the X
    server's events come. */
void clickIn (juce::Component& window, juce::Point<float> at)
{
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto now = juce::Time::currentTimeMillis();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at,
                            juce::ModifierKeys().withFlags (juce::ModifierKeys::leftButtonModifier),
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, now);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {}, juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, now + 1);
}

/** Clicks the open dialog's name box in editor, and waits for the field over
    it; false when none shows. */
::testing::AssertionResult clickIntoTheName (SystemFileDialogs& dialogs, juce::Component& editor, juce::TextEditor*& nameBox,
                                             juce::TextEditor*& field)
{
    auto* box = dialogs.getDialogBox();
    nameBox = box != nullptr ? findDescendant<juce::TextEditor> (*box, [] (juce::TextEditor& e) { return ! e.isReadOnly(); }) : nullptr;
    if (nameBox == nullptr)
        return ::testing::AssertionFailure() << "no dialog with a name box";
    clickIn (editor, editor.getLocalPoint (nameBox, nameBox->getLocalBounds().getCentre()).toFloat());
    return waitfor::untilTrue ("the name's field over its box", [&] { return (field = findNameField (*nameBox)) != nullptr; },
                               [] { return "none shows"; }, pumping);
}

struct TypedOnCase
{
    const char* keys; // '\r' Return, '\x1b' Escape
    const char* name; // what the name's box holds afterwards
    const char* folder; // the folder shown afterwards, below the start
};

// A user types on at once: keys that follow Return or Escape in the name's
// field before the toolkit has run its messages are kept.
TEST (FileDialogsWindowTest, KeysTypedRightAfterReturnOrEscapeInTheNameFieldAreKept)
{
    xvfb::Session server;
    if (! server.isRunning())
        GTEST_SKIP() << server.getProblem();
    juce::ScopedJuceInitialiser_GUI gui;

    auto folder = juce::File::createTempFile ("halvenor-dialogs");
    ASSERT_TRUE (folder.getChildFile ("sub").createDirectory());

    DesktopEditor window ({ 100, 100, 720, 560 });
    auto& editor = window.editor;

    const TypedOnCase cases[] = {
        { "ab\x1b" "cd", "cd", "" },  // Escape drops "ab"; "cd" follows
        { "sub\r" "cd", "subcd", "sub" }, // Return enters the folder, keeping the name; "cd" follows
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.keys).replace ("\r", "<Return>").replace ("\x1b", "<Escape>"));
        SystemFileDialogs dialogs (&editor, false);
        bool written = false;
        dialogs.save ("Save preset", folder, "*.hvprs", ".hvprs", [&] (const juce::File&) { return written = true; });
        juce::TextEditor *nameBox = nullptr, *field = nullptr;
        ASSERT_TRUE (clickIntoTheName (dialogs, editor, nameBox, field));
        auto* browser = findDescendant<juce::FileBrowserComponent> (*dialogs.getDialogBox());
        ASSERT_NE (browser, nullptr);

        // Every key before any message runs.
        for (const char* key = c.keys; *key != 0; ++key)
        {
            if (*key == '\r')
                field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            else if (*key == '\x1b')
                field->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            else
                field->keyPressed (juce::KeyPress (*key, {}, (juce::juce_wchar) *key));
        }
        bool handled = false;
        juce::MessageManager::callAsync ([&] { handled = true; });
        ASSERT_TRUE (waitfor::untilTrue ("the field's messages to run", [&] { return handled; }, [] { return "not yet"; }, pumping));

        EXPECT_EQ (nameBox->getText(), juce::String (c.name));
        EXPECT_EQ (browser->getRoot(), juce::String (c.folder).isEmpty() ? folder : folder.getChildFile (c.folder));
        EXPECT_FALSE (written);
        EXPECT_TRUE (dialogs.isBusy());
    }

    folder.deleteRecursively();
}
} // namespace

namespace
{
// A click in another window of ours only puts the name's field aside: its
// text and caret stay as the user left them.
TEST (FileDialogsWindowTest, AClickInAnotherWindowLeavesTheNameFieldsCaretWhereItWas)
{
    xvfb::Session server;
    if (! server.isRunning())
        GTEST_SKIP() << server.getProblem();
    juce::ScopedJuceInitialiser_GUI gui;

    auto folder = juce::File::createTempFile ("halvenor-dialogs");
    ASSERT_TRUE (folder.createDirectory());
    DesktopEditor window ({ 100, 100, 720, 560 });
    auto& editor = window.editor;
    juce::Component other;
    other.setBounds (900, 100, 300, 200);
    other.addToDesktop (0);
    other.setVisible (true);
    widgets::pumpMessages();

    {
        SystemFileDialogs dialogs (&editor, false);
        dialogs.save ("Save preset", folder, "*.hvprs", ".hvprs", [] (const juce::File&) { return true; });
        juce::TextEditor *nameBox = nullptr, *field = nullptr;
        ASSERT_TRUE (clickIntoTheName (dialogs, editor, nameBox, field));
        field->setText ("abcd", true);
        field->setCaretPosition (2);

        clickIn (other, { 250.0f, 150.0f });
        EXPECT_TRUE (waitfor::untilTrue ("the field put aside", [&] { return ! field->isVisible(); }, [] { return "still shown"; }, pumping));
        EXPECT_EQ (field->getText(), "abcd");
        EXPECT_EQ (field->getCaretPosition(), 2);
    }

    other.removeFromDesktop();
    folder.deleteRecursively();
}
} // namespace
