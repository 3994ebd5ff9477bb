/*
 * Tests picture decoding and screenshot saving. choosePictureFormat picks a decoder from a file
 * name. decodePicture, decodeTga and decodeBmp fill a DecodedImage with width, height, an alpha
 * flag and RGBA rows from the top. saveBgraPicture writes bottom-up B, G, R, A screenshots. Test
 * files come from the builders in test_images.h or are built here byte by byte, and every refused
 * file must leave the image with width 0 and no pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "media/picture/image_save.h"
#include "media/picture/picture_codecs.h"
#include "test_images.h"

namespace {

// The cases show TGA looked for before JPEG and JPEG before PNG, matched without regard to case
// anywhere in the path. A bare "jpg" with no dot matches nothing.
TEST(PictureFormatChoice, FirstKnownExtensionInPriorityOrderAnywhereInTheName) {
  struct Case {
    const char* name;
    bool allowGif;
    PictureFormat expected;
  };
  const Case cases[] = {
      {"data/Sprites.tga", true, PictureFormat::Tga},
      {"DATA/SPRITESALPHA.JPG", true, PictureFormat::Jpeg},
      {"shot.bmp", true, PictureFormat::Bmp},
      {"logo.png", true, PictureFormat::Png},
      {"anim.gif", true, PictureFormat::Gif},
      {"anim.gif", false, PictureFormat::Unknown},       // loads from memory offer no GIF
      {"art.jpg/logo.png", true, PictureFormat::Jpeg},   // ".jpg" in a folder name wins
      {"art.png/sheet.jpg", true, PictureFormat::Jpeg},  // order of the list, not of the name
      {"pics.jpg/sheet.tga", true, PictureFormat::Tga},
      {"a.tga.png", true, PictureFormat::Tga},
      {"readme.txt", true, PictureFormat::Unknown},
      {"jpg", true, PictureFormat::Unknown},
      {"", true, PictureFormat::Unknown},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(choosePictureFormat(c.name, c.allowGif), c.expected) << c.name;
  }
}

// Each lossless format gives back exactly the pixels that were written.
TEST(PictureDecoders, LosslessFilesDecodeToTheirPixels) {
  // Width 5 gives BMP rows of 15 bytes, which the format pads to 16, so row padding is exercised.
  const int w = 5, h = 3;
  struct Case {
    const char* what;
    PictureFormat format;
    std::vector<uint8_t> file;
    bool hasAlpha;
  };
  const Case cases[] = {
      {"TGA from the bottom", PictureFormat::Tga, tgaFile(w, h, true), true},
      {"TGA from the top", PictureFormat::Tga, tgaFile(w, h, false), true},
      {"BMP 24 bits", PictureFormat::Bmp, bmpFile(w, h), false},
      {"PNG RGB", PictureFormat::Png, pngFile(w, h, false), false},
      {"PNG RGBA", PictureFormat::Png, pngFile(w, h, true), true},
  };
  for (const Case& c : cases) {
    DecodedImage image;
    ASSERT_TRUE(decodePicture(c.format, c.file.data(), c.file.size(), image)) << c.what;
    EXPECT_EQ(image.width, w) << c.what;
    EXPECT_EQ(image.height, h) << c.what;
    EXPECT_EQ(image.hasAlpha, c.hasAlpha) << c.what;
    // patternRgba is called with its third argument set for the formats that store no alpha.
    EXPECT_EQ(image.rgba, patternRgba(w, h, !c.hasAlpha)) << c.what;
  }
}

// JPEG is lossy, so values are checked against bounds instead of exactly, at columns 2 and 13,
// which the checks treat as lying inside the black and the white band.
TEST(PictureDecoders, JpegDecodesCloseToItsPixels) {
  const int w = 16, h = 16;
  std::vector<uint8_t> file = greyBandsJpeg(w, h, {0, 255});
  DecodedImage image;
  ASSERT_TRUE(decodePicture(PictureFormat::Jpeg, file.data(), file.size(), image));
  EXPECT_EQ(image.width, w);
  EXPECT_FALSE(image.hasAlpha);
  for (int y = 0; y < h; ++y) {
    EXPECT_LE(image.rgba[(y * w + 2) * 4], 8) << y;     // inside the black band
    EXPECT_GE(image.rgba[(y * w + 13) * 4], 247) << y;  // inside the white band
    EXPECT_EQ(image.rgba[(y * w + 13) * 4 + 3], 255);
  }
}

// The builder gives pixel (x, y) palette index (x + y) % 16 and makes index 3 transparent. Index i
// is coloured i * 16, 255 - i * 16, i * 8; for example, index 2 gives 32, 223, 16.
TEST(PictureDecoders, GifUsesItsPaletteAndTransparentColour) {
  const int w = 6, h = 4;
  std::vector<uint8_t> file = gifFile(w, h, 3);
  DecodedImage image;
  ASSERT_TRUE(decodePicture(PictureFormat::Gif, file.data(), file.size(), image));
  EXPECT_TRUE(image.hasAlpha);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int index = (x + y) % 16;
      const uint8_t* p = &image.rgba[(y * w + x) * 4];
      if (index == 3) {
        EXPECT_EQ(p[3], 0);
      } else {
        EXPECT_EQ(p[0], index * 16);
        EXPECT_EQ(p[1], 255 - index * 16);
        EXPECT_EQ(p[2], index * 8);
        EXPECT_EQ(p[3], 255);
      }
    }
  }
}

// A run-length TGA of 24 bits written by hand: a run of three, then two raw pixels, with a
// packet crossing the row end, stored from the top, right to left.
TEST(PictureDecoders, RunLengthTgaRightToLeft) {
  // TGA header fields: byte 2 is the image type, bytes 12–15 the little-endian width and height,
  // byte 16 the bits per pixel, and byte 17 the descriptor.
  std::vector<uint8_t> file(18, 0);
  file[2] = 10;                // run-length true colour
  file[12] = 5, file[14] = 1;  // 5 x 1
  file[16] = 24;
  file[17] = 0x20 | 0x10;                       // top first, right to left
  // A packet header's high bit marks a run and its low seven bits hold the count minus one: 0x82
  // repeats one pixel three times, and 0x01 is followed by two raw pixels. Each pixel is stored as
  // B, G, R.
  const uint8_t packets[] = {0x82, 10, 20, 30,  // three pixels B=10 G=20 R=30
                             0x01, 1,  2,  3,  4, 5, 6};
  file.insert(file.end(), std::begin(packets), std::end(packets));
  DecodedImage image;
  ASSERT_TRUE(decodeTga(file.data(), file.size(), image));
  EXPECT_FALSE(image.hasAlpha);
  // Right to left, the first stored pixel lands in the last column. The run fills x = 4, 3, 2 with
  // R30 G20 B10; raw pixel (1, 2, 3) lands at x = 1 as R3 G2 B1, and (4, 5, 6) lands at x = 0.
  // 24-bit pixels get alpha 255.
  const std::vector<uint8_t> expected = {6,  5,   4,  255, 3,  2,   1,  255, 30, 20,
                                         10, 255, 30, 20,  10, 255, 30, 20,  10, 255};
  EXPECT_EQ(image.rgba, expected);
}

// Writes a 32-bit value least significant byte first.
void put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A bitmap with the 40-byte header (plus masks when given), the palette and the rows as stored.
std::vector<uint8_t> bitmap(int width, int height, int bits, uint32_t compression,
                            const std::vector<uint32_t>& masksOrPalette,
                            const std::vector<uint8_t>& rows) {
  // The 14-byte file header, the 40-byte info header and 4 bytes per palette entry or mask come
  // before the pixel rows; three palette entries put the rows at 66.
  const uint32_t offset = 14 + 40 + static_cast<uint32_t>(masksOrPalette.size()) * 4;
  std::vector<uint8_t> file = {'B', 'M'};
  put32(file, offset + static_cast<uint32_t>(rows.size()));
  put32(file, 0);
  put32(file, offset);
  put32(file, 40);
  put32(file, static_cast<uint32_t>(width));
  put32(file, static_cast<uint32_t>(height));
  // One plane, then the bits per pixel, each as a 16-bit little-endian value.
  file.push_back(1), file.push_back(0);
  file.push_back(static_cast<uint8_t>(bits)), file.push_back(0);
  put32(file, compression);
  // Image size and the two resolutions are left at zero.
  for (int i = 0; i < 3; ++i) put32(file, 0);
  // With compression 0 the list is a palette and its length is stored as the number of colours
  // used; with other compressions the list holds masks and that count is 0.
  put32(file, compression == 0 ? static_cast<uint32_t>(masksOrPalette.size()) : 0);
  put32(file, 0);
  for (uint32_t entry : masksOrPalette) put32(file, entry);
  file.insert(file.end(), rows.begin(), rows.end());
  return file;
}

TEST(PictureDecoders, BitmapVariants) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    bool hasAlpha;
    std::vector<uint8_t> rgba;  // 2 x 2, rows from the top
  };
  // The 8-bit palette entry 0x000000FF is stored as B=FF, G=0, R=0, which is blue. For the 1-bit
  // case the first stored row is the bottom one: 0x40 gives bits 0 then 1, so black then white. In
  // the 16-bit case the little-endian word 0x7C00 is full red; each 5-bit channel of 31 becomes
  // 255.
  const Case cases[] = {
      // Palette entries are B, G, R, 0; rows padded to four bytes; height -2: rows from the top.
      {"8 bits with a palette, from the top",
       bitmap(2, -2, 8, 0, {0x000000FF, 0x0000FF00, 0x00FF0000}, {0, 1, 0, 0, 2, 0, 0, 0}),
       false,
       {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255}},
      {"1 bit with a palette, from the bottom",
       bitmap(2, 2, 1, 0, {0x00000000, 0x00FFFFFF}, {0x40, 0, 0, 0, 0x80, 0, 0, 0}),
       false,
       {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
      {"16 bits 5-5-5, from the bottom",
       bitmap(2, 2, 16, 0, {}, {0x00, 0x7C, 0x1F, 0x00, 0xE0, 0x03, 0xFF, 0x7F}),
       false,
       {0, 255, 0, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 0, 255, 255}},
  };
  for (const Case& c : cases) {
    DecodedImage image;
    ASSERT_TRUE(decodeBmp(c.file.data(), c.file.size(), image)) << c.what;
    EXPECT_EQ(image.width, 2) << c.what;
    EXPECT_EQ(image.height, 2) << c.what;
    EXPECT_EQ(image.hasAlpha, c.hasAlpha) << c.what;
    EXPECT_EQ(image.rgba, c.rgba) << c.what;
  }
}

// Keeps at most keep bytes; a longer keep leaves the file unchanged.
std::vector<uint8_t> cut(std::vector<uint8_t> bytes, size_t keep) {
  bytes.resize(std::min(keep, bytes.size()));
  return bytes;
}

std::vector<uint8_t> withByte(std::vector<uint8_t> bytes, size_t at, uint8_t value) {
  bytes[at] = value;
  return bytes;
}

// The header claims the given size, but only 64 bytes of 0x55 follow. At 60000 x 60000 with four
// bytes per pixel that claim is 14.4 billion bytes, which the decoder must refuse by checking it
// against the data before allocating.
std::vector<uint8_t> tgaClaiming(int width, int height, int imageType) {
  std::vector<uint8_t> file(18 + 64, 0x55);
  std::fill(file.begin(), file.begin() + 18, 0);
  file[2] = static_cast<uint8_t>(imageType);
  file[12] = width & 0xFF, file[13] = width >> 8;
  file[14] = height & 0xFF, file[15] = height >> 8;
  file[16] = 32;
  return file;
}

// Width and height sit at bytes 18 and 22 of a BMP, right after the 14-byte file header and the
// info header's own 4-byte size field.
std::vector<uint8_t> bmpClaiming(int width, int height) {
  std::vector<uint8_t> file = bmpFile(4, 4);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  return file;
}

// Truncated, corrupt and lying files of every format are refused without reading past their
// bytes (the sanitizer builds check that) and without allocating what the header claims.
TEST(PictureDecoders, BadFilesAreRefused) {
  const std::vector<uint8_t> tga = tgaFile(8, 8, true);
  const std::vector<uint8_t> bmp = bmpFile(8, 8);
  const std::vector<uint8_t> png = pngFile(8, 8, true);
  const std::vector<uint8_t> jpeg = jpegFile(16, 16);
  const std::vector<uint8_t> gif = gifFile(8, 8, -1);
  struct Case {
    const char* what;
    PictureFormat format;
    std::vector<uint8_t> file;
  };
  // In the BMP, byte 30 is the compression field and 1 selects run-length; byte 17 is the top byte
  // of the info-header size, so 0x7F claims a header far past the end. PNG byte 20 lies inside the
  // IHDR chunk's data, which starts at 16 after the 8-byte signature and the chunk's length and
  // type.
  const Case cases[] = {
      {"empty TGA", PictureFormat::Tga, {}},
      {"TGA header only", PictureFormat::Tga, cut(tga, 18)},
      {"truncated TGA", PictureFormat::Tga, cut(tga, tga.size() - 1)},
      {"TGA claiming 60000 x 60000", PictureFormat::Tga, tgaClaiming(60000, 60000, 2)},
      {"run-length TGA claiming 60000 x 60000", PictureFormat::Tga, tgaClaiming(60000, 60000, 10)},
      {"TGA of zero width", PictureFormat::Tga, tgaClaiming(0, 4, 2)},
      {"colour-mapped TGA", PictureFormat::Tga, withByte(tga, 2, 1)},
      {"TGA of 16 bits", PictureFormat::Tga, withByte(tga, 16, 16)},
      {"empty BMP", PictureFormat::Bmp, {}},
      {"truncated BMP", PictureFormat::Bmp, cut(bmp, bmp.size() - 10)},
      {"BMP claiming 60000 x 60000", PictureFormat::Bmp, bmpClaiming(60000, 60000)},
      {"BMP of height INT_MIN", PictureFormat::Bmp, bmpClaiming(4, INT32_MIN)},
      {"BMP with a wrong signature", PictureFormat::Bmp, withByte(bmp, 0, 'X')},
      {"BMP with run-length compression", PictureFormat::Bmp, withByte(bmp, 30, 1)},
      {"BMP header size past the end", PictureFormat::Bmp, withByte(bmp, 17, 0x7F)},
      {"empty PNG", PictureFormat::Png, {}},
      {"truncated PNG", PictureFormat::Png, cut(png, png.size() / 2)},
      {"PNG with a broken header chunk", PictureFormat::Png, withByte(png, 20, 0x42)},
      {"PNG with a broken data chunk", PictureFormat::Png, withByte(png, png.size() - 20, 0)},
      {"empty JPEG", PictureFormat::Jpeg, {}},
      {"truncated JPEG", PictureFormat::Jpeg, cut(jpeg, jpeg.size() / 2)},
      {"JPEG without its start", PictureFormat::Jpeg, withByte(jpeg, 0, 0)},
      {"empty GIF", PictureFormat::Gif, {}},
      {"truncated GIF", PictureFormat::Gif, cut(gif, gif.size() / 2)},
      {"GIF without its signature", PictureFormat::Gif, withByte(gif, 0, 'X')},
      {"PNG bytes under the TGA decoder", PictureFormat::Tga, png},
      {"unknown format", PictureFormat::Unknown, png},
  };
  for (const Case& c : cases) {
    DecodedImage image;
    // Even a file that fails partway through must leave width 0 and no pixels behind.
    EXPECT_FALSE(decodePicture(c.format, c.file.data(), c.file.size(), image)) << c.what;
    EXPECT_EQ(image.width, 0) << c.what;
    EXPECT_TRUE(image.rgba.empty()) << c.what;
  }
}

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Screenshots arrive as B, G, R, A rows from the bottom; every format reads back upright.
TEST(ScreenshotFiles, EveryFormatReadsBackUpright) {
  // The process id keeps this folder apart from other test runs.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tx_shots_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const int w = 16, h = 8;
  // Top half red, bottom half blue, given bottom row first.
  std::vector<uint8_t> bottomUp(w * h * 4);
  for (int row = 0; row < h; ++row) {
    const bool bottomHalf = row < h / 2;
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &bottomUp[(row * w + x) * 4];
      p[0] = bottomHalf ? 255 : 0, p[1] = 0, p[2] = bottomHalf ? 0 : 255, p[3] = 0;
    }
  }
  struct Case {
    int format;
    const char* name;
    PictureFormat decoder;
    int tolerance;
  };
  // Format numbers 0 to 3 select BMP, JPEG, TGA and PNG; only lossy JPEG gets a tolerance of 24.
  const Case cases[] = {{0, "shot.bmp", PictureFormat::Bmp, 0},
                        {1, "shot.jpg", PictureFormat::Jpeg, 24},
                        {2, "shot.tga", PictureFormat::Tga, 0},
                        {3, "shot.png", PictureFormat::Png, 0}};
  for (const Case& c : cases) {
    const std::string path = (folder / c.name).string();
    ASSERT_TRUE(saveBgraPicture(path.c_str(), c.format, w, h, bottomUp.data())) << c.name;
    const std::vector<uint8_t> file = readFile(path);
    DecodedImage image;
    ASSERT_TRUE(decodePicture(c.decoder, file.data(), file.size(), image)) << c.name;
    ASSERT_EQ(image.width, w);
    ASSERT_EQ(image.height, h);
    // Samples row 1 and row h - 2 in column 8, away from the colour boundary at row 4 where JPEG
    // blurs the edge.
    const uint8_t* top = &image.rgba[(1 * w + 8) * 4];
    const uint8_t* bottom = &image.rgba[((h - 2) * w + 8) * 4];
    EXPECT_NEAR(top[0], 255, c.tolerance) << c.name;
    EXPECT_NEAR(top[2], 0, c.tolerance) << c.name;
    EXPECT_NEAR(bottom[0], 0, c.tolerance) << c.name;
    EXPECT_NEAR(bottom[2], 255, c.tolerance) << c.name;
  }
  // Format 4 has no writer and must fail, as must a path inside a folder that does not exist.
  EXPECT_FALSE(saveBgraPicture((folder / "x").string().c_str(), 4, w, h, bottomUp.data()));
  EXPECT_FALSE(
      saveBgraPicture((folder / "missing" / "x.png").string().c_str(), 3, w, h, bottomUp.data()));
  std::filesystem::remove_all(folder);
}

}  // namespace
