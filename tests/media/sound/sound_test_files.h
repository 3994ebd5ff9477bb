#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Sound files made on the spot for the tests: sine tones as PCM, WAVE files and Ogg Vorbis
// files encoded with libvorbisenc.

// `frames` frames of a sine of `frequency` Hz, the same on every channel.
std::vector<int16_t> sineTone(int channels, int rate, double frequency, int frames, int amplitude);
std::vector<uint8_t> waveFile(int channels, int rate, const std::vector<int16_t>& samples);
std::vector<uint8_t> oggVorbisFile(int channels, int rate, const std::vector<int16_t>& samples);

class SoundTempFolder {
 public:
  SoundTempFolder();
  ~SoundTempFolder();
  // Writes the bytes to a file of this name in the folder and returns its path.
  std::string file(const std::string& name) const { return (path / name).string(); }
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const;

 private:
  std::filesystem::path path;
};

// Swings of one channel of interleaved stereo from clearly above zero to clearly below or back:
// twice the frequency times the seconds of a loud enough tone.
int zeroCrossings(const std::vector<int16_t>& stereo, int channel);
