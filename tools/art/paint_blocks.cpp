/*
 * Paints the block sprites: three modes times six colours, each in its own catalogue rectangle.
 * paintBlocks clips to each rectangle and calls drawBlock. drawBlock takes the base colour from
 * kBlockColours[colour - 1], draws mode 2 as a bubble, mode 3 as a bevelled tile and any other
 * mode as a glossy rounded tile, then draws the colour's symbol through drawSymbol and symbolPath.
 * Every size comes from the rectangle's shorter side, so the same code fits any cell.
 */
#include <cmath>

#include "game/catalogue/sprite_catalogue.h"
#include "tools/art/art_canvas.h"
#include "tools/art/paint_sheet.h"

namespace art {
namespace {

// Colour ids 1..6: red, blue, green, yellow, purple, orange. Each colour carries its own
// symbol in every mode (circle, diamond, triangle, star, cross, hexagon), so the colours can be
// told apart by shape alone.
constexpr Rgb kBlockColours[6] = {hex(0xE8463E), hex(0x3A7FE8), hex(0x3DB545),
                                  hex(0xF5C22C), hex(0x9C55D8), hex(0xF5822A)};

// Adds the colour's symbol to the current path without drawing it. Ids 1 to 5 have their own
// shapes and any other id gets the hexagon. r is a common radius that each shape scales in its own
// way.
void symbolPath(cairo_t* cr, int colour, double cx, double cy, double r) {
  switch (colour) {
    case 1:
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * M_PI);
      break;
    case 2:
      polygonPath(cr, cx, cy, r * 1.0, 4, -90);
      break;
    case 3:
      // The point-up triangle is moved down by 0.15r.
      polygonPath(cr, cx, cy + r * 0.15, r * 0.98, 3, -90);
      break;
    case 4:
      starPath(cr, cx, cy + r * 0.05, r * 1.0, r * 0.45, 5);
      break;
    case 5: {
      // Builds a plus sign from twelve corners, with arms 2a wide reaching b from the centre. With
      // r = 10 the arms are 6 wide and span 17.
      const double a = r * 0.3, b = r * 0.85;
      cairo_new_sub_path(cr);
      cairo_move_to(cr, cx - a, cy - b);
      cairo_line_to(cr, cx + a, cy - b);
      cairo_line_to(cr, cx + a, cy - a);
      cairo_line_to(cr, cx + b, cy - a);
      cairo_line_to(cr, cx + b, cy + a);
      cairo_line_to(cr, cx + a, cy + a);
      cairo_line_to(cr, cx + a, cy + b);
      cairo_line_to(cr, cx - a, cy + b);
      cairo_line_to(cr, cx - a, cy + a);
      cairo_line_to(cr, cx - b, cy + a);
      cairo_line_to(cr, cx - b, cy - a);
      cairo_line_to(cr, cx - a, cy - a);
      cairo_close_path(cr);
      break;
    }
    default:
      polygonPath(cr, cx, cy, r * 0.85, 6, 0);
      break;
  }
}

void drawSymbol(cairo_t* cr, int colour, double cx, double cy, double r, Rgb base) {
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  symbolPath(cr, colour, cx, cy, r);
  setColor(cr, darker(base, 0.45), 0.9);
  // The stroke is at least 1.5 pixels wide: r = 4 gives max(1.5, 0.88) = 1.5. It is drawn before
  // the fill, so the white covers its inner half and only the outer half shows as a rim.
  cairo_set_line_width(cr, std::max(1.5, r * 0.22));
  cairo_stroke_preserve(cr);
  setColor(cr, pal::kWhite, 0.95);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

void drawBlock(cairo_t* cr, int mode, int colour, double x, double y, double w, double h) {
  // colour must be 1 to 6, because it indexes kBlockColours directly.
  const Rgb base = kBlockColours[colour - 1];
  const double cx = x + w / 2, cy = y + h / 2;
  const double s = std::min(w, h);
  // The outline scales with the cell: a 64-pixel cell gives max(1, 2.24) = 2.24.
  const double line = std::max(1.0, s * 0.035);
  cairo_save(cr);
  if (mode == 2) {
    // A round, shiny bubble.
    const double r = s / 2 - line;
    // The gradient's small inner circle sits up and to the left, so the brightest spot falls
    // there.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
    const Rgb hi = lighter(base, 0.55), lo = darker(base, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.6, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, darker(base, 0.5));
    cairo_set_line_width(cr, line * 1.4);
    cairo_stroke(cr);
    cairo_save(cr);
    // The highlight is a unit circle drawn under a scale, which makes an ellipse. Restoring before
    // the fill keeps the later fill unaffected by the scale.
    cairo_translate(cr, cx - r * 0.3, cy - r * 0.52);
    cairo_scale(cr, r * 0.45, r * 0.22);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, pal::kWhite, 0.55);
    cairo_fill(cr);
    drawSymbol(cr, colour, cx, cy + s * 0.03, s * 0.2, base);
  } else if (mode == 3) {
    // A bevelled, chunky tile.
    const double in = line / 2 + 0.5;
    // Insetting by half the line plus 0.5 keeps the stroke inside the clipped rectangle.
    const double bx = x + in, by = y + in, bw = w - 2 * in, bh = h - 2 * in;
    roundedRect(cr, bx, by, bw, bh, s * 0.08);
    setColor(cr, darker(base, 0.35));
    cairo_fill_preserve(cr);
    setColor(cr, darker(base, 0.6));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    const double bev = s * 0.12;
    // Light upper-left bevel.
    cairo_move_to(cr, bx + 1, by + 1);
    cairo_line_to(cr, bx + bw - 1, by + 1);
    cairo_line_to(cr, bx + bw - bev, by + bev);
    cairo_line_to(cr, bx + bev, by + bh - bev);
    cairo_line_to(cr, bx + 1, by + bh - 1);
    cairo_close_path(cr);
    setColor(cr, lighter(base, 0.35));
    cairo_fill(cr);
    // The face covers the middle only, so the dark base fill still shows along the lower-right
    // edges as the shadowed bevel.
    cairo_rectangle(cr, bx + bev, by + bev, bw - 2 * bev, bh - 2 * bev);
    setVerticalGradient(cr, by + bev, by + bh - bev, lighter(base, 0.12), darker(base, 0.08));
    cairo_fill(cr);
    drawSymbol(cr, colour, cx, cy, s * 0.2, base);
  } else {
    // A glossy rounded tile.
    const double in = line / 2 + 0.5;
    roundedRect(cr, x + in, y + in, w - 2 * in, h - 2 * in, s * 0.2);
    setVerticalGradient(cr, y, y + h, lighter(base, 0.3), darker(base, 0.18));
    cairo_fill_preserve(cr);
    setColor(cr, darker(base, 0.5));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    roundedRect(cr, x + s * 0.12, y + s * 0.08, w - s * 0.24, h * 0.36, s * 0.14);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y + s * 0.08, 0, y + h * 0.44);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.08);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    drawSymbol(cr, colour, cx, cy + s * 0.04, s * 0.2, base);
  }
  cairo_restore(cr);
}

void paintBlocks(cairo_t* cr) {
  for (int mode = 1; mode <= 3; ++mode)
    for (int colour = 1; colour <= 6; ++colour) {
      // The clip keeps anything drawn for one sprite out of its neighbours.
      const sheet::SpriteRect& r = sheet::blockRect(mode, colour);
      ClipScope clip(cr, r);
      drawBlock(cr, mode, colour, r.x1, r.y1, r.width(), r.height());
    }
}

}  // namespace art
