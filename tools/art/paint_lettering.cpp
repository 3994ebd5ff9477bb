/*
 * Paints the sheet's lettering sprites with cairo: the game's title logo, ribbon banners, headings
 * with sparkles, the three mode titles and high-score captions, and two small captions.
 * paintLettering calls each painter, and every painter opens a ClipScope on its rectangle from the
 * sprite catalogue before drawing. All lettering except the logo goes through drawText with a
 * TextStyle. The logo builds its own glyph paths so that each letter can take its own colour. The
 * mode painters take mode 1 to 3 and index their tables with mode - 1.
 */
#include <cmath>
#include <string>

#include "game/catalogue/sprite_catalogue.h"
#include "tools/art/art_canvas.h"
#include "tools/art/paint_sheet.h"

namespace art {
namespace {

using sheet::SpriteRect;

// Cycled by letter index (i % 6), so with nine letters the seventh to ninth reuse the first three
// colours.
constexpr Rgb kLetterColours[6] = {hex(0xF0514A), hex(0xFF9A3C), hex(0xF5C22C),
                                   hex(0x48BE4F), hex(0x3D8BEA), hex(0xA45EE0)};

// "Tessellix" with every letter in a block colour, a white rim and a navy outline.
void titleLogo(cairo_t* cr) {
  const SpriteRect& r = sheet::kTitleLogo;
  ClipScope clip(cr, r);
  const std::string word = "Tessellix";
  useFace(cr, Face::Display);
  // Starts at 150 and drops by 2 until the word's ink fits the rectangle less 40 in width and 60
  // in height; the lower band this leaves holds the block underline at r.y2 - 36.
  double size = 150;
  cairo_text_extents_t te;
  for (;;) {
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, word.c_str(), &te);
    if (te.width <= r.width() - 40 && te.height <= r.height() - 60) break;
    size -= 2;
  }
  // Subtracting x_bearing places the ink's left edge, not the pen origin, at the centred spot.
  // base centres the ink in the band starting 14 below r.y1, and subtracting y_bearing (negative
  // for ink above the baseline) turns the ink's top into a baseline.
  const double x0 = r.x1 + (r.width() - te.width) / 2 - te.x_bearing;
  const double base = r.y1 + 14 + (r.height() - 60 - te.height) / 2 - te.y_bearing;
  // Rebuilds the whole word's path on any context, because softShadow takes it as a callback and
  // each stroke below uses up the path.
  auto whole = [&](cairo_t* c) {
    useFace(c, Face::Display);
    cairo_set_font_size(c, size);
    cairo_move_to(c, x0, base);
    cairo_text_path(c, word.c_str());
  };
  // Shadow first, then a 16-wide navy stroke, then an 8-wide white one over it, so 4 pixels of
  // navy stay outside the white rim; the letter fills then cover the inner half of both strokes.
  softShadow(cr, whole, 6, 3, 6, 0.5);
  whole(cr);
  setColor(cr, pal::kNavy);
  cairo_set_line_width(cr, 16);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  whole(cr);
  setColor(cr, pal::kWhite);
  cairo_set_line_width(cr, 8);
  cairo_stroke(cr);
  // Letters are filled one at a time so each can get its own gradient, and the pen moves on by
  // each glyph's x_advance from the starting x0.
  double pen = x0;
  for (size_t i = 0; i < word.size(); ++i) {
    const std::string ch(1, word[i]);
    cairo_text_extents_t ce;
    cairo_text_extents(cr, ch.c_str(), &ce);
    cairo_move_to(cr, pen, base);
    cairo_text_path(cr, ch.c_str());
    const Rgb c = kLetterColours[i % 6];
    // The gradient runs from the word's ink top (base - te.height) down to the baseline, lighter
    // at the top.
    setVerticalGradient(cr, base - te.height, base, lighter(c, 0.35), darker(c, 0.12));
    cairo_fill(cr);
    pen += ce.x_advance;
  }
  // A row of small blocks as the underline.
  const int n = 9;
  const double bw = 26, gap = 6;
  // Centres nine 26-pixel blocks with 6-pixel gaps: 9 * 26 + 8 * 6 = 282, so left = r.x1 +
  // (r.width() - 282) / 2.
  const double left = r.x1 + (r.width() - (n * bw + (n - 1) * gap)) / 2;
  for (int i = 0; i < n; ++i) drawBlock(cr, 1, i % 6 + 1, left + i * (bw + gap), r.y2 - 36, bw, bw);
}

// Shared by heading and by modeTitle, which lowers the size and outline; the gradient runs from
// the colour lightened by 0.45 down to the colour itself.
TextStyle headingStyle(Rgb colour) {
  TextStyle t;
  t.size = 90;
  t.top = lighter(colour, 0.45);
  t.bottom = colour;
  t.outline = pal::kNavy;
  t.outlineWidth = 5;
  t.shadowAlpha = 0.5;
  return t;
}

// A big word with a few sparkles around it.
void heading(cairo_t* cr, const SpriteRect& r, const char* text, Rgb colour) {
  ClipScope clip(cr, r);
  // Margins are 14 at the sides, 8 at the top and 10 at the bottom.
  drawText(cr, text, r.x1 + 14, r.y1 + 8, r.width() - 28, r.height() - 18, headingStyle(colour));
  const double sx[2] = {r.x1 + 10.0, r.x2 - 12.0};
  for (double x : sx) {
    starPath(cr, x, r.y1 + 16, 9, 3.5, 4);
    setColor(cr, pal::kWhite);
    fillAndOutline(cr, pal::kGold, 1.5);
  }
}

// A ribbon banner with folded ends and the words on it.
void ribbon(cairo_t* cr, const SpriteRect& r, const char* text, Rgb colour) {
  ClipScope clip(cr, r);
  // tail is capped at 60; for w = 500 it is 50.
  const double x = r.x1 + 4, y = r.y1 + 6, w = r.width() - 8, h = r.height() - 16;
  const double tail = std::min(60.0, w * 0.1);
  const double bandTop = y + h * 0.12, bandH = h * 0.76;
  // Each end piece runs 1.6 tails inwards from the outer edge, with a notch reaching half a tail
  // into its outer end. It hangs from about 0.31 h down to the bottom. The band drawn afterwards
  // starts one tail in and ends near 0.78 h, so it covers the inner part of each piece.
  for (int side = 0; side < 2; ++side) {
    const double ex = side == 0 ? x : x + w;
    const double dir = side == 0 ? 1 : -1;
    cairo_move_to(cr, ex, bandTop + bandH * 0.25);
    cairo_line_to(cr, ex + dir * tail * 1.6, bandTop + bandH * 0.25);
    cairo_line_to(cr, ex + dir * tail * 1.6, y + h);
    cairo_line_to(cr, ex, y + h);
    cairo_line_to(cr, ex + dir * tail * 0.5, bandTop + bandH * 0.62);
    cairo_close_path(cr);
    setColor(cr, darker(colour, 0.25));
    cairo_fill_preserve(cr);
    setColor(cr, pal::kNavy);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
  // Rebuilt by callback for the shadow and again for the fill.
  auto band = [&](cairo_t* c) {
    roundedRect(c, x + tail, bandTop - h * 0.1, w - 2 * tail, bandH, 10);
  };
  softShadow(cr, band, 4, 0, 4, 0.45);
  band(cr);
  setVerticalGradient(cr, bandTop, bandTop + bandH, lighter(colour, 0.3), colour);
  fillAndOutline(cr, pal::kNavy, 3);
  TextStyle t;
  t.size = 80;
  t.outlineWidth = 4;
  t.outline = pal::kNavy;
  t.top = pal::kWhite;
  t.bottom = hex(0xFFF0C8);
  drawText(cr, text, x + tail + 12, bandTop - h * 0.1 + 4, w - 2 * tail - 24, bandH - 8, t);
}

// Both tables are shared by modeTitle and modeCaption and indexed by mode - 1.
const char* kModeNames[3] = {"Casual", "Classic", "Expert"};
constexpr Rgb kModeColours[3] = {hex(0x48BE4F), hex(0x3D8BEA), hex(0xF0514A)};

// A mode's title: its name over a row of one, two or three stars.
void modeTitle(cairo_t* cr, int mode) {
  const SpriteRect& r = sheet::kModeTitles[mode - 1];
  ClipScope clip(cr, r);
  TextStyle t = headingStyle(kModeColours[mode - 1]);
  t.size = 70;
  t.outlineWidth = 4;
  drawText(cr, kModeNames[mode - 1], r.x1 + 6, r.y1 + 6, r.width() - 12, r.height() * 0.62, t);
  const double starY = r.y1 + r.height() * 0.8;
  for (int i = 0; i < mode; ++i) {
    // Spaces the stars 34 apart about the middle: for mode 3 the offsets are -34, 0 and 34, and
    // for mode 2 they are -17 and 17.
    const double sx = r.x1 + r.width() / 2.0 + (i - (mode - 1) / 2.0) * 34;
    starPath(cr, sx, starY, 15, 6.5, 5);
    setVerticalGradient(cr, starY - 15, starY + 15, pal::kOrangeLight, pal::kOrange);
    cairo_fill_preserve(cr);
    setColor(cr, pal::kNavy);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
}

// The caption of a mode on the title's high-score page, centred on the caption frame.
void modeCaption(cairo_t* cr, int mode) {
  const SpriteRect& r = sheet::kModeCaptions[mode - 1];
  ClipScope clip(cr, r);
  // The frame's centre on screen is (625, 602); the caption is drawn at these corners.
  const int drawnX[3] = {543, 540, 530}, drawnY[3] = {560, 560, 555};
  // The frame's screen centre minus the caption's drawn corner gives the centre inside the sprite;
  // for mode 1 that is 82 right and 42 down from r.x1, r.y1.
  const double cx = r.x1 + 625 - drawnX[mode - 1], cy = r.y1 + 602 - drawnY[mode - 1];
  TextStyle t;
  t.size = 34;
  t.outlineWidth = 2.5;
  t.top = pal::kWhite;
  t.bottom = lighter(kModeColours[mode - 1], 0.6);
  t.outline = pal::kNavy;
  // A 144 x 40 box centred on that point.
  drawText(cr, kModeNames[mode - 1], cx - 72, cy - 20, 144, 40, t);
}

// Fills the whole rectangle through drawText's rectangle form.
void caption(cairo_t* cr, const SpriteRect& r, const char* text) {
  ClipScope clip(cr, r);
  TextStyle t;
  t.size = 28;
  t.outlineWidth = 2.5;
  t.top = pal::kWhite;
  t.bottom = pal::kOrangeLight;
  t.outline = pal::kNavy;
  drawText(cr, text, r, t);
}

}  // namespace

// Every text and colour is chosen here; each position comes from sheet::.
void paintLettering(cairo_t* cr) {
  titleLogo(cr);
  ribbon(cr, sheet::kOptionsHeading, "Options", pal::kBlue);
  ribbon(cr, sheet::kOnlineBanner, "Online Scores", pal::kBlue);
  ribbon(cr, sheet::kHighScoreHeading, "High Scores", pal::kOrange);
  heading(cr, sheet::kLevelClearHeading, "Level Clear!", pal::kGreen);
  heading(cr, sheet::kGameOverPicture, "Game Over", pal::kRed);
  heading(cr, sheet::kNameEntryHeading, "New High Score!", pal::kGold);
  for (int mode = 1; mode <= 3; ++mode) {
    modeTitle(cr, mode);
    modeCaption(cr, mode);
  }
  caption(cr, sheet::kLevelClearCaption, "Click to continue");
  caption(cr, sheet::kGameOverCaption, "Click to continue");
}

}  // namespace art
