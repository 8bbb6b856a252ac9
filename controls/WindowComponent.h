#pragma once

#include "PseudoModalComponent.h"

#include <memory>

/** An in-editor window with a frame: background, border, an optional edge
    image on one side, a title bar with icon, title and close button, and a
    content area for the derived windows. Colours are looked up on the
    window itself, then in the look and feel, so a window may set its own.
    Message thread only. */
class WindowComponent : public PseudoModalComponent,
                        public juce::Button::Listener
{
public:
    enum ColourIds
    {
        backgroundColourId = 0x0F001000,
        borderColourId = 0x0F001001,
        titleBarFillColourId = 0x0F001002,
        titleBarOutlineColourId = 0x0F001003 // also the title text
    };

    enum BackgroundShape
    {
        squareShape = 0,
        roundedShape = 1
    };

    enum EdgeSide
    {
        noEdge = 0,
        topEdge = 1,
        bottomEdge = 2,
        leftEdge = 3,
        rightEdge = 4
    };

    static constexpr int borderThickness = 3;
    static constexpr int contentMargin = 5;
    static constexpr int titleBarInset = 8;
    static constexpr int titleBarHeight = 28;
    static constexpr int titleBarSpace = 33; // title bar and the gap below it
    static constexpr int closeButtonRightGap = 10;
    static constexpr int iconGap = 6;
    static constexpr int minimumWidth = 250;
    static constexpr int minimumHeight = 120;
    static constexpr float cornerSize = 8.0f;

    WindowComponent();
    ~WindowComponent() override;

    void setTitle (const juce::String& newTitle);
    const juce::String& getTitle() const noexcept { return title; }

    void setBackgroundShape (int newShape);
    void setTitleBarVisible (bool shouldBeVisible);
    void setBorderVisible (bool shouldBeVisible);
    void setEdgeImageSide (int newSide);

    int getBackgroundShape() const noexcept { return backgroundShape; }
    bool isTitleBarVisible() const noexcept { return titleBarVisible; }
    bool isBorderVisible() const noexcept { return borderVisible; }
    int getEdgeImageSide() const noexcept { return edgeImageSide; }

    /** The local bounds less border, edge strip, margin and title bar. */
    juce::Rectangle<int> getContentArea() const;
    /** Sizes the window around content of this size (at least 250 x 120),
        keeping its position. */
    void setContentSize (int contentWidth, int contentHeight);

    juce::Rectangle<int> getTitleBarArea() const noexcept { return titleBarArea; }
    juce::Rectangle<int> getTitleTextArea() const noexcept { return titleTextArea; }
    juce::ImageButton& getCloseButton() noexcept { return *closeButton; }

    /** Gives the close button its pictures under the framework's look and
        feel, then lays out. */
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    /** The close button hides the window. */
    void buttonClicked (juce::Button* button) override;

protected:
    /** The window's colour for id, or the framework default when neither
        the window nor its look and feel defines one. */
    juce::Colour frameColour (int colourId) const;

private:
    juce::Image edgeImage() const;
    int edgeThickness() const;

    bool titleBarVisible = true;
    bool borderVisible = true;
    int backgroundShape = roundedShape;
    int edgeImageSide = noEdge;
    juce::Image icon;
    std::unique_ptr<juce::ImageButton> closeButton;
    juce::String title;
    juce::Font titleFont { "Tahoma", 15.0f, juce::Font::bold };
    juce::Rectangle<int> titleBarArea;
    juce::Rectangle<int> titleTextArea;
    juce::Image topEdgeImage, bottomEdgeImage, leftEdgeImage, rightEdgeImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowComponent)
};
