#include "media/sound/sound.h"

#include <pthread.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "media/sound/mixer.h"
#include "media/sound/sound_device.h"
#include "media/sound/wave_parser.h"
#include "media/tools/system_dialogs.h"

namespace {

constexpr size_t kRingBytes = 65536;
constexpr size_t kQuarterBytes = 16384;
constexpr auto kNotificationWait = std::chrono::milliseconds(50);

int liveSounds = 0;
Sound::MessageReporter messageReporter = showMessageBox;

Mixer* deviceMixer() {
  SoundDevice* device = SoundDevice::get();
  return device == nullptr ? nullptr : &device->getMixer();
}

bool readWholeFile(const char* path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

void Sound::setMessageReporterForTesting(MessageReporter reporter) {
  messageReporter = reporter != nullptr ? reporter : showMessageBox;
}

Sound::Sound() {
  // A failed open is not counted, so the next Sound tries again.
  if (liveSounds == 0) {
    if (SoundDevice::open()) counted = true;
  } else {
    counted = true;
  }
  if (counted) ++liveSounds;
}

Sound::~Sound() {
  release();
  if (counted && --liveSounds == 0) SoundDevice::close();
}

// Stops the worker and gives back the voices, the decoder and the data of either kind.
void Sound::release() {
  stopThread();
  Mixer* mixer = deviceMixer();
  for (MixerVoice*& voice : voices) {
    if (mixer != nullptr) mixer->destroyVoice(voice);
    voice = nullptr;
  }
  decoder.close();
  streamData.clear();
  streamData.shrink_to_fit();
  pcm.reset();
  voiceCount = 1;
  nextVoice = 0;
  ended = false;
}

bool Sound::isVoicePlaying(int voice) const {
  Mixer* mixer = deviceMixer();
  if (mixer == nullptr || voice < 0 || voice >= 9) return false;
  return mixer->isPlaying(voices[voice]);
}

bool Sound::makeSampleVoices(int sourceChannels, int sourceRate, std::vector<int16_t>&& samples) {
  Mixer* mixer = deviceMixer();
  // Every copy plays the same PCM, so they share one read-only block.
  pcm = std::make_shared<const std::vector<int16_t>>(std::move(samples));
  channels = sourceChannels;
  rate = sourceRate;
  for (int i = 0; i < voiceCount; ++i) {
    voices[i] = mixer->createVoice(channels, rate, pcm);
    if (voices[i] == nullptr) return false;
  }
  return true;
}

bool Sound::loadSample(const char* path, int newVolume, bool newLoop, int voiceWish) {
  isStream = false;
  release();
  if (deviceMixer() == nullptr || path == nullptr) return false;
  loop = newLoop;
  volume = std::clamp(newVolume, 0, 100);
  voiceCount = static_cast<int16_t>(std::clamp(voiceWish, 1, 9));

  std::vector<uint8_t> bytes;
  PcmData decoded;
  const bool ok =
      readWholeFile(path, bytes) &&
      (std::strstr(path, ".ogg") != nullptr ? decodeOggVorbis(bytes.data(), bytes.size(), decoded)
                                            : parseWave(bytes.data(), bytes.size(), decoded));
  if (!ok || !makeSampleVoices(decoded.channels, decoded.rate, std::move(decoded.samples))) {
    release();
    return false;
  }
  setPan(0);
  return true;
}

void Sound::playSample() {
  Mixer* mixer = deviceMixer();
  if (mixer == nullptr || isStream || voices[0] == nullptr) return;
  nextVoice = (nextVoice + 1) % voiceCount;
  mixer->setPosition(voices[nextVoice], 0);
  setVolume(volume);
  mixer->play(voices[nextVoice], loop);
}

void Sound::stopSample() {
  Mixer* mixer = deviceMixer();
  if (mixer == nullptr) return;
  for (MixerVoice* voice : voices) mixer->stop(voice);
}

void Sound::applyVolume() {
  SoundDevice* device = SoundDevice::get();
  if (device == nullptr) return;
  const int master =
      isStream ? device->streamMasterVolume.load() : device->sampleMasterVolume.load();
  const int index = std::clamp(volume.load() * master / 100, 0, 99);
  const int attenuation = device->volumeAttenuation(index);
  const int panAttenuation = device->panAttenuation(pan + 100);
  for (MixerVoice* voice : voices) {
    if (voice != nullptr) device->getMixer().setAttenuation(voice, attenuation, panAttenuation);
  }
}

int Sound::setVolume(int newVolume) {
  volume = std::clamp(newVolume, 0, 100);
  applyVolume();
  return volume;
}

void Sound::setPan(int newPan) {
  pan = (newPan < -100 || newPan > 100) ? 100 : newPan;
  applyVolume();
}

bool Sound::loadStreamFromMemory(const void* data, int size) {
  isStream = true;
  release();
  if (deviceMixer() == nullptr || data == nullptr || size <= 0) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  streamData.assign(bytes, bytes + size);
  return openStream(streamData.data(), streamData.size());
}

bool Sound::loadStreamFromLastingMemory(const void* data, int size) {
  isStream = true;
  release();
  if (deviceMixer() == nullptr || data == nullptr || size <= 0) return false;
  return openStream(static_cast<const uint8_t*>(data), static_cast<size_t>(size));
}

bool Sound::openStream(const uint8_t* bytes, size_t size) {
  Mixer* mixer = deviceMixer();
  if (!decoder.open(bytes, size)) {
    messageReporter("error", "error could not detect ogg file");
    release();
    return false;
  }
  channels = decoder.channels();
  rate = decoder.rate();
  voices[0] = mixer->createRingVoice(channels, rate, kRingBytes, &events);
  if (voices[0] == nullptr) {
    release();
    return false;
  }
  decoder.rewind();
  mixer->setPosition(voices[0], 0);
  setPan(0);
  return true;
}

void Sound::playStream(bool newLoop) {
  Mixer* mixer = deviceMixer();
  if (mixer == nullptr || !isStream || voices[0] == nullptr) return;
  stopThread();
  decoder.rewind();
  mixer->stop(voices[0]);
  // A restart while playing would otherwise first play what the last run left in the ring.
  mixer->writeRing(voices[0], 0, nullptr, kRingBytes);
  mixer->setPosition(voices[0], 0);
  // The worker reads these from its first pass on, so they are set before it starts.
  loop = newLoop;
  ended = false;
  stopRequested = false;
  drainCountdown = -1;
  events.clear();
  thread = std::thread(&Sound::streamWorker, this);
  while (!threadStarted) std::this_thread::yield();
  mixer->play(voices[0], true);  // the ring always loops; the worker handles the music's end
  setVolume(volume);
}

void Sound::stopStreamLocked() {
  Mixer* mixer = deviceMixer();
  if (mixer == nullptr || voices[0] == nullptr) return;
  mixer->stop(voices[0]);
  mixer->writeRing(voices[0], 0, nullptr, kRingBytes);
  decoder.rewind();
  mixer->setPosition(voices[0], 0);
}

void Sound::stopStream() {
  if (!isStream) return;
  std::lock_guard<std::mutex> lock(decoderMutex);
  stopStreamLocked();
}

// Ends the worker and waits until it has really ended, so that it never touches this object
// after a reload or destruction.
void Sound::stopThread() {
  if (!thread.joinable()) return;
  stopRequested = true;
  threadStarted = false;
  if (Mixer* mixer = deviceMixer()) mixer->stop(voices[0]);
  events.wake();
  thread.join();
  events.clear();
}

void Sound::streamWorker() {
  pthread_setname_np(pthread_self(), "tx-stream");  // seen in profilers and /proc
  SoundDevice* device = SoundDevice::get();
  threadStarted = true;
  for (unsigned& stamp : fillStamp) stamp = 0;
  unsigned counter = 1;
  int appliedMaster = device->streamMasterVolume.load();
  while (!stopRequested) {
    if (device->streamMasterVolume.load() != appliedMaster) {
      appliedMaster = device->streamMasterVolume.load();
      applyVolume();
    }
    for (int i = 0; i < 4 && !stopRequested; ++i) {
      if (!events.wait(i, kNotificationWait)) continue;
      // A stream played once stops one quarter after the one that holds its end has played, so
      // that the rate converter has handed on its last sound too.
      if (drainCountdown > 0 && --drainCountdown == 0) {
        std::lock_guard<std::mutex> lock(decoderMutex);
        stopStreamLocked();
        drainCountdown = -1;
        ended = true;
        events.finished();
        continue;
      }
      // The play position has entered quarter i: refill the quarters behind it, oldest first.
      // At the start this fills the three quarters after quarter 0.
      for (int step = 1; step <= 3; ++step) {
        const int q = (i + step) % 4;
        if (fillStamp[q] <= fillStamp[i]) {
          if (refillQuarter(q)) drainCountdown = step + 2;
          fillStamp[q] = counter++;
        }
      }
      events.finished();
    }
    std::this_thread::yield();
  }
}

// Decodes the next 16 KB of music into quarter q of the ring. At the end of the music it rewinds
// and goes on filling when looping, so the loop has no gap; otherwise the rest stays silent, the
// quarters after it are filled with silence, and true reports that the end was reached.
bool Sound::refillQuarter(int quarter) {
  std::vector<char> bytes(kQuarterBytes, 0);
  bool endReached = false;
  std::lock_guard<std::mutex> lock(decoderMutex);
  if (drainCountdown < 0) {
    size_t filled = 0;
    bool rewoundWithoutData = false;
    int holes = 0;
    while (filled < kQuarterBytes) {
      const long got =
          decoder.read(bytes.data() + filled, static_cast<int>(kQuarterBytes - filled));
      if (got > 0) {
        filled += static_cast<size_t>(got);
        rewoundWithoutData = false;
        continue;
      }
      if (got == 0) {
        if (!loop) {
          endReached = true;
          break;
        }
        // An empty stream would rewind for ever: one rewind without data ends the fill.
        if (rewoundWithoutData || !decoder.rewind()) break;
        rewoundWithoutData = true;
        continue;
      }
      if (got == OV_HOLE && ++holes < 100) continue;
      // Damaged data: this quarter stays silent.
      std::fill(bytes.begin(), bytes.end(), 0);
      break;
    }
  }
  if (Mixer* mixer = deviceMixer()) {
    mixer->writeRing(voices[0], static_cast<size_t>(quarter) * kQuarterBytes, bytes.data(),
                     kQuarterBytes);
  }
  return endReached;
}
