/*
 * Draws a text button from three image slices whose middle stretches to the measured text width,
 * sizing the component as left cap plus text width plus right cap. The look and feel supplies the
 * font and gets this button and its style to supply the slices. setImages and fitWidthToText both
 * resize through applySize. Painting falls back to the base button until a released left slice
 * exists.
 */
#include "TextButtonEx.h"

#include "DefaultLookAndFeel.h"

namespace
{
constexpr float disabledOpacity = 0.5f;

// The float width is cast, so it is truncated rather than rounded: 57.8 pixels gives 57.
int truncatedWidth (const juce::Font& font, const juce::String& text)
{
    return (int) font.getStringWidthFloat (text);
}
} // namespace

// The text is first measured in the default font, so the button has a size even when no look and
// feel is read. The second applySize sizes it again after the look and feel may have changed the
// font, the width or the slices.
TextButtonEx::TextButtonEx (const juce::String& text, int buttonStyle)
    : GFXButton (text),
      style (buttonStyle)
{
    setButtonText (text);
    textWidth = truncatedWidth (font, text);
    applySize();
    lookAndFeelChanged();
    applySize();
}

void TextButtonEx::setImages (const juce::Image& releasedLeft, const juce::Image& releasedMiddle,
                              const juce::Image& releasedRight, const juce::Image& pressedLeft,
                              const juce::Image& pressedMiddle, const juce::Image& pressedRight,
                              const juce::Image& overlay)
{
    leftWidth = releasedLeft.getWidth();
    rightWidth = releasedRight.getWidth();
    height = releasedLeft.getHeight();
    images = { releasedLeft, releasedMiddle, releasedRight, pressedLeft, pressedMiddle, pressedRight, overlay };
    applySize();
}

void TextButtonEx::fitWidthToText()
{
    const int newTextWidth = truncatedWidth (font, getButtonText());
    // An unchanged width returns before resizing.
    if (newTextWidth == textWidth)
        return;
    textWidth = newTextWidth;
    applySize();
}

void TextButtonEx::lookAndFeelChanged()
{
    auto* lookAndFeel = lookAndFeelFollower.read();
    if (lookAndFeel == nullptr)
        return;

    font = lookAndFeel->getRadioButtonsTitleTypeface();
    // The font is set first, so the width is measured in the new font.
    fitWidthToText();
    lookAndFeel->setTextButtonImages (this, style);
}

void TextButtonEx::applySize()
{
    setSize (leftWidth + textWidth + rightWidth, height);
}

void TextButtonEx::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Without a released left slice, the slices count as unset and the base button paints instead.
    if (! images[releasedLeftImage].isValid())
    {
        GFXButton::paintButton (g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
        return;
    }

    // Whether the mouse is over the button does not change its look.
    if (isEnabled())
    {
        paintSlices (g, shouldDrawButtonAsDown);
        return;
    }
    // A disabled button draws the same slices through a layer at half opacity.
    g.beginTransparencyLayer (disabledOpacity);
    paintSlices (g, shouldDrawButtonAsDown);
    g.endTransparencyLayer();
}

void TextButtonEx::paintSlices (juce::Graphics& g, bool isDown)
{
    const auto& left = images[isDown ? pressedLeftImage : releasedLeftImage];
    const auto& middle = images[isDown ? pressedMiddleImage : releasedMiddleImage];
    const auto& right = images[isDown ? pressedRightImage : releasedRightImage];
    // Both middles and the overlay are stretched from the released middle's size.
    const auto& sourceSize = images[releasedMiddleImage];

    // Example: caps 10 pixels wide and text 57 pixels wide give a 77-pixel button. The middle is
    // stretched over x 10 to 67, and the right cap starts at x 67.
    g.drawImageAt (left, 0, 0);
    g.drawImage (middle, leftWidth, 0, textWidth, height, 0, 0, sourceSize.getWidth(), sourceSize.getHeight());
    g.drawImageAt (right, leftWidth + textWidth, 0);

    g.setColour (juce::Colours::black);
    g.setFont (font);
    // The text is drawn before the overlay, so the overlay lies over it.
    g.drawText (getButtonText(), leftWidth, 0, textWidth, getHeight(), juce::Justification::centred, false);

    g.drawImage (images[overlayImage], leftWidth, 0, textWidth, height, 0, 0, sourceSize.getWidth(),
                 sourceSize.getHeight());
}
