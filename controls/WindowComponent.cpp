/*
 * Draws and lays out a framed in-editor window: a square or rounded background, an edge image
 * along one side, a border, and a title bar with an icon, a title and a close button. Each setter
 * returns early when the value is unchanged and otherwise repaints. resized places the close
 * button and computes the title bar and title text rectangles that paint and setTitle use.
 * getContentArea peels border, edge strip, margin and title bar off the bounds, and setContentSize
 * adds the same amounts back.
 */
#include "WindowComponent.h"

#include "BuiltInImages.h"
#include "ButtonFocus.h"
#include "DefaultLookAndFeel.h"
#include "SpecifiedColour.h"

namespace
{
constexpr int closeButtonKind = DefaultLookAndFeel::closeButtonKind;
constexpr int closeButtonStyle = DefaultLookAndFeel::standardButtonStyle;
constexpr float titleBarFillCorner = 4.0f;
constexpr float titleBarOutlineCorner = 5.0f;
constexpr float titleBarOutlineThickness = 1.0f;
constexpr int iconInsetX = 3;
constexpr int iconInsetY = 2;

// Pairs a colour id with the fallback ARGB that frameColour passes on for it.
struct DefaultColour
{
    int id;
    juce::uint32 argb;
};

// The framework's values, for a window outside its look and feel.
constexpr DefaultColour defaultColours[] = {
    { WindowComponent::backgroundColourId, 0xFFC5C5C5 },
    { WindowComponent::borderColourId, 0xFF444444 },
    { WindowComponent::titleBarFillColourId, 0xFF444444 },
    { WindowComponent::titleBarOutlineColourId, 0xFFFFFFFF },
};
} // namespace

WindowComponent::WindowComponent()
    : closeButton (std::make_unique<juce::ImageButton> ("CloseButton"))
{
    closeButton->addListener (this);
    takeNoKeyboardFocus (*closeButton);
    addChildComponent (closeButton.get());
    // The icon is set before lookAndFeelChanged runs resized, which reads the icon's width to lay
    // out the title text.
    icon = BuiltInImages::windowIcon();
    closeButton->setVisible (titleBarVisible);

    topEdgeImage = BuiltInImages::windowEdge (topEdge);
    bottomEdgeImage = BuiltInImages::windowEdge (bottomEdge);
    leftEdgeImage = BuiltInImages::windowEdge (leftEdge);
    rightEdgeImage = BuiltInImages::windowEdge (rightEdge);
    // Gives the close button its images and computes the first layout.
    lookAndFeelChanged();
}

WindowComponent::~WindowComponent()
{
    closeButton->removeListener (this);
}

void WindowComponent::setTitle (const juce::String& newTitle)
{
    if (title == newTitle)
        return;
    title = newTitle;
    // Only the title text rectangle is repainted, and nothing is repainted while the title bar is
    // hidden.
    if (titleBarVisible)
        repaint (titleTextArea);
}

void WindowComponent::setBackgroundShape (int newShape)
{
    if (backgroundShape == newShape)
        return;
    backgroundShape = newShape;
    repaint();
}

void WindowComponent::setTitleBarVisible (bool shouldBeVisible)
{
    if (titleBarVisible == shouldBeVisible)
        return;
    titleBarVisible = shouldBeVisible;
    // The close button belongs to the title bar, so it is shown and hidden with it.
    closeButton->setVisible (shouldBeVisible);
    repaint();
}

void WindowComponent::setBorderVisible (bool shouldBeVisible)
{
    if (borderVisible == shouldBeVisible)
        return;
    borderVisible = shouldBeVisible;
    repaint();
}

void WindowComponent::setEdgeImageSide (int newSide)
{
    if (edgeImageSide == newSide)
        return;
    edgeImageSide = newSide;
    repaint();
}

juce::Image WindowComponent::edgeImage() const
{
    switch (edgeImageSide)
    {
        case topEdge: return topEdgeImage;
        case bottomEdge: return bottomEdgeImage;
        case leftEdge: return leftEdgeImage;
        case rightEdge: return rightEdgeImage;
        // noEdge and any other value give an empty image. Its zero size makes edgeThickness 0 and
        // makes paint skip the edge.
        default: return {};
    }
}

int WindowComponent::edgeThickness() const
{
    const auto image = edgeImage();
    if (edgeImageSide == topEdge || edgeImageSide == bottomEdge)
        return image.getHeight();
    return image.getWidth();
}

juce::Rectangle<int> WindowComponent::getContentArea() const
{
    // Rectangle's reduce and remove stop at zero size.
    auto area = getLocalBounds();
    // Example: a 300 x 200 window with a border, a title bar and no edge gives 294 x 194 at (3,
    // 3). The margin leaves 284 x 184 at (8, 8), and the title bar leaves 284 x 151 at (8, 41).
    if (borderVisible)
        area.reduce (borderThickness, borderThickness);

    switch (edgeImageSide)
    {
        case topEdge: area.removeFromTop (edgeThickness()); break;
        case bottomEdge: area.removeFromBottom (edgeThickness()); break;
        case leftEdge: area.removeFromLeft (edgeThickness()); break;
        case rightEdge: area.removeFromRight (edgeThickness()); break;
        default: break;
    }

    area.reduce (contentMargin, contentMargin);
    if (titleBarVisible)
        area.removeFromTop (titleBarSpace);
    return area;
}

void WindowComponent::setContentSize (int contentWidth, int contentHeight)
{
    // Adds back what getContentArea removes, so content of 284 x 151 with a border and a title bar
    // gives 300 x 200.
    int width = contentWidth + 2 * contentMargin;
    int height = contentHeight + 2 * contentMargin;
    if (borderVisible)
    {
        width += 2 * borderThickness;
        height += 2 * borderThickness;
    }
    if (edgeImageSide == topEdge || edgeImageSide == bottomEdge)
        height += edgeThickness();
    else if (edgeImageSide == leftEdge || edgeImageSide == rightEdge)
        width += edgeThickness();
    if (titleBarVisible)
        height += titleBarSpace;

    // The minimum wins over small content: 100 x 50 with a border and a title bar gives 116 x 99,
    // which is set as 250 x 120.
    setSize (juce::jmax (minimumWidth, width), juce::jmax (minimumHeight, height));
}

void WindowComponent::lookAndFeelChanged()
{
    // Without a look and feel the close button keeps its images, but resized still runs.
    if (auto* lookAndFeel = readLookAndFeel())
        lookAndFeel->setImageButtonImages (closeButton.get(), closeButtonKind, closeButtonStyle);
    resized();
}

void WindowComponent::resized()
{
    // Example: a 300-pixel-wide window with a 20-pixel close button places the button at x 270, y
    // 8. The title text starts after the icon and its gap, and its width leaves out the close
    // button, the icon and two gaps.
    closeButton->setTopLeftPosition (getWidth() - closeButton->getWidth() - closeButtonRightGap, titleBarInset);
    titleBarArea = { titleBarInset, titleBarInset, getWidth() - 2 * titleBarInset, titleBarHeight };
    titleTextArea = titleBarArea.withTrimmedLeft (icon.getWidth() + iconGap)
                        .withWidth (titleBarArea.getWidth() - closeButton->getWidth() - icon.getWidth() - 2 * iconGap);
}

void WindowComponent::buttonClicked (juce::Button* button)
{
    if (button == closeButton.get())
        hide();
}

juce::Colour WindowComponent::frameColour (int colourId) const
{
    // Ids missing from the table fall back to black.
    auto fallback = juce::Colours::black;
    for (const auto& entry : defaultColours)
        if (entry.id == colourId)
            fallback = juce::Colour (entry.argb);
    return specifiedColourOr (*this, colourId, fallback);
}

void WindowComponent::paint (juce::Graphics& g)
{
    const int width = getWidth();
    const int height = getHeight();
    // Shapes other than square and rounded draw neither background nor border, but the edge image
    // and the title bar still draw.
    const bool hasFrame = backgroundShape == roundedShape || backgroundShape == squareShape;

    if (hasFrame)
    {
        g.setColour (frameColour (backgroundColourId));
        if (backgroundShape == roundedShape)
        {
            // With a border shown, the rounded fill is inset 1 pixel on each side, beneath the
            // border that is drawn later.
            const auto area = borderVisible ? getLocalBounds().reduced (1) : getLocalBounds();
            DefaultLookAndFeel::fillRoundedRectangle (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                                      cornerSize);
        }
        else
        {
            g.fillRect (getLocalBounds());
        }
    }

    // The edge image stretched along its side, the whole image as source.
    if (const auto image = edgeImage(); image.isValid())
    {
        const int iw = image.getWidth();
        const int ih = image.getHeight();
        juce::Rectangle<int> target;
        switch (edgeImageSide)
        {
            // Example: a 40 x 6 image on a 300 x 200 window fills 300 x 6 at y 0 for topEdge and
            // at y 194 for bottomEdge. The default case can only be rightEdge, because only the
            // four sides give a valid image.
            case topEdge: target = { 0, 0, width, ih }; break;
            case bottomEdge: target = { 0, height - ih, width, ih }; break;
            case leftEdge: target = { 0, 0, iw, height }; break;
            default: target = { width - iw, 0, iw, height }; break;
        }
        g.drawImage (image, target.getX(), target.getY(), target.getWidth(), target.getHeight(), 0, 0, iw, ih);
    }

    if (hasFrame && borderVisible)
    {
        g.setColour (frameColour (borderColourId));
        if (backgroundShape == roundedShape)
            DefaultLookAndFeel::drawRoundedRectangle (g, 0, 0, width, height, cornerSize, (float) borderThickness);
        else
            g.drawRect (getLocalBounds(), borderThickness);
    }

    if (titleBarVisible)
    {
        const auto fill = titleBarArea.reduced (1);
        g.setColour (frameColour (titleBarFillColourId));
        DefaultLookAndFeel::fillRoundedRectangle (g, fill.getX(), fill.getY(), fill.getWidth(), fill.getHeight(),
                                                  titleBarFillCorner);
        g.setColour (frameColour (titleBarOutlineColourId));
        DefaultLookAndFeel::drawRoundedRectangle (g, titleBarArea.getX(), titleBarArea.getY(), titleBarArea.getWidth(),
                                                  titleBarArea.getHeight(), titleBarOutlineCorner,
                                                  titleBarOutlineThickness);
        g.drawImageAt (icon, titleBarArea.getX() + iconInsetX, titleBarArea.getY() + iconInsetY);
        g.setFont (titleFont);
        // setColour is not called again, so the title takes the outline colour. It is drawn
        // left-aligned and vertically centred, without an ellipsis.
        g.drawText (title, titleTextArea, juce::Justification::centredLeft, false);
    }
}
