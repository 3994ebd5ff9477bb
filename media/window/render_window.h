#pragma once

#include <cstdint>

// The game window with its OpenGL context, display mode, frame presentation and fade veil.
// The virtual operations keep the order of the larger set they were taken from.

using WindowHandle = void*;

class RenderWindow {
 public:
  virtual void resetView() = 0;
  virtual void setView(float offsetX, float offsetY, float angleDeg, float zoom, bool clear) = 0;
  virtual void setClearColor(float r, float g, float b, float a) = 0;
  virtual ~RenderWindow() = default;
  virtual bool createWindow(int width, int height, int depth, bool windowed, const char* title) = 0;
  virtual void requestQuit() = 0;
  virtual bool setFullScreen(bool fullScreen) = 0;
  virtual void flipBackBuffer(bool waitWhileInactive, bool resetViewAfter) = 0;
  virtual void processEvents() = 0;
  virtual bool isQuitRequested() = 0;
  virtual void setQuitRequested(bool requested) = 0;
  virtual WindowHandle getWindowHandle() = 0;
  virtual void setFrameRate(int framesPerSecond) = 0;
  virtual void setFadeLevel(float level) = 0;
  virtual int getWidth() = 0;
  virtual int getHeight() = 0;
  virtual bool saveScreenshot(const char* path, int format, int width, int height) = 0;
  virtual void setClipRect(int x1, int y1, int x2, int y2) = 0;
  virtual bool isVisible() = 0;
  virtual bool isFullScreen() = 0;
};

// The kinds of window the factory is asked for. Every kind gives the OpenGL window (there is
// no second back end on this platform); the kind is kept because the text layer reads it.
enum class WindowKind : int {
  Basic = 0,           // the kind of the back end this platform does not have
  OpenGL = 2,          // the game's window: glyph atlases are white with coverage as alpha
  OpenGLCoverage = 3,  // glyph atlases hold the coverage in all four bytes
};

// Makes the game window. The kind is kept for createPicture and the text layer. Also
// initialises the program folder.
RenderWindow* createRenderWindow(WindowKind kind, bool wantDepthBuffer);

// The kind given to the last createRenderWindow.
WindowKind getRenderWindowKind();
