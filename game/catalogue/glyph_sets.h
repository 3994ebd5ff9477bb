#pragma once

#include <array>
#include <cstdint>

// The two sprite-font glyph sets: set 1 for labels, set 2 for numbers and messages.
namespace sheet {

// One glyph: its character and its source rectangle, stored as x1, x2, y1, y2.
struct Glyph {
  char ch;
  int16_t x1;
  int16_t x2;
  int16_t y1;
  int16_t y2;
};

inline constexpr int kGlyphCount = 69;
// The glyph order of both sets.
inline constexpr char kGlyphOrder[kGlyphCount + 1] =
    "1234567890,&!-ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.: ";

using GlyphSet = std::array<Glyph, kGlyphCount>;
// set is 1 or 2.
const GlyphSet& glyphSet(int set);
// The glyph of `c` in the set, or nullptr when the set has none.
const Glyph* findGlyph(int set, char c);

// Glyphs of one set overlap by this many pixels when drawn in a row.
inline constexpr int kGlyphOverlap = 3;

}  // namespace sheet
