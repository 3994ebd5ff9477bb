#pragma once

#include <array>
#include <atomic>
#include <memory>

#include "media/sound/mixer.h"

// The one audio output shared by every Sound: an SDL audio device (signed 16-bit stereo at
// 44100 Hz) fed by our mixer, the volume and pan tables, and the two master volumes. It is
// opened by the first Sound and closed by the last (see Sound). Main thread only, apart from
// the master volumes, which stream workers read.
class SoundDevice {
 public:
  // The open device, or null.
  static SoundDevice* get();
  // Opens the device; false (and no device) when the audio output cannot be opened.
  static bool open();
  static void close();

  // For tests: the next open() makes a device whose mixer renders only when render() is called,
  // with no audio output behind it.
  static void setManualOutputForTesting(bool manual);

  Mixer& getMixer() { return *mixer; }
  int getOutputRate() const { return outputRate; }
  int volumeAttenuation(int index) const { return volumeTable[index]; }
  int panAttenuation(int index) const { return panTable[index]; }

  // Master volumes 0..100 for samples and for streams; nothing in the game changes them.
  std::atomic<int> sampleMasterVolume{100};
  std::atomic<int> streamMasterVolume{100};

  ~SoundDevice();

 private:
  SoundDevice() = default;

  int outputRate = 44100;
  std::array<int, 101> volumeTable{};
  std::array<int, 201> panTable{};
  std::unique_ptr<Mixer> mixer;
  unsigned deviceId = 0;  // the SDL audio device, 0 when rendering manually
};
