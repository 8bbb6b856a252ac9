// The note display: cells for notes in and out of range, the element's
// geometry (cells side by side, as high as the tallest), drag steps of 20 pixels, gestures and writes
// only when linked, blinking and disabling.

#include "ControlTestSupport.h"

#include "NoteDisplay.h"

namespace
{
/** The three lit texts, e.g. "C # 5", and frames, e.g. "1 1 6". */
juce::String texts (const NoteDisplay& display)
{
    // Each cell's lit text, joined by spaces in letter, accidental, octave order.
    return display.getLitText (NoteDisplay::letterCell) + " " + display.getLitText (NoteDisplay::accidentalCell) + " "
         + display.getLitText (NoteDisplay::octaveCell);
}

juce::String frames (const NoteDisplay& display)
{
    // Each cell's lit frame index, in the same order as texts.
    return juce::String (display.getLitFrame (NoteDisplay::letterCell)) + " "
         + juce::String (display.getLitFrame (NoteDisplay::accidentalCell)) + " "
         + juce::String (display.getLitFrame (NoteDisplay::octaveCell));
}

/** Dark pixels in the cell's rectangle of the painted display. */
int darkPixels (NoteDisplay& display, int cell)
{
    // Paints the whole display, then counts only the pixels inside the cell's rectangle that are
    // darker than half brightness.
    const auto image = widgets::paintToImage (display);
    const auto area = display.getCellBounds (cell);
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() < 0.5f)
                ++count;
    return count;
}

// Links the display to the parameter named "Note", so drags and parameter changes pass between
// them.
const char* const linkedToNote = "<NoteDisplay><links><link as='connectedTo' param='Note'/></links></NoteDisplay>";
} // namespace

class NoteDisplayTest : public ControlTest
{
protected:
    // Values outside 0 to 127, such as 130 and -3, can be set on this parameter, so the cases can
    // check that the display clamps what it shows.
    NoteDisplayTest() { parameters.addParameter (new IntParameter (3, "Note", -10, 200, 0)); }

    // Loads the given skin into a new display and makes it visible, so painting and hit tests work
    // on it.
    std::unique_ptr<NoteDisplay> read (const char* skin)
    {
        auto display = std::make_unique<NoteDisplay> ("Note");
        display->loadFromXml (*xml (skin), parameters, events, nullptr);
        display->setVisible (true);
        return display;
    }

    /** Press at y = 30, one drag to dy below it, and the value while held. */
    static int dragBy (NoteDisplay& display, float dy)
    {
        const juce::Point<float> start { 5.0f, 30.0f };
        const auto down = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        display.mouseDown (widgets::makeMouseEvent (display, start, down, start));
        display.mouseDrag (widgets::makeMouseEvent (display, start.translated (0.0f, dy), down, start, 1, true));
        const int held = display.getValue();
        display.mouseUp (widgets::makeMouseEvent (display, start.translated (0.0f, dy), {}, start, 1, true));
        return held;
    }
};

// A note splits into letter, accidental and octave = note / 12; e.g. 130 is clamped to 127, 127 /
// 12 = 10 rem 7, which is G, so "G - 10" with frames 5 (G), 2 (no accidental) and 11 (octave plus
// one).
TEST_F (NoteDisplayTest, CellsForNotesInAndOutOfRange)
{
    auto display = read (linkedToNote);
    struct Case
    {
        int parameterValue;
        int shown;
        const char* texts;
        const char* frames;
    };
    const Case cases[] = {
        { 61, 61, "C # 5", "1 1 6" },  { 60, 60, "C - 5", "1 2 6" },   { 130, 127, "G - 10", "5 2 11" },
        { -3, 0, "C - 0", "1 2 1" },    { 70, 70, "A # 5", "6 1 6" },   { 71, 71, "B - 5", "7 2 6" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameterValue);
        // Messages are pumped so the change reaches the display before it is checked.
        parameter ("Note").setIntValue (c.parameterValue, true);
        widgets::pumpMessages();
        EXPECT_EQ (display->getValue(), c.shown);
        EXPECT_EQ (texts (*display), c.texts);
        EXPECT_EQ (frames (*display), c.frames);
    }

    // Dashes replace every cell with "-" and use frames past the note ones: 8, 2 and 12.
    display->setDashes (true);
    EXPECT_EQ (texts (*display), "- - -");
    EXPECT_EQ (frames (*display), "8 2 12");
}

TEST_F (NoteDisplayTest, GeometryIsTheCellsSideBySide)
{
    auto plain = read ("<NoteDisplay/>");
    EXPECT_EQ (plain->getBounds(), juce::Rectangle<int> (0, 0, 30, 16));
    EXPECT_EQ (plain->getCellBounds (NoteDisplay::letterCell), juce::Rectangle<int> (0, 0, 10, 16));
    EXPECT_EQ (plain->getCellBounds (NoteDisplay::accidentalCell), juce::Rectangle<int> (10, 0, 10, 16));
    EXPECT_EQ (plain->getCellBounds (NoteDisplay::octaveCell), juce::Rectangle<int> (20, 0, 10, 16));

    auto sized = read ("<NoteDisplay><size width='50' height='20'/><pos left='4' top='6'/></NoteDisplay>");
    // The width of 50 is split into three whole cells of 16, so the display is 48 wide and the
    // octave cell starts at 32.
    EXPECT_EQ (sized->getBounds(), juce::Rectangle<int> (4, 6, 48, 20));
    // Nothing below the cells takes the mouse.
    juce::Component panel;
    panel.setBounds (0, 0, 100, 100);
    panel.setVisible (true);
    panel.addAndMakeVisible (*sized);
    sized->setVisible (true);
    // y = 19 is the last row inside the 20-pixel height; y = 20 falls through to the panel.
    EXPECT_EQ (panel.getComponentAt (4 + 5, 6 + 19), sized.get());
    EXPECT_EQ (panel.getComponentAt (4 + 5, 6 + 20), &panel);
    panel.removeChildComponent (sized.get());
    EXPECT_EQ (sized->getCellBounds (NoteDisplay::octaveCell), juce::Rectangle<int> (32, 0, 16, 20));

    // OptionsButton.png is 22 x 42: nine frames of 22 x 4.
    auto strip = read ("<NoteDisplay><gfx><notes resource='OptionsButton.png'/><tones resource='Missing.png'/></gfx></NoteDisplay>");
    // The letter cell takes one frame of the notes strip, 22 by 4; the tones resource is missing,
    // so the accidental cell falls back to the default 10 by 16.
    EXPECT_EQ (strip->getCellBounds (NoteDisplay::letterCell), juce::Rectangle<int> (0, 0, 22, 4));
    EXPECT_EQ (strip->getCellBounds (NoteDisplay::accidentalCell), juce::Rectangle<int> (22, 0, 10, 16));
    EXPECT_EQ (strip->getCellBounds (NoteDisplay::octaveCell), juce::Rectangle<int> (32, 0, 10, 16));
    EXPECT_EQ (strip->getBounds(), juce::Rectangle<int> (0, 0, 42, 16)); // the tallest cell

    // An element not named NoteDisplay is not read, so the size element is ignored and the bounds
    // stay empty.
    auto other = read ("<Display><size width='90' height='20'/></Display>");
    EXPECT_EQ (other->getBounds(), juce::Rectangle<int>());
}

TEST_F (NoteDisplayTest, DragStepsOfTwentyPixels)
{
    auto display = read (linkedToNote);
    widgets::pumpMessages();
    parameter ("Note").setIntValue (60, true);
    widgets::pumpMessages();

    struct Case
    {
        float dy;
        int held;
    };
    // Up is positive, one step per whole 20 pixels: -45 gives +2, ±19 gives nothing, 20 gives -1,
    // and large drags clamp to 0 and 127.
    const Case cases[] = { { -45.0f, 62 }, { 0.0f, 60 }, { -19.0f, 60 }, { 19.0f, 60 }, { 20.0f, 59 }, { -20.0f, 61 },
                           { -2000.0f, 127 }, { 2000.0f, 0 } };
    for (const auto& c : cases)
    {
        // Each case starts again from 60, so results don't add up across drags.
        parameter ("Note").setIntValue (60, true);
        widgets::pumpMessages();
        EXPECT_EQ (dragBy (*display, c.dy), c.held) << c.dy;
        // Held values are written through to the linked parameter.
        EXPECT_EQ (parameter ("Note").getIntValue(), c.held) << c.dy;
    }
}

TEST_F (NoteDisplayTest, LinkedDragsReportGesturesAndValues)
{
    auto display = read (linkedToNote);
    RecordingListener listener;
    display->addListener (&listener);
    parameter ("Note").setIntValue (60, true);
    widgets::pumpMessages();

    // Up 45 pixels, then back to the press point, in one gesture.
    const juce::Point<float> start { 5.0f, 30.0f };
    const auto down = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    display->mouseDown (widgets::makeMouseEvent (*display, start, down, start));
    display->mouseDrag (widgets::makeMouseEvent (*display, start.translated (0.0f, -45.0f), down, start, 1, true));
    EXPECT_EQ (display->getValue(), 62);
    // Back at the press point the value returns to 60, since it counts from the start of the
    // gesture, not from the last drag.
    display->mouseDrag (widgets::makeMouseEvent (*display, start, down, start, 1, true));
    EXPECT_EQ (display->getValue(), 60);
    display->mouseUp (widgets::makeMouseEvent (*display, start, {}, start, 1, true));
    // One begin and one end around the gesture, with one value report for each of the two drags.
    EXPECT_EQ (listener.calls.joinIntoString (" "), "begin value value end");
}

TEST_F (NoteDisplayTest, UnlinkedDisplayFollowsTheMouseSilently)
{
    auto display = read ("<NoteDisplay/>");
    RecordingListener listener;
    display->addListener (&listener);
    // An unlinked display starts at 0 and still moves, 0 + 2 = 2, but tells listeners nothing.
    EXPECT_EQ (dragBy (*display, -45.0f), 2);
    EXPECT_EQ (display->getValue(), 2);
    EXPECT_TRUE (listener.calls.isEmpty());

    display->setMouseEnabled (false);
    // With the mouse off, the drag changes nothing and the value stays at 2.
    EXPECT_EQ (dragBy (*display, -45.0f), 2);
}

TEST_F (NoteDisplayTest, BlinkingAndDisablingDarkenTheCells)
{
    auto display = read ("<NoteDisplay><size width='60' height='24'/></NoteDisplay>");
    ASSERT_GT (darkPixels (*display, NoteDisplay::letterCell), 5);
    EXPECT_TRUE (widgets::coloursClose (widgets::paintToImage (*display).getPixelAt (1, 1), juce::Colours::white));

    display->startBlinking();
    // After startBlinking, one toggle reaches the off phase, where the cells draw nothing dark but
    // the white background stays.
    display->toggleBlinkState(); // off phase
    EXPECT_FALSE (display->isLit());
    EXPECT_EQ (darkPixels (*display, NoteDisplay::letterCell), 0);
    EXPECT_TRUE (widgets::coloursClose (widgets::paintToImage (*display).getPixelAt (1, 1), juce::Colours::white));
    display->toggleBlinkState();
    EXPECT_GT (darkPixels (*display, NoteDisplay::letterCell), 5);
    display->stopBlinking();

    display->setEnabled (false);
    // A disabled display draws no dark pixels in its cells; enabling it draws them again.
    EXPECT_EQ (darkPixels (*display, NoteDisplay::octaveCell), 0);
    display->setEnabled (true);
    EXPECT_GT (darkPixels (*display, NoteDisplay::octaveCell), 5);
}
