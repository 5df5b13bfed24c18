#pragma once
// The badges' own font: digits, Latin letters and a few signs as 5 x 7 cells, so that a badge
// looks the same wherever it is drawn, whatever fonts the system has.

#include <cstdint>

inline constexpr int32_t kGlyphColumns = 5;
inline constexpr int32_t kGlyphRows = 7;
// Cells between two glyphs of a label.
inline constexpr int32_t kGlyphSpacing = 1;

// The glyph of `c`: kGlyphRows rows from the top, bit 4 of each the leftmost cell. Null for a
// character the font does not have.
const uint8_t* MarkGlyph(char c);
