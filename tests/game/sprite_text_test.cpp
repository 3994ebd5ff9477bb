// The sprite-font text and the number formatting the screens share.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/catalogue/glyph_sets.h"
#include "game/game_context.h"
#include "game/ui/sprite_blit.h"
#include "game/ui/sprite_text.h"
#include "tests/support/game_driver.h"
#include "tests/support/screen_reads.h"

namespace {

// Commas go every three digits from the right, with none before a lone group of three. 4294967295
// is the largest uint32_t.
TEST(FormatThousands, GroupsDigitsInThrees) {
  const struct {
    uint32_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {1234, "1,234"},
      {99999, "99,999"},
      {123456, "123,456"},
      {1000000, "1,000,000"},
      {4294967295u, "4,294,967,295"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatThousands(c.value), c.text) << c.value;
}

TEST(FormatThousands, TwoResultsStayApart) {
  // Both results sit in one expression, so each call must return its own text.
  const std::string text = formatThousands(12) + " of " + formatThousands(94);
  EXPECT_EQ(text, "12 of 94");
}

TEST(SpriteTextWidth, SumsTheGlyphsLessTheirOverlap) {
  // Set 1: '1' is 30 pixels wide, '2' 24, 'A' 40; each overlaps the next by 3.
  EXPECT_EQ(spriteTextWidth("1", 1), 27);
  EXPECT_EQ(spriteTextWidth("12", 1), 27 + 21);
  EXPECT_EQ(spriteTextWidth("A", 2), 37);
  EXPECT_EQ(spriteTextWidth("", 1), 0);
}

TEST(SpriteTextWidth, ACharacterWithoutAGlyphTakesNoRoom) {
  // '~', the tab and the byte 0xE9 have no glyph in set 1 and add nothing, not even the overlap.
  EXPECT_EQ(spriteTextWidth("1~2\t\xe9", 1), spriteTextWidth("12", 1));
}

class SpriteTextOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(driver.started()) << driver.startError();
    // The pointer is parked in the bottom right corner, out of every box the tests read.
    driver.pointAt(1010, 760);
    driver.frame();
  }
  // A plain black box under the text, so that only the glyphs show there.
  void clearBox() { fillRect(0, 80, 1024, 160, 0.0f, 0.0f, 0.0f, 1.0f); }
  GameDriver driver;
};

TEST_F(SpriteTextOnScreen, CentredTextStartsHalfItsWidthLeftAndGlyphsOverlapByThree) {
  clearBox();
  // "12" in set 1 is 48 wide: the pen starts at 500 + (24 - 48) = 476, '2' follows at 503.
  drawSpriteText("12", 500, 100, 1, true);
  const TgaImage screen = grabScreen(driver);
  EXPECT_GT(spriteMatch(screen, {1015, 1047, 1042, 1084}, 476, 100), 0.95);
  EXPECT_GT(spriteMatch(screen, {1046, 1047, 1070, 1084}, 503, 100), 0.95);
  // 506 is 476 + 30, where '2' would start without the overlap.
  EXPECT_LT(spriteMatch(screen, {1046, 1047, 1070, 1084}, 506, 100), 0.8);
}

TEST_F(SpriteTextOnScreen, ACharacterWithoutAGlyphDrawsNothing) {
  clearBox();
  drawSpriteText("A~B", 300, 100, 2, false);
  const TgaImage withStranger = grabScreen(driver);
  clearBox();
  drawSpriteText("AB", 300, 100, 2, false);
  const TgaImage plain = grabScreen(driver);
  // The stray '~' leaves the screen identical to "AB", so 'B' keeps its place.
  EXPECT_EQ(differingPixels(withStranger, plain, 250, 80, 200, 80, 0), 0);
  // The plain text did leave ink, so the match above is not two blank boxes.
  EXPECT_GT(inkIn(plain, 300, 100, 60, 30), 200);
}

}  // namespace
