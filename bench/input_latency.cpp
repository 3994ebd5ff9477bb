// How long a click takes to show, and how many clicks are lost, on the title menu; then the same
// for the arrow keys moving the board's cursor in play.
// Run under a display (xvfb-run -a -s "-screen 0 1024x768x24" build/bench/bench_input_latency).
//
// A second thread clicks the High Scores button through the X server's test extension, so the
// press reaches the game the way a real mouse's does (through the window system and SDL's event
// queue), at a random moment of the frame, one click at a time. The figure is the time from the
// moment the press was sent to the end of the flip of the first frame drawn after the game took
// the click (the frame that shows the opened page), with the median and the 99th percentile over
// many clicks, and the count of clicks not taken within a second (lost). Two
// kinds of click: a press held for 80 ms, and a tap (press and release sent together, as a
// touchpad's tap-to-click does). Each at the paced frame rate and with frames stretched to
// 50 ms, as under load.
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "game/frame_loop.h"
#include "game/game_context.h"
#include "game/startup.h"
#include "media/tools/program_folder.h"
#include "media/window/render_window_gl.h"
#include "puzzle/level_rules.h"

namespace {

// The few calls of libX11 and libXtst the clicking thread needs, loaded at run time so that the
// benchmark needs no development headers.
struct FakeInput {
  using OpenDisplay = void* (*)(const char*);
  using Flush = int (*)(void*);
  using FakeButton = int (*)(void*, unsigned, int, unsigned long);
  using FakeMotion = int (*)(void*, int, int, int, unsigned long);
  using FakeKey = int (*)(void*, unsigned, int, unsigned long);
  using KeysymToKeycode = unsigned char (*)(void*, unsigned long);
  OpenDisplay openDisplay = nullptr;
  Flush flush = nullptr;
  FakeButton button = nullptr;
  FakeMotion motion = nullptr;
  FakeKey fakeKey = nullptr;
  KeysymToKeycode keycode = nullptr;
  void* display = nullptr;

  bool load() {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW);
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    if (x11 == nullptr || xtst == nullptr) return false;
    openDisplay = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
    flush = reinterpret_cast<Flush>(dlsym(x11, "XFlush"));
    button = reinterpret_cast<FakeButton>(dlsym(xtst, "XTestFakeButtonEvent"));
    motion = reinterpret_cast<FakeMotion>(dlsym(xtst, "XTestFakeMotionEvent"));
    fakeKey = reinterpret_cast<FakeKey>(dlsym(xtst, "XTestFakeKeyEvent"));
    keycode = reinterpret_cast<KeysymToKeycode>(dlsym(x11, "XKeysymToKeycode"));
    if (!openDisplay || !flush || !button || !motion || !fakeKey || !keycode) return false;
    display = openDisplay(nullptr);
    return display != nullptr;
  }
  void moveTo(int x, int y) {
    motion(display, -1, x, y, 0);
    flush(display);
  }
  void setButton(bool down) {
    button(display, 1, down ? 1 : 0, 0);
    flush(display);
  }
  // `keysym`: X's number of the key (0xff51 Left, 0xff53 Right).
  void setKey(unsigned long keysym, bool down) {
    fakeKey(display, keycode(display, keysym), down ? 1 : 0, 0);
    flush(display);
  }
};

constexpr unsigned long kLeftKeysym = 0xff51, kRightKeysym = 0xff53;

int64_t nowNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

constexpr int kHighScoreButtonX = 200, kHighScoreButtonY = 360;
constexpr int kMainPage = 0;

struct Result {
  std::vector<double> latenciesMs;
  int lost = 0;
  int frames = 0;
  double seconds = 0;
};

// Runs `clicks` clicks, one at a time; frames take at least `frameMs` (0: as paced). A click
// the game has not taken a second after it was sent counts as lost.
Result measure(FakeInput& fake, bool tap, int frameMs, int clicks) {
  std::atomic<int64_t> sentAt{0};  // the click under way; 0 once it is taken or lost
  std::atomic<bool> done{false};
  std::thread clicker([&] {
    std::mt19937 random(tap ? 7 : 11);
    std::uniform_int_distribution<int> pauseUs(100'000, 150'000);
    for (int i = 0; i < clicks; ++i) {
      // Let go, and a while for the page to be closed again; the random part spreads the click
      // over the frame.
      std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(random)));
      sentAt = nowNs();
      fake.setButton(true);
      if (!tap) std::this_thread::sleep_for(std::chrono::milliseconds(80));
      fake.setButton(false);
      while (sentAt.load() != 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    done = true;
  });
  Result result;
  int64_t taken = 0;  // when the click being shown was sent
  bool showNext = false;
  const int64_t start = nowNs();
  while (!done) {
    ++result.frames;
    const int64_t frameStart = nowNs();
    const int pageBefore = game.titlePage;
    runFrame();
    if (frameMs > 0) {
      const int64_t left = frameMs * 1000000LL - (nowNs() - frameStart);
      if (left > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(left));
    }
    if (showNext) {
      // This frame drew the page the click opened.
      result.latenciesMs.push_back((nowNs() - taken) / 1e6);
      showNext = false;
      game.titlePage = kMainPage;
      sentAt = 0;
      continue;
    }
    const int64_t sent = sentAt.load();
    if (sent != 0 && pageBefore == kMainPage && game.titlePage != kMainPage) {
      taken = sent;
      showNext = true;
    } else if (sent != 0 && nowNs() - sent > 1'000'000'000LL) {
      ++result.lost;
      sentAt = 0;
    } else if (game.titlePage != kMainPage) {
      game.titlePage = kMainPage;  // opened again by a press still held after its click
    }
  }
  clicker.join();
  result.seconds = (nowNs() - start) / 1e9;
  return result;
}

// The same for arrow keys on the play screen: each press moves the board's cursor one cell,
// right then back left, and the frame that takes it draws the cursor on its new cell.
Result measureArrows(FakeInput& fake, bool tap, int frameMs, int presses) {
  std::atomic<int64_t> sentAt{0};
  std::atomic<bool> done{false};
  std::thread presser([&] {
    std::mt19937 random(tap ? 13 : 17);
    std::uniform_int_distribution<int> pauseUs(100'000, 150'000);
    for (int i = 0; i < presses; ++i) {
      std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(random)));
      const unsigned long key = i % 2 == 0 ? kRightKeysym : kLeftKeysym;
      sentAt = nowNs();
      fake.setKey(key, true);
      if (!tap) std::this_thread::sleep_for(std::chrono::milliseconds(80));
      fake.setKey(key, false);
      while (sentAt.load() != 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    done = true;
  });
  Result result;
  const int64_t start = nowNs();
  while (!done) {
    ++result.frames;
    const int64_t frameStart = nowNs();
    const int cellBefore = game.boardCursor.cell;
    runFrame();
    if (frameMs > 0) {
      const int64_t left = frameMs * 1000000LL - (nowNs() - frameStart);
      if (left > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(left));
    }
    const int64_t sent = sentAt.load();
    if (sent != 0 && game.boardCursor.cell != cellBefore) {
      result.latenciesMs.push_back((nowNs() - sent) / 1e6);
      sentAt = 0;
    } else if (sent != 0 && nowNs() - sent > 1'000'000'000LL) {
      ++result.lost;
      sentAt = 0;
    }
  }
  presser.join();
  result.seconds = (nowNs() - start) / 1e9;
  return result;
}

void report(const char* name, Result result) {
  std::vector<double>& v = result.latenciesMs;
  std::sort(v.begin(), v.end());
  const double frameMs = 1e3 * result.seconds / result.frames;
  if (v.empty()) {
    std::printf("%-26s: no click taken, %3d lost (frame %.1f ms)\n", name, result.lost, frameMs);
    return;
  }
  const double median = v[v.size() / 2];
  const double p99 = v[std::min(v.size() - 1, v.size() * 99 / 100)];
  std::printf("%-26s: median %6.1f ms, p99 %6.1f ms, %3zu taken, %3d lost (frame %.1f ms)\n", name,
              median, p99, v.size(), result.lost, frameMs);
}

}  // namespace

int main() {
  FakeInput fake;
  if (!fake.load()) {
    std::fprintf(stderr, "needs an X display with the test extension\n");
    return 1;
  }
  setProgramFolderForTesting(TX_GAME_FOLDER);
  if (!startUp()) return 1;
  auto* window = dynamic_cast<RenderWindowGL*>(game.window);
  if (window == nullptr) return 1;
  window->setFramePacing(true);
  fake.moveTo(kHighScoreButtonX, kHighScoreButtonY);
  while (game.screenState != TitleMenu || !game.loading.done) runFrame();
  for (int i = 0; i < 30; ++i) runFrame();

  const int clicks = 60;
  report("held 80 ms, paced", measure(fake, false, 0, clicks));
  report("tap, paced", measure(fake, true, 0, clicks));
  report("held 80 ms, 50 ms frames", measure(fake, false, 50, clicks));
  report("tap, 50 ms frames", measure(fake, true, 50, clicks));

  // A game of mode 1 with the board's cursor shown by a first arrow.
  startNewGame(game.puzzle, 1);
  game.screenState = NewGame;
  while (game.screenState != Playing) runFrame();
  fake.setKey(kLeftKeysym, true);
  fake.setKey(kLeftKeysym, false);
  for (int i = 0; i < 30; ++i) runFrame();
  if (!game.focus.shown) {
    std::fprintf(stderr, "the first arrow did not show the board's cursor\n");
    return 1;
  }
  report("arrow held 80 ms, paced", measureArrows(fake, false, 0, clicks));
  report("arrow tapped, paced", measureArrows(fake, true, 0, clicks));
  report("arrow held, 50 ms frames", measureArrows(fake, false, 50, clicks));
  report("arrow tapped, 50 ms frames", measureArrows(fake, true, 50, clicks));
  shutDown();
  return 0;
}
