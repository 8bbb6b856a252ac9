#pragma once

// The LCD font's dot patterns, one per code from 32 to 127: eight rows of
// five columns each, '#' for a lit dot, read row by row.
namespace SkinArtGlyphs
{
constexpr int first = 32;
constexpr int count = 96;
constexpr int columns = 5;
constexpr int rowsPerGlyph = 8;
extern const char* const rows[count];
} // namespace SkinArtGlyphs
