// DefaultLookAndFeel: the three-slice text buttons.

#include "DefaultLookAndFeel.h"

#include "TextButtonEx.h"

std::unique_ptr<TextButtonEx> DefaultLookAndFeel::createTextButton (const juce::String&, int) { return nullptr; }

std::unique_ptr<TextButtonEx> DefaultLookAndFeel::createTextButton (const juce::String& text)
{
    return createTextButton (text, getDefaultTextButtonStyle());
}

void DefaultLookAndFeel::setTextButtonImages (TextButtonEx*, int) {}
