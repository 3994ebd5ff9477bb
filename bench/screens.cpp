// What the mode-select and play screens cost per frame, and the game's CPU share on each with
// frame pacing on. Run under a display:
//   xvfb-run -a -s "-screen 0 1024x768x24" build/bench/bench_screens [seconds per share, default 5]
//
// For each screen: the whole frame (screen, input, sparkles, pointer, flip) with pacing off,
// the screen's drawing handler alone (the CPU time to submit it), the primitives drawn and the
// textures bound per frame, then the frames per second and CPU share of one core with pacing on.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "game/frame_loop.h"
#include "game/game_context.h"
#include "game/screens.h"
#include "game/startup.h"
#include "media/picture/draw_calls.h"
#include "media/picture/texture_binding.h"
#include "media/tools/program_folder.h"
#include "media/window/render_window_gl.h"
#include "puzzle/level_rules.h"

namespace {

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double wallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void measureScreen(const char* name, RenderWindowGL* window, double shareSeconds) {
  window->setFramePacing(false);
  for (int i = 0; i < 50; ++i) runFrame();  // warm up

  const int frames = 1000;
  const uint64_t drawsBefore = drawCallCount();
  const uint64_t bindsBefore = textureBindCount();
  double start = wallSeconds();
  for (int i = 0; i < frames; ++i) runFrame();
  const double frameUs = (wallSeconds() - start) * 1e6 / frames;
  const double draws = static_cast<double>(drawCallCount() - drawsBefore) / frames;
  const double binds = static_cast<double>(textureBindCount() - bindsBefore) / frames;

  const ScreenDraw draw = screenHandlers(game.screenState).draw;
  start = wallSeconds();
  for (int i = 0; i < frames; ++i) draw();
  const double drawUs = (wallSeconds() - start) * 1e6 / frames;
  runFrame();  // present what the handler calls submitted

  window->setFramePacing(true);
  const double wallStart = wallSeconds();
  const double cpuStart = cpuSeconds();
  int paced = 0;
  while (wallSeconds() - wallStart < shareSeconds) {
    runFrame();
    ++paced;
  }
  const double wall = wallSeconds() - wallStart;
  const double cpu = cpuSeconds() - cpuStart;

  std::printf("%s\n", name);
  std::printf("  whole frame, pacing off : %8.1f us\n", frameUs);
  std::printf("  drawing handler alone   : %8.1f us\n", drawUs);
  std::printf("  primitives per frame    : %8.1f\n", draws);
  std::printf("  texture binds per frame : %8.1f\n", binds);
  std::printf("  pacing on               : %8.1f frames/s, CPU %.1f%% of one core\n", paced / wall,
              100.0 * cpu / wall);
}

}  // namespace

int main(int argc, char** argv) {
  const double shareSeconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  setProgramFolderForTesting(TX_GAME_FOLDER);
  if (!startUp()) return 1;
  auto* window = dynamic_cast<RenderWindowGL*>(game.window);
  if (window == nullptr) return 1;
  while (!game.loadingDone) runFrame();

  game.screenState = ModeSelect;
  measureScreen("mode select (pointer on no button)", window, shareSeconds);

  // A full board of the first level, nothing selected, nothing moving.
  game.puzzle.levelSeed = [] { return 1u; };
  startNewGame(game.puzzle, 1);
  game.screenState = NewGame;
  runFrame();
  measureScreen("play screen (full board, nothing moving)", window, shareSeconds);
  shutDown();
  return 0;
}
