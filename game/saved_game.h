#pragma once

#include <cstdint>
#include <string>

#include "game/screen_state.h"
#include "puzzle/board.h"
#include "puzzle/game_record.h"
#include "puzzle/player_actions.h"
#include "puzzle/puzzle_state.h"

// The game in progress kept on disk as the text form of its record, so that a closed window, a
// crash or a power cut does not lose it. The file lies in the state folder (getStateFolder) and
// is replaced whole after every action and at every new level, by a thread of its own so that
// the flush to disk never holds up a frame; it goes when the game has been concluded or
// abandoned.

constexpr const char* kSavedGameFileName = "saved-game.txt";

// The file: getStateFolder() + '/' + kSavedGameFileName.
std::string savedGamePath();

// Replaces the saved game with `record`, whole, on the calling thread. A record past its bounds is
// no longer kept: the save is removed instead. A save that cannot be written is reported on stderr
// once a run. Returns whether the record is on disk.
bool writeSavedGame(const GameRecord& record);

// Removes the saved game, if there is one.
void removeSavedGame();

// Removes what an interrupted write left: the temporary files beside the save.
void removeSavedGameLeftovers();

enum class SavedGameRead {
  None,      // no save
  Good,      // `record` holds a game that replays; `board` and `state` are that game
  SetAside,  // the save could not be read, decoded or replayed: renamed aside, said on stderr
};

// Reads the save and replays it on `board` and `state`. A bad save (a newer version among them)
// is never removed or overwritten: it is renamed to the save's name with ".rejected-" and a
// number, so that the next write starts a new file.
SavedGameRead readSavedGame(GameRecord& record, Board& board, PuzzleState& state);

// The game's side, on the global game context.

// Start-up: clears the leftovers and reads the save; a good one waits for Play on the title.
void loadSavedGameAtStart();
// The screen the title's Play leads to: the waiting saved game, replayed on the game's board
// with its music (Playing), or `usual` when none waits.
ScreenState screenAfterTitle(ScreenState usual);
// The record kept as the game goes, each step saved: a new game's first level was filled, the
// next level was filled, a press on the board, the Undo button.
void recordNewGame();
void recordNextLevel();
void recordBoardPress(BoardPress press);
void recordUndoPress();
// The game was concluded (its score entered or found not to qualify) or abandoned.
void forgetSavedGame();
// Hands `record` to the save's writer thread: written whole, or the save removed when the
// record is past its bounds. Returns at once.
void queueSavedGame(const GameRecord& record);
// Returns once the writer thread has carried out every save and removal asked for so far.
void flushSavedGame();
// Shutdown: the last save is written, then the writer thread ends.
void stopSavedGameWriter();
