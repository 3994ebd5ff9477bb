// Loading pictures: decoding files and bytes, uploading the pixels to the picture's texture,
// pictures made from the caller's pixels, and freeing.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "media/picture/frame_record.h"
#include "media/picture/picture_codecs.h"
#include "media/picture/picture_gl.h"
#include "media/picture/texture_binding.h"

namespace {

bool readWholeFile(const char* path, std::vector<uint8_t>& bytes) {
  if (path == nullptr) return false;
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  const long length = ok ? std::ftell(file) : -1;
  ok = ok && length > 0 && std::fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(static_cast<size_t>(length));
    ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  }
  std::fclose(file);
  return ok;
}

}  // namespace

int textureLengthFor(int length) {
  int side = 2;
  do {
    side *= 2;
  } while (side < length);
  return side;
}

int textureSideFor(int width, int height) {
  return textureLengthFor(std::max(width, height));
}

bool PictureGL::loadPictureFromMemory(const char* name, const uint8_t* data, int size,
                                      bool highQuality, bool withAlpha) {
  if (size < 0) size = 0;
  return loadFromBytes(name, data, static_cast<size_t>(size), highQuality, withAlpha, false);
}

bool PictureGL::loadPictureFile(const char* path, bool highQuality, bool withAlpha) {
  freePicture();
  // The file's bytes are dropped once decoded, before the upload.
  DecodedImage image;
  {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes) ||
        !decodePicture(choosePictureFormat(path, true), bytes.data(), bytes.size(), image)) {
      return false;
    }
  }
  return uploadDecoded(image, highQuality, withAlpha);
}

bool PictureGL::loadFromBytes(const char* name, const uint8_t* data, size_t size, bool highQuality,
                              bool withAlpha, bool allowGif) {
  freePicture();
  if (name == nullptr) return false;
  DecodedImage image;
  if (!decodePicture(choosePictureFormat(name, allowGif), data, size, image)) return false;
  return uploadDecoded(image, highQuality, withAlpha);
}

bool PictureGL::loadPictureWithAlphaFile(const char* colourPath, const char* alphaPath,
                                         bool highQuality) {
  freePicture();
  // One file's bytes at a time, each dropped once decoded, and the alpha folded into the colour
  // picture's own pixels: the colour picture is the one buffer that reaches the upload.
  DecodedImage colour;
  {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(colourPath, bytes) ||
        !decodePicture(choosePictureFormat(colourPath, true), bytes.data(), bytes.size(), colour)) {
      return false;
    }
  }
  std::vector<uint8_t> bytes;
  const PictureFormat alphaFormat = choosePictureFormat(alphaPath, true);
  if (!readWholeFile(alphaPath, bytes)) return false;
  // The alpha picture is read at the colour picture's positions: a picture of another size
  // would be read out of place (or past its end), so the pair is refused. Grey alpha pictures
  // carry the level in every channel; the blue one is taken.
  if (alphaFormat == PictureFormat::Jpeg) {
    // Row by row straight into the colour picture, with no second whole picture beside it.
    JpegRowSink sink;
    sink.begin = [&](int width, int height) {
      return width == colour.width && height == colour.height;
    };
    sink.row = [&](int y, const uint8_t* rgb) {
      uint8_t* row = &colour.rgba[static_cast<size_t>(y) * colour.width * 4];
      for (int x = 0; x < colour.width; ++x) row[x * 4 + 3] = rgb[x * 3 + 2];
    };
    if (!decodeJpegRows(bytes.data(), bytes.size(), sink)) return false;
  } else {
    DecodedImage alpha;
    if (!decodePicture(alphaFormat, bytes.data(), bytes.size(), alpha)) return false;
    if (alpha.width != colour.width || alpha.height != colour.height) return false;
    const size_t count = static_cast<size_t>(colour.width) * colour.height;
    for (size_t i = 0; i < count; ++i) colour.rgba[i * 4 + 3] = alpha.rgba[i * 4 + 2];
  }
  bytes = std::vector<uint8_t>();
  colour.hasAlpha = true;
  return uploadDecoded(colour, highQuality, true);
}

// A keyed pixel becomes transparent black, not its own colour at alpha 0: blend modes that add
// the source's colour (one, one minus source alpha) would still show it, and smooth filtering
// would bleed it into its neighbours.
void PictureGL::applyColorKey(uint8_t* rgba, size_t pixelCount) const {
  if (!colorKeyOn) return;
  for (size_t i = 0; i < pixelCount; ++i, rgba += 4) {
    if (rgba[0] == keyR && rgba[1] == keyG && rgba[2] == keyB) std::memset(rgba, 0, 4);
  }
}

// Prepares the decoded pixels where they are (alpha, colour key) and uploads them; the texture's
// padding beyond the picture is uploaded as zeros row by row, so no padded copy is made.
bool PictureGL::uploadDecoded(DecodedImage& image, bool highQuality, bool withAlpha) {
  imageWidth = static_cast<float>(image.width);
  imageHeight = static_cast<float>(image.height);
  const int side = textureSideFor(image.width, image.height);
  const size_t count = static_cast<size_t>(image.width) * image.height;
  if (!image.hasAlpha) {
    for (size_t i = 0; i < count; ++i) image.rgba[i * 4 + 3] = 255;
  }
  applyColorKey(image.rgba.data(), count);

  GLint internalFormat;
  if (withAlpha) {
    internalFormat = highQuality ? GL_RGBA8 : GL_RGBA;
  } else {
    internalFormat = highQuality ? GL_RGB8 : GL_RGB;
  }
  target = GL_TEXTURE_2D;
  if (image.width == side && image.height == side) {
    createTexture(side, side, internalFormat, image.rgba.data(), GL_RGBA);
  } else {
    createTexture(side, side, internalFormat, nullptr, GL_RGBA);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    image.rgba.data());
    const std::vector<uint8_t> zeros(static_cast<size_t>(side) * 4, 0);
    if (image.width < side) {
      for (int y = 0; y < image.height; ++y) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, image.width, y, side - image.width, 1, GL_RGBA,
                        GL_UNSIGNED_BYTE, zeros.data());
      }
    }
    for (int y = image.height; y < side; ++y) {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, side, 1, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
    }
  }
  setTextureFiltering(false);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  alphaBlocks.build(image.rgba.data(), image.width, image.height, !withAlpha);
  return true;
}

void PictureGL::createTexture(int width, int height, int internalFormat, const uint8_t* pixels,
                              unsigned pixelFormat) {
  beforeTextureChange();
  dropCopySource();
  GLuint name = 0;
  glGenTextures(1, &name);
  textureId = name;
  textureWidth = static_cast<float>(width);
  textureHeight = static_cast<float>(height);
  bindTexture();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(target, 0, internalFormat, width, height, 0, pixelFormat, GL_UNSIGNED_BYTE, pixels);
}

void PictureGL::freePicture() {
  dropCopySource();
  smoothFiltering = false;
  if (textureId != 0) {
    beforeTextureChange();
    if (boundTextureId() == static_cast<int>(textureId)) forgetBoundTexture();
    GLuint name = textureId;
    glDeleteTextures(1, &name);
    textureId = 0;
  }
  userPixels = nullptr;
  imageWidth = imageHeight = 0.0f;
  textureWidth = textureHeight = 0.0f;
  target = GL_TEXTURE_2D;
}

void PictureGL::beforeTextureChange() {
  flushFrameDrawing();
  markFrameChanged();
  alphaBlocks.clear();
}

void PictureGL::setTextureFiltering(bool smooth) {
  beforeTextureChange();
  bindTexture();
  smoothFiltering = smooth;
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter);
}

bool PictureGL::makePictureFromPixels(uint32_t* pixels, int width, int height, bool highQuality) {
  if (pixels == nullptr || width < 1 || height < 1) return false;
  if (!pictureSizeAcceptable(width, height)) return false;
  freePicture();
  auto* bytes = reinterpret_cast<uint8_t*>(pixels);
  applyColorKey(bytes, static_cast<size_t>(width) * height);  // in the caller's own array
  imageWidth = static_cast<float>(width);
  imageHeight = static_cast<float>(height);
  // Each side is a power of two on its own: a wide, low picture such as a text atlas does not
  // pay for a square of its width.
  const int textureW = textureLengthFor(width), textureH = textureLengthFor(height);
  std::vector<uint8_t> padded(static_cast<size_t>(textureW) * textureH * 4, 0);
  for (int y = 0; y < height; ++y) {
    std::memcpy(&padded[static_cast<size_t>(y) * textureW * 4],
                bytes + static_cast<size_t>(y) * width * 4, static_cast<size_t>(width) * 4);
  }
  target = GL_TEXTURE_2D;
  createTexture(textureW, textureH, highQuality ? GL_RGBA8 : GL_RGBA, padded.data(), GL_RGBA);
  padded = std::vector<uint8_t>();
  alphaBlocks.build(bytes, width, height, false);
  smoothFiltering = false;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  userPixels = pixels;
  return true;
}

void PictureGL::uploadPixels() {
  if (userPixels == nullptr || textureId == 0) return;
  beforeTextureChange();
  bindTexture();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<int>(imageWidth),
                  static_cast<int>(imageHeight), GL_RGBA, GL_UNSIGNED_BYTE, userPixels);
}

void PictureGL::dropCopySource() {
  if (copySource == 0) return;
  GLuint name = copySource;
  glDeleteFramebuffers(1, &name);
  copySource = 0;
}
