/*
 * Paints the sprite sheet: one ARGB32 surface of the catalogued sheet size, drawn through a single
 * Cairo context by each group painter in turn, and flushed before it is returned.
 */
#include "tools/art/paint_sheet.h"

#include "game/catalogue/sprite_catalogue.h"

namespace art {

cairo_surface_t* paintSheet() {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheet::kSheetWidth, sheet::kSheetHeight);
  cairo_t* cr = cairo_create(surface);
  paintBackgrounds(cr);
  paintPanels(cr);
  paintButtons(cr);
  paintBlocks(cr);
  paintLettering(cr);
  paintGlyphs(cr);
  paintPictures(cr);
  paintDaily(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

}  // namespace art
