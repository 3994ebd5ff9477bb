// The title background drawn as a repeated tile layer shows exactly the pixels of the tiles and
// pattern windows blitted one by one.
#include <gtest/gtest.h>

#include <cmath>

#include "game/background.h"
#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "media/picture/picture.h"
#include "tests/support/game_driver.h"
#include "tests/support/screen_reads.h"

namespace {

// The background as 35 x 26 plain tiles and 15 x 11 pattern windows over the fill.
void drawTileByTile(float phase) {
  Picture& sheetPicture = *game.spriteSheet;
  sheetPicture.drawFilledRect(0, 0, 1024, 800, 0.98f, 0.80f, 0.33f, 1.0f);
  const sheet::SpriteRect& tile = sheet::kPlainTile;
  for (int i = 0; i <= 34; ++i) {
    for (int j = 0; j <= 25; ++j) {
      sheetPicture.blitAlpha(tile.x1, tile.y1, tile.x2, tile.y2, 32 * i, 32 * j, false, false);
    }
  }
  const sheet::SpriteRect pattern = sheet::patternWindow(0);
  for (int i = 0; i <= 14; ++i) {
    for (int j = 0; j <= 10; ++j) {
      sheetPicture.blitAlpha(pattern.x1 + phase, pattern.y1 + phase, pattern.x2 + phase,
                             pattern.y2 + phase, 73 * i, 73 * j, false, false);
    }
  }
}

TEST(ScrollingBackground, ShowsTheSamePixelsAsTheTilesDrawnOneByOne) {
  GameDriver driver;
  ASSERT_TRUE(driver.started()) << driver.startError();
  struct Case {
    float phase;
    bool smooth;
  };
  const Case cases[] = {{0.0f, false},  {1.0f, false},  {36.7f, false},
                        {71.9f, false}, {13.37f, true}, {0.5f, true}};
  for (const Case& c : cases) {
    game.scrollPhase = c.phase;
    drawTileByTile(c.smooth ? c.phase : std::trunc(c.phase));
    const TgaImage expected = grabScreen(driver);
    fillBackground();
    drawScrollingBackground(c.smooth);
    const TgaImage shown = grabScreen(driver);
    EXPECT_EQ(differingPixels(expected, shown, 0, 0, 1024, 768, 0), 0)
        << "phase " << c.phase << (c.smooth ? " smooth" : "");
    // Drawn again after the first time: the same.
    driver.frame();
  }
}

}  // namespace
