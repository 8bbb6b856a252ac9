#pragma once

#include <juce_graphics/juce_graphics.h>

// The image-button symbols, designed on a 15 x 15 grid and drawn into any
// square box: straight parts snap to whole pixels so they stay crisp at
// every size, slanted and round parts are antialiased.
namespace Pictograms
{
/** The kinds in the look and feel's order: close, copy, cut, paste, clear,
    down, up, left, right, add, remove, open, delete, refresh, settings,
    folder, save. */
constexpr int numKinds = 17;

/** The kind's lower-case name as used in file names ("close"). */
const char* kindName (int kind);

/** Draws the symbol in ink, with paper for the light parts (pages, labels). */
void draw (juce::Graphics& g, int kind, juce::Rectangle<float> box, juce::Colour ink, juce::Colour paper);
} // namespace Pictograms
