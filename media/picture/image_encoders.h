#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Encoders for screenshots. Input: pixels of four bytes B, G, R, A with `stride` bytes a row,
// rows bottom-up when `bottomUp`. The frame buffer's alpha means nothing to a viewer, so these
// write opaque RGB pictures. An empty result means the encoder failed.
std::vector<uint8_t> encodeBmp(int width, int height, const uint8_t* bgra, int stride,
                               bool bottomUp);
std::vector<uint8_t> encodePng(int width, int height, const uint8_t* bgra, int stride,
                               bool bottomUp);
std::vector<uint8_t> encodeJpeg(int width, int height, const uint8_t* bgra, int stride,
                                bool bottomUp, int quality);

// Copies the pixels into tightly packed R, G, B rows from the top.
std::vector<uint8_t> bgraToRgbTopDown(int width, int height, const uint8_t* bgra, int stride,
                                      bool bottomUp);
