/*
 * Builds test inputs on the spot: sine tones as interleaved 16-bit PCM, WAVE files with a fixed
 * 44-byte header, and Ogg Vorbis files encoded with libvorbisenc from those samples. It also
 * provides per-instance temporary folders to write files into, and a zero-crossing counter used to
 * check pitch. The WAVE and Ogg builders both expect interleaved samples like those sineTone
 * returns.
 */
#include "tests/media/sound/sound_test_files.h"

#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <atomic>
#include <cmath>
#include <fstream>

std::vector<int16_t> sineTone(int channels, int rate, double frequency, int frames, int amplitude) {
  std::vector<int16_t> samples;
  samples.reserve(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    // The phase advances 2π × frequency / rate per frame; for example, 441 Hz at 44100 Hz
    // completes one period every 100 frames.
    const double value = amplitude * std::sin(2.0 * M_PI * frequency * i / rate);
    for (int c = 0; c < channels; ++c) samples.push_back(static_cast<int16_t>(std::lround(value)));
  }
  return samples;
}

namespace {
// Writes the value in little-endian order, low byte first, as RIFF requires.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void putU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void putTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}
}  // namespace

std::vector<uint8_t> waveFile(int channels, int rate, const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out;
  out.reserve(44 + samples.size() * 2);
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  putTag(out, "RIFF");
  // The RIFF size counts everything after its first 8 bytes: 36 header bytes plus the data.
  putU32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  putU32(out, 16);
  // Format tag 1 is uncompressed PCM.
  putU16(out, 1);
  putU16(out, static_cast<uint16_t>(channels));
  putU32(out, static_cast<uint32_t>(rate));
  // The byte rate is rate × channels × 2; for example, 44100 × 2 × 2 = 176400.
  putU32(out, static_cast<uint32_t>(rate * channels * 2));
  // The block align is the number of bytes per frame.
  putU16(out, static_cast<uint16_t>(channels * 2));
  putU16(out, 16);
  putTag(out, "data");
  putU32(out, dataBytes);
  for (int16_t s : samples) putU16(out, static_cast<uint16_t>(s));
  return out;
}

std::vector<uint8_t> oggVorbisFile(int channels, int rate, const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out;
  auto appendPage = [&](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  vorbis_info info;
  vorbis_info_init(&info);
  // Variable bit rate at quality 0.5; if setup fails, the function returns an empty vector.
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.5f) != 0) return {};
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 20240601);  // a fixed serial: the same input gives the same file

  ogg_packet identification, commentHeader, codebooks;
  // Flushing right after the three header packets puts them on pages of their own, ahead of any
  // audio.
  vorbis_analysis_headerout(&dsp, &comment, &identification, &commentHeader, &codebooks);
  ogg_stream_packetin(&stream, &identification);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) appendPage(page);

  // Frames are whole frames only; any leftover partial frame is not encoded.
  const size_t frames = samples.size() / channels;
  size_t fed = 0;
  bool finished = false;
  while (!finished) {
    // Feeds at most 1024 frames at a time, then a chunk of 0 once every frame has been fed.
    const size_t chunk = std::min<size_t>(1024, frames - fed);
    if (chunk == 0) {
      // Writing 0 frames tells the encoder that the input has ended, so it emits the rest and
      // marks the final page as end of stream.
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
      for (size_t i = 0; i < chunk; ++i) {
        for (int c = 0; c < channels; ++c) {
          // Scales each sample into -1..1 and splits the interleaved frames into one buffer per
          // channel.
          buffer[c][i] = samples[(fed + i) * channels + c] / 32768.0f;
        }
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
      fed += chunk;
    }
    // Drains each ready block into packets and each packet into full pages before more input is
    // fed.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          appendPage(page);
          if (ogg_page_eos(&page)) finished = true;
        }
      }
    }
    // The loop stops after the end-of-input call even if the end-of-stream page is still queued;
    // the flush below writes it out.
    if (chunk == 0) finished = true;
  }
  while (ogg_stream_flush(&stream, &page) != 0) appendPage(page);
  // Frees the state in reverse order of setup.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

SoundTempFolder::SoundTempFolder() {
  // The process id plus a shared counter give each folder a distinct name, both within one process
  // and across parallel test processes.
  static std::atomic<int> serial{0};
  path = std::filesystem::temp_directory_path() /
         ("tx_sound_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
  std::filesystem::create_directories(path);
}

SoundTempFolder::~SoundTempFolder() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing in the destructor.
  std::filesystem::remove_all(path, ignored);
}

std::string SoundTempFolder::write(const std::string& name,
                                   const std::vector<uint8_t>& bytes) const {
  const std::string file = (path / name).string();
  // trunc replaces an earlier file of the same name, such as a reused level.wav.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return file;
}

int zeroCrossings(const std::vector<int16_t>& stereo, int channel) {
  // Counted between clear highs and lows, so that faint noise around zero adds nothing.
  constexpr int kThreshold = 1000;
  int crossings = 0;
  int lastSign = 0;
  // The samples are interleaved stereo: start at the channel's index and step by 2.
  for (size_t i = channel; i < stereo.size(); i += 2) {
    // Values within ±1000 count as no sign and are skipped, so lastSign carries across them. For
    // example, 2000, 500, -1500 counts as one crossing.
    const int sign = stereo[i] > kThreshold ? 1 : (stereo[i] < -kThreshold ? -1 : 0);
    if (sign == 0) continue;
    if (lastSign != 0 && sign != lastSign) ++crossings;
    lastSign = sign;
  }
  return crossings;
}
