#include <cmath>

#include "game/catalogue/sprite_catalogue.h"
#include "tools/art/art_canvas.h"
#include "tools/art/paint_sheet.h"

namespace art {
namespace {

// One 73 x 73 cell of the drifting pattern, with its top-left corner at (x, y): a soft rounded
// diamond and a small dot, pale on the warm yellow ground.
void patternCell(cairo_t* cr, double x, double y) {
  const double c = sheet::kPatternPeriod / 2.0;
  cairo_save(cr);
  cairo_translate(cr, x + c, y + c);
  cairo_rotate(cr, M_PI / 4);
  roundedRect(cr, -13, -13, 26, 26, 7);
  cairo_restore(cr);
  setColor(cr, pal::kWhite, 0.26);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, x + c, y + c);
  cairo_rotate(cr, M_PI / 4);
  roundedRect(cr, -6, -6, 12, 12, 3);
  cairo_restore(cr);
  setColor(cr, pal::kOrangeLight, 0.45);
  cairo_fill(cr);
  cairo_arc(cr, x, y, 5, 0, 2 * M_PI);
  setColor(cr, pal::kWhite, 0.3);
  cairo_fill(cr);
}

}  // namespace

void paintBackgrounds(cairo_t* cr) {
  {
    // The plain tile under everything: the same warm yellow as the frame's fill, so the
    // 32-pixel grid never shows.
    ClipScope clip(cr, sheet::kPlainTile);
    const auto& r = sheet::kPlainTile;
    cairo_rectangle(cr, r.x1, r.y1, r.width(), r.height());
    setColor(cr, hex(0xFACB57));
    cairo_fill(cr);
  }
  {
    // The pattern is drawn on a 73-pixel lattice anchored at the area's corner, including the
    // cells that only peek in, so every 73 x 73 window over it shows the same tile.
    ClipScope clip(cr, sheet::kPatternArea);
    const auto& a = sheet::kPatternArea;
    const int p = sheet::kPatternPeriod;
    for (int j = -1; j <= 2; ++j)
      for (int i = -1; i <= 2; ++i) patternCell(cr, a.x1 + i * p, a.y1 + j * p);
  }
}

}  // namespace art
