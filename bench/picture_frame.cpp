// Picture and text figures under the real window (run under Xvfb with Mesa):
//   - loading a 2048 x 2048 sprite sheet from TGA with its JPEG alpha picture;
//   - one frame of 600 sprite blits and 300 glyphs from one sheet and two atlases: time per
//     frame and texture binds per frame.
// Usage: bench_picture [frames [screenshot.png]] (the screenshot shows the frame measured)
#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "media/picture/image_encoders.h"
#include "media/picture/texture_binding.h"
#include "media/picture/tga_writer.h"
#include "media/picture/picture_gl.h"
#include "media/text/truetype_text.h"
#include "media/window/render_window_gl.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
  std::fclose(file);
}

// A 2048 x 2048 sheet of 40 x 40 coloured tiles (24-bit TGA) and a grey alpha picture of round
// tiles (JPEG), like the game's artwork.
void writeSheet(const std::string& colourPath, const std::string& alphaPath) {
  const int side = 2048;
  std::vector<uint8_t> bgra(static_cast<size_t>(side) * side * 4);
  std::vector<uint8_t> alpha(bgra.size());
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      uint8_t* p = &bgra[(static_cast<size_t>(y) * side + x) * 4];
      const int tile = (x / 40) * 7 + (y / 40) * 13;
      p[0] = static_cast<uint8_t>(tile * 37 + x % 40);
      p[1] = static_cast<uint8_t>(tile * 91 + y % 40);
      p[2] = static_cast<uint8_t>(tile * 53);
      p[3] = 255;
      const int dx = x % 40 - 20, dy = y % 40 - 20;
      uint8_t* a = &alpha[(static_cast<size_t>(y) * side + x) * 4];
      a[0] = a[1] = a[2] = dx * dx + dy * dy < 18 * 18 ? 255 : 0;
      a[3] = 255;
    }
  }
  std::vector<uint8_t> tga = encodeTga(side, side, bgra.data(), side * 4, false);
  // The writer makes 32-bit files; the game's sheet is 24-bit, so drop the alpha bytes.
  std::vector<uint8_t> tga24(tga.begin(), tga.begin() + 18);
  tga24[16] = 24;
  tga24[17] = 0x20;
  for (size_t i = 18; i < tga.size(); i += 4) tga24.insert(tga24.end(), &tga[i], &tga[i] + 3);
  writeBytes(colourPath, tga24);
  writeBytes(alphaPath, encodeJpeg(side, side, alpha.data(), side * 4, false, 90));
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  RenderWindow* window = createRenderWindow(WindowKind::OpenGL, false);
  if (!window->createWindow(1024, 768, 32, true, "bench")) {
    std::fprintf(stderr, "no OpenGL window (run under xvfb-run)\n");
    return 1;
  }
  auto* gl = static_cast<RenderWindowGL*>(window);
  gl->setFramePacing(false);
  window->setFrameRate(-1);  // no frame cap, no vertical sync: measure the drawing

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tx_bench_picture_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string colourPath = (folder / "Sprites.tga").string();
  const std::string alphaPath = (folder / "SpritesALPHA.jpg").string();
  writeSheet(colourPath, alphaPath);

  std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::printf("files: %.1f MB TGA + %.1f MB JPEG\n", std::filesystem::file_size(colourPath) / 1e6,
              std::filesystem::file_size(alphaPath) / 1e6);

  PictureGL sheet;
  std::vector<double> loads;
  for (int i = 0; i < 5; ++i) {
    const auto start = Clock::now();
    if (!sheet.loadPictureWithAlphaFile(colourPath.c_str(), alphaPath.c_str(), true)) {
      std::fprintf(stderr, "sheet did not load\n");
      return 1;
    }
    sheet.finish();
    loads.push_back(millisecondsSince(start));
  }
  std::printf("load 2048x2048 TGA + JPEG alpha: median %.1f ms (min %.1f, max %.1f, 5 runs)\n",
              median(loads), *std::min_element(loads.begin(), loads.end()),
              *std::max_element(loads.begin(), loads.end()));
  sheet.setBlendMode(1);

  TrueTypeText small(font), large(font);
  small.setHeight(10);
  small.setColor(0.1f, 0.2f, 0.6f, 1.0f);
  large.setHeight(24);
  large.setColor(1.0f, 1.0f, 1.0f, 1.0f);
  // Every visible character is one glyph blit (spaces draw nothing).
  const char* title = "Level 12  Score 1,234,567";
  const char* paragraph =
      "Your goal is to remove all the blocks from the board. The amount of blocks allowed to "
      "remain is based on the number of different blocks on that level.";
  const char* line = "Click on a group of blocks to";
  const char* status = "Blocks left: 12 of 1000";
  auto glyphsIn = [](const char* text) {
    int count = 0;
    for (; *text != 0; ++text) count += static_cast<unsigned char>(*text) > 32;
    return count;
  };
  const int glyphBlits =
      glyphsIn(title) + glyphsIn(paragraph) + 6 * glyphsIn(line) + glyphsIn(status);

  auto drawFrame = [&](int frame) {
    sheet.drawFilledRect(0, 0, 1024.0f, 800.0f, 0.1f, 0.1f, 0.2f, 1.0f);
    // The board: 400 tiles, some growing and fading.
    for (int i = 0; i < 400; ++i) {
      const float sx = static_cast<float>((i % 50) * 40), sy = static_cast<float>((i / 50) * 40);
      if (i % 10 == 0) {
        sheet.blitAlphaRotateScale(sx, sy, sx + 40, sy + 40, (i % 20) * 48, (i / 20) * 36,
                                   static_cast<float>(frame % 360), 0.8f, 0.7f, false, false, 0, 0);
      } else {
        sheet.blitAlpha(sx, sy, sx + 40, sy + 40, (i % 20) * 48, (i / 20) * 36, false, false);
      }
    }
    // 300 glyphs from two atlases, between two groups of sprites.
    large.drawString(title, 40, 20, 0);
    small.drawParagraph(paragraph, 520, 900, 600, 0, 0);
    for (int i = 0; i < 200; ++i) {  // buttons and ornaments
      const float sx = static_cast<float>(1000 + (i % 20) * 40);
      sheet.blitAlpha(sx, 400, sx + 40, 440, (i % 25) * 40, 700 + (i / 25) * 8, false, false);
    }
    for (int i = 0; i < 6; ++i) small.drawString(line, 40, 120 + i * 16, 0);
    large.drawStringRight(status, 1000, 60, 0);
  };

  // Warm up (atlases built, textures resident), then measure.
  for (int i = 0; i < 5; ++i) {
    drawFrame(i);
    window->flipBackBuffer(false, true);
  }
  std::vector<double> drawTimes, frameTimes;
  uint64_t binds = 0;
  for (int i = 0; i < frames; ++i) {
    const uint64_t bindsBefore = textureBindCount();
    const auto start = Clock::now();
    drawFrame(i);
    sheet.finish();  // runs the recorded drawing, then waits for it
    drawTimes.push_back(millisecondsSince(start));
    binds += textureBindCount() - bindsBefore;
    window->flipBackBuffer(false, true);
    frameTimes.push_back(millisecondsSince(start));
  }
  std::printf("frame of 600 sprite blits + %d glyphs (sheet + 2 atlases), %d frames:\n", glyphBlits,
              frames);
  std::printf("  drawing to finished: median %.2f ms (min %.2f)\n", median(drawTimes),
              *std::min_element(drawTimes.begin(), drawTimes.end()));
  std::printf("  with the flip: median %.2f ms\n", median(frameTimes));
  // The frame draws: filled rectangle, sheet, large atlas, small atlas, sheet, small, large.
  std::printf("  texture binds per frame: %.2f (changes of picture per frame: 6)\n",
              static_cast<double>(binds) / frames);

  if (argc > 2) {
    drawFrame(0);
    window->saveScreenshot(argv[2], 3, 0, 0);
  }
  std::filesystem::remove_all(folder);
  delete window;
  return 0;
}
