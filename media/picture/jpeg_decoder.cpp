#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "media/picture/picture_codecs.h"

namespace {

struct ErrorTrap {
  jpeg_error_mgr manager;
  jmp_buf escape;
};

void failDecode(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->escape, 1);
}

// Warnings mean corrupt or truncated data that the library would paper over with grey: such a
// file counts as unreadable. Trace messages (level > 0) are ignored.
void warnOrTrace(j_common_ptr info, int level) {
  if (level < 0) failDecode(info);
}

void ignoreMessage(j_common_ptr) {}

// Kept apart from the caller, with every C++ object owned there, so that the long jump of an
// error skips no destructor.
bool decodeInto(jpeg_decompress_struct& info, ErrorTrap& trap, const uint8_t* data, size_t size,
                DecodedImage& out, std::vector<uint8_t>& row) {
  if (setjmp(trap.escape)) return false;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
  if (!pictureSizeAcceptable(info.image_width, info.image_height)) return false;
  // Greyscale and YCbCr both come out as RGB; CMYK pictures are refused by the library here.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != 3) return false;
  const int width = static_cast<int>(info.output_width);
  allocateImage(out, width, static_cast<int>(info.output_height), false);
  row.resize(static_cast<size_t>(width) * 3);
  JSAMPROW rows[1] = {row.data()};
  while (info.output_scanline < info.output_height) {
    const size_t y = info.output_scanline;
    if (jpeg_read_scanlines(&info, rows, 1) != 1) return false;
    uint8_t* target = &out.rgba[y * width * 4];
    for (int x = 0; x < width; ++x) {
      target[x * 4 + 0] = row[x * 3 + 0];
      target[x * 4 + 1] = row[x * 3 + 1];
      target[x * 4 + 2] = row[x * 3 + 2];
      target[x * 4 + 3] = 255;
    }
  }
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

bool decodeJpeg(const uint8_t* data, size_t size, DecodedImage& out) {
  jpeg_decompress_struct info{};
  ErrorTrap trap{};
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = failDecode;
  trap.manager.emit_message = warnOrTrace;
  trap.manager.output_message = ignoreMessage;
  std::vector<uint8_t> row;
  const bool ok = decodeInto(info, trap, data, size, out, row);
  jpeg_destroy_decompress(&info);
  return ok;
}
