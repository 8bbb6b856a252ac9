/*
 * Draws a 0..1 value per note as bars over a background image, with a keyboard strip underneath
 * that takes no mouse input. Presses and drags become lines across the curve area. applyLine maps
 * each column to a note and each height to a value, then writes to the owner's matrix, not to the
 * local values, which change only through setValue. Every mouse handler records the pointer
 * position and repaints, so the crosshair and any pending straight line follow the pointer.
 */
#include "PitchScaler.h"

#include "DefaultLookAndFeel.h"

#include <cmath>

namespace
{
constexpr juce::uint32 whiteKeyColour = 0xFF5EA5B2;
constexpr juce::uint32 blackKeyColour = 0xFF1C4A52;
constexpr float lineEndDiameter = 5.0f;
constexpr float lineEndThickness = 3.0f;
} // namespace

ParameterModulator::PitchScaler::PitchScaler (ParameterModulator& ownerToWriteThrough, const juce::Image& backgroundImage)
    : background (backgroundImage),
      owner (ownerToWriteThrough)
{
    // The keyboard strip sits below the image, so the component is keyboardHeight taller than the
    // background.
    setSize (background.getWidth(), background.getHeight() + keyboardHeight);

    // 896 pixels for 128 notes: 7 per note, under the bars.
    keyboard.setBounds (0, getHeight() - keyboardHeight, background.getWidth() - 1, keyboardHeight);
    keyboard.setMouseEnabled (false);
    // Presses on the keyboard belong to the scaler (they set that note to 0).
    keyboard.setInterceptsMouseClicks (false, false);
    keyboard.setColour (DefaultLookAndFeel::keyboardBackgroundColourId, juce::Colours::black);
    keyboard.setColour (DefaultLookAndFeel::keyboardWhiteKeyColourId, juce::Colour (whiteKeyColour));
    keyboard.setColour (DefaultLookAndFeel::keyboardBlackKeyColourId, juce::Colour (blackKeyColour));
    keyboard.setColour (DefaultLookAndFeel::keyboardWhiteKeyPressedColourId, juce::Colours::white);
    keyboard.setColour (DefaultLookAndFeel::keyboardBlackKeyPressedColourId, juce::Colours::white);
    addAndMakeVisible (keyboard);

    // The curve area leaves out the keyboard and the image's last column; an 897-wide grid gives a
    // width of 896, or seven pixels per note.
    curveArea = { 0, 0, background.getWidth() - 1, getHeight() - keyboardHeight };
}

void ParameterModulator::PitchScaler::setValue (int note, float value)
{
    // A note outside 0..numNotes-1 is dropped without effect.
    if (juce::isPositiveAndBelow (note, numNotes))
        values[(size_t) note] = value;
}

float ParameterModulator::PitchScaler::getValue (int note) const noexcept
{
    return juce::isPositiveAndBelow (note, numNotes) ? values[(size_t) note] : 0.0f;
}

void ParameterModulator::PitchScaler::applyLine (juce::Point<int> a, juce::Point<int> b)
{
    // Without a grid there is no area to divide by.
    if (curveArea.getWidth() <= 0)
        return;
    // Equal x: both ends are b.
    const auto left = a.x < b.x ? a : b;
    const auto right = a.x > b.x ? a : b;
    // A vertical stroke gets slope 0, so its one column takes b's height.
    const double slope = right.x != left.x ? ((double) right.y - left.y) / ((double) right.x - left.x) : 0.0;

    // Only the area's columns act; its right edge still counts.
    const int firstColumn = juce::jmax (left.x, curveArea.getX());
    const int lastColumn = juce::jmin (right.x, curveArea.getRight());
    int previousNote = -1;
    for (int x = firstColumn; x <= lastColumn; ++x)
    {
        // Column to note, scaled to the area's width: with x 0 and width 896, column 700 gives 700
        // / 896 * 128 = 100, and the right edge, 896, gives 128, clamped to 127.
        const int note = juce::jlimit (0, numNotes - 1,
                                       (int) ((float) (x - curveArea.getX()) / (float) curveArea.getWidth() * (float) numNotes));
        const double y = ((double) x - left.x) * slope + left.y - curveArea.getY();
        // The area's top row gives 1 and its bottom gives 0; with height 200, y 50 gives 0.75, and
        // points below the area, on the keyboard, fall under 0 and clamp to 0.
        const double value = 1.0 - y / curveArea.getHeight();
        // A zero-height area gives 0/0 on its own row, and that NaN is written as 0.
        const float limited = std::isnan (value) ? 0.0f : (float) juce::jlimit (0.0, 1.0, value);
        // Several columns share each note; only the first column reached writes, so each note
        // takes the value at its leftmost column in range.
        if (note == previousNote)
            continue;
        previousNote = note;
        // Without a matrix nothing is written, and the bars stay as setValue last left them.
        if (auto* matrix = owner.getMatrix())
            matrix->setPitchScale (note, limited);
    }
}

void ParameterModulator::PitchScaler::recordPosition (const juce::MouseEvent& event)
{
    mousePosition = event.getPosition();
    repaint();
}

void ParameterModulator::PitchScaler::mouseMove (const juce::MouseEvent& event)
{
    recordPosition (event);
}

void ParameterModulator::PitchScaler::mouseEnter (const juce::MouseEvent& event)
{
    recordPosition (event);
}

void ParameterModulator::PitchScaler::mouseExit (const juce::MouseEvent& event)
{
    recordPosition (event);
}

void ParameterModulator::PitchScaler::mouseUp (const juce::MouseEvent& event)
{
    recordPosition (event);
}

void ParameterModulator::PitchScaler::mouseDown (const juce::MouseEvent& event)
{
    const auto position = event.getPosition();
    // Every press first writes the single column under it, which is how a press on the keyboard
    // sets that note to 0.
    applyLine (position, position);
    mousePosition = position;
    // A pending line (from a right press) ends at this press.
    if (lineMode)
        applyLine (lineStart, mousePosition);
    // A right press starts a new pending line at this press; a left press leaves line mode after
    // finishing any pending line.
    lineMode = event.mods.isRightButtonDown();
    if (lineMode)
        lineStart = mousePosition;
    repaint();
}

void ParameterModulator::PitchScaler::mouseDrag (const juce::MouseEvent& event)
{
    // From the last position seen, so a fast drag leaves no gaps.
    if (! lineMode)
        applyLine (mousePosition, event.getPosition());
    // In line mode a drag only moves the preview's free end; the next press writes the line.
    mousePosition = event.getPosition();
    repaint();
}

void ParameterModulator::PitchScaler::paint (juce::Graphics& g)
{
    g.drawImageAt (background, 0, 0);

    const auto areaHeight = (float) curveArea.getHeight();
    for (int note = 0; note < numNotes; ++note)
    {
        // Bars use the fixed 7-pixel note width, so note 127 starts at x 889.
        const int x = (int) ((float) note * noteWidth);
        // A value of 1 draws at the top row and 0 at the area's bottom edge; the fill runs on to
        // the component's bottom, under the keyboard child.
        const int y = (int) ((1.0f - values[(size_t) note]) * areaHeight);
        g.setColour (juce::Colour (barColour));
        g.drawHorizontalLine (y, (float) x, (float) x + noteWidth);
        g.setColour (juce::Colour (barFillColour));
        g.fillRect (x, y, (int) noteWidth, getHeight() - y);
    }

    // The crosshair shows only while the recorded position is inside the curve area; mouseExit
    // also records a position, which usually lies outside.
    if (curveArea.contains (mousePosition))
    {
        g.setColour (juce::Colour (crosshairColour));
        g.drawHorizontalLine (mousePosition.y, 0.0f, (float) getWidth());
        g.drawVerticalLine (mousePosition.x, 0.0f, (float) getHeight());
    }

    // A pending line is previewed from its start to the pointer, with a small circle at each end.
    if (lineMode)
    {
        g.setColour (juce::Colour (lineColour));
        g.drawLine (lineStart.toFloat().x, lineStart.toFloat().y, (float) mousePosition.x, (float) mousePosition.y);
        for (const auto end : { lineStart, mousePosition })
            g.drawEllipse (juce::Rectangle<float> (lineEndDiameter, lineEndDiameter).withCentre (end.toFloat()),
                           lineEndThickness);
    }
}
