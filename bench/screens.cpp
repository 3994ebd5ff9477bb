// What the mode-select and play screens cost per frame, and the game's CPU share on each with
// frame pacing on. Run under a display:
//   xvfb-run -a -s "-screen 0 1024x768x24" build/bench/bench_screens [seconds per share, default 5]
//
// For each screen: the whole frame (screen, input, sparkles, pointer, flip) drawn in full with
// pacing off, the same frame as the game runs it (skipped when nothing changed), the screen's
// drawing handler alone (recording its drawing), the primitives drawn and the textures bound per
// full frame, then the frames per second, CPU share of one core and skipped share with pacing on.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/process_clock.h"
#include "game/frame_loop.h"
#include "game/game_context.h"
#include "game/screens.h"
#include "game/startup.h"
#include "media/input/input.h"
#include "media/picture/draw_calls.h"
#include "media/picture/frame_record.h"
#include "media/picture/texture_binding.h"
#include "media/tools/program_folder.h"
#include "media/window/render_window_gl.h"
#include "puzzle/level_rules.h"

namespace {

void measureScreen(const char* name, RenderWindowGL* window, double shareSeconds) {
  window->setFramePacing(false);
  for (int i = 0; i < 50; ++i) runFrame();  // warm up

  // Every frame drawn and presented in full, as if something had changed.
  const int frames = 1000;
  const uint64_t drawsBefore = drawCallCount();
  const uint64_t bindsBefore = textureBindCount();
  double start = wallSeconds();
  for (int i = 0; i < frames; ++i) {
    markFrameChanged();
    runFrame();
  }
  const double frameUs = (wallSeconds() - start) * 1e6 / frames;
  const double draws = static_cast<double>(drawCallCount() - drawsBefore) / frames;
  const double binds = static_cast<double>(textureBindCount() - bindsBefore) / frames;

  // The frames as the game runs them: one whose drawing is unchanged is skipped.
  start = wallSeconds();
  for (int i = 0; i < frames; ++i) runFrame();
  const double unchangedUs = (wallSeconds() - start) * 1e6 / frames;

  const ScreenDraw draw = screenHandlers(game.screenState).draw;
  start = wallSeconds();
  for (int i = 0; i < frames; ++i) draw();
  const double drawUs = (wallSeconds() - start) * 1e6 / frames;
  markFrameChanged();
  runFrame();  // draws what the handler calls recorded

  window->setFramePacing(true);
  const RenderWindowGL::FrameCounts before = window->frameCounts();
  const RunShare paced = measureRunShare(shareSeconds, runFrame);
  const RenderWindowGL::FrameCounts after = window->frameCounts();
  const double skipped =
      static_cast<double>(after.skipped - before.skipped) /
      static_cast<double>(after.skipped - before.skipped + after.presented - before.presented);

  std::printf("%s\n", name);
  std::printf("  frame drawn in full, pacing off  : %8.1f us\n", frameUs);
  std::printf("  frame as the game runs, pacing off: %8.1f us\n", unchangedUs);
  std::printf("  drawing handler alone (recording): %8.1f us\n", drawUs);
  std::printf("  primitives per full frame        : %8.1f\n", draws);
  std::printf("  texture binds per full frame     : %8.1f\n", binds);
  std::printf(
      "  pacing on                        : %8.1f frames/s, CPU %.1f%% of one core, "
      "%.0f%% of frames skipped\n",
      paced.framesPerSecond, paced.cpuPercent, 100.0 * skipped);
}

}  // namespace

int main(int argc, char** argv) {
  const double shareSeconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  setProgramFolderForTesting(TX_GAME_FOLDER);
  if (!startUp()) return 1;
  auto* window = dynamic_cast<RenderWindowGL*>(game.window);
  if (window == nullptr) return 1;
  while (!game.loading.done) runFrame();
  // The pointer rests where no screen has a button, so that nothing is hovered.
  ScriptedInput pointer;
  pointer.x = 1010;
  pointer.y = 760;
  setInputSource(&pointer);

  game.screenState = ModeSelect;
  measureScreen("mode select (pointer on no button)", window, shareSeconds);

  // A full board of the first level, nothing selected, nothing moving.
  game.puzzle.levelSeed = [] { return 1u; };
  startNewGame(game.puzzle, 1);
  game.screenState = NewGame;
  runFrame();
  measureScreen("play screen (full board, nothing moving)", window, shareSeconds);
  setInputSource(nullptr);
  shutDown();
  return 0;
}
