/*
 * Maps a file name to a picture format by its extension, and sends in-memory file data to the
 * matching decoder, leaving the output image empty on any failure.
 */
#include "media/picture/picture_codecs.h"

#include <algorithm>
#include <cctype>

PictureFormat choosePictureFormat(const std::string& name, bool allowGif) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  struct Choice {
    const char* extension;
    PictureFormat format;
  };
  static const Choice choices[] = {{".tga", PictureFormat::Tga},
                                   {".jpg", PictureFormat::Jpeg},
                                   {".bmp", PictureFormat::Bmp},
                                   {".png", PictureFormat::Png},
                                   {".gif", PictureFormat::Gif}};
  for (const Choice& choice : choices) {
    // When GIF is not allowed, its entry is skipped, so "x.gif" gives Unknown.
    if (choice.format == PictureFormat::Gif && !allowGif) continue;
    // The order matters: "a.jpg.tga" matches ".tga" first, and a name holding none of the listed
    // extensions gives Unknown.
    if (lower.find(choice.extension) != std::string::npos) return choice.format;
  }
  return PictureFormat::Unknown;
}

bool decodePicture(PictureFormat format, const uint8_t* data, size_t size, DecodedImage& out) {
  // The image is cleared before decoding and again on failure, so `out` is either a whole decoded
  // image or empty.
  out = DecodedImage{};
  if (data == nullptr || size == 0) return false;
  bool ok = false;
  switch (format) {
    case PictureFormat::Tga:
      ok = decodeTga(data, size, out);
      break;
    case PictureFormat::Jpeg:
      ok = decodeJpeg(data, size, out);
      break;
    case PictureFormat::Bmp:
      ok = decodeBmp(data, size, out);
      break;
    case PictureFormat::Png:
      ok = decodePng(data, size, out);
      break;
    case PictureFormat::Gif:
      ok = decodeGif(data, size, out);
      break;
    // Unknown leaves ok false, so the call fails.
    case PictureFormat::Unknown:
      break;
  }
  if (!ok) out = DecodedImage{};
  return ok;
}
