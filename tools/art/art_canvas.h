#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

#include "game/catalogue/sprite_rect.h"

// Drawing helpers shared by the painters of the sprite sheet and the package pictures.
namespace art {

struct Rgb {
  double r = 0, g = 0, b = 0;
};
constexpr Rgb hex(uint32_t v) {
  return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);  // towards white
Rgb darker(Rgb c, double t);   // towards black

// The game's palette.
namespace pal {
inline constexpr Rgb kNavy = hex(0x1B2F5E);
inline constexpr Rgb kBlue = hex(0x3D8BEA);
inline constexpr Rgb kBlueLight = hex(0x8FCBFF);
inline constexpr Rgb kBlueDark = hex(0x2358B0);
inline constexpr Rgb kOrange = hex(0xFF9A3C);
inline constexpr Rgb kOrangeLight = hex(0xFFD27A);
inline constexpr Rgb kOrangeDark = hex(0xE2602A);
inline constexpr Rgb kCream = hex(0xFFF8E4);
inline constexpr Rgb kCreamDeep = hex(0xF6E4B8);
inline constexpr Rgb kYellow = hex(0xFACC54);
inline constexpr Rgb kGold = hex(0xFFC933);
inline constexpr Rgb kViolet = hex(0xB45CF0);
inline constexpr Rgb kWhite = hex(0xFFFFFF);
inline constexpr Rgb kRed = hex(0xE8483F);
inline constexpr Rgb kGreen = hex(0x44B84A);
}  // namespace pal

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
// Fills the current path with the current source, then strokes its outline in `outline`.
void fillAndOutline(cairo_t* cr, Rgb outline, double width, double outlineAlpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A vertical gradient from `top` at y0 to `bottom` at y1 as the source.
void setVerticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom);

// Saves the state and clips to a rectangle; restores on destruction.
class ClipScope {
 public:
  ClipScope(cairo_t* cr, const sheet::SpriteRect& r);
  ~ClipScope();
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  cairo_t* cr_;
};

// A blurred dark copy of the shape that `path` builds, offset by (dx, dy).
void softShadow(cairo_t* cr, const std::function<void(cairo_t*)>& path, double blur, double dx,
                double dy, double alpha);

// The two typefaces: the rounded display face for lettering and a plain sans for small text.
enum class Face { Display, Sans };
void loadFaces(const std::string& displayPath, const std::string& sansPath);
// Closes the faces and clears cairo's caches: call it last, with every cairo object gone.
void releaseFaces();
void useFace(cairo_t* cr, Face face);

struct TextStyle {
  Face face = Face::Display;
  double size = 24;  // largest size; shrunk to fit the box
  Rgb top = pal::kWhite;
  Rgb bottom = pal::kWhite;
  Rgb outline = pal::kNavy;
  double outlineWidth = 3;
  double shadowAlpha = 0.0;
};

// Letters `text` centred in the box (screen units), shrinking it until it fits.
void drawText(cairo_t* cr, const std::string& text, double x, double y, double w, double h,
              const TextStyle& style);
inline void drawText(cairo_t* cr, const std::string& text, const sheet::SpriteRect& r,
                     const TextStyle& style) {
  drawText(cr, text, r.x1, r.y1, r.width(), r.height(), style);
}
// Letters `text` at one size with its baseline starting at (px, py).
void drawTextAt(cairo_t* cr, const std::string& text, double px, double py, double size,
                const TextStyle& style);

// Simple shapes centred on (cx, cy) with the given radius, as paths.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotationDeg = -90);
void polygonPath(cairo_t* cr, double cx, double cy, double radius, int sides, double rotationDeg);

}  // namespace art
