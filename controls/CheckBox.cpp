/*
 * Wraps a toggling juce::ImageButton and a text label in one component that sizes itself to both.
 * The constructor wires the inner button and then pulls pictures, font and gap from the look and
 * feel. The layout is recomputed whenever the label or those metrics change. A click on the inner
 * button toggles it first and is then relayed to the box's own listeners, so they read the new
 * state.
 */
#include "CheckBox.h"

#include "ButtonFocus.h"
#include "DefaultLookAndFeel.h"
#include "ListenerWalk.h"

CheckBox::CheckBox()
    : button (std::make_unique<juce::ImageButton>())
{
    button->addListener (this);
    button->setClickingTogglesState (true);
    takeNoKeyboardFocus (*button);
    addAndMakeVisible (*button);
    // Laid out once with the default font and a zero gap, so the box has a size even when the look
    // and feel read below is null.
    updateLayout();
    lookAndFeelChanged();
}

CheckBox::~CheckBox()
{
    button->removeListener (this);
}

void CheckBox::setText (const juce::String& newText)
{
    if (newText != text)
    {
        text = newText;
        updateLayout();
        repaint();
    }
    auxText.clear();
}

void CheckBox::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void CheckBox::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void CheckBox::setToggleState (bool shouldBeTicked, juce::NotificationType notification)
{
    button->setToggleState (shouldBeTicked, notification);
}

void CheckBox::updateLayout()
{
    // Example: a 14-high picture in a 20-high box sits at y = 3.
    button->setTopLeftPosition (0, (getHeight() - button->getHeight()) / 2);

    const int textWidth = juce::roundToInt (font.getStringWidthFloat (text));
    // Example: a 15-wide picture, gap 5 and 40 pixels of text give a width of 60; the height is
    // the taller of picture and font.
    setBounds (getX(), getY(), gap + textWidth + button->getWidth(),
               juce::jmax (button->getHeight(), (int) font.getHeight()));
}

void CheckBox::lookAndFeelChanged()
{
    auto* lookAndFeel = lookAndFeelFollower.read();
    // Without a look and feel to read, the current pictures, font and gap stay as they are.
    if (lookAndFeel == nullptr)
        return;

    DefaultLookAndFeel::setImageButtonImagePair (button.get(), lookAndFeel->getCheckBoxImage(),
                                                 lookAndFeel->getCheckBoxTickedImage());
    font = lookAndFeel->getCheckBoxTypeface();
    gap = lookAndFeel->getCheckBoxGap();
    updateLayout();
}

void CheckBox::paint (juce::Graphics& g)
{
    // No colour of its own: the label takes the context's current colour.
    const int textX = button->getRight() + gap;
    g.setFont (font);
    g.drawText (text, textX, 0, getWidth() - textX, getHeight(), juce::Justification::centredLeft, false);
}

void CheckBox::buttonClicked (juce::Button* clicked)
{
    // Only the inner button is listened to; any other sender is ignored.
    if (clicked != button.get())
        return;

    // Last added first, so a listener may remove itself.
    callLastToFirst (listeners, [this] (Listener& l) { l.checkBoxChanged (this); });
}
