#include "media/input/software_cursor.h"

#include <cstdint>
#include <cstring>

#include "media/input/input.h"
#include "media/picture/picture.h"

namespace {

constexpr int kCursorSide = 16;
Picture* cursorPicture = nullptr;
// The picture may rewrite its pixels (colour key), so it gets a copy of the built-in arrow.
uint32_t cursorPixels[kCursorSide * kCursorSide];

}  // namespace

void drawSoftwareCursor() {
  if (cursorPicture == nullptr) {
    std::memcpy(cursorPixels, softwareCursorPixels(), sizeof(cursorPixels));
    cursorPicture = createPicture();
    cursorPicture->makePictureFromPixels(cursorPixels, kCursorSide, kCursorSide, true);
  }
  cursorPicture->blitAlpha(0, 0, kCursorSide, kCursorSide, getMouseX(), getMouseY(), false, false);
}

void deleteSoftwareCursor() {
  delete cursorPicture;
  cursorPicture = nullptr;
}
