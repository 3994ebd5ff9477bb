/*
 * Builds a review image the size of the sprite sheet. A checkerboard goes down first so
 * transparent areas show, and the sheet is painted over it. Each catalogue rectangle is then
 * outlined, blue for glyph entries and red for the rest, and every non-glyph entry gets its name
 * on a dark tab. It uses the sans face, so loadFaces must run first. The caller keeps ownership of
 * sheetSurface.
 */
#include "tools/art/contact_sheet.h"

#include <string>

#include "game/catalogue/sprite_catalogue.h"
#include "tools/art/art_canvas.h"

namespace art {

Image makeContactSheet(cairo_surface_t* sheetSurface) {
  const int w = sheet::kSheetWidth, h = sheet::kSheetHeight;
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(out);
  for (int y = 0; y < h; y += 16)
    for (int x = 0; x < w; x += 16) {
      // The parity of (x + y) / 16 alternates the squares: at x = 16, y = 0 it is 1, which gives a
      // dark square.
      const bool dark = ((x + y) / 16) % 2;
      cairo_rectangle(cr, x, y, 16, 16);
      cairo_set_source_rgb(cr, dark ? 0.78 : 0.88, dark ? 0.78 : 0.88, dark ? 0.8 : 0.9);
      cairo_fill(cr);
    }
  cairo_set_source_surface(cr, sheetSurface, 0, 0);
  cairo_paint(cr);
  useFace(cr, Face::Sans);
  cairo_set_font_size(cr, 11);
  cairo_set_line_width(cr, 1);
  for (const sheet::CatalogueEntry& e : sheet::catalogue()) {
    // rfind at position 0 tests whether the name starts with "glyph".
    const bool glyph = std::string(e.name).rfind("glyph", 0) == 0;
    // The half-pixel offset puts the 1-pixel line on pixel centres, just inside the rectangle.
    cairo_rectangle(cr, e.rect.x1 + 0.5, e.rect.y1 + 0.5, e.rect.width() - 1, e.rect.height() - 1);
    cairo_set_source_rgba(cr, glyph ? 0.1 : 0.9, glyph ? 0.5 : 0.0, glyph ? 0.9 : 0.3, 0.9);
    cairo_stroke(cr);
    if (glyph) continue;  // glyph boxes are too small to name; their shapes speak for them
    cairo_text_extents_t te;
    cairo_text_extents(cr, e.name, &te);
    // The tab is the text's advance plus 4 pixels wide and 13 pixels tall, at the rectangle's
    // top-left corner.
    cairo_rectangle(cr, e.rect.x1 + 1, e.rect.y1 + 1, te.x_advance + 4, 13);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
    cairo_fill(cr);
    cairo_move_to(cr, e.rect.x1 + 3, e.rect.y1 + 11);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_show_text(cr, e.name);
  }
  cairo_destroy(cr);
  // The pixels are copied into an Image before the surface is destroyed.
  Image img = imageFromSurface(out);
  cairo_surface_destroy(out);
  return img;
}

}  // namespace art
