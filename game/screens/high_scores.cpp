#include "game/screens/high_scores.h"

#include <string>

#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "game/screens.h"
#include "game/screens/confirm_dialog.h"
#include "game/screens/name_entry.h"
#include "game/ui/dialog.h"
#include "game/ui/key_latch.h"
#include "game/ui/music_track.h"
#include "game/ui/sprite_blit.h"
#include "game/ui/sprite_text.h"
#include "media/text/truetype_text.h"
#include "scores/high_score_table.h"

namespace {

// Where each mode's title sits beside the heading.
constexpr int kModeTitleX[kGameModes] = {685, 680, 660};

void drawRow(const HighScoreEntry& entry, int y) {
  TrueTypeText* font = entry.isNew == 1 ? game.fontGreen24 : game.fontBlue24;
  const std::string name(highScoreName(entry));
  font->drawString(name.c_str(), 120, y, 0.0f);
  font->drawString(formatThousands(static_cast<uint32_t>(entry.level)).c_str(), 545, y, 0.0f);
  font->drawStringRight(formatThousands(entry.score).c_str(), 905, y, 0.0f);
}

}  // namespace

void updateHighScores() {
  if (game.puzzle.gameOverMusicPending) {
    switchMusicTrack("theme.ogg");
    game.puzzle.gameOverMusicPending = false;
  }
}

void drawHighScores() {
  const int mode = game.puzzle.gameMode;
  if (mode < 1 || mode > kGameModes) return;

  blitSprite(sheet::kHighScoreHeading, 100, 40);
  blitSprite(sheet::kOrnamentLeft, 650, 45);
  blitSprite(sheet::kOrnamentRight, 850, 45);
  blitSprite(sheet::kModeTitles[mode - 1], kModeTitleX[mode - 1], 30);

  game.fontNavy24->drawString("NAME", 120, 195, 0.0f);
  game.fontNavy24->drawString("LEVEL", 510, 195, 0.0f);
  game.fontNavy24->drawStringRight("SCORE", 905, 195, 0.0f);
  for (int i = 0; i < kHighScoresPerMode; ++i)
    drawRow(game.highScores.entries[mode - 1][i], 250 + 35 * i);

  drawSpriteText("Click to continue...", 280, 685, kMessageSet, false);
  if (game.askUpload) drawConfirmDialog();
}

FocusList highScoresFocus() {
  return game.askUpload ? confirmDialogFocus() : FocusList{};
}

void highScoresInput(int x, int y) {
  if (game.askUpload) {
    // The name in the question's box can be corrected as on the name entry; Enter sends.
    editPlayerName();
    if (game.screenState != HighScores) return;
  }
  // Escape before the question goes on as No to the upload would.
  if (!game.askUpload && takeKeyPress(Key::Escape)) {
    playClickSound();
    game.screenState = ModeSelect;
    return;
  }
  // Enter or Space goes on as a click does.
  const bool key = !game.askUpload && (takeKeyPress(Key::Enter) || takeKeyPress(Key::Space));
  if ((key || isPressed()) && !game.askUpload) {
    // The first click on the high-score screen brings up the upload question.
    game.askUpload = true;
    game.clickLatch = true;
  } else {
    confirmDialogInput(x, y);
  }
}
