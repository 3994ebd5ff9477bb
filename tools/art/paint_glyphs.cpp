#include "game/catalogue/glyph_sets.h"
#include "game/catalogue/sprite_catalogue.h"
#include "tools/art/art_canvas.h"
#include "tools/art/paint_sheet.h"

namespace art {
namespace {

// Glyphs of a row share their top edge, so every glyph sits on the same baseline below it.
constexpr double kGlyphSize = 28;
constexpr double kBaseline = 27;

void paintSet(cairo_t* cr, int set, Rgb top, Rgb bottom) {
  for (const sheet::Glyph& g : sheet::glyphSet(set)) {
    if (g.ch == ' ') continue;  // the space is blank on purpose
    const sheet::SpriteRect r{g.x1, g.y1, g.x2, g.y2};
    ClipScope clip(cr, r);
    useFace(cr, Face::Display);
    cairo_set_font_size(cr, kGlyphSize);
    const char text[2] = {g.ch, 0};
    cairo_text_extents_t te;
    cairo_text_extents(cr, text, &te);
    // Centre the ink across the box, less the overlap the next glyph takes.
    const double room = r.width() - sheet::kGlyphOverlap;
    const double x = r.x1 + (room - te.width) / 2 - te.x_bearing + 0.5;
    const double y = r.y1 + kBaseline;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text);
    setColor(cr, pal::kNavy);
    cairo_set_line_width(cr, 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    setVerticalGradient(cr, y - 21, y, top, bottom);
    cairo_fill(cr);
  }
}

}  // namespace

void paintGlyphs(cairo_t* cr) {
  paintSet(cr, 1, pal::kBlueLight, pal::kBlueDark);
  paintSet(cr, 2, pal::kOrange, pal::kOrangeDark);
}

}  // namespace art
