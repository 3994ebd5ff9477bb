#include <algorithm>
#include <cmath>

#include "game/catalogue/sprite_catalogue.h"
#include "tools/art/art_canvas.h"
#include "tools/art/paint_sheet.h"

namespace art {
namespace {

using sheet::SpriteRect;

// A glossy pill. Between its rounded ends every column is the same, so the button can be cut
// into a left and a right piece of any width and joined again.
void pill(cairo_t* cr, const SpriteRect& r, Rgb top, Rgb bottom) {
  ClipScope clip(cr, r);
  const double x = r.x1 + 2, y = r.y1 + 2, w = r.width() - 4, h = r.height() - 6;
  auto body = [&](cairo_t* c) { roundedRect(c, x, y, w, h, 20); };
  softShadow(cr, body, 2, 0, 2.5, 0.45);
  body(cr);
  setVerticalGradient(cr, y, y + h, top, bottom);
  fillAndOutline(cr, pal::kNavy, 2.5);
  roundedRect(cr, x + 8, y + 3, w - 16, h * 0.42, 12);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y + 3, 0, y + 3 + h * 0.42);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.65);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.1);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

TextStyle labelStyle() {
  TextStyle t;
  t.size = 30;
  t.top = pal::kWhite;
  t.bottom = hex(0xEAF4FF);
  t.outline = pal::kNavy;
  t.outlineWidth = 2.5;
  return t;
}

void label(cairo_t* cr, const SpriteRect& r, const char* text) {
  ClipScope clip(cr, r);
  drawText(cr, text, r, labelStyle());
}

// The six labels of the title's button column read as one set: one size and one outline for
// all, and one baseline on the button, whatever the size of each label's rectangle. The title
// draws each rectangle at its own height on its button (13 pixels below the button's top, 11
// for Options), so the baseline is chosen in the button's terms: the largest size at which
// every label, with its ascenders, descenders and outline, fits its rectangle on one common
// baseline.
void titleLabels(cairo_t* cr) {
  const char* const titles[6] = {"Play",    "High Scores", "How To Play",
                                 "Options", "Credits",     "Quit"};
  constexpr int kTopOnButton[6] = {13, 13, 13, 11, 13, 13};
  const TextStyle style = labelStyle();
  const double pad = style.outlineWidth;
  cairo_text_extents_t te[6];
  double size = style.size;
  double baseline = 0;
  cairo_save(cr);
  useFace(cr, style.face);
  for (; size > 6; size *= 0.98) {
    cairo_set_font_size(cr, size);
    double highest = -1e9, lowest = 1e9;  // the baselines every label allows
    bool fits = true;
    for (int i = 0; i < 6; ++i) {
      const SpriteRect& r = sheet::kTitleLabels[i];
      cairo_text_extents(cr, titles[i], &te[i]);
      fits = fits && te[i].width + 2 * pad <= r.width();
      highest = std::max(highest, kTopOnButton[i] + pad - te[i].y_bearing);
      lowest =
          std::min(lowest, kTopOnButton[i] + r.height() - pad - te[i].height - te[i].y_bearing);
    }
    // A whole-pixel baseline, so that every label's edges fall alike on the pixel grid.
    baseline = std::ceil(highest);
    if (fits && baseline <= lowest) break;
  }
  cairo_restore(cr);
  for (int i = 0; i < 6; ++i) {
    const SpriteRect& r = sheet::kTitleLabels[i];
    ClipScope clip(cr, r);
    const double px = std::round(r.x1 + (r.width() - te[i].width) / 2 - te[i].x_bearing);
    drawTextAt(cr, titles[i], px, r.y1 + baseline - kTopOnButton[i], size, style);
  }
}

// A chunky arrow pointing right (dir 1) or left (dir -1).
void arrow(cairo_t* cr, const SpriteRect& r, int dir) {
  ClipScope clip(cr, r);
  cairo_save(cr);
  cairo_translate(cr, r.x1 + r.width() / 2.0, r.y1 + r.height() / 2.0 - 2);
  cairo_scale(cr, dir, 1);
  const double hw = r.width() / 2.0 - 6, hh = r.height() / 2.0 - 6;
  auto shape = [&](cairo_t* c) {
    cairo_move_to(c, hw, 0);
    cairo_line_to(c, hw * 0.1, -hh);
    cairo_line_to(c, hw * 0.1, -hh * 0.45);
    cairo_line_to(c, -hw, -hh * 0.45);
    cairo_line_to(c, -hw, hh * 0.45);
    cairo_line_to(c, hw * 0.1, hh * 0.45);
    cairo_line_to(c, hw * 0.1, hh);
    cairo_close_path(c);
  };
  softShadow(cr, shape, 3, 0, 3, 0.4);
  shape(cr);
  setVerticalGradient(cr, -hh, hh, pal::kOrangeLight, pal::kOrangeDark);
  cairo_fill_preserve(cr);
  setColor(cr, pal::kNavy);
  cairo_set_line_width(cr, 3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void undoButton(cairo_t* cr) {
  const SpriteRect& r = sheet::kUndoButton;
  pill(cr, r, pal::kOrangeLight, pal::kOrangeDark);
  ClipScope clip(cr, r);
  // A curved arrow turning back: the arc curls round on the right, the head points left at
  // the top.
  const double cx = r.x1 + 40, cy = r.y1 + 37, rad = 15;
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, rad, -M_PI / 2, M_PI * 0.62);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColor(cr, pal::kNavy);
  cairo_set_line_width(cr, 10);
  cairo_stroke_preserve(cr);
  setColor(cr, pal::kWhite);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - 14, cy - rad);
  cairo_line_to(cr, cx + 2, cy - rad - 10);
  cairo_line_to(cr, cx + 2, cy - rad + 10);
  cairo_close_path(cr);
  setColor(cr, pal::kNavy);
  cairo_set_line_width(cr, 2.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  setColor(cr, pal::kWhite);
  cairo_fill(cr);
  TextStyle t = labelStyle();
  t.size = 40;
  t.outlineWidth = 3;
  drawText(cr, "Undo", r.x1 + 66, r.y1 + 4, r.width() - 78, r.height() - 12, t);
}

void speakerIcon(cairo_t* cr) {
  const SpriteRect& r = sheet::kSpeakerIcon;
  ClipScope clip(cr, r);
  const double x = r.x1, y = r.y1 + r.height() / 2.0;
  cairo_move_to(cr, x + 3, y - 7);
  cairo_line_to(cr, x + 11, y - 7);
  cairo_line_to(cr, x + 21, y - 16);
  cairo_line_to(cr, x + 21, y + 16);
  cairo_line_to(cr, x + 11, y + 7);
  cairo_line_to(cr, x + 3, y + 7);
  cairo_close_path(cr);
  setColor(cr, pal::kBlue);
  cairo_fill_preserve(cr);
  setColor(cr, pal::kNavy);
  cairo_set_line_width(cr, 2.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 2; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, x + 20, y, 8 + i * 8, -M_PI / 3.2, M_PI / 3.2);
    setColor(cr, pal::kNavy);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
}

void modeCaptionPlay(cairo_t* cr) {
  const SpriteRect& r = sheet::kModeCaptionPlay;
  pill(cr, r, pal::kOrangeLight, pal::kOrangeDark);
  ClipScope clip(cr, r);
  TextStyle t = labelStyle();
  drawText(cr, "Play!", r.x1 + 8, r.y1 + 3, r.width() - 16, r.height() - 9, t);
}

// The web-page button of the online scores: a round globe badge with the word under it. The
// pressable part is x 36..138, y 33..117 of the rectangle.
void webPageButton(cairo_t* cr) {
  const SpriteRect& r = sheet::kWebPageButton;
  ClipScope clip(cr, r);
  const double cx = r.x1 + 87, cy = r.y1 + 66, rad = 40;
  auto disc = [&](cairo_t* c) { cairo_arc(c, cx, cy, rad, 0, 2 * M_PI); };
  softShadow(cr, disc, 4, 1, 4, 0.5);
  disc(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - 14, cy - 16, 4, cx, cy, rad);
  cairo_pattern_add_color_stop_rgb(p, 0, pal::kBlueLight.r, pal::kBlueLight.g, pal::kBlueLight.b);
  cairo_pattern_add_color_stop_rgb(p, 1, pal::kBlueDark.r, pal::kBlueDark.g, pal::kBlueDark.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  setColor(cr, pal::kNavy);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // Globe lines.
  cairo_save(cr);
  cairo_arc(cr, cx, cy, rad - 8, 0, 2 * M_PI);
  cairo_clip(cr);
  setColor(cr, pal::kWhite, 0.85);
  cairo_set_line_width(cr, 2.5);
  cairo_arc(cr, cx, cy, rad - 8, 0, 2 * M_PI);
  cairo_stroke(cr);
  for (double k : {0.45, 0.9}) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, k, 1);
    cairo_arc(cr, 0, 0, rad - 8, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_stroke(cr);
  }
  for (double dy : {-14.0, 0.0, 14.0}) {
    cairo_move_to(cr, cx - rad, cy + dy);
    cairo_line_to(cr, cx + rad, cy + dy);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  // The word on a ribbon across the bottom of the badge.
  const double ry = cy + rad - 16;
  roundedRect(cr, cx - 52, ry, 104, 30, 12);
  setVerticalGradient(cr, ry, ry + 30, pal::kOrangeLight, pal::kOrangeDark);
  fillAndOutline(cr, pal::kNavy, 2.5);
  TextStyle t = labelStyle();
  t.size = 22;
  t.outlineWidth = 2;
  drawText(cr, "Web Page", cx - 50, ry + 2, 100, 26, t);
}

}  // namespace

void paintButtons(cairo_t* cr) {
  pill(cr, sheet::kButton, pal::kBlueLight, pal::kBlueDark);
  pill(cr, sheet::kButtonOpen, pal::kOrangeLight, pal::kOrangeDark);
  titleLabels(cr);
  {
    // The close label is narrow: a thinner outline leaves room for bigger letters.
    ClipScope clip(cr, sheet::kLabelClose);
    TextStyle t = labelStyle();
    t.outlineWidth = 1.6;
    drawText(cr, "Close", sheet::kLabelClose, t);
  }
  label(cr, sheet::kLabelResume, "Resume");
  label(cr, sheet::kLabelQuitGame, "Quit Game");
  label(cr, sheet::kLabelYes, "Yes");
  label(cr, sheet::kLabelNo, "No");
  arrow(cr, sheet::kArrowNext, 1);
  arrow(cr, sheet::kArrowPrevious, -1);
  undoButton(cr);
  speakerIcon(cr);
  modeCaptionPlay(cr);
  webPageButton(cr);
}

}  // namespace art
