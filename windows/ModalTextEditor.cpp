#include "ModalTextEditor.h"

#include "AncestorWatcher.h"
#include "ListenerWalk.h"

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
    // Nobody is told: the owner is going. The toolkit takes the temporary
    // window off the desktop.
    parentWatcher.reset();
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
    if (! isOnDesktop() && ! lifting)
    {
        oldText = getText();
        oldBounds = getBounds();
        oldParent = getParentComponent();

        {
            // Dropping the focus first keeps the parent from handing it to
            // a sibling while the editor leaves it.
            const juce::ScopedValueSetter<bool> liftingNow (lifting, true);
            giveAwayKeyboardFocus();
            addToDesktop (temporaryWindowStyle, nullptr);
        }
        if (oldParent != nullptr && isOnDesktop())
            parentWatcher = std::make_unique<ParentWatcher> (*this, *oldParent);
        grabKeyboardFocus();
    }
    repaint();
}

void ModalTextEditor::focusLost (FocusChangeType)
{
    if (lifting)
        return;

    const bool wasLifted = isOnDesktop();
    parentWatcher.reset();

    if (wasLifted)
    {
        if (oldParent != nullptr)
        {
            oldParent->addChildComponent (this);
            setBounds (oldBounds);
            setHighlightedRegion ({});
        }
        else
        {
            // The parent is gone: nowhere to go back to, only off the desktop.
            removeFromDesktop();
            setVisible (false);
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

void ModalTextEditor::endEdit()
{
    if (isOnDesktop())
        focusLost (focusChangedDirectly);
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
    focusLost (focusChangedDirectly);
}

void ModalTextEditor::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    setText (oldText, false);
    focusLost (focusChangedDirectly);
    callListeners ([this] (ModalListener& listener) { listener.modalEditorCancelled (this); });
}
