/*
 * Cairo drawing helpers for the art tools: colour mixing, rounded rectangles, gradients, a scope
 * that saves state and clips, blurred shadows drawn through an 8-bit mask, lettering that shrinks
 * to fit, and star and polygon paths. loadFaces loads the fonts with FreeType into file-scope
 * globals, useFace selects one per context, and releaseFaces frees them once every cairo object is
 * gone. drawText finds a size and then calls drawTextAt, which draws the shadow, outline stroke
 * and gradient fill in that order.
 */
#include "tools/art/art_canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace art {

// Linear interpolation per channel: t = 0 gives a, t = 1 gives b, and t = 0.25 from black to white
// gives 0.25.
Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighter(Rgb c, double t) {
  return mix(c, {1, 1, 1}, t);
}
Rgb darker(Rgb c, double t) {
  return mix(c, {0, 0, 0}, t);
}

void setColor(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void fillAndOutline(cairo_t* cr, Rgb outline, double width, double outlineAlpha) {
  // fill_preserve keeps the path so the same outline can then be stroked.
  cairo_fill_preserve(cr);
  setColor(cr, outline, outlineAlpha);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is capped at half the shorter side: a 40×20 box with r = 15 uses r = 10, so its
  // short ends become semicircles.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  // Four quarter arcs run clockwise from the top right, and cairo adds the straight edges between
  // them.
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void setVerticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, p);
  // The context keeps its own reference to the pattern, so releasing it here leaves the source
  // set.
  cairo_pattern_destroy(p);
}

ClipScope::ClipScope(cairo_t* cr, const sheet::SpriteRect& r) : cr_(cr) {
  // The save pairs with the restore in the destructor, and that restore also removes the clip.
  cairo_save(cr);
  cairo_rectangle(cr, r.x1, r.y1, r.width(), r.height());
  cairo_clip(cr);
}
ClipScope::~ClipScope() {
  cairo_restore(cr_);
}

namespace {

// Three box-blur passes over an 8-bit mask approximate a Gaussian.
void blurMask(unsigned char* data, int w, int h, int stride, int radius) {
  if (radius < 1) return;
  // Each row or column is copied out first, so the sliding sum reads the values from before this
  // pass while the output is written in place.
  std::vector<int> line(std::max(w, h));
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) {
      unsigned char* row = data + y * stride;
      for (int x = 0; x < w; ++x) line[x] = row[x];
      int sum = 0;
      // The first window spans -radius to +radius, with indices clamped so the edge pixels repeat.
      for (int x = -radius; x <= radius; ++x) sum += line[std::clamp(x, 0, w - 1)];
      for (int x = 0; x < w; ++x) {
        row[x] = static_cast<unsigned char>(sum / (2 * radius + 1));
        // Slides the window by adding the pixel that enters and dropping the one that leaves. With
        // radius 2, each output is the mean of 5 values.
        sum += line[std::min(x + radius + 1, w - 1)] - line[std::max(x - radius, 0)];
      }
    }
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h; ++y) line[y] = data[y * stride + x];
      int sum = 0;
      for (int y = -radius; y <= radius; ++y) sum += line[std::clamp(y, 0, h - 1)];
      for (int y = 0; y < h; ++y) {
        data[y * stride + x] = static_cast<unsigned char>(sum / (2 * radius + 1));
        sum += line[std::min(y + radius + 1, h - 1)] - line[std::max(y - radius, 0)];
      }
    }
  }
}

}  // namespace

void softShadow(cairo_t* cr, const std::function<void(cairo_t*)>& path, double blur, double dx,
                double dy, double alpha) {
  // The current matrix is captured so the mask can be drawn in device pixels with the same
  // transform.
  cairo_save(cr);
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  cairo_new_path(cr);
  path(cr);
  double ux1, uy1, ux2, uy2;
  cairo_fill_extents(cr, &ux1, &uy1, &ux2, &uy2);
  cairo_new_path(cr);
  // The bounds in device space, from the four corners.
  double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
  for (int i = 0; i < 4; ++i) {
    // All four corners of the user-space extents are transformed, because under rotation any
    // corner can be the extreme.
    double px = i % 2 ? ux2 : ux1, py = i / 2 ? uy2 : uy1;
    cairo_matrix_transform_point(&m, &px, &py);
    x1 = std::min(x1, px), y1 = std::min(y1, py), x2 = std::max(x2, px), y2 = std::max(y2, py);
  }
  // The margin keeps the blur from reaching the mask's edges: blur 3 gives ceil(6) + 2 = 8 pixels.
  const int margin = static_cast<int>(std::ceil(blur * 2)) + 2;
  const int ox = static_cast<int>(std::floor(x1)) - margin;
  const int oy = static_cast<int>(std::floor(y1)) - margin;
  const int w = static_cast<int>(std::ceil(x2)) + margin - ox;
  const int h = static_cast<int>(std::ceil(y2)) + margin - oy;
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t* mc = cairo_create(mask);
  // The translate maps device point (ox, oy) to the mask's origin, and applying m afterwards lets
  // the path use user coordinates.
  cairo_translate(mc, -ox, -oy);
  cairo_transform(mc, &m);
  path(mc);
  cairo_set_source_rgba(mc, 0, 0, 0, 1);
  cairo_fill(mc);
  cairo_destroy(mc);
  // Cairo requires a flush before its pixels are edited directly, and mark_dirty after.
  cairo_surface_flush(mask);
  blurMask(cairo_image_surface_get_data(mask), w, h, cairo_image_surface_get_stride(mask),
           static_cast<int>(std::lround(blur / 1.7)));
  cairo_surface_mark_dirty(mask);
  // With the identity matrix, the mask is placed in device pixels at the shadow offset.
  cairo_identity_matrix(cr);
  cairo_set_source_rgba(cr, 0.05, 0.08, 0.2, alpha);
  cairo_mask_surface(cr, mask, ox + dx, oy + dy);
  cairo_surface_destroy(mask);
  cairo_restore(cr);
}

namespace {
// State shared by loadFaces, useFace and releaseFaces. Index 0 is the display face and index 1 is
// the sans face.
FT_Library gLibrary = nullptr;
FT_Face gFt[2] = {nullptr, nullptr};
cairo_font_face_t* gFaces[2] = {nullptr, nullptr};
}  // namespace

void loadFaces(const std::string& displayPath, const std::string& sansPath) {
  if (FT_Init_FreeType(&gLibrary) != 0) throw std::runtime_error("FreeType did not start");
  const std::string paths[2] = {displayPath, sansPath};
  for (int i = 0; i < 2; ++i) {
    if (FT_New_Face(gLibrary, paths[i].c_str(), 0, &gFt[i]) != 0)
      throw std::runtime_error("cannot open font " + paths[i]);
    gFaces[i] = cairo_ft_font_face_create_for_ft_face(gFt[i], 0);
  }
}

void releaseFaces() {
  for (cairo_font_face_t*& face : gFaces) {
    if (face) cairo_font_face_destroy(face);
    face = nullptr;
  }
  // cairo keeps fonts cached after their last use; clear its caches (every cairo object is gone
  // by now) before the FreeType faces they point to are closed.
  cairo_debug_reset_static_data();
  // The FreeType faces and library are closed only after the cairo faces and caches that point to
  // them are gone.
  for (FT_Face& ft : gFt) {
    if (ft) FT_Done_Face(ft);
    ft = nullptr;
  }
  if (gLibrary) FT_Done_FreeType(gLibrary);
  gLibrary = nullptr;
}

void useFace(cairo_t* cr, Face face) {
  cairo_set_font_face(cr, gFaces[face == Face::Display ? 0 : 1]);
  cairo_font_options_t* o = cairo_font_options_create();
  // Hinting is off and metrics are unhinted, so measured extents scale smoothly with font size,
  // which the fitting loop in drawText relies on.
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

void drawText(cairo_t* cr, const std::string& text, double x, double y, double w, double h,
              const TextStyle& s) {
  cairo_save(cr);
  useFace(cr, s.face);
  double size = s.size;
  cairo_text_extents_t te;
  const double pad = s.outlineWidth;
  // Shrinks by 5% per try, measuring at most 40 sizes, down to about 0.135 of the starting size.
  // Each side keeps the outline width as padding.
  for (int i = 0; i < 40; ++i) {
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, text.c_str(), &te);
    if (te.width + 2 * pad <= w && te.height + 2 * pad <= h) break;
    size *= 0.95;
  }
  cairo_restore(cr);
  // Centres the ink box by subtracting the bearing. With w = 100, a width of 60 and an x bearing
  // of 2, px = x + 18.
  const double px = x + (w - te.width) / 2 - te.x_bearing;
  const double py = y + (h - te.height) / 2 - te.y_bearing;
  drawTextAt(cr, text, px, py, size, s);
}

void drawTextAt(cairo_t* cr, const std::string& text, double px, double py, double size,
                const TextStyle& s) {
  cairo_save(cr);
  useFace(cr, s.face);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t te;
  cairo_text_extents(cr, text.c_str(), &te);
  // The path builder sets the face and size again because softShadow calls it on its own mask
  // context.
  auto path = [&](cairo_t* c) {
    useFace(c, s.face);
    cairo_set_font_size(c, size);
    cairo_move_to(c, px, py);
    cairo_text_path(c, text.c_str());
  };
  // The shadow is drawn first so it lies under the letters, with a fixed blur of 3 and an offset
  // of (1.5, 2.5).
  if (s.shadowAlpha > 0) softShadow(cr, path, 3, 1.5, 2.5, s.shadowAlpha);
  cairo_new_path(cr);
  path(cr);
  if (s.outlineWidth > 0) {
    setColor(cr, s.outline);
    // The stroke is centred on the glyph edges and the fill later covers its inner half, so
    // doubling the width leaves outlineWidth showing outside.
    cairo_set_line_width(cr, s.outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  // The gradient spans the ink box from its top to its bottom edge.
  setVerticalGradient(cr, py + te.y_bearing, py + te.y_bearing + te.height, s.top, s.bottom);
  cairo_fill(cr);
  cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotationDeg) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Outer and inner radii alternate every 180/points degrees. Five points give 10 vertices 36°
    // apart, and -90° puts the first tip straight up, since cairo's y axis points down.
    const double a = (rotationDeg + i * 180.0 / points) * M_PI / 180.0;
    const double r = i % 2 == 0 ? outer : inner;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, double cx, double cy, double radius, int sides, double rotationDeg) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < sides; ++i) {
    // The vertices are spaced 360/sides degrees apart, starting at rotationDeg.
    const double a = (rotationDeg + i * 360.0 / sides) * M_PI / 180.0;
    cairo_line_to(cr, cx + radius * std::cos(a), cy + radius * std::sin(a));
  }
  cairo_close_path(cr);
}

}  // namespace art
