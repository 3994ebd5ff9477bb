#include "game/background.h"

#include <cmath>

#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "media/picture/picture.h"

namespace {

constexpr float kFill[3] = {0.98f, 0.80f, 0.33f};
constexpr int kTileSide = 32;
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// The background's layer picture, read back from the frame's top-left corner once: the whole
// pattern area blended over the plain tiles at (0, 0), and one plain tile over the fill at
// (kTileX, 0). The plain tiles lie edge to edge every 32 pixels over the uniform fill, so the
// layer they make repeats every 32 pixels both ways, and that one tile laid edge to edge across
// the screen is the whole layer. The plain tile is one flat colour, so the pattern blended over
// it here shows exactly the pixels it shows blended over the tiles anywhere on the screen.
constexpr int kPatternSide = sheet::kPatternArea.x2 - sheet::kPatternArea.x1;
constexpr int kTileX = (kPatternSide + kTileSide - 1) / kTileSide * kTileSide;
constexpr int kLayerWidth = kTileX + kTileSide;
constexpr int kLayerHeight = kPatternSide;

Picture& backgroundLayer() {
  if (game.backgroundTile == nullptr) {
    Picture& sheetPicture = *game.spriteSheet;
    const sheet::SpriteRect& tile = sheet::kPlainTile;
    sheetPicture.drawFilledRect(0, 0, kLayerWidth, kLayerHeight, kFill[0], kFill[1], kFill[2],
                                1.0f);
    for (int y = 0; y < kLayerHeight; y += kTileSide) {
      for (int x = 0; x < kLayerWidth; x += kTileSide) {
        sheetPicture.blitAlpha(tile.x1, tile.y1, tile.x2, tile.y2, x, y, false, false);
      }
    }
    const sheet::SpriteRect& area = sheet::kPatternArea;
    sheetPicture.blitAlpha(area.x1, area.y1, area.x2, area.y2, 0, 0, false, false);
    game.backgroundTile = createPicture();
    game.backgroundTile->copyScreenRegion(0, 0, kLayerWidth, kLayerHeight);
  }
  return *game.backgroundTile;
}

}  // namespace

void fillBackground() {
  // The rectangle runs past the bottom edge on purpose: it reaches y 800.
  game.spriteSheet->drawFilledRect(0, 0, 1024, 800, kFill[0], kFill[1], kFill[2], 1.0f);
}

void drawScrollingBackground(bool smooth) {
  Picture& layer = backgroundLayer();
  if (!smooth) {
    // The pattern windows at whole pixels over the tiles, taken whole from the layer: the
    // window slid diagonally by the phase, laid edge to edge from the screen's corner. Copies
    // of finished pixels cost far less than blending the pattern anew every frame.
    const int p = static_cast<int>(game.scrollPhase);
    layer.blitTiled(p, p, p + sheet::kPatternPeriod, p + sheet::kPatternPeriod, 0, 0, kScreenWidth,
                    kScreenHeight);
    return;
  }
  // The plain tiles, opaque over the whole screen (the fill under them is then not drawn at
  // all), and the pattern window slid by the exact phase blended over them.
  layer.blitTiled(kTileX, 0, kTileX + kTileSide, kTileSide, 0, 0, kScreenWidth, kScreenHeight);
  Picture& sheetPicture = *game.spriteSheet;
  const sheet::SpriteRect pattern = sheet::patternWindow(0);
  const float p = game.scrollPhase;
  for (int i = 0; i <= 14; ++i) {
    for (int j = 0; j <= 10; ++j) {
      sheetPicture.blitAlpha(pattern.x1 + p, pattern.y1 + p, pattern.x2 + p, pattern.y2 + p, 73 * i,
                             73 * j, false, false);
    }
  }
}
