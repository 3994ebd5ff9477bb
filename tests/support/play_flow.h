#pragma once

// Ways into a game for the tests of the screens that follow it: a game started as the player
// starts one, a board left without a move, and a log of the sounds the game asks for.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game/game_context.h"
#include "online/form_encoding.h"
#include "online/net_online_scores.h"
#include "puzzle/board.h"
#include "puzzle/level_rules.h"
#include "puzzle/rule_sound.h"
#include "tests/puzzle/board_pictures.h"
#include "tests/support/game_driver.h"
#include "tests/support/screen_reads.h"

// From the start of a run to the title menu, the intro in one long frame a stage (eight frames
// at most); the frame step is then `stepAfter`. The caller checks that the title shows.
inline void runIntroToTitle(GameDriver& driver, uint32_t stepAfter) {
  driver.frameStep = 60000;
  for (int i = 0; i < 8 && game.screenState != TitleMenu; ++i) driver.frame();
  driver.frameStep = stepAfter;
}

// Starts a game of `mode` (1..3) by a press on its panel of the mode-select screen, which also
// switches to the play music; returns on the first frame of play.
inline void startGameFromModeSelect(GameDriver& driver, int mode) {
  static const int kPanelX[3] = {150, 450, 800};
  game.screenState = ModeSelect;
  driver.frame();
  driver.clickAt(kPanelX[mode - 1], 400);  // press: NewGame; release frame: set-up, then play
}

// Puts the game straight on a screen state with its title page and overlays as given, for the
// tests that go over every view in a table.
inline void showView(ScreenState state, int titlePage, bool optionsOpen, bool confirmQuit,
                     bool askUpload) {
  game.screenState = state;
  game.titlePage = titlePage;
  game.title.lastPage = titlePage;
  game.optionsOpen = optionsOpen;
  game.confirmQuit = confirmQuit;
  game.askUpload = askUpload;
}

// Starts a game of `mode` the short way, straight into the new-game state, and runs the frame
// that sets it up; returns on the first frame of play (the music is not switched).
inline void startGameDirectly(GameDriver& driver, int mode) {
  startNewGame(game.puzzle, mode);
  game.screenState = NewGame;
  driver.frame();
}

// Puts the board drawn as text on the game's board, marks and zoom included.
inline void putBoard(const BoardPicture& picture) {
  const auto board = boardFrom(picture);
  for (int i = 0; i < game.board.cellCount; ++i) game.board.cells[i] = board->cells[i];
}

// Two colours in a checkerboard: no two neighbours match, and all 100 blocks are left.
inline void leaveNoMove(Board& board) {
  for (int i = 0; i < board.cellCount; ++i) {
    board.cells[i].colour = 1 + (i / board.columns + i % board.columns) % 2;
    board.cells[i].marked = false;
  }
}

// A game of `mode` ending on level `level` with `score`: returns with the game-over panel up,
// waiting for the press that continues.
inline void reachGameOver(GameDriver& driver, int mode, uint32_t score, int32_t level = 2) {
  startGameFromModeSelect(driver, mode);
  leaveNoMove(game.board);
  game.puzzle.score = score;
  game.puzzle.level = level;
  driver.pointAt(100, 700);
  driver.frame();  // the play screen finds no move: game over
}

// Records the sounds the game asks for through the rules' listener, still playing them.
struct SoundLog {
  std::vector<RuleSound> sounds;

  void install() {
    RuleSoundListener inner = game.puzzle.playSound;
    game.puzzle.playSound = [this, inner](RuleSound sound) {
      sounds.push_back(sound);
      if (inner) inner(sound);
    };
  }
  int count(RuleSound sound) const {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
  }
};

// The bytes of a file in the program folder ("HS.raw", "player.raw"); empty when it is missing.
inline std::string programFile(const GameDriver& driver, const std::string& name) {
  std::ifstream in(driver.folder.file(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pixels of the green text of new entries in row `row` (1..10) of the high-score screen. The
// glyphs sit below the top of their line box, so the band starts 8 pixels down.
inline int greenInRow(const TgaImage& screen, int row) {
  return pixelsOfColour(screen, 120, 258 + 35 * (row - 1), 786, 30, 0, 127, 0, 30);
}

// Submissions stay in the online service instead of going out: no worker starts, so the request
// built for the server stays readable (the service ends Failed, as without a network).
inline void keepSubmissionsOffline() {
  game.onlineScores->setThreadStarterForTesting([](std::function<void()>) { return false; });
}

// The fields of the last submission, decoded; empty when none was built.
inline std::map<std::string, std::string> submittedFields() {
  std::map<std::string, std::string> fields;
  if (auto parsed = parseFormBody(game.onlineScores->body())) {
    for (auto& [name, value] : *parsed) fields[name] = value;
  }
  return fields;
}
