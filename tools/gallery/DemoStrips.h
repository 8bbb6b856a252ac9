#pragma once

#include <juce_graphics/juce_graphics.h>

// Film strips for showing the skinned controls before the product's own
// skin art exists: drawn here with paths and the embedded font, so the same
// program always draws the same pixels. Frames are stacked vertically.
namespace DemoStrips
{
constexpr int knobFrames = 61;
constexpr int knobSize = 56;
/** A dark knob with a value arc and a pointer, 7 o'clock to 5 o'clock. */
juce::Image knob();

constexpr int switchFrames = 3;
constexpr int switchWidth = 64;
constexpr int switchHeight = 26;
/** A three-position slide selector: left, centre, right. */
juce::Image slideSwitch();

constexpr int buttonFrames = 2;
constexpr int buttonSize = 40;
/** A round push button: released, then pressed with its ring lit. */
juce::Image button();

constexpr int rockerFrames = 3;
constexpr int rockerWidth = 30;
constexpr int rockerHeight = 58;
/** A vertical rocker: lower half pressed, at rest, upper half pressed. */
juce::Image rocker();

constexpr int meterFrames = 12;
constexpr int meterSegments = meterFrames - 1;
constexpr int meterWidth = 16;
constexpr int meterHeight = 102;
/** A vertical LED meter: frame n lights the lowest n segments. */
juce::Image meter();

constexpr int glyphWidth = 7;
constexpr int fontHeight = 12;
constexpr int firstCode = 32;
constexpr int lastCode = 127;
/** The bitmap font of the displays: codes 32 to 127 in the embedded bold
    face, light on the display's dark ground, then the same glyphs inverted
    as the caret form. */
juce::Image displayFont();
/** The ground the font's glyphs are drawn on, as the displays' background. */
juce::Colour displayBackground();
} // namespace DemoStrips
