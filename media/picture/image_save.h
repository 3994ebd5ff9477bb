#pragma once

#include <cstdint>

// Saves pixels of four bytes B, G, R, A (rows bottom-up, stride width * 4) as a picture file:
// format 0 BMP, 1 JPEG, 2 TGA, 3 PNG. False when the file cannot be written or the format is
// unknown.
bool saveBgraPicture(const char* path, int format, int width, int height,
                     const uint8_t* bgraBottomUp);
