// The OpenGL window under a virtual display: what it shows is read back through screenshots.
#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "media/input/input.h"
#include "media/tools/program_folder.h"
#include "media/window/clock.h"
#include "media/window/gl_framebuffer.h"
#include "media/window/render_window_gl.h"
#include "tests/media/window/tga_reader.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_pad.h"

namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.useAsProgramFolder();
    window.reset(static_cast<RenderWindowGL*>(createRenderWindow(WindowKind::OpenGL, false)));
    ASSERT_TRUE(window->createWindow(1024, 768, 32, true, "Tessellix test"));
    window->setFramePacing(false);
  }
  void TearDown() override {
    window.reset();
    setInputSource(nullptr);
    setProgramFolderForTesting(nullptr);
  }

  void clearTo(float r, float g, float b) {
    window->setClearColor(r, g, b, 1);
    window->setView(0, 0, 0, 1, true);
  }

  // The game frame as it stands, read through a screenshot.
  TgaImage grab() {
    std::string path = folder.file("grab.tga");
    EXPECT_TRUE(window->saveScreenshot(path.c_str(), 2, 0, 0));
    return readTga(path);
  }

  TempFolder folder;
  std::unique_ptr<RenderWindowGL> window;
};

TEST_F(WindowTest, CreatesTheGameFrameAndItsView) {
  EXPECT_EQ(window->getWidth(), 1024);
  EXPECT_EQ(window->getHeight(), 768);
  EXPECT_FALSE(window->isFullScreen());
  EXPECT_FALSE(window->isQuitRequested());
  EXPECT_TRUE(window->isVisible());
  clearTo(0.0f, 1.0f, 0.0f);
  TgaImage image = grab();
  ASSERT_TRUE(image.ok);
  EXPECT_EQ(image.width, 1024);
  EXPECT_EQ(image.height, 768);
  const uint8_t* pixel = image.at(500, 400);
  EXPECT_EQ(pixel[0], 0);
  EXPECT_EQ(pixel[1], 255);
  EXPECT_EQ(pixel[2], 0);
}

TEST_F(WindowTest, FadeVeilDarkensTheFrame) {
  struct Case {
    float fade;
    int expected;
  };
  for (Case c : {Case{1.0f, 255}, Case{0.25f, 64}, Case{0.0f, 0}, Case{1.5f, 255}}) {
    clearTo(1, 1, 1);
    window->setFadeLevel(c.fade);
    window->flipBackBuffer(false, true);
    // The veil is drawn into the game frame before it is shown, so the frame still holds it.
    TgaImage image = grab();
    ASSERT_TRUE(image.ok);
    EXPECT_NEAR(image.at(10, 10)[2], c.expected, 2) << "fade " << c.fade;
  }
}

TEST_F(WindowTest, ClipRectLimitsDrawing) {
  clearTo(0, 0, 0);
  window->setClipRect(100, 50, 200, 150);
  clearTo(1, 1, 1);
  TgaImage image = grab();
  ASSERT_TRUE(image.ok);
  EXPECT_EQ(image.at(150, 100)[2], 255);
  EXPECT_EQ(image.at(100, 50)[2], 255);   // top-left corner is inside
  EXPECT_EQ(image.at(199, 149)[2], 255);  // so is the last pixel
  EXPECT_EQ(image.at(200, 100)[2], 0);
  EXPECT_EQ(image.at(150, 150)[2], 0);
  EXPECT_EQ(image.at(99, 100)[2], 0);
}

TEST_F(WindowTest, ScreenshotChordWritesOneNumberedFilePerChord) {
  ScriptedInput input;
  setInputSource(&input);
  clearTo(0, 0, 1);
  window->processEvents();
  EXPECT_FALSE(std::filesystem::exists(folder.file("screenshot1.tga")));

  for (KeyId second : {Key::PrintScreen, Key::F12}) {
    input.keys[Key::LeftShift] = true;
    input.keys[second] = true;
    // The chord waits for the keys to be let go; the scripted input lets go while it waits.
    window->processEvents();
    window->processEvents();
  }
  TgaImage first = readTga(folder.file("screenshot1.tga"));
  ASSERT_TRUE(first.ok);
  EXPECT_EQ(first.width, 1024);
  EXPECT_EQ(first.height, 768);
  EXPECT_EQ(first.at(512, 384)[0], 255);  // blue
  EXPECT_TRUE(readTga(folder.file("screenshot2.tga")).ok);
  EXPECT_FALSE(std::filesystem::exists(folder.file("screenshot3.tga")));

  input.keys[Key::F12] = true;  // without Left Shift nothing is taken
  window->processEvents();
  EXPECT_FALSE(std::filesystem::exists(folder.file("screenshot3.tga")));
}

// Queues a key event for the window, as the window system's arrive.
void pushKey(RenderWindowGL& window, KeyId id, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window.getWindowHandle()));
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = static_cast<SDL_Scancode>(platformCodeForKey(id));
  SDL_PushEvent(&event);
}

TEST_F(WindowTest, ScreenshotChordFromTheEventQueueWritesOneFileAChord) {
  clearTo(0, 0, 1);
  // One frame: the sample, then the flip's events with the chord check.
  auto frame = [this] {
    sampleInput();
    window->processEvents();
  };
  // Pressed and let go between two frames.
  pushKey(*window, Key::LeftShift, true);
  pushKey(*window, Key::PrintScreen, true);
  pushKey(*window, Key::PrintScreen, false);
  pushKey(*window, Key::LeftShift, false);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_TRUE(std::filesystem::exists(folder.file("screenshot1.tga")));
  EXPECT_FALSE(std::filesystem::exists(folder.file("screenshot2.tga")));

  // Held in the frame's sample, let go only in the queue behind it: the wait for the release
  // reads the keys as they are now and ends.
  pushKey(*window, Key::LeftShift, true);
  pushKey(*window, Key::F12, true);
  sampleInput();
  pushKey(*window, Key::F12, false);
  pushKey(*window, Key::LeftShift, false);
  window->processEvents();
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_TRUE(std::filesystem::exists(folder.file("screenshot2.tga")));
  EXPECT_FALSE(std::filesystem::exists(folder.file("screenshot3.tga")));
}

TEST_F(WindowTest, GamepadsPluggedInWhileRunningPressTheGamesKeys) {
  // The keys the sample holds, by name: arrows, Enter, Escape and U.
  const std::pair<char, KeyId> keys[] = {
      {'L', Key::Left},  {'U', Key::Up},     {'D', Key::Down},           {'R', Key::Right},
      {'E', Key::Enter}, {'X', Key::Escape}, {'u', Key::A + ('U' - 'A')}};
  auto held = [&keys] {
    sampleInput();
    std::string text;
    for (const auto& [name, id] : keys) {
      if (isKeyDown(id)) text += name;
    }
    return text;
  };
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  EXPECT_EQ(held(), "");  // the game opens the pad as SDL reports it
  struct Step {
    int button;
    bool down;
    const char* held;
  } steps[] = {
      {SDL_CONTROLLER_BUTTON_A, true, "E"},          {SDL_CONTROLLER_BUTTON_A, false, ""},
      {SDL_CONTROLLER_BUTTON_B, true, "X"},          {SDL_CONTROLLER_BUTTON_B, false, ""},
      {SDL_CONTROLLER_BUTTON_START, true, "X"},      {SDL_CONTROLLER_BUTTON_START, false, ""},
      {SDL_CONTROLLER_BUTTON_Y, true, "u"},          {SDL_CONTROLLER_BUTTON_Y, false, ""},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, true, "U"},    {SDL_CONTROLLER_BUTTON_DPAD_UP, false, ""},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true, "R"}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false, ""},
  };
  for (const Step& s : steps) {
    pad.set(s.button, s.down);
    EXPECT_EQ(held(), s.held) << s.button << " " << s.down;
  }
  pad.lean(SDL_CONTROLLER_AXIS_LEFTY, 30000);
  EXPECT_EQ(held(), "D");
  pad.lean(SDL_CONTROLLER_AXIS_LEFTY, 0);
  EXPECT_EQ(held(), "");

  // Pulled out with its d-pad held: the arrow is let go. A second pad then works as the first.
  pad.set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_EQ(held(), "L");
  pad.unplug();
  EXPECT_EQ(held(), "");
  VirtualPad second;
  ASSERT_TRUE(second.ok()) << SDL_GetError();
  held();
  second.set(SDL_CONTROLLER_BUTTON_X, true);
  EXPECT_EQ(held(), "u");
}

TEST_F(WindowTest, ReducedScreenshotHasTheAskedSize) {
  clearTo(1, 0, 0);
  std::string path = folder.file("small.tga");
  ASSERT_TRUE(window->saveScreenshot(path.c_str(), 2, 256, 192));
  TgaImage image = readTga(path);
  ASSERT_TRUE(image.ok);
  EXPECT_EQ(image.width, 256);
  EXPECT_EQ(image.height, 192);
  EXPECT_EQ(image.at(100, 100)[2], 255);
}

TEST_F(WindowTest, CloseAndQuitRequestsSetTheFlagOnly) {
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window->getWindowHandle()));
  SDL_PushEvent(&close);
  window->processEvents();
  EXPECT_TRUE(window->isQuitRequested());
  window->setQuitRequested(false);

  window->requestQuit();
  EXPECT_TRUE(window->isQuitRequested());
  window->setQuitRequested(false);
  window->processEvents();  // the quit event requestQuit posted
  EXPECT_TRUE(window->isQuitRequested());
  // The window keeps working after the request.
  clearTo(0, 1, 0);
  EXPECT_EQ(grab().at(1, 1)[1], 255);
}

// A frame-rate cap waits by sleeping, not by watching the game's clock: with the clock stopped
// (as a paused or scripted clock can be) a capped flip still returns.
TEST_F(WindowTest, ACappedFlipReturnsWhileTheClockStands) {
  setRawClockSource([]() -> uint64_t { return 1000; });
  window->setFrameRate(50);
  const uint64_t before = window->frameCounts().presented;
  for (int i = 0; i < 2; ++i) {
    clearTo(0, 0, i);
    window->flipBackBuffer(false, true);
  }
  setRawClockSource(nullptr);
  EXPECT_EQ(window->frameCounts().presented - before, 2u);
}

TEST_F(WindowTest, FullScreenSwitchesLiveAndKeepsTheGameFrame) {
  EXPECT_FALSE(window->setFullScreen(false));  // already windowed: nothing changes
  EXPECT_TRUE(window->setFullScreen(true));
  EXPECT_TRUE(window->isFullScreen());
  EXPECT_TRUE(window->setFullScreen(true));
  clearTo(1, 1, 0);
  window->flipBackBuffer(false, true);
  TgaImage image = grab();
  ASSERT_TRUE(image.ok);
  EXPECT_EQ(image.width, 1024);
  EXPECT_EQ(image.at(1023, 767)[1], 255);
  EXPECT_FALSE(window->setFullScreen(false));
  EXPECT_FALSE(window->isFullScreen());
}

TEST_F(WindowTest, PointerIsMappedToGamePixelsWhenTheFrameIsScaled) {
  auto* sdlWindow = static_cast<SDL_Window*>(window->getWindowHandle());
  SDL_SetWindowSize(sdlWindow, 512, 512);
  // The new size arrives as an event; wait for it (bounded).
  for (int i = 0; i < 400; ++i) {
    window->processEvents();
    int w = 0, h = 0;
    SDL_GetWindowSize(sdlWindow, &w, &h);
    if (w == 512 && h == 512) break;
    SDL_Delay(5);
  }
  window->processEvents();
  SDL_WarpMouseInWindow(sdlWindow, 256, 256);
  // The pointer is read from the frame's sample: take one as each frame does.
  for (int i = 0; i < 400 && getMouseX() != 512; ++i) {
    SDL_Delay(5);
    sampleInput();
  }
  // 1024 x 768 fits 512 x 512 at half size, with bars of 64 pixels above and below.
  EXPECT_EQ(getMouseX(), 512);
  EXPECT_EQ(getMouseY(), 384);
  SDL_WarpMouseInWindow(sdlWindow, 0, 64);
  for (int i = 0; i < 400 && getMouseX() != 0; ++i) {
    SDL_Delay(5);
    sampleInput();
  }
  EXPECT_EQ(getMouseX(), 0);
  EXPECT_EQ(getMouseY(), 0);
}

// Resizes the window and waits (bounded) until the new size has arrived as an event.
void resizeAndWait(RenderWindowGL& window, int w, int h) {
  auto* sdlWindow = static_cast<SDL_Window*>(window.getWindowHandle());
  SDL_SetWindowSize(sdlWindow, w, h);
  for (int i = 0; i < 400; ++i) {
    window.processEvents();
    int nowW = 0, nowH = 0;
    SDL_GetWindowSize(sdlWindow, &nowW, &nowH);
    if (nowW == w && nowH == h) break;
    SDL_Delay(5);
  }
  window.processEvents();
}

// Warps the pointer to window coordinates and reads it back in game pixels.
std::pair<int, int> pointerAt(RenderWindowGL& window, int x, int y, int expectedX) {
  SDL_WarpMouseInWindow(static_cast<SDL_Window*>(window.getWindowHandle()), x, y);
  for (int i = 0; i < 400 && getMouseX() != expectedX; ++i) {
    SDL_Delay(5);
    sampleInput();
  }
  return {getMouseX(), getMouseY()};
}

// One pixel of what the window shows (window pixels, origin top-left), read from the window's
// own back buffer after a flip: Mesa's software rasteriser keeps it through the swap, and unlike
// the front buffer it also holds the parts of the window that lie beyond the virtual screen.
std::array<uint8_t, 3> shownPixel(RenderWindowGL& window, int x, int y) {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window.getWindowHandle()), &w, &h);
  const GlFramebufferApi& api = loadGlFramebufferApi();
  if (api.available) api.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  uint8_t rgba[4] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, h - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glReadBuffer(GL_BACK);
  if (api.available) api.bindFramebuffer(GL_FRAMEBUFFER, 0);
  return {rgba[0], rgba[1], rgba[2]};
}

TEST_F(WindowTest, WindowedModeIsResizableAndLetterboxesTheFrame) {
  auto* sdlWindow = static_cast<SDL_Window*>(window->getWindowHandle());
  EXPECT_NE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_RESIZABLE, 0u);
  int w = 0, h = 0;
  SDL_GetWindowSize(sdlWindow, &w, &h);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);

  // 1024 x 768 scales by 1.25 into 1280 x 1024: 1280 x 960 with bars of 32 pixels above and
  // below.
  resizeAndWait(*window, 1280, 1024);
  clearTo(1, 1, 0);
  window->flipBackBuffer(false, true);
  using Rgb = std::array<uint8_t, 3>;
  const Rgb yellow{255, 255, 0}, black{0, 0, 0};
  struct Case {
    int x, y;
    Rgb expected;
  } cases[] = {
      {640, 512, yellow}, {2, 512, yellow}, {1277, 512, yellow}, {640, 34, yellow},
      {640, 989, yellow}, {640, 29, black}, {640, 994, black},   {5, 5, black},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shownPixel(*window, c.x, c.y), c.expected) << c.x << ", " << c.y;
  }
  // The game still draws and reads its own 1024 x 768 frame.
  EXPECT_EQ(grab().width, 1024);

  EXPECT_EQ(pointerAt(*window, 640, 512, 512), std::make_pair(512, 384));
  EXPECT_EQ(pointerAt(*window, 0, 32, 0), std::make_pair(0, 0));
  // (The virtual screen is smaller than the window: the pointer stays on the screen's part.)
  EXPECT_EQ(pointerAt(*window, 1000, 740, 800), std::make_pair(800, 566));
}

// A white box near the frame's top-left corner on black, shown as the frame is (copied row for
// row) and scaled into a larger window; and kept the right way up by a reduced screenshot.
TEST_F(WindowTest, ShowsAndSavesTheFrameTheRightWayUp) {
  using Rgb = std::array<uint8_t, 3>;
  const Rgb white{255, 255, 255}, black{0, 0, 0};
  struct Case {
    int windowW, windowH;
    int boxX, boxY;        // where the box's middle (150, 100) lands in the window
    int mirrorX, mirrorY;  // where the mirrored point (150, 667) lands
  } cases[] = {{1024, 768, 150, 100, 150, 667}, {1280, 1024, 187, 157, 187, 865}};
  auto drawBox = [&] {
    clearTo(0, 0, 0);
    window->setClipRect(100, 50, 200, 150);
    clearTo(1, 1, 1);
  };
  for (const Case& c : cases) {
    if (c.windowW != 1024) resizeAndWait(*window, c.windowW, c.windowH);
    // Twice: the window may hear of its new size only while the first flip takes its events.
    for (int frame = 0; frame < 2; ++frame) {
      drawBox();
      window->flipBackBuffer(false, true);
    }
    EXPECT_EQ(shownPixel(*window, c.boxX, c.boxY), white) << c.windowW;
    EXPECT_EQ(shownPixel(*window, c.mirrorX, c.mirrorY), black) << c.windowW;
  }
  drawBox();
  std::string path = folder.file("small.tga");
  ASSERT_TRUE(window->saveScreenshot(path.c_str(), 2, 512, 384));
  TgaImage image = readTga(path);
  ASSERT_TRUE(image.ok);
  EXPECT_EQ(image.at(75, 50)[2], 255);
  EXPECT_EQ(image.at(75, 333)[2], 0);
}

TEST(WindowFactoryTest, KeepsTheKindAndGivesTheOpenGLWindow) {
  std::unique_ptr<RenderWindow> window(createRenderWindow(WindowKind::Basic, false));
  EXPECT_EQ(getRenderWindowKind(), WindowKind::Basic);
  EXPECT_NE(dynamic_cast<RenderWindowGL*>(window.get()), nullptr);
  window.reset(createRenderWindow(WindowKind::OpenGL, true));
  EXPECT_EQ(getRenderWindowKind(), WindowKind::OpenGL);
}

}  // namespace
