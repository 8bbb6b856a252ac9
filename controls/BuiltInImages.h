#pragma once

#include <juce_graphics/juce_graphics.h>

// The framework widgets' artwork: single-frame PNGs compiled into the module
// (resources/builtin/, drawn by tools/artgen), decoded once into the
// process's shared store of images while someone holds it (see
// SharedResourceImages; every editor does). Draw from them, never into them.
// A null image for an index out of range.
namespace BuiltInImages
{
/** 15 x 14. */
juce::Image checkBox (bool ticked);
/** 15 x 14. */
juce::Image radioButton (bool selected);
/** Image-button kind 0 to 16: 27 x 27, or 43 x 43 when large. */
juce::Image imageButton (int kind, bool large, bool pressed);
/** Text-button slice 0 to 6: released left, middle, right; pressed left,
    middle, right; overlay over the middle. */
juce::Image textButtonSlice (int slice, bool large);
/** The 24 x 24 window title icon. */
juce::Image windowIcon();
/** Window edge image for side 1 top, 2 bottom (40 x 10), 3 left, 4 right (10 x 40). */
juce::Image windowEdge (int side);
/** 16 x 16 preset-browser row icons: dark for rows, light for a selected row. */
juce::Image presetGroupIcon (bool light);
juce::Image presetIcon (bool light);
/** 21 x 21 modulation-matrix buttons: 0 add row, 1 delete row, 2 move up,
    3 move down, 4 settings. */
juce::Image modulatorButton (int button, bool pressed);
/** The 897 x 200 pitch-scaler grid. */
juce::Image pitchScalerGrid();

/** Any built-in image by its file name ("checkbox.png"). */
juce::Image fromFileName (const juce::String& fileName);
} // namespace BuiltInImages
