#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A one-line text editor for renaming in place. Gaining the keyboard focus
    lifts it out of its parent into a window of its own inside the editor's
    window (the parent's top-level component), over the same place: inside a
    host's window only such a window gets keys, and as a native child it
    moves and hides with the editor, shows nowhere else, and leaves the host's
    window the window manager's active one, so the window manager's keys
    (Alt+F4) still act on it. Return, Escape, a focus move to another control
    or a click elsewhere in the editor end the edit and put it back. Another
    window taking the keys only puts the edit aside: the field hides and comes
    back, with its text and caret as they were, as soon as the host's window
    has the focus again. The edit also ends when the old parent is hidden,
    re-parented or deleted, so no window is left behind when the host closes
    its window. Message thread only. */
class ModalTextEditor : public juce::TextEditor,
                        private juce::TextEditor::Listener,
                        private juce::Timer
{
public:
    /** Told of an edit's steps; listeners are called last-registered first. */
    class ModalListener
    {
    public:
        virtual ~ModalListener() = default;
        /** The text changed by typing. */
        virtual void modalEditorTextChanged (ModalTextEditor*) {}
        /** The edit ended with a text other than the one it started with. */
        virtual void modalEditorTextCommitted (ModalTextEditor*) {}
        /** Escape put the starting text back. */
        virtual void modalEditorCancelled (ModalTextEditor*) {}
        /** The lifted editor went back into its parent. */
        virtual void modalEditorClosed (ModalTextEditor*) {}
    };

    explicit ModalTextEditor (const juce::String& name);
    ~ModalTextEditor() override;

    /** Appends unless present. Listeners outlive the editor or its edits. */
    void addModalListener (ModalListener* listener);

    /** Out of its parent, between the focus gain and the end of the edit:
        shown in its window, or put aside while another window has the keys. */
    bool isLifted() const noexcept { return state != State::inParent; }
    /** Put aside until the host's window has the focus again. */
    bool isPutAside() const noexcept { return state == State::aside; }
    /** The text the current edit compares against. */
    const juce::String& getRememberedText() const noexcept { return oldText; }

    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    /** Keys with Ctrl, Alt or Meta are the text editor's shortcuts (Ctrl+A
        selects all) and never type a character. */
    bool keyPressed (const juce::KeyPress& key) override;
    /** Told of clicks anywhere in the process during an edit. */
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

private:
    class ParentWatcher;

    enum class State
    {
        inParent,
        typing,
        aside
    };

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void timerCallback() override;

    bool isOwnMouseEvent (const juce::MouseEvent& event) const;
    /** Into a window of its own inside the editor's, over the old place,
        with the keys; false when the editor has no window. */
    bool showInTheEditorsWindow();
    void putAside();
    /** Ends a lifted edit as a focus loss would. */
    void endEdit();
    void forgetParent();
    void stopWatching();
    template <typename Callback>
    void callListeners (Callback&& callback);

    juce::Array<ModalListener*> listeners;
    juce::Component::SafePointer<juce::Component> oldParent;
    juce::Rectangle<int> oldBounds;
    juce::String oldText;
    std::unique_ptr<ParentWatcher> parentWatcher;
    State state = State::inParent;
    bool listeningToClicks = false;
    // Moving the editor between windows gives the focus away meanwhile.
    bool lifting = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalTextEditor)
};
