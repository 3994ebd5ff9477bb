/*
 * Rasterises the face's glyphs for codes 32..255 into one RGBA buffer and fills one record per
 * glyph. buildGlyphAtlas works in two passes. The first renders every glyph into a RenderedGlyph
 * and places it with a pen that runs left to right and wraps into new rows. The second runs once
 * the final width and height are known and copies each coverage bitmap into the pixels.
 * renderGlyph also fills each record's layout fields from FreeType's slot metrics.
 */
#include "media/text/glyph_atlas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

int faceLineHeight(FT_Face face) {
  if (face == nullptr || face->size == nullptr) return 0;
  // Size metrics are 26.6 fixed point; >> 6 drops the fraction, so 1216 gives 19 pixels.
  return static_cast<int>(face->size->metrics.height >> 6);
}

namespace {

// A rendered glyph kept between measuring the layout and filling the pixels.
struct RenderedGlyph {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;  // width x height, rows from the top
};

// Renders one character as an 8-bit coverage bitmap. False when the face has no glyph for the
// code (it would draw the face's "missing" box) or cannot render it.
bool renderGlyph(FT_Face face, int code, RenderedGlyph& out, GlyphRecord& record) {
  // Index 0 means FreeType has no glyph; such a code gets no record and no atlas space.
  if (FT_Get_Char_Index(face, static_cast<FT_ULong>(code)) == 0) return false;
  if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0) return false;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  const bool empty = bitmap.width == 0 || bitmap.rows == 0;
  // Only 8-bit grey bitmaps can be copied byte for byte. An empty bitmap, such as a space, is
  // still accepted so its advance is recorded.
  if (!empty && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
  out.width = empty ? 0 : static_cast<int>(bitmap.width);
  out.height = empty ? 0 : static_cast<int>(bitmap.rows);
  out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
  for (int row = 0; row < out.height; ++row) {
    const int pitch = bitmap.pitch;
    // A negative pitch means the rows are stored bottom-up, so the row is taken from the other end
    // to keep coverage top-down.
    const uint8_t* source =
        pitch >= 0 ? bitmap.buffer + static_cast<ptrdiff_t>(row) * pitch
                   : bitmap.buffer + static_cast<ptrdiff_t>(out.height - 1 - row) * -pitch;
    std::memcpy(&out.coverage[static_cast<size_t>(row) * out.width], source,
                static_cast<size_t>(out.width));
  }
  const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
  record.width = static_cast<float>(out.width);
  record.height = static_cast<float>(out.height);
  record.bearingX = slot->bitmap_left;
  // Distance from the line top (the ascender) down to the bitmap top: ascender 15 and bitmap_top
  // 11 give 4.
  record.offsetY = ascender - slot->bitmap_top;
  // The advance is 26.6 as well; the shift truncates it to whole pixels.
  record.advance = static_cast<int32_t>(slot->advance.x >> 6);
  return true;
}

}  // namespace

void buildGlyphAtlas(FT_Face face, bool coverageEverywhere, GlyphAtlas& atlas) {
  atlas.width = atlas.height = 0;
  atlas.pixels.clear();
  // Every record is cleared, so codes the face cannot render end up with zero size and zero
  // advance.
  for (GlyphRecord& record : atlas.glyphs) record = GlyphRecord{};
  // This runs before the null check; faceLineHeight of a null face is 0, which gives 256.
  atlas.rowLimit = faceLineHeight(face) < 20 ? 256 : 512;
  if (face == nullptr) return;

  std::vector<RenderedGlyph> rendered(kGlyphCount);
  std::vector<bool> present(kGlyphCount, false);
  int penX = 0, penY = 0, tallest = 0;
  for (int i = 0; i < kGlyphCount; ++i) {
    GlyphRecord record;
    if (!renderGlyph(face, kFirstGlyphCode + i, rendered[i], record)) continue;
    present[i] = true;
    const int width = rendered[i].width;
    // A wrap only happens when the pen is past the row start. A glyph wider than rowLimit
    // therefore still sits alone at a row start, and the atlas grows beyond the limit.
    if (penX + width > atlas.rowLimit && penX > 0) {
      // penX already includes the 2-pixel gap after the row's last glyph; three 10-pixel glyphs
      // leave penX at 36.
      atlas.width = std::max(atlas.width, penX);
      penY += tallest + 2;
      penX = 0;
    }
    record.srcX = static_cast<float>(penX);
    record.srcY = static_cast<float>(penY);
    atlas.glyphs[i] = record;
    // The tallest glyph so far, not of this row alone: rows are spaced by the tallest glyph.
    tallest = std::max(tallest, rendered[i].height);
    penX += width + 2;
  }
  atlas.width = std::max(atlas.width, penX);
  // Rows are tallest + 2 apart. With tallest 18, the second row starts at 20 and the atlas is 38
  // pixels high.
  atlas.height = penY + tallest;

  atlas.pixels.assign(static_cast<size_t>(atlas.width) * atlas.height, 0);
  // Pixels are written byte by byte, so the memory order is R, G, B, A on any endianness.
  auto* bytes = reinterpret_cast<uint8_t*>(atlas.pixels.data());
  for (int i = 0; i < kGlyphCount; ++i) {
    if (!present[i]) continue;
    const RenderedGlyph& glyph = rendered[i];
    const int left = static_cast<int>(atlas.glyphs[i].srcX);
    const int top = static_cast<int>(atlas.glyphs[i].srcY);
    for (int row = 0; row < glyph.height; ++row) {
      for (int x = 0; x < glyph.width; ++x) {
        const uint8_t coverage = glyph.coverage[static_cast<size_t>(row) * glyph.width + x];
        uint8_t* pixel = bytes + (static_cast<size_t>(top + row) * atlas.width + left + x) * 4;
        if (coverageEverywhere) {
          pixel[0] = pixel[1] = pixel[2] = pixel[3] = coverage;
        } else {
          // White with coverage as alpha, so a colour modulation tints the glyphs.
          pixel[0] = pixel[1] = pixel[2] = 255;
          pixel[3] = coverage;
        }
      }
    }
  }
}
