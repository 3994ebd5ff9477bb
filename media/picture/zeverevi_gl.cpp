/*
 * Implements an OpenGL picture that decodes images from files, memory, a colour and alpha pair,
 * caller pixels or the screen, and uploads them into a square power-of-two texture, or into a
 * screen-sized rectangle texture for screen grabs when that is enabled. The public drawing calls
 * do not draw at once. record() stores a DrawCommand holding the picture's current blend factors,
 * modulation and scale, plus the screen bounds it can touch and the area it paints opaque.
 * runCommands replays that command later and hands runs of placed blits to runBatch, which draws
 * them in one glBegin/glEnd. Every texture change goes through beforeTextureChange, which first
 * runs what is pending. Screen size, rectangle-texture use and frame row order are statics shared
 * by all pictures, and callers' top-down y is turned into GL's bottom-up y as screenHeight - y.
 */
#include "media/picture/zeverevi_gl.h"

#include <SDL.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "media/picture/draw_calls.h"
#include "media/picture/frame_record.h"
#include "media/picture/picture_codecs.h"
#include "media/picture/texture_binding.h"
#include "media/tools/system_dialogs.h"

namespace {

// Layer-wide state shared by every picture.
int16_t layerScreenWidth = 0;
int16_t layerScreenHeight = 0;
int16_t layerScreenDepth = 0;
// Read by grabScreen to choose the rectangle target; the constructor and loadPictureFromMemory set
// it back to false for every picture.
bool layerUseRectangleTextures = false;
// When false, frame row 0 is the bottom row, as glReadPixels numbers it; frameRowOf, readFrameRows
// and copyScreenRegion convert rows on that basis.
bool layerFrameRowsFromTop = false;
// Whether the layer left the rectangle target enabled, so that a 2-D bind can switch it off:
// an enabled rectangle target would otherwise win over the 2-D one.
bool rectangleTargetEnabled = false;

// Truncates toward zero and then narrows to 16 bits, so 10.9 gives 10 and -3.7 gives -3; emitQuad
// and fillBounds both size quads with it, so the bounds and the drawn quad agree.
int16_t truncate16(float value) {
  return static_cast<int16_t>(static_cast<int>(value));
}

// Turns both texture targets off for untextured drawing and forgets the binding, so the next blit
// rebinds and enables its own target again.
void disableTexturing() {
  glDisable(GL_TEXTURE_2D);
  if (rectangleTargetEnabled) {
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
    rectangleTargetEnabled = false;
  }
  forgetBoundTexture();
}

// Finds the length by seeking to the end. It fails on a null path, a failed open, a seek or tell
// error, an empty file or a short read, and the file is closed on every path once it has been
// opened.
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

// Smallest power of two that is at least 4 and not below the larger side: side starts at 2 and
// doubles before the test, so 3x3 gives 4, 64x10 gives 64, 65x10 gives 128, and 0x0 gives 4.
int textureSideFor(int width, int height) {
  const int largest = std::max(width, height);
  int side = 2;
  do {
    side *= 2;
  } while (side < largest);
  return side;
}

// Returns a heap object that the caller deletes.
Picture* createPicture() {
  return new ZEvereviGL();
}

void ZEvereviGL::SetScreenSize(int width, int height, int depth) {
  // Narrowed to 16 bits and shared by every picture, so the last call sets the size for all of
  // them.
  layerScreenWidth = static_cast<int16_t>(width);
  layerScreenHeight = static_cast<int16_t>(height);
  layerScreenDepth = static_cast<int16_t>(depth);
  // The window also calls this before its context exists; the GL state is set on the second call.
  if (SDL_GL_GetCurrentContext() != nullptr) {
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_FLAT);
  }
}

int ZEvereviGL::screenWidth() {
  return layerScreenWidth;
}
int ZEvereviGL::screenHeight() {
  return layerScreenHeight;
}
void ZEvereviGL::setUseRectangleTextures(bool on) {
  layerUseRectangleTextures = on;
}
bool ZEvereviGL::useRectangleTextures() {
  return layerUseRectangleTextures;
}
void ZEvereviGL::setFrameRowsFromTop(bool on) {
  layerFrameRowsFromTop = on;
}
bool ZEvereviGL::frameRowsFromTop() {
  return layerFrameRowsFromTop;
}
// Turns a top-down row y, for a band `rows` tall, into the frame row where GL starts that band. On
// a 600-high bottom-up frame, y=10 and rows=20 give 570, the band's lowest row in GL numbering.
int ZEvereviGL::frameRowOf(int y, int rows) {
  return layerFrameRowsFromTop ? y : layerScreenHeight - y - rows;
}

void ZEvereviGL::readFrameRows(int x, int y, int width, int height, unsigned format,
                               int bytesPerPixel, uint8_t* topDown) {
  // Empty requests return without touching any GL state.
  if (width < 1 || height < 1) return;
  // Packs rows without padding, so each row is exactly width*bytesPerPixel bytes, as turnRowsOver
  // assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, frameRowOf(y, height), width, height, format, GL_UNSIGNED_BYTE, topDown);
  // Bottom-up as OpenGL numbers the window's rows: turn them over.
  if (!layerFrameRowsFromTop) {
    turnRowsOver(topDown, static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel), height);
  }
}

// Swaps rows pairwise from both ends through one row of scratch space; the middle row of an odd
// count stays put, and 0 or 1 rows do nothing.
void ZEvereviGL::turnRowsOver(uint8_t* pixels, size_t rowBytes, int rows) {
  std::vector<uint8_t> row(rowBytes);
  for (int top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
    uint8_t* upper = pixels + static_cast<size_t>(top) * rowBytes;
    uint8_t* lower = pixels + static_cast<size_t>(bottom) * rowBytes;
    std::memcpy(row.data(), upper, rowBytes);
    std::memcpy(upper, lower, rowBytes);
    std::memcpy(lower, row.data(), rowBytes);
  }
}

ZEvereviGL::ZEvereviGL() {
  // All placing uses the layer height, so a picture made before SetScreenSize draws in the wrong
  // place.
  if (layerScreenWidth == 0) {
    showMessageBox("Screen Dimensions not specified, you will not see anything",
                   "ZEvereviGL::SetScreenSize Not Called!");
  }
  // Mode 1 is source alpha over one minus source alpha, the usual blending.
  setBlendMode(1);
  target = GL_TEXTURE_2D;
  // This resets the layer-wide flag for all pictures, not only this one.
  layerUseRectangleTextures = false;
}

ZEvereviGL::~ZEvereviGL() {
  flushFrameDrawing();  // no recorded command may outlive its picture
  freePicture();
}

// ---- loading ----

// The hints are kept after the load (which frees the picture first and so clears them).
bool ZEvereviGL::loadPictureSized(const char* path, int newHint1, int newHint2) {
  // Always loaded at high quality with alpha.
  const bool ok = loadPictureFile(path, true, true);
  hint1 = static_cast<int16_t>(newHint1);
  hint2 = static_cast<int16_t>(newHint2);
  return ok;
}

bool ZEvereviGL::loadPictureFromMemorySized(const char* name, const uint8_t* data, int size,
                                            int newHint1, int newHint2) {
  const bool ok = loadPictureFromMemory(name, data, size, true, true);
  hint1 = static_cast<int16_t>(newHint1);
  hint2 = static_cast<int16_t>(newHint2);
  return ok;
}

bool ZEvereviGL::loadPictureFromMemory(const char* name, const uint8_t* data, int size,
                                       bool highQuality, bool withAlpha) {
  // This also clears the layer-wide rectangle flag, as the constructor does.
  layerUseRectangleTextures = false;
  // A negative size becomes 0 instead of wrapping to a huge size_t.
  if (size < 0) size = 0;
  return loadFromBytes(name, data, static_cast<size_t>(size), highQuality, withAlpha, false);
}

bool ZEvereviGL::loadPictureFile(const char* path, bool highQuality, bool withAlpha) {
  // Frees first, so after any failure the picture is left empty and does not keep its previous
  // texture.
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

bool ZEvereviGL::loadFromBytes(const char* name, const uint8_t* data, size_t size, bool highQuality,
                               bool withAlpha, bool allowGif) {
  // As with file loads, a failure leaves the picture empty.
  freePicture();
  if (name == nullptr) return false;
  DecodedImage image;
  if (!decodePicture(choosePictureFormat(name, allowGif), data, size, image)) return false;
  return uploadDecoded(image, highQuality, withAlpha);
}

bool ZEvereviGL::loadPictureWithAlphaFile(const char* colourPath, const char* alphaPath,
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
  // The format comes from the alpha path's name before the file is read.
  if (!readWholeFile(alphaPath, bytes)) return false;
  // The alpha picture is read at the colour picture's positions: a picture of another size
  // would be read out of place (or past its end), so the pair is refused. Grey alpha pictures
  // carry the level in every channel; the blue one is taken.
  if (alphaFormat == PictureFormat::Jpeg) {
    // Row by row straight into the colour picture, with no second whole picture beside it.
    JpegRowSink sink;
    // The size check runs before any row arrives, so a JPEG of another size writes nothing into
    // the colour picture.
    sink.begin = [&](int width, int height) {
      return width == colour.width && height == colour.height;
    };
    sink.row = [&](int y, const uint8_t* rgb) {
      uint8_t* target = &colour.rgba[static_cast<size_t>(y) * colour.width * 4];
      // Takes the blue byte of each RGB triple as the alpha of the same column; for example, x=2
      // reads rgb[8] into target[11].
      for (int x = 0; x < colour.width; ++x) target[x * 4 + 3] = rgb[x * 3 + 2];
    };
    if (!decodeJpegRows(bytes.data(), bytes.size(), sink)) return false;
  } else {
    DecodedImage alpha;
    if (!decodePicture(alphaFormat, bytes.data(), bytes.size(), alpha)) return false;
    if (alpha.width != colour.width || alpha.height != colour.height) return false;
    const size_t count = static_cast<size_t>(colour.width) * colour.height;
    // Byte 2 of each RGBA pixel is blue, and byte 3 of the colour pixel is its alpha.
    for (size_t i = 0; i < count; ++i) colour.rgba[i * 4 + 3] = alpha.rgba[i * 4 + 2];
  }
  // Frees the alpha file's bytes before the upload.
  bytes = std::vector<uint8_t>();
  // Marked as having alpha so that uploadDecoded keeps the folded levels and does not overwrite
  // them with 255.
  colour.hasAlpha = true;
  return uploadDecoded(colour, highQuality, true);
}

// Only alpha is cleared; the colour of a keyed pixel stays in the texture.
void ZEvereviGL::applyColorKey(uint8_t* rgba, size_t pixelCount) const {
  if (!colorKeyOn) return;
  for (size_t i = 0; i < pixelCount; ++i, rgba += 4) {
    if (rgba[0] == keyR && rgba[1] == keyG && rgba[2] == keyB) rgba[3] = 0;
  }
}

// Prepares the decoded pixels where they are (alpha, colour key) and uploads them; the texture's
// padding beyond the picture is uploaded as zeros row by row, so no padded copy is made.
bool ZEvereviGL::uploadDecoded(DecodedImage& image, bool highQuality, bool withAlpha) {
  imageWidth = static_cast<float>(image.width);
  imageHeight = static_cast<float>(image.height);
  const int side = textureSideFor(image.width, image.height);
  const size_t count = static_cast<size_t>(image.width) * image.height;
  if (!image.hasAlpha) {
    // Pictures without alpha become fully opaque before keying, so the colour key is the only
    // source of clear pixels in them.
    for (size_t i = 0; i < count; ++i) image.rgba[i * 4 + 3] = 255;
  }
  applyColorKey(image.rgba.data(), count);

  GLint internalFormat;
  // The sized formats ask for 8 bits per channel, while the unsized ones leave the depth to the
  // driver.
  if (withAlpha) {
    internalFormat = highQuality ? GL_RGBA8 : GL_RGBA;
  } else {
    internalFormat = highQuality ? GL_RGB8 : GL_RGB;
  }
  target = GL_TEXTURE_2D;
  // A picture that already fills the square is uploaded in one call. Otherwise the texture is
  // created empty and the picture is written into its top-left corner.
  if (image.width == side && image.height == side) {
    createTexture(side, internalFormat, image.rgba.data());
  } else {
    createTexture(side, internalFormat, nullptr);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    image.rgba.data());
    // One row of zeros as wide as the texture serves both the right-hand strip and the rows below.
    const std::vector<uint8_t> zeros(static_cast<size_t>(side) * 4, 0);
    // For a 100x60 picture in a 128 texture, this makes 60 one-row writes of 28 zero texels
    // starting at x=100, then 68 full rows starting at y=60.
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
  // createTexture has already bound this texture, so the filter and the wrap calls below all apply
  // to it.
  setTextureFiltering(false);
  // freePicture leaves `repeat` unchanged, so a reload keeps the wrap mode set earlier.
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // The blocks are built from the unpadded pixels that were just uploaded; they are what runBatch
  // and fillBounds consult for clear and opaque texels.
  alphaBlocks.build(image.rgba.data(), image.width, image.height, !withAlpha);
  return true;
}

void ZEvereviGL::createTexture(int side, int internalFormat, const uint8_t* pixels) {
  // Pending commands draw with textureId, so they run before the new name replaces it.
  beforeTextureChange();
  GLuint name = 0;
  glGenTextures(1, &name);
  textureId = name;
  // The sizes are set before the bind because emitQuad divides by them.
  textureWidth = textureHeight = static_cast<float>(side);
  bindTexture();
  // Alignment 4 fits rows of four-byte RGBA texels at any width.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Null pixels give storage whose contents are undefined until the sub-image writes.
  glTexImage2D(target, 0, internalFormat, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void ZEvereviGL::freePicture() {
  // Commands recorded with this texture must run before it is deleted.
  if (textureId != 0) beforeTextureChange();
  hint1 = hint2 = -1;
  pixelBuffer.clear();
  pixelBuffer.shrink_to_fit();
  if (textureId != 0) {
    // GL may hand the same name to the next texture, and bindTexture would then skip the bind, so
    // a remembered binding of this name is forgotten.
    if (boundTextureId() == static_cast<int>(textureId)) forgetBoundTexture();
    GLuint name = textureId;
    glDeleteTextures(1, &name);
    textureId = 0;
  }
  // Pixels from makePictureFromPixels belong to the caller, so only the pointer is dropped.
  userPixels = nullptr;
  imageWidth = imageHeight = 0.0f;
  textureWidth = textureHeight = 0.0f;
  target = GL_TEXTURE_2D;
}

// ---- state ----

void ZEvereviGL::bindTexture() {
  // Returns early when this name is already remembered, so any drawing that changes the texture
  // state must call forgetBoundTexture to force the next bind.
  if (boundTextureId() == static_cast<int>(textureId)) return;
  if (target == GL_TEXTURE_RECTANGLE_ARB) {
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_RECTANGLE_ARB);
    rectangleTargetEnabled = true;
  } else {
    if (rectangleTargetEnabled) {
      glDisable(GL_TEXTURE_RECTANGLE_ARB);
      rectangleTargetEnabled = false;
    }
    glEnable(GL_TEXTURE_2D);
  }
  glBindTexture(target, textureId);
  rememberBoundTexture(static_cast<int>(textureId));
  countTextureBind();
}

void ZEvereviGL::setTextureFiltering(bool smooth) {
  // Runs pending blits before the parameter changes; otherwise they would draw with the new
  // filter.
  beforeTextureChange();
  bindTexture();
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter);
}

void ZEvereviGL::setTextureWrap(bool newRepeat) {
  // As with filtering, pending draws run first with the old wrap mode.
  beforeTextureChange();
  repeat = newRepeat;
  bindTexture();
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
}

void ZEvereviGL::setBlendFactors(int src, int dst) {
  // Narrowed GL enums that record() reads, so a change affects only draws recorded afterwards.
  blendSrc = static_cast<int16_t>(src);
  blendDst = static_cast<int16_t>(dst);
}

void ZEvereviGL::setBlendMode(int mode) {
  static const GLenum factors[7][2] = {
      {GL_SRC_ALPHA, GL_DST_ALPHA},     {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
      {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}, {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA},
      {GL_SRC_ALPHA, GL_ONE},           {GL_ONE, GL_ZERO},
      {GL_ONE_MINUS_SRC_ALPHA, GL_ONE}};
  // Out-of-range modes are ignored and keep the current factors. Mode 4 adds (source alpha, one),
  // mode 5 replaces (one, zero), and mode 1 is source-over.
  if (mode < 0 || mode > 6) return;
  setBlendFactors(static_cast<int>(factors[mode][0]), static_cast<int>(factors[mode][1]));
}

void ZEvereviGL::setColorKey(bool on, int r, int g, int b) {
  // Applied when pixels are uploaded (loads, makePictureFromPixels, grabScreen), not to a texture
  // that is already uploaded.
  colorKeyOn = on;
  keyR = static_cast<uint8_t>(r);
  keyG = static_cast<uint8_t>(g);
  keyB = static_cast<uint8_t>(b);
}

void ZEvereviGL::setColorModulation(float r, float g, float b, float a) {
  // Exact white at full alpha turns modulation off. Any other value is clamped to 0..1, so (2,
  // 0.5, 0.5, 1) becomes (1, 0.5, 0.5, 1).
  if (r == 1.0f && g == 1.0f && b == 1.0f && a == 1.0f) {
    modulate = false;
    modR = modG = modB = modA = 1.0f;
    return;
  }
  modulate = true;
  modR = std::clamp(r, 0.0f, 1.0f);
  modG = std::clamp(g, 0.0f, 1.0f);
  modB = std::clamp(b, 0.0f, 1.0f);
  modA = std::clamp(a, 0.0f, 1.0f);
}

void ZEvereviGL::getModulation(float rgba[4]) const {
  rgba[0] = modR, rgba[1] = modG, rgba[2] = modB, rgba[3] = modA;
}

void ZEvereviGL::setScale(float newScaleX, float newScaleY) {
  // Not checked. Only the rotate-scale and about blits apply it, plain blits ignore it, and
  // fillBounds widens bounds by it.
  scaleX = newScaleX;
  scaleY = newScaleY;
}

void ZEvereviGL::finish() {
  // Draws everything recorded before waiting for GL to finish.
  flushFrameDrawing();
  glFinish();
}

// ---- blits ----

void ZEvereviGL::drawCore(float sx1, float sy1, float sx2, float sy2, float x, float y, bool flipX,
                          bool flipY) {
  glBegin(GL_QUADS);
  emitQuad(sx1, sy1, sx2, sy2, x, y, flipX, flipY);
  glEnd();
}

// The four corners of one textured quad, inside a glBegin(GL_QUADS).
void ZEvereviGL::emitQuad(float sx1, float sy1, float sx2, float sy2, float x, float y, bool flipX,
                          bool flipY) {
  // The size comes from the source rectangle before flipping; flipping swaps only the texture
  // coordinates.
  const float width = truncate16(sx2 - sx1);
  const float height = truncate16(sy2 - sy1);
  float s1 = sx1, s2 = sx2, t1 = sy1, t2 = sy2;
  if (flipX) std::swap(s1, s2);
  if (flipY) std::swap(t1, t2);
  // Rectangle textures take texel coordinates, while 2-D ones are divided by the texture size; for
  // example, texel 50 in a 128 texture becomes 0.390625.
  if (target == GL_TEXTURE_2D) {
    // An empty picture has no size; it draws with texture 0 and any coordinates will do.
    const float tw = textureWidth > 0 ? textureWidth : 1.0f;
    const float th = textureHeight > 0 ? textureHeight : 1.0f;
    s1 /= tw, s2 /= tw, t1 /= th, t2 /= th;
  }
  countDrawCall();
  // The corners run clockwise from the top-left in GL coordinates, where y grows upward, so the
  // quad extends down by `height` from y.
  glTexCoord2f(s1, t1);
  glVertex2f(x, y);
  glTexCoord2f(s2, t1);
  glVertex2f(x + width, y);
  glTexCoord2f(s2, t2);
  glVertex2f(x + width, y - height);
  glTexCoord2f(s1, t2);
  glVertex2f(x, y - height);
}

void ZEvereviGL::setDrawColour(float alpha) {
  // Modulation scales the colour, and its alpha multiplies the draw's alpha.
  if (modulate) {
    glColor4f(modR, modG, modB, alpha * modA);
  } else {
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
  }
}

void ZEvereviGL::runPlainBlit(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                              bool flipX, bool flipY, bool blend) {
  bindTexture();
  if (blend) {
    glEnable(GL_BLEND);
    glBlendFunc(static_cast<GLenum>(blendSrc), static_cast<GLenum>(blendDst));
    setDrawColour(1.0f);
  } else {
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  }
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // dy is top-down; screenHeight - dy puts the quad's top edge at that row in GL coordinates.
  drawCore(sx1, sy1, sx2, sy2, dx, static_cast<float>(layerScreenHeight) - dy, flipX, flipY);
  glPopMatrix();
  // White is restored so later drawing starts from a known colour.
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// This and the other blit entry points only record a command; integer destinations are converted
// to float first.
void ZEvereviGL::blitNoBlend(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX,
                             bool flipY) {
  plainBlit(sx1, sy1, sx2, sy2, static_cast<float>(dx), static_cast<float>(dy), flipX, flipY,
            false);
}

void ZEvereviGL::blitAlpha(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX,
                           bool flipY) {
  plainBlit(sx1, sy1, sx2, sy2, static_cast<float>(dx), static_cast<float>(dy), flipX, flipY, true);
}

void ZEvereviGL::blitNoBlendPlain(float sx1, float sy1, float sx2, float sy2, int dx, int dy) {
  blitNoBlend(sx1, sy1, sx2, sy2, dx, dy, false, false);
}

void ZEvereviGL::blitAlphaPlain(float sx1, float sy1, float sx2, float sy2, int dx, int dy) {
  blitAlpha(sx1, sy1, sx2, sy2, dx, dy, false, false);
}

void ZEvereviGL::blitNoBlendF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                              bool flipX, bool flipY) {
  plainBlit(sx1, sy1, sx2, sy2, dx, dy, flipX, flipY, false);
}

void ZEvereviGL::blitAlphaF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                            bool flipX, bool flipY) {
  plainBlit(sx1, sy1, sx2, sy2, dx, dy, flipX, flipY, true);
}

void ZEvereviGL::runRotateScaleBlit(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                    float angleDeg, float zoom, float alpha, bool flipX, bool flipY,
                                    float pivotX, float pivotY, bool blend) {
  // Zero zoom or no alpha draws nothing, and fillBounds gives such commands empty bounds to match.
  if (zoom == 0.0f || alpha <= 0.0f) return;
  const float glY = static_cast<float>(layerScreenHeight) - dy;
  // The pivot in GL coordinates is the source rectangle's centre at the destination, moved by
  // pivotX right and pivotY down on screen.
  const float pivotGlX = dx + (sx2 - sx1) * 0.5f + pivotX;
  const float pivotGlY = glY - ((sy2 - sy1) * 0.5f + pivotY);
  const bool pictureScaled = scaleX != 1.0f || scaleY != 1.0f;

  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  bool translated = false;
  // Picture scale without a zoom is applied about the pivot; with a zoom it is folded into the
  // zoom's scale below.
  if (zoom == 1.0f && pictureScaled) {
    glTranslatef(pivotGlX, pivotGlY, 0.0f);
    glScalef(scaleX, scaleY, 1.0f);
    translated = true;
  }
  if (angleDeg != 0.0f || zoom != 1.0f) {
    if (!translated) glTranslatef(pivotGlX, pivotGlY, 0.0f);
    translated = true;
    if (angleDeg != 0.0f) glRotatef(angleDeg, 0.0f, 0.0f, 1.0f);
    if (zoom != 1.0f) glScalef(zoom * scaleX, zoom * scaleY, 1.0f);
  }

  if (blend) {
    setDrawColour(alpha);
    bindTexture();
    glEnable(GL_BLEND);
    glBlendFunc(static_cast<GLenum>(blendSrc), static_cast<GLenum>(blendDst));
  } else {
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    bindTexture();
    glDisable(GL_BLEND);
  }

  if (translated) {
    // With the origin at the pivot, the quad's top-left lies half the size plus the pivot offset
    // back, truncated toward zero; a 64x32 source with no pivot starts at (-32, 16).
    const float cornerX = static_cast<float>(static_cast<int>(-((sx2 - sx1) * 0.5f + pivotX)));
    const float cornerY = static_cast<float>(static_cast<int>((sy2 - sy1) * 0.5f + pivotY));
    drawCore(sx1, sy1, sx2, sy2, cornerX, cornerY, flipX, flipY);
  } else {
    // No transform was needed, so the quad is drawn at its destination like a plain blit.
    drawCore(sx1, sy1, sx2, sy2, dx, glY, flipX, flipY);
  }
  glPopMatrix();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void ZEvereviGL::blitAlphaRotateScale(float sx1, float sy1, float sx2, float sy2, int dx, int dy,
                                      float angleDeg, float zoom, float alpha, bool flipX,
                                      bool flipY, float pivotX, float pivotY) {
  rotateScaleBlit(sx1, sy1, sx2, sy2, static_cast<float>(dx), static_cast<float>(dy), angleDeg,
                  zoom, alpha, flipX, flipY, pivotX, pivotY, true);
}

void ZEvereviGL::blitAlphaRotateScaleF(float sx1, float sy1, float sx2, float sy2, float dx,
                                       float dy, float angleDeg, float zoom, float alpha,
                                       bool flipX, bool flipY, float pivotX, float pivotY) {
  rotateScaleBlit(sx1, sy1, sx2, sy2, dx, dy, angleDeg, zoom, alpha, flipX, flipY, pivotX, pivotY,
                  true);
}

void ZEvereviGL::blitNoBlendRotateScale(float sx1, float sy1, float sx2, float sy2, float dx,
                                        float dy, float angleDeg, float zoom, bool flipX,
                                        bool flipY) {
  rotateScaleBlit(sx1, sy1, sx2, sy2, dx, dy, angleDeg, zoom, 1.0f, flipX, flipY, 0.0f, 0.0f,
                  false);
}

void ZEvereviGL::blitNoBlendRotateScaleF(float sx1, float sy1, float sx2, float sy2, float dx,
                                         float dy, float angleDeg, float zoom, bool flipX,
                                         bool flipY) {
  blitNoBlendRotateScale(sx1, sy1, sx2, sy2, dx, dy, angleDeg, zoom, flipX, flipY);
}

void ZEvereviGL::runBlitAbout(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                              float angleDeg, float zoomX, float zoomY, float alpha, bool flipX,
                              bool flipY, float aboutX, float aboutY) {
  // Rotates and scales about the fixed screen point (aboutX, aboutY): translate there, rotate,
  // scale by zoom times picture scale, translate back, then draw at the destination, so the point
  // stays where it is.
  if (zoomX == 0.0f || zoomY == 0.0f || alpha <= 0.0f) return;
  const float screenH = static_cast<float>(layerScreenHeight);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslatef(aboutX, screenH - aboutY, 0.0f);
  glRotatef(angleDeg, 0.0f, 0.0f, 1.0f);
  glScalef(zoomX * scaleX, zoomY * scaleY, 1.0f);
  glTranslatef(-aboutX, -(screenH - aboutY), 0.0f);
  setDrawColour(alpha);
  bindTexture();
  // This blit always blends, whatever its caller.
  glEnable(GL_BLEND);
  glBlendFunc(static_cast<GLenum>(blendSrc), static_cast<GLenum>(blendDst));
  drawCore(sx1, sy1, sx2, sy2, dx, screenH - dy, flipX, flipY);
  glPopMatrix();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void ZEvereviGL::runTexturedQuad(float dx, float dy, float width, float height, float angleDeg,
                                 float alpha) {
  // Skips empty pictures because the scale divides by the image size.
  if (alpha <= 0.0f || imageWidth <= 0.0f || imageHeight <= 0.0f) return;
  const float screenH = static_cast<float>(layerScreenHeight);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // The whole picture is drawn centred at the origin at its own size, then scaled to width x
  // height and turned about the box's centre.
  glTranslatef(dx + width * 0.5f, screenH - (dy + height * 0.5f), 0.0f);
  glRotatef(angleDeg, 0.0f, 0.0f, 1.0f);
  glScalef(width / imageWidth, height / imageHeight, 1.0f);
  setDrawColour(alpha);
  bindTexture();
  glEnable(GL_BLEND);
  glBlendFunc(static_cast<GLenum>(blendSrc), static_cast<GLenum>(blendDst));
  drawCore(0.0f, 0.0f, imageWidth, imageHeight, -imageWidth * 0.5f, imageHeight * 0.5f, false,
           false);
  glPopMatrix();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void ZEvereviGL::runBlitToQuad(float sx1, float sy1, float sx2, float sy2, float x1, float y1,
                               float x2, float y2, float x3, float y3, float x4, float y4) {
  float s1 = sx1, s2 = sx2, t1 = sy1, t2 = sy2;
  // No flips and no picture scale apply here; the texture coordinates are normalised exactly as in
  // emitQuad.
  if (target == GL_TEXTURE_2D) {
    const float tw = textureWidth > 0 ? textureWidth : 1.0f;
    const float th = textureHeight > 0 ? textureHeight : 1.0f;
    s1 /= tw, s2 /= tw, t1 /= th, t2 /= th;
  }
  const float screenH = static_cast<float>(layerScreenHeight);
  setDrawColour(1.0f);
  bindTexture();
  glEnable(GL_BLEND);
  glBlendFunc(static_cast<GLenum>(blendSrc), static_cast<GLenum>(blendDst));
  countDrawCall();
  glBegin(GL_QUADS);
  glTexCoord2f(s1, t1);
  // The corners map in order to the source's top-left, top-right, bottom-right and bottom-left.
  glVertex2f(x1, screenH - y1);
  glTexCoord2f(s2, t1);
  glVertex2f(x2, screenH - y2);
  glTexCoord2f(s2, t2);
  glVertex2f(x3, screenH - y3);
  glTexCoord2f(s1, t2);
  glVertex2f(x4, screenH - y4);
  glEnd();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// ---- untextured drawing ----

void ZEvereviGL::runFilledRect(float x1, float y1, float x2, float y2, float r, float g, float b,
                               float a) {
  // An opaque colour turns blending off; a translucent one always blends source-over, whatever the
  // picture's blend factors.
  disableTexturing();
  if (a == 1.0f) {
    glDisable(GL_BLEND);
    glColor3f(r, g, b);
  } else {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(r, g, b, a);
  }
  const float screenH = static_cast<float>(layerScreenHeight);
  // The corners are truncated toward zero after y is turned, which fillBounds copies for the
  // opaque area.
  const float left = static_cast<float>(static_cast<int>(x1));
  const float right = static_cast<float>(static_cast<int>(x2));
  const float top = static_cast<float>(static_cast<int>(screenH - y1));
  const float bottom = static_cast<float>(static_cast<int>(screenH - y2));
  countDrawCall();
  glBegin(GL_QUADS);
  glVertex2f(left, top);
  glVertex2f(right, top);
  glVertex2f(right, bottom);
  glVertex2f(left, bottom);
  glEnd();
  glDisable(GL_BLEND);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void ZEvereviGL::runLine(float x1, float y1, float x2, float y2, float r, float g, float b,
                         float a) {
  // Uses the picture's blend factors, unlike filled rectangles.
  disableTexturing();
  glEnable(GL_BLEND);
  glBlendFunc(static_cast<GLenum>(blendSrc), static_cast<GLenum>(blendDst));
  glColor4f(r, g, b, a);
  const float screenH = static_cast<float>(layerScreenHeight);
  countDrawCall();
  glBegin(GL_LINES);
  // The start is moved one pixel left and one pixel up on screen; the end is not moved.
  glVertex2f(x1 - 1.0f, screenH - (y1 - 1.0f));
  glVertex2f(x2, screenH - y2);
  glEnd();
  glDisable(GL_BLEND);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  forgetBoundTexture();
}

void ZEvereviGL::runPixel(float x, float y, float r, float g, float b, float a) {
  disableTexturing();
  glEnable(GL_BLEND);
  glBlendFunc(static_cast<GLenum>(blendSrc), static_cast<GLenum>(blendDst));
  glColor4f(r, g, b, a);
  // Placed at the pixel's centre: a point on a pixel corner could land on either neighbour.
  countDrawCall();
  glBegin(GL_POINTS);
  glVertex2f(x + 0.5f, static_cast<float>(layerScreenHeight) - y - 0.5f);
  glEnd();
  glDisable(GL_BLEND);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  forgetBoundTexture();
}

// ---- pictures from pixels and from the screen ----

bool ZEvereviGL::makePictureFromPixels(uint32_t* pixels, int width, int height, bool highQuality) {
  // Null pixels and empty sizes fail before the current picture is freed; a size that
  // pictureSizeAcceptable refuses also keeps it.
  if (pixels == nullptr || width < 1 || height < 1) return false;
  if (!pictureSizeAcceptable(width, height)) return false;
  freePicture();
  // The bytes are read as R, G, B, A in memory order, whatever byte order the platform uses for
  // uint32_t.
  auto* bytes = reinterpret_cast<uint8_t*>(pixels);
  const size_t count = static_cast<size_t>(width) * height;
  // Edits the caller's pixels in place: keyed pixels become all zero, colour included, whereas
  // applyColorKey clears only alpha.
  if (colorKeyOn) {
    for (size_t i = 0; i < count; ++i) {
      uint8_t* pixel = bytes + i * 4;
      if (pixel[0] == keyR && pixel[1] == keyG && pixel[2] == keyB) pixels[i] = 0;
    }
  }
  imageWidth = static_cast<float>(width);
  imageHeight = static_cast<float>(height);
  const int side = textureSideFor(width, height);
  // A padded copy whose rows are widened to the texture side with zeros; it is dropped right after
  // the upload.
  pixelBuffer.assign(static_cast<size_t>(side) * side * 4, 0);
  for (int y = 0; y < height; ++y) {
    std::memcpy(&pixelBuffer[static_cast<size_t>(y) * side * 4],
                bytes + static_cast<size_t>(y) * width * 4, static_cast<size_t>(width) * 4);
  }
  target = GL_TEXTURE_2D;
  createTexture(side, highQuality ? GL_RGBA8 : GL_RGBA, pixelBuffer.data());
  pixelBuffer.clear();
  pixelBuffer.shrink_to_fit();
  alphaBlocks.build(bytes, width, height, false);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Kept so that uploadPixels can send the caller's buffer again, which means the caller keeps it
  // alive at width x height pixels.
  userPixels = pixels;
  return true;
}

void ZEvereviGL::uploadPixels() {
  // Does nothing for a picture without caller pixels or without a texture.
  if (userPixels == nullptr || textureId == 0) return;
  // Pending blits run with the old pixels first; this step also clears the alpha blocks.
  beforeTextureChange();
  bindTexture();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Only the picture area is sent, and the zero padding stays as uploaded.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<int>(imageWidth),
                  static_cast<int>(imageHeight), GL_RGBA, GL_UNSIGNED_BYTE, userPixels);
}

bool ZEvereviGL::grabScreen(GrabPixelCallback callback) {
  const int width = layerScreenWidth;
  const int height = layerScreenHeight;
  if (width < 1 || height < 1) return false;
  freePicture();
  beforeTextureChange();  // the screen as drawn so far
  // Texture row 0 is the screen's top row, as with every loaded picture.
  pixelBuffer.resize(static_cast<size_t>(width) * height * 4);
  readFrameRows(0, 0, width, height, GL_RGBA, 4, pixelBuffer.data());
  const size_t count = static_cast<size_t>(width) * height;
  if (callback != nullptr) {
    // The callback sees each pixel's bytes R, G, B, A in top-down order and may change them before
    // keying.
    for (size_t i = 0; i < count; ++i) callback(&pixelBuffer[i * 4]);
  }
  applyColorKey(pixelBuffer.data(), count);

  // Created here and not through createTexture, so the rectangle path can size it to the screen
  // exactly.
  GLuint name = 0;
  glGenTextures(1, &name);
  textureId = name;
  imageWidth = static_cast<float>(width);
  imageHeight = static_cast<float>(height);
  if (layerUseRectangleTextures) {
    target = GL_TEXTURE_RECTANGLE_ARB;
    // Rectangle textures keep texel coordinates, so emitQuad does not normalise them.
    textureWidth = imageWidth;
    textureHeight = imageHeight;
    bindTexture();
    glTexImage2D(target, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixelBuffer.data());
  } else {
    target = GL_TEXTURE_2D;
    const int side = textureSideFor(width, height);
    textureWidth = textureHeight = static_cast<float>(side);
    bindTexture();
    glTexImage2D(target, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexSubImage2D(target, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixelBuffer.data());
  }
  pixelBuffer.clear();
  pixelBuffer.shrink_to_fit();
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

void ZEvereviGL::prepareForCopy() {
  beforeTextureChange();
  // Sets `repeat` for good, so later reloads of this picture keep repeating.
  repeat = true;
  bindTexture();
  glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

bool ZEvereviGL::copyScreenRegion(int x, int y, int width, int height) {
  beforeTextureChange();  // the screen as drawn so far
  const int screenW = layerScreenWidth;
  const int screenH = layerScreenHeight;
  if (textureId == 0) {
    // Nothing to copy into yet: make an empty screen-sized picture first.
    if (screenW < 1 || screenH < 1) return false;
    const int side = textureSideFor(screenW, screenH);
    target = GL_TEXTURE_2D;
    // The texture outside any copied region stays undefined.
    createTexture(side, GL_RGBA8, nullptr);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The picture takes the screen's size only when its texture is new; an existing picture keeps
    // its size.
    imageWidth = static_cast<float>(screenW);
    imageHeight = static_cast<float>(screenH);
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
  if (layerFrameRowsFromTop) {
    // The source and texture positions coincide, so the region lands at the same place in the
    // texture.
    glCopyTexSubImage2D(target, 0, x1, y1, x1, y1, x2 - x1, y2 - y1);
  } else {
    for (int row = y1; row < y2; ++row) {
      // Each texture row y reads frame row frameRowOf(y, 1), the bottom-up number of screen row y.
      glCopyTexSubImage2D(target, 0, x1, row, x1, frameRowOf(row, 1), x2 - x1, 1);
    }
  }
  return true;
}

// ---- recording ----
//
// The public drawing operations record a command; the run* functions above draw it when the frame
// is drawn. Texture changes run what is pending first and make the next frame draw in full.

namespace {

// Starts at 1. runCommands skips any other value, and fillBounds leaves such a command unbounded.
enum CommandKind : uint8_t {
  kPlainBlit = 1,
  kRotateScaleBlit,
  kBlitAbout,
  kTexturedQuad,
  kBlitToQuad,
  kFilledRect,
  kLine,
  kPixel,
};

// Bits in DrawCommand::flags. flipFlags sets the first three, and record adds kModulate from the
// picture's state.
constexpr uint8_t kFlipX = 1, kFlipY = 2, kBlend = 4, kModulate = 8;

uint8_t flipFlags(bool flipX, bool flipY, bool blend) {
  return static_cast<uint8_t>((flipX ? kFlipX : 0) | (flipY ? kFlipY : 0) | (blend ? kBlend : 0));
}

int16_t toPixel(float value) {
  // Clamps to the int16_t range before narrowing, so 40000.5 gives 32767.
  return static_cast<int16_t>(std::clamp(value, -32768.0f, 32767.0f));
}

void setRect(int16_t* out, float x1, float y1, float x2, float y2) {
  // Orders the corners and rounds outward, so x from -0.5 to 10.2 becomes -1 to 11.
  out[0] = toPixel(std::floor(std::min(x1, x2)));
  out[1] = toPixel(std::floor(std::min(y1, y2)));
  out[2] = toPixel(std::ceil(std::max(x1, x2)));
  out[3] = toPixel(std::ceil(std::max(y1, y2)));
}

bool whole(float value) {
  return value == std::floor(value);
}

// A blended blit, unflipped, whose opaque texels come out as they are: the usual blend, and no
// modulation that makes them see-through.
bool hidesBelow(const DrawCommand& c) {
  return (c.flags & (kFlipX | kFlipY)) == 0 && c.blendSrc == GL_SRC_ALPHA &&
         c.blendDst == GL_ONE_MINUS_SRC_ALPHA &&
         ((c.flags & kModulate) == 0 || c.modulation[3] == 1.0f);
}

// Where a command can touch the frame, in top-left screen pixels, from its arguments as the run
// functions place them: the drawn rectangle, or for a turned or zoomed one a square around its
// turning point that holds it at any angle; widened by two pixels for filtering and rounding.
// Also what it paints opaque: a blit without blending at whole pixels, an opaque rectangle.
void fillBounds(DrawCommand& c, int screenHeight, AlphaBlocks& alphaBlocks) {
  const float* a = c.args;
  // Never below 1, so a picture scale of (0.5, 2) widens turned bounds by 2 and shrinking never
  // narrows them.
  const float pictureScale = std::max({std::fabs(c.scale[0]), std::fabs(c.scale[1]), 1.0f});
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // A square centred on (cx, cy) reaching `reach` on each side.
  auto around = [&](float cx, float cy, float reach) {
    x1 = cx - reach, y1 = cy - reach, x2 = cx + reach, y2 = cy + reach;
  };
  auto placed = [&](float dx, float dy) {
    // Uses the same truncated size as emitQuad, and setRect orders negative sizes.
    const float w = truncate16(a[2] - a[0]), h = truncate16(a[3] - a[1]);
    x1 = dx, y1 = dy, x2 = dx + w, y2 = dy + h;
  };
  // A blit that lands where its arguments say, at whole pixels: without blending it replaces
  // every pixel it covers; blended the usual way at full strength, its opaque texels do.
  auto opaqueWhenPlaced = [&](float alpha) {
    // A fractional destination spreads texels across pixel edges, so nothing counts as opaque.
    if (!whole(a[4]) || !whole(a[5])) return;
    if ((c.flags & kBlend) == 0) {
      setRect(c.opaque, x1, y1, x2, y2);
    } else if (alpha == 1.0f && hidesBelow(c) && std::all_of(a, a + 4, whole)) {
      const ScreenRect inside =
          alphaBlocks.interior(static_cast<int>(a[0]), static_cast<int>(a[1]),
                               static_cast<int>(a[2]), static_cast<int>(a[3]));
      if (inside.x2 > inside.x1) {
        // Moves the interior from texture to screen by its offset in the source: with the source
        // from x 32, an interior from 40 to 56 and a destination at 100, it covers 108 to 124.
        setRect(c.opaque, a[4] + static_cast<float>(inside.x1) - a[0],
                a[5] + static_cast<float>(inside.y1) - a[1],
                a[4] + static_cast<float>(inside.x2) - a[0],
                a[5] + static_cast<float>(inside.y2) - a[1]);
      }
    }
  };
  switch (c.kind) {
    case kPlainBlit:
      placed(a[4], a[5]);
      opaqueWhenPlaced(1.0f);
      break;
    case kRotateScaleBlit: {
      const float zoom = a[7];
      const bool scaled = c.scale[0] != 1.0f || c.scale[1] != 1.0f;
      if (zoom == 0.0f || a[8] <= 0.0f) {
        c.bounded = true;  // draws nothing: bounds that hold no pixel
        return;
      }
      // A rotate-scale blit that neither turns nor scales is placed like a plain blit, and its
      // alpha decides whether it is opaque.
      if (a[6] == 0.0f && zoom == 1.0f && !scaled) {
        placed(a[4], a[5]);
        opaqueWhenPlaced(a[8]);
        break;
      }
      const float w = a[2] - a[0], h = a[3] - a[1];
      // The corner is truncated as in runRotateScaleBlit, so each reach runs from the pivot to the
      // farther edge on that axis.
      const float cornerX = std::trunc(-(w * 0.5f + a[9]));
      const float cornerY = std::trunc(h * 0.5f + a[10]);
      const float reachX = std::max(std::fabs(cornerX), std::fabs(cornerX + truncate16(w)));
      const float reachY = std::max(std::fabs(cornerY), std::fabs(cornerY - truncate16(h)));
      // reachX + reachY is at least the distance to any corner at any angle. A 64x32 source with
      // no pivot gives 32 + 16 = 48 at zoom 1, against a half-diagonal of about 35.8.
      around(a[4] + w * 0.5f + a[9], a[5] + h * 0.5f + a[10],
             (reachX + reachY) * std::fabs(zoom) * pictureScale);
      break;
    }
    case kBlitAbout: {
      // A zero zoom on either axis, or no alpha, draws nothing.
      if (a[7] == 0.0f || a[8] == 0.0f || a[9] <= 0.0f) {
        c.bounded = true;
        return;
      }
      const float w = truncate16(a[2] - a[0]), h = truncate16(a[3] - a[1]);
      // Measures from the fixed point to the farther edge of the unturned quad on each axis, then
      // grows by the larger zoom.
      const float reachX = std::max(std::fabs(a[4] - a[10]), std::fabs(a[4] + w - a[10]));
      const float reachY = std::max(std::fabs(a[5] - a[11]), std::fabs(a[5] + h - a[11]));
      around(a[10], a[11],
             (reachX + reachY) * std::max(std::fabs(a[7]), std::fabs(a[8])) * pictureScale);
      break;
    }
    case kTexturedQuad:
      // Centred on the box with reach (w+h)/2, which covers its half-diagonal at any angle.
      around(a[0] + a[2] * 0.5f, a[1] + a[3] * 0.5f, (std::fabs(a[2]) + std::fabs(a[3])) * 0.5f);
      break;
    case kBlitToQuad:
      // The box around the four given corners.
      x1 = std::min({a[4], a[6], a[8], a[10]}), x2 = std::max({a[4], a[6], a[8], a[10]});
      y1 = std::min({a[5], a[7], a[9], a[11]}), y2 = std::max({a[5], a[7], a[9], a[11]});
      break;
    case kFilledRect:
      x1 = a[0], y1 = a[1], x2 = a[2], y2 = a[3];
      // Only a fully opaque rectangle hides what is below it.
      if (a[7] == 1.0f) {
        // The corners as the rectangle is drawn, turned back to top-left screen coordinates.
        const float h = static_cast<float>(screenHeight);
        // Uses the same truncation as runFilledRect: on a 600 screen, y1=10.5 gives 600 -
        // trunc(589.5) = 11.
        setRect(c.opaque, std::trunc(a[0]), h - std::trunc(h - a[1]), std::trunc(a[2]),
                h - std::trunc(h - a[3]));
      }
      break;
    case kLine:
      x1 = a[0], y1 = a[1], x2 = a[2], y2 = a[3];
      break;
    case kPixel:
      // A point drawn at the pixel's centre stays within one pixel of (x, y).
      around(a[0], a[1], 1.0f);
      break;
    default:
      return;  // unknown: anywhere
  }
  constexpr float kMargin = 2.0f;
  // Two pixels are added on each side, so a 32x32 blit at (10, 20) is bounded by (8, 18) and (44,
  // 54).
  setRect(c.bounds, std::min(x1, x2) - kMargin, std::min(y1, y2) - kMargin,
          std::max(x1, x2) + kMargin, std::max(y1, y2) + kMargin);
  c.bounded = true;
}

}  // namespace

void ZEvereviGL::beforeTextureChange() {
  // Pending commands run with the old pixels, the next frame is marked for a full draw, and the
  // alpha blocks describing the old pixels are dropped.
  flushFrameDrawing();
  markFrameChanged();
  alphaBlocks.clear();
}

void ZEvereviGL::record(uint8_t kind, uint8_t flags, std::initializer_list<float> args) {
  // Snapshots blend, modulation and scale into the command, so changes made after recording do not
  // affect it. The owner pointer ties the command to this picture, and the destructor flushes so
  // no command outlives it.
  DrawCommand command;
  command.run = &ZEvereviGL::runCommands;
  command.owner = this;
  command.kind = kind;
  command.flags = static_cast<uint8_t>(flags | (modulate ? kModulate : 0));
  command.blendSrc = blendSrc;
  command.blendDst = blendDst;
  // The longest argument list recorded in this file has 12 values.
  std::copy(args.begin(), args.end(), command.args);
  command.modulation[0] = modR, command.modulation[1] = modG;
  command.modulation[2] = modB, command.modulation[3] = modA;
  command.scale[0] = scaleX, command.scale[1] = scaleY;
  fillBounds(command, layerScreenHeight, alphaBlocks);
  recordDrawCommand(command);
}

size_t ZEvereviGL::runCommands(const DrawCommand* commands, size_t count) {
  const DrawCommand& c = *commands;
  auto& picture = *static_cast<ZEvereviGL*>(c.owner);
  // Hands runs of placed blits to runBatch. Otherwise only the first command is drawn here, and
  // the returned 1 is the number of commands consumed.
  if (const size_t drawn = picture.runBatch(commands, count); drawn > 0) return drawn;
  // Draw with the state the picture had when the command was recorded, then give back its own.
  const int16_t src = picture.blendSrc, dst = picture.blendDst;
  const bool wasModulating = picture.modulate;
  const float mod[4] = {picture.modR, picture.modG, picture.modB, picture.modA};
  const float scale[2] = {picture.scaleX, picture.scaleY};
  picture.blendSrc = c.blendSrc, picture.blendDst = c.blendDst;
  picture.modulate = (c.flags & kModulate) != 0;
  picture.modR = c.modulation[0], picture.modG = c.modulation[1];
  picture.modB = c.modulation[2], picture.modA = c.modulation[3];
  picture.scaleX = c.scale[0], picture.scaleY = c.scale[1];
  const float* a = c.args;
  const bool flipX = (c.flags & kFlipX) != 0, flipY = (c.flags & kFlipY) != 0;
  const bool blend = (c.flags & kBlend) != 0;
  switch (c.kind) {
    case kPlainBlit:
      picture.runPlainBlit(a[0], a[1], a[2], a[3], a[4], a[5], flipX, flipY, blend);
      break;
    case kRotateScaleBlit:
      picture.runRotateScaleBlit(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], flipX, flipY,
                                 a[9], a[10], blend);
      break;
    case kBlitAbout:
      picture.runBlitAbout(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], flipX, flipY,
                           a[10], a[11]);
      break;
    case kTexturedQuad:
      picture.runTexturedQuad(a[0], a[1], a[2], a[3], a[4], a[5]);
      break;
    case kBlitToQuad:
      picture.runBlitToQuad(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10],
                            a[11]);
      break;
    case kFilledRect:
      picture.runFilledRect(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
      break;
    case kLine:
      picture.runLine(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
      break;
    case kPixel:
      picture.runPixel(a[0], a[1], a[2], a[3], a[4], a[5]);
      break;
    default:
      break;
  }
  picture.blendSrc = src, picture.blendDst = dst;
  picture.modulate = wasModulating;
  picture.modR = mod[0], picture.modG = mod[1], picture.modB = mod[2], picture.modA = mod[3];
  picture.scaleX = scale[0], picture.scaleY = scale[1];
  return 1;
}

namespace {

// A blit that lands where its arguments say, untransformed: a plain blit, or a rotate-scale blit
// that neither turns nor scales. Such blits of one picture with one state are drawn as one run of
// quads, with the same corners, texels and blending as one by one.
bool isPlacedBlit(const DrawCommand& c) {
  if (c.kind == kPlainBlit) return true;
  // Alpha must also be above zero, because runBatch draws every command in the run without the
  // early return of runRotateScaleBlit.
  return c.kind == kRotateScaleBlit && c.args[6] == 0.0f && c.args[7] == 1.0f && c.args[8] > 0.0f &&
         c.scale[0] == 1.0f && c.scale[1] == 1.0f;
}

// A placed blit blended so that a texel of alpha 0 leaves the frame exactly as it is, drawn texel
// for texel (whole pixels, unflipped and not mirrored by its source rectangle, under the plain
// view, where its bounds hold): its wholly clear blocks need not be drawn.
bool skipsClearBlocks(const DrawCommand& c) {
  return c.bounded && (c.flags & kBlend) != 0 && (c.flags & (kFlipX | kFlipY)) == 0 &&
         c.args[2] > c.args[0] && c.args[3] > c.args[1] && c.blendSrc == GL_SRC_ALPHA &&
         (c.blendDst == GL_ONE_MINUS_SRC_ALPHA || c.blendDst == GL_ONE) &&
         std::all_of(c.args, c.args + 6, whole);
}

bool drawsLike(const DrawCommand& a, const DrawCommand& b) {
  // Flips and destinations may differ between commands. The owner, kind, blend, modulation and,
  // for rotate-scale blits, alpha must match, because runBatch sets the state once from the first
  // command.
  return a.owner == b.owner && a.kind == b.kind &&
         (a.flags & (kBlend | kModulate)) == (b.flags & (kBlend | kModulate)) &&
         a.blendSrc == b.blendSrc && a.blendDst == b.blendDst &&
         std::memcmp(a.modulation, b.modulation, sizeof a.modulation) == 0 &&
         (a.kind == kPlainBlit || a.args[8] == b.args[8]);
}

}  // namespace

// Draws a run of placed blits as one glBegin/glEnd, leaving out the wholly clear blocks of those
// that may; 0 when the first command is not one.
size_t ZEvereviGL::runBatch(const DrawCommand* commands, size_t count) {
  const DrawCommand& first = commands[0];
  if (!isPlacedBlit(first)) return 0;
  size_t length = 1;
  // Stops at the first command that is not a placed blit or draws differently, which keeps the
  // drawing order.
  while (length < count && isPlacedBlit(commands[length]) && drawsLike(first, commands[length])) {
    ++length;
  }
  const bool blend = (first.flags & kBlend) != 0;
  const bool wasModulating = modulate;
  const float mod[4] = {modR, modG, modB, modA};
  // Modulation comes from the first command. Picture scale is not set, because placed blits do not
  // use it.
  modulate = (first.flags & kModulate) != 0;
  modR = first.modulation[0], modG = first.modulation[1];
  modB = first.modulation[2], modA = first.modulation[3];
  // Plain blits have no alpha argument; a rotate-scale run shares the single alpha that drawsLike
  // checked.
  const float alpha = first.kind == kPlainBlit ? 1.0f : first.args[8];
  bindTexture();
  if (blend) {
    glEnable(GL_BLEND);
    glBlendFunc(static_cast<GLenum>(first.blendSrc), static_cast<GLenum>(first.blendDst));
    setDrawColour(alpha);
  } else {
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  }
  const float screenH = static_cast<float>(layerScreenHeight);
  glBegin(GL_QUADS);
  for (size_t i = 0; i < length; ++i) {
    const float* a = commands[i].args;
    if (skipsClearBlocks(commands[i])) {
      // Each visible part is a texel sub-rectangle whose destination shifts by its place in the
      // source; a part from x 48, with the source from 32 and the destination at 100, lands at
      // 116.
      const int sx = static_cast<int>(a[0]), sy = static_cast<int>(a[1]);
      for (const ScreenRect& part :
           alphaBlocks.visibleParts(sx, sy, static_cast<int>(a[2]), static_cast<int>(a[3]))) {
        emitQuad(static_cast<float>(part.x1), static_cast<float>(part.y1),
                 static_cast<float>(part.x2), static_cast<float>(part.y2),
                 a[4] + static_cast<float>(part.x1 - sx),
                 screenH - (a[5] + static_cast<float>(part.y1 - sy)), false, false);
      }
    } else {
      // Gives the same corners and flips that runPlainBlit would draw.
      emitQuad(a[0], a[1], a[2], a[3], a[4], screenH - a[5], (commands[i].flags & kFlipX) != 0,
               (commands[i].flags & kFlipY) != 0);
    }
  }
  glEnd();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  // Puts back the modulation this picture had before the batch.
  modulate = wasModulating;
  modR = mod[0], modG = mod[1], modB = mod[2], modA = mod[3];
  return length;
}

void ZEvereviGL::plainBlit(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                           bool flipX, bool flipY, bool blend) {
  // Records only; nothing is drawn until the frame's commands run.
  record(kPlainBlit, flipFlags(flipX, flipY, blend), {sx1, sy1, sx2, sy2, dx, dy});
}

void ZEvereviGL::rotateScaleBlit(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                 float angleDeg, float zoom, float alpha, bool flipX, bool flipY,
                                 float pivotX, float pivotY, bool blend) {
  // Alpha is stored in args[8], where runBatch and drawsLike read it.
  record(kRotateScaleBlit, flipFlags(flipX, flipY, blend),
         {sx1, sy1, sx2, sy2, dx, dy, angleDeg, zoom, alpha, pivotX, pivotY});
}

void ZEvereviGL::blitAlphaRotateScaleAbout(float sx1, float sy1, float sx2, float sy2, float dx,
                                           float dy, float angleDeg, float zoomX, float zoomY,
                                           float alpha, bool flipX, bool flipY, float aboutX,
                                           float aboutY) {
  // Always recorded as blended, matching runBlitAbout.
  record(kBlitAbout, flipFlags(flipX, flipY, true),
         {sx1, sy1, sx2, sy2, dx, dy, angleDeg, zoomX, zoomY, alpha, aboutX, aboutY});
}

void ZEvereviGL::drawTexturedQuadRotated(float dx, float dy, float width, float height,
                                         float angleDeg, float alpha) {
  // Carries no flags; the picture's blend factors are captured at record time.
  record(kTexturedQuad, 0, {dx, dy, width, height, angleDeg, alpha});
}

void ZEvereviGL::blitToQuad(float sx1, float sy1, float sx2, float sy2, float x1, float y1,
                            float x2, float y2, float x3, float y3, float x4, float y4) {
  // The four corners go in args[4] to args[11], where fillBounds takes their box.
  record(kBlitToQuad, 0, {sx1, sy1, sx2, sy2, x1, y1, x2, y2, x3, y3, x4, y4});
}

void ZEvereviGL::drawFilledRect(float x1, float y1, float x2, float y2, float r, float g, float b,
                                float a) {
  // Colours are not clamped, and only an alpha of exactly 1 is treated as opaque.
  record(kFilledRect, 0, {x1, y1, x2, y2, r, g, b, a});
}

void ZEvereviGL::drawLine(float x1, float y1, float x2, float y2, float r, float g, float b,
                          float a) {
  // Recorded with the current blend factors, which runLine uses.
  record(kLine, 0, {x1, y1, x2, y2, r, g, b, a});
}

void ZEvereviGL::drawPixel(float x, float y, float r, float g, float b, float a) {
  // The pixel's bounds are a two-pixel margin around a square that reaches one pixel from (x, y).
  record(kPixel, 0, {x, y, r, g, b, a});
}
