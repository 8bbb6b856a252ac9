#pragma once

#include <juce_graphics/juce_graphics.h>

// The film strips of the vocabulary test skin: plain, legible pictures of
// every kind of control, drawn with paths and the embedded faces only, so
// that the same program always draws the same pixels.
namespace VocabularyStrips
{
/** The embedded DejaVu Sans Condensed (or its bold face) at that height. */
juce::Font font (float height, bool bold);

constexpr int knobSide = 48, knobFrames = 61;
juce::Image knob();

constexpr int switchWidth = 112, switchHeight = 26, switchFrames = 4;
/** A four-position slide selector. */
juce::Image slideSwitch();

constexpr int rockerWidth = 28, rockerHeight = 56, rockerFrames = 3;
/** Less (lower) half pressed, at rest, more (upper) half pressed. */
juce::Image rocker();

constexpr int meterWidth = 10, meterHeight = 76, meterFrames = 12;
/** Frame n lights the lowest n of eleven segments. */
juce::Image meter();

constexpr int buttonWidth = 48, buttonHeight = 28, buttonFrames = 2;
/** A labelled push button: released, pressed. */
juce::Image button (const juce::String& label);

constexpr int toggleWidth = 48, toggleHeight = 24, toggleFrames = 2;
/** A flat toggle with a lamp: off, on. */
juce::Image toggle (const juce::String& label);

constexpr int padSide = 32, padFrames = 2;
/** A square step pad: off, lit. */
juce::Image pad();

constexpr int multiSide = 40, multiStates = 4;
/** A dial of four steps, one frame per state. */
juce::Image multiState();

constexpr int glyphWidth = 7, glyphHeight = 9, firstCode = 32, codeCount = 96;
/** Codes 32 to 127, then their caret forms, on the displays' ground. */
juce::Image displayFont();
juce::Colour displayGround();
juce::Colour displayInk();

constexpr int digitWidth = 14, digitHeight = 22, digitFrames = 11, signFrames = 2;
/** Blank, then 0 to 9 in seven segments. */
juce::Image digits();
/** No sign, minus. */
juce::Image sign();

/** One-frame panel plates with a caption in their top-left corner. */
juce::Image panelPlate (int width, int height, juce::Colour fill, const juce::String& caption);

/** A cell per frame on the displays' ground with that frame's text in the
    displays' ink; an empty text leaves the cell dark. */
juce::Image textCells (int width, int height, const juce::StringArray& frameTexts);
} // namespace VocabularyStrips
