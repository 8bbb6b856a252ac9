// The pattern number display: the digits of each mode for the worked
// numbers, range limits and attributes, the digits' placement and texts
// without strips, a frame beyond a strip drawing nothing, disabling, and
// following the linked parameter.

#include "ColourStrip.h"
#include "ControlTestSupport.h"

#include "PatternNumberDisplay.h"
#include "PatternNumberDisplayDigit.h"

namespace
{
using Display = PatternNumberDisplay;

/** The four digits' frames, e.g. "11 11 12 6". */
juce::String frames (const Display& display)
{
    juce::StringArray texts;
    // Joins the raw frame numbers of all four digits. With no digits it gives an empty string.
    for (int i = 0; i < display.getNumDigitComponents(); ++i)
        texts.add (juce::String (display.getDigit (i)->getDigitValue()));
    return texts.joinIntoString (" ");
}

/** What the strip-less digits read, blanks as '_', e.g. "P.C-5". */
juce::String reading (const Display& display)
{
    juce::String text;
    for (int i = 0; i < display.getNumDigitComponents(); ++i)
    {
        const auto* digit = display.getDigit (i);
        // Each digit's own fallback text for its current frame. An empty cell reads as "_".
        const auto cell = digit->getFallbackText (digit->getDigitValue());
        text << (cell.isEmpty() ? juce::String ("_") : cell);
    }
    return text;
}
} // namespace

class PatternNumberDisplayTest : public ControlTest
{
protected:
    std::unique_ptr<Display> read (const char* skin)
    {
        // Each call builds a fresh display, so cases cannot affect one another.
        auto display = std::make_unique<Display> ("Pattern");
        display->loadFromXml (*xml (skin), parameters, events, nullptr);
        return display;
    }

    static constexpr const char* wideRanges =
        "<PatternNumberDisplay numericPatternMax='200' notePatternMin='-20' bankAndSlotPatternMax='200'><gfx/></PatternNumberDisplay>";
};

TEST_F (PatternNumberDisplayTest, DigitsOfEachMode)
{
    struct Case
    {
        int mode;
        int value;
        const char* frames;
        const char* reading;
    };
    // In note mode the last digit's frame is octave + 1 (60 / 12 = 5, shown in frame 6), and the
    // third shows '-' or '#'. Bank-and-slot splits the value by 12 slots per bank: 13 is bank 2,
    // slot 01.
    const Case cases[] = {
        { Display::noteMode, 60, "11 11 12 6", "P.C-5" },
        { Display::noteMode, 0, "11 11 12 1", "P.C-0" },
        { Display::noteMode, 61, "11 11 11 6", "P.C#5" },
        { Display::noteMode, 127, "11 15 12 11", "P.G-10" },
        { Display::noteMode, 200, "11 15 12 11", "P.G-10" }, // limited to 127
        { Display::noteMode, -5, "11 11 12 1", "P.C-0" },    // limited to 0
        { Display::numericMode, 16, "0 2 7 0", "_16_" },
        { Display::numericMode, 100, "0 11 1 0", "_C0_" }, // past two figures: the letter frames
        { Display::numericMode, 0, "0 1 2 0", "_01_" },    // limited to 1
        { Display::bankAndSlotMode, 1, "2 18 1 2", "1-01" },
        { Display::bankAndSlotMode, 12, "2 18 2 3", "1-12" },
        { Display::bankAndSlotMode, 13, "3 18 1 2", "2-01" },
        { Display::bankAndSlotMode, 96, "9 18 2 3", "8-12" },
        { Display::bankAndSlotMode, 97, "9 18 2 3", "8-12" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.mode) + " " + juce::String (c.value));
        // `numericPatternMax` 100 lets 100 through, showing what a three-figure number does to the
        // digits.
        auto display = read ("<PatternNumberDisplay numericPatternMax='100'><gfx/></PatternNumberDisplay>");
        display->setMode (c.mode);
        display->setValue (c.value);
        EXPECT_EQ (frames (*display), c.frames);
        EXPECT_EQ (reading (*display), c.reading);
    }
}

TEST_F (PatternNumberDisplayTest, ModeChangeLimitsTheValueAgainAndRedraws)
{
    auto display = read ("<PatternNumberDisplay><gfx/></PatternNumberDisplay>");
    // 60 is kept in note mode. Switching to numeric limits it to 16 and redraws "_16_".
    display->setValue (60);
    display->setMode (Display::numericMode);
    EXPECT_EQ (display->getValue(), 16);
    EXPECT_EQ (reading (*display), "_16_");

    // Another mode number: no range and no digit update.
    display->setMode (7);
    display->setValue (500);
    EXPECT_EQ (display->getValue(), 500);
    EXPECT_EQ (reading (*display), "_16_");

    // Returning to note mode limits 500 to 127 and redraws.
    display->setMode (Display::noteMode);
    EXPECT_EQ (display->getValue(), 127);
    EXPECT_EQ (reading (*display), "P.G-10");
}

TEST_F (PatternNumberDisplayTest, NegativeNotesAndBanksStayWithinTheDigits)
{
    auto display = read (wideRanges);
    // `notePatternMin` -20 admits -13. Integer division gives octave 0, which shows as a blank
    // frame.
    display->setValue (-13);
    EXPECT_EQ (frames (*display), "11 11 12 0"); // -13 / 12 + 1 = 0: a blank octave
    display->setMode (Display::bankAndSlotMode);
    // With 12 slots, 200 gives bank (200 − 1) / 12 + 1 = 17 and slot (200 − 1) % 12 + 1 = 8, hence
    // the digits "1 9".
    display->setValue (200);
    // Bank 17 needs frame 18 of the first digit, which it does not have.
    EXPECT_EQ (frames (*display), "18 18 1 9");
    EXPECT_EQ (reading (*display), "_-08");
}

TEST_F (PatternNumberDisplayTest, SlotsPerBankAreLimitedToFourToSixteen)
{
    struct Case
    {
        const char* slotMax;
        int read;
        const char* thirteen; // value 13 in bank-and-slot mode
    };
    // "2" rises to 4, "40" falls to 16, and a non-number reads as 4. With 4 slots, 13 is bank 4,
    // slot 01; with 16, bank 1, slot 13.
    const Case cases[] = { { "2", 4, "4-01" }, { "40", 16, "1-13" }, { "12", 12, "2-01" }, { "x", 4, "4-01" } };
    for (const auto& c : cases)
    {
        auto display = read (("<PatternNumberDisplay slotMax='" + juce::String (c.slotMax) + "'><gfx/></PatternNumberDisplay>").toRawUTF8());
        EXPECT_EQ (display->getSlotMax(), c.read) << c.slotMax;
        display->setMode (Display::bankAndSlotMode);
        display->setValue (13);
        EXPECT_EQ (reading (*display), c.thirteen) << c.slotMax;
    }
}

TEST_F (PatternNumberDisplayTest, GeometryWithAndWithoutSizeAndStrips)
{
    auto plain = read ("<PatternNumberDisplay><gfx/></PatternNumberDisplay>");
    // Without a size, the display is 100 by 40, split into four 25-pixel digits.
    EXPECT_EQ (plain->getBounds(), juce::Rectangle<int> (0, 0, 100, 40));
    ASSERT_EQ (plain->getNumDigitComponents(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (plain->getDigit (i)->getBounds(), juce::Rectangle<int> (25 * i, 0, 25, 40)) << i;
        EXPECT_TRUE (plain->getDigit (i)->isVisible());
    }

    // OptionsButton.png is 22 x 42: 12 frames of 22 x 3; the others fall back to 90 / 4 = 22 x 30.
    auto mixed = read ("<PatternNumberDisplay><pos left='7' top='9'/><size width='90' height='30'/>"
                       "<gfx firstDigit='OptionsButton.png' thirdDigit='NoSuchDigit.png'/></PatternNumberDisplay>");
    // The position and size elements set the display's bounds directly.
    EXPECT_EQ (mixed->getBounds(), juce::Rectangle<int> (7, 9, 90, 30));
    EXPECT_EQ (mixed->getDigit (0)->getBounds(), juce::Rectangle<int> (0, 0, 22, 3));
    EXPECT_TRUE (mixed->getDigit (0)->hasStrip());
    EXPECT_EQ (mixed->getDigit (1)->getBounds(), juce::Rectangle<int> (22, 0, 22, 30));
    EXPECT_EQ (mixed->getDigit (2)->getBounds(), juce::Rectangle<int> (44, 0, 22, 30));
    EXPECT_FALSE (mixed->getDigit (2)->hasStrip());
    EXPECT_EQ (mixed->getDigit (3)->getBounds(), juce::Rectangle<int> (66, 0, 22, 30));

    // No `gfx` element, and a size with only a width, gives height 0.
    auto zeroHigh = read ("<PatternNumberDisplay><size width='40'/></PatternNumberDisplay>");
    EXPECT_EQ (zeroHigh->getBounds(), juce::Rectangle<int> (0, 0, 40, 0));
}

TEST_F (PatternNumberDisplayTest, WithoutGfxThereAreNoDigitsButTheValueIsKept)
{
    // Without `gfx` there are no digits, yet `notePatternMax` still limits 60 to 50.
    auto display = read ("<PatternNumberDisplay notePatternMax='50'/>");
    EXPECT_EQ (display->getNumDigitComponents(), 0);
    EXPECT_EQ (display->getDigit (0), nullptr);
    display->setValue (60);
    EXPECT_EQ (display->getValue(), 50);

    // Another element name reads only links and actions.
    auto other = read ("<Display notePatternMax='50'><gfx/></Display>");
    // An element with another name gets no digits and no limit.
    EXPECT_EQ (other->getNumDigitComponents(), 0);
    other->setValue (60);
    EXPECT_EQ (other->getValue(), 60);
}

TEST_F (PatternNumberDisplayTest, DisablingBlanksEveryDigit)
{
    auto display = read ("<PatternNumberDisplay><gfx/></PatternNumberDisplay>");
    display->setValue (61);
    // Disabled, every digit shows frame 0.
    display->setEnabled (false);
    EXPECT_EQ (frames (*display), "0 0 0 0");

    display->setEnabled (true);
    EXPECT_EQ (reading (*display), "P.C#5");

    juce::Component parent;
    parent.addAndMakeVisible (*display);
    // Disabling the parent blanks the digits too. Re-enabling restores "11 11 11 6" for 61.
    parent.setEnabled (false);
    EXPECT_EQ (frames (*display), "0 0 0 0");
    parent.setEnabled (true);
    EXPECT_EQ (frames (*display), "11 11 11 6");
    parent.removeChildComponent (display.get());
}

TEST_F (PatternNumberDisplayTest, AFrameBeyondTheStripDrawsNothing)
{
    // A fourth digit on its own, with a strip of 11 frames.
    Display::PatternNumberDisplayFourthDigit fourth (0, colourStrip::make (11), 0, 0);
    fourth.setVisible (true);
    EXPECT_EQ (fourth.getBounds(), juce::Rectangle<int> (0, 0, colourStrip::frameWidth, colourStrip::frameHeight));

    fourth.setDigitValue (10);
    // Frame 10 is the strip's last frame and is shown.
    EXPECT_EQ (colourStrip::shownFrame (fourth), 10);
    fourth.setDigitValue (11); // note 127's octave
    // Frame 11 has no strip frame, so nothing is painted and the alpha stays 0.
    EXPECT_EQ (widgets::paintToImage (fourth).getPixelAt (2, 1).getAlpha(), 0);
    // Frame 11 still has fallback text: octave 10, one less than the frame.
    EXPECT_EQ (fourth.getFallbackText (11), "10");
}

TEST_F (PatternNumberDisplayTest, StripLessDigitsPaintGreyCellsWithText)
{
    auto display = read ("<PatternNumberDisplay><gfx/></PatternNumberDisplay>");
    display->setValue (60);
    display->setVisible (true);
    const auto image = widgets::paintToImage (*display);
    // Grey level 0.9 by the framework's rule: 229, not the toolkit's rounded 230.
    EXPECT_EQ (image.getPixelAt (3, 3).getARGB(), 0xFFE5E5E5u);
    // The digit's edge at x 0 paints black around the grey cell.
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (0, 20), juce::Colours::black));

    // Scans the second digit's interior (x 26 to 48) for the dark strokes of its text.
    int darkInSecondDigit = 0;
    for (int y = 1; y < 39; ++y)
        for (int x = 26; x < 49; ++x)
            if (image.getPixelAt (x, y).getBrightness() < 0.4f)
                ++darkInSecondDigit;
    EXPECT_GT (darkInSecondDigit, 10); // the letter C
}

TEST_F (PatternNumberDisplayTest, FollowsTheLinkedParametersIntegerValue)
{
    auto display = read ("<PatternNumberDisplay><links><link as='connectedTo' param='Late Size'/></links>"
                         "<gfx/></PatternNumberDisplay>");
    // Messages are pumped before the check, so the parameter's change reaches the display first.
    parameter ("Late Size").setValue (7.0f, true);
    widgets::pumpMessages();
    EXPECT_EQ (display->getValue(), 7);
    // 7 in note mode is G in octave 0.
    EXPECT_EQ (reading (*display), "P.G-0");
}
