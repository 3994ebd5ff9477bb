/*
 * Paints three standalone pictures for the resource package, each on its own ARGB32 image surface
 * sized here: the maker's logo strip, the loading picture with the progress-bar artwork below it,
 * and the 1024 x 768 exit screen. Each public painter creates a surface and a context, draws with
 * the art canvas helpers, and passes both to finish. warmBackground, logoWord and button are
 * drawing pieces that these painters share.
 */
#include "tools/art/paint_package.h"

#include <cmath>

#include "tools/art/art_canvas.h"
#include "tools/art/paint_sheet.h"

namespace art {
namespace {

// Takes both objects: it destroys the context, converts the surface to an Image and then destroys
// the surface, so neither may be used after this call.
Image finish(cairo_surface_t* s, cairo_t* cr) {
  cairo_destroy(cr);
  Image img = imageFromSurface(s);
  cairo_surface_destroy(s);
  return img;
}

// A warm background like the game's, with the drifting diamonds.
void warmBackground(cairo_t* cr, double w, double h) {
  cairo_rectangle(cr, 0, 0, w, h);
  setColor(cr, hex(0xFACB57));
  cairo_fill(cr);
  // Tiles a 73-pixel grid with one diamond centred in each cell. The loops run past each edge so
  // that the partial cells at the right and bottom are filled too.
  for (double y = 0; y < h + 73; y += 73)
    for (double x = 0; x < w + 73; x += 73) {
      // cairo's path is not part of the saved state, so the rotated square survives cairo_restore
      // while the rotation is undone before the fill.
      cairo_save(cr);
      cairo_translate(cr, x + 36.5, y + 36.5);
      cairo_rotate(cr, M_PI / 4);
      roundedRect(cr, -13, -13, 26, 26, 7);
      cairo_restore(cr);
      setColor(cr, pal::kWhite, 0.26);
      cairo_fill(cr);
    }
}

void logoWord(cairo_t* cr, double x, double y, double w, double h) {
  TextStyle t;
  t.size = 120;
  t.top = pal::kOrangeLight;
  t.bottom = pal::kOrange;
  t.outline = pal::kNavy;
  t.outlineWidth = 5;
  t.shadowAlpha = 0.5;
  drawText(cr, "Tessellix", x, y, w, h, t);
}

void button(cairo_t* cr, double x, double y, double w, double h, const char* text, Rgb top,
            Rgb bottom) {
  // A radius of h / 2 - 2 gives almost round ends; the 35% white band over the top 40% is the
  // gloss.
  auto body = [&](cairo_t* c) { roundedRect(c, x, y, w, h, h / 2 - 2); };
  softShadow(cr, body, 3, 0, 3, 0.5);
  body(cr);
  setVerticalGradient(cr, y, y + h, top, bottom);
  fillAndOutline(cr, pal::kNavy, 3);
  roundedRect(cr, x + 10, y + 4, w - 20, h * 0.4, 10);
  setColor(cr, pal::kWhite, 0.35);
  cairo_fill(cr);
  TextStyle t;
  t.size = 30;
  t.outlineWidth = 2.5;
  drawText(cr, text, x + 10, y + 4, w - 20, h - 8, t);
}

}  // namespace

Image paintMakerLogo() {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 717, 100);
  cairo_t* cr = cairo_create(s);
  cairo_rectangle(cr, 0, 0, 717, 100);
  setColor(cr, {0, 0, 0});
  cairo_fill(cr);
  // A two-by-two block mark and the team's name beside it.
  for (int i = 0; i < 4; ++i)
    drawBlock(cr, 1, i + 1, 190 + (i % 2) * 38, 12 + (i / 2) * 38, 36, 36);
  TextStyle t;
  t.face = Face::Display;
  t.size = 60;
  t.outlineWidth = 0;
  t.top = pal::kWhite;
  t.bottom = hex(0xCFE3FF);
  drawText(cr, "Tessellix Team", 280, 14, 300, 50, t);
  t.size = 20;
  t.top = t.bottom = hex(0xA8B8D8);
  drawText(cr, "made with care for puzzle lovers", 280, 64, 300, 26, t);
  return finish(s, cr);
}

Image paintLoadingPicture() {
  // The surface holds the 513 x 252 picture at the top and the bar artwork in rows 262 to 302
  // below it; the rest stays transparent.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 560, 304);
  cairo_t* cr = cairo_create(s);
  // The picture, drawn opaque at (255, 258) on black.
  cairo_rectangle(cr, 0, 0, 513, 252);
  setColor(cr, {0, 0, 0});
  cairo_fill(cr);
  // The warm background is painted only inside this rectangle, inset 2 pixels, so the corners stay
  // black.
  roundedRect(cr, 2, 2, 509, 248, 24);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  warmBackground(cr, 513, 252);
  cairo_restore(cr);
  setColor(cr, pal::kNavy);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // Fits the word into a 433 x 110 box at (40, 20).
  logoWord(cr, 40, 20, 433, 110);
  TextStyle t;
  t.size = 30;
  t.outlineWidth = 2.5;
  drawText(cr, "Loading...", 150, 125, 213, 40, t);
  // The bar's trough; the bar itself is drawn at x 49..555, y 173..213 of the picture and runs
  // on past its right edge.
  roundedRect(cr, 44, 168, 500, 50, 14);
  setColor(cr, pal::kNavy, 0.85);
  cairo_fill(cr);
  // The bar artwork: glossy, striped the same all along, so any length of it looks finished.
  const double bx = 48, by = 262, bw = 506, bh = 40;
  cairo_save(cr);
  // The clip runs 20 past the artwork's right end, so only the left end is rounded and the right
  // edge stays square where the bar continues.
  roundedRect(cr, bx + 1, by + 1, bw + 20, bh - 2, 12);
  cairo_clip(cr);
  cairo_rectangle(cr, bx, by, bw, bh);
  setVerticalGradient(cr, by, by + bh, hex(0x9FE870), hex(0x3DA83F));
  cairo_fill(cr);
  // Stripes 12 wide every 24 pixels slant one bar height to the right; starting at bx - bh lets
  // the first stripe's top reach bx. All the stripes form one path, filled once.
  for (double x = bx - bh; x < bx + bw; x += 24) {
    cairo_move_to(cr, x, by + bh);
    cairo_line_to(cr, x + 12, by + bh);
    cairo_line_to(cr, x + 12 + bh, by);
    cairo_line_to(cr, x + bh, by);
    cairo_close_path(cr);
  }
  setColor(cr, pal::kWhite, 0.18);
  cairo_fill(cr);
  // The gloss: a 10-pixel band 4 below the top.
  cairo_rectangle(cr, bx, by + 4, bw, 10);
  setColor(cr, pal::kWhite, 0.35);
  cairo_fill(cr);
  cairo_restore(cr);
  return finish(s, cr);
}

Image paintExitScreen() {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
  cairo_t* cr = cairo_create(s);
  warmBackground(cr, 1024, 768);
  // The card is centred across the 1024 width, with 112 on each side.
  auto card = [](cairo_t* c) { roundedRect(c, 112, 90, 800, 560, 36); };
  softShadow(cr, card, 8, 3, 6, 0.5);
  card(cr);
  setColor(cr, pal::kBlue);
  fillAndOutline(cr, pal::kNavy, 4);
  // The cream inside is inset 14 from the blue rim.
  roundedRect(cr, 126, 104, 772, 532, 26);
  setColor(cr, pal::kCream);
  cairo_fill(cr);
  logoWord(cr, 220, 120, 584, 150);
  TextStyle t;
  t.size = 44;
  t.outlineWidth = 3;
  t.top = pal::kWhite;
  t.bottom = pal::kBlueLight;
  drawText(cr, "Thanks for playing!", 200, 290, 624, 64, t);
  TextStyle p;
  p.face = Face::Sans;
  p.size = 24;
  p.outlineWidth = 0;
  p.top = p.bottom = hex(0x305FA8);
  drawText(cr, "Come back soon: new levels and high scores are waiting.", 180, 370, 664, 36, p);
  drawText(cr, "Visit the game's web page for news and the online high scores.", 180, 410, 664, 36,
           p);
  // Six 56-pixel blocks at a 62-pixel pitch, covering x 332 to 698.
  for (int i = 0; i < 6; ++i) drawBlock(cr, 1, i + 1, 332 + i * 62, 480, 56, 56);
  // The two buttons: Exit at x 540..716 and the web page at x 750..927, both y 710..765.
  button(cr, 540, 710, 177, 56, "Exit", pal::kBlueLight, pal::kBlueDark);
  button(cr, 750, 710, 178, 56, "Web Page", pal::kOrangeLight, pal::kOrangeDark);
  return finish(s, cr);
}

}  // namespace art
