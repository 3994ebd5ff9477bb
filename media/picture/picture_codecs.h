#pragma once

#include <cstddef>
#include <cstdint>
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
