#pragma once

#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>

#include "media/sound/pcm_data.h"

// An Ogg Vorbis decoder over bytes held in memory, read through the decoder's read, seek, tell
// and close callbacks. The bytes are not copied: they must outlive the decoder.
class OggMemoryDecoder {
 public:
  OggMemoryDecoder() = default;
  ~OggMemoryDecoder();
  OggMemoryDecoder(const OggMemoryDecoder&) = delete;
  OggMemoryDecoder& operator=(const OggMemoryDecoder&) = delete;

  // Opens the stream; false when the bytes hold no readable Vorbis header, or a channel count
  // other than 1 or 2, or an unusable rate.
  bool open(const uint8_t* data, size_t size);
  void close();
  bool isOpen() const { return opened; }

  int channels() const { return channelCount; }
  int rate() const { return sampleRate; }

  // Decodes up to `bytes` bytes of 16-bit signed little-endian PCM. Returns the bytes produced,
  // 0 at the end of the stream, or a negative decoder error. Data of a later chained section
  // whose channel count or rate differs is treated as the end.
  long read(char* buffer, int bytes);

  // Back to the first sample; false when the decoder cannot seek.
  bool rewind();

 private:
  static size_t readCallback(void* destination, size_t size, size_t count, void* source);
  static int seekCallback(void* source, ogg_int64_t offset, int whence);
  static long tellCallback(void* source);
  static int closeCallback(void* source);

  OggVorbis_File file{};
  bool opened = false;
  const uint8_t* bytes = nullptr;
  size_t length = 0;
  size_t position = 0;
  int channelCount = 0;
  int sampleRate = 0;
};

// Decodes a whole Ogg Vorbis file held in memory. Fails on an unreadable stream, a decoder error
// other than a recoverable hole, or more than kMaxDecodedBytes of sound.
bool decodeOggVorbis(const uint8_t* data, size_t size, PcmData& out);
