// GIF through giflib's record-by-record reader: the first image of the file on its logical
// screen, with the transparent colour of its graphics control block. The whole-file reader is
// not used because it allocates whatever size a frame header claims before reading any pixel.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "media/picture/picture_codecs.h"

namespace {

struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t position;
};

int readFromMemory(GifFileType* gif, GifByteType* buffer, int wanted) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  const size_t count =
      std::min(static_cast<size_t>(std::max(wanted, 0)), reader->size - reader->position);
  std::memcpy(buffer, reader->data + reader->position, count);
  reader->position += count;
  return static_cast<int>(count);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// Reads the first image's rows into the canvas; false on any read error.
bool readFirstImage(GifFileType* gif, int transparentIndex, DecodedImage& out) {
  const GifImageDesc& frame = gif->Image;
  if (!pictureSizeAcceptable(frame.Width, frame.Height)) return false;
  const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
  if (colours == nullptr || colours->Colors == nullptr) return false;

  // Rows in the order the file stores them: interlaced files send every 8th row from 0, every
  // 8th from 4, every 4th from 2, then every 2nd from 1.
  std::vector<int> rowOrder;
  rowOrder.reserve(static_cast<size_t>(frame.Height));
  if (frame.Interlace) {
    const int starts[4] = {0, 4, 2, 1};
    const int steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
      for (int row = starts[pass]; row < frame.Height; row += steps[pass]) rowOrder.push_back(row);
    }
  } else {
    for (int row = 0; row < frame.Height; ++row) rowOrder.push_back(row);
  }

  std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
  for (int row : rowOrder) {
    if (DGifGetLine(gif, line.data(), frame.Width) != GIF_OK) return false;
    const int y = frame.Top + row;
    if (y < 0 || y >= out.height) continue;  // parts of a frame off the screen are dropped
    for (int x = 0; x < frame.Width; ++x) {
      const int screenX = frame.Left + x;
      if (screenX < 0 || screenX >= out.width) continue;
      const int index = line[static_cast<size_t>(x)];
      uint8_t* target = &out.rgba[(static_cast<size_t>(y) * out.width + screenX) * 4];
      if (index == transparentIndex) {
        std::memset(target, 0, 4);
      } else if (index < colours->ColorCount) {
        target[0] = colours->Colors[index].Red;
        target[1] = colours->Colors[index].Green;
        target[2] = colours->Colors[index].Blue;
        target[3] = 255;
      }
    }
  }
  return true;
}

}  // namespace

bool decodeGif(const uint8_t* data, size_t size, DecodedImage& out) {
  MemoryReader reader{data, size, 0};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, readFromMemory, &error));
  if (!gif) return false;
  if (!pictureSizeAcceptable(gif->SWidth, gif->SHeight)) return false;

  int transparentIndex = -1;
  while (true) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &type) != GIF_OK) return false;
    if (type == TERMINATE_RECORD_TYPE) return false;  // no image at all
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK) return false;
      if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4 &&
          (block[1] & 1) != 0) {
        transparentIndex = block[4];
      }
      while (block != nullptr) {
        if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) return false;
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) return false;
    if (DGifGetImageDesc(gif.get()) != GIF_OK) return false;
    const bool hasAlpha = transparentIndex >= 0;
    allocateImage(out, gif->SWidth, gif->SHeight, hasAlpha);
    if (!hasAlpha) {
      // Screen pixels the frame does not cover are opaque black.
      for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    }
    return readFirstImage(gif.get(), transparentIndex, out);
  }
}
