/*
 * Keeps one 1024 x 768 OpenGL window for the picture tests in a file-local pointer, made by
 * openGlTestWindow, which aborts the test program if the window cannot be made. clearFrame and
 * both read functions call flushFrameDrawing first, so they act on the frame with all recorded
 * drawing already in it. Every other function here needs openGlTestWindow to have run.
 */
#include "gl_test_window.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "media/picture/frame_record.h"
#include "media/picture/frame_layout.h"
#include "media/picture/picture_gl.h"
#include "media/window/render_window_gl.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
RenderWindow* window = nullptr;

}  // namespace

void openGlTestWindow() {
  // A second call keeps the window already made.
  if (window != nullptr) return;
  window = createRenderWindow(WindowKind::OpenGL, false);
  if (!window->createWindow(kWidth, kHeight, 32, true, "picture tests")) {
    std::fprintf(stderr, "no OpenGL window: %s\n", SDL_GetError());
    std::abort();
  }
  static_cast<RenderWindowGL*>(window)->setFramePacing(false);
}

RenderWindow* testWindow() {
  return window;
}

void clearFrame(float r, float g, float b) {
  window->resetView();
  // Drawn straight into the frame: what the picture layer recorded goes first.
  flushFrameDrawing();
  // With the scissor test off and the clip noted as off, the clear covers the whole frame.
  glDisable(GL_SCISSOR_TEST);
  noteFrameClip(false, 0, 0, 0, 0);
  glClearColor(r, g, b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  markFrameChanged();
}
void readPixels(int x, int y, int width, int height, Rgb* out) {
  flushFrameDrawing();
  static_assert(sizeof(Rgb) == 3);
  readFrameRows(x, y, width, height, GL_RGB, 3, reinterpret_cast<uint8_t*>(out));
}

Rgb readPixel(int x, int y) {
  Rgb pixel{};
  readPixels(x, y, 1, 1, &pixel);
  return pixel;
}
