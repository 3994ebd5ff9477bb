#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

#include "media/text/glyph_atlas.h"

class Picture;

// Single-line and word-wrapped strings in one TrueType face at one size and one colour. The
// glyphs of character codes 32..255 are rasterised once per size into one picture (the atlas)
// and each character is drawn as one blit from it. Text is single-byte; codes below 32 are
// neither drawn nor measured. y is always the top of the line box. A font that cannot be
// opened leaves the object inert: it draws and measures nothing. Main thread only.
class TrueTypeText {
 public:
  explicit TrueTypeText(const char* fontPath);
  virtual ~TrueTypeText();
  TrueTypeText(const TrueTypeText&) = delete;
  TrueTypeText& operator=(const TrueTypeText&) = delete;

  // Character height in points at 96 dpi (16 gives about 21 pixels).
  void setHeight(int points);
  void setPixelHeight(int pixels);
  int getLineHeight();
  void setColor(float r, float g, float b, float a);
  // Extra advance after every space drawn by drawString (set per line by justified paragraphs).
  void setSpaceExtra(float extra);

  // Left-aligned at x; returns the number of bytes of the text.
  int drawString(const char* text, int x, int y, float spacing);
  // The text's last advance ends at xRight.
  void drawStringRight(const char* text, int xRight, int y, float spacing);
  void drawStringCentered(const char* text, int x1, int x2, int y, float spacing);
  // Sum of advance + spacing over the characters (the spacing after the last one included).
  float getStringWidth(const char* text, float spacing);
  float getStringWidthN(const char* text, int n, float spacing);
  // Word-wraps into the column x1..x2 from y; align 0 left, 1 right, 2 centred, 3 justified.
  // Returns the y below the last line.
  int drawParagraph(const char* text, int x1, int x2, int y, int align, float spacing);

  // For tests and tools: the atlas picture and a glyph's record (both built if needed).
  Picture* getAtlas();
  const GlyphRecord& glyph(unsigned char code);

 private:
  bool ensureAtlas();
  void dropAtlasIfLineHeightChanged(int lineHeightBefore);
  void drawGlyph(const GlyphRecord& record, int x, int y);

  Picture* atlas = nullptr;
  GlyphRecord glyphs[kGlyphCount];
  float spaceExtra = 0.0f;
  FT_Face face = nullptr;
  float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
