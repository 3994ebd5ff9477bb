// A changed frame is drawn only where it differs from the one on screen. The same scripted play,
// run once with every changed frame drawn whole and once drawn in part, must leave the same
// pixels on screen after every frame, within two levels a channel: the software renderer blends a
// 64-pixel tile that a quad covers whole on a faster path that rounds one level apart from the
// same tile cut by the scissor of a part (two where two blends stack). Drawing left out, or
// stale, differs by far more within a few frames.
#include <gtest/gtest.h>

#include <vector>

#include "game/game_context.h"
#include "media/picture/frame_record.h"
#include "media/window/render_window_gl.h"
#include "tests/puzzle/board_pictures.h"
#include "tests/support/game_driver.h"
#include "tests/support/play_flow.h"
#include "tests/support/screen_reads.h"

namespace {

const BoardPicture kBoard = {
    "1212121212", "2121212121", "1212121212", "2121212121", "1212121212",
    "2121212121", "1212121212", "3333121212", "1212121212", "2121212121",
};

struct ScriptedRun {
  std::vector<TgaImage> screens;
  uint64_t drawnInPart = 0;
};

ScriptedRun playScript(bool inPart) {
  setDrawingInPart(inPart);
  ScriptedRun run;
  GameDriver driver;
  if (!driver.started()) {
    ADD_FAILURE() << driver.startError();
    return run;
  }
  auto* window = dynamic_cast<RenderWindowGL*>(game.window);
  const uint64_t before = window->frameCounts().drawnInPart;
  auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      driver.frame();
      run.screens.push_back(grabScreen(driver));
    }
  };

  // Title: the background scrolls around the menu panel while the pointer rests on a button.
  game.screenState = TitleMenu;
  driver.pointAt(200, 300);
  frames(12);

  // Mode select: the pointer over one panel, then another, with the sparkles at each.
  game.screenState = ModeSelect;
  driver.pointAt(1010, 760);
  frames(2);
  driver.pointAt(70, 290);
  frames(12);
  driver.pointAt(800, 450);
  frames(12);

  // Play: a group of four marked, then removed; its blocks shrink and the columns settle.
  driver.pointAt(1010, 760);
  startGameDirectly(driver, 1);
  putBoard(kBoard);
  frames(3);
  const BoardCell& cell = game.board.cells[70];
  driver.pointAt(cell.x1 + 20, cell.y1 + 20);
  driver.button(true);
  frames(1);
  driver.button(false);
  frames(3);
  driver.button(true);
  frames(1);
  driver.button(false);
  driver.pointAt(1010, 760);
  frames(40);

  // Sparkles twinkling over the board, then gone.
  game.sparkles.anchorX = 400;
  game.sparkles.anchorY = 300;
  game.sparkles.shown = true;
  frames(20);
  game.sparkles.shown = false;
  frames(3);

  run.drawnInPart = window->frameCounts().drawnInPart - before;
  setDrawingInPart(true);
  return run;
}

TEST(FramesDrawnInPart, LeaveTheSamePixelsAsFramesDrawnWhole) {
  const ScriptedRun whole = playScript(false);
  const ScriptedRun inPart = playScript(true);
  EXPECT_EQ(whole.drawnInPart, 0u);
  EXPECT_GT(inPart.drawnInPart, 40u);  // most of the changed frames above
  ASSERT_EQ(whole.screens.size(), inPart.screens.size());
  for (size_t i = 0; i < whole.screens.size(); ++i) {
    ASSERT_EQ(differingPixels(whole.screens[i], inPart.screens[i], 0, 0, 1024, 768, 2), 0)
        << "frame " << i;
  }
}

}  // namespace
