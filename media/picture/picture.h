#pragma once

#include <cstdint>

// Called for every pixel of a frame-buffer grab (four bytes R, G, B, A), which it may change.
using GrabPixelCallback = void (*)(uint8_t* rgba);

// One decoded image held as one texture, and the operations that draw rectangles of it onto the
// screen. Every coordinate is a screen pixel with the origin at the top-left and y downwards;
// source rectangles are in the picture's own pixels. The virtual operations keep the order of
// the larger set they were taken from.
class Picture {
 public:
  virtual ~Picture() = default;
  virtual bool loadPictureFromMemory(const char* name, const uint8_t* data, int size,
                                     bool highQuality, bool withAlpha) = 0;
  virtual bool loadPictureWithAlphaFile(const char* colourPath, const char* alphaPath,
                                        bool highQuality) = 0;
  virtual bool loadPictureFile(const char* path, bool highQuality, bool withAlpha) = 0;
  virtual float getWidth() = 0;
  virtual float getHeight() = 0;
  virtual void setTextureFiltering(bool smooth) = 0;
  virtual void drawFilledRect(float x1, float y1, float x2, float y2, float r, float g, float b,
                              float a) = 0;
  virtual void drawPixel(float x, float y, float r, float g, float b, float a) = 0;
  virtual void blitNoBlend(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX,
                           bool flipY) = 0;
  // The source rectangle laid edge to edge across the screen rectangle (x1, y1)-(x2, y2), without
  // blending, from its top-left corner: every screen pixel (x, y) in it shows the picture's pixel
  // (sx1 + (x - x1) mod w, sy1 + (y - y1) mod h), w and h being the source's size. Whole pixels
  // inside the picture; draws nothing otherwise.
  virtual void blitTiled(int sx1, int sy1, int sx2, int sy2, int x1, int y1, int x2, int y2) = 0;
  virtual void blitAlpha(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX,
                         bool flipY) = 0;
  virtual void blitAlphaRotateScale(float sx1, float sy1, float sx2, float sy2, int dx, int dy,
                                    float angleDeg, float zoom, float alpha, bool flipX, bool flipY,
                                    float pivotX, float pivotY) = 0;
  // The same placed at a sub-pixel destination.
  virtual void blitAlphaRotateScaleF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                     float angleDeg, float zoom, float alpha, bool flipX,
                                     bool flipY, float pivotX, float pivotY) = 0;
  // The whole picture stretched to width x height with its top-left corner at (dx, dy), turned
  // by angleDeg (counter-clockwise on the screen) about the rectangle's centre, at opacity alpha.
  virtual void drawTexturedQuadRotated(float dx, float dy, float width, float height,
                                       float angleDeg, float alpha) = 0;
  // Maps the source rectangle onto the quadrilateral whose corners receive the source's
  // top-left, top-right, bottom-right and bottom-left in that order.
  virtual void blitToQuad(float sx1, float sy1, float sx2, float sy2, float x1, float y1, float x2,
                          float y2, float x3, float y3, float x4, float y4) = 0;
  virtual void setBlendMode(int mode) = 0;
  // The source rectangle placed with its top-left corner at (dx, dy), then scaled by
  // (zoomX, zoomY) and turned by angleDeg about the screen point (aboutX, aboutY).
  virtual void blitAlphaRotateScaleAbout(float sx1, float sy1, float sx2, float sy2, float dx,
                                         float dy, float angleDeg, float zoomX, float zoomY,
                                         float alpha, bool flipX, bool flipY, float aboutX,
                                         float aboutY) = 0;
  virtual bool grabScreen(GrabPixelCallback callback) = 0;
  virtual bool grabScreenPlain() = 0;
  virtual void setColorKey(bool on, int r, int g, int b) = 0;
  virtual void setColorModulation(float r, float g, float b, float a) = 0;
  // `pixels` holds four bytes R, G, B, A a pixel, rows from the top. The picture keeps the
  // pointer for uploadPixels, so a caller that uploads again keeps the array alive.
  virtual bool makePictureFromPixels(uint32_t* pixels, int width, int height, bool highQuality) = 0;
  virtual void uploadPixels() = 0;
  // The caller's array is no longer needed: the texture is the picture's only copy, uploadPixels
  // does nothing from now on and the caller may free the array.
  virtual void forgetPixels() = 0;
  virtual void finish() = 0;
  virtual bool copyScreenRegion(int x, int y, int width, int height) = 0;
};

// A picture of the kind that matches the window made by createRenderWindow. There is one back
// end on this platform, so every kind gets the OpenGL picture.
Picture* createPicture();
