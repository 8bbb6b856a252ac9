/*
 * Shows one message line. showMessage only replaces a message that is not of higher priority, and
 * it starts or stops the on-screen timer; the timer's end clears the bar through clearMessage.
 * lookAndFeelChanged takes the font and height from the framework look and feel. paint uses the
 * specified colours, or the framework defaults.
 */
#include "StatusBar.h"

#include "DefaultLookAndFeel.h"
#include "SpecifiedColour.h"

namespace
{
constexpr float defaultFontHeight = 14.0f;
constexpr int textIndent = 5;

// The framework's colours, for a bar outside the editor's look and feel,
// which does not define these ids.
const juce::Colour defaultBackground { 0xFF444444 };
const juce::Colour defaultText { 0xFFFFFFFF };
} // namespace

StatusBar::StatusBar()
    : font (defaultFontHeight)
{
    clearMessage();
    lookAndFeelChanged();
}

void StatusBar::showMessage (const juce::String& newText, int newPriority, int timeoutMs)
{
    // With priority 2 shown, a priority 1 message is dropped and an equal one replaces it;
    // repeating the shown text leaves the timeout running as it was.
    if (newText == text || priority > newPriority)
        return;

    priority = newPriority;
    text = newText;
    if (timeoutMs > 0)
        timeout.start (timeoutMs);
    else
        timeout.stop();
    repaint();
}

void StatusBar::clearMessage()
{
    // The priority is reset even when the bar is already empty.
    priority = 0;
    if (text.isEmpty())
        return;
    text.clear();
    timeout.stop();
    repaint();
}

void StatusBar::timerCallback()
{
    clearMessage();
}

void StatusBar::lookAndFeelChanged()
{
    auto* lookAndFeel = lookAndFeelFollower.read();
    if (lookAndFeel == nullptr)
        return;

    font = lookAndFeel->getStatusBarTypeface();
    // Only the height comes from the look and feel; the owner sets the width.
    setSize (getWidth(), lookAndFeel->getStatusBarHeight());
    repaint();
}

juce::Colour StatusBar::colourFor (int colourId, juce::Colour fallback) const
{
    return specifiedColourOr (*this, colourId, fallback);
}

void StatusBar::paint (juce::Graphics& g)
{
    g.fillAll (colourFor (backgroundColourId, defaultBackground));
    g.setColour (colourFor (textColourId, defaultText));
    g.setFont (font);
    g.drawText (text, textIndent, 0, getWidth(), getHeight(), juce::Justification::centredLeft, false);
}
