#pragma once

#include "GFXButton.h"
#include "LookAndFeelFollower.h"

#include <array>

/** A push button for the framework's windows: a text label on a background
    of three slices (left cap, stretched middle, right cap) in a released
    and a pressed variant, plus an overlay over the middle. The slices come
    from the look and feel; the button sizes itself to its text. Owners
    listen with the toolkit's button listener. Message thread only. */
class TextButtonEx : public GFXButton
{
public:
    /** style picks the look and feel's slice set: 0 and 1 small, 2 large. */
    TextButtonEx (const juce::String& text, int style);

    /** Released left, middle, right; pressed left, middle, right; overlay.
        The caps' widths and the left cap's height set the size. */
    void setImages (const juce::Image& releasedLeft, const juce::Image& releasedMiddle,
                    const juce::Image& releasedRight, const juce::Image& pressedLeft,
                    const juce::Image& pressedMiddle, const juce::Image& pressedRight,
                    const juce::Image& overlay);

    /** Measures the current button text again and resizes when its width
        changed. Setting the text alone keeps the old width. */
    void fitWidthToText();

    int getStyle() const noexcept { return style; }
    int getTextWidth() const noexcept { return textWidth; }
    const juce::Font& getFont() const noexcept { return font; }

    /** Under the framework's look and feel: its bold font, the text width
        in it and the slices of this button's style. */
    void lookAndFeelChanged() override;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    enum ImageIndex
    {
        releasedLeftImage,
        releasedMiddleImage,
        releasedRightImage,
        pressedLeftImage,
        pressedMiddleImage,
        pressedRightImage,
        overlayImage,
        numImages
    };

    static constexpr int defaultCapWidth = 10;
    static constexpr int defaultHeight = 20;
    static constexpr float defaultFontHeight = 14.0f;

    void applySize();
    void paintSlices (juce::Graphics& g, bool isDown);

    std::array<juce::Image, numImages> images;
    int textWidth = 0;
    int leftWidth = defaultCapWidth;
    int rightWidth = defaultCapWidth;
    int height = defaultHeight;
    juce::Font font { defaultFontHeight };
    int style;
    LookAndFeelFollower lookAndFeelFollower { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextButtonEx)
};
