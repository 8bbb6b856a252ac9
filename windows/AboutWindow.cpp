/*
 * Draws the about box by hand from the product identity. resized splits the content area into a
 * heading column, a version column and a credits strip, and stores them in members that paint
 * reads. paint writes every line with drawLine into those areas. The only child is the hyperlink,
 * which sits inside the heading column, and lookAndFeelChanged sets its colours and underlined
 * font. With a null identity, the link has an empty address and paint draws only the frame.
 */
#include "AboutWindow.h"

#include "ButtonFocus.h"
#include "DefaultLookAndFeel.h"
#include "SpecifiedColour.h"

namespace
{
constexpr double headingShare = 0.4;
constexpr int headingTrim = 4;
// Content height from which the credits sit at the bottom of the content; a lower window puts them
// at creditsTopWhenLow instead.
constexpr int minimumContentForCredits = 93;
// The module path may wrap onto at most this many lines.
constexpr int pathLines = 2;
const juce::String fontName { "Tahoma" };
const juce::String makerName { "Kelvo" };
const juce::String technologyCredit { "VST Plug-In Technology by Steinberg." };

// Sets the font for each call, so lines of different sizes can follow one another. Text that is
// too long is clipped to the area, with no ellipsis.
void drawLine (juce::Graphics& g, const juce::String& text, float height, bool bold, juce::Rectangle<int> area,
               juce::Justification justification)
{
    g.setFont (juce::Font (fontName, height, bold ? juce::Font::bold : juce::Font::plain));
    g.drawText (text, area, justification, false);
}
} // namespace

AboutWindow::AboutWindow (SoftwareDesignation* productIdentity)
    : identity (productIdentity)
{
    // The link is still created with an empty address, so getLink and the layout code can rely on
    // it existing.
    const auto address = identity != nullptr ? identity->getProductUrl() : juce::String();
    link = std::make_unique<juce::HyperlinkButton> (address, juce::URL (address));
    link->setTooltip ({});
    takeNoKeyboardFocus (*link);
    addAndMakeVisible (link.get());
    setTitleBarVisible (false);
    // Called here, once the link exists, so the colours and link font are in place before the
    // first paint.
    lookAndFeelChanged();
}

AboutWindow::~AboutWindow() = default;

void AboutWindow::mouseDown (const juce::MouseEvent&)
{
    // The link is a child component, so clicks on it go to the button and do not close the window.
    hide();
}

void AboutWindow::lookAndFeelChanged()
{
    WindowComponent::lookAndFeelChanged();

    auto* lookAndFeel = readLookAndFeel();
    // Without a look-and-feel or the link, nothing can be styled yet, so the colours and fonts are
    // left as they are.
    if (lookAndFeel == nullptr || link == nullptr)
        return;

    setColour (backgroundColourId, lookAndFeel->findColour (DefaultLookAndFeel::aboutBackgroundColourId));
    setColour (borderColourId, lookAndFeel->findColour (DefaultLookAndFeel::aboutBorderColourId));
    link->setColour (juce::HyperlinkButton::textColourId,
                     lookAndFeel->findColour (DefaultLookAndFeel::aboutLinkColourId));

    const auto font = lookAndFeel->getCheckBoxTypeface();
    const auto linkFont = font.withStyle (font.getStyleFlags() | juce::Font::underlined);
    link->setFont (linkFont, false, juce::Justification::left);
    // The height comes from the font; changeWidthToFitText then sets the width to fit the address.
    link->setSize (0, (int) linkFont.getHeight());
    link->changeWidthToFitText();
    repaint();
}

void AboutWindow::resized()
{
    WindowComponent::resized();

    const auto content = getContentArea();
    const int cx = content.getX(), cy = content.getY(), cw = content.getWidth(), ch = content.getHeight();

    // 40 percent of the content width rounded down, less 4.
    const int headingWidth = -headingTrim - (int) (cw * -headingShare);
    // For example, a content width of 303 gives 121 less 4, so the heading column is 117 wide and
    // the version column starts 125 pixels in.
    headingArea = { cx, cy, headingWidth, headingHeight };
    versionArea = { cx + headingWidth + columnGap, cy, cw - headingWidth - columnGap, headingHeight };
    // For example, a content height of 80 is below 93, so the credits start 70 down and are 10
    // high; a height below 70 leaves them empty.
    creditsArea = ch >= minimumContentForCredits
                      ? juce::Rectangle<int> { cx, cy + ch - creditsHeight, cw, creditsHeight }
                      : juce::Rectangle<int> { cx, cy + creditsTopWhenLow, cw, juce::jmax (0, ch - creditsTopWhenLow) };

    if (link != nullptr)
        link->setTopLeftPosition (headingArea.getX(), headingArea.getY() + linkOffsetY);
    repaint();
}

juce::Colour AboutWindow::textColour() const
{
    constexpr int colourId = DefaultLookAndFeel::aboutTextColourId;
    return specifiedColourOr (*this, colourId, juce::Colours::black); // readable on the toolkit-default grey
}

void AboutWindow::paint (juce::Graphics& g)
{
    WindowComponent::paint (g);
    if (identity == nullptr)
        return;

    const auto& h = headingArea;
    const auto& v = versionArea;
    const auto& c = creditsArea;
    g.setColour (textColour());

    drawLine (g, identity->getProductName().toUpperCase(), 17.0f, true, { h.getX(), h.getY() - 3, h.getWidth(), 17 },
              juce::Justification::topLeft);
    // A description longer than the heading column runs on towards the
    // build line it shares its rows with, rather than being cut off.
    const auto buildText = identity->getBuildNumber() + "; " + identity->getBuildDate();
    const int buildWidth = juce::roundToInt (juce::Font (fontName, 12.0f, juce::Font::plain).getStringWidthFloat (buildText));
    const int subtitleWidth = juce::jmax (h.getWidth(), v.getRight() - buildWidth - columnGap - h.getX());
    drawLine (g, identity->getSubtitle(), 15.0f, true, { h.getX(), h.getY() + 12, subtitleWidth, 15 },
              juce::Justification::topLeft);

    const auto formatText = identity->getFormat() + " " + identity->getPlatform();
    const juce::Font formatFont (fontName, 14.0f, juce::Font::plain);
    const int formatWidth = juce::roundToInt (formatFont.getStringWidthFloat (formatText));
    // Measured first so the version line can leave room for this right-aligned text.
    drawLine (g, formatText, 14.0f, false, { v.getX(), v.getY() - 3, v.getWidth(), 14 },
              juce::Justification::topRight);
    // The version ends just left of the format text on the same line.
    drawLine (g, "Version " + identity->getVersion(), 15.0f, true,
              { v.getX(), v.getY() - 3, v.getWidth() - formatWidth - columnGap, 15 }, juce::Justification::topRight);

    drawLine (g, buildText, 12.0f, false, { v.getX(), v.getY() + 19, v.getWidth(), 12 }, juce::Justification::topRight);
    g.setFont (juce::Font (fontName, 12.0f, juce::Font::plain));
    // The horizontal scale limit of 1.0 wraps or truncates a long path rather than squeezing its
    // letters.
    g.drawFittedText (identity->getModulePath(), { v.getX(), v.getY() + 30, v.getWidth(), 30 },
                      juce::Justification::topRight, pathLines, 1.0f);

    // The prefix is given as UTF-8 bytes, so the sign does not depend on the source file's
    // encoding.
    const auto notice = juce::String (juce::CharPointer_UTF8 ("\xc2\xa9 ")) + identity->getYear() + " " + makerName
                        + ". All rights reserved.";
    drawLine (g, notice, 12.0f, false, { c.getX(), c.getY() - 1, c.getWidth(), 12 }, juce::Justification::centredTop);
    drawLine (g, technologyCredit, 12.0f, false, { c.getX(), c.getY() + 10, c.getWidth(), 12 },
              juce::Justification::centredBottom);
}
