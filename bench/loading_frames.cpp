// Times every frame of the game's loading screen, the real start-up and frame loop, and names
// the loading step each frame performed. Prints the median and the worst of several starts.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/frame_loop.h"
#include "game/game_context.h"
#include "game/startup.h"
#include "media/tools/program_folder.h"
#include "media/window/render_window_gl.h"

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds from start to now as a fraction, read on the steady clock so that changes to the
// system time cannot distort a frame's duration.
double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Indices 0 to 22 match the 23 labels below; any other step, including the -1 used when no step
// frame was recorded, is shown as "?".
const char* stepName(int step) {
  static const char* const names[] = {"sprite sheet + splash",
                                      "splash",
                                      "backdrop",
                                      "whistle",
                                      "whopsplt",
                                      "bloop",
                                      "bad click",
                                      "group select",
                                      "group clear",
                                      "shift tiles",
                                      "level up",
                                      "game over",
                                      "remove tiles",
                                      "title music",
                                      "small bloop",
                                      "remain",
                                      "fontBlue24",
                                      "fontGreen24",
                                      "fontBlue16",
                                      "fontBlue10",
                                      "fontGold10",
                                      "fontNavy24",
                                      "play music read"};
  return step >= 0 && step <= 22 ? names[step] : "?";
}

}  // namespace

int main() {
  const int runs = 5;
  std::string pattern =
      (std::filesystem::temp_directory_path() / "tessellix-bench-XXXXXX").string();
  // mkdtemp fills in the trailing XXXXXX in place, so pattern then names the folder it created; if
  // that fails the benchmark exits with 1.
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  std::filesystem::create_directory_symlink(TX_BENCH_DATA_DIR, pattern + "/data");

  // A frame that performs several steps is counted under the step it began with; the map keeps
  // steps in ascending order for the report.
  std::map<int, std::vector<double>> byFirstStep;  // first step of the frame -> frame times
  std::vector<double> startUps, logoFrames;
  for (int run = 0; run < runs; ++run) {
    // Each start begins from a default context so that nothing left over from the previous run's
    // shutDown affects its timings.
    game = GameContext{};
    setProgramFolderForTesting(pattern.c_str());
    Clock::time_point start = Clock::now();
    if (!startUp()) return 1;
    startUps.push_back(millisecondsSince(start));
    // Pacing is turned off only on the OpenGL window, so that frame times measure the work done
    // rather than waiting.
    if (auto* gl = dynamic_cast<RenderWindowGL*>(game.window)) gl->setFramePacing(false);
    while (!game.loading.done) {
      // Both values are read before runFrame because the frame advances the step and the logo
      // phase.
      const int stepBefore = game.loading.step;
      const bool logo = game.loading.logoPhase == 0;
      start = Clock::now();
      runFrame();
      const double ms = millisecondsSince(start);
      if (logo) {
        logoFrames.push_back(ms);
      } else {
        byFirstStep[stepBefore].push_back(ms);
      }
    }
    shutDown();
  }
  std::filesystem::remove_all(pattern);

  // Takes a copy so sorting leaves the caller's times untouched; with an even count it picks the
  // upper middle, for example index 2 of 4.
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf("loading screen, %d starts (ms: median / worst)\n", runs);
  std::printf("  start-up incl. window, package, logo and loading pictures: %.1f / %.1f\n",
              median(startUps), *std::max_element(startUps.begin(), startUps.end()));
  std::printf("  logo frame: %.2f / %.2f\n", median(logoFrames),
              *std::max_element(logoFrames.begin(), logoFrames.end()));
  double worst = 0;
  // Stays at -1 when no frame after the logo was recorded.
  int longestStep = -1;
  double longestMedian = 0;
  for (const auto& [step, times] : byFirstStep) {
    const double m = median(times);
    const double w = *std::max_element(times.begin(), times.end());
    worst = std::max(worst, w);
    // A strict comparison keeps the lowest step when two medians are equal.
    if (m > longestMedian) {
      longestMedian = m;
      longestStep = step;
    }
    std::printf("  step %2d %-22s frame %7.2f / %7.2f\n", step, stepName(step), m, w);
  }
  std::printf("longest step: %d (%s); worst loading frame %.1f ms (limit 200)\n", longestStep,
              stepName(longestStep), worst);
  // Only frames after the logo count toward the 200 ms limit; start-up and logo frames never
  // affect the exit status.
  return worst < 200.0 ? 0 : 1;
}
