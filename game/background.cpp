#include "game/background.h"

#include <cmath>

#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "media/picture/picture.h"

namespace {

constexpr float kFill[3] = {0.98f, 0.80f, 0.33f};
constexpr int kTileSide = 32;

// The plain tiles lie edge to edge every 32 pixels over the uniform fill, so the layer they make
// repeats every 32 pixels both ways. This is one such block, a tile blended over the fill, read
// back from the frame's top-left corner once; a picture of exactly one texture's size repeats
// when drawn past its edge.
Picture& plainTileLayer() {
  if (game.backgroundTile == nullptr) {
    static uint32_t pixels[kTileSide * kTileSide] = {};
    const sheet::SpriteRect& tile = sheet::kPlainTile;
    game.spriteSheet->drawFilledRect(0, 0, kTileSide, kTileSide, kFill[0], kFill[1], kFill[2],
                                     1.0f);
    game.spriteSheet->blitAlpha(tile.x1, tile.y1, tile.x2, tile.y2, 0, 0, false, false);
    game.backgroundTile = createPicture();
    game.backgroundTile->makePictureFromPixels(pixels, kTileSide, kTileSide, true);
    game.backgroundTile->copyScreenRegion(0, 0, kTileSide, kTileSide);  // and repeats
  }
  return *game.backgroundTile;
}

}  // namespace

void fillBackground() {
  // The rectangle runs past the bottom edge on purpose: it reaches y 800.
  game.spriteSheet->drawFilledRect(0, 0, 1024, 800, kFill[0], kFill[1], kFill[2], 1.0f);
}

void drawScrollingBackground(bool smooth) {
  Picture& sheetPicture = *game.spriteSheet;
  // The tiles over the fill as one opaque quad: the same pixels as the 35 x 26 tiles blended
  // over the fill one by one, and it hides the fill, which then is not drawn at all.
  plainTileLayer().blitNoBlend(0, 0, 1024, 768, 0, 0, false, false);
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
