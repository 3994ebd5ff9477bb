#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/catalogue/sprite_catalogue.h"
#include "tests/tools/art/picture_reading.h"

namespace {

namespace fs = std::filesystem;
using sheet::SpriteRect;

const std::string kData = TX_TEST_DATA_DIR;
const std::string kArtInputs = TX_TEST_ART_INPUTS_DIR;

// The sheet as the game sees it: colour from the TGA, alpha from the grey JPEG.
class SpriteSheetData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    colour_ = new TestPicture(decodeTga(readBytes(kData + "/Sprites.tga")));
    alpha_ = new TestPicture(decodeJpeg(readBytes(kData + "/SpritesALPHA.jpg")));
  }
  static void TearDownTestSuite() {
    delete colour_;
    delete alpha_;
  }
  static int alphaAt(int x, int y) { return alpha_->at(x, y)[0]; }
  // Two pixels look the same: alpha close, and colour close where the pixel is visible.
  static bool samePixel(int x1, int y1, int x2, int y2) {
    const int a1 = alphaAt(x1, y1), a2 = alphaAt(x2, y2);
    if (std::abs(a1 - a2) > 8) return false;
    if (a1 < 128) return true;
    for (int c = 0; c < 3; ++c)
      if (std::abs(colour_->at(x1, y1)[c] - colour_->at(x2, y2)[c]) > 6) return false;
    return true;
  }
  static TestPicture* colour_;
  static TestPicture* alpha_;
};
TestPicture* SpriteSheetData::colour_ = nullptr;
TestPicture* SpriteSheetData::alpha_ = nullptr;

TEST_F(SpriteSheetData, ColourAndAlphaPicturesMatchTheSheet) {
  EXPECT_EQ(colour_->width, sheet::kSheetWidth);
  EXPECT_EQ(colour_->height, sheet::kSheetHeight);
  EXPECT_EQ(colour_->channels, 3);
  EXPECT_EQ(alpha_->width, sheet::kSheetWidth);
  EXPECT_EQ(alpha_->height, sheet::kSheetHeight);
  EXPECT_EQ(alpha_->channels, 1);
}

TEST_F(SpriteSheetData, EveryCataloguedRectangleHoldsVisibleArtwork) {
  ASSERT_EQ(alpha_->width, sheet::kSheetWidth);
  for (const sheet::CatalogueEntry& e : sheet::catalogue()) {
    if (std::strstr(e.name, "glyph space")) continue;  // the space is blank by design
    const SpriteRect& r = e.seen;
    int visible = 0;
    for (int y = r.y1; y < r.y2; ++y)
      for (int x = r.x1; x < r.x2; ++x) visible += alphaAt(x, y) >= 48;
    EXPECT_GE(visible * 50, r.width() * r.height()) << e.name << ": " << visible << " pixels";
  }
}

TEST_F(SpriteSheetData, NothingIsPaintedOutsideTheCataloguedRectangles) {
  ASSERT_EQ(alpha_->width, sheet::kSheetWidth);
  std::vector<uint8_t> covered(static_cast<size_t>(sheet::kSheetWidth) * sheet::kSheetHeight);
  for (const sheet::CatalogueEntry& e : sheet::catalogue())
    for (int y = e.seen.y1; y < e.seen.y2; ++y)
      for (int x = e.seen.x1; x < e.seen.x2; ++x) covered[y * sheet::kSheetWidth + x] = 1;
  int stray = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < sheet::kSheetHeight; ++y)
    for (int x = 0; x < sheet::kSheetWidth; ++x)
      if (!covered[y * sheet::kSheetWidth + x] && alphaAt(x, y) > 40 && stray++ == 0) {
        firstX = x;
        firstY = y;
      }
  EXPECT_EQ(stray, 0) << "first at " << firstX << ", " << firstY;
}

// Consecutive glyphs overlap by a few pixels: a glyph's ink must stay clear of that strip, or
// it would run into the next letter.
TEST_F(SpriteSheetData, GlyphInkStaysClearOfTheOverlapWithTheNextGlyph) {
  for (int set = 1; set <= 2; ++set)
    for (const sheet::Glyph& g : sheet::glyphSet(set)) {
      int inked = 0;
      for (int y = g.y1; y < g.y2; ++y)
        for (int x = g.x2 - sheet::kGlyphOverlap; x < g.x2; ++x) inked += alphaAt(x, y) > 40;
      EXPECT_EQ(inked, 0) << "set " << set << " '" << g.ch << "'";
    }
}

// Artworks cut into pieces must be the same along the lines where the pieces meet: each case
// compares a region with one reference row (or column) of it.
struct UniformRegion {
  const char* what;
  SpriteRect region;
  bool rowsAlike;  // true: every row equals the reference row; false: every column
  int reference;
};

TEST_F(SpriteSheetData, CutArtworksAreUniformWhereTheirPiecesJoin) {
  const UniformRegion cases[] = {
      {"strip rows", {1005, 950, 1987, 1011}, true, 980},
      {"strip columns", {1030, 932, 1955, 1033}, false, 1500},
      {"dialog panel rows", {1475, 505, 1979, 705}, true, 600},
      {"dialog panel columns", {1579, 485, 1875, 732}, false, 1700},
      {"button columns", {195, 658, 355, 712}, false, 275},
  };
  for (const UniformRegion& c : cases) {
    int differing = 0;
    for (int y = c.region.y1; y < c.region.y2; ++y)
      for (int x = c.region.x1; x < c.region.x2; ++x) {
        const bool same =
            c.rowsAlike ? samePixel(x, y, x, c.reference) : samePixel(x, y, c.reference, y);
        differing += !same;
      }
    EXPECT_EQ(differing, 0) << c.what;
  }
}

TEST_F(SpriteSheetData, ScrollingPatternRepeatsEvery73PixelsBothWays) {
  const SpriteRect& a = sheet::kPatternArea;
  const int p = sheet::kPatternPeriod;
  int differing = 0;
  for (int y = a.y1; y < a.y2; ++y)
    for (int x = a.x1; x < a.x2; ++x) {
      if (x + p < a.x2) differing += !samePixel(x, y, x + p, y);
      if (y + p < a.y2) differing += !samePixel(x, y, x, y + p);
    }
  EXPECT_EQ(differing, 0);
}

// The height of a label's first letter, a capital on every title button: the rows of its light
// fill over the left half of the letter (clear of the tail of a Q), found as the first run of
// columns holding fill.
int capitalHeight(const TestPicture& colour, const TestPicture& alpha, const SpriteRect& r) {
  auto isFill = [&](int x, int y) {
    const uint8_t* c = colour.at(x, y);
    return alpha.at(x, y)[0] >= 200 && std::min({c[0], c[1], c[2]}) >= 170;
  };
  auto columnHasFill = [&](int x) {
    for (int y = r.y1; y < r.y2; ++y)
      if (isFill(x, y)) return true;
    return false;
  };
  int left = r.x1;
  while (left < r.x2 && !columnHasFill(left)) ++left;
  int right = left;
  while (right < r.x2 && columnHasFill(right)) ++right;
  int top = r.y2, bottom = r.y1 - 1;
  for (int x = left; x <= (left + right) / 2; ++x)
    for (int y = r.y1; y < r.y2; ++y)
      if (isFill(x, y)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return bottom - top + 1;
}

TEST_F(SpriteSheetData, TitleLabelsShareOneCapitalHeight) {
  int heights[6];
  for (int i = 0; i < 6; ++i) heights[i] = capitalHeight(*colour_, *alpha_, sheet::kTitleLabels[i]);
  const auto [low, high] = std::minmax_element(heights, heights + 6);
  EXPECT_GE(*low, 10);  // lettering was found at all
  EXPECT_LE(*high - *low, 1) << "Play " << heights[0] << ", High Scores " << heights[1]
                             << ", How To Play " << heights[2] << ", Options " << heights[3]
                             << ", Credits " << heights[4] << ", Quit " << heights[5];
}

TEST(PackagePictures, HaveTheSizesAndAreasTheScreensUse) {
  const TestPicture logo = decodeJpeg(readBytes(kArtInputs + "/logo.jpg"));
  EXPECT_GE(logo.width, 717);
  EXPECT_GE(logo.height, 100);

  const TestPicture load = decodeTga(readBytes(kArtInputs + "/load.tga"));
  ASSERT_EQ(load.channels, 4);
  ASSERT_GE(load.width, 554);
  ASSERT_GE(load.height, 302);
  // The picture is drawn without blending: opaque; the bar has artwork along its whole length.
  for (int y = 0; y < 252; y += 7)
    for (int x = 0; x < 513; x += 7) ASSERT_EQ(load.at(x, y)[3], 255) << x << ", " << y;
  for (int x = 50; x < 554; x += 3) EXPECT_GT(load.at(x, 282)[3], 200) << x;

  const TestPicture splash = decodeTga(readBytes(kArtInputs + "/txsplash.tga"));
  ASSERT_EQ(splash.width, 1024);
  ASSERT_EQ(splash.height, 768);
  // The Exit and web-page buttons are part of the picture: their areas are not background.
  const SpriteRect buttons[2] = {{540, 710, 717, 766}, {750, 710, 928, 766}};
  const uint8_t* ground = splash.at(5, 760);
  for (const SpriteRect& b : buttons) {
    int likeGround = 0;
    for (int y = b.y1 + 4; y < b.y2 - 4; ++y)
      for (int x = b.x1 + 4; x < b.x2 - 4; ++x)
        likeGround += std::memcmp(splash.at(x, y), ground, 3) == 0;
    EXPECT_LT(likeGround, 20) << b.x1;
  }
}

TEST(GameFont, IsATrueTypeFontWithItsLicence) {
  const std::vector<uint8_t> font = readBytes(kData + "/font.ttf");
  ASSERT_GT(font.size(), 1000u);
  EXPECT_EQ(font[0], 0);
  EXPECT_EQ(font[1], 1);
  EXPECT_FALSE(readBytes(kData + "/font-licence.txt").empty());
}

TEST(ArtGenerator, WritesTheSameBytesEveryRun) {
  const fs::path dir = fs::temp_directory_path() / ("tx_art_" + std::to_string(::getpid()));
  fs::create_directories(dir / "data");
  fs::create_directories(dir / "inputs");
  const std::string command = std::string("\"") + TX_TEST_GENERATOR + "\" \"" +
                              (dir / "data").string() + "\" \"" + (dir / "inputs").string() +
                              "\" \"" + TX_TEST_DISPLAY_FONT + "\" \"" + TX_TEST_TEXT_FONT +
                              "\" \"" + (dir / "icons").string() + "\" " + TX_TEST_ICON_NAME;
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const char* name : {"Sprites.tga", "SpritesALPHA.jpg", "sprites_contact_sheet.png"})
    EXPECT_TRUE(readBytes((dir / "data" / name).string()) == readBytes(kData + "/" + name)) << name;
  for (const char* name : {"logo.jpg", "load.tga", "txsplash.tga"})
    EXPECT_TRUE(readBytes((dir / "inputs" / name).string()) == readBytes(kArtInputs + "/" + name))
        << name;
  for (const char* name : {"16x16/apps", "48x48/apps", "512x512/apps"}) {
    const std::string file = std::string("/hicolor/") + name + "/" + TX_TEST_ICON_NAME + ".png";
    EXPECT_TRUE(readBytes((dir / "icons").string() + file) == readBytes(TX_TEST_ICON_DIR + file))
        << file;
  }
  const std::string svg = std::string("/hicolor/scalable/apps/") + TX_TEST_ICON_NAME + ".svg";
  EXPECT_TRUE(readBytes((dir / "icons").string() + svg) == readBytes(TX_TEST_ICON_DIR + svg));
  fs::remove_all(dir);
}

}  // namespace
