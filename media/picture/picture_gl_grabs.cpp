// Pictures made from the frame: a grab of the whole frame into a new texture, and copies of part
// of it into the picture's texture.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <vector>

#include "media/picture/frame_layout.h"
#include "media/picture/picture_gl.h"

bool PictureGL::grabScreen(GrabPixelCallback callback) {
  const int width = frameWidth();
  const int height = frameHeight();
  if (width < 1 || height < 1) return false;
  freePicture();
  beforeTextureChange();  // the screen as drawn so far
  // Texture row 0 is the screen's top row, as with every loaded picture.
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  readFrameRows(0, 0, width, height, GL_RGBA, 4, pixels.data());
  const size_t count = static_cast<size_t>(width) * height;
  if (callback != nullptr) {
    for (size_t i = 0; i < count; ++i) callback(&pixels[i * 4]);
  }
  applyColorKey(pixels.data(), count);

  GLuint name = 0;
  glGenTextures(1, &name);
  textureId = name;
  imageWidth = static_cast<float>(width);
  imageHeight = static_cast<float>(height);
  if (useRectangleTextures()) {
    target = GL_TEXTURE_RECTANGLE_ARB;
    textureWidth = imageWidth;
    textureHeight = imageHeight;
    bindTexture();
    glTexImage2D(target, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  } else {
    target = GL_TEXTURE_2D;
    const int side = textureSideFor(width, height);
    textureWidth = textureHeight = static_cast<float>(side);
    bindTexture();
    glTexImage2D(target, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexSubImage2D(target, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
  pixels = std::vector<uint8_t>();
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

// Before a copy into the texture: repeat wrap, bound.
void PictureGL::prepareForCopy() {
  beforeTextureChange();
  repeat = true;
  bindTexture();
  glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

bool PictureGL::copyScreenRegion(int x, int y, int width, int height) {
  beforeTextureChange();  // the screen as drawn so far
  const int screenW = frameWidth();
  const int screenH = frameHeight();
  if (textureId == 0) {
    // Nothing to copy into yet: make an empty picture that reaches the region's far corner first,
    // in the frame's own pixel layout, so that copies back into the frame are plain copies.
    const int pictureW = std::min(x + width, screenW), pictureH = std::min(y + height, screenH);
    if (pictureW < 1 || pictureH < 1) return false;
    const int side = textureSideFor(pictureW, pictureH);
    target = GL_TEXTURE_2D;
    createTexture(side, side, GL_RGBA, nullptr, GL_BGRA);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    imageWidth = static_cast<float>(pictureW);
    imageHeight = static_cast<float>(pictureH);
  }
  prepareForCopy();
  // Keep the copy inside both the screen and the texture.
  const int x1 = std::max(x, 0);
  const int y1 = std::max(y, 0);
  const int x2 = std::min({x + width, screenW, static_cast<int>(textureWidth)});
  const int y2 = std::min({y + height, screenH, static_cast<int>(textureHeight)});
  if (x2 <= x1 || y2 <= y1) return false;
  // Texture rows keep the top-down order of every other picture: a frame whose rows run from
  // the top is copied at once, one numbered from the bottom a row at a time.
  if (frameRowsFromTop()) {
    glCopyTexSubImage2D(target, 0, x1, y1, x1, y1, x2 - x1, y2 - y1);
  } else {
    for (int row = y1; row < y2; ++row) {
      glCopyTexSubImage2D(target, 0, x1, row, x1, frameRowOf(row, 1), x2 - x1, 1);
    }
  }
  return true;
}
