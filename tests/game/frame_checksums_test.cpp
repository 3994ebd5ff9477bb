// Every frame of one scripted run through the real frame loop, from the first loading frame to
// the press on Exit, keeps its pixels: each frame's checksum is compared with the table recorded
// in frame_checksums_table.inc. The run passes the loading screen, the intro, the title menu with
// each page and the options panel, the zoom-out and the strips to mode select, a whole game
// (marking, a refused press, removal, undo, the options panel and the quit question in play,
// cleared levels, the game over), the name entry, the high-score screen with the upload question,
// the online list from a local server, a second game declined for upload, a third abandoned
// through the quit question, and the exit screen. The clock is manual, the levels are filled
// from fixed seeds and the online exchange runs when the script says, so the run is the same
// every time.
//
// A failure names the part of the run and the frames in it whose checksum changed. Setting
// TX_PRINT_FRAME_CHECKSUMS=1 prints the table of the run as it now is, in the form of the .inc
// file, for a change of pixels that is meant.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/game_context.h"
#include "media/input/key_id.h"
#include "media/tools/system_dialogs.h"
#include "media/window/clock.h"
#include "media/window/render_window.h"
#include "online/net_online_scores.h"
#include "puzzle/group_rules.h"
#include "tests/media/window/tga_reader.h"
#include "tests/online/crafted_reply_server.h"
#include "tests/online/reply_bytes.h"
#include "tests/support/game_driver.h"
#include "tests/support/play_bot.h"

namespace {

// A run of frames with one checksum.
struct Run {
  uint32_t checksum;
  int frames;
};

struct Segment {
  const char* name;
  std::vector<Run> runs;
};

#include "tests/game/frame_checksums_table.inc"

// FNV-1a over the red, green and blue of every pixel (the alpha of the frame never shows).
uint32_t frameChecksum(const TgaImage& image) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i + 3 < image.bgra.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) {
      hash ^= image.bgra[i + c];
      hash *= 16777619u;
    }
  }
  return hash ^ static_cast<uint32_t>(image.width * 31 + image.height);
}

// The score exchange waits until the script runs it, on the test's thread.
std::function<void()> heldExchange;
bool holdExchange(std::function<void()> work) {
  heldExchange = std::move(work);
  return true;
}

std::vector<std::string> openedUrls;
void recordUrl(const char* url, bool) {
  openedUrls.emplace_back(url);
}

// Steps the driver and keeps the checksum of each frame under the part of the run it belongs to.
class Recorder {
 public:
  explicit Recorder(GameDriver& driver) : driver(driver) {}

  void part(const char* name) { recorded.push_back({name, {}}); }

  void frame() {
    driver.frame();
    const std::string path = driver.folder.file("frame.tga");
    uint32_t sum = 0;
    if (game.window->saveScreenshot(path.c_str(), 2, 0, 0)) sum = frameChecksum(readTga(path));
    recorded.back().checksums.push_back(sum);
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }
  // Frames until `done` holds, at most `limit`.
  void framesUntil(const std::function<bool()>& done, int limit = 400) {
    for (int i = 0; i < limit && !done(); ++i) frame();
  }
  void pointAt(int x, int y) { driver.pointAt(x, y); }
  void clickAt(int x, int y) {
    driver.pointAt(x, y);
    driver.button(true);
    frame();
    driver.button(false);
    frame();
  }
  void tap(KeyId key) {
    driver.key(key, true);
    frame();
    driver.key(key, false);
    frame();
  }
  // Select, then remove, then the frames of the shrinking.
  void removeGroup(int cell) {
    const int x = cellCentreX(game.board, cell);
    const int y = cellCentreY(game.board, cell);
    clickAt(x, y);
    clickAt(x, y);
    framesUntil([] { return !game.puzzle.removing; });
  }

  struct Recorded {
    std::string name;
    std::vector<uint32_t> checksums;
  };
  std::vector<Recorded> recorded;

 private:
  GameDriver& driver;
};

std::vector<Run> runsOf(const std::vector<uint32_t>& checksums) {
  std::vector<Run> runs;
  for (uint32_t sum : checksums) {
    if (!runs.empty() && runs.back().checksum == sum) {
      ++runs.back().frames;
    } else {
      runs.push_back({sum, 1});
    }
  }
  return runs;
}

std::vector<uint32_t> framesOf(const std::vector<Run>& runs) {
  std::vector<uint32_t> checksums;
  for (const Run& run : runs) checksums.insert(checksums.end(), run.frames, run.checksum);
  return checksums;
}

std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", value);
  return text;
}

std::string tableOf(const Recorder::Recorded& part) {
  std::string out = "    {\"" + part.name + "\",\n     {";
  const std::vector<Run> runs = runsOf(part.checksums);
  for (size_t i = 0; i < runs.size(); ++i) {
    if (i > 0) out += i % 4 == 0 ? ",\n      " : ", ";
    out += "{" + hex(runs[i].checksum) + ", " + std::to_string(runs[i].frames) + "}";
  }
  return out + "}},\n";
}

// A cell with no neighbour of its colour, or -1.
int loneCell(const Board& board) {
  for (int i = 0; i < board.cellCount; ++i) {
    if (board.cells[i].colour != 0 && !hasMatchingNeighbour(board, i)) return i;
  }
  return -1;
}

// Plays with the largest group each time until the level ends; a cleared level is continued
// below the board.
void playToLevelEnd(Recorder& run) {
  for (int guard = 0; !game.puzzle.levelOver && guard < 500; ++guard) {
    const int cell = largestGroupCell(game.board);
    if (cell < 0) {
      run.frame();  // the play screen finds the end
      continue;
    }
    run.removeGroup(cell);
  }
}

// Every title page: hover, the high scores with both arrows, the How To Play animation through
// its four pictures, the options panel with a volume changed, the credits and the home page link.
void visitTitlePages(Recorder& run) {
  run.part("title hover");
  run.pointAt(220, 300);
  run.frames(12);
  run.pointAt(600, 200);
  run.frames(3);
  run.part("title high scores");
  run.clickAt(220, 360);
  run.frames(3);
  run.clickAt(800, 600);  // next mode
  run.frames(2);
  run.clickAt(430, 600);  // previous mode
  run.clickAt(430, 600);
  run.frames(2);
  run.part("title how to play");
  run.clickAt(220, 420);
  run.pointAt(600, 200);
  run.frames(95);
  run.part("title options");
  run.clickAt(220, 480);
  run.frames(2);
  run.clickAt(600, 380);  // music bar
  run.clickAt(500, 340);  // sound bar
  run.pointAt(500, 430);  // on Close
  run.frames(8);
  run.clickAt(500, 430);
  run.frames(2);
  run.part("title credits and home page");
  run.clickAt(220, 540);
  run.frames(3);
  run.clickAt(530, 650);
  run.frames(2);
}

// Options panel and quit question in play, answered No.
void overlaysInPlay(Recorder& run) {
  run.part("play options panel");
  run.clickAt(998, 150);  // the tab
  run.frames(2);
  run.clickAt(600, 380);  // music bar
  run.pointAt(400, 430);  // on Resume
  run.frames(6);
  run.clickAt(400, 430);
  run.frames(2);
  run.part("play quit question");
  run.pointAt(100, 700);
  run.tap(Key::Escape);
  run.frames(2);
  run.pointAt(630, 430);
  run.frames(4);
  run.clickAt(630, 430);  // Quit Game
  run.frames(2);
  run.pointAt(400, 430);  // on Yes
  run.frames(4);
  run.clickAt(630, 430);  // No
  run.pointAt(100, 700);
  run.frames(2);
}

TEST(FrameChecksums, AScriptedRunThroughEveryScreenDrawsTheRecordedFrames) {
  // Mode select shows the daily challenge's date: one fixed day, so the frames are the same
  // whatever the day of the run.
  setenv("TESSELLIX_DATE", "2026-12-13", 1);
  openedUrls.clear();
  setUrlOpenerForTesting(recordUrl);
  CraftedReplyServer server;
  server.setReply(ReplyBytes::valid(20, 23));
  {
    GameDriver driver(GameDriverOptions{.frameMs = 40, .finishLoading = false});
    ASSERT_TRUE(driver.started()) << driver.startError();
    // The first frame's delta is the clock's whole running time, which depends on what ran
    // before in this process; the background's scroll would start elsewhere. One frame step it is.
    game.previousFrameClock = getMilliseconds() - driver.frameStep;
    game.puzzle.levelSeed = [] { return 500u + static_cast<uint32_t>(game.puzzle.level); };
    Recorder run(driver);
    driver.pointAt(1010, 760);

    run.part("loading");
    run.framesUntil([] { return game.loading.done; });
    run.part("intro");
    run.framesUntil([] { return game.screenState == TitleMenu; });
    run.frames(2);
    visitTitlePages(run);

    run.part("play to mode select");
    run.clickAt(220, 300);
    run.pointAt(600, 200);
    run.framesUntil([] { return game.screenState == ModeSelect; });
    run.frames(2);
    run.part("mode select");
    run.pointAt(150, 400);
    run.frames(6);
    run.pointAt(450, 400);
    run.frames(6);
    run.pointAt(800, 400);
    run.frames(6);
    run.pointAt(500, 620);
    run.frames(2);
    run.clickAt(500, 700);  // back to the title
    run.framesUntil([] { return game.screenState == TitleMenu; });
    run.frames(2);
    run.clickAt(220, 300);
    run.framesUntil([] { return game.screenState == ModeSelect; });
    run.frames(1);

    run.part("first level: marking, refused press, removal, undo");
    run.clickAt(160, 450);
    ASSERT_EQ(game.screenState, Playing);
    run.frames(2);
    const int group = largestGroupCell(game.board);
    ASSERT_GE(group, 0);
    run.clickAt(cellCentreX(game.board, group), cellCentreY(game.board, group));  // marks
    run.frames(2);
    const int lone = loneCell(game.board);
    ASSERT_GE(lone, 0);
    run.clickAt(cellCentreX(game.board, lone), cellCentreY(game.board, lone));  // refused
    run.frames(2);
    run.removeGroup(group);
    run.frames(2);
    ASSERT_TRUE(game.puzzle.undoAvailable);
    run.clickAt(880, 710);  // Undo
    run.pointAt(100, 700);
    run.frames(2);
    overlaysInPlay(run);
    ASSERT_EQ(game.screenState, Playing);

    run.part("whole game");
    for (int level = 0; level < 30 && !game.puzzle.gameOver; ++level) {
      playToLevelEnd(run);
      run.frames(3);
      if (!game.puzzle.gameOver) run.clickAt(512, 745);  // continue
    }
    ASSERT_TRUE(game.puzzle.gameOver);
    run.frames(2);

    run.part("name entry");
    run.clickAt(512, 745);
    ASSERT_TRUE(game.puzzle.nameEntryActive);
    run.frames(2);
    run.tap(Key::A);
    run.tap(Key::A + 1);
    run.tap(Key::Z);
    run.tap(Key::Backspace);
    run.tap(Key::Enter);
    ASSERT_EQ(game.screenState, HighScores);
    run.frames(3);

    run.part("high scores and upload question");
    game.onlineScores = NetOnlineScores::create(ServerEndpoint{"127.0.0.1", server.port(), 10000});
    game.onlineScores->setThreadStarterForTesting(holdExchange);
    run.clickAt(512, 700);
    ASSERT_TRUE(game.askUpload);
    run.pointAt(400, 430);
    run.frames(4);
    run.tap(Key::A + 2);
    run.clickAt(400, 430);  // Yes
    ASSERT_EQ(game.screenState, OnlineScores);

    run.part("online scores");
    run.pointAt(300, 700);
    run.frames(4);
    ASSERT_TRUE(heldExchange);
    heldExchange();
    heldExchange = nullptr;
    ASSERT_EQ(game.onlineScores->state(), RequestState::Done);
    run.frames(3);
    run.pointAt(620, 670);  // on Back
    run.frames(8);
    run.clickAt(850, 670);  // the web page
    ASSERT_EQ(game.screenState, ModeSelect);
    run.frames(2);

    run.part("second game, upload declined");
    run.clickAt(450, 450);
    ASSERT_EQ(game.screenState, Playing);
    for (int i = 0; i < game.board.cellCount; ++i) {
      game.board.cells[i].colour = 1 + (i / game.board.columns + i % game.board.columns) % 2;
    }
    run.pointAt(100, 700);
    run.frames(3);
    ASSERT_TRUE(game.puzzle.gameOver);
    run.clickAt(512, 745);
    if (game.puzzle.nameEntryActive) run.tap(Key::Enter);
    ASSERT_EQ(game.screenState, HighScores);
    run.frames(2);
    run.clickAt(512, 700);
    run.pointAt(630, 430);
    run.frames(3);
    run.clickAt(630, 430);  // No
    ASSERT_EQ(game.screenState, ModeSelect);
    run.frames(2);

    run.part("third game, abandoned");
    run.clickAt(800, 450);
    ASSERT_EQ(game.screenState, Playing);
    run.frames(2);
    run.tap(Key::Escape);
    run.clickAt(630, 430);  // Quit Game
    run.clickAt(400, 430);  // Yes
    ASSERT_NE(game.screenState, Playing);
    run.framesUntil([] { return game.screenState == TitleMenu; });
    run.frames(2);

    run.part("exit screen");
    run.clickAt(220, 600);
    run.frames(2);
    ASSERT_EQ(game.screenState, ExitScreen);
    run.pointAt(620, 740);
    run.frames(6);
    run.pointAt(830, 740);
    run.frames(6);
    run.pointAt(300, 300);
    run.frames(3);
    run.clickAt(620, 740);
    EXPECT_TRUE(game.window->isQuitRequested());

    EXPECT_EQ(openedUrls.size(), 2u);
    unsetenv("TESSELLIX_DATE");

    if (const char* print = std::getenv("TX_PRINT_FRAME_CHECKSUMS"); print && *print == '1') {
      std::string table;
      for (const auto& part : run.recorded) table += tableOf(part);
      std::printf("const Segment kExpected[] = {\n%s};\n", table.c_str());
    }

    ASSERT_EQ(run.recorded.size(), std::size(kExpected));
    for (size_t s = 0; s < run.recorded.size(); ++s) {
      const auto& got = run.recorded[s];
      const Segment& want = kExpected[s];
      EXPECT_EQ(got.name, want.name);
      const std::vector<uint32_t> expected = framesOf(want.runs);
      std::string differing;
      int count = 0;
      for (size_t f = 0; f < std::max(expected.size(), got.checksums.size()); ++f) {
        const bool same =
            f < expected.size() && f < got.checksums.size() && expected[f] == got.checksums[f];
        if (same) continue;
        if (++count <= 20) {
          differing += " " + std::to_string(f) + " (" +
                       (f < expected.size() ? hex(expected[f]) : std::string("none")) + " -> " +
                       (f < got.checksums.size() ? hex(got.checksums[f]) : std::string("none")) +
                       ")";
        }
      }
      EXPECT_EQ(count, 0) << "part \"" << want.name << "\": " << got.checksums.size() << " frames, "
                          << expected.size() << " recorded; frames that differ:" << differing
                          << (count > 20 ? " ..." : "") << "\nnow:\n"
                          << tableOf(got);
    }
  }
  setUrlOpenerForTesting(nullptr);
}

}  // namespace
