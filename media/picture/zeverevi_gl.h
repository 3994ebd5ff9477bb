#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "media/picture/decoded_image.h"
#include "media/picture/alpha_blocks.h"
#include "media/picture/picture.h"

struct DrawCommand;

// The OpenGL picture: one square power-of-two texture (or a rectangle texture for frame-buffer
// grabs when the window offers them) drawn with the fixed-function pipeline. Needs the window's
// OpenGL context to be current; main thread only.
class ZEvereviGL : public Picture {
 public:
  ZEvereviGL();
  ~ZEvereviGL() override;

  // Layer-wide: the screen size every operation converts y with, set by the window. Also turns
  // 2-D texturing on and selects flat shading when a context is current.
  static void SetScreenSize(int width, int height, int depth);
  static int screenWidth();
  static int screenHeight();
  // Published by the window when the driver offers rectangle textures; only the frame-buffer
  // grab reads it. Every picture constructor and every load from memory turns it off again.
  static void setUseRectangleTextures(bool on);
  static bool useRectangleTextures();
  // Set by the window: whether the frame's rows run from the top in OpenGL's own row numbers (the
  // window's offscreen frame is drawn upside down in OpenGL terms, so that the software renderer
  // can present it by copying rows), or from the bottom as in a window's back buffer.
  static void setFrameRowsFromTop(bool on);
  static bool frameRowsFromTop();
  // The OpenGL row number (for glScissor, glReadPixels, glCopyTexSubImage2D) at which a band of
  // `rows` screen rows starting at screen row `y` (counted from the top) begins.
  static int frameRowOf(int y, int rows);
  // Reads a width x height block of the frame at screen (x, y) in the given format (1 to 4 bytes
  // a pixel, rows packed tight), rows from the top.
  static void readFrameRows(int x, int y, int width, int height, unsigned format, int bytesPerPixel,
                            uint8_t* topDown);
  // Reverses the order of `rows` rows of `rowBytes` bytes each, in place.
  static void turnRowsOver(uint8_t* pixels, size_t rowBytes, int rows);

  bool loadPictureSized(const char* path, int hint1, int hint2) override;
  void blitNoBlendPlain(float sx1, float sy1, float sx2, float sy2, int dx, int dy) override;
  void blitAlphaPlain(float sx1, float sy1, float sx2, float sy2, int dx, int dy) override;
  bool loadPictureFromMemory(const char* name, const uint8_t* data, int size, bool highQuality,
                             bool withAlpha) override;
  bool loadPictureFromMemorySized(const char* name, const uint8_t* data, int size, int hint1,
                                  int hint2) override;
  bool loadPictureWithAlphaFile(const char* colourPath, const char* alphaPath,
                                bool highQuality) override;
  bool loadPictureFile(const char* path, bool highQuality, bool withAlpha) override;
  void freePicture() override;
  float getWidth() override { return imageWidth; }
  float getHeight() override { return imageHeight; }
  void setTextureFiltering(bool smooth) override;
  void drawFilledRect(float x1, float y1, float x2, float y2, float r, float g, float b,
                      float a) override;
  void drawLine(float x1, float y1, float x2, float y2, float r, float g, float b,
                float a) override;
  void drawPixel(float x, float y, float r, float g, float b, float a) override;
  void blitNoBlend(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX,
                   bool flipY) override;
  void blitNoBlendRotateScale(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                              float angleDeg, float zoom, bool flipX, bool flipY) override;
  void blitAlpha(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX,
                 bool flipY) override;
  void blitAlphaRotateScale(float sx1, float sy1, float sx2, float sy2, int dx, int dy,
                            float angleDeg, float zoom, float alpha, bool flipX, bool flipY,
                            float pivotX, float pivotY) override;
  void blitNoBlendF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                    bool flipY) override;
  void blitNoBlendRotateScaleF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                               float angleDeg, float zoom, bool flipX, bool flipY) override;
  void blitAlphaF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                  bool flipY) override;
  void blitAlphaRotateScaleF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                             float angleDeg, float zoom, float alpha, bool flipX, bool flipY,
                             float pivotX, float pivotY) override;
  void drawTexturedQuadRotated(float dx, float dy, float width, float height, float angleDeg,
                               float alpha) override;
  void blitToQuad(float sx1, float sy1, float sx2, float sy2, float x1, float y1, float x2,
                  float y2, float x3, float y3, float x4, float y4) override;
  void setBlendFactors(int src, int dst) override;
  void setBlendMode(int mode) override;
  void blitAlphaRotateScaleAbout(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                 float angleDeg, float zoomX, float zoomY, float alpha, bool flipX,
                                 bool flipY, float aboutX, float aboutY) override;
  bool grabScreen(GrabPixelCallback callback) override;
  bool grabScreenPlain() override { return grabScreen(nullptr); }
  void setColorKey(bool on, int r, int g, int b) override;
  void setTextureWrap(bool repeat) override;
  void setColorModulation(float r, float g, float b, float a) override;
  bool makePictureFromPixels(uint32_t* pixels, int width, int height, bool highQuality) override;
  void uploadPixels() override;
  void finish() override;
  bool copyScreenRegion(int x, int y, int width, int height) override;
  bool copyScreenTopLeft256() override { return copyScreenRegion(0, 0, 256, 256); }
  void prepareForCopy() override;
  void setScale(float scaleX, float scaleY) override;

  // Read-only views for tests and tools.
  float getTextureWidth() const { return textureWidth; }
  float getTextureHeight() const { return textureHeight; }
  unsigned getTextureId() const { return textureId; }
  bool isModulating() const { return modulate; }
  void getModulation(float rgba[4]) const;
  void getBlendFactors(int& src, int& dst) const { src = blendSrc, dst = blendDst; }

 private:
  bool uploadDecoded(DecodedImage& image, bool highQuality, bool withAlpha);
  bool loadFromBytes(const char* name, const uint8_t* data, size_t size, bool highQuality,
                     bool withAlpha, bool allowGif);
  void createTexture(int side, int internalFormat, const uint8_t* pixels);
  void bindTexture();
  void drawCore(float sx1, float sy1, float sx2, float sy2, float x, float y, bool flipX,
                bool flipY);
  void rotateScaleBlit(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                       float angleDeg, float zoom, float alpha, bool flipX, bool flipY,
                       float pivotX, float pivotY, bool blend);
  void plainBlit(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                 bool flipY, bool blend);
  void setDrawColour(float alpha);

  // Recording and running the frame's commands.
  void record(uint8_t kind, uint8_t flags, std::initializer_list<float> args);
  static size_t runCommands(const DrawCommand* commands, size_t count);
  size_t runBatch(const DrawCommand* commands, size_t count);
  void emitQuad(float sx1, float sy1, float sx2, float sy2, float x, float y, bool flipX,
                bool flipY);
  void beforeTextureChange();
  void runPlainBlit(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                    bool flipY, bool blend);
  void runRotateScaleBlit(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                          float angleDeg, float zoom, float alpha, bool flipX, bool flipY,
                          float pivotX, float pivotY, bool blend);
  void runBlitAbout(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angleDeg,
                    float zoomX, float zoomY, float alpha, bool flipX, bool flipY, float aboutX,
                    float aboutY);
  void runTexturedQuad(float dx, float dy, float width, float height, float angleDeg, float alpha);
  void runBlitToQuad(float sx1, float sy1, float sx2, float sy2, float x1, float y1, float x2,
                     float y2, float x3, float y3, float x4, float y4);
  void runFilledRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a);
  void runLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a);
  void runPixel(float x, float y, float r, float g, float b, float a);
  void applyColorKey(uint8_t* rgba, size_t pixelCount) const;

  int16_t hint1 = -1;
  int16_t hint2 = -1;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  bool modulate = false;
  float modR = 1.0f, modG = 1.0f, modB = 1.0f, modA = 1.0f;
  unsigned textureId = 0;
  std::vector<uint8_t> pixelBuffer;
  int16_t blendSrc = 0;
  int16_t blendDst = 0;
  float textureWidth = 0.0f;
  float textureHeight = 0.0f;
  unsigned target = 0;
  bool repeat = false;
  bool colorKeyOn = false;
  uint8_t keyR = 0, keyG = 0, keyB = 0;
  float imageWidth = 0.0f;
  float imageHeight = 0.0f;
  uint32_t* userPixels = nullptr;
  AlphaBlocks alphaBlocks;  // of the uploaded pixels; cleared when the texture changes
};

// The side of the square texture for a picture of the given size: the smallest power of two
// that holds both sides, never below 4.
int textureSideFor(int width, int height);
