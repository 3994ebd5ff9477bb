/*
 * Converts BGRA pixels to packed top-down RGB, then compresses them with libjpeg into a buffer the
 * library allocates, and copies the result into a vector. Library errors long-jump back out of
 * encodeInto, so the caller can still destroy the compressor and free the buffer.
 */
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "media/picture/image_encoders.h"

namespace {

// The error manager comes first so that the library's err pointer can be cast back to the whole
// trap.
struct ErrorTrap {
  jpeg_error_mgr manager;
  jmp_buf escape;
};

// Replaces libjpeg's default error exit, which would end the process.
void failEncode(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->escape, 1);
}

// Every C++ object lives in the caller, so the long jump of an error skips no destructor.
bool encodeInto(jpeg_compress_struct& info, ErrorTrap& trap, int width, int height,
                std::vector<uint8_t>& rgb, int quality, unsigned char** buffer,
                unsigned long* size) {
  // setjmp returns 0 on the first pass and nonzero when failEncode jumps back.
  if (setjmp(trap.escape)) return false;
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, buffer, size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // RGB rows are packed, three bytes a pixel, from the top.
    JSAMPROW row = &rgb[static_cast<size_t>(info.next_scanline) * width * 3];
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  return true;
}

}  // namespace

std::vector<uint8_t> encodeJpeg(int width, int height, const uint8_t* bgra, int stride,
                                bool bottomUp, int quality) {
  if (width < 1 || height < 1 || bgra == nullptr) return {};
  std::vector<uint8_t> rgb = bgraToRgbTopDown(width, height, bgra, stride, bottomUp);
  jpeg_compress_struct info{};
  ErrorTrap trap{};
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = failEncode;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const bool ok = encodeInto(info, trap, width, height, rgb, quality, &buffer, &size);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> out;
  if (ok && buffer != nullptr) out.assign(buffer, buffer + size);
  std::free(buffer);
  return out;
}
