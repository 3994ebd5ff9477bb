/*
 * Lays out sprite-sheet text with one advance per glyph, its width less the shared overlap, used
 * alike for measuring and for drawing.
 */
#include "game/ui/sprite_text.h"

#include "game/catalogue/glyph_sets.h"
#include "game/ui/sprite_blit.h"

namespace {

int advanceOf(const sheet::Glyph& glyph) {
  return glyph.x2 - glyph.x1 - sheet::kGlyphOverlap;
}

}  // namespace

int spriteTextWidth(const std::string& text, int set) {
  int width = 0;
  for (char c : text) {
    if (const sheet::Glyph* glyph = sheet::findGlyph(set, c)) width += advanceOf(*glyph);
  }
  return width;
}

void drawSpriteText(const std::string& text, int x, int y, int set, bool centred) {
  const int width = spriteTextWidth(text, set);
  // Centring starts the pen half the width left of x, rounded away from x: a width of 101 gives 50
  // - 101, so the pen starts at x - 51.
  int pen = centred ? x + (width / 2 - width) : x;
  for (char c : text) {
    const sheet::Glyph* glyph = sheet::findGlyph(set, c);
    if (glyph == nullptr) continue;
    blitSprite({glyph->x1, glyph->y1, glyph->x2, glyph->y2}, pen, y);
    pen += advanceOf(*glyph);
  }
}

std::string formatThousands(uint32_t value) {
  const std::string digits = std::to_string(value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    const size_t after = digits.size() - i;
    // A comma goes before a digit when the count of digits from it to the end is a multiple of
    // three, so 1234567 gets commas before the 2 and the 5.
    if (i > 0 && after % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}
