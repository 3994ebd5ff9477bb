#include <cmath>

#include "game/catalogue/sprite_catalogue.h"
#include "tools/art/art_canvas.h"
#include "tools/art/paint_sheet.h"

namespace art {
namespace {

using sheet::SpriteRect;

// A tick mark from (x, y), `s` pixels tall, as a path.
void tickPath(cairo_t* cr, double x, double y, double s) {
  cairo_move_to(cr, x, y + s * 0.55);
  cairo_line_to(cr, x + s * 0.35, y + s);
  cairo_line_to(cr, x + s, y);
}

// The daily challenge's switch: a tear-off calendar page headed "Daily challenge", a window
// where the game writes the day's date, and a slide switch under it. Off it is blue with the
// knob on the left; on it is orange with the knob on the right, green and ticked.
void dailySwitch(cairo_t* cr, const SpriteRect& r, bool on) {
  ClipScope clip(cr, r);
  const Rgb accent = on ? pal::kOrange : pal::kBlue;
  const double x = r.x1 + 3, y = r.y1 + 6, w = r.width() - 8, h = r.height() - 12;
  auto body = [&](cairo_t* c) { roundedRect(c, x, y, w, h, 16); };
  softShadow(cr, body, 4, 2, 4, 0.45);
  body(cr);
  setVerticalGradient(cr, y, y + h, lighter(accent, 0.35), darker(accent, 0.1));
  fillAndOutline(cr, pal::kNavy, 3);
  roundedRect(cr, x + 6, y + 64, w - 12, h - 70, 10);
  setColor(cr, pal::kCream);
  cairo_fill(cr);
  // The calendar's two rings over its top edge.
  for (double rx : {x + w * 0.3, x + w * 0.7}) {
    roundedRect(cr, rx - 4, r.y1 + 1, 8, 16, 4);
    setColor(cr, pal::kWhite);
    fillAndOutline(cr, pal::kNavy, 2);
  }
  TextStyle t;
  t.size = 26;
  t.top = pal::kWhite;
  t.bottom = on ? pal::kOrangeLight : hex(0xEAF4FF);
  t.outline = pal::kNavy;
  t.outlineWidth = 2.5;
  drawText(cr, "Daily", x + 6, y + 8, w - 12, 28, t);
  t.size = 20;
  t.outlineWidth = 2;
  drawText(cr, "challenge", x + 4, y + 34, w - 8, 26, t);
  // The date's window.
  const SpriteRect& band = sheet::kDailyDateBand;
  roundedRect(cr, r.x1 + band.x1, r.y1 + band.y1, band.width(), band.height(), 8);
  setColor(cr, pal::kWhite);
  fillAndOutline(cr, darker(accent, 0.2), 2);
  // The slide switch.
  const double tw = 76, th = 34, tx = r.x1 + (r.width() - tw) / 2, ty = r.y1 + 122;
  auto track = [&](cairo_t* c) { roundedRect(c, tx, ty, tw, th, th / 2); };
  track(cr);
  setVerticalGradient(cr, ty, ty + th, on ? darker(pal::kGreen, 0.15) : hex(0x9AA3B5),
                      on ? lighter(pal::kGreen, 0.25) : hex(0xC9CFDA));
  fillAndOutline(cr, pal::kNavy, 2.5);
  const double kr = th / 2 - 3;
  const double kx = on ? tx + tw - th / 2 : tx + th / 2, ky = ty + th / 2;
  auto knob = [&](cairo_t* c) { cairo_arc(c, kx, ky, kr, 0, 2 * M_PI); };
  softShadow(cr, knob, 2, 0, 2, 0.4);
  knob(cr);
  setVerticalGradient(cr, ky - kr, ky + kr, pal::kWhite, hex(0xDDE3EE));
  fillAndOutline(cr, pal::kNavy, 2);
  if (on) {
    tickPath(cr, tx + 12, ty + 10, 14);
    setColor(cr, pal::kWhite);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  } else {
    cairo_arc(cr, tx + tw - 17, ky, 7, 0, 2 * M_PI);
    setColor(cr, pal::kNavy, 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
}

// The small calendar page shown beside each mode's Play caption while the switch is on.
void dailyBadge(cairo_t* cr) {
  const SpriteRect& r = sheet::kDailyBadge;
  ClipScope clip(cr, r);
  const double x = r.x1 + 3, y = r.y1 + 5, w = r.width() - 7, h = r.height() - 9;
  auto body = [&](cairo_t* c) { roundedRect(c, x, y, w, h, 7); };
  softShadow(cr, body, 2, 1, 2, 0.45);
  body(cr);
  setColor(cr, pal::kCream);
  fillAndOutline(cr, pal::kNavy, 2);
  cairo_save(cr);
  body(cr);
  cairo_clip(cr);
  cairo_rectangle(cr, x, y, w, h * 0.32);
  setVerticalGradient(cr, y, y + h * 0.32, pal::kOrangeLight, pal::kOrangeDark);
  cairo_fill(cr);
  cairo_restore(cr);
  body(cr);
  setColor(cr, pal::kNavy);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (double rx : {x + w * 0.3, x + w * 0.7}) {
    roundedRect(cr, rx - 2, r.y1 + 1, 4, 9, 2);
    setColor(cr, pal::kWhite);
    fillAndOutline(cr, pal::kNavy, 1.5);
  }
  starPath(cr, x + w / 2, y + h * 0.64, 10, 4.2, 5);
  setVerticalGradient(cr, y + h * 0.4, y + h * 0.9, pal::kOrangeLight, pal::kOrange);
  fillAndOutline(cr, pal::kNavy, 1.5);
}

}  // namespace

void paintDaily(cairo_t* cr) {
  dailySwitch(cr, sheet::kDailySwitchOff, false);
  dailySwitch(cr, sheet::kDailySwitchOn, true);
  dailyBadge(cr);
}

}  // namespace art
