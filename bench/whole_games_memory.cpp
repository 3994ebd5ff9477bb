// Private memory from game to game: ten whole games of mode 1 in a row through the real frame
// loop (the mode chosen on its panel, every group pressed on the screen, the level ends and the
// game over pressed through, a qualifying score entered), with the private memory of the
// process (Private_Clean + Private_Dirty of /proc/self/smaps_rollup) after loading and after
// each game. Run under a display:
//   SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24"
//   build/bench/bench_whole_games_memory
#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "game/game_context.h"
#include "media/input/input.h"
#include "tests/support/game_driver.h"
#include "tests/support/play_bot.h"

namespace {

// Kibibytes of private memory (or of its dirty part alone, which does not move with the
// libraries other programs happen to map), or -1 when the kernel does not tell.
long privateKiB(bool dirtyOnly = false) {
  std::ifstream rollup("/proc/self/smaps_rollup");
  std::string line;
  long total = 0;
  bool found = false;
  while (std::getline(rollup, line)) {
    long value = 0;
    if ((!dirtyOnly && std::sscanf(line.c_str(), "Private_Clean: %ld", &value) == 1) ||
        std::sscanf(line.c_str(), "Private_Dirty: %ld", &value) == 1) {
      total += value;
      found = true;
    }
  }
  return found ? total : -1;
}

// One game of mode 1 from the mode-select screen to the high-score table; false when it got
// stuck.
bool playOneGame(GameDriver& driver) {
  game.screenState = ModeSelect;
  driver.frame();
  driver.clickAt(160, 450);
  if (game.screenState != Playing) return false;
  for (int presses = 0; !game.puzzle.gameOver; ++presses) {
    if (presses > 2000) return false;
    if (game.puzzle.levelOver) {
      driver.clickAt(512, 745);
      continue;
    }
    const int cell = largestGroupCell(game.board);
    if (cell < 0) return false;
    removeGroupByPressing(driver, cell);
  }
  driver.clickAt(512, 745);
  if (game.puzzle.nameEntryActive) {
    driver.key(Key::Enter, true);
    driver.frame();
    driver.key(Key::Enter, false);
    driver.frame();
  }
  driver.frames(20);
  return true;
}

}  // namespace

int main() {
  GameDriver driver(GameDriverOptions{.frameMs = 100});
  if (!driver.started()) {
    std::fprintf(stderr, "the game did not start: %s\n", driver.startError().c_str());
    return 1;
  }
  driver.frames(20);
  std::printf("after loading : %8.1f MiB private, %.1f MiB dirty\n", privateKiB() / 1024.0,
              privateKiB(true) / 1024.0);
  // The same game each time: level n is filled from seed 500 + n.
  game.puzzle.levelSeed = [] { return 500u + static_cast<uint32_t>(game.puzzle.level); };
  long first = 0, firstDirty = 0;
  for (int i = 1; i <= 10; ++i) {
    if (!playOneGame(driver)) {
      std::fprintf(stderr, "game %d got stuck\n", i);
      return 1;
    }
    const long now = privateKiB();
    const long dirty = privateKiB(true);
    if (i == 1) {
      first = now;
      firstDirty = dirty;
    }
    const struct mallinfo2 heap = mallinfo2();
    std::printf(
        "after game %2d : %6.1f MiB private (%+.2f since the first), %.1f dirty (%+.2f); heap "
        "%.1f MiB in use of %.1f, %.1f mapped\n",
        i, now / 1024.0, (now - first) / 1024.0, dirty / 1024.0, (dirty - firstDirty) / 1024.0,
        heap.uordblks / 1048576.0, heap.arena / 1048576.0, heap.hblkhd / 1048576.0);
  }
  return 0;
}
