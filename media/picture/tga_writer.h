#pragma once

#include <cstdint>
#include <vector>

// Encodes an uncompressed 32-bit TGA (type 2) from pixels of four bytes B, G, R, A with
// `stride` bytes a row. `bottomUp` tells the row order of the input; the file keeps that order
// and says so in its descriptor byte.
std::vector<uint8_t> encodeTga(int width, int height, const uint8_t* bgra, int stride,
                               bool bottomUp);
