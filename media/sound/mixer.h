#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QuarterEvents;

// One output buffer of the mixer: 16-bit PCM in its source's channel count and rate, a play
// position, looping, and the attenuations of its volume and pan. A ring buffer also has
// position notifications at the starts of its four quarters. Voices are made and destroyed by
// the mixer; every change goes through it under its lock.
class MixerVoice;

// Mixes the playing voices into signed 16-bit stereo at the output rate. render() is called by
// the audio device's thread (or directly by a test); everything else by the owners of the
// voices. One mutex guards the voices: it is held for a render and for each change, never for
// decoding.
class Mixer {
 public:
  explicit Mixer(int outputRate);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int getOutputRate() const { return outputRate; }

  // A voice over PCM shared with other voices (the copies of a sample), or null when the
  // format cannot be converted to the output.
  MixerVoice* createVoice(int channels, int rate, std::shared_ptr<const std::vector<int16_t>> pcm);
  // A ring voice of `bytes` zero bytes whose quarters notify `events` when the play position
  // enters them.
  MixerVoice* createRingVoice(int channels, int rate, size_t bytes, QuarterEvents* events);
  void destroyVoice(MixerVoice* voice);

  // Starts from the current position; play position 0 first restarts from the beginning.
  void play(MixerVoice* voice, bool looping);
  void stop(MixerVoice* voice);
  void setPosition(MixerVoice* voice, size_t frame);
  bool isPlaying(MixerVoice* voice);
  // Attenuations in hundredths of a decibel for the volume and for the pan (see sound_tables.h).
  void setAttenuation(MixerVoice* voice, int volume, int pan);
  // Copies bytes into a ring voice at a byte offset; a zero-length `data` (null) zero-fills.
  void writeRing(MixerVoice* voice, size_t offset, const void* data, size_t bytes);

  // Mixes `frames` stereo frames into `out` (2 × frames samples), then hands them to the
  // observer, if any.
  void render(int16_t* out, int frames);

  // Called after every render with what was mixed, on the rendering thread. Set it while
  // nothing renders (before the device starts, or in a test).
  void setObserver(std::function<void(const int16_t*, int)> observer);

 private:
  void mixVoice(MixerVoice& voice, int frames);
  size_t pullSource(MixerVoice& voice, int16_t* destination, size_t frames);

  const int outputRate;
  std::mutex mutex;
  std::vector<std::unique_ptr<MixerVoice>> voices;
  std::vector<float> accumulator;
  std::vector<int16_t> sourceScratch;
  std::vector<int16_t> convertedScratch;
  std::function<void(const int16_t*, int)> observer;
};
