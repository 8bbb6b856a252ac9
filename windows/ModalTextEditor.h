#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A one-line text editor for renaming in place. Gaining the keyboard focus
    lifts it out of its parent onto the desktop as a temporary window at the
    same screen place (so it is drawn above everything inside the host's
    window); return, escape or a focus loss end the edit and put it back.
    The edit also ends when the old parent is hidden, re-parented or
    deleted, so no temporary window is left behind when the host closes its
    window. Message thread only. */
class ModalTextEditor : public juce::TextEditor,
                        private juce::TextEditor::Listener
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

    static constexpr int temporaryWindowStyle = juce::ComponentPeer::windowIsTemporary;

    explicit ModalTextEditor (const juce::String& name);
    ~ModalTextEditor() override;

    /** Appends unless present. Listeners outlive the editor or its edits. */
    void addModalListener (ModalListener* listener);

    /** On the desktop, between the focus gain and the end of the edit. */
    bool isLifted() const noexcept { return isOnDesktop(); }
    /** The text the current edit compares against. */
    const juce::String& getRememberedText() const noexcept { return oldText; }

    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    /** Keys with Ctrl, Alt or Meta are the text editor's shortcuts (Ctrl+A
        selects all) and never type a character. */
    bool keyPressed (const juce::KeyPress& key) override;

private:
    class ParentWatcher;

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;

    /** Ends a lifted edit as a focus loss would. */
    void endEdit();
    void forgetParent();
    template <typename Callback>
    void callListeners (Callback&& callback);

    juce::Array<ModalListener*> listeners;
    juce::Component::SafePointer<juce::Component> oldParent;
    juce::Rectangle<int> oldBounds;
    juce::String oldText;
    std::unique_ptr<ParentWatcher> parentWatcher;
    // Taking the editor out of its parent gives the focus away mid-lift.
    bool lifting = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalTextEditor)
};
