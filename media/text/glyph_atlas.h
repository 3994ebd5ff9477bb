#pragma once

#include <cstdint>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

// Where one character sits in the glyph atlas and how it is placed on a line.
struct GlyphRecord {
  float srcX = 0;  // top-left of the glyph's bitmap in the atlas
  float srcY = 0;
  float width = 0;  // size of the glyph's bitmap
  float height = 0;
  int32_t bearingX = 0;  // the bitmap's left bearing
  int32_t offsetY = 0;   // how far below the line's top the bitmap starts
  int32_t advance = 0;   // horizontal advance in whole pixels
};

constexpr int kFirstGlyphCode = 32;
constexpr int kGlyphCount = 224;  // character codes 32 to 255

// The glyphs of codes 32..255 of a face at its current size, packed in rows, and the atlas
// pixels (four bytes R, G, B, A a pixel, rows from the top) ready for a picture.
struct GlyphAtlas {
  int width = 0;
  int height = 0;
  int rowLimit = 0;
  std::vector<uint32_t> pixels;
  GlyphRecord glyphs[kGlyphCount];
};

// Line height of the face at its current size, in whole pixels; 0 without a face or size.
int faceLineHeight(FT_Face face);

// Rasterises and packs every glyph the face can render. Rows are at most 256 pixels wide when
// the line height is below 20, else 512; glyphs are 2 pixels apart. Each atlas pixel is white
// with the glyph's coverage as alpha, or, when `coverageEverywhere`, the coverage in all four
// bytes.
void buildGlyphAtlas(FT_Face face, bool coverageEverywhere, GlyphAtlas& atlas);
