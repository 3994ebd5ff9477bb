#include <gtest/gtest.h>

#include <GL/gl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gl_test_window.h"
#include "media/picture/frame_record.h"
#include "media/picture/picture_codecs.h"
#include "media/picture/texture_binding.h"
#include "media/picture/picture_gl.h"
#include "media/window/render_window.h"
#include "media/window/render_window_gl.h"
#include "test_images.h"

namespace {

// Texel (x, y) of the 4 x 4 test picture: every texel has its own colour.
Rgb texel(int x, int y) {
  return {static_cast<uint8_t>(x * 60 + 10), static_cast<uint8_t>(y * 60 + 10), 200};
}

class PictureGl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { openGlTestWindow(); }
  void SetUp() override { clearFrame(0, 0, 0); }

  // A picture of w x h texels coloured by `colour`, with the alpha `alphaOf` gives each (opaque
  // unless told); the pixel array stays alive with the fixture.
  template <typename Colour, typename Alpha>
  std::unique_ptr<PictureGL> makePicture(int w, int h, Colour colour, Alpha alphaOf) {
    auto& pixels = arrays.emplace_back(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const Rgb c = colour(x, y);
        auto* p = reinterpret_cast<uint8_t*>(&pixels[static_cast<size_t>(y) * w + x]);
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = alphaOf(x, y);
      }
    }
    auto picture = std::make_unique<PictureGL>();
    EXPECT_TRUE(picture->makePictureFromPixels(pixels.data(), w, h, true));
    return picture;
  }
  template <typename Colour>
  std::unique_ptr<PictureGL> makePicture(int w, int h, Colour colour) {
    return makePicture(w, h, colour, [](int, int) { return uint8_t{255}; });
  }
  std::unique_ptr<PictureGL> testPicture() { return makePicture(4, 4, texel); }

  // Whether the w x h screen area at (x, y) shows texels (tx0 + i * stepX, ty0 + j * stepY).
  void expectTexels(int x, int y, int w, int h, int tx0, int ty0, int stepX, int stepY,
                    const char* what) {
    for (int j = 0; j < h; ++j) {
      for (int i = 0; i < w; ++i) {
        EXPECT_EQ(readPixel(x + i, y + j), texel(tx0 + i * stepX, ty0 + j * stepY))
            << what << " at " << x + i << ", " << y + j;
      }
    }
  }
  void expectBlack(std::initializer_list<std::pair<int, int>> points, const char* what) {
    for (auto [x, y] : points) {
      EXPECT_EQ(readPixel(x, y), (Rgb{0, 0, 0})) << what << " at " << x << ", " << y;
    }
  }

  std::vector<std::vector<uint32_t>> arrays;
};

TEST_F(PictureGl, TextureIsTheSmallestSquarePowerOfTwoOfAtLeastFour) {
  struct Case {
    int w, h, side;
  };
  const Case cases[] = {{1, 1, 4}, {300, 200, 512}, {256, 256, 256}, {3, 5, 8}, {257, 2, 512}};
  for (const Case& c : cases) {
    std::vector<uint8_t> file = solidTga(c.w, c.h, 1, 2, 3);
    PictureGL picture;
    ASSERT_TRUE(picture.loadPictureFromMemory("x.tga", file.data(), static_cast<int>(file.size()),
                                              true, true));
    EXPECT_EQ(picture.getWidth(), c.w);
    EXPECT_EQ(picture.getHeight(), c.h);
    EXPECT_EQ(picture.getTextureWidth(), c.side) << c.w << " x " << c.h;
    EXPECT_EQ(picture.getTextureHeight(), c.side) << c.w << " x " << c.h;
  }
}

TEST_F(PictureGl, BlitPutsTheSourceTopLeftAtTheDestination) {
  auto picture = testPicture();
  picture->blitNoBlend(0, 0, 4, 4, 100, 50, false, false);
  expectTexels(100, 50, 4, 4, 0, 0, 1, 1, "whole picture");
  expectBlack({{99, 50}, {104, 50}, {100, 49}, {100, 54}}, "around the picture");

  picture->blitAlpha(1, 2, 3, 4, 10, 20, false, false);
  expectTexels(10, 20, 2, 2, 1, 2, 1, 1, "part of the picture");
  expectBlack({{12, 20}, {10, 22}}, "around the part");
}

TEST_F(PictureGl, FlipsMirrorWithinTheDestination) {
  auto picture = testPicture();
  picture->blitAlpha(0, 0, 4, 4, 100, 100, true, false);
  expectTexels(100, 100, 4, 4, 3, 0, -1, 1, "flipX");
  picture->blitAlpha(0, 0, 4, 4, 200, 100, false, true);
  expectTexels(200, 100, 4, 4, 0, 3, 1, -1, "flipY");
  picture->blitNoBlend(0, 0, 4, 4, 300, 100, true, true);
  expectTexels(300, 100, 4, 4, 3, 3, -1, -1, "both");
}

// A blended blit leaves out its wholly clear 8 x 8 blocks: what it draws of the others must still
// land texel for texel, also from a source rectangle off the block grid.
TEST_F(PictureGl, BlendedBlitSkipsClearBlocksAndKeepsEveryOtherTexelInPlace) {
  clearFrame(0.5f, 0.5f, 0.5f);
  const Rgb grey = readPixel(0, 0);
  // 24 x 16: the top-left block wholly clear, every other texel opaque in its own colour.
  auto colour = [](int x, int y) {
    return Rgb{static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 15), 77};
  };
  auto picture = makePicture(
      24, 16, colour, [](int x, int y) { return static_cast<uint8_t>(x < 8 && y < 8 ? 0 : 255); });
  picture->blitAlpha(4, 4, 20, 16, 100, 50, false, false);
  for (int y = 4; y < 16; ++y) {
    for (int x = 4; x < 20; ++x) {
      const Rgb expected = x < 8 && y < 8 ? grey : colour(x, y);
      EXPECT_EQ(readPixel(100 + x - 4, 50 + y - 4), expected) << "texel " << x << ", " << y;
    }
  }
}

// A source rectangle given right to left has a negative width: the quad reaches leftwards from
// the destination, which keeps the source's sx1 edge, so the columns read from sx1 towards sx2
// run leftwards on the screen.
TEST_F(PictureGl, NegativeSourceWidthExtendsLeftwardsFromTheDestination) {
  auto picture = testPicture();
  picture->blitAlpha(4, 0, 0, 4, 200, 50, false, false);
  for (int column = 0; column < 4; ++column) {
    // Screen column 199 (beside dx) shows source column 3 (beside sx1), and so on.
    EXPECT_EQ(readPixel(199 - column, 50), texel(3 - column, 0)) << column;
  }
  expectBlack({{200, 50}, {195, 50}}, "outside");
}

TEST_F(PictureGl, RotateScaleBlitWithNothingToDoDrawsLikeBlitAlpha) {
  auto picture = testPicture();
  picture->blitAlpha(0, 0, 4, 4, 100, 100, false, false);
  picture->blitAlphaRotateScale(0, 0, 4, 4, 200, 100, 0.0f, 1.0f, 1.0f, false, false, 0, 0);
  for (int y = 99; y <= 104; ++y) {
    for (int x = 99; x <= 104; ++x) {
      EXPECT_EQ(readPixel(x + 100, y), readPixel(x, y)) << x << ", " << y;
    }
  }
  // The alpha given is applied like the alpha of a texel.
  picture->blitAlphaRotateScale(0, 0, 4, 4, 300, 100, 0.0f, 1.0f, 0.5f, false, false, 0, 0);
  const Rgb half = readPixel(302, 101);
  EXPECT_NEAR(half.r, texel(2, 1).r / 2, 1);
  EXPECT_NEAR(half.g, texel(2, 1).g / 2, 1);
  EXPECT_NEAR(half.b, texel(2, 1).b / 2, 1);
}

TEST_F(PictureGl, RotateScaleBlitWithoutAlphaOrSizeDrawsNothing) {
  auto picture = testPicture();
  struct Case {
    float zoom, alpha, angle;
  };
  const Case cases[] = {
      {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {2.0f, -0.5f, 30.0f}, {0.0f, 1.0f, 45.0f}};
  for (const Case& c : cases) {
    picture->blitAlphaRotateScale(0, 0, 4, 4, 100, 100, c.angle, c.zoom, c.alpha, false, false, 0,
                                  0);
    picture->blitAlphaRotateScaleF(0, 0, 4, 4, 100, 100, c.angle, c.zoom, c.alpha, false, false, 0,
                                   0);
  }
  std::vector<Rgb> area(12 * 12);
  readPixels(96, 96, 12, 12, area.data());
  for (const Rgb& pixel : area) EXPECT_EQ(pixel, (Rgb{0, 0, 0}));
}

// A 16 x 16 picture, green with its top-right quadrant red, turned about its centre.
TEST_F(PictureGl, RotationIsCounterClockwiseOnScreenAboutTheCentre) {
  const Rgb red{255, 0, 0}, green{0, 255, 0};
  auto picture = makePicture(16, 16, [&](int x, int y) { return x >= 8 && y < 8 ? red : green; });
  struct Case {
    float angle;
    int redX, redY;  // a point inside the quadrant that should be red
  };
  const Case cases[] = {{0, 12, 3}, {90, 3, 3}, {180, 3, 12}, {270, 12, 12}, {-90, 12, 12}};
  for (const Case& c : cases) {
    clearFrame(0, 0, 0);
    picture->blitAlphaRotateScale(0, 0, 16, 16, 400, 300, c.angle, 1.0f, 1.0f, false, false, 0, 0);
    for (int qx : {3, 12}) {
      for (int qy : {3, 12}) {
        const bool shouldBeRed = qx == c.redX && qy == c.redY;
        EXPECT_EQ(readPixel(400 + qx, 300 + qy), shouldBeRed ? red : green)
            << "angle " << c.angle << " quadrant " << qx << ", " << qy;
      }
    }
    expectBlack({{399, 300}, {416, 315}}, "outside the turned square");
  }

  // Zoom grows about the same centre.
  clearFrame(0, 0, 0);
  picture->blitAlphaRotateScale(0, 0, 16, 16, 400, 300, 0.0f, 2.0f, 1.0f, false, false, 0, 0);
  EXPECT_EQ(readPixel(393, 293), green);
  EXPECT_EQ(readPixel(422, 293), red);
  EXPECT_EQ(readPixel(422, 322), green);
  expectBlack({{391, 300}, {424, 300}, {408, 291}, {408, 324}}, "outside the zoomed square");

  // A pivot at the bottom-right corner: half a turn swings the picture down and right of it.
  clearFrame(0, 0, 0);
  picture->blitAlphaRotateScale(0, 0, 16, 16, 400, 300, 180.0f, 1.0f, 1.0f, false, false, 8, 8);
  EXPECT_EQ(readPixel(419, 328), red);
  EXPECT_EQ(readPixel(428, 328), green);
  expectBlack({{408, 308}, {415, 320}}, "where the picture was");
}

TEST_F(PictureGl, FilledRectWithFullAlphaIsOpaqueWhateverTheBlendMode) {
  PictureGL picture;
  for (int mode = 0; mode <= 6; ++mode) {
    clearFrame(1, 0, 0);
    picture.setBlendMode(mode);
    picture.drawFilledRect(10, 10, 20.9f, 20, 0, 0, 1, 1.0f);
    EXPECT_EQ(readPixel(10, 10), (Rgb{0, 0, 255})) << mode;
    EXPECT_EQ(readPixel(19, 19), (Rgb{0, 0, 255})) << mode;
    EXPECT_EQ(readPixel(20, 15), (Rgb{255, 0, 0})) << mode;  // corners are truncated
    EXPECT_EQ(readPixel(15, 20), (Rgb{255, 0, 0})) << mode;

    // Below 1.0 the veil blends by its alpha, again whatever the picture's mode.
    picture.drawFilledRect(30, 10, 40, 20, 0, 0, 1, 0.25f);
    const Rgb veiled = readPixel(35, 15);
    EXPECT_NEAR(veiled.r, 191, 1) << mode;
    EXPECT_NEAR(veiled.b, 64, 1) << mode;
  }
}

TEST_F(PictureGl, BlendModesSelectTheirFactors) {
  PictureGL picture;
  const int expected[7][2] = {
      {GL_SRC_ALPHA, GL_DST_ALPHA},     {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
      {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}, {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA},
      {GL_SRC_ALPHA, GL_ONE},           {GL_ONE, GL_ZERO},
      {GL_ONE_MINUS_SRC_ALPHA, GL_ONE}};
  int src = 0, dst = 0;
  picture.getBlendFactors(src, dst);
  EXPECT_EQ(src, GL_SRC_ALPHA);  // mode 1 from the start
  EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
  for (int mode = 0; mode <= 6; ++mode) {
    picture.setBlendMode(mode);
    picture.getBlendFactors(src, dst);
    EXPECT_EQ(src, expected[mode][0]) << mode;
    EXPECT_EQ(dst, expected[mode][1]) << mode;
  }
  for (int other : {7, -1, 100}) {
    picture.setBlendMode(other);
    picture.getBlendFactors(src, dst);
    EXPECT_EQ(src, expected[6][0]) << other;
    EXPECT_EQ(dst, expected[6][1]) << other;
  }
}

// Drawn over blue: an invisible red texel and an opaque green one, under three modes.
TEST_F(PictureGl, BlitsBlendWithThePicturesFactors) {
  std::vector<uint32_t> pixels(2);
  auto* bytes = reinterpret_cast<uint8_t*>(pixels.data());
  const uint8_t texels[8] = {255, 0, 0, 0, 0, 255, 0, 255};
  std::copy(texels, texels + 8, bytes);
  PictureGL picture;
  ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), 2, 1, true));
  struct Case {
    int mode;
    Rgb invisibleRed, opaqueGreen;
  };
  const Case cases[] = {{1, {0, 0, 255}, {0, 255, 0}},
                        {5, {255, 0, 0}, {0, 255, 0}},
                        {4, {0, 0, 255}, {0, 255, 255}}};
  for (const Case& c : cases) {
    clearFrame(0, 0, 1);
    picture.setBlendMode(c.mode);
    picture.blitAlpha(0, 0, 2, 1, 50, 50, false, false);
    EXPECT_EQ(readPixel(50, 50), c.invisibleRed) << c.mode;
    EXPECT_EQ(readPixel(51, 50), c.opaqueGreen) << c.mode;
  }
}

TEST_F(PictureGl, ColourModulationIsClampedAndWhiteTurnsItOff) {
  const Rgb white{255, 255, 255};
  auto picture = makePicture(4, 4, [&](int, int) { return white; });
  picture->setColorModulation(2.0f, -1.0f, 0.5f, 1.0f);
  EXPECT_TRUE(picture->isModulating());
  float rgba[4];
  picture->getModulation(rgba);
  EXPECT_EQ(rgba[0], 1.0f);
  EXPECT_EQ(rgba[1], 0.0f);
  EXPECT_EQ(rgba[2], 0.5f);
  EXPECT_EQ(rgba[3], 1.0f);
  picture->blitAlpha(0, 0, 4, 4, 10, 10, false, false);
  const Rgb tinted = readPixel(11, 11);
  EXPECT_EQ(tinted.r, 255);
  EXPECT_EQ(tinted.g, 0);
  EXPECT_NEAR(tinted.b, 128, 1);

  picture->setColorModulation(1.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_FALSE(picture->isModulating());
  picture->blitAlpha(0, 0, 4, 4, 20, 10, false, false);
  EXPECT_EQ(readPixel(21, 11), white);
}

class TempFolder {
 public:
  TempFolder()
      : path(std::filesystem::temp_directory_path() / ("tx_pictures_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
  std::string file(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::filesystem::path full = path / name;
    std::filesystem::create_directories(full.parent_path());
    writeFile(full.string(), bytes);
    return full.string();
  }
  std::filesystem::path path;
};

// Colours from the sheet, transparency from a grey JPEG: only the top-left quadrant is opaque.
TEST_F(PictureGl, AlphaComesFromTheSecondPictureAtTheSamePosition) {
  TempFolder folder;
  const std::string colour = folder.file("Sprites.tga", tgaFile(16, 16, true));
  const std::string alpha = folder.file("SpritesALPHA.jpg", quadrantJpeg(16, 16));
  PictureGL picture;
  ASSERT_TRUE(picture.loadPictureWithAlphaFile(colour.c_str(), alpha.c_str(), true));
  EXPECT_EQ(picture.getWidth(), 16);

  clearFrame(0, 0, 1);
  picture.blitAlpha(0, 0, 16, 16, 100, 100, false, false);
  const std::vector<uint8_t> expected = patternRgba(16, 16, true);
  const Rgb opaque = readPixel(102, 103);
  const uint8_t* texel = &expected[(3 * 16 + 2) * 4];
  EXPECT_NEAR(opaque.r, texel[0], 2);
  EXPECT_NEAR(opaque.g, texel[1], 2);
  EXPECT_NEAR(opaque.b, texel[2], 2);
  for (auto [x, y] : {std::pair{113, 3}, std::pair{3, 13}, std::pair{13, 13}}) {
    const Rgb seen = readPixel(100 + x, 100 + y);
    EXPECT_LE(seen.r, 3) << x << ", " << y;
    EXPECT_GE(seen.b, 252) << x << ", " << y;
  }

  // A pair of different sizes, or a missing alpha file, is refused and leaves no picture.
  const std::string smallAlpha = folder.file("smallALPHA.jpg", quadrantJpeg(8, 8));
  EXPECT_FALSE(picture.loadPictureWithAlphaFile(colour.c_str(), smallAlpha.c_str(), true));
  EXPECT_EQ(picture.getWidth(), 0);
  EXPECT_EQ(picture.getTextureId(), 0u);
  EXPECT_FALSE(picture.loadPictureWithAlphaFile(colour.c_str(), "/nonexistent.jpg", true));
}

TEST_F(PictureGl, LoadsPickTheDecoderByName) {
  TempFolder folder;
  const std::vector<uint8_t> jpeg = jpegFile(16, 16);
  const std::vector<uint8_t> png = pngFile(5, 3, true);
  struct Case {
    std::string path;
    bool loads;
  };
  const Case cases[] = {
      {folder.file("art.jpg/logo.png", jpeg), true},  // JPEG bytes: decoded as JPEG
      {folder.file("art.jpg/real.png", png), false},  // PNG bytes, but the JPEG decoder runs
      {folder.file("logo.png", png), true},
      {folder.file("anim.gif", gifFile(4, 4, -1)), true},
      {folder.file("notes.txt", png), false},
      {folder.file("empty.png", {}), false},
      {(folder.path / "missing.png").string(), false},
  };
  for (const Case& c : cases) {
    PictureGL picture;
    // A failed load leaves the picture empty, also when it held one before.
    ASSERT_TRUE(picture.loadPictureFromMemory("x.png", png.data(), static_cast<int>(png.size()),
                                              true, true));
    EXPECT_EQ(picture.loadPictureFile(c.path.c_str(), true, true), c.loads) << c.path;
    if (!c.loads) {
      EXPECT_EQ(picture.getWidth(), 0) << c.path;
      EXPECT_EQ(picture.getTextureId(), 0u) << c.path;
    }
  }
  // From memory there is no GIF decoder.
  const std::vector<uint8_t> gif = gifFile(4, 4, -1);
  PictureGL picture;
  EXPECT_FALSE(picture.loadPictureFromMemory("anim.gif", gif.data(), static_cast<int>(gif.size()),
                                             true, true));
}

TEST_F(PictureGl, ColourKeyMakesItsColourTransparent) {
  TempFolder folder;
  PictureGL picture;
  picture.setColorKey(true, 10, 20, 30);
  const std::string path = folder.file("key.tga", solidTga(4, 4, 10, 20, 30));
  ASSERT_TRUE(picture.loadPictureFile(path.c_str(), true, true));
  clearFrame(0, 0, 1);
  picture.blitAlpha(0, 0, 4, 4, 10, 10, false, false);
  EXPECT_EQ(readPixel(11, 11), (Rgb{0, 0, 255}));

  // From pixels, the keyed pixels of the caller's own array are cleared.
  std::vector<uint32_t> pixels(4);
  auto* bytes = reinterpret_cast<uint8_t*>(pixels.data());
  const uint8_t values[16] = {10, 20, 30, 255, 10, 20, 31, 255, 10, 20, 30, 7, 1, 2, 3, 4};
  std::copy(values, values + 16, bytes);
  ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), 2, 2, true));
  EXPECT_EQ(pixels[0], 0u);
  EXPECT_NE(pixels[1], 0u);
  EXPECT_EQ(pixels[2], 0u);
  EXPECT_NE(pixels[3], 0u);
}

// A keyed pixel leaves the frame as it is under every blend mode that weighs the frame by one
// minus the source's alpha, whether the picture was loaded, made from pixels or grabbed.
TEST_F(PictureGl, KeyedPixelsShowNothingUnderAnyBlendMode) {
  TempFolder folder;
  const std::string path = folder.file("key.tga", solidTga(4, 4, 200, 0, 0));
  std::vector<uint32_t> pixels(16);
  for (uint32_t& pixel : pixels) {
    auto* p = reinterpret_cast<uint8_t*>(&pixel);
    p[0] = 200, p[1] = 0, p[2] = 0, p[3] = 255;
  }
  PictureGL loaded, made, grabbed;
  for (PictureGL* picture : {&loaded, &made, &grabbed}) picture->setColorKey(true, 200, 0, 0);
  ASSERT_TRUE(loaded.loadPictureFile(path.c_str(), true, true));
  ASSERT_TRUE(made.makePictureFromPixels(pixels.data(), 4, 4, true));
  clearFrame(200.0f / 255, 0, 0);
  ASSERT_TRUE(grabbed.grabScreenPlain());
  for (const int mode : {1, 2, 3, 6}) {
    clearFrame(0, 0, 1);
    int x = 10;
    for (PictureGL* picture : {&loaded, &made, &grabbed}) {
      picture->setBlendMode(mode);
      picture->blitAlpha(0, 0, 4, 4, x, 10, false, false);
      EXPECT_EQ(readPixel(x + 1, 11), (Rgb{0, 0, 255})) << "blend mode " << mode << " at " << x;
      x += 10;
    }
  }
}

TEST_F(PictureGl, PicturesFromPixelsRefuseNothingAndReuploadChanges) {
  PictureGL picture;
  std::vector<uint32_t> pixels(4, 0xFF0000FFu);  // opaque red (bytes R, G, B, A)
  EXPECT_FALSE(picture.makePictureFromPixels(nullptr, 2, 2, true));
  EXPECT_FALSE(picture.makePictureFromPixels(pixels.data(), 0, 2, true));
  EXPECT_FALSE(picture.makePictureFromPixels(pixels.data(), 2, -1, true));
  ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), 2, 2, false));
  picture.blitAlpha(0, 0, 2, 2, 10, 10, false, false);
  EXPECT_EQ(readPixel(11, 11), (Rgb{255, 0, 0}));
  pixels[3] = 0xFF00FF00u;  // the bottom-right pixel turns green
  picture.uploadPixels();
  picture.blitAlpha(0, 0, 2, 2, 20, 10, false, false);
  EXPECT_EQ(readPixel(20, 10), (Rgb{255, 0, 0}));
  EXPECT_EQ(readPixel(21, 11), (Rgb{0, 255, 0}));
}

// A picture made from pixels gets a texture whose sides are powers of two each on its own, so a
// wide, low text atlas does not pay for a square; its texels draw where they did in a square.
TEST_F(PictureGl, PicturesFromPixelsHaveEachSideAPowerOfTwo) {
  struct Case {
    int w, h, textureW, textureH;
  };
  const Case cases[] = {{1, 1, 4, 4},     {511, 229, 512, 256}, {257, 99, 512, 128},
                        {3, 300, 4, 512}, {64, 64, 64, 64},     {65, 4, 128, 4}};
  for (const Case& c : cases) {
    std::vector<uint32_t> pixels(static_cast<size_t>(c.w) * c.h, 0xFF0000FFu);
    PictureGL picture;
    ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), c.w, c.h, true));
    EXPECT_EQ(picture.getTextureWidth(), c.textureW) << c.w << " x " << c.h;
    EXPECT_EQ(picture.getTextureHeight(), c.textureH) << c.w << " x " << c.h;
  }

  // A 6 x 3 picture in an 8 x 4 texture: every texel, the last column and row too, draws in
  // place and nothing of the padding shows.
  auto wide = makePicture(6, 3, texel);
  EXPECT_EQ(wide->getTextureHeight(), 4.0f);
  wide->blitNoBlend(0, 0, 6, 3, 100, 50, false, false);
  expectTexels(100, 50, 6, 3, 0, 0, 1, 1, "the whole picture");
  expectBlack({{106, 50}, {100, 53}}, "around the picture");
}

// Once the caller says its array is no longer needed, an upload leaves the texture as it was.
TEST_F(PictureGl, ForgottenPixelsAreNotUploadedAgain) {
  std::vector<uint32_t> pixels(4, 0xFF0000FFu);  // opaque red
  PictureGL picture;
  ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), 2, 2, true));
  picture.forgetPixels();
  pixels.assign(4, 0xFF00FF00u);  // green in the array only
  picture.uploadPixels();
  picture.blitNoBlend(0, 0, 2, 2, 10, 10, false, false);
  EXPECT_EQ(readPixel(11, 11), (Rgb{255, 0, 0}));
}

void invert(uint8_t* rgba) {
  for (int i = 0; i < 3; ++i) rgba[i] = static_cast<uint8_t>(255 - rgba[i]);
}

TEST_F(PictureGl, ScreenGrabsAndCopiesDrawBackUpright) {
  auto picture = testPicture();
  picture->blitNoBlend(0, 0, 4, 4, 100, 50, false, false);

  PictureGL grab;
  ASSERT_TRUE(grab.grabScreenPlain());
  EXPECT_EQ(grab.getWidth(), 1024);
  EXPECT_EQ(grab.getHeight(), 768);
  EXPECT_EQ(grab.getTextureWidth(), 1024);
  PictureGL inverted;
  ASSERT_TRUE(inverted.grabScreen(invert));

  PictureGL copy;
  ASSERT_TRUE(copy.copyScreenRegion(96, 48, 16, 8));

  clearFrame(0, 0, 0);
  grab.blitNoBlend(96, 48, 108, 58, 300, 300, false, false);
  expectTexels(304, 302, 4, 4, 0, 0, 1, 1, "grab");
  copy.blitNoBlend(96, 48, 112, 56, 500, 300, false, false);
  expectTexels(504, 302, 4, 4, 0, 0, 1, 1, "copy");
  inverted.blitNoBlend(100, 50, 101, 51, 700, 300, false, false);
  EXPECT_EQ(readPixel(700, 300), (Rgb{static_cast<uint8_t>(255 - texel(0, 0).r),
                                      static_cast<uint8_t>(255 - texel(0, 0).g),
                                      static_cast<uint8_t>(255 - texel(0, 0).b)}));
}

// A tiled blit lays the source edge to edge from the rectangle's corner and cuts the last tiles
// to it. Where the frame has its own framebuffer the tiles are copied into it; filtered, they are
// drawn as quads: both show the same texels, and a clip cuts either.
TEST_F(PictureGl, TiledBlitsLayTheSourceEdgeToEdgeAndCutItToTheRectangle) {
  struct Case {
    const char* what;
    bool filtered;
    bool clipped;
  };
  const Case cases[] = {{"copied", false, false},
                        {"drawn as quads", true, false},
                        {"copied under a clip", false, true},
                        {"drawn as quads under a clip", true, true}};
  for (const Case& c : cases) {
    clearFrame(0, 0, 0);
    auto picture = testPicture();
    if (c.filtered) picture->setTextureFiltering(true);
    if (c.clipped) testWindow()->setClipRect(102, 51, 106, 54);
    // Source texels (1, 1)-(4, 3): tiles of 3 x 2 across 8 x 5 pixels.
    picture->blitTiled(1, 1, 4, 3, 100, 50, 108, 55);
    flushFrameDrawing();
    for (int y = 49; y <= 55; ++y) {
      for (int x = 99; x <= 108; ++x) {
        const bool inside = x >= 100 && x < 108 && y >= 50 && y < 55;
        const bool shown = inside && (!c.clipped || (x >= 102 && x < 106 && y >= 51 && y < 54));
        const Rgb expected = shown ? texel(1 + (x - 100) % 3, 1 + (y - 50) % 2) : Rgb{0, 0, 0};
        EXPECT_EQ(readPixel(x, y), expected) << c.what << " at " << x << ", " << y;
      }
    }
  }
}

// A source that does not lie inside the picture draws nothing.
TEST_F(PictureGl, TiledBlitsOfSourcesOutsideThePictureDrawNothing) {
  auto picture = testPicture();
  picture->blitTiled(2, 0, 6, 4, 10, 10, 30, 30);
  picture->blitTiled(-1, 0, 2, 2, 40, 10, 60, 30);
  picture->blitTiled(1, 1, 1, 3, 70, 10, 90, 30);
  expectBlack({{10, 10}, {29, 29}, {40, 10}, {59, 29}, {70, 10}, {89, 29}}, "outside");
}

// With rectangle textures published by the window, a grab keeps the screen's own size and is
// addressed in texels; a 2-D picture drawn after it is textured from its own target again.
TEST_F(PictureGl, GrabsIntoRectangleTexturesWhenTheWindowOffersThem) {
  auto picture = testPicture();
  picture->blitNoBlend(0, 0, 4, 4, 100, 50, false, false);
  PictureGL grab;
  PictureGL::setUseRectangleTextures(true);
  ASSERT_TRUE(grab.grabScreenPlain());
  PictureGL::setUseRectangleTextures(false);
  EXPECT_EQ(grab.getTextureWidth(), 1024);
  EXPECT_EQ(grab.getTextureHeight(), 768);

  clearFrame(0, 0, 0);
  grab.blitNoBlend(96, 48, 108, 58, 300, 300, false, false);
  expectTexels(304, 302, 4, 4, 0, 0, 1, 1, "rectangle grab");
  picture->blitAlpha(0, 0, 4, 4, 500, 300, false, false);
  expectTexels(500, 300, 4, 4, 0, 0, 1, 1, "2-D picture after the rectangle one");
}

// The window publishes rectangle textures once, when it is made: pictures made or loaded
// afterwards leave the setting as it is.
TEST_F(PictureGl, NewPicturesLeaveTheRectangleTextureSettingAlone) {
  PictureGL::setUseRectangleTextures(true);
  PictureGL made;
  const std::vector<uint8_t> tga = solidTga(4, 4, 10, 20, 30);
  EXPECT_TRUE(made.loadPictureFromMemory("solid.tga", tga.data(), static_cast<int>(tga.size()),
                                         true, true));
  PictureGL grab;
  EXPECT_TRUE(PictureGL::useRectangleTextures());
  ASSERT_TRUE(grab.grabScreenPlain());
  EXPECT_EQ(grab.getTextureHeight(), 768) << "a rectangle texture of the screen's own size";
  PictureGL::setUseRectangleTextures(false);
}

TEST_F(PictureGl, ConsecutiveBlitsOfOnePictureBindOnce) {
  auto sheet = testPicture();
  auto atlas = testPicture();
  auto binds = [&](auto draw) {
    flushFrameDrawing();
    const uint64_t before = textureBindCount();
    draw();
    flushFrameDrawing();  // the binds happen when the recorded drawing runs
    return textureBindCount() - before;
  };
  flushFrameDrawing();
  forgetBoundTexture();
  EXPECT_EQ(binds([&] {
              for (int i = 0; i < 50; ++i) sheet->blitAlpha(0, 0, 4, 4, i, 0, false, false);
            }),
            1u);
  EXPECT_EQ(binds([&] {
              sheet->blitAlpha(0, 0, 4, 4, 0, 0, false, false);
              atlas->blitAlphaRotateScale(0, 0, 4, 4, 0, 0, 0, 1, 1, false, false, 0, 0);
              atlas->blitAlpha(0, 0, 4, 4, 0, 0, false, false);
              sheet->blitNoBlend(0, 0, 4, 4, 0, 0, false, false);
            }),
            2u);
  // Untextured drawing and the window's fade make the next blit bind again.
  EXPECT_EQ(binds([&] {
              sheet->drawFilledRect(0, 0, 10, 10, 0, 0, 0, 1);
              sheet->blitAlpha(0, 0, 4, 4, 0, 0, false, false);
              flushFrameDrawing();
              forgetBoundTexture();
              sheet->blitAlpha(0, 0, 4, 4, 0, 0, false, false);
            }),
            2u);
  // After a filled rectangle the blit is textured again, not a flat quad.
  clearFrame(0, 0, 0);
  sheet->drawFilledRect(0, 0, 10, 10, 1, 1, 1, 1);
  sheet->blitAlpha(0, 0, 4, 4, 100, 100, false, false);
  expectTexels(100, 100, 4, 4, 0, 0, 1, 1, "after a filled rectangle");
}

// The operations the game does not use, with the geometry chosen for them.
TEST_F(PictureGl, StretchedRotatedAndFreeQuads) {
  auto picture = testPicture();
  // The whole picture stretched to 40 x 20 at (100, 100): each texel covers 10 x 5 pixels.
  picture->drawTexturedQuadRotated(100, 100, 40, 20, 0.0f, 1.0f);
  EXPECT_EQ(readPixel(100, 100), texel(0, 0));
  EXPECT_EQ(readPixel(139, 119), texel(3, 3));
  EXPECT_EQ(readPixel(125, 107), texel(2, 1));
  expectBlack({{140, 110}, {120, 120}}, "outside the stretched picture");
  // Turned a quarter about its centre (120, 110): now 20 wide and 40 tall.
  clearFrame(0, 0, 0);
  picture->drawTexturedQuadRotated(100, 100, 40, 20, 90.0f, 1.0f);
  EXPECT_NE(readPixel(120, 92), (Rgb{0, 0, 0}));
  EXPECT_NE(readPixel(120, 128), (Rgb{0, 0, 0}));
  expectBlack({{105, 110}, {135, 110}}, "outside the turned picture");

  // Half a turn about the point (100, 100) puts the picture up and left of it, upside down.
  clearFrame(0, 0, 0);
  picture->blitAlphaRotateScaleAbout(0, 0, 4, 4, 100, 100, 180.0f, 1.0f, 1.0f, 1.0f, false, false,
                                     100, 100);
  expectTexels(96, 96, 4, 4, 3, 3, -1, -1, "about a point");
  // Scaling about a point moves the picture away from it.
  clearFrame(0, 0, 0);
  picture->blitAlphaRotateScaleAbout(0, 0, 4, 4, 102, 102, 0.0f, 2.0f, 2.0f, 1.0f, false, false,
                                     100, 100);
  EXPECT_EQ(readPixel(104, 104), texel(0, 0));
  EXPECT_EQ(readPixel(111, 111), texel(3, 3));
  expectBlack({{103, 103}, {112, 112}}, "outside the scaled picture");

  // A free quad given as an upright rectangle twice the size.
  clearFrame(0, 0, 0);
  picture->blitToQuad(0, 0, 4, 4, 200, 200, 208, 200, 208, 208, 200, 208);
  EXPECT_EQ(readPixel(201, 201), texel(0, 0));
  EXPECT_EQ(readPixel(207, 207), texel(3, 3));
  EXPECT_EQ(readPixel(203, 205), texel(1, 2));
}

TEST_F(PictureGl, PixelsLandWhereTheyAreAsked) {
  PictureGL picture;
  picture.drawPixel(50, 60, 1, 1, 1, 1);
  EXPECT_EQ(readPixel(50, 60), (Rgb{255, 255, 255}));
  expectBlack({{49, 60}, {51, 60}, {50, 59}, {50, 61}}, "around the pixel");
}

// The window's screenshot reads the game frame and hands it to the picture encoders: each
// format reads back upright with the frame's colours.
TEST_F(PictureGl, ScreenshotsOfTheFrameInEveryFormat) {
  TempFolder folder;
  PictureGL picture;
  picture.drawFilledRect(0, 0, 1024, 384, 1, 0, 0, 1);
  picture.drawFilledRect(0, 384, 1024, 768, 0, 0, 1, 1);
  struct Case {
    int format;
    const char* name;
    PictureFormat decoder;
  };
  const Case cases[] = {{0, "shot.bmp", PictureFormat::Bmp},
                        {1, "shot.jpg", PictureFormat::Jpeg},
                        {2, "shot.tga", PictureFormat::Tga},
                        {3, "shot.png", PictureFormat::Png}};
  for (const Case& c : cases) {
    const std::string path = (folder.path / c.name).string();
    ASSERT_TRUE(testWindow()->saveScreenshot(path.c_str(), c.format, 0, 0)) << c.name;
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr) << c.name;
    std::vector<uint8_t> bytes(4 << 20);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    DecodedImage image;
    ASSERT_TRUE(decodePicture(c.decoder, bytes.data(), bytes.size(), image)) << c.name;
    ASSERT_EQ(image.width, 1024);
    ASSERT_EQ(image.height, 768);
    const uint8_t* top = &image.rgba[(100 * 1024 + 500) * 4];
    const uint8_t* bottom = &image.rgba[(700 * 1024 + 500) * 4];
    EXPECT_GE(top[0], 250) << c.name;
    EXPECT_LE(top[2], 5) << c.name;
    EXPECT_LE(bottom[0], 5) << c.name;
    EXPECT_GE(bottom[2], 250) << c.name;
  }
}

}  // namespace

// A frame that repeats the frame on screen is skipped; any difference in what it would draw,
// in a picture's content or in the window's fade is presented, and reads see the frame.
TEST_F(PictureGl, RepeatedFramesAreSkippedAndEveryDifferenceIsPresented) {
  auto* window = static_cast<RenderWindowGL*>(testWindow());
  auto sheet = testPicture();
  std::vector<uint32_t>& sheetPixels = arrays.back();
  struct Frame {
    int x = 100;
    float red = 1.0f;
    int blendMode = 1;
    float fade = 1.0f;
    bool covered = true;
  };
  auto presents = [&](const Frame& f) {
    const uint64_t before = window->frameCounts().presented;
    if (f.covered) sheet->drawFilledRect(0, 0, 1024, 768, 0, 0, 0, 1);
    sheet->setBlendMode(f.blendMode);
    sheet->setColorModulation(f.red, 1, 1, 1);
    sheet->blitAlpha(0, 0, 4, 4, f.x, 50, false, false);
    sheet->setColorModulation(1, 1, 1, 1);
    sheet->setBlendMode(1);
    window->setFadeLevel(f.fade);
    window->flipBackBuffer(false, true);
    window->setFadeLevel(1.0f);
    return window->frameCounts().presented - before;
  };
  presents(Frame{});
  presents(Frame{});  // the first frame whose list starts as all the others do
  EXPECT_EQ(presents(Frame{}), 0u) << "the same frame again";
  expectTexels(100, 50, 4, 4, 0, 0, 1, 1, "read after a skipped frame");

  struct Case {
    const char* what;
    Frame frame;
  };
  const Case cases[] = {
      {"a blit elsewhere", {.x = 101}},
      {"another modulation", {.red = 0.5f}},
      {"another blend mode", {.blendMode = 5}},
      {"a fade veil", {.fade = 0.5f}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(presents(c.frame), 1u) << c.what;
    EXPECT_EQ(presents(Frame{}), 1u) << "back from " << c.what;
    EXPECT_EQ(presents(Frame{}), 0u) << "unchanged after " << c.what;
  }

  // The same commands over new texture content.
  sheetPixels[0] = 0xff00ff00u;
  sheet->uploadPixels();
  EXPECT_EQ(presents(Frame{}), 1u) << "after an upload";
  EXPECT_EQ(readPixel(100, 50), (Rgb{0, 255, 0}));
  EXPECT_EQ(presents(Frame{}), 0u);

  // Without a cover every frame draws over the last one, so none is skipped.
  EXPECT_EQ(presents(Frame{.covered = false}), 1u);
  EXPECT_EQ(presents(Frame{.covered = false}), 1u);

  // Drawing read back between frames is drawn; the frame after it is drawn again in full.
  presents(Frame{});
  sheet->blitNoBlend(0, 0, 4, 4, 300, 300, false, false);
  expectTexels(301, 300, 3, 1, 1, 0, 1, 1, "drawn between frames");
  EXPECT_EQ(presents(Frame{}), 1u);
  expectBlack({{301, 300}}, "the next frame");
}
