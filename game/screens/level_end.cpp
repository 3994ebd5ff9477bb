/*
 * Chooses the panel drawn over the play screen when no move is left, using two puzzle flags. A
 * lost game shows the name entry while its entry is open and the final score otherwise; a game
 * that is not lost shows the level-cleared summary with its blocks left and bonus.
 */
#include "game/screens/level_end.h"

#include <string>

#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "game/screens/name_entry.h"
#include "game/ui/dialog.h"
#include "game/ui/sprite_blit.h"
#include "game/ui/sprite_text.h"
#include "media/text/truetype_text.h"

namespace {

void drawLevelCleared() {
  const PuzzleState& puzzle = game.puzzle;
  drawDimmedPanel();
  blitSpriteZoomed(sheet::kLevelClearHeading, 339, 200, 1.0f, 1.0f);
  drawSpriteText("Blocks Left: " + formatThousands(static_cast<uint32_t>(puzzle.blocksLeft)), 512,
                 315, kMessageSet, true);
  drawSpriteText("Bonus! " + formatThousands(static_cast<uint32_t>(puzzle.levelBonus)), 512, 360,
                 kMessageSet, true);
  blitSprite(sheet::kLevelClearCaption, 397, 410);
}

void drawGameOver() {
  darkenScreen();
  blitSprite(sheet::kGameOverPicture, 290, 225);
  const std::string text = "FINAL SCORE: " + formatThousands(game.puzzle.score);
  game.fontBlue24->drawStringCentered(text.c_str(), 0, 1024, 335, 0);
  blitSprite(sheet::kGameOverCaption, 402, 385);
}

}  // namespace

void drawLevelEndPanel() {
  // The entry flag counts only together with gameOver: with it set and gameOver clear, the
  // level-cleared panel shows.
  if (game.puzzle.gameOver && game.puzzle.nameEntryActive) {
    drawNameEntry();
  } else if (game.puzzle.gameOver) {
    drawGameOver();
  } else {
    drawLevelCleared();
  }
}
