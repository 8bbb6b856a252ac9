#pragma once

#include <juce_graphics/juce_graphics.h>

// The product skin: the background, the control strips, the LCD font and
// skin.xml, all from one layout table so positions live in one place.
namespace SkinArt
{
/** Writes every skin image, skin.xml and the CMake list Skin.cmake into the
    folder; false when a file cannot be written. */
bool writeSkin (const juce::File& folder);

/** The face as a user sees it: the background with a frame of every control
    at its position (knobs at assorted values, a lit meter, a preset name and
    a decay time drawn through the font strip), enlarged by scale. */
juce::Image renderPreview (int scale);
} // namespace SkinArt
