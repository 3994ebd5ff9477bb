#include "game/background.h"

#include <cmath>

#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "media/picture/picture.h"

void fillBackground() {
  // The rectangle runs past the bottom edge on purpose: it reaches y 800.
  game.spriteSheet->drawFilledRect(0, 0, 1024, 800, 0.98f, 0.80f, 0.33f, 1.0f);
}

void drawScrollingBackground(bool smooth) {
  Picture& sheetPicture = *game.spriteSheet;
  const sheet::SpriteRect& tile = sheet::kPlainTile;
  for (int i = 0; i <= 34; ++i) {
    for (int j = 0; j <= 25; ++j) {
      sheetPicture.blitAlpha(tile.x1, tile.y1, tile.x2, tile.y2, 32 * i, 32 * j, false, false);
    }
  }
  // The window at phase 0, slid diagonally by the phase: whole pixels, or the exact phase.
  const sheet::SpriteRect pattern = sheet::patternWindow(0);
  const float p = smooth ? game.scrollPhase : std::trunc(game.scrollPhase);
  for (int i = 0; i <= 14; ++i) {
    for (int j = 0; j <= 10; ++j) {
      sheetPicture.blitAlpha(pattern.x1 + p, pattern.y1 + p, pattern.x2 + p, pattern.y2 + p, 73 * i,
                             73 * j, false, false);
    }
  }
}
