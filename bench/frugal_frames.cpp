// What the running game costs on each screen when little or nothing moves, beside two floors the
// benchmark makes itself in the same run. Run under a display:
//   SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x768x24"
//       build/bench/bench_frugal_frames [seconds per part, default 4] [one screen's name]
//
// Each part runs in its own process, so that its peak resident memory is its own:
//   - bare window: an SDL OpenGL window that only waits for events;
//   - clear and swap: a window that clears and swaps at the display's rate (paced like the game);
//   - the game: per screen (title, mode select, play with nothing moving, play while a group
//     shrinks, high scores, online scores) the frames per second, the CPU share of one core and
//     the share of frames the window skipped, all with frame pacing on; and the peak resident
//     memory after loading and at the end, with the private memory also on reaching the title.
//   - the title beside the floor: on a shared machine the cost of the same frames swings with
//     what else runs (the floor alone moved from 4% to 11% of a core between runs), so for a few
//     rounds a fresh clear-and-swap process runs at the same time as the title, both measured
//     over the same seconds, and each round gives the title's CPU share over the floor's; the
//     median of those ratios is the figure to quote.
#include <SDL.h>
#include <SDL_opengl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "bench/process_clock.h"
#include "game/frame_loop.h"
#include "game/game_context.h"
#include "game/reduced_motion.h"
#include "game/startup.h"
#include "media/input/input.h"
#include "media/tools/program_folder.h"
#include "media/window/render_window_gl.h"
#include "puzzle/group_rules.h"
#include "puzzle/level_rules.h"

namespace {

double peakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

// The process's resident memory now, split as the kernel reports it (anonymous, file-backed,
// shared), in MiB.
void printResidentNow(const char* when) {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return;
  char line[256];
  double values[4] = {};
  const char* keys[4] = {"VmRSS:", "RssAnon:", "RssFile:", "RssShmem:"};
  while (std::fgets(line, sizeof line, status) != nullptr) {
    for (int i = 0; i < 4; ++i) {
      if (std::strncmp(line, keys[i], std::strlen(keys[i])) == 0) {
        values[i] = std::atof(line + std::strlen(keys[i])) / 1024.0;
      }
    }
  }
  std::fclose(status);
  // Private memory leaves out the pages of shared libraries that every GL program touches.
  // A clean page of a library only this process maps counts as private too, so the dirty part
  // is given alone as well: it does not move with what other programs have open.
  double privateMiB = 0.0, dirtyMiB = 0.0;
  if (FILE* rollup = std::fopen("/proc/self/smaps_rollup", "r")) {
    while (std::fgets(line, sizeof line, rollup) != nullptr) {
      long kib = 0;
      if (std::sscanf(line, "Private_Clean: %ld", &kib) == 1) {
        privateMiB += static_cast<double>(kib) / 1024.0;
      } else if (std::sscanf(line, "Private_Dirty: %ld", &kib) == 1) {
        privateMiB += static_cast<double>(kib) / 1024.0;
        dirtyMiB += static_cast<double>(kib) / 1024.0;
      }
    }
    std::fclose(rollup);
  }
  std::printf(
      "      resident %-17s: %6.1f MiB (anonymous %.1f, files %.1f, shared %.1f), private "
      "%.1f MiB (dirty %.1f)\n",
      when, values[0], values[1], values[2], values[3], privateMiB, dirtyMiB);
}

SDL_Window* openBareWindow(SDL_GLContext& context) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (window == nullptr) return nullptr;
  context = SDL_GL_CreateContext(window);
  SDL_GL_SetSwapInterval(1);
  return window;
}

// The floor of any OpenGL window: it waits for events and draws nothing.
int bareWindow(double seconds) {
  SDL_GLContext context = nullptr;
  SDL_Window* window = openBareWindow(context);
  if (window == nullptr) return 1;
  const RunShare share = measureRunShare(seconds, [] {
    SDL_Event event;
    SDL_WaitEventTimeout(&event, 100);
  });
  (void)share.framesPerSecond;
  printResidentNow("of bare window");
  std::printf("floor: bare window       : CPU %5.1f%% of one core, peak resident %6.1f MiB\n",
              share.cpuPercent, peakResidentMiB());
  return 0;
}

// The floor of a window that redraws every frame: clear and swap at the display's rate, slept to
// the refresh period where the swap does not wait (as under a virtual display).
RunShare measureClearAndSwap(double seconds, int readyPipe = -1) {
  SDL_GLContext context = nullptr;
  SDL_Window* window = openBareWindow(context);
  if (window == nullptr) return {};
  if (readyPipe >= 0) {
    const char ready = 'r';
    if (write(readyPipe, &ready, 1) != 1) return {};
  }
  const auto period = std::chrono::nanoseconds(1000000000 / 60);
  auto next = std::chrono::steady_clock::now();
  const RunShare share = measureRunShare(seconds, [&] {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
    }
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    next += period;
    const auto now = std::chrono::steady_clock::now();
    if (next > now) {
      std::this_thread::sleep_for(next - now);
    } else {
      next = now;
    }
  });
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  return share;
}

int clearAndSwap(double seconds) {
  const RunShare share = measureClearAndSwap(seconds);
  if (share.framesPerSecond <= 0.0) return 1;
  std::printf(
      "floor: clear and swap    : %6.1f frames/s, CPU %5.1f%% of one core, "
      "peak resident %6.1f MiB\n",
      share.framesPerSecond, share.cpuPercent, peakResidentMiB());
  return 0;
}

// Starts the removal of some group of two or more blocks; a new board when none is left.
void startSomeRemoval() {
  Board& board = game.board;
  PuzzleState& state = game.puzzle;
  for (int i = 0; i < board.cellCount; ++i) {
    const BoardCell& cell = board.cells[i];
    const bool right =
        i % board.columns + 1 < board.columns && board.cells[i + 1].colour == cell.colour;
    const bool below =
        i + board.columns < board.cellCount && board.cells[i + board.columns].colour == cell.colour;
    if (cell.colour != 0 && (right || below)) {
      markGroup(board, state, i);
      removeMarkedGroup(board, state);
      return;
    }
  }
  startNewGame(state, 1);
  game.screenState = NewGame;
}

// When set, only the screen of this name is measured (the others still run their frames, as
// the benchmark walks through them in order, but are not timed).
const char* onlyScreen = nullptr;

// The running game's screen as it is: a few frames to settle, then `seconds` measured.
RunShare measureScreen(RenderWindowGL* window, double seconds,
                       const std::function<void()>& beforeFrame, double& skippedShare,
                       double& inPartShare) {
  for (int i = 0; i < 30; ++i) {
    if (beforeFrame) beforeFrame();
    runFrame();
  }
  const RenderWindowGL::FrameCounts before = window->frameCounts();
  const RunShare share = measureRunShare(seconds, [&] {
    if (beforeFrame) beforeFrame();
    runFrame();
  });
  const RenderWindowGL::FrameCounts after = window->frameCounts();
  const double presented = static_cast<double>(after.presented - before.presented);
  const double skipped = static_cast<double>(after.skipped - before.skipped);
  const double inPart = static_cast<double>(after.drawnInPart - before.drawnInPart);
  const double frames = presented + skipped > 0 ? presented + skipped : 1.0;
  skippedShare = 100.0 * skipped / frames;
  inPartShare = 100.0 * inPart / frames;
  return share;
}

void gameScreen(const char* name, RenderWindowGL* window, double seconds,
                const std::function<void()>& beforeFrame = nullptr) {
  if (onlyScreen != nullptr && std::strcmp(onlyScreen, name) != 0) return;
  double skipped = 0.0, inPart = 0.0;
  const RunShare share = measureScreen(window, seconds, beforeFrame, skipped, inPart);
  std::printf(
      "game: %-22s: %6.1f frames/s, CPU %5.1f%% of one core, %5.1f%% frames skipped, "
      "%5.1f%% drawn in part\n",
      name, share.framesPerSecond, share.cpuPercent, skipped, inPart);
}

// The pipes between the game's process and the benchmark's own: the game asks for a floor
// measure with a byte and reads back the floor's CPU share.
struct FloorPipes {
  int ask = -1;     // the game writes here
  int answer = -1;  // and reads the share here
};
FloorPipes floorPipes;
constexpr int kRounds = 5;

// Starts a floor process that runs while the caller measures; `floorShare` then waits for its
// CPU share.
bool startFloor() {
  const char request = 'f';
  char go = 0;
  return write(floorPipes.ask, &request, 1) == 1 && read(floorPipes.answer, &go, 1) == 1;
}

double floorShare() {
  double share = 0.0;
  if (read(floorPipes.answer, &share, sizeof share) != static_cast<ssize_t>(sizeof share)) {
    return 0.0;
  }
  return share;
}

void titleBesideTheFloor(RenderWindowGL* window, double seconds) {
  if (onlyScreen != nullptr && std::strcmp(onlyScreen, "title") != 0) return;
  std::vector<double> ratios;
  for (int round = 1; round <= kRounds; ++round) {
    if (!startFloor()) break;
    double skipped = 0.0, inPart = 0.0;
    const RunShare title = measureScreen(window, seconds, nullptr, skipped, inPart);
    const double floor = floorShare();
    if (floor <= 0.0) continue;
    ratios.push_back(title.cpuPercent / floor);
    std::printf("      round %d: floor %5.1f%%, title %5.1f%% at %.1f frames/s: %.2f times\n",
                round, floor, title.cpuPercent, title.framesPerSecond, ratios.back());
  }
  if (ratios.empty()) return;
  std::sort(ratios.begin(), ratios.end());
  std::printf("title beside the floor     : median %.2f times (%.2f to %.2f) over %zu rounds\n",
              ratios[ratios.size() / 2], ratios.front(), ratios.back(), ratios.size());
}

int runGame(double seconds) {
  setProgramFolderForTesting(TX_GAME_FOLDER);
  // The pointer rests where no button is, the button up.
  static ScriptedInput pointer;
  pointer.x = 8;
  pointer.y = 760;
  setInputSource(&pointer);
  if (!startUp()) return 1;
  auto* window = dynamic_cast<RenderWindowGL*>(game.window);
  if (window == nullptr) return 1;
  window->setFramePacing(true);
  while (!game.loading.done) runFrame();
  std::printf("game: peak resident after loading: %6.1f MiB\n", peakResidentMiB());
  printResidentNow("after loading");

  while (game.screenState != TitleMenu) runFrame();
  // The loading picture is still held on the frame loading ends; on the title it is gone.
  printResidentNow("on the title");
  gameScreen("title", window, seconds);
  // The same title for a player who asked for reduced motion: the pattern stands still.
  askReducedMotionForThisRun(true);
  decideReducedMotion();
  gameScreen("title, reduced motion", window, seconds);
  askReducedMotionForThisRun(false);
  decideReducedMotion();
  titleBesideTheFloor(window, seconds);
  game.screenState = ModeSelect;
  gameScreen("mode select", window, seconds);

  game.puzzle.levelSeed = [] { return 1u; };
  startNewGame(game.puzzle, 1);
  game.screenState = NewGame;
  runFrame();
  gameScreen("play, nothing moving", window, seconds);
  gameScreen("play, group shrinking", window, seconds, [] {
    if (!game.puzzle.removing) startSomeRemoval();
  });
  game.screenState = HighScores;
  gameScreen("high scores", window, seconds);
  game.screenState = OnlineScores;
  gameScreen("online scores", window, seconds);
  std::printf("game: peak resident at the end  : %6.1f MiB\n", peakResidentMiB());
  printResidentNow("at the end");
  setInputSource(nullptr);
  shutDown();
  return 0;
}

int inChild(const std::function<int()>& part) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    const int status = part();
    std::fflush(stdout);
    _exit(status);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 4.0;
  if (argc > 2) onlyScreen = argv[2];
  int failed = 0;
  failed |= inChild([&] { return bareWindow(seconds); });
  failed |= inChild([&] { return clearAndSwap(seconds); });
  // The game's process asks for floor measures while it runs; each is a fresh process, forked
  // from this one, which has no window of its own. Once the floor's window is up the game is
  // told to go, and it gets the floor's share when both have measured.
  int ask[2], answer[2];
  if (pipe(ask) != 0 || pipe(answer) != 0) return 1;
  std::fflush(stdout);
  const pid_t game = fork();
  if (game == 0) {
    close(ask[0]);
    close(answer[1]);
    floorPipes = {ask[1], answer[0]};
    const int status = runGame(seconds);
    std::fflush(stdout);
    _exit(status);
  }
  close(ask[1]);
  close(answer[0]);
  char request = 0;
  while (read(ask[0], &request, 1) == 1) {
    int result[2];
    if (pipe(result) != 0) break;
    const pid_t floor = fork();
    if (floor == 0) {
      close(result[0]);
      const double share = measureClearAndSwap(seconds + 0.5, result[1]).cpuPercent;
      _exit(write(result[1], &share, sizeof share) == static_cast<ssize_t>(sizeof share) ? 0 : 1);
    }
    close(result[1]);
    char ready = 0;
    if (read(result[0], &ready, 1) != 1 || write(answer[1], &ready, 1) != 1) break;
    double share = 0.0;
    if (read(result[0], &share, sizeof share) != static_cast<ssize_t>(sizeof share)) share = 0.0;
    close(result[0]);
    waitpid(floor, nullptr, 0);
    if (write(answer[1], &share, sizeof share) != static_cast<ssize_t>(sizeof share)) break;
  }
  close(ask[0]);
  close(answer[1]);
  int status = 0;
  waitpid(game, &status, 0);
  failed |= WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  return failed;
}
