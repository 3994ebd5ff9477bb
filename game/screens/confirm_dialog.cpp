#include "game/screens/confirm_dialog.h"

#include <cstring>
#include <string>

#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "game/player_file.h"
#include "game/saved_game.h"
#include "game/screens/name_entry.h"
#include "game/ui/button.h"
#include "game/ui/dialog.h"
#include "game/ui/key_latch.h"
#include "game/ui/sprite_blit.h"
#include "media/text/truetype_text.h"
#include "online/net_online_scores.h"
#include "puzzle/game_record.h"

namespace {

const LabelledButton kYes{kRowLeftButton,   kRowLeftX, kRowButtonY,
                          sheet::kLabelYes, 365,       kRowLabelY};
const LabelledButton kNo{kRowRightButton, kRowRightX, kRowButtonY,
                         sheet::kLabelNo, 610,        kRowLabelY};

void drawUploadQuestion() {
  game.fontNavy24->drawParagraph("Would you like to upload your score to the web?", 283, 740, 247,
                                 2, 0.0f);
  drawNameBox(345);
}

// Yes to the quit question: the game is left where it stands and its score is kept nowhere.
void abandonGame() {
  game.screenState = IntroLogo;
  game.titlePage = 0;
  game.puzzle.level = 1;
  game.puzzle.score = 0;
  // A name entry left open by the abandoned game must not open at the next game's end.
  game.puzzle.nameEntryActive = false;
  game.confirmQuit = false;
  forgetSavedGame();
  playClickSound();
}

void declineUpload() {
  game.askUpload = false;
  playClickSound();
  game.screenState = ModeSelect;
}

}  // namespace

void acceptUpload() {
  takePlayerName();
  savePlayerName(game.playerName);
  ScoreSubmission submission;
  submission.gameMode = game.puzzle.gameMode;
  submission.level = game.puzzle.level;
  submission.score = game.puzzle.score;
  submission.playerName.assign(game.onlinePlayerName,
                               strnlen(game.onlinePlayerName, kPlayerNameMaxLength));
  // The game's record goes with the score so that the server can replay it; a game that went
  // past the record's bounds is no longer recorded and goes without one.
  if (!game.gameRecord.pastBounds && !game.gameRecord.levels.empty()) {
    submission.record = encodeGameRecord(game.gameRecord);
  }
  // A daily game goes to its day's table, whose page the web button then opens.
  submission.daily = game.gameRecord.daily && !submission.record.empty();
  game.daily.sentDate = submission.daily ? game.gameRecord.dailyDate : 0;
  if (game.onlineScores != nullptr) game.onlineScores->submitScoreAndFetchList(submission);
  game.askUpload = false;
  game.screenState = OnlineScores;
}

namespace {

// No to the question: back to the game, or on without the upload.
void answerNo() {
  if (game.confirmQuit) {
    game.confirmQuit = false;
    playClickSound();
  } else {
    declineUpload();
  }
}

}  // namespace

FocusList confirmDialogFocus() {
  static const FocusItem kItems[] = {focusOn(kYes.button), focusOn(kNo.button)};
  return focusList(kItems);
}

void drawConfirmDialog() {
  drawDimmedPanel();
  if (game.confirmQuit) {
    game.fontNavy24->drawParagraph("Are you sure you want to quit the current game?", 283, 740, 269,
                                   2, 0.0f);
  } else if (game.askUpload) {
    drawUploadQuestion();
  }
  drawLabelledButton(kYes);
  drawLabelledButton(kNo);
}

void confirmDialogInput(int x, int y) {
  // On the high-score screen this runs before the upload question is open too; its buttons
  // are not there yet, so they neither act nor show the sparkles.
  if (!game.confirmQuit && !game.askUpload) return;
  if (takeKeyPress(Key::Escape)) {
    answerNo();
    return;
  }
  switch (updateButton(kYes, x, y)) {
    case ButtonEvent::Pressed:
      if (game.confirmQuit) {
        abandonGame();
      } else {
        acceptUpload();
        playClickSound();
      }
      return;
    case ButtonEvent::Hovered:
      return;
    case ButtonEvent::Away:
      break;
  }
  switch (updateButton(kNo, x, y)) {
    case ButtonEvent::Pressed:
      answerNo();
      return;
    case ButtonEvent::Hovered:
      return;
    case ButtonEvent::Away:
      hideSparkles();
      break;
  }
}
