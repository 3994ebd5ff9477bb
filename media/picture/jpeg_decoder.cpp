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
                const JpegRowSink& sink, std::vector<uint8_t>& row) {
  if (setjmp(trap.escape)) return false;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
  if (!pictureSizeAcceptable(info.image_width, info.image_height)) return false;
  // Greyscale and YCbCr both come out as RGB; CMYK pictures are refused by the library here.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != 3) return false;
  if (!sink.begin(static_cast<int>(info.output_width), static_cast<int>(info.output_height))) {
    return false;
  }
  row.resize(static_cast<size_t>(info.output_width) * 3);
  JSAMPROW rows[1] = {row.data()};
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    if (jpeg_read_scanlines(&info, rows, 1) != 1) return false;
    sink.row(y, row.data());
  }
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

bool decodeJpegRows(const uint8_t* data, size_t size, const JpegRowSink& sink) {
  jpeg_decompress_struct info{};
  ErrorTrap trap{};
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = failDecode;
  trap.manager.emit_message = warnOrTrace;
  trap.manager.output_message = ignoreMessage;
  std::vector<uint8_t> row;
  const bool ok = decodeInto(info, trap, data, size, sink, row);
  jpeg_destroy_decompress(&info);
  return ok;
}

bool decodeJpeg(const uint8_t* data, size_t size, DecodedImage& out) {
  int width = 0;
  JpegRowSink sink;
  sink.begin = [&](int w, int h) {
    width = w;
    allocateImage(out, w, h, false);
    return true;
  };
  sink.row = [&](int y, const uint8_t* rgb) {
    uint8_t* target = &out.rgba[static_cast<size_t>(y) * width * 4];
    for (int x = 0; x < width; ++x) {
      target[x * 4 + 0] = rgb[x * 3 + 0];
      target[x * 4 + 1] = rgb[x * 3 + 1];
      target[x * 4 + 2] = rgb[x * 3 + 2];
      target[x * 4 + 3] = 255;
    }
  };
  return decodeJpegRows(data, size, sink);
}
