// --windowed starts the real game in a window of the game's size that the player can resize.
#include <SDL.h>
#include <gtest/gtest.h>

#include "game/game_context.h"
#include "media/window/render_window.h"
#include "tests/support/game_driver.h"

namespace {

TEST(WindowedStart, OpensAResizableWindowOfTheGamesSize) {
  GameDriverOptions options;
  options.finishLoading = false;
  GameDriver driver(options, {"--windowed"});
  ASSERT_TRUE(driver.started()) << driver.startError();
  EXPECT_FALSE(game.window->isFullScreen());
  auto* window = static_cast<SDL_Window*>(game.window->getWindowHandle());
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
  const Uint32 flags = SDL_GetWindowFlags(window);
  EXPECT_NE(flags & SDL_WINDOW_RESIZABLE, 0u);
  EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
}

}  // namespace
