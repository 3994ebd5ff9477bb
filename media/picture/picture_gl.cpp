/*
 * Holds the OpenGL picture's factory and its state. This covers the layer-wide frame size and
 * rectangle-texture switch, blend factors chosen by mode, the colour key, colour modulation and
 * the cached texture binding. The setters only store values; the recorded drawing commands read
 * them when they run. The destructor and finish run pending commands first, so no recorded command
 * runs against a freed texture.
 */
#include "media/picture/picture_gl.h"

#include <SDL.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "media/picture/frame_layout.h"
#include "media/picture/frame_record.h"
#include "media/picture/texture_binding.h"
#include "media/tools/system_dialogs.h"

namespace {

bool layerUseRectangleTextures = false;

}  // namespace

Picture* createPicture() {
  return new PictureGL();
}

void PictureGL::SetScreenSize(int width, int height, int) {
  setFrameSize(width, height);
  // The window also calls this before its context exists; the GL state is set on the second call.
  if (SDL_GL_GetCurrentContext() != nullptr) {
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_FLAT);
  }
}

void PictureGL::setUseRectangleTextures(bool on) {
  layerUseRectangleTextures = on;
}

bool PictureGL::useRectangleTextures() {
  return layerUseRectangleTextures;
}

PictureGL::PictureGL() {
  // A zero frame width means SetScreenSize has not run yet; the picture is still made.
  if (frameWidth() == 0) {
    showMessageBox("Screen Dimensions not specified, you will not see anything",
                   "ZEvereviGL::SetScreenSize Not Called!");
  }
  setBlendMode(1);
  target = GL_TEXTURE_2D;
}

PictureGL::~PictureGL() {
  flushFrameDrawing();  // no recorded command may outlive its picture
  freePicture();
}

void PictureGL::bindTexture() {
  // Skips the bind when the shared record says this texture is already bound, so only real binds
  // are counted.
  if (boundTextureId() == static_cast<int>(textureId)) return;
  enableTextureTarget(target);
  glBindTexture(target, textureId);
  rememberBoundTexture(static_cast<int>(textureId));
  countTextureBind();
}

void PictureGL::setBlendFactors(int src, int dst) {
  blendSrc = static_cast<int16_t>(src);
  blendDst = static_cast<int16_t>(dst);
}

void PictureGL::setBlendMode(int mode) {
  // Mode 1 is ordinary alpha blending and mode 4 is additive; the constructor starts every picture
  // on mode 1.
  static const GLenum factors[7][2] = {
      {GL_SRC_ALPHA, GL_DST_ALPHA},     {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
      {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}, {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA},
      {GL_SRC_ALPHA, GL_ONE},           {GL_ONE, GL_ZERO},
      {GL_ONE_MINUS_SRC_ALPHA, GL_ONE}};
  // Modes outside 0 to 6 keep the current factors.
  if (mode < 0 || mode > 6) return;
  setBlendFactors(static_cast<int>(factors[mode][0]), static_cast<int>(factors[mode][1]));
}

void PictureGL::setColorKey(bool on, int r, int g, int b) {
  colorKeyOn = on;
  // Only the low 8 bits of each component are kept.
  keyR = static_cast<uint8_t>(r);
  keyG = static_cast<uint8_t>(g);
  keyB = static_cast<uint8_t>(b);
}

void PictureGL::setColorModulation(float r, float g, float b, float a) {
  // Exact white turns modulation off. Any other colour is clamped to 0..1, so (2, 0.5, -1, 1)
  // gives (1, 0.5, 0, 1) with modulation on.
  if (r == 1.0f && g == 1.0f && b == 1.0f && a == 1.0f) {
    modulate = false;
    modulation = {1, 1, 1, 1};
    return;
  }
  modulate = true;
  modulation = {std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f),
                std::clamp(a, 0.0f, 1.0f)};
}

void PictureGL::getModulation(float rgba[4]) const {
  rgba[0] = modulation.r, rgba[1] = modulation.g, rgba[2] = modulation.b, rgba[3] = modulation.a;
}

void PictureGL::finish() {
  flushFrameDrawing();
  glFinish();
}
