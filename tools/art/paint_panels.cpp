#include <cmath>

#include "game/catalogue/sprite_catalogue.h"
#include "tools/art/art_canvas.h"
#include "tools/art/paint_sheet.h"

namespace art {
namespace {

using sheet::SpriteRect;

// The title menu's panel: a cream card with a blue rim, a shaded column behind the buttons and
// a thin rule above the footer.
void menuPanel(cairo_t* cr) {
  const SpriteRect& r = sheet::kMenuPanel;
  ClipScope clip(cr, r);
  const double x = r.x1 + 3, y = r.y1 + 2, w = r.width() - 9, h = r.height() - 10;
  auto body = [&](cairo_t* c) { roundedRect(c, x, y, w, h, 30); };
  softShadow(cr, body, 6, 2, 4, 0.45);
  body(cr);
  setVerticalGradient(cr, y, y + h, pal::kBlueLight, pal::kBlue);
  fillAndOutline(cr, pal::kNavy, 3);
  roundedRect(cr, x + 11, y + 11, w - 22, h - 22, 22);
  setVerticalGradient(cr, y + 11, y + h - 11, hex(0xFFFDF4), pal::kCream);
  fillAndOutline(cr, pal::kBlueDark, 2, 0.8);
  // The button column (buttons sit at x 16..226, y 176..530 of the panel).
  roundedRect(cr, r.x1 + 8 + 1, r.y1 + 164, 228, 378, 16);
  setColor(cr, pal::kCreamDeep, 0.85);
  cairo_fill(cr);
  // A row of small dots along the top edge of the content.
  for (int i = 0; i < 24; ++i) {
    cairo_arc(cr, r.x1 + 60 + i * 31.0, r.y1 + 22, 2.5, 0, 2 * M_PI);
    setColor(cr, i % 2 ? pal::kOrange : pal::kBlue, 0.5);
    cairo_fill(cr);
  }
  cairo_rectangle(cr, r.x1 + 250, r.y1 + 522, 560, 2);
  setColor(cr, pal::kBlue, 0.25);
  cairo_fill(cr);
}

// The dialog panel: its rim lies in the outer 20 pixels at the top, 27 at the bottom and 104 at
// the sides, and the inside is one flat colour, so its cuts can frame any size.
void dialogPanel(cairo_t* cr) {
  const SpriteRect& r = sheet::kDialogPanel;
  ClipScope clip(cr, r);
  const double x = r.x1 + 2, y = r.y1 + 2, w = r.width() - 6, h = r.height() - 8;
  auto body = [&](cairo_t* c) { roundedRect(c, x, y, w, h, 16); };
  softShadow(cr, body, 4, 2, 3, 0.5);
  body(cr);
  setColor(cr, pal::kBlue);
  fillAndOutline(cr, pal::kNavy, 3);
  // A lighter band along the top rim.
  cairo_save(cr);
  body(cr);
  cairo_clip(cr);
  cairo_rectangle(cr, x, y, w, 8);
  setColor(cr, pal::kBlueLight, 0.7);
  cairo_fill(cr);
  cairo_restore(cr);
  roundedRect(cr, x + 9, y + 9, w - 18, h - 18, 9);
  setColor(cr, pal::kCream);
  fillAndOutline(cr, pal::kBlueDark, 2);
}

// The strip artwork: one long rounded panel whose middle rows and middle columns are uniform.
void strip(cairo_t* cr) {
  const SpriteRect& r = sheet::kStripArtwork;
  ClipScope clip(cr, r);
  const double x = r.x1 + 2.5, y = 936.5, w = 1979 - x, h = 90;
  auto body = [&](cairo_t* c) { roundedRect(c, x, y, w, h, 12); };
  softShadow(cr, body, 3, 0, 3, 0.4);
  body(cr);
  setColor(cr, pal::kBlue);
  fillAndOutline(cr, pal::kNavy, 3);
  roundedRect(cr, x + 7, y + 7, w - 14, h - 14, 5);
  setColor(cr, hex(0xFFF3D2));
  fillAndOutline(cr, pal::kBlueDark, 2);
  // Highlights on the rims only (rows outside the uniform middle).
  cairo_rectangle(cr, x + 14, y + 2, w - 28, 3);
  setColor(cr, pal::kWhite, 0.45);
  cairo_fill(cr);
}

// The back bar, painted only in the part the mode-select screen shows.
void backBar(cairo_t* cr) {
  const SpriteRect& r = sheet::kBackBarSeen;
  ClipScope clip(cr, r);
  const double x = r.x1 + 8, y = r.y1 + 10, w = r.width() - 16, h = r.height() - 22;
  auto body = [&](cairo_t* c) { roundedRect(c, x, y, w, h, 36); };
  softShadow(cr, body, 5, 2, 4, 0.45);
  body(cr);
  setVerticalGradient(cr, y, y + h, pal::kOrangeLight, pal::kOrangeDark);
  fillAndOutline(cr, pal::kNavy, 3);
  roundedRect(cr, x + 14, y + 6, w - 28, h * 0.4, 20);
  setColor(cr, pal::kWhite, 0.3);
  cairo_fill(cr);
  // A left-pointing arrow and the words.
  const double ay = y + h / 2;
  cairo_move_to(cr, x + 40, ay);
  cairo_line_to(cr, x + 85, ay - 30);
  cairo_line_to(cr, x + 85, ay - 14);
  cairo_line_to(cr, x + 130, ay - 14);
  cairo_line_to(cr, x + 130, ay + 14);
  cairo_line_to(cr, x + 85, ay + 14);
  cairo_line_to(cr, x + 85, ay + 30);
  cairo_close_path(cr);
  setColor(cr, pal::kWhite);
  cairo_fill_preserve(cr);
  setColor(cr, pal::kNavy);
  cairo_set_line_width(cr, 3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  TextStyle t;
  t.size = 54;
  t.outlineWidth = 3.5;
  t.shadowAlpha = 0.4;
  drawText(cr, "Back to the Menu", x + 150, y, w - 300, h, t);
}

// The options tab at the right edge of the play screen, lettered downwards.
void optionsTab(cairo_t* cr) {
  const SpriteRect& r = sheet::kOptionsTab;
  ClipScope clip(cr, r);
  const double x = r.x1 + 1.5, y = r.y1 + 1.5, w = r.width() + 20, h = r.height() - 3;
  roundedRect(cr, x, y, w, h, 14);
  cairo_pattern_t* g = cairo_pattern_create_linear(x, 0, x + r.width(), 0);
  cairo_pattern_add_color_stop_rgb(g, 0, pal::kOrangeLight.r, pal::kOrangeLight.g,
                                   pal::kOrangeLight.b);
  cairo_pattern_add_color_stop_rgb(g, 1, pal::kOrange.r, pal::kOrange.g, pal::kOrange.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, pal::kNavy);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, r.x1 + r.width() / 2.0 + 1, r.y1 + r.height() / 2.0);
  cairo_rotate(cr, M_PI / 2);
  TextStyle t;
  t.size = 26;
  t.outlineWidth = 2.5;
  drawText(cr, "OPTIONS", -r.height() / 2.0 + 14, -r.width() / 2.0, r.height() - 28, r.width(), t);
  cairo_restore(cr);
}

// A mode's card: the top is hidden under the mode's title; the lower part shows a few of the
// mode's blocks and how many may stay behind.
void modePanel(cairo_t* cr, int mode) {
  const SpriteRect& r = sheet::kModePanels[mode - 1];
  ClipScope clip(cr, r);
  const Rgb accents[3] = {pal::kGreen, pal::kBlue, pal::kRed};
  const Rgb accent = accents[mode - 1];
  const double x = r.x1 + 3, y = r.y1 + 3, w = r.width() - 8, h = r.height() - 9;
  auto body = [&](cairo_t* c) { roundedRect(c, x, y, w, h, 20); };
  softShadow(cr, body, 4, 2, 4, 0.45);
  body(cr);
  setVerticalGradient(cr, y, y + h, lighter(accent, 0.35), darker(accent, 0.1));
  fillAndOutline(cr, pal::kNavy, 3);
  roundedRect(cr, x + 8, y + 8, w - 16, h - 16, 14);
  setColor(cr, pal::kCream);
  cairo_fill(cr);
  // Two rows of blocks.
  const int cols = static_cast<int>((w - 30) / 34);
  const double bw = 32;
  const double left = x + (w - cols * (bw + 2)) / 2;
  for (int row = 0; row < 2; ++row)
    for (int c = 0; c < cols; ++c)
      drawBlock(cr, mode, (c + row * 2 + mode) % 6 + 1, left + c * (bw + 2), y + 84 + row * 34, bw,
                bw);
  const char* words[3] = {"Relaxed", "Steady", "Tough"};
  TextStyle t;
  t.face = Face::Display;
  t.size = 20;
  t.top = accent;
  t.bottom = darker(accent, 0.25);
  t.outline = pal::kWhite;
  t.outlineWidth = 2;
  drawText(cr, words[mode - 1], x, y + 152, w, 30, t);
}

// The hover ring around a mode's caption: a golden glow, open in the middle.
void panelHighlight(cairo_t* cr) {
  const SpriteRect& r = sheet::kPanelHighlight;
  ClipScope clip(cr, r);
  const double x = r.x1 + 8, y = r.y1 + 8, w = r.width() - 16, h = r.height() - 16;
  for (int i = 4; i >= 1; --i) {
    roundedRect(cr, x, y, w, h, 24);
    setColor(cr, pal::kGold, 0.16);
    cairo_set_line_width(cr, i * 4.0);
    cairo_stroke(cr);
  }
  roundedRect(cr, x, y, w, h, 24);
  setColor(cr, pal::kWhite, 0.95);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  for (int i = 0; i < 4; ++i) {
    const double sx = i % 2 ? x + w - 6 : x + 6, sy = i / 2 ? y + h - 4 : y + 4;
    starPath(cr, sx, sy, 8, 3, 4);
    setColor(cr, pal::kWhite);
    cairo_fill(cr);
  }
}

}  // namespace

void paintPanels(cairo_t* cr) {
  menuPanel(cr);
  dialogPanel(cr);
  strip(cr);
  backBar(cr);
  optionsTab(cr);
  for (int mode = 1; mode <= 3; ++mode) modePanel(cr, mode);
  panelHighlight(cr);
}

}  // namespace art
