// Plays the puzzle through the operations the play screen calls and prints how fast they run:
//   clicks   a removal cycle on a full board: the press that marks a group, the press that
//            removes it, the frame in which the blocks vanish and the board settles, and the
//            level-end check of that frame;
//   games    complete games by a bot that always removes the largest selectable group, in
//            each game mode, from the first level to game over.
// Usage: bench_puzzle [seconds per figure, default 2]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "puzzle/board.h"
#include "puzzle/group_rules.h"
#include "puzzle/level_rules.h"

namespace {

using Clock = std::chrono::steady_clock;

// Long enough for a removed group to vanish in one frame.
constexpr uint32_t kVanishFrame = 130;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The cell of the largest group the marking would select, or -1 when no move is left.
int largestGroup(Board& board, PuzzleState& silent) {
  bool seen[kBoardCapacity] = {};
  int best = -1;
  int bestSize = 0;
  for (int i = 0; i < board.cellCount; ++i) {
    if (seen[i] || !hasMatchingNeighbour(board, i)) continue;
    markGroup(board, silent, i);
    int size = 0;
    for (int j = 0; j < board.cellCount; ++j) {
      if (!board.cells[j].marked) continue;
      seen[j] = true;
      ++size;
    }
    if (size > bestSize) {
      bestSize = size;
      best = i;
    }
  }
  clearMarks(board);
  return best;
}

// One press, the removal press and the frame that settles the board.
void removeGroupAt(Board& board, PuzzleState& state, int cell) {
  clickBlock(board, state, cell);
  clickBlock(board, state, cell);
  advanceRemoval(board, state, kVanishFrame);
  checkLevelEnd(board, state);
}

struct GameResult {
  int level;
  uint32_t score;
  long removals;
};

GameResult playGame(Board& board, PuzzleState& state, int mode) {
  PuzzleState silent;
  startNewGame(state, mode);
  setupNewGame(board, state);
  long removals = 0;
  while (true) {
    if (state.levelOver) {
      if (state.gameOver) break;
      continueToNextLevel(board, state);
      continue;
    }
    const int cell = largestGroup(board, silent);
    if (cell < 0) {  // cannot happen before checkLevelEnd has seen it, but stay safe
      checkLevelEnd(board, state);
      continue;
    }
    removeGroupAt(board, state, cell);
    updateRemainSound(state);
    ++removals;
  }
  return {state.level, state.score, removals};
}

void measureClicks(double seconds) {
  auto board = std::make_unique<Board>();
  PuzzleState state;
  uint32_t seed = 1;
  state.levelSeed = [&seed] { return seed++; };
  startNewGame(state, 1);
  setupNewGame(*board, state);
  long cycles = 0;
  double elapsed = 0.0;
  const Clock::time_point start = Clock::now();
  while (elapsed < seconds) {
    for (int batch = 0; batch < 1000; ++batch) {
      if (state.levelOver) {
        startNewGame(state, 1);
        setupNewGame(*board, state);
      }
      // The first selectable block, as cheap to find as the play screen's cell lookup.
      int cell = 0;
      while (cell < board->cellCount && !hasMatchingNeighbour(*board, cell)) ++cell;
      if (cell == board->cellCount) {
        checkLevelEnd(*board, state);
        continue;
      }
      removeGroupAt(*board, state, cell);
      ++cycles;
    }
    elapsed = secondsSince(start);
  }
  const double perCycle = elapsed / static_cast<double>(cycles) * 1e6;
  std::printf("removal cycles: %ld in %.2f s = %.0f cycles/s, %.2f us per cycle\n", cycles, elapsed,
              static_cast<double>(cycles) / elapsed, perCycle);
  std::printf("clicks (two a cycle, frame work included): %.0f clicks/s, %.2f us per click\n",
              2.0 * static_cast<double>(cycles) / elapsed, perCycle / 2.0);
}

void measureGames(double seconds, int mode) {
  auto board = std::make_unique<Board>();
  PuzzleState state;
  uint32_t seed = 1000u * static_cast<uint32_t>(mode);
  state.levelSeed = [&seed] { return seed++; };
  long games = 0, removals = 0, levels = 0, bestLevel = 0;
  double scores = 0.0;
  double elapsed = 0.0;
  const Clock::time_point start = Clock::now();
  while (elapsed < seconds) {
    const GameResult result = playGame(*board, state, mode);
    ++games;
    removals += result.removals;
    levels += result.level;
    if (result.level > bestLevel) bestLevel = result.level;
    scores += result.score;
    elapsed = secondsSince(start);
  }
  std::printf(
      "mode %d bot games: %ld in %.2f s = %.0f games/s; per game %.1f removals, level %.2f "
      "(best %ld), score %.0f\n",
      mode, games, elapsed, static_cast<double>(games) / elapsed,
      static_cast<double>(removals) / static_cast<double>(games),
      static_cast<double>(levels) / static_cast<double>(games), bestLevel,
      scores / static_cast<double>(games));
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
  if (!(seconds > 0.0)) seconds = 2.0;
  measureClicks(seconds);
  for (int mode = 1; mode <= 3; ++mode) measureGames(seconds, mode);
  return 0;
}
