#include "ModalTextEditor.h"

#include "AncestorWatcher.h"
#include "HostFocus.h"
#include "ListenerWalk.h"

namespace
{
// How often a put-aside edit looks whether the host's window has the focus
// again: the window manager tells no window of ours.
constexpr int focusCheckIntervalMs = 50;
} // namespace

/** Ends the edit when the old parent or one of its ancestors is hidden,
    re-parented or deleted. The edit's end deletes the watcher. */
class ModalTextEditor::ParentWatcher : public AncestorWatcher
{
public:
    ParentWatcher (ModalTextEditor& editor, juce::Component& parent)
        : AncestorWatcher (parent,
                           [&editor] (juce::Component* beingDeleted)
                           {
                               if (beingDeleted != nullptr && beingDeleted == editor.oldParent.getComponent())
                                   editor.forgetParent();
                               editor.endEdit();
                           })
    {
    }
};

//==============================================================================
ModalTextEditor::ModalTextEditor (const juce::String& name)
    : juce::TextEditor (name, 0)
{
    setPopupMenuEnabled (false);
    setSelectAllWhenFocused (true);
    setWantsKeyboardFocus (true);
    setMultiLine (false);
    addListener (this);
}

ModalTextEditor::~ModalTextEditor()
{
    // Nobody is told: the owner is going. The toolkit takes the window away.
    stopWatching();
    removeListener (this);
}

void ModalTextEditor::addModalListener (ModalListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

template <typename Callback>
void ModalTextEditor::callListeners (Callback&& callback)
{
    // Last to first; a listener may change the list while being called.
    callLastToFirst (listeners, callback);
}

void ModalTextEditor::focusGained (FocusChangeType)
{
    if (state == State::inParent && ! lifting && getParentComponent() != nullptr)
    {
        oldText = getText();
        oldBounds = getBounds();
        oldParent = getParentComponent();
        if (showInTheEditorsWindow())
        {
            parentWatcher = std::make_unique<ParentWatcher> (*this, *oldParent);
            juce::Desktop::getInstance().addGlobalMouseListener (this);
            listeningToClicks = true;
        }
    }
    repaint();
}

bool ModalTextEditor::showInTheEditorsWindow()
{
    auto* editorWindow = oldParent != nullptr ? oldParent->getTopLevelComponent() : nullptr;
    auto* editorPeer = editorWindow != nullptr ? editorWindow->getPeer() : nullptr;
    if (editorPeer == nullptr)
        return false;

    {
        // Dropping the focus first keeps the parent from handing it to a
        // sibling while the editor leaves it. Placed from the editor's
        // window, never from the screen: the toolkit keeps one screen
        // position for all the windows embedded in a host's.
        const juce::ScopedValueSetter<bool> liftingNow (lifting, true);
        if (hasKeyboardFocus (false))
            giveAwayKeyboardFocus();
        setVisible (false);
        addToDesktop (0, editorPeer->getNativeHandle());
        setBounds (editorWindow->getLocalArea (oldParent, oldBounds));
        setVisible (true);
    }
    if (! isOnDesktop())
        return false;
    state = State::typing;
    grabKeyboardFocus();
    // Keys pressed while another window had them may still count as held here.
    hostfocus::takeKeyModifiersFromTheServer();
    return true;
}

void ModalTextEditor::focusLost (FocusChangeType cause)
{
    if (lifting || state == State::aside)
        return;

    // The editor's window told late that it has the keys (this window being
    // inside it) hands them to the editor itself: they stay here.
    auto* focused = getCurrentlyFocusedComponent();
    if (state == State::typing && cause == focusChangedDirectly && focused != nullptr
        && (focused == oldParent.getComponent() || focused->isParentOf (oldParent)))
    {
        grabKeyboardFocus();
        return;
    }

    // Another window took the keys (another program's, the host's own, another
    // editor's): the edit waits for them. A control of this editor taking them ends it.
    const bool toAnotherWindow = focused == nullptr ? cause == focusChangedByMouseClick
                                                    : oldParent != nullptr
                                                          && focused->getTopLevelComponent() != oldParent->getTopLevelComponent();
    if (state == State::typing && toAnotherWindow)
    {
        putAside();
        return;
    }
    endEdit();
}

void ModalTextEditor::putAside()
{
    if (state != State::typing)
        return;
    state = State::aside;
    {
        const juce::ScopedValueSetter<bool> liftingNow (lifting, true);
        setVisible (false);
        removeFromDesktop();
    }
    startTimer (focusCheckIntervalMs);
}

void ModalTextEditor::timerCallback()
{
    if (state == State::aside && oldParent != nullptr && oldParent->isShowing() && hostfocus::isInTheWindowOf (*oldParent))
    {
        stopTimer();
        if (! showInTheEditorsWindow())
            endEdit();
    }
}

void ModalTextEditor::mouseDown (const juce::MouseEvent& event)
{
    // Also told of clicks anywhere in the process: one elsewhere in this
    // editor ends the edit, one in another window of ours puts it aside.
    if (listeningToClicks && ! isOwnMouseEvent (event))
    {
        if (oldParent != nullptr && event.eventComponent->getTopLevelComponent() == oldParent->getTopLevelComponent())
            endEdit();
        else
            putAside();
        return;
    }
    juce::TextEditor::mouseDown (event);
}

bool ModalTextEditor::isOwnMouseEvent (const juce::MouseEvent& event) const
{
    return event.eventComponent == this || isParentOf (event.eventComponent);
}

// The clicks elsewhere in the process the listening brings are no clicks in the text.
void ModalTextEditor::mouseDrag (const juce::MouseEvent& event)
{
    if (isOwnMouseEvent (event))
        juce::TextEditor::mouseDrag (event);
}

void ModalTextEditor::mouseUp (const juce::MouseEvent& event)
{
    if (isOwnMouseEvent (event))
        juce::TextEditor::mouseUp (event);
}

void ModalTextEditor::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (isOwnMouseEvent (event))
        juce::TextEditor::mouseDoubleClick (event);
}

void ModalTextEditor::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (isOwnMouseEvent (event))
        juce::TextEditor::mouseWheelMove (event, wheel);
}

bool ModalTextEditor::keyPressed (const juce::KeyPress& key)
{
    // The toolkit hands such keys a character of their own (U+FFFD for
    // Ctrl+A on X11), which the text editor would insert when the key is
    // none of its shortcuts. Without the character the shortcuts still match.
    const auto modifiers = key.getModifiers();
    if (modifiers.isCtrlDown() || modifiers.isAltDown() || modifiers.isCommandDown())
        return juce::TextEditor::keyPressed (juce::KeyPress (key.getKeyCode(), modifiers, 0));
    return juce::TextEditor::keyPressed (key);
}

void ModalTextEditor::stopWatching()
{
    parentWatcher.reset();
    stopTimer();
    if (listeningToClicks)
        juce::Desktop::getInstance().removeGlobalMouseListener (this);
    listeningToClicks = false;
}

void ModalTextEditor::endEdit()
{
    const bool wasLifted = state != State::inParent;
    state = State::inParent;
    stopWatching();

    if (wasLifted)
    {
        const juce::ScopedValueSetter<bool> liftingNow (lifting, true);
        if (oldParent != nullptr)
        {
            oldParent->addChildComponent (this);
            setBounds (oldBounds);
            setHighlightedRegion ({});
        }
        else
        {
            // The parent is gone: nowhere to go back to, only out of the window.
            setVisible (false);
            removeFromDesktop();
        }
    }

    if (getText() != oldText)
    {
        callListeners ([this] (ModalListener& listener) { listener.modalEditorTextCommitted (this); });
        oldText = getText();
    }

    if (wasLifted)
        callListeners ([this] (ModalListener& listener) { listener.modalEditorClosed (this); });
    repaint();
}

void ModalTextEditor::forgetParent()
{
    oldParent = nullptr;
}

void ModalTextEditor::textEditorTextChanged (juce::TextEditor&)
{
    callListeners ([this] (ModalListener& listener) { listener.modalEditorTextChanged (this); });
}

void ModalTextEditor::textEditorReturnKeyPressed (juce::TextEditor&)
{
    endEdit();
}

void ModalTextEditor::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    setText (oldText, false);
    endEdit();
    callListeners ([this] (ModalListener& listener) { listener.modalEditorCancelled (this); });
}
