// GFXDisplay's in-place editing: the keys, the focus changes that start and
// end an edit, and the move into a window inside the editor's and back.

#include "GFXDisplay.h"

#include "AncestorWatcher.h"

#include <utility>

namespace
{
constexpr int editingCaretPeriodMs = 500;
} // namespace

/** Ends the edit when the window the display was lifted from goes: its
    parent or an ancestor hidden, re-parented or deleted. The edit's end
    deletes the watcher. */
class GFXDisplay::ParentWatcher : public AncestorWatcher
{
public:
    ParentWatcher (GFXDisplay& display, juce::Component& parent)
        : AncestorWatcher (parent,
                           [&display] (juce::Component* beingDeleted)
                           {
                               // The display cannot go back into a parent that is going.
                               if (beingDeleted != nullptr && beingDeleted == display.savedParent.getComponent())
                                   display.savedParent = nullptr;
                               display.finishEditing();
                           })
    {
    }
};

void GFXDisplay::ParentWatcherDeleter::operator() (ParentWatcher* watcher) const
{
    delete watcher;
}

void GFXDisplay::focusGained (FocusChangeType)
{
    if (reparenting)
        return;
    if (editing)
    {
        repaint();
        return;
    }

    editing = true;
    beginEditOfText();
    liftIntoOwnWindow();
    repaint();
}

void GFXDisplay::beginEditOfText()
{
    textBeforeEditing = text;
    scrollOffset = 0;
    caretPosition = text.length();
    updateScrollOffset();
    startTimer (editingCaretPeriodMs);
    repaint();
    notifyDisplayListeners (&GFXDisplayListener::displayEditStarted);
}

void GFXDisplay::focusLost (FocusChangeType cause)
{
    // Return and Escape end the edit before the toolkit moves the focus; that
    // later loss must not report the same edit again.
    if (reparenting)
        return;
    // The editor's window told late that it has the keys (the display's
    // window being inside it) hands them to the editor itself: they stay here.
    auto* focused = getCurrentlyFocusedComponent();
    if (liftedOut && cause == focusChangedDirectly && focused != nullptr
        && (focused == savedParent.getComponent() || focused->isParentOf (savedParent)))
    {
        grabKeyboardFocus();
        return;
    }
    finishEditing();
}

bool GFXDisplay::keyPressed (const juce::KeyPress& key)
{
    // Keys only edit inside an edit, which is the only time they are reported.
    if (! editing)
        return false;

    const int code = key.getKeyCode();
    const auto modifiers = key.getModifiers();
    const bool plain = ! modifiers.isAnyModifierKeyDown();
    // Ctrl, Alt and Meta make shortcuts, not characters (the toolkit reports
    // no usable character for Ctrl+A). The display has no selection for
    // Ctrl+A to select into, so such keys change nothing.
    const bool command = modifiers.isCommandDown() || modifiers.isCtrlDown() || modifiers.isAltDown();
    const auto is = [plain, code] (int keyCode) { return plain && code == keyCode; };

    if (is (juce::KeyPress::returnKey))
    {
        finishEditing();
        return true;
    }
    if (is (juce::KeyPress::escapeKey))
    {
        setText (textBeforeEditing);
        finishEditing();
        return true;
    }

    if (is (juce::KeyPress::backspaceKey))
    {
        if (caretPosition > 0)
            setText (text.substring (0, caretPosition - 1) + text.substring (caretPosition));
        --caretPosition;
    }
    else if (is (juce::KeyPress::deleteKey))
        setText (text.substring (0, caretPosition) + text.substring (caretPosition + 1));
    else if (is (juce::KeyPress::homeKey))
        caretPosition = 0;
    else if (is (juce::KeyPress::endKey))
        caretPosition = text.length();
    else if (is (juce::KeyPress::leftKey))
        --caretPosition;
    else if (is (juce::KeyPress::rightKey))
        ++caretPosition;
    else if (! command && code >= firstASCII && code <= lastASCII && key.getTextCharacter() != 0)
    {
        setText (text.substring (0, caretPosition) + juce::String::charToString (key.getTextCharacter())
                 + text.substring (caretPosition));
        ++caretPosition;
    }

    caretPosition = juce::jlimit (0, text.length(), caretPosition);
    updateScrollOffset();
    restartCaret();
    repaint();
    return true;
}

void GFXDisplay::restartCaret()
{
    startTimer (editingCaretPeriodMs);
    caretVisible = true;
}

void GFXDisplay::finishEditing()
{
    if (! editing)
    {
        repaint();
        return;
    }

    editing = false;
    parentWatcher.reset();
    scrollOffset = 0;
    caretPosition = 0;
    updateScrollOffset();
    returnToParent();
    stopTimer();

    if (text != textBeforeEditing)
        notifyDisplayListeners (&GFXDisplayListener::displayTextChanged);
    repaint();
}

void GFXDisplay::liftIntoOwnWindow()
{
    // Only a display inside a window can receive keys there; one that is not
    // on screen edits in place.
    auto* parent = getParentComponent();
    auto* editorWindow = getTopLevelComponent();
    auto* editorPeer = editorWindow->getPeer();
    if (parent == nullptr || editorPeer == nullptr)
        return;

    {
        // A native child of the editor's window: inside a host's window only
        // such a window gets keys, it moves and hides with the editor, and
        // the host's window stays the window manager's active one (Alt+F4).
        // Placed from the editor's window: the toolkit keeps one screen
        // position for all the windows embedded in a host's.
        const juce::ScopedValueSetter<bool> moving (reparenting, true);
        savedParent = parent;
        savedBounds = getBounds();
        const auto inEditorWindow = editorWindow->getLocalArea (parent, savedBounds);
        setVisible (false);
        addToDesktop (0, editorPeer->getNativeHandle());
        setBounds (inEditorWindow);
        setVisible (true);
        liftedOut = true;
    }
    parentWatcher.reset (new ParentWatcher (*this, *parent));
    grabKeyboardFocus();
}

void GFXDisplay::returnToParent()
{
    if (! std::exchange (liftedOut, false))
        return;

    const juce::ScopedValueSetter<bool> moving (reparenting, true);
    if (savedParent == nullptr)
    {
        // The parent went away while the display was in its own window.
        setVisible (false);
        removeFromDesktop();
        return;
    }
    savedParent->addAndMakeVisible (this);
    setBounds (savedBounds);
    savedParent = nullptr;
    moveKeyboardFocusToSibling (true);
    // Alone in its parent the display would take the focus back and start a
    // new edit at once.
    if (hasKeyboardFocus (false))
        giveAwayKeyboardFocus();
}
