#include "game/screens/name_entry.h"

#include <cstring>
#include <string>

#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "game/player_file.h"
#include "game/saved_game.h"
#include "game/screens/confirm_dialog.h"
#include "game/ui/music_track.h"
#include "game/ui/sprite_blit.h"
#include "game/ui/sprite_text.h"
#include "media/input/input.h"
#include "media/text/truetype_text.h"
#include "scores/high_score_file.h"
#include "scores/high_score_table.h"

namespace {

constexpr KeyId kFullStopKey = 86;

enum class Edit { None, Append, Remove, Finish };

struct KeyAction {
  Edit edit = Edit::None;
  KeyId key = Key::None;
  char character = 0;
};

bool shiftDown() {
  return isKeyDown(Key::LeftShift) || isKeyDown(Key::RightShift);
}

// The first key that applies this frame, in a fixed order: letters, 1 (without Shift), 2 to 9,
// 0, Space, Backspace, Enter, Shift and 1, full stop. Only Enter is taken while the key latch
// is on.
KeyAction keyOfThisFrame() {
  const bool free = !game.nameEntryKeyLatch;
  if (free) {
    for (KeyId k = Key::A; k <= Key::Z; ++k) {
      if (isKeyDown(k)) return {Edit::Append, k, static_cast<char>('A' + (k - Key::A))};
    }
    if (isKeyDown(Key::Digit0 + 1) && !shiftDown()) return {Edit::Append, Key::Digit0 + 1, '1'};
    for (int digit = 2; digit <= 9; ++digit) {
      const KeyId k = Key::Digit0 + digit;
      if (isKeyDown(k)) return {Edit::Append, k, static_cast<char>('0' + digit)};
    }
    if (isKeyDown(Key::Digit0)) return {Edit::Append, Key::Digit0, '0'};
    if (isKeyDown(Key::Space)) return {Edit::Append, Key::Space, ' '};
    if (isKeyDown(Key::Backspace)) return {Edit::Remove, Key::Backspace, 0};
  }
  if (isKeyDown(Key::Enter)) return {Edit::Finish, Key::Enter, 0};
  if (free) {
    if (isKeyDown(Key::Digit0 + 1)) return {Edit::Append, Key::Digit0 + 1, '!'};  // with Shift
    if (isKeyDown(kFullStopKey)) return {Edit::Append, kFullStopKey, '.'};
  }
  return {};
}

size_t nameLength() {
  return strnlen(game.playerName, kPlayerNameMaxLength);
}

// Enter on the name entry after a game over: the game goes into the table of its mode.
void enterHighScore() {
  game.puzzle.nameEntryActive = false;
  insertHighScore(game.highScores, game.puzzle.gameMode, game.playerName, game.puzzle.score,
                  game.puzzle.level);
  saveHighScores(game.highScores);
  forgetSavedGame();
  switchMusicTrack("theme.ogg");
  game.screenState = HighScores;
  savePlayerName(game.playerName);
}

void finishName() {
  if (game.screenState == Playing) {
    takePlayerName();
    enterHighScore();
  } else if (game.screenState == HighScores) {
    acceptUpload();
  }
}

}  // namespace

void takePlayerName() {
  if (game.playerName[0] == '\0') {
    std::memset(game.playerName, 0, sizeof game.playerName);
    std::memcpy(game.playerName, "ANONYMOUS", 9);
  }
  std::memcpy(game.onlinePlayerName, game.playerName, sizeof game.onlinePlayerName);
}

void editPlayerName() {
  const KeyAction action = keyOfThisFrame();
  const size_t length = nameLength();
  switch (action.edit) {
    case Edit::None:
      if (!isKeyDown(game.nameEntryLastKey)) game.nameEntryKeyLatch = false;
      return;
    case Edit::Finish:
      finishName();
      return;
    case Edit::Append:
      // A fifteenth character is not kept: the name stops at fourteen.
      if (length < kPlayerNameMaxLength) game.playerName[length] = action.character;
      break;
    case Edit::Remove:
      if (length > 0) game.playerName[length - 1] = '\0';
      break;
  }
  game.nameEntryLastKey = action.key;
  game.nameEntryKeyLatch = true;
}

void concludeGame() {
  PuzzleState& puzzle = game.puzzle;
  if (qualifies(game.highScores, puzzle.gameMode, puzzle.score)) {
    puzzle.nameEntryActive = true;
    drawNameEntry();
    return;
  }
  clearNewMarks(game.highScores, puzzle.gameMode);
  saveHighScores(game.highScores);
  forgetSavedGame();
  switchMusicTrack("theme.ogg");
  game.screenState = HighScores;
}

void drawNameEntry() {
  blitSpriteZoomed(sheet::kDialogPanel, 260, 226, 1.0f, 1.0f);
  blitSprite(sheet::kNameEntryHeading, 290, 200);
  drawSpriteText("Input your name:", 512, 310, 2, true);
  fillRect(300, 355, 724, 400, 0.0f, 0.0f, 0.0f, 1.0f);
  const std::string name(game.playerName, nameLength());
  game.fontBlue24->drawString(name.c_str(), 305, 355, 0.0f);
  editPlayerName();
  game.fontBlue16->drawStringCentered("Press <ENTER> to submit...", 0, 1024, 410, 0.0f);
}
