/*
 * Reads the game's current frame back as a TGA screenshot and compares regions of it with the
 * build's sprite sheet or with fixed colours. The sheet is assembled once, on first use, from a
 * colour TGA and a grey JPEG whose first channel becomes its alpha, and is then kept for the
 * process. spriteMatch scores how many opaque pixels of a catalogue rectangle appear at a screen
 * point, and picturesNotShown runs it over a table of placements. The counting helpers scan a box
 * pixel by pixel and do no clipping of their own, so each box must lie inside the frame.
 */
#include "tests/support/screen_reads.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "game/game_context.h"
#include "media/picture/picture_codecs.h"
#include "media/window/render_window.h"
#include "tests/support/game_driver.h"

namespace {

std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Throws when the bytes do not decode, so a missing or damaged data file stops the test instead of
// giving an empty image.
DecodedImage decodeFile(const std::string& path, PictureFormat format) {
  const std::vector<uint8_t> bytes = fileBytes(path);
  DecodedImage image;
  if (!decodePicture(format, bytes.data(), bytes.size(), image))
    throw std::runtime_error("cannot decode " + path);
  return image;
}

SheetPixels loadSheet() {
  const std::string data = builtDataFolder();
  DecodedImage colour = decodeFile(data + "/Sprites.tga", PictureFormat::Tga);
  const DecodedImage alpha = decodeFile(data + "/SpritesALPHA.jpg", PictureFormat::Jpeg);
  if (alpha.width != colour.width || alpha.height != colour.height)
    throw std::runtime_error("sprite sheet and its alpha differ in size");
  // The JPEG's first channel becomes the sheet's alpha. The size check above guarantees both
  // buffers hold the same number of RGBA pixels.
  for (size_t i = 0; i < colour.rgba.size(); i += 4) colour.rgba[i + 3] = alpha.rgba[i];
  SheetPixels sheet;
  sheet.width = colour.width;
  sheet.height = colour.height;
  sheet.rgba = std::move(colour.rgba);
  return sheet;
}

}  // namespace

TgaImage grabScreen(const GameDriver& driver) {
  const std::string path = driver.folder.file("screen-read.tga");
  // Returns an empty image when the window cannot save the frame.
  if (!game.window->saveScreenshot(path.c_str(), 2, 0, 0)) return {};
  return readTga(path);
}

const uint8_t* SheetPixels::at(int x, int y) const {
  // No bounds check. For example, with width 4, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  return rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
}

const SheetPixels& referenceSheet() {
  // If loadSheet throws, the static stays uninitialised and the next call tries again.
  static const SheetPixels sheet = loadSheet();
  return sheet;
}

double spriteMatch(const TgaImage& screen, const sheet::SpriteRect& rect, int x, int y,
                   double brightness, int tolerance) {
  const SheetPixels& sheet = referenceSheet();
  int opaque = 0;
  int matching = 0;
  for (int sy = rect.y1; sy < rect.y2; ++sy) {
    for (int sx = rect.x1; sx < rect.x2; ++sx) {
      const uint8_t* want = sheet.at(sx, sy);
      // Pixels blended at the edges are left out, so only fully drawn pixels count.
      if (want[3] < 250) continue;
      // The rectangle's corner lands on (x, y). For example, with x1 = 100, x = 10 and sx = 103,
      // px is 13.
      const int px = x + sx - rect.x1;
      const int py = y + sy - rect.y1;
      // Pixels that fall off screen are left out of both counts, so a clipped sprite is judged on
      // its visible part.
      if (px < 0 || py < 0 || px >= screen.width || py >= screen.height) continue;
      ++opaque;
      const uint8_t* got = screen.at(px, py);  // B, G, R
      bool same = true;
      for (int c = 0; c < 3; ++c) {
        const int expected = static_cast<int>(want[c] * brightness + 0.5);
        // The sheet is R, G, B and the screen is B, G, R, so sheet channel c meets screen channel
        // 2 - c.
        if (std::abs(got[2 - c] - expected) > tolerance) same = false;
      }
      matching += same ? 1 : 0;
    }
  }
  // 0 when nothing opaque lands on screen.
  return opaque == 0 ? 0.0 : static_cast<double>(matching) / opaque;
}

bool pixelIs(const TgaImage& screen, int x, int y, int r, int g, int b, int tolerance) {
  const uint8_t* p = screen.at(x, y);
  return std::abs(p[2] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
         std::abs(p[0] - b) <= tolerance;
}

int inkIn(const TgaImage& screen, int x, int y, int w, int h) {
  int ink = 0;
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) ink += pixelIs(screen, i, j, 250, 204, 84, 5) ? 0 : 1;
  }
  return ink;
}

int differingPixels(const TgaImage& a, const TgaImage& b, int x, int y, int w, int h,
                    int tolerance) {
  int differing = 0;
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) {
      const uint8_t* p = a.at(i, j);
      const uint8_t* q = b.at(i, j);
      bool same = true;
      // Both frames share one channel order, so channels compare directly; alpha is ignored.
      for (int c = 0; c < 3; ++c) same = same && std::abs(p[c] - q[c]) <= tolerance;
      differing += same ? 0 : 1;
    }
  }
  return differing;
}

int pixelsOfColour(const TgaImage& screen, int x, int y, int w, int h, int r, int g, int b,
                   int tolerance) {
  int count = 0;
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) count += pixelIs(screen, i, j, r, g, b, tolerance) ? 1 : 0;
  }
  return count;
}

std::vector<std::string> picturesNotShown(const TgaImage& screen,
                                          const std::vector<PlacedPicture>& pictures,
                                          double minimum) {
  std::vector<std::string> missing;
  for (const PlacedPicture& p : pictures) {
    // Uses the default brightness and tolerance, so darkened pictures cannot be listed here.
    const double match = spriteMatch(screen, p.rect, p.x, p.y);
    if (match < minimum)
      missing.push_back(std::string(p.what) + " (" + std::to_string(match) + ")");
  }
  return missing;
}
