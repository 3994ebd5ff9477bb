#pragma once

#include <SDL.h>

#include <cstdint>

#include "media/window/render_window.h"

struct DrawCommand;

// The OpenGL window on SDL2. The game draws into a fixed-size offscreen frame (width x height,
// the game's 1024 x 768) and every flip scales that frame onto the real window, keeping its
// aspect (letterbox bars). So the game sees the same pixels whether it runs in a window or on a
// desktop full screen of any size, and screen reads (screenshots, grabs) always read game pixels.
class RenderWindowGL : public RenderWindow {
 public:
  explicit RenderWindowGL(bool wantDepthBuffer);

  void resetView() override;
  void setView(float offsetX, float offsetY, float angleDeg, float zoom, bool clear) override;
  void setClearColor(float r, float g, float b, float a) override;
  ~RenderWindowGL() override;
  bool createWindow(int width, int height, int depth, bool windowed, const char* title) override;
  void requestQuit() override;
  bool setFullScreen(bool fullScreen) override;
  void flipBackBuffer(bool waitWhileInactive, bool resetViewAfter) override;
  void processEvents() override;
  bool isQuitRequested() override;
  void setQuitRequested(bool requested) override;
  WindowHandle getWindowHandle() override;
  void setFrameRate(int framesPerSecond) override;
  void setFadeLevel(float level) override;
  int getWidth() override;
  int getHeight() override;
  bool saveScreenshot(const char* path, int format, int width, int height) override;
  void setClipRect(int x1, int y1, int x2, int y2) override;
  bool isVisible() override;
  bool isFullScreen() override;

  // Frame pacing: when a flip returns sooner than one refresh period of the display (the swap
  // interval is not honoured, as under a virtual display), sleep the rest of the period so the
  // loop does not spin a core. On by default; tests that step frames turn it off.
  void setFramePacing(bool on) { framePacing = on; }

  // How many flips presented a frame and how many found it unchanged and skipped it.
  struct FrameCounts {
    uint64_t presented = 0;
    uint64_t skipped = 0;
    uint64_t drawnInPart = 0;  // of those presented, the frames drawn only where they changed
  };
  FrameCounts frameCounts() const { return counts; }

 private:
  // Not minimised and in front (or on a display without a window manager, see there).
  bool isActive() const;
  void handleEvent(const SDL_Event& event);
  // Takes every queued event; also what the input layer runs to fill a sample.
  void takeEvents();
  static void deliverEvents(void* owner);
  void checkScreenshotChord();
  void updatePresentation();
  void presentFrame();
  void drawFadeVeil(float level);
  void applyView(float offsetX, float offsetY, float angleDeg, float zoom, bool clear,
                 const float* clearRgba);
  static size_t runView(const DrawCommand* commands, size_t count);
  static size_t runClip(const DrawCommand* commands, size_t count);
  static size_t runFadeVeil(const DrawCommand* commands, size_t count);
  void paceFrame();
  void waitUntilActive();
  bool createFrameBuffer();
  void destroyGl();

  float clearColor[4] = {0, 0, 0, 0};
  SDL_Window* window = nullptr;
  SDL_GLContext glContext = nullptr;
  bool hasSwapControl = false;
  bool fullScreen = false;
  int16_t width = 0, height = 0, depth = 0;
  int frameDelayMs = 0;
  bool textureRectangle = false;
  bool wantDepthBuffer = false;
  float fadeLevel = 1.0f;
  bool quitRequested = false;

  // Platform state behind the fields above.
  bool focused = true;        // input focus, as the window events last reported it
  bool managedWindow = true;  // a window manager runs on the display
  bool minimised = false;
  int swapInterval = -1;  // the interval last set, -1 unknown
  uint32_t lastFlip = 0;
  uint64_t lastPresentNs = 0;  // real time of the last present, for frame pacing
  bool framePacing = true;
  uint64_t refreshPeriodNs = 1000000000ull / 60;
  int screenshotCounter = 0;
  unsigned frameBuffer = 0, colourTexture = 0, depthBuffer = 0;
  FrameCounts counts;
  int presentX = 0, presentY = 0, presentW = 0, presentH = 0;  // game frame on the drawable
  bool presentFillsDrawable = false;
};
