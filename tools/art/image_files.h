#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

// Pixels out of cairo and into the files the game reads.
namespace art {

// Straight (not premultiplied) RGBA, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// Un-premultiplies the surface. Fully transparent pixels take the colour of a nearby visible
// one, so that filtered drawing never pulls dark fringes in from the empty parts.
Image imageFromSurface(cairo_surface_t* surface);

std::vector<uint8_t> encodeTga(const Image& image, bool withAlpha);
// components 1 (grey: the alpha channel) or 3 (colour).
std::vector<uint8_t> encodeJpeg(const Image& image, int components, int quality);
std::vector<uint8_t> encodePng(const Image& image);

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> readFile(const std::string& path);

}  // namespace art
