#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "media/sound/ogg_decoder.h"
#include "media/sound/quarter_events.h"

class MixerVoice;

// A sound effect or a music stream on the shared SoundDevice.
//
// A sample is decoded whole at load time (Ogg Vorbis or RIFF WAVE) and played from up to nine
// copies in turn, so that it can overlap itself. A stream keeps an Ogg Vorbis file compressed in
// memory and a worker thread of its own decodes it into a 64 KB ring in 16 KB quarters, one
// quarter behind the play position, rewinding at the end when looping.
//
// The first Sound opens the device and the last one closes it. Without a device every
// operation does nothing and loads fail. All calls come from the main thread.
class Sound {
 public:
  Sound();
  virtual ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // Loads an effect: a path containing ".ogg" is decoded as Ogg Vorbis, anything else is read
  // as a RIFF WAVE file. `voices` is clamped to 1..9 copies.
  virtual bool loadSample(const char* path, int volume, bool loop, int voices);
  // Plays the next copy from its start (looping when loaded with loop).
  virtual void playSample();
  virtual void stopSample();
  // Stores the volume clamped to 0..100 and applies it to every copy; returns the stored value.
  virtual int setVolume(int volume);
  // -100 (left) .. 100 (right); anything outside is taken as 100.
  virtual void setPan(int pan);
  // Copies an Ogg Vorbis file into the object as a stream. A file without a readable Vorbis
  // header shows the message "error could not detect ogg file" and fails.
  virtual bool loadStreamFromMemory(const void* data, int size);
  // As loadStreamFromMemory, but the stream reads the bytes where they lie instead of a copy:
  // they must stay unchanged and alive until the stream is released, loaded again or deleted.
  bool loadStreamFromLastingMemory(const void* data, int size);
  // (Re)starts a loaded stream from its beginning.
  virtual void playStream(bool loop);
  // Stops a stream and rewinds it; its worker stays, idle, until the next play or release.
  virtual void stopStream();

  int getVolume() const { return volume.load(); }
  int getVoiceCount() const { return voiceCount; }
  int getNextVoice() const { return nextVoice; }
  bool isStreamObject() const { return isStream; }
  bool isVoicePlaying(int voice) const;
  // A stream played without looping that has stopped by itself at its end.
  bool hasStreamEnded() const { return ended.load(); }
  // The stream's worker has handled every position notification raised so far. Tests and
  // benchmarks that drive the mixer themselves wait for this before mixing on.
  bool isStreamWorkerIdle() { return events.idle(); }

  // Tests replace the message box (which would wait for a click) with their own reporter.
  using MessageReporter = void (*)(const char* caption, const char* text);
  static void setMessageReporterForTesting(MessageReporter reporter);

 private:
  // Opens the stream over `bytes` (streamData itself or the caller's lasting bytes).
  bool openStream(const uint8_t* bytes, size_t size);
  void release();
  void stopThread();
  void applyVolume();
  void streamWorker();
  bool refillQuarter(int quarter);
  void stopStreamLocked();
  bool makeSampleVoices(int channels, int rate, std::vector<int16_t>&& samples);

  int16_t voiceCount = 1;
  std::atomic<int> volume{80};
  bool loop = false;
  bool isStream = false;
  int nextVoice = 0;
  int channels = 0;
  int rate = 0;
  OggMemoryDecoder decoder;
  std::vector<uint8_t> streamData;
  std::shared_ptr<const std::vector<int16_t>> pcm;
  std::array<MixerVoice*, 9> voices{};
  std::atomic<int> pan{0};
  QuarterEvents events;
  std::thread thread;
  std::atomic<bool> stopRequested{false};
  std::atomic<bool> ended{false};
  std::atomic<bool> threadStarted{false};
  unsigned fillStamp[4] = {};
  // Worker only: for a stream played once whose end has been decoded, the notifications still
  // to come before it stops (its last sound has then left the mixer); -1 while not ending.
  int drainCountdown = -1;
  // Held by the worker while it decodes and writes a quarter, and by stopStream, so that the
  // decoder and the ring are never used by both threads at once.
  std::mutex decoderMutex;
  bool counted = false;  // this object is counted among the live sounds
};
