#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/picture/alpha_blocks.h"
#include "media/picture/decoded_image.h"
#include "media/picture/draw_command.h"
#include "media/picture/picture.h"

// The OpenGL picture: one square power-of-two texture (or a rectangle texture for frame-buffer
// grabs when the window offers them) drawn with the fixed-function pipeline. Its drawing
// operations record commands for the frame (frame_record.h); the commands run when the frame is
// drawn. Needs the window's OpenGL context to be current; main thread only.
//
// Its code is split by concern: picture_gl.cpp (state: blending, modulation, colour key,
// binding), picture_gl_loading.cpp (decoding, uploads, pictures from pixels),
// picture_gl_drawing.cpp (recording and running the drawing commands, runs of blits),
// picture_gl_grabs.cpp (pictures made from the frame). Where a command lands on the screen is
// worked out in command_geometry.cpp.
class PictureGL : public Picture {
 public:
  PictureGL();
  ~PictureGL() override;

  // Layer-wide: sets the frame size every operation converts y with (frame_layout.h); also
  // turns 2-D texturing on and selects flat shading when a context is current.
  static void SetScreenSize(int width, int height, int depth);
  // Published by the window when the driver offers rectangle textures; only the frame-buffer
  // grab reads it, and only the window sets it.
  static void setUseRectangleTextures(bool on);
  static bool useRectangleTextures();

  bool loadPictureFromMemory(const char* name, const uint8_t* data, int size, bool highQuality,
                             bool withAlpha) override;
  bool loadPictureWithAlphaFile(const char* colourPath, const char* alphaPath,
                                bool highQuality) override;
  bool loadPictureFile(const char* path, bool highQuality, bool withAlpha) override;
  float getWidth() override { return imageWidth; }
  float getHeight() override { return imageHeight; }
  void setTextureFiltering(bool smooth) override;
  void drawFilledRect(float x1, float y1, float x2, float y2, float r, float g, float b,
                      float a) override;
  void drawPixel(float x, float y, float r, float g, float b, float a) override;
  void blitNoBlend(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX,
                   bool flipY) override;
  void blitTiled(int sx1, int sy1, int sx2, int sy2, int x1, int y1, int x2, int y2) override;
  void blitAlpha(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX,
                 bool flipY) override;
  void blitAlphaRotateScale(float sx1, float sy1, float sx2, float sy2, int dx, int dy,
                            float angleDeg, float zoom, float alpha, bool flipX, bool flipY,
                            float pivotX, float pivotY) override;
  void blitAlphaRotateScaleF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                             float angleDeg, float zoom, float alpha, bool flipX, bool flipY,
                             float pivotX, float pivotY) override;
  void drawTexturedQuadRotated(float dx, float dy, float width, float height, float angleDeg,
                               float alpha) override;
  void blitToQuad(float sx1, float sy1, float sx2, float sy2, float x1, float y1, float x2,
                  float y2, float x3, float y3, float x4, float y4) override;
  void setBlendMode(int mode) override;
  void blitAlphaRotateScaleAbout(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                 float angleDeg, float zoomX, float zoomY, float alpha, bool flipX,
                                 bool flipY, float aboutX, float aboutY) override;
  bool grabScreen(GrabPixelCallback callback) override;
  bool grabScreenPlain() override { return grabScreen(nullptr); }
  void setColorKey(bool on, int r, int g, int b) override;
  void setColorModulation(float r, float g, float b, float a) override;
  bool makePictureFromPixels(uint32_t* pixels, int width, int height, bool highQuality) override;
  void uploadPixels() override;
  void forgetPixels() override { userPixels = nullptr; }
  void finish() override;
  bool copyScreenRegion(int x, int y, int width, int height) override;

  // Read-only views for tests and tools.
  float getTextureWidth() const { return textureWidth; }
  float getTextureHeight() const { return textureHeight; }
  unsigned getTextureId() const { return textureId; }
  bool isModulating() const { return modulate; }
  void getModulation(float rgba[4]) const;
  void getBlendFactors(int& src, int& dst) const { src = blendSrc, dst = blendDst; }

 private:
  // picture_gl_loading.cpp
  void freePicture();
  bool uploadDecoded(DecodedImage& image, bool highQuality, bool withAlpha);
  bool loadFromBytes(const char* name, const uint8_t* data, size_t size, bool highQuality,
                     bool withAlpha, bool allowGif);
  // A width x height texture. `pixelFormat` is the layout of `pixels` (GL_RGBA or GL_BGRA); the
  // driver may keep the texels in it.
  void createTexture(int width, int height, int internalFormat, const uint8_t* pixels,
                     unsigned pixelFormat);
  void applyColorKey(uint8_t* rgba, size_t pixelCount) const;
  // Deletes the framebuffer that reads the texture for copies, if one was made.
  void dropCopySource();
  // Runs what is pending, makes the next frame draw in full and drops the block map.
  void beforeTextureChange();

  // picture_gl.cpp
  void setBlendFactors(int src, int dst);
  void bindTexture();

  // picture_gl_grabs.cpp
  void prepareForCopy();

  // picture_gl_drawing.cpp
  void record(uint8_t kind, uint8_t flags, const DrawArgs& args);
  void recordBlit(uint8_t kind, const BlitArgs& blit, bool flipX, bool flipY, bool blend);
  static size_t runCommands(const DrawCommand* commands, size_t count);
  size_t runBatch(const DrawCommand* commands, size_t count);
  void runCommand(const DrawCommand& command);
  void drawCore(const SourceRect& source, float x, float y, bool flipX, bool flipY);
  void emitQuad(const SourceRect& source, float x, float y, bool flipX, bool flipY);
  void setDrawColour(float alpha);
  void useBlending(bool blend, float alpha);
  void runPlainBlit(const BlitArgs& blit, bool flipX, bool flipY, bool blend);
  void runRotateScaleBlit(const BlitArgs& blit, bool flipX, bool flipY);
  void runBlitAbout(const BlitAboutArgs& blit, bool flipX, bool flipY);
  void runTexturedQuad(const TexturedQuadArgs& quad);
  void runBlitToQuad(const QuadArgs& quad);
  void runFilledRect(const FilledRectArgs& rect);
  void runPixel(const PixelArgs& pixel);
  void runTiledBlit(const TiledBlitArgs& tiled, bool plainView);
  bool copyTilesToFrame(const TiledBlitArgs& tiled, int sx, int sy, int w, int h);

  bool modulate = false;
  Colour modulation = {1, 1, 1, 1};
  unsigned textureId = 0;
  int16_t blendSrc = 0;
  int16_t blendDst = 0;
  float textureWidth = 0.0f;
  float textureHeight = 0.0f;
  unsigned target = 0;
  bool repeat = false;
  bool smoothFiltering = false;
  unsigned copySource = 0;  // a framebuffer reading the texture, for exact copies into the frame
  bool colorKeyOn = false;
  uint8_t keyR = 0, keyG = 0, keyB = 0;
  float imageWidth = 0.0f;
  float imageHeight = 0.0f;
  uint32_t* userPixels = nullptr;
  AlphaBlocks alphaBlocks;  // of the uploaded pixels; cleared when the texels change
};

// The side of the square texture for a picture of the given size: the smallest power of two
// that holds both sides, never below 4.
int textureSideFor(int width, int height);

// One side of a texture sized to what it holds: the smallest power of two that is at least
// `length`, never below 4. Texture coordinates stay exact fractions of a power of two.
int textureLengthFor(int length);
