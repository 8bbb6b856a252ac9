#pragma once

#include <juce_graphics/juce_graphics.h>

// The framework's greys (the window, border, list and tab colours of the
// look and feel) and the modulation matrix's teal, in one place so that
// every image of the set shares them.
namespace Palette
{
inline const juce::Colour white { 0xFFFFFFFF };
inline const juce::Colour light { 0xFFE3E3E3 };      // list and path-chooser fill
inline const juce::Colour background { 0xFFC5C5C5 }; // window background
inline const juce::Colour midGrey { 0xFFADADAD };    // selected list row
inline const juce::Colour outline { 0xFF5B5B5B };    // tab and panel outlines
inline const juce::Colour dark { 0xFF444444 };       // window border, symbols
inline const juce::Colour black { 0xFF000000 };

inline const juce::Colour tealLight { 0xFFA9DCE4 };
inline const juce::Colour tealFace { 0xFF7CC0CB };
inline const juce::Colour tealKey { 0xFF5EA5B2 };    // the pitch scaler's white keys
inline const juce::Colour tealPressed { 0xFF4A8E9A };
inline const juce::Colour tealDark { 0xFF1C4A52 };   // the pitch scaler's black keys
inline const juce::Colour gridBackground { 0xFF10292E };
inline const juce::Colour gridNoteLine { 0xFF1B3F46 };
inline const juce::Colour gridOctaveLine { 0xFF3C7C88 };
} // namespace Palette
