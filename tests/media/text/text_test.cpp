/*
 * Exercises the TrueType text renderer with a real font in an OpenGL test window. Each test starts
 * from a black frame, then measures or draws text and reads pixels back. inkIn turns a read-back
 * rectangle into its leftmost and rightmost lit columns, and most tests compare these with
 * positions worked out from the glyph metrics (advance, bearingX, width). The fixture opens the
 * window once for the whole suite and clears the frame before each test, so pixels from earlier
 * tests never count. The atlas test checks the glyph records themselves rather than the screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "../picture/gl_test_window.h"
#include "media/picture/picture.h"
#include "media/text/truetype_text.h"

namespace {

// Every metric the tests compare comes from this font file, which is loaded by its absolute path.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The lit columns of a band of the frame (drawn on black).
struct Ink {
  // left and right are absolute frame x coordinates; -1 means no lit pixel was found.
  int left = -1;
  int right = -1;
  // right is only meaningful when any() is true.
  bool any() const { return left >= 0; }
};

// Reads the half-open rectangle [x1, x2) by [y1, y2) and records the smallest and largest x of any
// non-black pixel, adding x1 back to each column index; a lit pixel in column 5 of a band that
// starts at x1 = 80 gives left = 85.
Ink inkIn(int x1, int x2, int y1, int y2) {
  const int w = x2 - x1, h = y2 - y1;
  std::vector<Rgb> pixels(static_cast<size_t>(w) * h);
  readPixels(x1, y1, w, h, pixels.data());
  Ink ink;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgb& p = pixels[static_cast<size_t>(y) * w + x];
      // Only pure black counts as empty, so even a faint antialiased edge widens the ink.
      if (p.r == 0 && p.g == 0 && p.b == 0) continue;
      if (ink.left < 0 || x1 + x < ink.left) ink.left = x1 + x;
      ink.right = std::max(ink.right, x1 + x);
    }
  }
  return ink;
}

class Text : public ::testing::Test {
 protected:
  // The window and its GL context are opened once and shared by every test in the suite.
  static void SetUpTestSuite() { openGlTestWindow(); }
  void SetUp() override { clearFrame(0, 0, 0); }
};

TEST_F(Text, AtlasRowsKeepTheirLimitAndTheAtlasIsExactlyAsLargeAsItsRows) {
  struct Case {
    int points, pixels;  // one of the two sets the size
  };
  // A zero leaves that setter uncalled: {0, 14} only calls setPixelHeight(14), and {10, 0} only
  // calls setHeight(10).
  const Case cases[] = {{0, 14}, {10, 0}, {16, 0}, {24, 0}, {0, 40}};
  for (const Case& c : cases) {
    TrueTypeText text(kFont);
    if (c.points > 0) text.setHeight(c.points);
    if (c.pixels > 0) text.setPixelHeight(c.pixels);
    const int lineHeight = text.getLineHeight();
    ASSERT_GT(lineHeight, 0);
    // Row limit expected for each size: a line height of 14 gives 256, and anything from 20 up
    // gives 512.
    const int limit = lineHeight < 20 ? 256 : 512;
    Picture* atlas = text.getAtlas();
    ASSERT_NE(atlas, nullptr);

    // Every rendered glyph moved the pen by its width and a 2-pixel gap; rows are spaced by
    // the tallest glyph.
    std::map<float, float> rowEnds;
    float tallest = 0, lastRowTop = 0;
    int rendered = 0;
    // Walks byte codes 32 through 255; control codes below 32 are not looked up.
    for (int code = 32; code <= 255; ++code) {
      const GlyphRecord& g = text.glyph(static_cast<unsigned char>(code));
      // A record with zero advance and zero width is taken as a glyph the font lacks, so it is not
      // counted.
      if (g.advance == 0 && g.width == 0) continue;
      ++rendered;
      EXPECT_LE(g.srcX + g.width, limit) << "code " << code << " at " << lineHeight;
      // Keyed by row top; each row's end is its rightmost glyph edge plus the 2-pixel gap, so the
      // atlas width must include that trailing gap.
      rowEnds[g.srcY] = std::max(rowEnds[g.srcY], g.srcX + g.width + 2);
      tallest = std::max(tallest, g.height);
      lastRowTop = std::max(lastRowTop, g.srcY);
    }
    EXPECT_GT(rendered, 180);
    float widest = 0;
    for (auto [top, end] : rowEnds) widest = std::max(widest, end);
    EXPECT_EQ(atlas->getWidth(), widest) << lineHeight;
    // Rows are spaced by the tallest glyph, so the atlas must end exactly one tallest-glyph height
    // below the last row's top.
    EXPECT_EQ(atlas->getHeight(), lastRowTop + tallest) << lineHeight;
    // More than one row shows that the width limit actually forced wrapping.
    EXPECT_GT(rowEnds.size(), 1u);
  }
}

TEST_F(Text, SizesAreSetInPointsAt96DotsPerInchOrInPixels) {
  TrueTypeText points(kFont), pixels(kFont);
  points.setHeight(12);  // 12 points at 96 dpi are 16 pixels
  pixels.setPixelHeight(16);
  EXPECT_EQ(points.getLineHeight(), pixels.getLineHeight());
  EXPECT_EQ(points.getStringWidth("Tessellix", 0), pixels.getStringWidth("Tessellix", 0));
  TrueTypeText fresh(kFont);  // 14 pixels from the start
  pixels.setPixelHeight(14);
  EXPECT_EQ(fresh.getLineHeight(), pixels.getLineHeight());
}

TEST_F(Text, WidthsAddAdvanceAndSpacingPerCharacter) {
  TrueTypeText text(kFont);
  text.setHeight(16);
  const int a = text.glyph('a').advance, b = text.glyph('b').advance;
  ASSERT_GT(a, 0);
  // Spacing follows every character, the last one included: "ab" at spacing 2 measures a + b + 2 *
  // 2.
  EXPECT_EQ(text.getStringWidth("ab", 2), a + b + 4);
  // The count limits how many characters are measured: the first 2 of "abab" with no spacing.
  EXPECT_EQ(text.getStringWidthN("abab", 2, 0), a + b);
  // A count beyond the string stops at its end: "ab" with count 50 and spacing 1 gives a + b + 2.
  EXPECT_EQ(text.getStringWidthN("ab", 50, 1), a + b + 2);
  EXPECT_EQ(text.getStringWidth("a\tb\n", 0), a + b);  // control bytes are not measured
  text.setSpaceExtra(10);
  // With setSpaceExtra(10), the measured width of "a b" must still use only the space's own
  // advance.
  EXPECT_EQ(text.getStringWidth("a b", 0), a + b + text.glyph(' ').advance);
  // An empty string measures 0, even with spacing.
  EXPECT_EQ(text.getStringWidth("", 3), 0);
}

TEST_F(Text, StringsSitInTheirLineBoxFromTheirX) {
  TrueTypeText text(kFont);
  text.setHeight(24);
  const int lineHeight = text.getLineHeight();
  // The return value counts the control byte as well: 7 bytes for "Hello\x01!".
  EXPECT_EQ(text.drawString("Hello\x01!", 100, 200, 0), 7);
  // The line box runs from y down lineHeight rows; the ink must start at x = 100 at the earliest
  // and at most one pixel past H's left bearing.
  const Ink ink = inkIn(80, 400, 200, 200 + lineHeight);
  ASSERT_TRUE(ink.any());
  EXPECT_GE(ink.left, 100);
  EXPECT_LE(ink.left, 100 + text.glyph('H').bearingX + 1);
  EXPECT_FALSE(inkIn(80, 400, 150, 200).any());  // nothing above the line box
  EXPECT_FALSE(inkIn(80, 400, 200 + lineHeight, 200 + 2 * lineHeight).any());
}

// drawStringRight puts the last character's advance box at xRight: it draws exactly what
// drawString draws from xRight - (width - spacing).
TEST_F(Text, RightAlignedTextEndsAtItsX) {
  TrueTypeText text(kFont);
  text.setHeight(16);
  const int h = text.getLineHeight();
  for (float spacing : {0.0f, 3.0f}) {
    clearFrame(0, 0, 0);
    const char* s = "Lots of blocks";
    text.drawStringRight(s, 600, 100, spacing);
    const float width = text.getStringWidth(s, spacing);
    // The trailing spacing is left out: with width 120 and spacing 3, drawing starts at 600 - 117
    // = 483.
    text.drawString(s, static_cast<int>(600 - (width - spacing)), 300, spacing);
    // Both bands are 600 pixels wide from x = 100, read at the two heights and compared pixel for
    // pixel.
    std::vector<Rgb> right(600 * h), left(600 * h);
    readPixels(100, 100, 600, h, right.data());
    readPixels(100, 300, 600, h, left.data());
    EXPECT_EQ(right, left) << spacing;
    const Ink ink = inkIn(300, 700, 100, 100 + h);
    EXPECT_LE(ink.right, 600) << spacing;
    // The final 's' must reach within one advance of x = 600.
    EXPECT_GE(ink.right, 600 - text.glyph('s').advance) << spacing;
  }
}

TEST_F(Text, CentredTextHasEqualMargins) {
  TrueTypeText text(kFont);
  text.setHeight(16);
  // Centred between x 100 and 300 on the line at y 50; the margins are measured to the last
  // column, 299, and may differ by up to 2 pixels.
  text.drawStringCentered("HH", 100, 300, 50, 0);
  const Ink ink = inkIn(90, 310, 50, 50 + text.getLineHeight());
  ASSERT_TRUE(ink.any());
  EXPECT_NEAR(ink.left - 100, 299 - ink.right, 2);
}

TEST_F(Text, ColourTintsTheGlyphsAndSurvivesASizeChange) {
  TrueTypeText text(kFont);
  text.setHeight(16);
  text.setColor(1, 0, 0, 1);
  // The new height builds a new atlas; the red set before it must still tint the glyphs drawn from
  // that atlas.
  text.setHeight(24);  // a new atlas
  text.drawString("MMM", 100, 100, 0);
  std::vector<Rgb> band(200 * text.getLineHeight());
  readPixels(100, 100, 200, text.getLineHeight(), band.data());
  int lit = 0;
  for (const Rgb& p : band) {
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(p.b, 0);
    // Green and blue must be zero in every pixel, antialiased edges included, so the tint is pure
    // red.
    lit += p.r > 0;
  }
  EXPECT_GT(lit, 50);
}

// The atlas lets go of its pixels once they are in the texture: asking it to upload them again
// (after their memory went to other uses) must leave the glyphs as they were.
TEST_F(Text, AnUploadAfterTheAtlasLetGoOfItsPixelsKeepsTheGlyphs) {
  TrueTypeText text(kFont);
  text.setPixelHeight(30);  // an atlas of a few hundred kilobytes
  // Each call clears the frame, draws the same string and reads the same 300 by 40 band, so two
  // calls can be compared directly.
  auto band = [&] {
    clearFrame(0, 0, 0);
    text.drawString("Glyphs 0123", 10, 10, 0);
    std::vector<Rgb> pixels(300 * 40);
    readPixels(10, 10, 300, 40, pixels.data());
    return pixels;
  };
  const std::vector<Rgb> before = band();
  ASSERT_TRUE(inkIn(10, 310, 10, 50).any());
  std::vector<std::vector<uint8_t>> clutter;  // reuse of freed memory shows as wrong glyphs
  // Eight 256 KiB blocks filled with one byte value take up freed memory, so an upload that read
  // released pixels would show that pattern.
  for (int i = 0; i < 8; ++i) clutter.emplace_back(256 * 1024, static_cast<uint8_t>(0x5A));
  text.getAtlas()->uploadPixels();
  const std::vector<Rgb> after = band();
  // The bands are compared pixel for pixel, so any change in the glyph texture fails the test.
  EXPECT_TRUE(before == after);
}

TEST_F(Text, ParagraphLineCounts) {
  TrueTypeText text(kFont);
  text.setHeight(10);
  const int h = text.getLineHeight();
  struct Case {
    const char* text;
    int x2;
    int lines;
  };
  const Case cases[] = {
      {"A", 300, 1},
      {"", 300, 0},
      {"two\nwords", 300, 1},  // a line feed becomes a space; it does not break the line
      {"short words fit on one line", 900, 1},
  };
  for (const Case& c : cases) {
    // drawParagraph returns the y below its last line, top + lines * lineHeight; an empty string
    // draws no line and returns the top unchanged.
    EXPECT_EQ(text.drawParagraph(c.text, 100, c.x2, 40, 0, 0), 40 + c.lines * h) << c.text;
  }
  // A null string behaves like an empty one and returns the top.
  EXPECT_EQ(text.drawParagraph(nullptr, 100, 300, 40, 0, 0), 40);
  // Nothing clears the frame between cases, so every case's text overlaps this first line box.
  EXPECT_TRUE(inkIn(95, 130, 40, 40 + h).any());  // the "A" of the first case
}

TEST_F(Text, AWordLongerThanTheColumnBreaksInsideTheWord) {
  TrueTypeText text(kFont);
  text.setHeight(16);
  const int h = text.getLineHeight();
  // Only four 'm's fit in the column, so eighteen cannot fit on one line and must be split inside
  // the word.
  const int x1 = 100, x2 = 100 + 4 * text.glyph('m').advance;
  const int bottom = text.drawParagraph("mmmmmmmmmmmmmmmmmm", x1, x2, 100, 0, 0);
  // The line count comes from the returned bottom: (bottom - top) / lineHeight.
  const int lines = (bottom - 100) / h;
  EXPECT_GE(lines, 4);
  for (int line = 0; line < lines; ++line) {
    const Ink ink = inkIn(x1 - 5, x2 + 40, 100 + line * h, 100 + (line + 1) * h);
    EXPECT_TRUE(ink.any()) << line;
    // No line's ink may cross the column's right edge.
    EXPECT_LE(ink.right, x2) << line;
  }
}

TEST_F(Text, JustifiedLinesFillTheColumnExceptTheLast) {
  TrueTypeText text(kFont);
  text.setHeight(10);
  const int h = text.getLineHeight();
  const int x1 = 100, x2 = 400;
  const char* paragraph =
      "Your goal is to remove all the blocks from the board. The amount of blocks allowed to "
      "remain is based on the number of different blocks on that level. End";
  // Alignment 3 justifies the text; the left-aligned pass below uses 0.
  const int bottom = text.drawParagraph(paragraph, x1, x2, 100, 3, 0);
  const int lines = (bottom - 100) / h;
  ASSERT_GE(lines, 3);
  for (int line = 0; line < lines; ++line) {
    const Ink ink = inkIn(x1 - 5, x2 + 20, 100 + line * h, 100 + (line + 1) * h);
    ASSERT_TRUE(ink.any()) << line;
    // Every line starts within 2 pixels of x1, whatever its justification.
    EXPECT_LE(ink.left, x1 + 2) << line;
    if (line < lines - 1) {
      EXPECT_LE(ink.right, x2) << line;
      // Each justified line must end within 4 pixels of x2.
      EXPECT_GE(ink.right, x2 - 4) << line;
    } else {
      EXPECT_LT(ink.right, x2 - 50) << "the last line keeps its natural width";
    }
  }

  // Left-aligned, the same lines end ragged.
  clearFrame(0, 0, 0);
  text.drawParagraph(paragraph, x1, x2, 100, 0, 0);
  int ragged = 0;
  for (int line = 0; line < lines - 1; ++line) {
    // A line counts as ragged when its ink ends more than 4 pixels short of x2, the same tolerance
    // the justified lines had to meet.
    ragged += inkIn(x1, x2 + 20, 100 + line * h, 100 + (line + 1) * h).right < x2 - 4;
  }
  EXPECT_GT(ragged, 0);
}

TEST_F(Text, ParagraphAlignments) {
  TrueTypeText text(kFont);
  text.setHeight(16);
  const int h = text.getLineHeight();
  // 0 aligns left, 1 aligns right and 2 centres, judged by which edge the ink keeps to.
  for (int align : {0, 1, 2}) {
    clearFrame(0, 0, 0);
    // The short text fits on one line, so every alignment returns top + h.
    EXPECT_EQ(text.drawParagraph("Hi there", 200, 600, 100, align, 0), 100 + h);
    const Ink ink = inkIn(150, 650, 100, 100 + h);
    ASSERT_TRUE(ink.any());
    switch (align) {
      case 0:
        EXPECT_NEAR(ink.left, 200, 3);
        break;
      case 1:
        EXPECT_NEAR(ink.right, 599, 3);
        break;
      case 2:
        EXPECT_NEAR(ink.left - 200, 599 - ink.right, 3);
        break;
    }
  }
}

// A font that cannot be opened turns every call into a no-op: widths and line height are 0,
// drawString draws 0 characters, drawParagraph returns its top and there is no atlas.
TEST_F(Text, AFontThatCannotBeOpenedDrawsAndMeasuresNothing) {
  TrueTypeText text("/nonexistent/font.ttf");
  text.setHeight(16);
  text.setColor(1, 0, 0, 1);
  EXPECT_EQ(text.getLineHeight(), 0);
  EXPECT_EQ(text.getStringWidth("abc", 2), 0);
  EXPECT_EQ(text.drawString("abc", 100, 100, 0), 0);
  text.drawStringRight("abc", 300, 100, 0);
  text.drawStringCentered("abc", 100, 300, 100, 0);
  EXPECT_EQ(text.drawParagraph("some words", 100, 300, 100, 3, 0), 100);
  EXPECT_EQ(text.getAtlas(), nullptr);
  // The drawing calls that return nothing are checked through the frame: no pixel is lit.
  EXPECT_FALSE(inkIn(0, 1024, 50, 200).any());
}

}  // namespace
