#pragma once

#include <cstdint>

// The game window with its OpenGL context, display mode, frame presentation and fade veil.
// The virtual operations are declared in their fixed slot order.

using WindowHandle = void*;

struct WindowEvent {
  int type = 0;  // 1 move, 2 button up, 3 button down, 5 character, 6 key down, 7 key up,
                 // 8 double click, 11 wheel, 12 context menu, 13 activated, 14 deactivated
  int mouseX = 0;
  int mouseY = 0;
  int button = 0;  // 1 left, 2 right, 3 middle
  int16_t wheelDelta = 0;
  uint16_t keyData = 0;
  int virtualKey = 0;
  unsigned rawMessage = 0;
  int keyId = 100;
  uintptr_t rawParameter = 0;
};

struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  int refreshRate = 0;
};

using WindowMessageHook = bool (*)(const void* platformEvent);
using WindowEventHandler = bool (*)(const WindowEvent& event);
using DisplayModeCallback = bool (*)(const DisplayMode& mode);

class RenderWindow {
 public:
  virtual void resetView() = 0;
  virtual void setView(float offsetX, float offsetY, float angleDeg, float zoom, bool clear) = 0;
  virtual void setClearColor(float r, float g, float b, float a) = 0;
  virtual ~RenderWindow() = default;
  virtual bool createWindow(int width, int height, int depth, bool windowed, const char* title) = 0;
  virtual void setParentWindow(WindowHandle parent) = 0;
  virtual void requestQuit() = 0;
  virtual bool setFullScreen(bool fullScreen) = 0;
  virtual bool isActive() = 0;
  virtual void setTitle(const char* title) = 0;
  virtual void flipBackBuffer(bool waitWhileInactive, bool resetViewAfter) = 0;
  virtual void processEvents() = 0;
  virtual bool isQuitRequested() = 0;
  virtual void setQuitRequested(bool requested) = 0;
  virtual WindowHandle getWindowHandle() = 0;
  virtual void setFrameRate(int framesPerSecond) = 0;
  virtual bool publishTextureRectangleSupport() = 0;
  virtual bool isHardwareAccelerated() = 0;
  virtual void setTextureRectangleSupport(bool supported) = 0;
  virtual void setFadeLevel(float level) = 0;
  virtual int getWidth() = 0;
  virtual int getHeight() = 0;
  virtual void showWindow() = 0;
  virtual void minimiseWindow() = 0;
  virtual void setSoftwareCursor(bool on) = 0;
  virtual bool saveScreenshot(const char* path, int format, int width, int height) = 0;
  virtual void setClipRect(int x1, int y1, int x2, int y2) = 0;
  virtual void setMessageHook(WindowMessageHook hook) = 0;
  virtual void setEventHandler(WindowEventHandler handler) = 0;
  virtual void enumerateDisplayModes(DisplayModeCallback callback) = 0;
  virtual void setVisible(bool visible) = 0;
  virtual bool isVisible() = 0;
  virtual bool isFullScreen() = 0;
};

// Makes the game window. Any kind gives the OpenGL window (there is no second back end on
// this platform); the kind is kept for createPicture. Also initialises the program folder.
RenderWindow* createRenderWindow(int kind, bool wantDepthBuffer);

// The kind given to the last createRenderWindow.
int getRenderWindowKind();
