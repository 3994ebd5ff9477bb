#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small pictures made in memory for codec and drawing tests.

// A width x height pattern, four bytes B, G, R, A a pixel, rows from the top: every pixel
// differs from its neighbours, and alpha runs across the columns.
std::vector<uint8_t> patternBgra(int width, int height);

// The same pattern as R, G, B, A bytes (what a decoder returns).
std::vector<uint8_t> patternRgba(int width, int height, bool opaque);

// A complete file of the pattern in the given format; TGA is 32 bits, the others opaque.
std::vector<uint8_t> tgaFile(int width, int height, bool bottomUp);
std::vector<uint8_t> bmpFile(int width, int height);
std::vector<uint8_t> pngFile(int width, int height, bool withAlpha);
std::vector<uint8_t> jpegFile(int width, int height);
std::vector<uint8_t> gifFile(int width, int height, int transparentIndex);

// A JPEG of flat grey levels, one level per column band (lossy codecs keep flat areas).
std::vector<uint8_t> greyBandsJpeg(int width, int height, const std::vector<uint8_t>& levels);
// A JPEG whose top-left quadrant is white and the rest black.
std::vector<uint8_t> quadrantJpeg(int width, int height);
// An uncompressed 24-bit TGA of one colour.
std::vector<uint8_t> solidTga(int width, int height, uint8_t r, uint8_t g, uint8_t b);

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
