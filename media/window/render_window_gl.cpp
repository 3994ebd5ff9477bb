#include "media/window/render_window_gl.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "media/input/input.h"
#include "media/input/input_events.h"
#include "media/picture/frame_record.h"
#include "media/picture/image_save.h"
#include "media/picture/texture_binding.h"
#include "media/picture/frame_layout.h"
#include "media/picture/picture_gl.h"
#include "media/tools/program_folder.h"
#include "media/window/clock.h"
#include "media/window/gl_framebuffer.h"
#include "media/window/window_manager.h"

namespace {

WindowKind windowKind = WindowKind::OpenGL;

uint64_t realTimeNs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

bool hasExtension(const char* name) {
  const GLubyte* list = glGetString(GL_EXTENSIONS);
  return list != nullptr &&
         std::string(reinterpret_cast<const char*>(list)).find(name) != std::string::npos;
}

// SDL falls back to an invisible offscreen driver when there is no display; a game nobody can
// see is a failure, unless that driver was asked for by name.
bool hasDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  std::string name = driver;
  if (name != "offscreen" && name != "dummy") return true;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked != nullptr && name == asked;
}

const GlFramebufferApi& fbo() {
  static const GlFramebufferApi& api = loadGlFramebufferApi();
  return api;
}

}  // namespace

RenderWindow* createRenderWindow(WindowKind kind, bool wantDepthBuffer) {
  windowKind = kind;
  initProgramFolder();
  return new RenderWindowGL(wantDepthBuffer);
}

WindowKind getRenderWindowKind() {
  return windowKind;
}

RenderWindowGL::RenderWindowGL(bool wantDepth) : wantDepthBuffer(wantDepth) {}

RenderWindowGL::~RenderWindowGL() {
  clearEventDelivery(this);
  showCursor();
  destroyGl();
  quitRequested = true;
}

void RenderWindowGL::destroyGl() {
  if (glContext != nullptr) {
    SDL_GL_MakeCurrent(window, glContext);
    flushFrameDrawing();  // nothing recorded for this window may run after it
    markFrameChanged();
    if (frameBuffer != 0) {
      fbo().bindFramebuffer(GL_FRAMEBUFFER, 0);
      fbo().deleteFramebuffers(1, &frameBuffer);
      glDeleteTextures(1, &colourTexture);
      forgetBoundTexture();
      if (depthBuffer != 0) fbo().deleteRenderbuffers(1, &depthBuffer);
      frameBuffer = colourTexture = depthBuffer = 0;
      setFrameRowsFromTop(false);
    }
    SDL_GL_DeleteContext(glContext);
    glContext = nullptr;
  }
  if (window != nullptr) {
    SDL_DestroyWindow(window);
    window = nullptr;
  }
}

// ---- view -------------------------------------------------------------------------------------

void RenderWindowGL::resetView() {
  setView(0, 0, 0, 1.0f, false);
}

void RenderWindowGL::setView(float offsetX, float offsetY, float angleDeg, float zoom, bool clear) {
  DrawCommand command;
  command.run = &RenderWindowGL::runView;
  command.setsState = true;
  command.owner = this;
  command.flags = clear ? 1 : 0;
  command.drawsPixels = clear;
  command.args.view = {offsetX, offsetY, angleDeg, zoom,
                       {clearColor[0], clearColor[1], clearColor[2], clearColor[3]}};
  recordDrawCommand(command);
  noteFrameView(offsetX == 0 && offsetY == 0 && angleDeg == 0 && zoom == 1.0f);
  if (clear) noteFrameClear();
}

size_t RenderWindowGL::runView(const DrawCommand* commands, size_t) {
  const DrawCommand& command = *commands;
  const ViewArgs& view = command.args.view;
  const float clear[4] = {view.clearColour.r, view.clearColour.g, view.clearColour.b,
                          view.clearColour.a};
  static_cast<RenderWindowGL*>(command.owner)
      ->applyView(view.offsetX, view.offsetY, view.angleDeg, view.zoom, (command.flags & 1) != 0,
                  clear);
  return 1;
}

void RenderWindowGL::applyView(float offsetX, float offsetY, float angleDeg, float zoom, bool clear,
                               const float* clearRgba) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The offscreen frame is drawn upside down in OpenGL's terms: its row 0 is the screen's top
  // row, as in the window's memory, so presenting it is a plain copy of rows.
  if (frameRowsFromTop()) {
    glOrtho(0, width, height, 0, -100, 100);
  } else {
    glOrtho(0, width, 0, height, -100, 100);
  }
  if (clear) {
    glClearColor(clearRgba[0], clearRgba[1], clearRgba[2], clearRgba[3]);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  float centreX = static_cast<float>(width / 2);
  float centreY = static_cast<float>(height / 2);
  glTranslatef(centreX, centreY, 0);
  glRotatef(angleDeg, 0, 0, 1);
  glScalef(zoom, zoom, 0);
  glTranslatef(-centreX, -centreY, 0);
  if (zoom != 0) glTranslatef(offsetX / zoom, offsetY / zoom, 0);
  glDisable(GL_DEPTH_TEST);
  glViewport(0, 0, width, height);
  glEnable(GL_DITHER);
}

void RenderWindowGL::setClearColor(float r, float g, float b, float a) {
  clearColor[0] = r;
  clearColor[1] = g;
  clearColor[2] = b;
  clearColor[3] = a;
}

// ---- creation ---------------------------------------------------------------------------------

bool RenderWindowGL::createWindow(int w, int h, int bits, bool windowed, const char* title) {
  flushFrameDrawing();  // what another window recorded runs in that window's context
  markFrameChanged();
  quitRequested = false;
  width = static_cast<int16_t>(w);
  height = static_cast<int16_t>(h);
  depth = static_cast<int16_t>(bits);
  PictureGL::SetScreenSize(w, h, bits);
  fullScreen = !windowed;

  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    // Initialised once for the process and left up: the OpenGL driver is loaded with it, and
    // unloading it for each window costs time and hides what the driver keeps from leak checks.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  }
  if (!hasDisplay()) {
    destroyGl();
    SDL_SetError("no display to open a window on");
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, bits >= 32 ? 8 : 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, wantDepthBuffer ? 16 : 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);

  // The window can be resized and maximised: every flip scales the game frame to the drawable
  // size in pixels, so dense screens get a sharp picture rather than a stretched one.
  Uint32 flags =
      SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (window == nullptr) {
    destroyGl();
    return false;
  }
  SDL_SetWindowMinimumSize(window, w / 4, h / 4);
  glContext = SDL_GL_CreateContext(window);
  if (glContext == nullptr && wantDepthBuffer) {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    glContext = SDL_GL_CreateContext(window);
  }
  if (glContext == nullptr || SDL_GL_MakeCurrent(window, glContext) != 0) {
    destroyGl();
    return false;
  }
  // Without a window manager (a virtual display) nobody gives the window the focus: take it.
  SDL_RaiseWindow(window);
  SDL_SetWindowInputFocus(window);
  focused = true;
  managedWindow = hasWindowManager(window);
  minimised = false;

  hasSwapControl = SDL_GL_SetSwapInterval(1) == 0;
  swapInterval = hasSwapControl ? 1 : -1;
  textureRectangle = hasExtension("GL_ARB_texture_rectangle") ||
                     hasExtension("GL_EXT_texture_rectangle") ||
                     hasExtension("GL_NV_texture_rectangle");
  PictureGL::setUseRectangleTextures(textureRectangle);
  if (!createFrameBuffer()) {
    destroyGl();
    return false;
  }
  updatePresentation();
  PictureGL::SetScreenSize(w, h, bits);
  initInput();
  setEventDelivery(&RenderWindowGL::deliverEvents, this);
  initProgramFolder();

  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  flipBackBuffer(true, true);

  resetView();
  return true;
}

// The game's frame: a colour (and optional depth) buffer of width x height that all drawing
// and reading goes to. Without framebuffer objects the game draws straight into the window.
// The colour is a texture given in the window's byte order (blue, green, red, alpha) and its rows
// run from the top: the software renderer then presents it by copying memory rather than drawing
// it through a shader, which would cost a third of a core at 60 frames a second.
bool RenderWindowGL::createFrameBuffer() {
  setFrameRowsFromTop(false);
  if (!fbo().available) return true;
  fbo().genFramebuffers(1, &frameBuffer);
  fbo().bindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
  glGenTextures(1, &colourTexture);
  glBindTexture(GL_TEXTURE_2D, colourTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  forgetBoundTexture();
  fbo().framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture, 0);
  setFrameRowsFromTop(true);
  if (wantDepthBuffer) {
    fbo().genRenderbuffers(1, &depthBuffer);
    fbo().bindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    fbo().renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    fbo().framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depthBuffer);
  }
  return fbo().checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Where the game frame lands on the window: scaled to fit with its aspect kept and centred.
// Also notes the refresh period of the window's display, for frame pacing (60 Hz when unknown).
void RenderWindowGL::updatePresentation() {
  int refresh = 60;
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    refresh = mode.refresh_rate;
  refreshPeriodNs = 1000000000ull / static_cast<uint64_t>(refresh);
  int drawW = width, drawH = height;
  SDL_GL_GetDrawableSize(window, &drawW, &drawH);
  int windowW = drawW, windowH = drawH;
  SDL_GetWindowSize(window, &windowW, &windowH);
  if (frameBuffer == 0) {
    presentX = presentY = 0;
    presentW = width;
    presentH = height;
    setPointerMapping(0, 0, 1);
    return;
  }
  float scale = std::min(static_cast<float>(drawW) / width, static_cast<float>(drawH) / height);
  presentW = static_cast<int>(width * scale + 0.5f);
  presentH = static_cast<int>(height * scale + 0.5f);
  presentX = (drawW - presentW) / 2;
  presentY = (drawH - presentH) / 2;
  presentFillsDrawable = presentW == drawW && presentH == drawH;
  // The mouse reports window coordinates, which differ from drawable pixels on dense screens.
  float toWindow = drawW > 0 ? static_cast<float>(windowW) / drawW : 1.0f;
  setPointerMapping(presentX * toWindow, presentY * toWindow, scale * toWindow);
}

void RenderWindowGL::requestQuit() {
  quitRequested = true;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_PushEvent(&quit);
}

bool RenderWindowGL::setFullScreen(bool on) {
  if (on == fullScreen || window == nullptr) return fullScreen;
  if (on) {
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) fullScreen = true;
  } else {
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, width, height);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    fullScreen = false;
  }
  updatePresentation();
  markFrameChanged();
  return fullScreen;
}

// Without a window manager nobody else can be in front, and the focus only follows the pointer
// about: the window then counts as active whenever it is not minimised.
bool RenderWindowGL::isActive() const {
  return window != nullptr && (focused || !managedWindow) && !minimised;
}

// ---- presenting -------------------------------------------------------------------------------

void RenderWindowGL::flipBackBuffer(bool waitWhileInactive, bool resetViewAfter) {
  if (window == nullptr) return;
  if (frameDelayMs >= 0 && hasSwapControl && swapInterval != 1) {
    SDL_GL_SetSwapInterval(1);
    swapInterval = 1;
  }
  if (fadeLevel < 1.0f) {
    DrawCommand veil;
    veil.run = &RenderWindowGL::runFadeVeil;
    veil.setsState = true;
    veil.owner = this;
    veil.args.fade.level = fadeLevel;
    recordDrawCommand(veil);
  }
  // A frame the same as the one on screen is neither drawn nor presented; it only keeps the pace.
  const FrameDrawing drawing = finishFrameDrawing();
  if (drawing != FrameDrawing::Unchanged) {
    presentFrame();
    ++counts.presented;
    if (drawing == FrameDrawing::InPart) ++counts.drawnInPart;
  } else {
    paceFrame();
    ++counts.skipped;
  }
  if (resetViewAfter) resetView();
  processEvents();
  // A frame-rate cap sleeps out the rest of its period rather than spinning a core.
  if (frameDelayMs >= 1) {
    // A clock that jumped (set back, or wrapped) waits one period at most.
    const int elapsed = static_cast<int>(getMilliseconds() - lastFlip);
    const int rest = std::clamp(frameDelayMs - elapsed, 0, frameDelayMs);
    if (rest > 0) SDL_Delay(static_cast<Uint32>(rest));
  }
  lastFlip = getMilliseconds();
  if (waitWhileInactive && !isActive()) waitUntilActive();
}

size_t RenderWindowGL::runFadeVeil(const DrawCommand* commands, size_t) {
  const DrawCommand& command = *commands;
  static_cast<RenderWindowGL*>(command.owner)->drawFadeVeil(command.args.fade.level);
  return 1;
}

void RenderWindowGL::drawFadeVeil(float level) {
  applyView(0, 0, 0, 1.0f, false, nullptr);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_RECTANGLE_ARB);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(0, 0, 0, std::max(0.0f, 1.0f - level));
  glBegin(GL_QUADS);
  glVertex2i(0, 0);
  glVertex2i(width, 0);
  glVertex2i(width, height);
  glVertex2i(0, height);
  glEnd();
  glColor4f(1, 1, 1, 1);
  glDisable(GL_BLEND);
  forgetBoundTexture();
}

void RenderWindowGL::presentFrame() {
  if (frameBuffer != 0) {
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    fbo().bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    fbo().bindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer);
    // Black bars where the frame, scaled to fit, leaves some of the window uncovered.
    if (!presentFillsDrawable) {
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    // The frame's row 0 is the top row: it goes to the window's top.
    fbo().blitFramebuffer(0, 0, width, height, presentX, presentY + presentH, presentX + presentW,
                          presentY, GL_COLOR_BUFFER_BIT,
                          presentW == width && presentH == height ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(window);
    fbo().bindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    if (scissor) glEnable(GL_SCISSOR_TEST);
  } else {
    SDL_GL_SwapWindow(window);
  }
  paceFrame();
}

void RenderWindowGL::paceFrame() {
  uint64_t now = realTimeNs();
  if (framePacing && lastPresentNs != 0) {
    uint64_t elapsed = now - lastPresentNs;
    if (elapsed < refreshPeriodNs) {
      std::this_thread::sleep_for(std::chrono::nanoseconds(refreshPeriodNs - elapsed));
      now = realTimeNs();
    }
  }
  lastPresentNs = now;
}

void RenderWindowGL::waitUntilActive() {
  SDL_Event event;
  while (window != nullptr && !isActive() && !quitRequested) {
    if (SDL_WaitEvent(&event) == 0) break;
    handleEvent(event);
  }
  resumeClock();
  lastPresentNs = 0;
  markFrameChanged();
}

// ---- events -----------------------------------------------------------------------------------

void RenderWindowGL::processEvents() {
  checkScreenshotChord();
  takeEvents();
}

void RenderWindowGL::takeEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handleEvent(event);
}

void RenderWindowGL::deliverEvents(void* owner) {
  static_cast<RenderWindowGL*>(owner)->takeEvents();
}

void RenderWindowGL::checkScreenshotChord() {
  if (!isKeyDown(Key::LeftShift) || !(isKeyDown(Key::PrintScreen) || isKeyDown(Key::F12))) return;
  ++screenshotCounter;
  char name[64];
  std::snprintf(name, sizeof name, "screenshot%d.tga", screenshotCounter);
  saveScreenshot(makeScreenshotPath(name).c_str(), 2, 0, 0);
  waitKeyRelease(Key::PrintScreen);
  waitKeyRelease(Key::F12);
  waitKeyRelease(Key::LeftShift);
}

void RenderWindowGL::handleEvent(const SDL_Event& event) {
  recordInputEvent(event);
  switch (event.type) {
    case SDL_QUIT:
      quitRequested = true;
      break;
    case SDL_WINDOWEVENT:
      // Events left in the queue by an earlier window are not this window's business.
      if (window == nullptr || event.window.windowID != SDL_GetWindowID(window)) break;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          quitRequested = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused = false;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimised = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimised = false;
          markFrameChanged();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          updatePresentation();
          markFrameChanged();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          // The last frame is still in the game's buffer: show it again while in the background,
          // and the next flip presents even an unchanged frame.
          markFrameChanged();
          if (!isActive() && glContext != nullptr) presentFrame();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

bool RenderWindowGL::isQuitRequested() {
  return quitRequested;
}
void RenderWindowGL::setQuitRequested(bool requested) {
  quitRequested = requested;
}
WindowHandle RenderWindowGL::getWindowHandle() {
  return window;
}

void RenderWindowGL::setFrameRate(int fps) {
  if (fps > 0) {
    frameDelayMs = 1000 / fps;
  } else if (fps == 0) {
    frameDelayMs = 0;
  } else {
    frameDelayMs = fps;
    if (hasSwapControl && window != nullptr) {
      SDL_GL_SetSwapInterval(0);
      swapInterval = 0;
    }
  }
}

void RenderWindowGL::setFadeLevel(float level) {
  fadeLevel = level;
}
int RenderWindowGL::getWidth() {
  return width;
}
int RenderWindowGL::getHeight() {
  return height;
}

// Reads the game frame (optionally reduced to width x height) as bottom-up BGRA and saves it.
bool RenderWindowGL::saveScreenshot(const char* path, int format, int w, int h) {
  flushFrameDrawing();  // the frame as drawn so far
  bool reduced = w >= 1 && h >= 1 && frameBuffer != 0;
  if (!reduced) {
    w = width;
    h = height;
  }
  std::vector<uint8_t> pixels;
  try {
    pixels.resize(static_cast<size_t>(w) * h * 4);
  } catch (const std::bad_alloc&) {
    return false;
  }
  GLuint smallFrame = 0, smallColour = 0;
  // A clip set for drawing must not cut the reduced copy.
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  if (reduced) {
    glDisable(GL_SCISSOR_TEST);
    fbo().genFramebuffers(1, &smallFrame);
    fbo().bindFramebuffer(GL_FRAMEBUFFER, smallFrame);
    fbo().genRenderbuffers(1, &smallColour);
    fbo().bindRenderbuffer(GL_RENDERBUFFER, smallColour);
    fbo().renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    fbo().framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  smallColour);
    fbo().bindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer);
    fbo().blitFramebuffer(0, 0, width, height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    fbo().bindFramebuffer(GL_READ_FRAMEBUFFER, smallFrame);
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  if (reduced) {
    fbo().bindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    fbo().deleteFramebuffers(1, &smallFrame);
    fbo().deleteRenderbuffers(1, &smallColour);
    if (scissor) glEnable(GL_SCISSOR_TEST);
  }
  // The offscreen frame (and its reduced copy) keep their rows from the top.
  if (frameRowsFromTop()) {
    turnRowsOver(pixels.data(), static_cast<size_t>(w) * 4, h);
  }
  for (size_t i = 0; i < pixels.size(); i += 4) std::swap(pixels[i], pixels[i + 2]);
  saveBgraPicture(path, format, w, h, pixels.data());
  return true;
}

void RenderWindowGL::setClipRect(int x1, int y1, int x2, int y2) {
  DrawCommand command;
  command.run = &RenderWindowGL::runClip;
  command.setsState = true;
  command.owner = this;
  command.drawsPixels = false;
  command.args.clip = {static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                       static_cast<float>(y2)};
  recordDrawCommand(command);
  noteFrameClip(true, x1, y1, x2, y2);
}

size_t RenderWindowGL::runClip(const DrawCommand* commands, size_t) {
  const DrawCommand& command = *commands;
  const ClipArgs& clip = command.args.clip;
  const int x1 = static_cast<int>(clip.x1), y1 = static_cast<int>(clip.y1);
  const int x2 = static_cast<int>(clip.x2), y2 = static_cast<int>(clip.y2);
  glScissor(x1, frameRowOf(y1, y2 - y1), x2 - x1, y2 - y1);
  glEnable(GL_SCISSOR_TEST);
  return 1;
}

bool RenderWindowGL::isVisible() {
  return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
}

bool RenderWindowGL::isFullScreen() {
  return fullScreen;
}
