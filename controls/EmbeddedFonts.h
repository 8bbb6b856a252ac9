#pragma once

#include <juce_graphics/juce_graphics.h>

// DejaVu Sans Condensed, regular and bold, compiled into the module (from
// Debian's fonts-dejavu-extra, whose licence allows embedding). Served for
// "Tahoma", which Linux lacks, so that texts and every size derived from
// them are the same on every machine. Each face is created once per process
// and shared.
namespace EmbeddedFonts
{
juce::Typeface::Ptr getRegular();
juce::Typeface::Ptr getBold();
} // namespace EmbeddedFonts
