/*
 * Keeps the frame's size and row order in file-level state that the setters fill and the rest
 * reads, maps screen rows to OpenGL rows, and reads blocks of the frame back top-down.
 */
#include "media/picture/frame_layout.h"

#include <GL/gl.h>

#include <cstring>
#include <vector>

namespace {

int16_t layerFrameWidth = 0;
int16_t layerFrameHeight = 0;
bool layerRowsFromTop = false;

}  // namespace

void setFrameSize(int width, int height) {
  layerFrameWidth = static_cast<int16_t>(width);
  layerFrameHeight = static_cast<int16_t>(height);
}

int frameWidth() {
  return layerFrameWidth;
}

int frameHeight() {
  return layerFrameHeight;
}

void setFrameRowsFromTop(bool on) {
  layerRowsFromTop = on;
}

bool frameRowsFromTop() {
  return layerRowsFromTop;
}

// Bottom-up numbering starts at the band's lowest row: height 600, y 10 and rows 20 give 570.
int frameRowOf(int y, int rows) {
  return layerRowsFromTop ? y : layerFrameHeight - y - rows;
}

void readFrameRows(int x, int y, int width, int height, unsigned format, int bytesPerPixel,
                   uint8_t* topDown) {
  if (width < 1 || height < 1) return;
  // An alignment of 1 keeps the rows packed tight whatever the width and pixel size.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, frameRowOf(y, height), width, height, format, GL_UNSIGNED_BYTE, topDown);
  // Bottom-up as OpenGL numbers the window's rows: turn them over.
  if (!layerRowsFromTop) {
    turnRowsOver(topDown, static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel), height);
  }
}

void turnRowsOver(uint8_t* pixels, size_t rowBytes, int rows) {
  std::vector<uint8_t> row(rowBytes);
  // An odd count leaves the middle row in place; fewer than two rows swap nothing.
  for (int top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
    uint8_t* upper = pixels + static_cast<size_t>(top) * rowBytes;
    uint8_t* lower = pixels + static_cast<size_t>(bottom) * rowBytes;
    std::memcpy(row.data(), upper, rowBytes);
    std::memcpy(upper, lower, rowBytes);
    std::memcpy(lower, row.data(), rowBytes);
  }
}
