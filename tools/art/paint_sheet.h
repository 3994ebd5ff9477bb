#pragma once

#include <cairo.h>

// The painters of the sprite sheet, one group of artworks each. Every painter draws each of its
// artworks inside that artwork's catalogued rectangle only.
namespace art {

void paintBackgrounds(cairo_t* cr);
void paintPanels(cairo_t* cr);
void paintButtons(cairo_t* cr);
void paintBlocks(cairo_t* cr);
void paintLettering(cairo_t* cr);
void paintGlyphs(cairo_t* cr);
void paintPictures(cairo_t* cr);
void paintDaily(cairo_t* cr);

// One block of a mode's set (mode 1..3, colour 1..6) filling the box; shared with the pictures.
void drawBlock(cairo_t* cr, int mode, int colour, double x, double y, double w, double h);

// The whole sheet on a new transparent surface.
cairo_surface_t* paintSheet();

}  // namespace art
