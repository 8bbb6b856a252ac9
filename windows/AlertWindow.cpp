/*
 * Builds a modal question box from a message label and a right-aligned row of text buttons. The
 * buttons array and the results array grow together, so a button's index selects its result.
 * fitToContent sizes the window to the message's one-line width and the row, and resized places
 * the row at the bottom and gives the label the rest. A click on a button hides the window before
 * reporting to the caller.
 */
#include "AlertWindow.h"

#include "DefaultLookAndFeel.h"

namespace Kelvo
{
AlertWindow::AlertWindow()
{
    buttonRow.setAlignment (ComponentRow::alignEnd);
    messageLabel.setJustificationType (juce::Justification::centredLeft);
    // The content area already keeps the margin; the label's own would
    // squeeze a message as wide as the window.
    messageLabel.setBorderSize ({});
    addAndMakeVisible (messageLabel);
    addAndMakeVisible (buttonRow);
    // Sets the label font and the first size; the virtual override is not reached from the base
    // constructor.
    lookAndFeelChanged();
}

AlertWindow::~AlertWindow()
{
    // Detaches this window from each owned button before its members are destroyed.
    for (auto* button : buttons)
        button->removeListener (this);
}

std::unique_ptr<AlertWindow> AlertWindow::createQuestionBox (const juce::String& title, const juce::String& message,
                                                             Caller* caller)
{
    auto window = std::make_unique<AlertWindow>();
    window->setTitle (title);
    window->setMessage (message);
    window->addButton ("Yes", yesResult);
    window->addButton ("No", noResult);
    window->setCaller (caller);
    return window;
}

void AlertWindow::setMessage (const juce::String& message)
{
    messageLabel.setText (message, juce::dontSendNotification);
    fitToContent();
}

void AlertWindow::addButton (const juce::String& text, int result)
{
    auto* button = buttons.add (std::make_unique<TextButtonEx> (text, buttonStyle));
    button->juce::Button::addListener (this);
    buttonRow.addAndMakeVisible (button);
    // Added in step with buttons, so results[i] belongs to the i-th button.
    results.add (result);
    fitToContent();
    // Places the grown row, since fitToContent alone only resizes the window.
    resized();
}

void AlertWindow::fitToContent()
{
    const auto font = messageLabel.getFont();
    const int textWidth = (int) font.getStringWidthFloat (messageLabel.getText());
    // The message is measured on one line. For example, text 180 wide and a row 150 wide give a
    // width of 180; a 15-pixel font with a 24-pixel row gives a height of 15 + 24 + 10 = 49.
    setContentSize (juce::jmax (textWidth, buttonRow.getWidth()),
                    (int) font.getHeight() + buttonRow.getHeight() + rowGap);
}

void AlertWindow::lookAndFeelChanged()
{
    // The frame's handler too: without it the close button has no pictures.
    WindowComponent::lookAndFeelChanged();

    if (auto* lookAndFeel = readLookAndFeel())
    {
        messageLabel.setFont (lookAndFeel->getCheckBoxTypeface());
        fitToContent();
    }
}

void AlertWindow::resized()
{
    WindowComponent::resized();

    auto area = getContentArea();
    const auto rowArea = area.removeFromBottom (buttonRow.getHeight());
    area.removeFromBottom (rowGap);
    // Right-aligns the row by its own width, and the message takes the area above the gap.
    buttonRow.setTopLeftPosition (rowArea.getRight() - buttonRow.getWidth(), rowArea.getY());
    messageLabel.setBounds (area);
}

void AlertWindow::childBoundsChanged (juce::Component* child)
{
    // Placing the row calls back here; an unchanged layout ends the chain.
    if (child == &buttonRow)
    {
        fitToContent();
        resized();
    }
}

void AlertWindow::buttonClicked (juce::Button* button)
{
    // Only hides: the caller is not told.
    if (button == &getCloseButton())
    {
        hide();
        return;
    }

    const int index = buttons.indexOf (dynamic_cast<TextButtonEx*> (button));
    // Clicks from buttons that this window does not own are ignored.
    if (index < 0)
        return;

    hide();
    // Last: the caller may delete this window.
    if (caller != nullptr)
        caller->alertWindowClosed (this, results[index]);
}
} // namespace Kelvo
