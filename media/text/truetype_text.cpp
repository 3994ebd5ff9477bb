/*
 * Draws single-byte text in one FreeType face through an atlas picture that ensureAtlas builds on
 * demand. The size setters drop the atlas only when the line height changes. The next call that
 * draws, measures, sets a colour or reads a glyph rebuilds it and copies the glyph records into
 * the object. Pen positions come from each record's advance plus the caller's spacing, with
 * spaceExtra added after spaces. drawParagraph wraps by measuring ever longer prefixes and sets
 * spaceExtra per line to justify. colour is kept on the object so a rebuilt atlas takes the last
 * colour set.
 */
#include "media/text/truetype_text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "media/picture/picture.h"
#include "media/text/freetype_library.h"
#include "media/window/render_window.h"

namespace {

constexpr int kDotsPerInch = 96;
// Paragraphs are cut to 4095 bytes and each drawn line to 511.
constexpr size_t kParagraphLimit = 4095;
constexpr size_t kLineLimit = 511;

bool isDrawable(unsigned char ch) {
  // The parameter is unsigned, so codes 128..255 count as drawable and only control codes below 32
  // are skipped.
  return ch >= kFirstGlyphCode;
}

}  // namespace

TrueTypeText::TrueTypeText(const char* fontPath) {
  FT_Library library = sharedFreeTypeLibrary();
  if (library != nullptr && fontPath != nullptr) {
    // A face that fails to load stays null, and every method then returns early.
    if (FT_New_Face(library, fontPath, 0, &face) != 0) face = nullptr;
  }
  setPixelHeight(14);
}

TrueTypeText::~TrueTypeText() {
  delete atlas;
  if (face != nullptr) FT_Done_Face(face);
}

int TrueTypeText::getLineHeight() {
  return faceLineHeight(face);
}

void TrueTypeText::dropAtlasIfLineHeightChanged(int lineHeightBefore) {
  // Only whole-pixel line heights are compared, so a size change that keeps the same line height
  // also keeps the existing atlas and records.
  if (getLineHeight() != lineHeightBefore) {
    delete atlas;
    atlas = nullptr;
  }
}

void TrueTypeText::setHeight(int points) {
  if (face == nullptr) return;
  const int before = getLineHeight();
  FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(points) * 64, kDotsPerInch, kDotsPerInch);
  dropAtlasIfLineHeightChanged(before);
}

void TrueTypeText::setPixelHeight(int pixels) {
  if (face == nullptr) return;
  const int before = getLineHeight();
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(pixels, 1)));
  dropAtlasIfLineHeightChanged(before);
}

bool TrueTypeText::ensureAtlas() {
  if (face == nullptr) return false;
  if (atlas != nullptr) return true;
  // A face with no size yet gets 12 points so that the atlas has glyphs to render.
  if (getLineHeight() == 0) {
    FT_Set_Char_Size(face, 0, 12 * 64, kDotsPerInch, kDotsPerInch);
  }
  GlyphAtlas built;
  buildGlyphAtlas(face, getRenderWindowKind() == WindowKind::OpenGLCoverage, built);
  // The records are copied so lookups need no data from the temporary atlas.
  std::copy(std::begin(built.glyphs), std::end(built.glyphs), std::begin(glyphs));
  atlas = createPicture();
  atlas->setTextureFiltering(true);
  atlas->makePictureFromPixels(built.pixels.data(), built.width, built.height, true);
  atlas->setTextureFiltering(true);
  // The atlas never changes once made, so the texture is its only copy: the pixels built for
  // the upload go with `built`.
  atlas->forgetPixels();
  // A new atlas starts white: give it the colour the object was last set to.
  atlas->setColorModulation(colour[0], colour[1], colour[2], colour[3]);
  return true;
}

Picture* TrueTypeText::getAtlas() {
  ensureAtlas();
  return atlas;
}

const GlyphRecord& TrueTypeText::glyph(unsigned char code) {
  // Codes below 32 get this empty record, with zero size and zero advance.
  static const GlyphRecord none;
  if (code < kFirstGlyphCode) return none;
  ensureAtlas();
  return glyphs[code - kFirstGlyphCode];
}

void TrueTypeText::setColor(float r, float g, float b, float a) {
  colour[0] = r, colour[1] = g, colour[2] = b, colour[3] = a;
  // The colour is stored even when no atlas can be made, so a later rebuild can still apply it.
  if (!ensureAtlas()) return;
  atlas->setColorModulation(r, g, b, a);
}

void TrueTypeText::setSpaceExtra(float extra) {
  spaceExtra = extra;
}

void TrueTypeText::drawGlyph(const GlyphRecord& record, int x, int y) {
  // Empty glyphs such as a space are not blitted, but callers still add their advance.
  if (record.width <= 0 || record.height <= 0) return;
  atlas->blitAlphaRotateScale(record.srcX, record.srcY, record.srcX + record.width,
                              record.srcY + record.height, x, y + record.offsetY, 0.0f, 1.0f, 1.0f,
                              false, false, 0.0f, 0.0f);
}

int TrueTypeText::drawString(const char* text, int x, int y, float spacing) {
  if (text == nullptr) return 0;
  // Counts every byte, drawable or not, and that count is what is returned.
  const int length = static_cast<int>(std::strlen(text));
  if (!ensureAtlas()) return 0;
  float penX = static_cast<float>(x);
  for (int i = 0; i < length; ++i) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (!isDrawable(ch)) continue;
    const GlyphRecord& record = glyphs[ch - kFirstGlyphCode];
    // The pen stays a float so that fractional spacing accumulates; each glyph's x is truncated
    // separately.
    drawGlyph(record, static_cast<int>(penX + static_cast<float>(record.bearingX)), y);
    penX += static_cast<float>(record.advance) + spacing;
    if (ch == ' ') penX += spaceExtra;
  }
  return length;
}

void TrueTypeText::drawStringRight(const char* text, int xRight, int y, float spacing) {
  if (text == nullptr || !ensureAtlas()) return;
  const int length = static_cast<int>(std::strlen(text));
  float penX = static_cast<float>(xRight);
  // Walks right to left, subtracting each advance before drawing. With xRight 100, advances of 8
  // and spacing 1, the text "ab" puts b at 92 and a at 83. spaceExtra is not used here.
  for (int i = length - 1; i >= 0; --i) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (!isDrawable(ch)) continue;
    const GlyphRecord& record = glyphs[ch - kFirstGlyphCode];
    penX -= static_cast<float>(record.advance);
    if (i != length - 1) penX -= spacing;
    drawGlyph(record, static_cast<int>(penX) + record.bearingX, y);
  }
}

void TrueTypeText::drawStringCentered(const char* text, int x1, int x2, int y, float spacing) {
  if (text == nullptr || face == nullptr) return;
  // The measured width includes the spacing after the last character. With x1 0, x2 100 and width
  // 40, the text starts at 30.
  const float width = getStringWidth(text, spacing);
  const int x =
      static_cast<int>((static_cast<float>(x2 - x1) - width) * 0.5f + static_cast<float>(x1));
  drawString(text, x, y, spacing);
}

float TrueTypeText::getStringWidth(const char* text, float spacing) {
  if (text == nullptr) return 0.0f;
  return getStringWidthN(text, static_cast<int>(std::strlen(text)), spacing);
}

float TrueTypeText::getStringWidthN(const char* text, int n, float spacing) {
  if (text == nullptr || !ensureAtlas()) return 0.0f;
  float width = 0.0f;
  // Stops at n bytes or at the terminator, whichever comes first.
  for (int i = 0; i < n && text[i] != '\0'; ++i) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (!isDrawable(ch)) continue;
    width += static_cast<float>(glyphs[ch - kFirstGlyphCode].advance) + spacing;
  }
  return width;
}

int TrueTypeText::drawParagraph(const char* text, int x1, int x2, int y, int align, float spacing) {
  // Empty text draws no line, and y comes back unchanged.
  if (text == nullptr || text[0] == '\0') return y;
  if (!ensureAtlas()) return y;
  std::string copy(text, std::min(std::strlen(text), kParagraphLimit));
  const float available = static_cast<float>(x2 - x1);
  // Cleared so that a value from setSpaceExtra does not widen the spaces of left, right or centred
  // lines.
  spaceExtra = 0.0f;

  size_t start = 0;
  while (start < copy.size()) {
    const size_t left = copy.size() - start;
    // Points into the mutable copy so that line feeds can be turned into spaces in place.
    char* line = &copy[start];
    size_t lineLength = left;
    bool lastLine = true;
    bool hadLineFeed = false;
    if (left >= 2) {
      // The loop below checks line[n - 1] starting at n = 2, so the first byte is handled here.
      if (line[0] == '\n') line[0] = ' ', hadLineFeed = true;
      for (size_t n = 2;; ++n) {
        // The byte entering the prefix: a line feed becomes a space and breaks nothing.
        if (line[n - 1] == '\n') line[n - 1] = ' ', hadLineFeed = true;
        if (n == left) break;  // the rest is the last line, however wide
        // Re-measures the whole prefix each step. When it first reaches the column width, the line
        // must break within these n bytes.
        if (getStringWidthN(line, static_cast<int>(n), spacing) >= available) {
          size_t breakAt = 0;
          // The search stops at index 1, so a space at index 0 never becomes a break.
          for (size_t i = n - 1; i >= 1; --i) {
            if (line[i] == ' ') {
              breakAt = i;
              break;
            }
          }
          // Breaks at the last space, or, for a word with no space, before the byte that
          // overflowed. With n = 14 and a space at 6, the line is 6 bytes long.
          lineLength = breakAt != 0 ? breakAt : n - 1;
          lastLine = false;
          break;
        }
      }
    }

    const std::string drawn(line, std::min(lineLength, kLineLimit));
    switch (align) {
      case 1:
        drawStringRight(drawn.c_str(), x2, y, spacing);
        break;
      case 2:
        drawStringCentered(drawn.c_str(), x1, x2, y, spacing);
        break;
      case 3: {
        const auto spaces = std::count(drawn.begin(), drawn.end(), ' ');
        const float width = getStringWidth(drawn.c_str(), spacing);
        // Last lines, lines containing a line feed and lines without spaces stay ragged. Otherwise
        // the leftover width is spread over the spaces: available 200, width 170 and 3 spaces give
        // 10 each.
        spaceExtra = (lastLine || hadLineFeed || spaces == 0)
                         ? 0.0f
                         : (available - width) / static_cast<float>(spaces);
        drawString(drawn.c_str(), x1, y, spacing);
        break;
      }
      default:
        drawString(drawn.c_str(), x1, y, spacing);
        break;
    }
    // Each line moves down by the face's line height.
    y += getLineHeight();

    if (lastLine) break;
    // Skips the spaces at the break so the next line does not start with them.
    start += lineLength;
    while (start < copy.size() && copy[start] == ' ') ++start;
  }
  return y;
}
