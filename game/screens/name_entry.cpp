#include "game/screens/name_entry.h"

#include <cstring>
#include <string>

#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "game/player_file.h"
#include "game/saved_game.h"
#include "game/screens/confirm_dialog.h"
#include "game/ui/dialog.h"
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

// The key is down and was not held into the view, nor used already by an action of its press.
bool typed(KeyId id) {
  return isKeyDown(id) && !game.keyLatch[id];
}

// The first key that applies this frame, in a fixed order: letters, 1 (without Shift), 2 to 9,
// 0, Space, Backspace, Enter, Shift and 1, full stop. Only Enter is taken while the key latch
// is on.
KeyAction keyOfThisFrame() {
  const bool free = !game.nameEntry.keyLatch;
  if (free) {
    for (KeyId k = Key::A; k <= Key::Z; ++k) {
      if (typed(k)) return {Edit::Append, k, static_cast<char>('A' + (k - Key::A))};
    }
    if (typed(Key::Digit0 + 1) && !shiftDown()) return {Edit::Append, Key::Digit0 + 1, '1'};
    for (int digit = 2; digit <= 9; ++digit) {
      const KeyId k = Key::Digit0 + digit;
      if (typed(k)) return {Edit::Append, k, static_cast<char>('0' + digit)};
    }
    if (typed(Key::Digit0)) return {Edit::Append, Key::Digit0, '0'};
    if (typed(Key::Space)) return {Edit::Append, Key::Space, ' '};
    if (typed(Key::Backspace)) return {Edit::Remove, Key::Backspace, 0};
  }
  if (typed(Key::Enter)) return {Edit::Finish, Key::Enter, 0};
  if (free) {
    if (typed(Key::Digit0 + 1)) return {Edit::Append, Key::Digit0 + 1, '!'};  // with Shift
    if (typed(kFullStopKey)) return {Edit::Append, kFullStopKey, '.'};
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
      if (!isKeyDown(game.nameEntry.lastKey)) game.nameEntry.keyLatch = false;
      return;
    case Edit::Finish:
      game.keyLatch[Key::Enter] = true;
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
  game.nameEntry.lastKey = action.key;
  game.nameEntry.keyLatch = true;
  game.keyLatch[action.key] = true;
}

void concludeGame() {
  PuzzleState& puzzle = game.puzzle;
  if (qualifies(game.highScores, puzzle.gameMode, puzzle.score)) {
    puzzle.nameEntryActive = true;
    return;
  }
  clearNewMarks(game.highScores, puzzle.gameMode);
  saveHighScores(game.highScores);
  forgetSavedGame();
  switchMusicTrack("theme.ogg");
  game.screenState = HighScores;
}

void drawNameEntry() {
  drawDimmedPanel();
  blitSprite(sheet::kNameEntryHeading, 290, 200);
  drawSpriteText("Input your name:", 512, 310, kMessageSet, true);
  drawNameBox(355);
  game.fontBlue16->drawStringCentered("Press <ENTER> to submit...", 0, 1024, 410, 0.0f);
}
