/*
 * Builds the framework look and feel. The constructor fills the colour ids and the four arrow
 * paths. The getters return fixed pixel metrics, the two 13-point Tahoma fonts and pictures from
 * BuiltInImages. Image buttons are made or updated through setImageButtonImagePair, which applies
 * one normal and one pressed picture with the same settings every time. getTypefaceForFont swaps
 * Tahoma and the default sans-serif name for the embedded faces and leaves every other name to
 * LookAndFeel_V2.
 */
#include "DefaultLookAndFeel.h"

#include "BuiltInImages.h"
#include "ButtonFocus.h"
#include "EmbeddedFonts.h"
#include "GreyLevel.h"

namespace
{
// Fixed pixel metrics, returned unchanged by the getters below; nothing scales them by font or
// display.
constexpr int checkBoxGap = 5;
constexpr int radioTitleIndent = 13;
constexpr int radioTitlePadding = 4;
constexpr int radioIndent = 6;
constexpr int radioMargin = 2;
constexpr int radioRowHeight = 20;
constexpr float radioCornerSize = 4.0f;
constexpr int radioTextGap = 6;
constexpr int auxTitleIndent = 13;
constexpr int auxTitlePadding = 4;
// 18 on top for the title bar, 8 on each other side; see getWindowBorderSizes.
constexpr int windowBorderTop = 18;
constexpr int windowBorderSide = 8;
constexpr int tabDepth = 23;
constexpr int tabIndent = 8;
constexpr int statusBarHeight = 16;

// Nine colours each of the two list groups (0x0F001100.., 0x0F003100..).
constexpr juce::uint32 listColours[] = { 0xFFC5C5C5, 0xFFE3E3E3, 0xFFFFFFFF, 0xFFE3E3E3, 0xFF000000,
                                         0xFFADADAD, 0xFFFFFFFF, 0xFF5B5B5B, 0xFFFFFFFF };

// Computed at compile time, so they can sit in the constexpr table below.
constexpr juce::uint32 greyLevel70 = greyLevelArgb (0.7f);
constexpr juce::uint32 greyLevel50 = greyLevelArgb (0.5f);

// One colour id with its ARGB value. setDefaultColours applies the table in order, so an id listed
// twice would keep its last value.
struct ColourEntry
{
    int id;
    juce::uint32 argb;
};

constexpr ColourEntry colourTable[] = {
    { juce::Slider::rotarySliderOutlineColourId, 0xFF000000 },
    { juce::Slider::rotarySliderFillColourId, 0xFF808080 },
    { juce::TooltipWindow::outlineColourId, 0xFF444444 },
    { juce::TooltipWindow::textColourId, 0xFF000000 },
    { juce::ScrollBar::thumbColourId, 0xFF6E6E6E },
    { juce::ScrollBar::trackColourId, 0xFFCCCCCC },
    { DefaultLookAndFeel::aboutBackgroundColourId, 0xFF000000 },
    { DefaultLookAndFeel::aboutBorderColourId, 0xFFFFFFFF },
    { DefaultLookAndFeel::aboutTextColourId, 0xFFFFFFFF },
    { DefaultLookAndFeel::aboutLinkColourId, 0xFFFFFF00 },
    { DefaultLookAndFeel::frameworkBaseColourId, 0xFFE3E3E3 },
    { DefaultLookAndFeel::windowBackgroundColourId, 0xFFC5C5C5 },
    { DefaultLookAndFeel::windowBorderColourId, 0xFF444444 },
    { DefaultLookAndFeel::windowTitleBarFillColourId, 0xFF444444 },
    { DefaultLookAndFeel::windowTitleBarOutlineColourId, 0xFFFFFFFF },
    { DefaultLookAndFeel::windowSpareColourId, 0xFFFFFFFF },
    { DefaultLookAndFeel::keyboardBackgroundColourId, 0xFF000000 },
    { DefaultLookAndFeel::keyboardWhiteKeyColourId, 0xFFFFFFFF },
    { DefaultLookAndFeel::keyboardBlackKeyColourId, 0xFF000000 },
    { DefaultLookAndFeel::keyboardWhiteKeyPressedColourId, greyLevel70 },
    { DefaultLookAndFeel::keyboardBlackKeyPressedColourId, greyLevel50 },
    { DefaultLookAndFeel::pathChooserBackgroundColourId, 0xFFE3E3E3 },
    { DefaultLookAndFeel::pathChooserTextColourId, 0xFF000000 },
    { DefaultLookAndFeel::pathChooserOutlineColourId, 0xFFFFFFFF },
    { DefaultLookAndFeel::tabbedComponentBackgroundColourId, 0xFFC5C5C5 },
    { DefaultLookAndFeel::tabFrontTextColourId, 0xFF000000 },
    { DefaultLookAndFeel::tabOutlineColourId, 0xFF5B5B5B },
    { DefaultLookAndFeel::statusBarBackgroundColourId, 0xFF444444 },
    { DefaultLookAndFeel::statusBarTextColourId, 0xFFFFFFFF },
};

// Up arrow outline in its 13 x 13 box; the others are its rotations.
constexpr float arrowPoints[][2] = { { 4.0f, 11.0f },  { 4.0f, 8.0f },  { 1.75f, 8.0f }, { 6.5f, 1.6f },
                                     { 11.25f, 8.0f }, { 9.0f, 8.0f }, { 9.0f, 11.0f } };
// The rotation pivot is the middle of the 13 x 13 box, so each rotated arrow stays inside the same
// box.
constexpr float arrowCentre = 6.5f;

bool isKind (int kind)
{
    // The unsigned cast folds the negative check into one comparison: -1 becomes a huge value and
    // fails, so only 0 to 16 pass.
    return (unsigned int) kind < (unsigned int) DefaultLookAndFeel::numImageButtonKinds;
}
} // namespace

DefaultLookAndFeel::DefaultLookAndFeel()
{
    setDefaultColours();
    createArrowPaths();
}

DefaultLookAndFeel::~DefaultLookAndFeel() = default;

void DefaultLookAndFeel::setDefaultColours()
{
    for (const auto& entry : colourTable)
        setColour (entry.id, juce::Colour (entry.argb));

    // Both nine-id ranges get the same nine colours, at first id + i for i from 0 to 8. Example: i
    // = 5 sets 0x0F003105, the column browser's selected-item colour, to 0xFFADADAD.
    for (int i = 0; i < (int) std::size (listColours); ++i)
    {
        setColour (windowListFirstColourId + i, juce::Colour (listColours[i]));
        setColour (columnBrowserFirstColourId + i, juce::Colour (listColours[i]));
    }
}

void DefaultLookAndFeel::createArrowPaths()
{
    // Traces the seven outline points in order, then closes back to the first.
    upArrow.startNewSubPath (arrowPoints[0][0], arrowPoints[0][1]);
    for (int i = 1; i < (int) std::size (arrowPoints); ++i)
        upArrow.lineTo (arrowPoints[i][0], arrowPoints[i][1]);
    upArrow.closeSubPath();

    const auto rotated = [this] (float quarterTurns)
    {
        auto path = upArrow;
        // Positive angles turn clockwise on screen, where y grows downward. One quarter turn gives
        // right, two give down, three give left. Example: the tip (6.5, 1.6) moves to (11.4, 6.5)
        // after one turn.
        path.applyTransform (juce::AffineTransform::rotation (quarterTurns * juce::MathConstants<float>::halfPi,
                                                              arrowCentre, arrowCentre));
        return path;
    };
    rightArrow = rotated (1.0f);
    downArrow = rotated (2.0f);
    leftArrow = rotated (3.0f);
}

//==============================================================================
juce::Image DefaultLookAndFeel::getCheckBoxImage() { return BuiltInImages::checkBox (false); }
juce::Image DefaultLookAndFeel::getCheckBoxTickedImage() { return BuiltInImages::checkBox (true); }
// Each call returns a copy of the member font, so a caller that changes its font leaves the others
// untouched.
juce::Font DefaultLookAndFeel::getCheckBoxTypeface() { return plainFont; }
int DefaultLookAndFeel::getCheckBoxGap() { return checkBoxGap; }
juce::Image DefaultLookAndFeel::getRadioButtonImage() { return BuiltInImages::radioButton (false); }
juce::Image DefaultLookAndFeel::getRadioButtonSelectedImage() { return BuiltInImages::radioButton (true); }
juce::Font DefaultLookAndFeel::getRadioButtonsTitleTypeface() { return boldFont; }
juce::Font DefaultLookAndFeel::getRadioButtonsTypeface() { return plainFont; }
int DefaultLookAndFeel::getRadioButtonsTitleIndent() { return radioTitleIndent; }
int DefaultLookAndFeel::getRadioButtonsTitlePadding() { return radioTitlePadding; }
int DefaultLookAndFeel::getRadioButtonsIndent() { return radioIndent; }
int DefaultLookAndFeel::getRadioButtonsMargin() { return radioMargin; }
int DefaultLookAndFeel::getRadioButtonsRowHeight() { return radioRowHeight; }
float DefaultLookAndFeel::getRadioButtonsCornerSize() { return radioCornerSize; }
int DefaultLookAndFeel::getRadioButtonsTextGap() { return radioTextGap; }
juce::Font DefaultLookAndFeel::getAuxTitleTypeface() { return boldFont; }
int DefaultLookAndFeel::getAuxTitleIndent() { return auxTitleIndent; }
int DefaultLookAndFeel::getAuxTitlePadding() { return auxTitlePadding; }

juce::BorderSize<int> DefaultLookAndFeel::getWindowBorderSizes()
{
    // BorderSize takes top, left, bottom, right: 18 above and 8 on the other three sides.
    return { windowBorderTop, windowBorderSide, windowBorderSide, windowBorderSide };
}

juce::Font DefaultLookAndFeel::getTabTypeface() { return boldFont; }
int DefaultLookAndFeel::getTabDepth() { return tabDepth; }
int DefaultLookAndFeel::getTabIndent() { return tabIndent; }
juce::Font DefaultLookAndFeel::getStatusBarTypeface() { return plainFont; }
int DefaultLookAndFeel::getStatusBarHeight() { return statusBarHeight; }
// Style 1 takes the small pictures, since only style 2 is large.
int DefaultLookAndFeel::getDefaultImageButtonStyle() { return standardButtonStyle; }
int DefaultLookAndFeel::getDefaultTextButtonStyle() { return standardButtonStyle; }

std::unique_ptr<juce::ImageButton> DefaultLookAndFeel::createImageButton (const juce::String& name, int kind,
                                                                          int style)
{
    if (! isKind (kind))
        return nullptr;

    // Only style 2 picks the 43 x 43 set; any other value, out of range included, gives the 27 x
    // 27 pictures.
    const bool large = style == largeButtonStyle;
    return makeImageButton (name, BuiltInImages::imageButton (kind, large, false),
                            BuiltInImages::imageButton (kind, large, true));
}

std::unique_ptr<juce::ImageButton> DefaultLookAndFeel::createImageButton (const juce::String& name, int kind)
{
    // Follows getDefaultImageButtonStyle, so a subclass that overrides it changes every button
    // made without a style.
    return createImageButton (name, kind, getDefaultImageButtonStyle());
}

void DefaultLookAndFeel::setImageButtonImages (juce::ImageButton* button, int kind, int style)
{
    // A null button or a bad kind returns without touching the button.
    if (button == nullptr || ! isKind (kind))
        return;

    const bool large = style == largeButtonStyle;
    setImageButtonImagePair (button, BuiltInImages::imageButton (kind, large, false),
                             BuiltInImages::imageButton (kind, large, true));
}

//==============================================================================
void DefaultLookAndFeel::drawRoundedRectangle (juce::Graphics& g, int x, int y, int w, int h, float cornerSize,
                                               float lineThickness)
{
    const auto half = lineThickness * 0.5f;
    // Example: x = 0, w = 20 and thickness 2 stroke a rectangle at x = 1 that is 18 wide, whose
    // outer edges land on 0 and 20.
    g.drawRoundedRectangle ((float) x + half, (float) y + half, (float) w - lineThickness, (float) h - lineThickness,
                            cornerSize, lineThickness);
}

void DefaultLookAndFeel::fillRoundedRectangle (juce::Graphics& g, int x, int y, int w, int h, float cornerSize)
{
    // Nothing is built or filled when the clip is already empty.
    if (g.isClipEmpty())
        return;

    g.fillRoundedRectangle ((float) x, (float) y, (float) w, (float) h, cornerSize);
}

std::unique_ptr<juce::ImageButton> DefaultLookAndFeel::makeImageButton (const juce::String& name,
                                                                        const juce::Image& normal,
                                                                        const juce::Image& down)
{
    auto button = std::make_unique<juce::ImageButton> (name);
    // Buttons made here never take keyboard focus, like the check box's inner button.
    takeNoKeyboardFocus (*button);
    setImageButtonImagePair (button.get(), normal, down);
    return button;
}

void DefaultLookAndFeel::setImageButtonImagePair (juce::ImageButton* button, const juce::Image& normal,
                                                  const juce::Image& down)
{
    if (button == nullptr)
        return;

    constexpr float fullOpacity = 1.0f;
    constexpr float wholeRectangleReacts = 0.0f;
    // In order: resize to normal now, no rescaling, no kept proportions; then normal, no hover
    // picture and down, each at full opacity with empty overlay colours; then the alpha threshold.
    button->setImages (true, false, false, normal, fullOpacity, {}, {}, fullOpacity, {}, down, fullOpacity, {},
                       wholeRectangleReacts);
    // Shows the new pictures at once when the button is already on screen.
    button->repaint();
}

//==============================================================================
juce::Typeface::Ptr DefaultLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Default-font texts too: every size derived from them is then the same
    // on every machine, fonts installed or not.
    const auto name = font.getTypefaceName();
    // Only boldness picks the embedded face; italic is not checked here.
    if (name == "Tahoma" || name == juce::Font::getDefaultSansSerifFontName())
        return font.isBold() ? EmbeddedFonts::getBold() : EmbeddedFonts::getRegular();

    // Any other face name, a bold "Arial" for instance, is resolved by LookAndFeel_V2.
    return LookAndFeel_V2::getTypefaceForFont (font);
}
