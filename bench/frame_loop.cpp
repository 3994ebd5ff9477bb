// The frame loop's own cost and the game's CPU share, with and without frame pacing.
// Run under a display (xvfb-run -a -s "-screen 0 1024x768x24" build/bench/bench_frame_loop).
//
//   1. per frame: the whole frame (clock, screen dispatch, input, flip) on a screen that draws
//      nothing, and the flip alone, each over many frames with pacing off; their difference is
//      the loop's own cost.
//   2. CPU share: the real loop for a few seconds of wall time, pacing on and off, CPU time of
//      the process over wall time.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/process_clock.h"
#include "game/frame_loop.h"
#include "game/game_context.h"
#include "game/startup.h"
#include "media/tools/program_folder.h"
#include "media/window/render_window_gl.h"

namespace {

template <typename Step>
double microsecondsPer(int count, Step step) {
  double start = wallSeconds();
  for (int i = 0; i < count; ++i) step();
  return (wallSeconds() - start) * 1e6 / count;
}

void cpuShare(RenderWindowGL* window, bool pacing, double seconds) {
  window->setFramePacing(pacing);
  const RunShare share = measureRunShare(seconds, runFrame);
  std::printf("pacing %-3s: %6.1f frames/s, CPU %5.1f%% of one core\n", pacing ? "on" : "off",
              share.framesPerSecond, share.cpuPercent);
}

}  // namespace

int main() {
  setProgramFolderForTesting(TX_GAME_FOLDER);
  if (!startUp()) return 1;
  auto* window = dynamic_cast<RenderWindowGL*>(game.window);
  if (window == nullptr) return 1;
  // Past the loading screen (the logo shows for a second first), on a screen with no drawing of
  // its own beyond the background.
  while (!game.loading.done) runFrame();
  // No screen: nothing is drawn but the background.
  game.screenState = static_cast<ScreenState>(-1);
  window->setFramePacing(false);
  for (int i = 0; i < 50; ++i) runFrame();  // warm up

  const int frames = 2000;
  double frame = microsecondsPer(frames, runFrame);
  double flip = microsecondsPer(frames, [&] { window->flipBackBuffer(true, true); });
  std::printf("whole frame      : %8.1f us\n", frame);
  std::printf("flip alone       : %8.1f us\n", flip);
  std::printf("loop's own cost  : %8.1f us (whole frame minus flip)\n", frame - flip);

  cpuShare(window, true, 5.0);
  cpuShare(window, false, 5.0);
  shutDown();
  return 0;
}
