#pragma once

#include "ModalTextEditor.h"

#include <memory>

/** One line of text that can be renamed in place: showEditor lays a
    ModalTextEditor over the label with the text selected, in a window of its
    own inside the editor's window; the label follows the typing and hides
    the editor when the edit ends. The editor is made on the first edit and
    kept. Message thread only. */
class LabelWithModalTextEditor : public juce::Component,
                                 private ModalTextEditor::ModalListener
{
public:
    static constexpr float defaultFontHeight = 13.0f;
    static constexpr juce::uint32 highlightColour = 0xFFD3D3D3;
    static constexpr juce::uint32 outlineColour = 0xFF000000;
    static constexpr juce::uint32 focusedOutlineColour = 0xFFFF4500;
    static constexpr float focusedOutlineAlpha = 0.75f;

    LabelWithModalTextEditor();
    ~LabelWithModalTextEditor() override;

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }
    void setFont (const juce::Font& newFont);
    const juce::Font& getFont() const noexcept { return font; }

    /** Registered with the editor, or kept until it exists. */
    void addModalListener (ModalTextEditor::ModalListener* listener);

    /** Starts an edit of the shown text. */
    void showEditor();
    /** Null until the first edit. */
    ModalTextEditor* getEditor() const noexcept { return editor.get(); }

    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void modalEditorTextChanged (ModalTextEditor* source) override;
    void modalEditorCancelled (ModalTextEditor* source) override;
    void modalEditorClosed (ModalTextEditor* source) override;

    juce::Array<ModalTextEditor::ModalListener*> pendingListeners;
    juce::String text;
    std::unique_ptr<ModalTextEditor> editor;
    juce::Font font { defaultFontHeight, juce::Font::plain };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelWithModalTextEditor)
};
