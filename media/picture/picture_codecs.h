#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "media/picture/decoded_image.h"

enum class PictureFormat { Unknown, Tga, Jpeg, Bmp, Png, Gif };

// Picks the decoder from a file name: the first of ".tga", ".jpg", ".bmp", ".png" and ".gif"
// (checked in that order) found anywhere in the lower-cased name. Loads from memory offer no GIF.
PictureFormat choosePictureFormat(const std::string& name, bool allowGif);

// Decodes a whole file held in memory. False (and `out` empty) for anything it cannot read:
// truncated or corrupt data, unsupported variants, sizes over kMaxPictureSide.
bool decodePicture(PictureFormat format, const uint8_t* data, size_t size, DecodedImage& out);

bool decodeTga(const uint8_t* data, size_t size, DecodedImage& out);
bool decodeBmp(const uint8_t* data, size_t size, DecodedImage& out);
bool decodePng(const uint8_t* data, size_t size, DecodedImage& out);
bool decodeJpeg(const uint8_t* data, size_t size, DecodedImage& out);
bool decodeGif(const uint8_t* data, size_t size, DecodedImage& out);

// A JPEG picture handed over a row at a time, for readers that keep only part of each pixel:
// `begin` learns the size first and may refuse it; `row` then gets every row from the top as
// R, G, B bytes.
struct JpegRowSink {
  std::function<bool(int width, int height)> begin;
  std::function<void(int y, const uint8_t* rgb)> row;
};
bool decodeJpegRows(const uint8_t* data, size_t size, const JpegRowSink& sink);
