#pragma once

#include <juce_graphics/juce_graphics.h>

// The framework's greys. A grey of level g (0 black, 1 white) has each
// channel 255 x g cut to a whole number: 0.9 gives 0xE5 and 0.7 gives 0xB2,
// where the toolkit's Colour::greyLevel rounds them to 0xE6 and 0xB3.

/** The opaque grey of that level as ARGB; levels outside 0..1 are limited. */
constexpr juce::uint32 greyLevelArgb (float level) noexcept
{
    const float limited = level < 0.0f ? 0.0f : (level > 1.0f ? 1.0f : level);
    const auto channel = (juce::uint32) (255.0f * limited);
    return 0xFF000000u | (channel << 16) | (channel << 8) | channel;
}

inline juce::Colour greyLevel (float level) noexcept
{
    return juce::Colour (greyLevelArgb (level));
}
