// The numeric display: reading its element into cells, the digits and
// blanks shown for a value, dragging per digit and continuously (with a
// sign cell and with more than five digits), gestures and writes only when
// linked, and how the cells paint.

#include "ColourStrip.h"
#include "ControlTestSupport.h"

#include "NumericDisplay.h"

namespace
{
/** The cells as text: a digit, or '_' for a blank cell. */
juce::String shownDigits (const NumericDisplay& display)
{
    juce::String text;
    for (int i = 0; i < display.getNumDigitCells(); ++i)
    {
        const auto* cell = display.getDigitCell (i);
        text << (cell->isBlank() ? juce::String ("_") : juce::String (cell->getDigit()));
    }
    return text;
}

/** The cells' integer flags as text: 'i' integer place, 'f' fraction. */
juce::String placeKinds (const NumericDisplay& display)
{
    juce::String text;
    for (int i = 0; i < display.getNumDigitCells(); ++i)
        text << (display.getDigitCell (i)->isIntegerDigit() ? "i" : "f");
    return text;
}

/** Whether any pixel of the image is darker than mid grey. */
bool hasDarkPixels (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getBrightness() < 0.5f)
                return true;
    return false;
}

/** Hears the parameter's change gestures. */
struct GestureRecorder : public Parameter::Listener
{
    void parameterChanged (Parameter*) override { calls.add ("changed"); }
    void parameterChangeGestureBegin (Parameter*) override { calls.add ("gesture begin"); }
    void parameterChangeGestureEnd (Parameter*) override { calls.add ("gesture end"); }
    juce::StringArray calls;
};
} // namespace

class NumericDisplayTest : public ControlTest
{
protected:
    std::unique_ptr<NumericDisplay> readDisplay (const juce::String& skin)
    {
        auto display = std::make_unique<NumericDisplay> ("Number");
        display->loadFromXml (*xml (skin.toRawUTF8()), parameters, events, nullptr);
        display->setVisible (true);
        return display;
    }

    /** Press at x, then one drag to dy pixels below the press, then release. */
    static void dragFrom (NumericDisplay& display, float x, float dy)
    {
        const juce::Point<float> press { x, 10.0f };
        widgets::dragThrough (display, { press, press.translated (0.0f, dy) });
    }
};

TEST_F (NumericDisplayTest, ReadsCellsRangeModeAndPlace)
{
    struct Case
    {
        const char* skin;
        int cells;
        bool sign;
        double firstDigitOrder;
        bool continuous;
        juce::Rectangle<int> bounds;
    };
    const Case cases[] = {
        { "<NumericDisplay digitsNum='3' maxValue='999'><size width='60' height='20'/><pos left='4' top='5'/></NumericDisplay>",
          3, false, 100.0, false, { 4, 5, 60, 20 } },
        // A negative minimum adds a sign cell, which shares the width.
        { "<numericdisplay DIGITSNUM='3' minValue='-5' maxValue='5'><size width='60' height='20'/></numericdisplay>", 4, true,
          100.0, false, { 0, 0, 60, 20 } },
        // Orders that are not powers of ten fall back to the leftmost digit's place.
        { "<NumericDisplay digitsNum='3' firstDigitOrder='3'><size width='30' height='9'/></NumericDisplay>", 3, false, 100.0,
          false, { 0, 0, 30, 9 } },
        { "<NumericDisplay digitsNum='2' firstDigitOrder='-10'/>", 2, false, 10.0, false, {} },
        { "<NumericDisplay digitsNum='2' firstDigitOrder='0.1' control='continous'/>", 2, false, 0.1, true, {} },
        // The skin's own spelling only.
        { "<NumericDisplay digitsNum='2' control='continuous'/>", 2, false, 10.0, false, {} },
        { "<NumericDisplay/>", 1, false, 1.0, false, {} },
        // Strips that do not load leave cells of the cell size.
        { "<NumericDisplay digitsNum='3'><size width='30' height='9'/><digits><gfx resource='A.png'/><gfx resource='B.png'/>"
          "</digits></NumericDisplay>",
          2, false, 100.0, false, { 0, 0, 20, 9 } },
        { "<NumericDisplay digitsNum='2'><size width='30' height='9'/><digits><gfx/><gfx/><gfx/></digits></NumericDisplay>", 2,
          false, 10.0, false, { 0, 0, 30, 9 } },
        { "<NumericDisplay digitsNum='3'><size width='30' height='9'/><digits resource='Digits.png'/></NumericDisplay>", 3,
          false, 100.0, false, { 0, 0, 30, 9 } },
        { "<NumericDisplay digitsNum='3'><size width='30' height='9'/><digits><other/></digits></NumericDisplay>", 0, false,
          100.0, false, {} },
        { "<NumericDisplay digitsNum='3'><size width='30' height='9'/><digits/></NumericDisplay>", 0, false, 100.0, false, {} },
        // No cells at all: the cell width is not divided by zero.
        { "<NumericDisplay digitsNum='0'><size width='30' height='9'/></NumericDisplay>", 0, false, 0.1, false, {} },
        // Another tag leaves the display unconfigured.
        { "<Display digitsNum='3'><size width='60' height='20'/></Display>", 0, false, 1.0, false, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.skin);
        auto display = readDisplay (c.skin);
        EXPECT_EQ (display->getNumDigitCells() + (display->getSignCell() != nullptr ? 1 : 0), c.cells);
        EXPECT_EQ (display->getSignCell() != nullptr, c.sign);
        EXPECT_DOUBLE_EQ (display->getFirstDigitOrder(), c.firstDigitOrder);
        EXPECT_EQ (display->isContinuous(), c.continuous);
        EXPECT_EQ (display->getBounds(), c.bounds);
    }
}

TEST_F (NumericDisplayTest, ShowsDigitsWithLeadingBlanksUpToTheAlwaysShownPlace)
{
    struct Case
    {
        const char* attributes;
        double value;
        const char* digits;
        const char* places;
        bool negative;
    };
    const Case cases[] = {
        { "digitsNum='3' firstDigitOrder='100' maxValue='999'", 7.0, "__7", "iii", false },
        { "digitsNum='3' firstDigitOrder='100' maxValue='999'", 0.0, "__0", "iii", false },
        { "digitsNum='3' firstDigitOrder='100' maxValue='999'", 105.0, "105", "iii", false },
        { "digitsNum='3' firstDigitOrder='1' maxValue='9'", 0.05, "005", "iff", false },
        // Halves round up.
        { "digitsNum='3' firstDigitOrder='1' maxValue='9'", 0.125, "013", "iff", false },
        { "digitsNum='3' firstDigitOrder='10' maxValue='99'", 5.5, "_55", "iif", false },
        // No place is forced: zero shows nothing.
        { "digitsNum='3' firstDigitOrder='1000' maxValue='9999'", 0.0, "___", "iii", false },
        // Limited to the range; a negative value turns the sign on.
        { "digitsNum='2' firstDigitOrder='10' minValue='-50' maxValue='50'", 80.0, "50", "ii", false },
        { "digitsNum='2' firstDigitOrder='10' minValue='-50' maxValue='50'", -7.0, "_7", "ii", true },
        { "digitsNum='2' firstDigitOrder='10' minValue='-50' maxValue='50'", -99.0, "50", "ii", true },
        // Without a maximum both limits are 0.
        { "digitsNum='2'", 30.0, "_0", "ii", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.attributes << ", value " << c.value);
        auto display = readDisplay (juce::String ("<NumericDisplay ") + c.attributes + "/>");
        display->setValue (c.value, false);
        EXPECT_EQ (shownDigits (*display), c.digits);
        EXPECT_EQ (placeKinds (*display), c.places);
        if (auto* sign = display->getSignCell())
            EXPECT_EQ (sign->isNegative(), c.negative);
    }
}

TEST_F (NumericDisplayTest, DragChangesTheClickedDigitsPlace)
{
    // Three digits of 20 pixels; with a sign, a 20-pixel sign cell in front.
    const char* plain = "<NumericDisplay digitsNum='3' maxValue='999'><size width='60' height='20'/></NumericDisplay>";
    const char* signed_ = "<NumericDisplay digitsNum='3' minValue='-999' maxValue='999'><size width='80' height='20'/></NumericDisplay>";
    const char* continuous = "<NumericDisplay digitsNum='3' maxValue='999' control='continous'><size width='60' height='20'/></NumericDisplay>";
    const char* sevenDigits = "<NumericDisplay digitsNum='7' maxValue='9999999'><size width='70' height='20'/></NumericDisplay>";
    struct Case
    {
        const char* skin;
        float pressX;
        float dy;
        double expectedStep;
        int expectedPixelsPerStep;
        double expectedValue;
    };
    const Case cases[] = {
        // The third digit: one step per 15 pixels, upwards raises.
        { plain, 50, -30, 1.0, 15, 502.0 },
        { plain, 50, 14, 1.0, 15, 500.0 },
        { plain, 50, -14, 1.0, 15, 500.0 },
        { plain, 50, 15, 1.0, 15, 499.0 },
        { plain, 30, -20, 10.0, 20, 510.0 },
        { plain, 10, -49, 100.0, 25, 600.0 },
        { plain, 10, -50, 100.0, 25, 700.0 },
        { plain, 10, -500, 100.0, 25, 999.0 },
        // Continuous: the second place anywhere, one step per 20 pixels.
        { continuous, 55, -40, 10.0, 20, 520.0 },
        { continuous, 5, 20, 10.0, 20, 490.0 },
        // With a sign cell the digit is found over the digit cells only.
        { signed_, 30, -25, 100.0, 25, 600.0 },
        { signed_, 55, -20, 10.0, 20, 510.0 },
        { signed_, 75, -15, 1.0, 15, 501.0 },
        { signed_, 5, -25, 100.0, 25, 600.0 },
        { signed_, 30, 150, 100.0, 25, -100.0 },
        // From the sixth digit on a step keeps the fifth digit's 5 pixels.
        { sevenDigits, 45, -5, 100.0, 5, 600.0 },
        { sevenDigits, 55, -10, 10.0, 5, 520.0 },
        { sevenDigits, 65, -10, 1.0, 5, 502.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.skin << ", press at " << c.pressX << ", drag " << c.dy);
        auto display = readDisplay (c.skin);
        display->setValue (500.0, false);
        dragFrom (*display, c.pressX, c.dy);
        EXPECT_DOUBLE_EQ (display->getDragStep(), c.expectedStep);
        EXPECT_EQ (display->getPixelsPerStep(), c.expectedPixelsPerStep);
        EXPECT_DOUBLE_EQ (display->getValue(), c.expectedValue);
    }
}

TEST_F (NumericDisplayTest, LinkedDragIsAGestureThatWritesTheParameter)
{
    GestureRecorder parameterRecorder;
    RecordingListener recorder;
    parameter ("Late Size").addListener (&parameterRecorder);
    // Two digits, one of them after the point: 0.0 ... 9.9.
    auto display = readDisplay ("<NumericDisplay digitsNum='2' firstDigitOrder='1' maxValue='9.9'>"
                                "<links><link as='connectedTo' param='Late Size'/></links>"
                                "<size width='40' height='20'/></NumericDisplay>");
    display->addListener (&recorder);

    // The second digit (tenths), two steps up.
    dragFrom (*display, 30.0f, -40.0f);
    EXPECT_NEAR (parameter ("Late Size").getValue(), 0.2f, 1.0e-6f);
    EXPECT_EQ (parameterRecorder.calls.joinIntoString (","), "gesture begin,changed,gesture end");
    EXPECT_EQ (recorder.calls.joinIntoString (","), "begin,value,end");
    EXPECT_EQ (shownDigits (*display), "02");

    // The host's value above the maximum shows the maximum, unwritten.
    parameterRecorder.calls.clear();
    recorder.calls.clear();
    parameter ("Late Size").setValue (10.0f, false);
    display->updateFromParameter (&parameter ("Late Size"));
    EXPECT_DOUBLE_EQ (display->getValue(), 9.9);
    EXPECT_EQ (shownDigits (*display), "99");
    EXPECT_TRUE (parameterRecorder.calls.isEmpty());
    EXPECT_TRUE (recorder.calls.isEmpty());

    parameter ("Late Size").removeListener (&parameterRecorder);
}

TEST_F (NumericDisplayTest, UnlinkedDragChangesOnlyWhatIsShown)
{
    RecordingListener recorder;
    auto display = readDisplay ("<NumericDisplay digitsNum='2' maxValue='99'><size width='40' height='20'/></NumericDisplay>");
    display->addListener (&recorder);
    dragFrom (*display, 30.0f, -40.0f);
    EXPECT_DOUBLE_EQ (display->getValue(), 2.0);
    EXPECT_EQ (shownDigits (*display), "_2");
    EXPECT_TRUE (recorder.calls.isEmpty());
}

TEST_F (NumericDisplayTest, DigitCellsPaintTheirFrameOrText)
{
    struct Case
    {
        int digit;
        bool blank;
        bool enabled;
        int expectedFrame;
    };
    const Case cases[] = { { 7, false, true, 8 }, { 0, false, true, 1 }, { 9, false, true, 10 },
                           { 7, true, true, 0 }, { 7, false, false, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "digit " << c.digit << ", blank " << c.blank << ", enabled " << c.enabled);
        NumericDisplayDigit cell (30, 30, true, colourStrip::make (NumericDisplayDigit::stripFrames));
        EXPECT_EQ (cell.getBounds(), juce::Rectangle<int> (colourStrip::frameWidth, colourStrip::frameHeight));
        cell.setDigit (c.digit, c.blank);
        cell.setEnabled (c.enabled);
        EXPECT_EQ (colourStrip::shownFrame (cell), c.expectedFrame);
    }

    // Without a strip: white for integer places, light grey for fractions, black when disabled.
    struct TextCase
    {
        bool integerDigit;
        bool blank;
        juce::Colour corner;
        bool digitDrawn;
    };
    const TextCase textCases[] = { { true, false, juce::Colours::white, true },
                                   { false, false, juce::Colour (0xFFCCCCCC), true },
                                   { true, true, juce::Colours::white, false } };
    for (const auto& c : textCases)
    {
        SCOPED_TRACE (testing::Message() << "integer " << c.integerDigit << ", blank " << c.blank);
        NumericDisplayDigit cell (20, 20, c.integerDigit, {});
        EXPECT_EQ (cell.getBounds(), juce::Rectangle<int> (20, 20));
        cell.setDigit (8, c.blank);
        const auto image = widgets::paintToImage (cell);
        EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (0, 0), c.corner));
        EXPECT_EQ (hasDarkPixels (image), c.digitDrawn);
    }
    NumericDisplayDigit disabled (20, 20, true, {});
    disabled.setDigit (8, false);
    disabled.setEnabled (false);
    EXPECT_TRUE (widgets::coloursClose (widgets::paintToImage (disabled).getPixelAt (10, 10), juce::Colours::black));
}

TEST_F (NumericDisplayTest, SignCellShowsMinusWhenNegativeAndEnabled)
{
    struct Case
    {
        bool negative;
        bool enabled;
        int expectedFrame;
    };
    const Case cases[] = { { true, true, 1 }, { false, true, 0 }, { true, false, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "negative " << c.negative << ", enabled " << c.enabled);
        NumericDisplaySign sign (20, 20, colourStrip::make (NumericDisplaySign::stripFrames));
        sign.setNegative (c.negative);
        sign.setEnabled (c.enabled);
        EXPECT_EQ (colourStrip::shownFrame (sign), c.expectedFrame);
    }

    // Without a strip: white, with "-" when negative.
    NumericDisplaySign sign (20, 20, {});
    const auto positive = widgets::paintToImage (sign);
    sign.setNegative (true);
    const auto negative = widgets::paintToImage (sign);
    EXPECT_TRUE (widgets::coloursClose (positive.getPixelAt (10, 10), juce::Colours::white));
    EXPECT_FALSE (hasDarkPixels (positive));
    EXPECT_TRUE (hasDarkPixels (negative));
}
