/*
 * Paints one line of text and lends it to a ModalTextEditor for in-place edits. The editor is
 * created on the first showEditor call, and listeners added before then are passed on to it at
 * that point. From then on the label mirrors every typed change and any cancelled text through its
 * own listener callbacks, and hides the editor when the edit closes.
 */
#include "LabelWithModalTextEditor.h"

LabelWithModalTextEditor::LabelWithModalTextEditor() = default;

LabelWithModalTextEditor::~LabelWithModalTextEditor()
{
    // The editor goes first and quietly, even in the middle of an edit.
    editor.reset();
}

void LabelWithModalTextEditor::setText (const juce::String& newText)
{
    if (text == newText)
        return;
    text = newText;
    // False sends no change message, so text pushed in from here is not reported as typing to the
    // editor's listeners.
    if (editor != nullptr)
        editor->setText (text, false);
    repaint();
}

void LabelWithModalTextEditor::setFont (const juce::Font& newFont)
{
    if (font == newFont)
        return;
    font = newFont;
    if (editor != nullptr)
        editor->setFont (font);
    repaint();
}

void LabelWithModalTextEditor::addModalListener (ModalTextEditor::ModalListener* listener)
{
    if (editor != nullptr)
        editor->addModalListener (listener);
    else if (listener != nullptr)
        pendingListeners.addIfNotAlreadyThere (listener);
}

void LabelWithModalTextEditor::showEditor()
{
    // Taking a lifted editor back as a child would end its edit unreported.
    if (editor != nullptr && editor->isLifted())
        return;

    if (editor == nullptr)
    {
        editor = std::make_unique<ModalTextEditor> (getName());
        // The label registers before any pending listener. Because the editor calls the
        // last-registered listener first, those listeners hear each step before the label updates
        // its own text.
        editor->addModalListener (this);
        for (auto* listener : pendingListeners)
            editor->addModalListener (listener);
        pendingListeners.clear();
    }

    addChildComponent (editor.get());
    editor->setBounds (getLocalBounds());
    editor->setColour (juce::TextEditor::highlightColourId, juce::Colour (highlightColour));
    editor->setColour (juce::TextEditor::outlineColourId, juce::Colour (outlineColour));
    editor->setColour (juce::TextEditor::focusedOutlineColourId,
                       juce::Colour (focusedOutlineColour).withAlpha (focusedOutlineAlpha));

    editor->setFont (font);
    editor->setText (text, false);
    editor->selectAll();

    editor->setVisible (true);
    editor->toFront (true); // the focus gain lifts it into a window of its own
    editor->grabKeyboardFocus();
}

void LabelWithModalTextEditor::mouseDoubleClick (const juce::MouseEvent&)
{
    showEditor();
}

void LabelWithModalTextEditor::resized()
{
    // A lifted editor's bounds are in the editor's window; it comes back to these.
    if (editor != nullptr && editor->getParentComponent() == this)
        editor->setBounds (getLocalBounds());
}

void LabelWithModalTextEditor::paint (juce::Graphics& g)
{
    g.setColour (findColour (juce::Label::textColourId));
    g.setFont (font);
    g.drawText (text, getLocalBounds(), juce::Justification::centredLeft, false);
}

void LabelWithModalTextEditor::modalEditorTextChanged (ModalTextEditor* source)
{
    setText (source->getText());
}

void LabelWithModalTextEditor::modalEditorCancelled (ModalTextEditor* source)
{
    // By now Escape has already put the starting text back into the editor, so this restores the
    // label's text to it.
    setText (source->getText());
}

void LabelWithModalTextEditor::modalEditorClosed (ModalTextEditor*)
{
    // Hiding the editor uncovers the label's own painted text, which already holds the final text.
    if (editor != nullptr)
        editor->setVisible (false);
}
