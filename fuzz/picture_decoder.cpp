// Feeds arbitrary bytes to one picture decoder (chosen at build time by TX_FUZZ_DECODER) the way
// a load hands it a whole file: it must refuse or decode without reading past the bytes, and a
// decoded picture must have the size it reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "media/picture/picture_codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodedImage image;
  if (decodePicture(PictureFormat::TX_FUZZ_DECODER, data, size, image)) {
    const size_t expected = static_cast<size_t>(image.width) * image.height * 4;
    if (image.width < 1 || image.height < 1 || image.rgba.size() != expected) std::abort();
  } else if (!image.rgba.empty()) {
    std::abort();
  }
  return 0;
}
