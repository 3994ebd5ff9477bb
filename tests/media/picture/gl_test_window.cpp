#include "gl_test_window.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "media/picture/zeverevi_gl.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
SDL_Window* window = nullptr;

void resetView() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, kWidth, 0, kHeight, -100, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glViewport(0, 0, kWidth, kHeight);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace

void openGlTestWindow() {
  if (window != nullptr) return;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "no video: %s\n", SDL_GetError());
    std::abort();
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  window = SDL_CreateWindow("picture tests", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
  if (window == nullptr || SDL_GL_CreateContext(window) == nullptr) {
    std::fprintf(stderr, "no OpenGL window: %s\n", SDL_GetError());
    std::abort();
  }
  ZEvereviGL::SetScreenSize(kWidth, kHeight, 32);
  resetView();
}

void clearFrame(float r, float g, float b) {
  resetView();
  glDisable(GL_SCISSOR_TEST);
  glClearColor(r, g, b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

void readPixels(int x, int y, int width, int height, Rgb* out) {
  std::vector<Rgb> rows(static_cast<size_t>(width) * height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, kHeight - y - height, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      out[row * width + col] = rows[static_cast<size_t>(height - 1 - row) * width + col];
    }
  }
}

Rgb readPixel(int x, int y) {
  Rgb pixel{};
  readPixels(x, y, 1, 1, &pixel);
  return pixel;
}
