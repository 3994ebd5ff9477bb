/*
 * Checks the volume and pan tables, the attenuation-to-gain conversion, the WAVE parser and the
 * Ogg Vorbis decoders. Every input file is built in memory by the shared test helpers, so each
 * case can change chosen bytes of a known-good file. The WAVE cases rely on the fixed 44-byte
 * header that waveFile writes. The Ogg cases compare decoded output with the sine tone that was
 * encoded, allowing for lossy error.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "media/sound/ogg_decoder.h"
#include "media/sound/sound_tables.h"
#include "media/sound/wave_parser.h"
#include "tests/media/sound/sound_test_files.h"

namespace {

// The volume table has 101 entries, from -10000 at index 0 up to 0 at index 100.
TEST(SoundTablesTest, VolumeAndPanTables) {
  const auto v = buildVolumeTable();
  EXPECT_EQ(v[0], -10000);
  EXPECT_EQ(v[1], -5523);
  EXPECT_EQ(v[50], -831);
  EXPECT_EQ(v[99], -12);
  EXPECT_EQ(v[100], 0);
  // Each step must raise the level strictly, so no two volumes map to the same attenuation.
  for (int i = 1; i <= 100; ++i) EXPECT_LT(v[i - 1], v[i]) << i;

  // The pan table has 201 entries with the centre at index 100, which attenuates by 0.
  const auto p = buildPanTable();
  EXPECT_EQ(p[0], -10000);
  EXPECT_EQ(p[100], 0);
  EXPECT_EQ(p[200], 10000);
  EXPECT_EQ(p[50], -1505);
  EXPECT_EQ(p[150], 1505);
  // The table is antisymmetric about the centre: for example p[150] = 1505 = -p[50].
  for (int i = 1; i < 100; ++i) EXPECT_EQ(p[200 - i], -p[i]) << i;
}

TEST(SoundTablesTest, GainOfAttenuation) {
  // -10000 and anything below it give exact silence, not the tiny gain the formula would give.
  EXPECT_EQ(gainOfAttenuation(-10000), 0.0f);
  EXPECT_EQ(gainOfAttenuation(-20000), 0.0f);
  EXPECT_EQ(gainOfAttenuation(0), 1.0f);
  EXPECT_NEAR(gainOfAttenuation(-600), 0.5012f, 1e-4);  // -6 dB
  // The gain is 10^(attenuation/2000), so -2000 gives 10^-1 = 0.1.
  EXPECT_NEAR(gainOfAttenuation(-2000), 0.1f, 1e-6);
}

TEST(WaveParserTest, ReadsFormatAndData) {
  // Six samples over two channels make three frames; the extremes check that 16-bit signs survive
  // parsing.
  const std::vector<int16_t> samples = {1, -2, 300, -32768, 32767, 0};
  PcmData pcm;
  ASSERT_TRUE(
      parseWave(waveFile(2, 22050, samples).data(), waveFile(2, 22050, samples).size(), pcm));
  EXPECT_EQ(pcm.channels, 2);
  EXPECT_EQ(pcm.rate, 22050);
  EXPECT_EQ(pcm.samples, samples);
  EXPECT_EQ(pcm.frameCount(), 3u);

  // Chunks before the format and the data are skipped over.
  std::vector<uint8_t> file = waveFile(1, 8000, samples);
  // A LIST chunk of 12 bytes: its tag, a little-endian size of 4, then 4 bytes of payload.
  const std::vector<uint8_t> extra = {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'a', 'b', 'c', 'd'};
  // Offset 12 is just after "RIFF", its size and "WAVE", so the unknown chunk comes before "fmt ".
  // The RIFF size is left unchanged and the file must still parse.
  file.insert(file.begin() + 12, extra.begin(), extra.end());
  ASSERT_TRUE(parseWave(file.data(), file.size(), pcm));
  EXPECT_EQ(pcm.channels, 1);
  EXPECT_EQ(pcm.samples, samples);
}

TEST(WaveParserTest, RefusesOrCutsBadFiles) {
  const std::vector<int16_t> samples = {10, 20, 30, 40};
  const std::vector<uint8_t> good = waveFile(2, 44100, samples);
  // Returns a copy of the good file with the given bytes overwritten at the offset.
  auto changed = [&](size_t offset, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> file = good;
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
    return file;
  };
  // The offsets follow the header waveFile writes: 0 RIFF, 8 WAVE, 12 "fmt ", 16 format size, 20
  // format tag, 22 channels, 24 rate, 34 bits per sample, 36 "data", 40 data size.
  const struct {
    const char* what;
    std::vector<uint8_t> file;
  } refused[] = {
      {"no data chunk", changed(36, {'d', 'a', 't', 'x'})},
      {"no format chunk", changed(12, {'f', 'm', 't', 'x'})},
      {"not RIFF", changed(0, {'R', 'I', 'F', 'X'})},
      {"not WAVE", changed(8, {'W', 'A', 'V', 'X'})},
      {"compressed format", changed(20, {2, 0})},
      {"8-bit samples", changed(34, {8, 0})},
      {"six channels", changed(22, {6, 0})},
      {"rate 0", changed(24, {0, 0, 0, 0})},
      {"short format chunk", changed(16, {8, 0, 0, 0})},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
      {"empty", {}},
  };
  for (const auto& c : refused) {
    PcmData pcm;
    EXPECT_FALSE(parseWave(c.file.data(), c.file.size(), pcm)) << c.what;
  }

  // A data size beyond the end of the file keeps only whole frames that are present.
  std::vector<uint8_t> cut = changed(40, {0xFF, 0xFF, 0xFF, 0x7F});
  // The data claims 0x7FFFFFFF bytes but only 5 of its 8 remain. At 4 bytes per stereo frame that
  // leaves one whole frame, {10, 20}.
  cut.resize(cut.size() - 3);
  PcmData pcm;
  ASSERT_TRUE(parseWave(cut.data(), cut.size(), pcm));
  EXPECT_EQ(pcm.samples, (std::vector<int16_t>{10, 20}));
}

TEST(OggDecoderTest, DecodesWholeFile) {
  for (const int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    // One second of 441 Hz at 22050 Hz with amplitude 10000.
    const auto tone = sineTone(channels, 22050, 441.0, 22050, 10000);
    const auto file = oggVorbisFile(channels, 22050, tone);
    PcmData pcm;
    ASSERT_TRUE(decodeOggVorbis(file.data(), file.size(), pcm));
    EXPECT_EQ(pcm.channels, channels);
    EXPECT_EQ(pcm.rate, 22050);
    // The decoded length must match the encoded length exactly, with no padding frames added or
    // lost.
    ASSERT_EQ(pcm.samples.size(), tone.size());
    // Lossy, but close to the tone everywhere.
    long worst = 0;
    for (size_t i = 0; i < tone.size(); ++i) {
      worst = std::max(worst, std::labs(long{pcm.samples[i]} - tone[i]));
    }
    // The worst error must stay below 15% of the 10000 amplitude.
    EXPECT_LT(worst, 1500);
  }
}

TEST(OggDecoderTest, RefusesDamagedFiles) {
  const auto file = oggVorbisFile(2, 44100, sineTone(2, 44100, 441.0, 8000, 8000));
  std::vector<uint8_t> garbledHeader = file;
  // XOR with 0x5A changes every byte from 30 to 59, near the start of the file where the headers
  // are.
  for (size_t i = 30; i < 60; ++i) garbledHeader[i] ^= 0x5A;
  const std::vector<uint8_t> wave = waveFile(1, 8000, {1, 2, 3});
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } refused[] = {
      {"empty", {}},
      {"WAVE file", wave},
      {"garbled header", garbledHeader},
      {"cut inside the headers", std::vector<uint8_t>(file.begin(), file.begin() + 100)},
  };
  for (const auto& c : refused) {
    PcmData pcm;
    // Both the whole-file decoder and the memory decoder must refuse each damaged input.
    EXPECT_FALSE(decodeOggVorbis(c.bytes.data(), c.bytes.size(), pcm)) << c.what;
    OggMemoryDecoder decoder;
    EXPECT_FALSE(decoder.open(c.bytes.data(), c.bytes.size())) << c.what;
  }
  // Cut in the middle of the sound: what is there decodes.
  const std::vector<uint8_t> half(file.begin(), file.begin() + file.size() / 2);
  PcmData pcm;
  // Either a refusal or a shorter decode passes; an accepted decode must hold fewer than the 8000
  // frames encoded.
  if (decodeOggVorbis(half.data(), half.size(), pcm)) {
    EXPECT_LT(pcm.frameCount(), 8000u);
  }
}

TEST(OggDecoderTest, MemoryDecoderRewindsToTheFirstSample) {
  // 20000 stereo frames decode to 20000 × 4 = 80000 bytes of 16-bit output.
  const auto tone = sineTone(2, 44100, 300.0, 20000, 9000);
  const auto file = oggVorbisFile(2, 44100, tone);
  OggMemoryDecoder decoder;
  ASSERT_TRUE(decoder.open(file.data(), file.size()));
  // Reads return at most one decoded block each.
  auto readFully = [&](std::vector<char>& buffer) {
    size_t filled = 0;
    long got = 1;
    // Stops when the buffer is full, at the end of the stream (0) or on an error (negative).
    while (filled < buffer.size() && got > 0) {
      got = decoder.read(buffer.data() + filled, static_cast<int>(buffer.size() - filled));
      if (got > 0) filled += static_cast<size_t>(got);
    }
    return filled;
  };
  std::vector<char> first(16384), again(16384), rest(1 << 20);
  ASSERT_EQ(readFully(first), first.size());
  // After the first 16384 bytes, the rest holds 80000 - 16384 = 63616 bytes.
  EXPECT_EQ(readFully(rest), 20000u * 4 - first.size());
  // Once everything is read, a further read returns 0 rather than an error.
  EXPECT_EQ(decoder.read(rest.data(), 4096), 0);
  ASSERT_TRUE(decoder.rewind());
  ASSERT_EQ(readFully(again), again.size());
  // After rewind the first 16384 bytes come out byte for byte the same as before.
  EXPECT_EQ(first, again);
  // Reads ask for whole frames only.
  EXPECT_EQ(decoder.read(again.data(), 3), 0);
}

}  // namespace
