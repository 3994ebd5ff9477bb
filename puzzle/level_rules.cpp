/*
 * Keeps the numbers of a game in PuzzleState. A new game resets them. Each level's set-up adds the
 * previous bonus, picks the colour count, fills the board and fixes how many blocks must go.
 * Removals are scored as they happen. When no move is left, checkLevelEnd either computes a bonus
 * and advances the level, for continueToNextLevel to set up, or ends the game.
 */
#include "puzzle/level_rules.h"

#include "puzzle/board_fill.h"
#include "puzzle/group_rules.h"

void startNewGame(PuzzleState& state, int mode) {
  state.gameMode = mode;
  state.score = 0;
  state.level = 1;
  state.lastGain = 0;
  state.levelOver = false;
  state.levelStartScore = 0;
  // Zeroed so that the first setupLevel adds nothing to the score.
  state.levelBonus = 0;
  state.gameOver = false;
  state.undoAvailable = false;
  // A game left during a removal must not leave the next one waiting for it to end.
  state.removing = false;
  state.settlePending = false;
}

void setupNewGame(Board& board, PuzzleState& state) {
  setBoardGeometry(board);
  resetBoardCells(board);
  setupLevel(board, state);
}

void setupLevel(Board& board, PuzzleState& state) {
  // The bonus is added before levelStartScore is taken, so the next level's gain leaves it out.
  state.score += static_cast<uint32_t>(state.levelBonus);
  state.remainSoundPlayed = false;
  state.colourCount = colourCountForLevel(state.level);
  fillBoard(board, state);
  state.needed = neededForLevel(state.gameMode, state.level, state.colourCount, board.cellCount);
  state.removedThisLevel = 0;
  state.levelStartScore = static_cast<int32_t>(state.score);
}

int32_t colourCountForLevel(int32_t level) {
  if (level <= 3) return 3;
  if (level <= 6) return 4;
  if (level <= 9) return 5;
  return 6;
}

int32_t neededForLevel(int32_t mode, int32_t level, int32_t colourCount, int32_t cellCount) {
  // Per mode: blocks allowed to remain for each colour above two, how fast the allowance
  // shrinks from level 13 on, and the level from which every block must go.
  int32_t perColour = 6, perLevel = 2, allLevel = 25;
  if (mode == 2) {
    perColour = 10, perLevel = 4, allLevel = 23;
  } else if (mode == 3) {
    perColour = 20, perLevel = 8, allLevel = 23;
  }
  // E.g. a 100-cell board in mode 1 with 6 colours needs 100 - 6 * 4 = 76; on level 15 it needs 76
  // + 2 * 3 = 82, and from level 25 all 100.
  int32_t needed = cellCount - perColour * (colourCount - 2);
  if (level >= allLevel) {
    needed = cellCount;
  } else if (level >= 13) {
    needed += perLevel * (level - 12);
  }
  return needed > cellCount ? cellCount : needed;
}

int32_t scoreRemoval(const PuzzleState& state, int32_t n) {
  const uint32_t level = static_cast<uint32_t>(state.level);
  const uint32_t count = static_cast<uint32_t>(n);
  // Taken in uint32_t so overflow wraps; e.g. level 10, 6 colours, 10 blocks gives 121 * 6 * 10 *
  // 100 = 726000.
  const uint32_t gain =
      (level + 1) * (level + 1) * static_cast<uint32_t>(state.colourCount) * level * count * count;
  return static_cast<int32_t>(gain);
}

int32_t remainingToRemove(const PuzzleState& state) {
  const int32_t left = state.needed - state.removedThisLevel;
  return left < 0 ? 0 : left;
}

bool updateRemainSound(PuzzleState& state) {
  if (remainingToRemove(state) != 0 || state.remainSoundPlayed) return false;
  playRuleSound(state, RuleSound::Remain);
  state.remainSoundPlayed = true;
  return true;
}

void checkLevelEnd(const Board& board, PuzzleState& state) {
  if (state.levelOver) return;
  state.levelOver = checkForMoves(board, state);
  if (!state.levelOver) return;
  if (state.blocksLeft <= board.cellCount - state.needed) {
    const uint32_t levelBase = static_cast<uint32_t>(state.level) * 100000u;
    // levelBase plus the points gained on this level.
    const uint32_t base = levelBase - static_cast<uint32_t>(state.levelStartScore) + state.score;
    playRuleSound(state, RuleSound::LevelUp);
    uint32_t bonus = base;
    // E.g. level 2, 5000 points gained, 4 blocks left: base 205000, half 102500, divided by 4 is
    // 25625, so levelBonus is 225625; with none left it is 405000.
    if (state.blocksLeft > 0) bonus = (base >> 1) / static_cast<uint32_t>(state.blocksLeft);
    state.levelBonus = static_cast<int32_t>(bonus + levelBase);
    // The level advances here, so continueToNextLevel's setupLevel already works on the new one.
    state.level += 1;
    state.undoAvailable = false;
  } else {
    playRuleSound(state, RuleSound::GameOver);
    state.gameOverMusicPending = true;
    state.gameOver = true;
    state.undoAvailable = false;
  }
}

void continueToNextLevel(Board& board, PuzzleState& state) {
  if (!state.levelOver || state.gameOver) return;
  setupLevel(board, state);
  playRuleSound(state, RuleSound::ShiftTiles);
  state.levelOver = false;
  state.undoAvailable = false;
}
