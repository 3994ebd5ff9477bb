/*
 * Minimal test decoders. readBytes loads a file whole. decodeTga reads uncompressed true-colour
 * TGA and reorders BGR(A) pixels into RGB(A), top row first. decodeJpeg runs libjpeg from memory
 * and turns its fatal errors into a longjmp that yields an empty picture.
 */
#include "tests/tools/picture_reading.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>

std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TestPicture decodeTga(const std::vector<uint8_t>& b) {
  TestPicture p;
  // The header is 18 bytes. Byte 2 is the image type (2 is uncompressed true-colour) and byte 16
  // is the bits per pixel.
  if (b.size() < 18 || b[2] != 2 || (b[16] != 24 && b[16] != 32)) return p;
  const int w = b[12] | (b[13] << 8), h = b[14] | (b[15] << 8), bpp = b[16] / 8;
  // Pixel data follows the header and the image ID field, whose length is in byte 0.
  const size_t start = 18 + b[0];
  if (b.size() < start + static_cast<size_t>(w) * h * bpp) return p;
  // Descriptor bit 5 marks rows stored top first. Otherwise the rows are reversed, so with h = 3,
  // output row 0 reads stored row 2.
  const bool topDown = (b[17] & 0x20) != 0;
  p.width = w;
  p.height = h;
  p.channels = bpp;
  p.pixels.resize(static_cast<size_t>(w) * h * bpp);
  for (int y = 0; y < h; ++y) {
    const int row = topDown ? y : h - 1 - y;
    const uint8_t* s = &b[start + static_cast<size_t>(row) * w * bpp];
    uint8_t* d = &p.pixels[static_cast<size_t>(y) * w * bpp];
    for (int x = 0; x < w; ++x, s += bpp, d += bpp) {
      // TGA stores blue first, so bytes 0 and 2 are swapped to give RGB.
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
      if (bpp == 4) d[3] = s[3];
    }
  }
  return p;
}

namespace {
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};
void onJpegError(j_common_ptr cinfo) {
  // libjpeg's error_exit must not return, so it jumps back to the setjmp in decodeJpeg. The cast
  // works because mgr is the first member of JpegError.
  std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}
}  // namespace

TestPicture decodeJpeg(const std::vector<uint8_t>& bytes) {
  TestPicture p;
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = onJpegError;
  // setjmp returns nonzero only when onJpegError jumps back. The decompressor is then destroyed
  // and an empty picture is returned.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return TestPicture{};
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  jpeg_start_decompress(&cinfo);
  p.width = static_cast<int>(cinfo.output_width);
  p.height = static_cast<int>(cinfo.output_height);
  p.channels = cinfo.output_components;
  p.pixels.resize(static_cast<size_t>(p.width) * p.height * p.channels);
  while (cinfo.output_scanline < cinfo.output_height) {
    // Each scanline is decoded straight into its row of the output buffer.
    JSAMPROW row = &p.pixels[static_cast<size_t>(cinfo.output_scanline) * p.width * p.channels];
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return p;
}
