#include "tools/art/paint_icon.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "tools/art/art_canvas.h"
#include "tools/art/paint_sheet.h"

namespace art {
namespace {

// Draws the icon into the square (0, 0)-(size, size) of any surface, in surface units.
void drawIcon(cairo_t* cr, double size) {
  const double line = std::max(1.0, size * 0.03);
  // The frame: a rounded tile in the play screen's warm yellow, outlined in navy.
  const double inset = line / 2 + size * 0.02;
  roundedRect(cr, inset, inset, size - 2 * inset, size - 2 * inset, size * 0.18);
  setVerticalGradient(cr, 0, size, pal::kOrangeLight, pal::kOrange);
  fillAndOutline(cr, pal::kNavy, line);
  // The board: navy, with a two by two group of blocks.
  const double board = size * 0.14;
  const double boardSize = size - 2 * board;
  roundedRect(cr, board, board, boardSize, boardSize, size * 0.07);
  setColor(cr, pal::kNavy);
  cairo_fill(cr);
  const double gap = std::max(1.0, size * 0.02);
  const double cell = (boardSize - 3 * gap) / 2;
  // Red, blue, green and yellow: four colours, each with its own symbol.
  const int colours[2][2] = {{1, 2}, {3, 4}};
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 2; ++column)
      drawBlock(cr, 1, colours[row][column], board + gap + column * (cell + gap),
                board + gap + row * (cell + gap), cell, cell);
}

}  // namespace

Image paintIcon(int size) {
  const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size), cairo_surface_destroy);
  cairo_t* cr = cairo_create(surface.get());
  drawIcon(cr, size);
  cairo_destroy(cr);
  return imageFromSurface(surface.get());
}

void writeIconSvg(const std::string& path, int size) {
  cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), size, size);
  cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  cairo_t* cr = cairo_create(surface);
  drawIcon(cr, size);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + path + ": " + cairo_status_to_string(status));
}

}  // namespace art
