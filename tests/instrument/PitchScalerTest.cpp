// The pitch scaler: its geometry and keyboard, the lines it writes to an
// attached matrix (the worked presses, a straight line, a fast drag), the
// right edge, nothing written without a matrix, values coming back through
// the modulator, and its painting.

#include "ControlTestSupport.h"

#include "BuiltInImages.h"

#include "MusicKeyboardKey.h"
#include "ParameterModulator.h"
#include "PitchScaler.h"

namespace
{
using Scaler = ParameterModulator::PitchScaler;

void press (Scaler& scaler, juce::Point<int> at, bool rightButton = false)
{
    const auto button = rightButton ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
    const auto point = at.toFloat();
    scaler.mouseDown (widgets::makeMouseEvent (scaler, point, juce::ModifierKeys (button), point));
    scaler.mouseUp (widgets::makeMouseEvent (scaler, point, {}, point));
}

void drag (Scaler& scaler, juce::Point<int> from, juce::Point<int> to)
{
    const auto down = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    scaler.mouseDown (widgets::makeMouseEvent (scaler, from.toFloat(), down, from.toFloat()));
    scaler.mouseDrag (widgets::makeMouseEvent (scaler, to.toFloat(), down, from.toFloat(), 1, true));
    scaler.mouseUp (widgets::makeMouseEvent (scaler, to.toFloat(), {}, from.toFloat(), 1, true));
}
} // namespace

class PitchScalerTest : public ControlTest
{
protected:
    PitchScalerTest() { modulator.setMatrix (&matrix); }

    ParameterModulationMatrix matrix;
    ParameterModulator modulator { "Modulator" };
    Scaler& scaler = modulator.getPitchScaler();
};

TEST_F (PitchScalerTest, GeometryAndKeyboard)
{
    EXPECT_EQ (scaler.getWidth(), 897);
    EXPECT_EQ (scaler.getHeight(), 256);
    EXPECT_EQ (scaler.getCurveArea(), juce::Rectangle<int> (0, 0, 896, 200));
    auto& keyboard = scaler.getKeyboard();
    EXPECT_EQ (keyboard.getBounds(), juce::Rectangle<int> (0, 200, 896, 56));
    EXPECT_FALSE (keyboard.isMouseEnabled());
    bool clicksOnKeyboard = true, clicksOnKeys = true;
    keyboard.getInterceptsMouseClicks (clicksOnKeyboard, clicksOnKeys);
    EXPECT_FALSE (clicksOnKeyboard);
    EXPECT_EQ (keyboard.getKey (1)->getX(), 7); // C sharp of the lowest octave
    EXPECT_EQ (keyboard.findColour (0x0F002101), juce::Colour (0xFF5EA5B2));
    EXPECT_EQ (keyboard.findColour (0x0F002102), juce::Colour (0xFF1C4A52));
}

TEST_F (PitchScalerTest, PressesSetTheNoteUnderTheMouse)
{
    struct Case
    {
        juce::Point<int> at;
        int note;
        float value;
    };
    const Case cases[] = {
        { { 70, 50 }, 10, 0.75f }, { { 70, 220 }, 10, 0.0f }, // on the keyboard
        { { 0, 0 }, 0, 1.0f },     { { 896, 100 }, 127, 0.5f }, // the area's right edge still counts
        { { 6, 150 }, 0, 0.25f },  { { 7, -40 }, 1, 1.0f },
    };
    for (const auto& c : cases)
    {
        press (scaler, c.at);
        EXPECT_EQ (matrix.getPitchScale (c.note), c.value) << c.at.toString();
        EXPECT_EQ (scaler.getValue (c.note), c.value) << c.at.toString(); // back through the modulator
    }

    // Past the right edge nothing is written.
    matrix.setPitchScale (127, 0.3f);
    press (scaler, { 897, 10 });
    EXPECT_EQ (matrix.getPitchScale (127), 0.3f);
}

TEST_F (PitchScalerTest, RightPressThenPressDrawsAStraightLine)
{
    press (scaler, { 0, 0 }, true);
    EXPECT_TRUE (scaler.isLineMode());
    press (scaler, { 895, 200 });
    EXPECT_FALSE (scaler.isLineMode());

    // Each note takes the line's value at its first column, 7n.
    for (const int note : { 0, 1, 10, 64, 126, 127 })
        EXPECT_NEAR (matrix.getPitchScale (note), 1.0f - 7.0f * (float) note / 895.0f, 1e-6f) << note;
    EXPECT_NEAR (matrix.getPitchScale (127), 0.0067f, 1e-4f);
}

TEST_F (PitchScalerTest, RightPressesChainAPolyline)
{
    press (scaler, { 0, 100 }, true);
    press (scaler, { 70, 0 }, true);
    EXPECT_TRUE (scaler.isLineMode());
    press (scaler, { 140, 100 });
    EXPECT_NEAR (matrix.getPitchScale (0), 0.5f, 1e-6f);
    EXPECT_NEAR (matrix.getPitchScale (5), 0.5f + 35.0f / 140.0f, 1e-6f);
    EXPECT_NEAR (matrix.getPitchScale (10), 1.0f, 1e-6f);
    EXPECT_NEAR (matrix.getPitchScale (15), 1.0f - 35.0f / 140.0f, 1e-6f);
    EXPECT_NEAR (matrix.getPitchScale (20), 0.5f, 1e-6f);
}

TEST_F (PitchScalerTest, AFastDragFillsTheNotesInBetween)
{
    drag (scaler, { 70, 100 }, { 100, 100 });
    for (int note = 10; note <= 14; ++note)
        EXPECT_EQ (matrix.getPitchScale (note), 0.5f) << note;
    EXPECT_EQ (matrix.getPitchScale (9), 0.0f);
    EXPECT_EQ (matrix.getPitchScale (15), 0.0f);
}

TEST_F (PitchScalerTest, WithoutAMatrixTheMouseMovesOnlyTheCrosshair)
{
    modulator.setMatrix (nullptr);
    scaler.setValue (10, 0.4f);
    press (scaler, { 70, 50 });
    drag (scaler, { 0, 10 }, { 300, 10 });
    press (scaler, { 10, 10 }, true);
    press (scaler, { 400, 10 });
    EXPECT_EQ (scaler.getValue (10), 0.4f);
    EXPECT_EQ (scaler.getValue (20), 0.0f);
    EXPECT_EQ (scaler.getMousePosition(), juce::Point<int> (400, 10));
    for (int note = 0; note < 128; ++note)
        EXPECT_EQ (matrix.getPitchScale (note), 0.0f);
}

TEST_F (PitchScalerTest, PaintsBarsCrosshairAndLine)
{
    matrix.setPitchScale (10, 0.75f);
    scaler.setVisible (true);
    auto image = widgets::paintToImage (scaler);
    const auto before = image;
    const auto grid = BuiltInImages::pitchScalerGrid();

    // Note 10's bar: its top line at y = 50 in orange, filled below.
    EXPECT_TRUE (widgets::coloursClose (image.getPixelAt (73, 50), juce::Colour (0xFFFF8400)));
    EXPECT_GT (image.getPixelAt (73, 120).getRed(), image.getPixelAt (80, 120).getRed());
    EXPECT_EQ (image.getPixelAt (73, 30), grid.getPixelAt (73, 30));

    // A mouse inside the area draws the crosshair; a pending line shows red.
    const juce::Point<float> inside { 300.0f, 120.0f };
    scaler.mouseMove (widgets::makeMouseEvent (scaler, inside));
    image = widgets::paintToImage (scaler);
    EXPECT_NE (image.getPixelAt (500, 120), before.getPixelAt (500, 120));
    EXPECT_NE (image.getPixelAt (300, 20), before.getPixelAt (300, 20));

    press (scaler, { 200, 150 }, true);
    scaler.mouseMove (widgets::makeMouseEvent (scaler, { 600.0f, 150.0f }));
    image = widgets::paintToImage (scaler);
    const auto lineMiddle = image.getPixelAt (400, 150);
    // The one-pixel line straddles two pixel rows: half its red in each.
    EXPECT_GT ((int) lineMiddle.getRed(), (int) before.getPixelAt (400, 150).getRed() + 80);
    EXPECT_GT ((int) lineMiddle.getRed(), 2 * (int) lineMiddle.getGreen());
}
