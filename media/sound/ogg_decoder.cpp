/*
 * Decodes Ogg Vorbis held in memory. The four static callbacks let the vorbisfile library read,
 * seek and tell over the caller's bytes through the decoder's own position. open checks the
 * stream's format, read hands out whole 16-bit frames, and decodeOggVorbis drains one decoder into
 * a PcmData. open must succeed before read or rewind do anything.
 */
#include "media/sound/ogg_decoder.h"

#include <cstdio>
#include <cstring>

OggMemoryDecoder::~OggMemoryDecoder() {
  close();
}

size_t OggMemoryDecoder::readCallback(void* destination, size_t size, size_t count, void* source) {
  auto* self = static_cast<OggMemoryDecoder*>(source);
  if (size == 0 || count == 0) return 0;
  const size_t left = self->length - self->position;
  size_t items = count;
  // Only whole items are copied: with 10 bytes left and size 4, items is capped at 2, so 8 bytes
  // are copied; at the end of the bytes it returns 0.
  if (items > left / size) items = left / size;
  const size_t bytes = items * size;
  if (bytes > 0) std::memcpy(destination, self->bytes + self->position, bytes);
  self->position += bytes;
  return bytes / size;
}

int OggMemoryDecoder::seekCallback(void* source, ogg_int64_t offset, int whence) {
  auto* self = static_cast<OggMemoryDecoder*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) {
    base = static_cast<ogg_int64_t>(self->position);
  } else if (whence == SEEK_END) {
    base = static_cast<ogg_int64_t>(self->length);
  } else if (whence != SEEK_SET) {
    return -1;
  }
  const ogg_int64_t target = base + offset;
  // The target may equal length (the end) but not pass it; a refused seek leaves the position
  // unchanged.
  if (target < 0 || target > static_cast<ogg_int64_t>(self->length)) return -1;
  self->position = static_cast<size_t>(target);
  return 0;
}

long OggMemoryDecoder::tellCallback(void* source) {
  return static_cast<long>(static_cast<OggMemoryDecoder*>(source)->position);
}

// The bytes belong to the caller; there is nothing to release.
int OggMemoryDecoder::closeCallback(void*) {
  return 0;
}

bool OggMemoryDecoder::open(const uint8_t* data, size_t size) {
  close();
  bytes = data;
  // Null data is taken as empty, so the read callback never copies from it.
  length = data == nullptr ? 0 : size;
  position = 0;
  const ov_callbacks callbacks = {readCallback, seekCallback, closeCallback, tellCallback};
  if (ov_open_callbacks(this, &file, nullptr, 0, callbacks) != 0) return false;
  // Set before the format check so that the close() on the failure path calls ov_clear.
  opened = true;
  const vorbis_info* info = ov_info(&file, -1);
  if (info == nullptr || info->channels < 1 || info->channels > 2 || info->rate < 1 ||
      info->rate > kMaxSourceRate) {
    close();
    return false;
  }
  channelCount = info->channels;
  sampleRate = static_cast<int>(info->rate);
  return true;
}

void OggMemoryDecoder::close() {
  if (opened) ov_clear(&file);
  opened = false;
  channelCount = 0;
  sampleRate = 0;
}

long OggMemoryDecoder::read(char* buffer, int bytes) {
  if (!opened) return OV_EINVAL;
  // Whole frames only, so that the caller's buffer never holds half a frame.
  const int frameBytes = 2 * channelCount;
  // For stereo frameBytes is 4, so a request of 16383 bytes becomes 16380.
  bytes -= bytes % frameBytes;
  if (bytes <= 0) return 0;
  int section = 0;
  const long got = ov_read(&file, buffer, bytes, 0, 2, 1, &section);
  if (got > 0) {
    const vorbis_info* info = ov_info(&file, section);
    if (info == nullptr || info->channels != channelCount || info->rate != sampleRate) return 0;
  }
  return got;
}

bool OggMemoryDecoder::rewind() {
  return opened && ov_time_seek(&file, 0.0) == 0;
}

bool decodeOggVorbis(const uint8_t* data, size_t size, PcmData& out) {
  out = PcmData{};
  OggMemoryDecoder decoder;
  if (!decoder.open(data, size)) return false;
  std::vector<char> bytes;
  size_t used = 0;
  int holesInARow = 0;
  while (true) {
    // Grows in 64 KB steps whenever less than 16 KB is free, so each 16 KB read fits; once the
    // buffer has reached kMaxDecodedBytes, further growth fails the decode.
    if (bytes.size() - used < 16384) {
      if (bytes.size() >= kMaxDecodedBytes) return false;
      bytes.resize(bytes.size() + 65536);
    }
    const long got = decoder.read(bytes.data() + used, 16384);
    if (got == 0) break;
    // A gap in the data: decoding goes on after it, unless nothing but gaps follow.
    if (got == OV_HOLE && ++holesInARow < 1000) continue;
    if (got < 0) return false;
    holesInARow = 0;
    used += static_cast<size_t>(got);
  }
  out.channels = decoder.channels();
  out.rate = decoder.rate();
  // Two bytes per sample; a trailing odd byte is dropped.
  out.samples.resize(used / 2);
  if (!out.samples.empty()) std::memcpy(out.samples.data(), bytes.data(), out.samples.size() * 2);
  return true;
}
