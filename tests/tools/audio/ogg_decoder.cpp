/*
 * Decodes Ogg Vorbis held in memory by giving libvorbisfile read, seek and tell callbacks over a
 * byte vector, then collects float samples channel by channel. It also reads a whole file into
 * bytes for it.
 */
#include "tests/tools/audio/ogg_decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

struct MemoryReader {
  // Borrowed, so the vector must outlive the decoding.
  const std::vector<uint8_t>* bytes;
  size_t position;
};

size_t readMemory(void* destination, size_t size, size_t count, void* source) {
  auto* reader = static_cast<MemoryReader*>(source);
  size_t wanted = size * count;
  size_t left = reader->bytes->size() - reader->position;
  size_t n = std::min(wanted, left);
  if (n > 0) std::memcpy(destination, reader->bytes->data() + reader->position, n);
  reader->position += n;
  // Like fread, returns whole items. The position stops at the end, where later reads return 0.
  return size > 0 ? n / size : 0;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* reader = static_cast<MemoryReader*>(source);
  ogg_int64_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(reader->position)
                                          : static_cast<ogg_int64_t>(reader->bytes->size());
  ogg_int64_t target = base + offset;
  // An out-of-range target returns -1 and leaves the position unchanged.
  if (target < 0 || target > static_cast<ogg_int64_t>(reader->bytes->size())) return -1;
  reader->position = static_cast<size_t>(target);
  return 0;
}

long tellMemory(void* source) {
  return static_cast<long>(static_cast<MemoryReader*>(source)->position);
}

}  // namespace

DecodedAudio decodeOgg(const std::vector<uint8_t>& bytes) {
  DecodedAudio out;
  MemoryReader reader{&bytes, 0};
  // No close callback, because the reader lives on the stack and owns nothing.
  ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
  OggVorbis_File file;
  // On failure, returns the default result without ov_clear, since nothing was opened.
  if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) return out;
  vorbis_info* info = ov_info(&file, -1);
  out.channels = info->channels;
  out.rate = info->rate;
  out.samples.resize(out.channels);
  bool failed = false;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    // Gives up to 4096 frames per call, with pcm pointing at library-owned channel arrays. 0 means
    // the end and a negative value an error.
    long frames = ov_read_float(&file, &pcm, 4096, &section);
    if (frames == 0) break;
    if (frames < 0) {
      failed = true;
      break;
    }
    for (int c = 0; c < out.channels; ++c) {
      out.samples[c].insert(out.samples[c].end(), pcm[c], pcm[c] + frames);
    }
  }
  ov_clear(&file);
  // Samples decoded before an error are kept, but ok is false.
  out.ok = !failed;
  return out;
}

std::vector<uint8_t> readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
