// The way to the title as a player meets it, and the cost of sitting on the title.
// Run under a display (xvfb-run -a -s "-screen 0 1024x768x24" build/bench/bench_title_screen).
//
//   1. Time from the start of the program to the first frame that draws the title menu, on the
//      real clock with frame pacing on, split into its stages: the first logo, the loading
//      frames, the falling panel, the logo zoom and the unfolding buttons.
//   2. The mean time of one title frame with pacing off, and the CPU share on the title menu: the
//   real loop for a few seconds of wall time with the
//      pointer resting on a button (so the sparkles animate), pacing on and off, CPU time of the
//      process over wall time.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "bench/process_clock.h"
#include "game/frame_loop.h"
#include "game/game_context.h"
#include "game/startup.h"
#include "media/input/input.h"
#include "media/tools/program_folder.h"
#include "media/window/render_window_gl.h"

namespace {

void cpuShare(RenderWindowGL* window, bool pacing, double seconds) {
  window->setFramePacing(pacing);
  const RunShare share = measureRunShare(seconds, runFrame);
  std::printf("title, pacing %-3s: %6.1f frames/s, CPU %5.1f%% of one core\n",
              pacing ? "on" : "off", share.framesPerSecond, share.cpuPercent);
}

}  // namespace

int main() {
  const double start = wallSeconds();
  setProgramFolderForTesting(TX_GAME_FOLDER);
  if (!startUp()) return 1;
  auto* window = dynamic_cast<RenderWindowGL*>(game.window);
  if (window == nullptr) return 1;
  window->setFramePacing(true);
  // The pointer rests on the High Scores button, which the player does not press.
  static ScriptedInput pointer;
  pointer.x = 200;
  pointer.y = 360;
  setInputSource(&pointer);

  const double started = wallSeconds();
  double logoEnd = 0, loaded = 0;
  double stageEnd[3] = {};  // the panel landed, the logo full, the buttons unfolded
  int frames = 0;
  while (game.screenState != TitleMenu || !game.loading.done) {
    const bool wasLoading = !game.loading.done;
    const int state = game.screenState;
    const int phase = game.loading.logoPhase;
    runFrame();
    ++frames;
    if (phase == 0 && game.loading.logoPhase == 1) logoEnd = wallSeconds();
    if (wasLoading && game.loading.done) loaded = wallSeconds();
    if (!wasLoading && state <= IntroButtons && game.screenState != state)
      stageEnd[state] = wallSeconds();
  }
  runFrame();  // the first frame that draws the title menu
  ++frames;
  const double title = wallSeconds();
  std::printf("start-up          : %7.0f ms\n", (started - start) * 1e3);
  std::printf("first logo        : %7.0f ms\n", (logoEnd - started) * 1e3);
  std::printf("loading frames    : %7.0f ms\n", (loaded - logoEnd) * 1e3);
  std::printf("falling panel     : %7.0f ms\n", (stageEnd[0] - loaded) * 1e3);
  std::printf("logo zoom         : %7.0f ms\n", (stageEnd[1] - stageEnd[0]) * 1e3);
  std::printf("buttons           : %7.0f ms\n", (stageEnd[2] - stageEnd[1]) * 1e3);
  std::printf("start to title    : %7.0f ms (%d frames)\n", (title - start) * 1e3, frames);

  for (int i = 0; i < 60; ++i) runFrame();  // the sparkles under way
  window->setFramePacing(false);
  const int timed = 300;
  const double frameStart = wallSeconds();
  for (int i = 0; i < timed; ++i) runFrame();
  std::printf("title frame       : %7.2f ms (pacing off, mean of %d)\n",
              (wallSeconds() - frameStart) * 1e3 / timed, timed);
  cpuShare(window, true, 5.0);
  cpuShare(window, false, 5.0);
  setInputSource(nullptr);
  shutDown();
  return 0;
}
