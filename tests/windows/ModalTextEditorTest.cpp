// In-place text editing in real windows on a private Xvfb server: the edit
// lifts the editor into a window of its own inside the host's window, over
// the label, return, escape and focus loss end it with the listeners told
// in order, another window taking the keys only puts it aside until the
// host's window has them again, and an edit ended by the host hiding or
// dropping its window, by a window closing or by deletion leaves no window
// behind. Needs the xvfb package.

#include "WindowTestSupport.h"
#include "XvfbWindowTest.h"

#include "DefaultLookAndFeel.h"
#include "LabelWithModalTextEditor.h"
#include "WindowComponent.h"

#include "WaitFor.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The key code and the text character are both the character, with no modifiers, as a plain typed
// key reaches keyPressed.
juce::KeyPress typed (char character)
{
    return juce::KeyPress ((int) character, juce::ModifierKeys(), (juce::juce_wchar) character);
}

// A key with no text character, such as return, escape or backspace.
juce::KeyPress key (int keyCode)
{
    return juce::KeyPress (keyCode, juce::ModifierKeys(), 0);
}

/** Writes what it hears into a shared log, tagged with its name; typing
    steps in a row count once. */
struct RecordingListener : public ModalTextEditor::ModalListener
{
    // The log is held by reference and must outlive the listener. The tag prefixes each entry: ""
    // for the fixture's listener, "second " for the extra one.
    RecordingListener (juce::StringArray& logToFill, juce::String tag) : log (logToFill), name (std::move (tag)) {}

    void modalEditorTextChanged (ModalTextEditor*) override { note ("changed"); }
    void modalEditorTextCommitted (ModalTextEditor* editor) override { note ("committed " + editor->getText()); }
    void modalEditorCancelled (ModalTextEditor*) override { note ("cancelled"); }
    void modalEditorClosed (ModalTextEditor*) override { note ("closed"); }

    // A "changed" entry is skipped only when the previous entry is the same tagged "changed". A
    // run of keystrokes logs once, while a "changed" after any other entry, even another
    // listener's, is logged again.
    void note (const juce::String& what)
    {
        const auto entry = name + what;
        if (! (what == "changed" && log.size() > 0 && log[log.size() - 1] == entry))
            log.add (entry);
    }

    juce::StringArray& log;
    juce::String name;
};

// Counts focus gains. It is the other control the focus moves to, and the first edit case expects
// it to gain nothing.
struct FocusTarget : public juce::Component
{
    FocusTarget() { setWantsKeyboardFocus (true); }
    void focusGained (FocusChangeType) override { ++gains; }
    int gains = 0;
};

/** The editor's stand-in as a host window shows it: a Desktop for
    in-editor windows, itself on the screen, and like the product's editor
    the taker of the keys its window is given. */
struct HostedEditor : public windowtest::TestDesktop
{
    // Opaque and able to take the keys, like the product's editor in its host window.
    HostedEditor()
    {
        setOpaque (true);
        setWantsKeyboardFocus (true);
    }
};
} // namespace

class ModalTextEditorTest : public XvfbWindowTest
{
protected:
    // The host window is a 640 by 400 top-level component at (200, 150). The editor fills it,
    // holding the label "Hall" at (20, 30) with the fixture's listener and the focus target at
    // (300, 30).
    void SetUp() override
    {
        XvfbWindowTest::SetUp();
        // A skipped run returns before anything is built, leaving every pointer null for TearDown.
        if (IsSkipped())
            return;

        hostWindow = std::make_unique<juce::Component> ("Host window");
        hostWindow->setBounds (200, 150, 640, 400);
        editor = std::make_unique<HostedEditor>();
        editor->setLookAndFeel (&lookAndFeel);
        label = std::make_unique<LabelWithModalTextEditor>();
        label->setBounds (20, 30, 140, 20);
        label->setText ("Hall");
        label->addModalListener (&listener);
        editor->addAndMakeVisible (*label);
        editor->addAndMakeVisible (focusTarget);
        focusTarget.setBounds (300, 30, 50, 20);
        hostWindow->addAndMakeVisible (*editor);
        hostWindow->addToDesktop (0);
        hostWindow->setVisible (true);
        // Messages are pumped so the window is shown before a case starts.
        widgets::pumpMessages();
    }

    void TearDown() override
    {
        // The label goes first, while its parent editor still exists. The editor is checked for
        // null because a skipped run or a case may already have reset it.
        label.reset();
        if (editor != nullptr)
            editor->setLookAndFeel (nullptr);
        editor.reset();
        hostWindow.reset();
        // Without a GUI (skipped) the queue step would wait for ever.
        if (gui != nullptr)
            widgets::pumpMessages();
        XvfbWindowTest::TearDown();
    }

    /** Top-level windows beyond the test's start: the host window when it
        is shown, and any stray window of the editor's own. */
    int extraDesktopComponents() const { return juce::Desktop::getInstance().getNumComponents() - desktopBaseline; }
    // Counts the X server's mapped top-level windows relative to the baseline.
    int extraMappedWindows() const { return server.countMappedTopLevelWindows() - windowsBaseline; }
    // 1 while the host window exists and is visible, 0 otherwise. After a host action, that many
    // mapped windows should remain.
    int hostWindowsShown() const { return hostWindow != nullptr && hostWindow->isVisible() ? 1 : 0; }

    // Messages are pumped after showEditor so the lift has completed. The label's editor is
    // dereferenced unchecked and is the same object on every call.
    ModalTextEditor& startEdit()
    {
        label->showEditor();
        widgets::pumpMessages();
        return *label->getEditor();
    }

    // Each character goes straight to keyPressed, and messages are pumped once after the whole
    // string.
    void type (ModalTextEditor& textEditor, const char* text)
    {
        for (auto* c = text; *c != 0; ++c)
            textEditor.keyPressed (typed (*c));
        widgets::pumpMessages();
    }

    void press (ModalTextEditor& textEditor, int keyCode)
    {
        textEditor.keyPressed (key (keyCode));
        widgets::pumpMessages();
    }

    /** The edit is over: the editor hidden inside the label over its whole
        area, and no temporary window left on the screen. */
    void expectEditEnded (const char* what)
    {
        auto* textEditor = label->getEditor();
        ASSERT_NE (textEditor, nullptr) << what;
        EXPECT_FALSE (textEditor->isOnDesktop()) << what;
        EXPECT_EQ (textEditor->getParentComponent(), label.get()) << what;
        EXPECT_FALSE (textEditor->isVisible()) << what;
        EXPECT_EQ (textEditor->getBounds(), label->getLocalBounds()) << what;
        // The only top-level component left is the host window, or none once a case has deleted
        // it.
        EXPECT_EQ (extraDesktopComponents(), hostWindow != nullptr ? 1 : 0) << what;
    }

    DefaultLookAndFeel lookAndFeel;
    juce::StringArray log;
    // Declared after log, so the log it refers to is already built. The empty tag leaves its
    // entries bare.
    RecordingListener listener { log, "" };
    FocusTarget focusTarget;
    std::unique_ptr<juce::Component> hostWindow;
    std::unique_ptr<HostedEditor> editor;
    std::unique_ptr<LabelWithModalTextEditor> label;
};

//==============================================================================
TEST_F (ModalTextEditorTest, AnEditLiftsTheEditorOverTheLabelWithTheTextSelected)
{
    // The label's area in host-window coordinates is taken before the edit, while the label is
    // still in place.
    const auto labelInHostWindow = hostWindow->getLocalArea (label.get(), label->getLocalBounds());
    auto& textEditor = startEdit();

    EXPECT_TRUE (textEditor.isOnDesktop());
    EXPECT_EQ (textEditor.getParentComponent(), nullptr);
    ASSERT_NE (textEditor.getPeer(), nullptr);
    // The lifted editor has a window of its own, separate from the host's.
    EXPECT_NE (textEditor.getPeer(), hostWindow->getPeer());
    // A window inside the host's, placed in it: no top-level window of its own.
    EXPECT_EQ (textEditor.getBounds(), labelInHostWindow);
    // Only the host's window counts as an extra mapped top-level window; the editor's window sits
    // inside it.
    EXPECT_EQ (extraMappedWindows(), 1);
    EXPECT_TRUE (textEditor.hasKeyboardFocus (false));
    EXPECT_EQ (textEditor.getText(), "Hall");
    // All four characters of "Hall" are selected.
    EXPECT_EQ (textEditor.getHighlightedRegion(), juce::Range<int> (0, 4));
    EXPECT_EQ (textEditor.getFont(), label->getFont());
    EXPECT_EQ (textEditor.findColour (juce::TextEditor::focusedOutlineColourId),
               juce::Colour (0xFFFF4500).withAlpha (0.75f));
    // Two extra desktop components: the host window and the lifted editor.
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopBaseline + 2);
    EXPECT_TRUE (log.isEmpty()) << log.joinIntoString (", ");
    EXPECT_EQ (focusTarget.gains, 0) << "the focus went nowhere else while the editor was lifted";
}

TEST_F (ModalTextEditorTest, KeysWithCtrlOrAltTypeNothingAndCtrlASelectsTheWholeName)
{
    struct Case
    {
        juce::KeyPress key;
        juce::Range<int> selection;
    };
    const auto ctrl = juce::ModifierKeys::ctrlModifier, alt = juce::ModifierKeys::altModifier;
    // The caret starts at 5 after "Halls". Ctrl+A selects 0–5 whichever character the key carries;
    // every other Ctrl, Alt or Command combination leaves the text and the caret unchanged.
    const Case cases[] = {
        { juce::KeyPress ('A', ctrl, 0xfffd), { 0, 5 } },
        { juce::KeyPress ('a', ctrl, 'a'), { 0, 5 } },
        { juce::KeyPress ('E', ctrl, 0xfffd), { 5, 5 } },
        { juce::KeyPress ('e', juce::ModifierKeys (ctrl | juce::ModifierKeys::shiftModifier), 'E'), { 5, 5 } },
        { juce::KeyPress ('x', alt, 'x'), { 5, 5 } },
        { juce::KeyPress ('x', juce::ModifierKeys::commandModifier, 0xfffd), { 5, 5 } },
    };
    auto& textEditor = startEdit();
    // The whole of "Hall" is selected, so typing replaces it with "Halls".
    type (textEditor, "Halls");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key.getTextDescription());
        // The caret is reset before each key so a selection made by a previous case does not carry
        // over.
        textEditor.setHighlightedRegion ({ 5, 5 });
        textEditor.keyPressed (c.key);
        widgets::pumpMessages();
        EXPECT_EQ (textEditor.getText(), "Halls");
        EXPECT_EQ (textEditor.getHighlightedRegion(), c.selection);
    }
    // Return commits "Halls" to the label after all the modifier keys.
    press (textEditor, juce::KeyPress::returnKey);
    EXPECT_EQ (label->getText(), "Halls");
}

TEST_F (ModalTextEditorTest, EndingAnEditTellsTheListenersInOrder)
{
    struct Case
    {
        const char* what;
        const char* typing;   // replaces the selected text
        int endKey;           // 0: the focus moves to another control
        const char* expected; // listener calls
        const char* labelText;
    };
    // An unchanged return reports only closed. Text typed back to the start reports changed but no
    // commit. Escape reports closed before cancelled and leaves the label as it was. A focus move
    // commits like return.
    const Case cases[] = {
        { "return, unchanged", "", juce::KeyPress::returnKey, "closed", "Hall" },
        { "return after typing", "Room", juce::KeyPress::returnKey, "changed, committed Room, closed", "Room" },
        { "typed back to the start", "Hallx\b", juce::KeyPress::returnKey, "changed, closed", "Hall" },
        { "escape after typing", "Room", juce::KeyPress::escapeKey, "changed, closed, cancelled", "Hall" },
        { "focus moves away", "Room", 0, "changed, committed Room, closed", "Room" },
    };
    for (const auto& c : cases)
    {
        // The text and log are reset because an earlier case may have committed "Room".
        label->setText ("Hall");
        log.clear();
        auto& textEditor = startEdit();
        for (auto* ch = c.typing; *ch != 0; ++ch)
            textEditor.keyPressed (*ch == '\b' ? key (juce::KeyPress::backspaceKey) : typed (*ch));
        widgets::pumpMessages();

        if (c.endKey != 0)
            press (textEditor, c.endKey);
        else
            focusTarget.grabKeyboardFocus();
        widgets::pumpMessages();

        EXPECT_EQ (log.joinIntoString (", "), c.expected) << c.what;
        EXPECT_EQ (label->getText(), c.labelText) << c.what;
        expectEditEnded (c.what);
    }
}

// After "Room" is committed, typing "Room" again reports changed but no commit, because the second
// edit compares against the remembered text "Room".
TEST_F (ModalTextEditorTest, ASecondEditComparesWithTheTextTheFirstCommitted)
{
    auto& textEditor = startEdit();
    type (textEditor, "Room");
    press (textEditor, juce::KeyPress::returnKey);
    ASSERT_EQ (log.joinIntoString (", "), "changed, committed Room, closed");

    log.clear();
    // The same editor object comes back, so the reference from the first edit is reused.
    startEdit();
    type (textEditor, "Room");
    press (textEditor, juce::KeyPress::returnKey);
    EXPECT_EQ (log.joinIntoString (", "), "changed, closed");
    EXPECT_EQ (textEditor.getRememberedText(), "Room");
}

TEST_F (ModalTextEditorTest, ListenersAddedBeforeTheFirstEditHearItOnceEachLastAddedFirst)
{
    RecordingListener second (log, "second ");
    label->addModalListener (&second);
    label->addModalListener (&second);
    // The listener added in SetUp is added again, and second is added twice. Each still hears
    // every event once, with second first, so repeated adds neither double a call nor move a
    // listener.
    label->addModalListener (&listener);

    auto& textEditor = startEdit();
    type (textEditor, "R");
    press (textEditor, juce::KeyPress::returnKey);
    EXPECT_EQ (log.joinIntoString (", "), "second changed, changed, second committed R, committed R, second closed, closed");
}

TEST_F (ModalTextEditorTest, AskingForTheEditorDuringAnEditKeepsThatEdit)
{
    auto& textEditor = startEdit();
    type (textEditor, "Room");
    // Asking for the editor again mid-edit keeps it lifted with "Room", and the single return
    // later commits once.
    startEdit();
    EXPECT_TRUE (textEditor.isOnDesktop());
    EXPECT_EQ (textEditor.getText(), "Room");

    press (textEditor, juce::KeyPress::returnKey);
    EXPECT_EQ (log.joinIntoString (", "), "changed, committed Room, closed");
    expectEditEnded ("after the second request");
}

TEST_F (ModalTextEditorTest, TheEditorCoversTheLabelAfterTheLabelIsResized)
{
    auto& textEditor = startEdit();
    press (textEditor, juce::KeyPress::returnKey);
    // Once the edit has ended, the editor tracks the label's new size and covers all of it.
    label->setBounds (10, 10, 200, 24);
    EXPECT_EQ (textEditor.getBounds(), label->getLocalBounds());
}

TEST_F (ModalTextEditorTest, TheHostClosingItsWindowEndsTheEdit)
{
    struct Case
    {
        const char* what;
        std::function<void()> hostAction;
    };
    // Four ways the host can stop showing the edit. Each one commits the typed text, as a focus
    // move does.
    const Case cases[] = {
        { "host window hidden", [this] { hostWindow->setVisible (false); } },
        { "editor hidden by the wrapper", [this] { editor->setVisible (false); } },
        { "editor taken out of the host window", [this] { hostWindow->removeChildComponent (editor.get()); } },
        { "host window deleted", [this] { hostWindow.reset(); } },
    };
    for (const auto& c : cases)
    {
        log.clear();
        auto& textEditor = startEdit();
        type (textEditor, "Room");
        // Before the host acts, only the host's window is mapped.
        ASSERT_EQ (extraMappedWindows(), 1) << c.what << ": the field is inside the host's window";

        c.hostAction();
        widgets::pumpMessages();
        EXPECT_EQ (log.joinIntoString (", "), "changed, committed Room, closed") << c.what;
        expectEditEnded (c.what);
        // After the action, one mapped window remains if the host window is still shown and none
        // if not.
        EXPECT_EQ (extraMappedWindows(), hostWindowsShown()) << c.what;

        // The next case starts from an open host window again.
        if (hostWindow == nullptr)
        {
            // Rebuilt only after the deletion case, at the same place as in SetUp.
            hostWindow = std::make_unique<juce::Component> ("Host window");
            hostWindow->setBounds (200, 150, 640, 400);
            hostWindow->addToDesktop (0);
        }
        // The editor is put back, since it was taken out in one case and left without a window in
        // another. Everything is shown again and the label reset for the next case.
        hostWindow->addAndMakeVisible (*editor);
        hostWindow->setVisible (true);
        editor->setVisible (true);
        label->setText ("Hall");
        widgets::pumpMessages();
    }
}

TEST_F (ModalTextEditorTest, ClosingTheInEditorWindowHoldingTheLabelEndsTheEdit)
{
    // A WindowComponent inside the editor holds the label, so closing it takes the label out of
    // view mid-edit.
    WindowComponent window;
    window.setSize (300, 200);
    editor->addChildComponent (window);
    window.addAndMakeVisible (*label);
    window.show();
    widgets::pumpMessages();

    auto& textEditor = startEdit();
    ASSERT_TRUE (textEditor.isOnDesktop());
    window.getCloseButton().triggerClick();
    widgets::pumpMessages();

    EXPECT_FALSE (window.getCoveringWindow().isVisible());
    // Nothing was typed, so closing the window reports only closed.
    EXPECT_EQ (log.joinIntoString (", "), "closed");
    expectEditEnded ("window closed");
    editor->addAndMakeVisible (*label); // before the window goes
}

TEST_F (ModalTextEditorTest, DeletingTheLabelDuringAnEditLeavesNoDesktopWindowAndTellsNobody)
{
    // The label is deleted mid-edit after typing. No listener hears anything, and only the host
    // window is left on the desktop and mapped.
    auto& textEditor = startEdit();
    type (textEditor, "Room");
    log.clear();

    label.reset();
    widgets::pumpMessages();
    EXPECT_TRUE (log.isEmpty()) << log.joinIntoString (", ");
    EXPECT_EQ (extraDesktopComponents(), 1);
    EXPECT_EQ (extraMappedWindows(), 1);
}

TEST_F (ModalTextEditorTest, ClosingThePluginWithItsWindowOpenDuringAnEditLeavesNothing)
{
    // The editor and its windows go first, as the processor deletes them;
    // the label's owner follows.
    WindowComponent browser;
    // The label sits in a window inside the editor, as in a real plugin.
    browser.setSize (300, 200);
    editor->addChildComponent (browser);
    browser.addAndMakeVisible (*label);
    browser.show();
    widgets::pumpMessages();
    auto& textEditor = startEdit();
    type (textEditor, "Room");
    ASSERT_EQ (extraMappedWindows(), 1);

    // The look is detached before the editor goes, as TearDown does. Deleting the editor and then
    // the host window leaves no top-level component and no mapped window.
    editor->setLookAndFeel (nullptr);
    editor.reset();
    hostWindow.reset();
    widgets::pumpMessages();
    EXPECT_EQ (extraDesktopComponents(), 0);
    EXPECT_EQ (extraMappedWindows(), 0);
    // The label still exists at this point, so its editor can be queried; it has left the desktop.
    EXPECT_FALSE (textEditor.isOnDesktop());

    label.reset();
    widgets::pumpMessages();
    EXPECT_EQ (extraDesktopComponents(), 0);
}

TEST_F (ModalTextEditorTest, AnEditorWhoseParentIsDeletedLeavesTheDesktop)
{
    auto parent = std::make_unique<juce::Component>();
    parent->setBounds (0, 60, 200, 40);
    editor->addAndMakeVisible (*parent);
    // A bare ModalTextEditor outside any label; taking the keyboard focus lifts it onto the
    // desktop.
    ModalTextEditor textEditor ("Loose");
    textEditor.addModalListener (&listener);
    textEditor.setBounds (5, 5, 100, 20);
    parent->addAndMakeVisible (textEditor);
    textEditor.grabKeyboardFocus();
    widgets::pumpMessages();
    ASSERT_TRUE (textEditor.isOnDesktop());

    // Deleting its parent takes the editor off the desktop with no parent left and a single
    // closed, and leaves only the host window.
    parent.reset();
    widgets::pumpMessages();
    EXPECT_FALSE (textEditor.isOnDesktop());
    EXPECT_EQ (textEditor.getParentComponent(), nullptr);
    EXPECT_EQ (log.joinIntoString (", "), "closed");
    EXPECT_EQ (extraDesktopComponents(), 1);
}

TEST_F (ModalTextEditorTest, AnotherWindowTakingTheKeysPutsTheEditAsideUntilTheHostWindowHasThemAgain)
{
    // Another program's window, as far as the edit can tell: one it does not hold.
    juce::Component otherWindow ("Other window");
    // A top-level window that the editor does not hold, so taking the keys into it looks to the
    // edit like another program's window.
    otherWindow.setWantsKeyboardFocus (true);
    otherWindow.setBounds (40, 40, 100, 60);
    otherWindow.addToDesktop (0);
    otherWindow.setVisible (true);
    widgets::pumpMessages();

    auto& textEditor = startEdit();
    type (textEditor, "Room");
    // The caret is set at 2 so that coming back can be checked to restore it without reselecting
    // the text.
    textEditor.setHighlightedRegion ({ 2, 2 });
    log.clear();
    // Pumps messages every 2 ms until done holds, describing the editor's state for the failure
    // message. It returns whether the wait succeeded.
    const auto pumpUntil = [&] (const char* awaited, std::function<bool()> done)
    {
        return waitfor::untilTrue (
            awaited, done,
            [&] { return std::string (textEditor.isOnDesktop() ? "shown" : "not shown") + (textEditor.isPutAside() ? ", aside" : "")
                         + (textEditor.hasKeyboardFocus (false) ? ", with the keys" : ""); },
            [] {
                widgets::pumpMessages();
                juce::Thread::sleep (2);
            });
    };

    otherWindow.grabKeyboardFocus();
    // Put aside, the editor leaves the desktop and is hidden but stays lifted, and no listener
    // hears anything.
    ASSERT_TRUE (pumpUntil ("the edit put aside", [&] { return textEditor.isPutAside(); }));
    EXPECT_FALSE (textEditor.isOnDesktop());
    EXPECT_FALSE (textEditor.isVisible());
    EXPECT_TRUE (textEditor.isLifted()) << "the edit goes on";
    EXPECT_EQ (extraMappedWindows(), 2) << "the host's window and the other one";
    EXPECT_TRUE (log.isEmpty()) << log.joinIntoString (", ");

    // The window manager gives the host's window the focus: the field takes it back.
    hostWindow->getPeer()->grabFocus();
    ASSERT_TRUE (pumpUntil ("the field back with the keys",
                            [&] { return textEditor.isOnDesktop() && textEditor.hasKeyboardFocus (false); }));
    EXPECT_FALSE (textEditor.isPutAside());
    EXPECT_EQ (textEditor.getBounds(), hostWindow->getLocalArea (label.get(), label->getLocalBounds()));
    EXPECT_EQ (textEditor.getText(), "Room");
    EXPECT_EQ (textEditor.getHighlightedRegion(), juce::Range<int> (2, 2)) << "the text kept, not selected";
    EXPECT_EQ (extraMappedWindows(), 2);

    // Typing "s" at caret 2 of "Room" gives "Rosom".
    type (textEditor, "s");
    press (textEditor, juce::KeyPress::returnKey);
    EXPECT_EQ (log.joinIntoString (", "), "changed, committed Rosom, closed");
    // The other window leaves the desktop first, because expectEditEnded allows only the host
    // window as an extra desktop component.
    otherWindow.removeFromDesktop();
    expectEditEnded ("after the keys came back");
}
