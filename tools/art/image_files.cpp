/*
 * Turns a cairo image surface into straight RGBA pixels and encodes them as TGA, JPEG or PNG
 * bytes, and moves whole files between memory and disk. imageFromSurface builds the Image that
 * every encoder reads: four bytes per pixel, top row first, rows packed without padding. Each
 * encoder returns a byte vector. writeFile stores it through a temporary file that is renamed into
 * place, and readFile loads a file back whole.
 */
#include "tools/art/image_files.h"

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace art {

Image imageFromSurface(cairo_surface_t* surface) {
  // Pending drawing must reach the pixel memory before the raw data below is read.
  cairo_surface_flush(surface);
  Image img;
  img.width = cairo_image_surface_get_width(surface);
  img.height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
  for (int y = 0; y < img.height; ++y) {
    // Each pixel is read as a 32-bit word with alpha in the top byte and premultiplied red, green
    // and blue below it. Rows start stride bytes apart, and stride may be larger than width * 4.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    uint8_t* out = &img.rgba[static_cast<size_t>(y) * img.width * 4];
    for (int x = 0; x < img.width; ++x, out += 4) {
      const uint32_t p = row[x];
      const uint32_t a = p >> 24;
      out[3] = static_cast<uint8_t>(a);
      if (a == 0) {
        out[0] = out[1] = out[2] = 0;
        continue;
      }
      // Un-premultiplying rounds to nearest. For example, premultiplied red 64 at alpha 128 gives
      // (64 * 255 + 64) / 128 = 128.
      out[0] = static_cast<uint8_t>((((p >> 16) & 255) * 255 + a / 2) / a);
      out[1] = static_cast<uint8_t>((((p >> 8) & 255) * 255 + a / 2) / a);
      out[2] = static_cast<uint8_t>(((p & 255) * 255 + a / 2) / a);
    }
  }
  // Two passes of spreading colour into transparent neighbours (left/right, then up/down).
  const int w = img.width, h = img.height;
  std::vector<uint8_t> filled(static_cast<size_t>(w) * h);
  // The mask starts with the visible pixels, whose colour is kept; the others are still waiting
  // for a colour.
  for (size_t i = 0; i < filled.size(); ++i) filled[i] = img.rgba[i * 4 + 3] != 0;
  for (int pass = 0; pass < 2; ++pass) {
    // Pixels filled during a pass are marked only in next, so they don't pass colour on until the
    // following pass. After two passes a transparent pixel gets colour only if a visible pixel is
    // at most two steps away; farther ones stay 0, 0, 0.
    std::vector<uint8_t> next = filled;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(y) * w + x;
        if (filled[i]) continue;
        const int nx[4] = {x - 1, x + 1, x, x};
        const int ny[4] = {y, y, y - 1, y + 1};
        // Neighbours are tried left, right, up, down, and the first already-filled one gives its
        // red, green and blue. Alpha stays zero.
        for (int k = 0; k < 4; ++k) {
          if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
          const size_t j = static_cast<size_t>(ny[k]) * w + nx[k];
          if (!filled[j]) continue;
          std::memcpy(&img.rgba[i * 4], &img.rgba[j * 4], 3);
          next[i] = 1;
          break;
        }
      }
    filled.swap(next);
  }
  return img;
}

std::vector<uint8_t> encodeTga(const Image& img, bool withAlpha) {
  const int bpp = withAlpha ? 4 : 3;
  // The header is 18 bytes. Bytes left at zero mean no ID field, no colour map and a zero origin.
  std::vector<uint8_t> out(18 + static_cast<size_t>(img.width) * img.height * bpp);
  out[2] = 2;  // uncompressed true colour
  // Sizes are stored as 16-bit little-endian values: a width of 300 gives bytes 44 and 1.
  out[12] = static_cast<uint8_t>(img.width & 255);
  out[13] = static_cast<uint8_t>(img.width >> 8);
  out[14] = static_cast<uint8_t>(img.height & 255);
  out[15] = static_cast<uint8_t>(img.height >> 8);
  out[16] = static_cast<uint8_t>(bpp * 8);
  out[17] = withAlpha ? 8 : 0;  // bottom row first, eight alpha bits
  uint8_t* p = out.data() + 18;
  // With descriptor bit 5 clear the file lists the bottom row first, so rows are written in
  // reverse and each pixel in blue, green, red order.
  for (int y = img.height - 1; y >= 0; --y) {
    const uint8_t* s = &img.rgba[static_cast<size_t>(y) * img.width * 4];
    for (int x = 0; x < img.width; ++x, s += 4) {
      *p++ = s[2];
      *p++ = s[1];
      *p++ = s[0];
      if (withAlpha) *p++ = s[3];
    }
  }
  return out;
}

std::vector<uint8_t> encodeJpeg(const Image& img, int components, int quality) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates and grows this buffer itself. It is copied into the result and released with
  // free.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(img.width);
  cinfo.image_height = static_cast<JDIMENSION>(img.height);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(img.width) * components);
  // Each jpeg_write_scanlines call advances next_scanline by one, so one row at a time is
  // converted into the reused row buffer and written.
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint8_t* s = &img.rgba[static_cast<size_t>(cinfo.next_scanline) * img.width * 4];
    for (int x = 0; x < img.width; ++x) {
      if (components == 1) {
        // In grey mode the sample is the alpha byte, not a brightness computed from the colour.
        row[x] = s[x * 4 + 3];
      } else {
        std::memcpy(&row[static_cast<size_t>(x) * 3], &s[x * 4], 3);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<uint8_t> out(buffer, buffer + size);
  free(buffer);
  return out;
}

namespace {
// libpng calls this for each piece of encoded output; it appends the bytes to the vector
// registered as the io pointer.
void appendPng(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// Output goes straight into the vector, so a flush has nothing to do.
void flushPng(png_structp) {}
}  // namespace

std::vector<uint8_t> encodePng(const Image& img) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here. The structs are freed and the failure becomes an
  // exception.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("PNG encoding failed");
  }
  png_set_write_fn(png, &out, appendPng, flushPng);
  // zlib levels run 0 to 9; level 3 favours speed over size.
  png_set_compression_level(png, 3);
  png_set_IHDR(png, info, static_cast<png_uint_32>(img.width), static_cast<png_uint_32>(img.height),
               8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < img.height; ++y)
    png_write_row(png, &img.rgba[static_cast<size_t>(y) * img.width * 4]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Writing to path.part and renaming means the target is replaced only after every byte has been
  // written.
  const std::string temp = path + ".part";
  {
    // The inner scope closes the stream before the rename.
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path);
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0)
    throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + path);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace art
