/*
 * Creates the single FreeType library on first call, through a function-local static.
 */
#include "media/text/freetype_library.h"

FT_Library sharedFreeTypeLibrary() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) != 0) made = nullptr;
    return made;
  }();
  return library;
}
