// DefaultLookAndFeel: the toolkit widgets it draws.

#include "DefaultLookAndFeel.h"

namespace
{
constexpr int scrollbarSize = 13; // the arrow paths are drawn for this size
constexpr float scrollbarCornerSize = 4.0f;
// Pixels between the track's edge and the thumb on each side across the bar: a 13-pixel bar gets a
// 9-pixel thumb.
constexpr int thumbInset = 2;
// Replaces the alpha of a disabled bar's track and thumb, and multiplies the alpha of a disabled
// tab's text.
constexpr float disabledAlpha = 0.5f;

// Packed as 0xAARRGGBB, the form juce::Colour takes from a uint32.
constexpr juce::uint32 neutralGrey = 0xFF808080;
constexpr juce::uint32 resizerHighlight = 0xFFCCFF52;
constexpr juce::uint32 titleBarFill = 0xFFCBCBCB;
// Title font height as a share of the bar's height: a 20-pixel bar gets a 13-pixel font.
constexpr float titleFontProportion = 0.65f;
// Pixels the close button sits below the title bar's vertical centre.
constexpr int titleButtonDrop = 3;

// Added to the measured text width and font height in getTooltipSize, for room between the text
// and the outline.
constexpr int tooltipExtraWidth = 12;
constexpr int tooltipExtraHeight = 7;
constexpr float tooltipFillCorner = 3.5f;
constexpr float tooltipOutlineCorner = 4.0f;
constexpr float tooltipOutlineThickness = 1.2f;
// Where the toolkit puts a tooltip relative to the mouse.
constexpr int tooltipOffsetRight = 24;
// When the tip goes left of the mouse, its right edge ends this far left of it.
constexpr int tooltipOffsetLeft = 12;
constexpr int tooltipOffsetVertical = 6;

// Width kept clear at a combo box's right for its arrow; the label gets the rest.
constexpr int comboBoxArrowWidth = 20;

// Disabled image buttons: the toolkit multiplies by 0.3; 1.4 x 0.3 = 0.42.
constexpr float disabledImageOpacityFactor = 1.4f;

// Returned for every tab height; it indents each tab's outline and insets its text.
constexpr int tabOverlap = 4;
constexpr int tabSpaceAroundImage = 1;
constexpr int tabExtraWidth = 30;
constexpr float tabCornerSize = 4.0f;
constexpr float tabBottomOverhang = 4.5f; // clipped away below the button
// Back tabs are faded to this alpha so the front tab stands out.
constexpr float backTabAlpha = 0.66f;
// Extra height of the strip behind the front tab, which starts one pixel above the bar's bottom.
constexpr int frontLineExtraHeight = 2;

// Replaces any alpha the colour had rather than multiplying it: opaque when enabled, 0.5 when not.
juce::Colour alphaForEnablement (juce::Colour colour, bool enabled)
{
    return colour.withAlpha (enabled ? 1.0f : disabledAlpha);
}

// Disabled wins over hover: a disabled bar's thumb stays faint even under the mouse, and an
// enabled one turns black under it.
juce::Colour thumbColourFor (juce::ScrollBar& scrollbar, bool isMouseOver)
{
    const auto thumb = scrollbar.findColour (juce::ScrollBar::thumbColourId);
    if (! scrollbar.isEnabled())
        return thumb.withAlpha (disabledAlpha);
    return isMouseOver ? juce::Colours::black : thumb;
}
} // namespace

//==============================================================================
int DefaultLookAndFeel::getDefaultScrollbarWidth() { return scrollbarSize; }
// The buttons are square, the bar's own width, the size the arrow paths are drawn for.
int DefaultLookAndFeel::getScrollbarButtonSize (juce::ScrollBar&) { return scrollbarSize; }

void DefaultLookAndFeel::drawScrollbarButton (juce::Graphics& g, juce::ScrollBar& scrollbar, int, int,
                                              int buttonDirection, bool, bool isMouseOverButton, bool)
{
    g.setColour (thumbColourFor (scrollbar, isMouseOverButton));

    // Indexed by buttonDirection: 0 up, 1 right, 2 down, 3 left. The member paths are filled as
    // they are, with no transform to the button's bounds.
    const juce::Path* arrows[] = { &upArrow, &rightArrow, &downArrow, &leftArrow };
    // A direction outside 0 to 3 draws no arrow, though the colour has already been set.
    if (juce::isPositiveAndBelow (buttonDirection, (int) std::size (arrows)))
        g.fillPath (*arrows[buttonDirection]);
}

void DefaultLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width,
                                        int height, bool, int thumbStartPosition, int thumbSize, bool isMouseOver,
                                        bool)
{
    // A transparent background is not filled, so whatever lies beneath shows around the rounded
    // track.
    const auto background = scrollbar.findColour (juce::ScrollBar::backgroundColourId);
    if (! background.isTransparent())
    {
        g.setColour (background);
        g.fillAll();
    }

    g.setColour (alphaForEnablement (scrollbar.findColour (juce::ScrollBar::trackColourId), scrollbar.isEnabled()));
    // The track always fills the whole scrollbar component, whatever area x, y, width and height
    // give.
    fillRoundedRectangle (g, 0, 0, scrollbar.getWidth(), scrollbar.getHeight(), scrollbarCornerSize);

    g.setColour (thumbColourFor (scrollbar, isMouseOver));
    // Across the bar the thumb is inset by thumbInset on each side; along it, it takes
    // thumbStartPosition and thumbSize as given.
    if (scrollbar.isVertical())
        fillRoundedRectangle (g, x + thumbInset, thumbStartPosition, width - 2 * thumbInset, thumbSize,
                              scrollbarCornerSize);
    else
        fillRoundedRectangle (g, thumbStartPosition, y + thumbInset, thumbSize, height - 2 * thumbInset,
                              scrollbarCornerSize);
}

//==============================================================================
void DefaultLookAndFeel::drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area,
                                                   juce::Colour, bool isOpen, bool)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    // Closed, the triangle points right, its apex at the right middle; open, it points down, its
    // apex near the bottom centre. The insets are fixed pixel amounts.
    juce::Path triangle;
    if (! isOpen) // the plus box points right
        triangle.addTriangle (x + 4.0f, y + 3.0f, x + 4.0f, y + h - 3.0f, x + w - 2.0f, y + 0.5f * h);
    else
        triangle.addTriangle (x + 3.0f, y + 4.0f, x + w - 1.0f, y + 4.0f, x + 0.5f * w + 1.0f, y + h - 4.0f);

    // neutralGrey is used whatever colour the tree view passes in.
    g.setColour (juce::Colour (neutralGrey));
    g.fillPath (triangle);
}

void DefaultLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    // No colour is set here: the outline takes whatever colour the context already has.
    g.drawRect (0, 0, width, height);
}

void DefaultLookAndFeel::drawProgressBar (juce::Graphics&, juce::ProgressBar&, int, int, double, const juce::String&)
{
}

void DefaultLookAndFeel::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File& file,
                                             const juce::String& filename, juce::Image* icon,
                                             const juce::String& fileSizeDescription,
                                             const juce::String& fileTimeDescription, bool isDirectory,
                                             bool isItemSelected, int itemIndex,
                                             juce::DirectoryContentsDisplayComponent& list)
{
    // Without zenity or kdialog the toolkit's own file chooser opens, and its
    // rows are the only way to see the folders and presets.
    juce::LookAndFeel_V2::drawFileBrowserRow (g, width, height, file, filename, icon, fileSizeDescription,
                                              fileTimeDescription, isDirectory, isItemSelected, itemIndex, list);
}

void DefaultLookAndFeel::drawLevelMeter (juce::Graphics&, int, int, float) {}

void DefaultLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (0, 0, box.getWidth() - comboBoxArrowWidth, box.getHeight());
}

//==============================================================================
void DefaultLookAndFeel::getTooltipSize (const juce::String& text, int& width, int& height)
{
    // Measured with plainFont, the font drawTooltip draws with, plus the fixed padding.
    width = (int) plainFont.getStringWidthFloat (text) + tooltipExtraWidth;
    height = (int) plainFont.getHeight() + tooltipExtraHeight;
}

juce::Rectangle<int> DefaultLookAndFeel::getTooltipBounds (const juce::String& tipText,
                                                           juce::Point<int> screenPosition,
                                                           juce::Rectangle<int> parentArea)
{
    int w = 0, h = 0;
    getTooltipSize (tipText, w, h);

    // Right of the parent's centre, the tip goes left of the mouse, otherwise right of it; below
    // the centre it goes above, otherwise below. With the mouse at x 700, the centre at 500 and w
    // 80, x is 700 - 92 = 608.
    const auto x = screenPosition.x > parentArea.getCentreX() ? screenPosition.x - (w + tooltipOffsetLeft)
                                                              : screenPosition.x + tooltipOffsetRight;
    const auto y = screenPosition.y > parentArea.getCentreY() ? screenPosition.y - (h + tooltipOffsetVertical)
                                                              : screenPosition.y + tooltipOffsetVertical;
    // The box is then kept inside parentArea: moved in, and cut to size if it is larger.
    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
}

void DefaultLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    // The fill is inset one pixel so the 1.2-pixel outline drawn after it covers the fill's edge.
    fillRoundedRectangle (g, 1, 1, width - 2, height - 2, tooltipFillCorner);

    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    drawRoundedRectangle (g, 0, 0, width, height, tooltipOutlineCorner, tooltipOutlineThickness);

    g.setColour (findColour (juce::TooltipWindow::textColourId));
    g.setFont (plainFont);
    // Centred in the whole tooltip, with no ellipsis for text that is too long.
    g.drawText (text, 0, 0, width, height, juce::Justification::centred, false);
}

void DefaultLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    // A right triangle in the bottom-right corner, 3 pixels in from the right and bottom edges and
    // 4 from the left and top.
    juce::Path path;
    path.startNewSubPath (4.0f, (float) h - 3.0f);
    path.lineTo ((float) w - 3.0f, 4.0f);
    path.lineTo ((float) w - 3.0f, (float) h - 3.0f);
    path.closeSubPath();

    // Hover and drag look the same: a black outline with the resizerHighlight fill. Otherwise the
    // outline and fill are both neutralGrey.
    const bool active = isMouseOver || isMouseDragging;
    g.setColour (active ? juce::Colours::black : juce::Colour (neutralGrey));
    g.strokePath (path, juce::PathStrokeType (1.0f));
    g.setColour (juce::Colour (active ? resizerHighlight : neutralGrey));
    g.fillPath (path);
}

void DefaultLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                     int titleSpaceX, int, const juce::Image*, bool)
{
    // The window's own colours are not consulted: the bar is always titleBarFill with black text.
    g.fillAll (juce::Colour (titleBarFill));
    g.setFont (juce::Font ((float) h * titleFontProportion, juce::Font::plain));
    g.setColour (juce::Colours::black);
    // The title starts at titleSpaceX and is cut with an ellipsis when it is too long.
    g.drawText (window.getName(), titleSpaceX, 0, w - titleSpaceX, h, juce::Justification::centredLeft, true);
}

void DefaultLookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow&, int, int, int titleBarW,
                                                        int titleBarH, juce::Button*, juce::Button*,
                                                        juce::Button* closeButton, bool)
{
    // Only the close button is placed: one pixel in from the right, centred and then dropped. A
    // 24-pixel bar and a 16-pixel button give y = 4 + 3 = 7.
    if (closeButton != nullptr)
        closeButton->setTopLeftPosition (titleBarW - closeButton->getWidth() - 1,
                                         (titleBarH - closeButton->getHeight()) / 2 + titleButtonDrop);
}

void DefaultLookAndFeel::drawImageButton (juce::Graphics& g, juce::Image* image, int imageX, int imageY, int imageW,
                                          int imageH, const juce::Colour& overlayColour, float imageOpacity,
                                          juce::ImageButton& button)
{
    // Only disabled buttons change; enabled ones keep the opacity the toolkit passes in.
    if (! button.isEnabled())
        imageOpacity *= disabledImageOpacityFactor;

    LookAndFeel_V2::drawImageButton (g, image, imageX, imageY, imageW, imageH, overlayColour, imageOpacity, button);
}

//==============================================================================
int DefaultLookAndFeel::getTabButtonOverlap (int) { return tabOverlap; }
int DefaultLookAndFeel::getTabButtonSpaceAroundImage() { return tabSpaceAroundImage; }

int DefaultLookAndFeel::getTabButtonBestWidth (juce::TabBarButton& button, int)
{
    // Measured in the tab typeface that drawTabButtonText uses: 50 pixels of text give a width of
    // 80.
    return (int) getTabTypeface().getStringWidthFloat (button.getButtonText()) + tabExtraWidth;
}

void DefaultLookAndFeel::createTabButtonShape (juce::TabBarButton& button, juce::Path& path, bool, bool)
{
    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();
    // The half pixel puts the one-pixel stroke on pixel centres, like the 0.5 offsets of the top
    // and right edges.
    const auto indent = (float) getTabButtonOverlap (button.getHeight()) + 0.5f;

    juce::Path outline;
    // Indented at the left by the overlap. The outline runs tabBottomOverhang past the bottom, so
    // the bottom corners round outside the button.
    outline.startNewSubPath (indent, 0.5f);
    outline.lineTo (w + 0.5f, 0.5f);
    outline.lineTo (w + 0.5f, h + tabBottomOverhang);
    outline.lineTo (indent, h + tabBottomOverhang);
    outline.closeSubPath();

    // Rounding is applied after the outline is built, to all of its corners.
    path = outline.createPathWithRoundedCorners (tabCornerSize);
}

void DefaultLookAndFeel::fillTabButtonShape (juce::TabBarButton& button, juce::Graphics& g, const juce::Path& path,
                                             bool, bool)
{
    auto fill = button.getTabBackgroundColour();
    // Back tabs are faded; the front tab keeps its full background colour.
    if (! button.isFrontTab())
        fill = fill.withAlpha (backTabAlpha);
    g.setColour (fill);
    g.fillPath (path);

    // The outline colour is looked up through the parents. A disabled tab's outline has its alpha
    // replaced by 0.5.
    g.setColour (alphaForEnablement (button.findColour (tabOutlineColourId, true), button.isEnabled()));
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

void DefaultLookAndFeel::drawTabButtonText (juce::TabBarButton& button, juce::Graphics& g, bool, bool)
{
    const auto overlap = getTabButtonOverlap (button.getHeight());
    // The text area starts at 1.5 overlaps and is two overlaps narrower than the button. With
    // overlap 4 and width 100, x is 6 and the width is 92.
    const auto area = juce::Rectangle<int> (overlap + overlap / 2, 0, button.getWidth() - 2 * overlap,
                                            button.getHeight());

    // Back tabs draw their text in the outline colour; only the front tab uses
    // tabFrontTextColourId.
    auto colour = button.findColour (button.isFrontTab() ? tabFrontTextColourId : tabOutlineColourId, true);
    if (! button.isEnabled())
        colour = colour.withMultipliedAlpha (disabledAlpha);

    g.setColour (colour);
    g.setFont (getTabTypeface());
    g.drawText (button.getButtonText(), area, juce::Justification::centred, false);
}

void DefaultLookAndFeel::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver,
                                        bool isMouseDown)
{
    juce::Path shape;
    // Shape, fill and text in that order, so the text lands on top of the fill.
    createTabButtonShape (button, shape, isMouseOver, isMouseDown);
    fillTabButtonShape (button, g, shape, isMouseOver, isMouseDown);
    drawTabButtonText (button, g, isMouseOver, isMouseDown);
}

void DefaultLookAndFeel::drawTabAreaBehindFrontButton (juce::TabbedButtonBar& bar, juce::Graphics& g, int w, int h)
{
    g.setColour (bar.findColour (tabOutlineColourId, true));
    // Starts one pixel above the bar's bottom and runs below it, so only that single row shows
    // inside the bar.
    fillRoundedRectangle (g, 0, h - 1, w, h + frontLineExtraHeight, tabCornerSize);
}

void DefaultLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                       juce::TextLayout& textLayout)
{
    g.fillAll (alert.findColour (juce::AlertWindow::backgroundColourId));

    // The box keeps this much of its left for an icon.
    constexpr int iconSpace = 80;
    // Stays 0 when there is no icon, so the text gets the full textArea.
    int iconSpaceUsed = 0;
    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        // A 56-pixel square, 12 pixels from the left and 4 below the text's top, inside the 80
        // pixels kept for it.
        const auto iconRect = juce::Rectangle<float> (12.0f, (float) textArea.getY() + 4.0f, 56.0f, 56.0f);
        juce::Path icon;
        juce::uint32 colour = 0;
        char character = 0;
        if (alert.getAlertType() == juce::MessageBoxIconType::WarningIcon)
        {
            colour = 0x55ff5555;
            character = '!';
            icon.addTriangle (iconRect.getCentreX(), iconRect.getY(), iconRect.getRight(), iconRect.getBottom(),
                              iconRect.getX(), iconRect.getBottom());
            // The triangle's corners are rounded before the glyph is added to the same path.
            icon = icon.createPathWithRoundedCorners (5.0f);
        }
        else
        {
            // Any icon type other than warning and info is drawn as the circle with '?'.
            const bool info = alert.getAlertType() == juce::MessageBoxIconType::InfoIcon;
            colour = info ? 0x605555ffu : 0x40b69900u;
            character = info ? 'i' : '?';
            icon.addEllipse (iconRect);
        }

        juce::GlyphArrangement glyphs;
        // The letter is in bold at 60% of the icon's height, fitted into the lower 85% of the
        // square.
        glyphs.addFittedText (juce::Font (iconRect.getHeight() * 0.6f, juce::Font::bold),
                              juce::String::charToString ((juce::juce_wchar) (juce::uint8) character), iconRect.getX(),
                              iconRect.getY() + iconRect.getHeight() * 0.15f, iconRect.getWidth(), iconRect.getHeight() * 0.85f,
                              juce::Justification::centred, false);
        // The glyph outlines are added to the icon path. With non-zero winding off, the letter's
        // overlap with the shape is cut out of it rather than filled.
        glyphs.createPath (icon);
        icon.setUsingNonZeroWinding (false);
        g.setColour (juce::Colour (colour));
        g.fillPath (icon);
        iconSpaceUsed = iconSpace;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    // The text is moved right by the icon space and narrowed by the same amount, so it never lies
    // under the icon.
    textLayout.draw (g, juce::Rectangle<int> (textArea.getX() + iconSpaceUsed, textArea.getY(),
                                              textArea.getWidth() - iconSpaceUsed, textArea.getHeight())
                            .toFloat());

    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    // A one-pixel outline around the whole box, drawn last so nothing covers it.
    g.drawRect (0, 0, alert.getWidth(), alert.getHeight());
}
