/*
 * Mixes the playing voices into signed 16-bit stereo at the mixer's output rate. A voice plays
 * either shared PCM or a ring that its owner fills through writeRing. A voice whose channel count
 * or rate differs from stereo at the output rate goes through an SDL audio stream that converts
 * it. render holds the mutex for the whole mix: it zeroes a float accumulator, lets mixVoice add
 * each playing voice scaled by its gains, then rounds and clamps into the output and hands it to
 * the observer. The control calls take the same mutex, so none of them changes a voice mid-render.
 */
#include "media/sound/mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/sound/quarter_events.h"
#include "media/sound/sound_tables.h"

namespace {
// Source frames fed to a voice's converter in each pull.
constexpr size_t kPullFrames = 1024;
// Silence put behind the end of a sound before the converter is flushed (see mixVoice).
constexpr size_t kFlushPaddingFrames = 2048;
// The ring is split into quarters of this many bytes, so quarterFrames is 4096 for stereo and 8192
// for mono.
constexpr size_t kQuarterBytes = 16384;
}  // namespace

class MixerVoice {
 public:
  int channels = 2;
  int rate = 44100;
  std::shared_ptr<const std::vector<int16_t>> pcm;  // a sample's shared PCM
  std::vector<int16_t> ring;                        // a stream's ring, written by its worker
  QuarterEvents* events = nullptr;
  size_t quarterFrames = 0;
  // Reset to -1 by restartConversion, so the first pull after play or a seek signals the quarter
  // it starts in.
  int lastQuarter = -1;  // the quarter whose notification was raised last

  // Conversion to the output format when the source differs from it.
  SDL_AudioStream* converter = nullptr;
  bool converterFlushed = false;
  uint64_t framesIn = 0;   // source frames given to the converter since the start
  uint64_t framesOut = 0;  // output frames taken from it
  // Rounded framesIn * outputRate / rate; for example, 1000 frames at 22050 Hz into 44100 Hz make
  // 2000.
  uint64_t framesDue = 0;  // once flushed: the output frames that the source frames make

  size_t position = 0;  // in source frames
  bool playing = false;
  bool looping = false;
  float gainLeft = 1.0f;
  float gainRight = 1.0f;

  // Uses the shared PCM when there is some, otherwise the ring; frames() divides the sample count
  // by channels, so a stray odd sample in a stereo source is never played.
  const int16_t* samples() const { return pcm ? pcm->data() : ring.data(); }
  size_t frames() const { return (pcm ? pcm->size() : ring.size()) / channels; }

  ~MixerVoice() {
    if (converter != nullptr) SDL_FreeAudioStream(converter);
  }

  // Drops any converted output still buffered and the frame counts, but keeps the play position.
  void restartConversion() {
    if (converter != nullptr) SDL_AudioStreamClear(converter);
    converterFlushed = false;
    framesIn = framesOut = framesDue = 0;
    lastQuarter = -1;
  }
};

Mixer::Mixer(int rate) : outputRate(rate) {}

Mixer::~Mixer() = default;

namespace {

// The converter from a source format to the output's stereo, or null when none is needed.
bool makeConverter(MixerVoice& voice, int outputRate) {
  // Already stereo at the output rate: no converter is made, and mixVoice copies source frames
  // straight in.
  if (voice.channels == 2 && voice.rate == outputRate) return true;
  voice.converter = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(voice.channels), voice.rate,
                                       AUDIO_S16SYS, 2, outputRate);
  return voice.converter != nullptr;
}

}  // namespace

MixerVoice* Mixer::createVoice(int channels, int rate,
                               std::shared_ptr<const std::vector<int16_t>> pcm) {
  auto voice = std::make_unique<MixerVoice>();
  voice->channels = channels;
  voice->rate = rate;
  voice->pcm = std::move(pcm);
  // The checks come after the fields are filled; returning null here frees the voice through the
  // unique_ptr.
  if (channels < 1 || channels > 2 || rate < 1 || !voice->pcm) return nullptr;
  if (!makeConverter(*voice, outputRate)) return nullptr;
  std::lock_guard<std::mutex> lock(mutex);
  voices.push_back(std::move(voice));
  return voices.back().get();
}

MixerVoice* Mixer::createRingVoice(int channels, int rate, size_t bytes, QuarterEvents* events) {
  auto voice = std::make_unique<MixerVoice>();
  voice->channels = channels;
  voice->rate = rate;
  if (channels < 1 || channels > 2 || rate < 1) return nullptr;
  // The ring holds bytes / 2 samples, so an odd byte count loses its last byte.
  voice->ring.assign(bytes / 2, 0);
  voice->events = events;
  voice->quarterFrames = kQuarterBytes / (2 * static_cast<size_t>(channels));
  if (!makeConverter(*voice, outputRate)) return nullptr;
  std::lock_guard<std::mutex> lock(mutex);
  voices.push_back(std::move(voice));
  return voices.back().get();
}

void Mixer::destroyVoice(MixerVoice* voice) {
  if (voice == nullptr) return;
  // The voice is moved out so that it and its converter are destroyed after the lock is released;
  // a pointer not owned by this mixer is ignored.
  std::unique_ptr<MixerVoice> doomed;
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto found =
        std::find_if(voices.begin(), voices.end(),
                     [&](const std::unique_ptr<MixerVoice>& v) { return v.get() == voice; });
    if (found == voices.end()) return;
    doomed = std::move(*found);
    voices.erase(found);
  }
}

void Mixer::play(MixerVoice* voice, bool looping) {
  if (voice == nullptr) return;
  std::lock_guard<std::mutex> lock(mutex);
  // Conversion restarts only from a stopped state, so play on a voice that is already playing
  // changes only its looping.
  if (!voice->playing) voice->restartConversion();
  voice->looping = looping;
  voice->playing = true;
}

void Mixer::stop(MixerVoice* voice) {
  if (voice == nullptr) return;
  std::lock_guard<std::mutex> lock(mutex);
  voice->playing = false;
}

void Mixer::setPosition(MixerVoice* voice, size_t frame) {
  if (voice == nullptr) return;
  std::lock_guard<std::mutex> lock(mutex);
  // Clamped to the end; at the end, the next pull returns nothing unless the voice loops, in which
  // case it wraps to frame 0.
  voice->position = std::min(frame, voice->frames());
  voice->restartConversion();
}

bool Mixer::isPlaying(MixerVoice* voice) {
  if (voice == nullptr) return false;
  std::lock_guard<std::mutex> lock(mutex);
  return voice->playing;
}

void Mixer::setAttenuation(MixerVoice* voice, int volume, int pan) {
  if (voice == nullptr) return;
  // A negative pan attenuates the right channel, a positive one the left.
  const float left = gainOfAttenuation(volume - std::max(pan, 0));
  const float right = gainOfAttenuation(volume + std::min(pan, 0));
  std::lock_guard<std::mutex> lock(mutex);
  voice->gainLeft = left;
  voice->gainRight = right;
}

void Mixer::writeRing(MixerVoice* voice, size_t offset, const void* data, size_t bytes) {
  if (voice == nullptr) return;
  std::lock_guard<std::mutex> lock(mutex);
  const size_t ringBytes = voice->ring.size() * 2;
  // No wrap: an offset past the ring is ignored and a write is cut at the ring's end; null data
  // writes zeros.
  if (offset >= ringBytes) return;
  bytes = std::min(bytes, ringBytes - offset);
  auto* target = reinterpret_cast<uint8_t*>(voice->ring.data()) + offset;
  if (data == nullptr) {
    std::memset(target, 0, bytes);
  } else {
    std::memcpy(target, data, bytes);
  }
}

void Mixer::setObserver(std::function<void(const int16_t*, int)> newObserver) {
  std::lock_guard<std::mutex> lock(mutex);
  observer = std::move(newObserver);
}

// Copies up to `frames` source frames from the play position, wrapping when looping and
// raising the ring's notification whenever the position enters a new quarter.
size_t Mixer::pullSource(MixerVoice& voice, int16_t* destination, size_t frames) {
  const size_t total = voice.frames();
  size_t done = 0;
  while (done < frames) {
    if (voice.position >= total) {
      // Stops at the end of a sound played once; an empty looping source also stops here instead
      // of spinning.
      if (!voice.looping || total == 0) break;
      voice.position = 0;
    }
    size_t chunk = std::min(frames - done, total - voice.position);
    if (voice.events != nullptr) {
      const int quarter = static_cast<int>(voice.position / voice.quarterFrames);
      if (quarter != voice.lastQuarter) {
        voice.lastQuarter = quarter;
        voice.events->signal(quarter);
      }
      const size_t quarterEnd = (static_cast<size_t>(quarter) + 1) * voice.quarterFrames;
      // Chunks stop at quarter boundaries so each quarter entered is signalled once: in stereo, at
      // position 4000 a pull of 1024 copies 96 frames, then signals quarter 1.
      chunk = std::min(chunk, quarterEnd - voice.position);
    }
    const size_t samples = chunk * static_cast<size_t>(voice.channels);
    std::memcpy(destination + done * voice.channels,
                voice.samples() + voice.position * voice.channels, samples * 2);
    voice.position += chunk;
    done += chunk;
  }
  return done;
}

void Mixer::mixVoice(MixerVoice& voice, int frames) {
  const int16_t* stereo = nullptr;
  size_t produced = 0;
  if (voice.converter == nullptr) {
    sourceScratch.resize(static_cast<size_t>(frames) * 2);
    produced = pullSource(voice, sourceScratch.data(), static_cast<size_t>(frames));
    stereo = sourceScratch.data();
    // A short pull means the sound ended; only the frames produced are mixed.
    if (produced < static_cast<size_t>(frames)) voice.playing = false;
  } else {
    // Output bytes needed, at 4 bytes a stereo 16-bit frame.
    const int wanted = frames * 4;
    // Sized for the larger of a pull and the padding, so both fit in the same buffer.
    sourceScratch.resize(std::max(kPullFrames, kFlushPaddingFrames) * 2);
    // Feeds the converter until it holds enough output or the source has ended.
    while (!voice.converterFlushed && SDL_AudioStreamAvailable(voice.converter) < wanted) {
      const size_t got = pullSource(voice, sourceScratch.data(), kPullFrames);
      const int bytesPerFrame = 2 * voice.channels;
      if (got > 0) {
        SDL_AudioStreamPut(voice.converter, sourceScratch.data(),
                           static_cast<int>(got) * bytesPerFrame);
        voice.framesIn += got;
      }
      // Only a sound played once comes up short, since a looping one wraps unless it is empty.
      if (got < kPullFrames) {
        // The end of a sound played once. SDL's converter keeps back the last few hundred
        // frames on a flush when it resamples, so silence goes in behind the end to push them
        // out, and the output is cut where the sound's own frames end.
        std::fill(sourceScratch.begin(), sourceScratch.end(), 0);
        SDL_AudioStreamPut(voice.converter, sourceScratch.data(),
                           static_cast<int>(kFlushPaddingFrames) * bytesPerFrame);
        SDL_AudioStreamFlush(voice.converter);
        voice.converterFlushed = true;
        voice.framesDue = (voice.framesIn * static_cast<uint64_t>(outputRate) +
                           static_cast<uint64_t>(voice.rate) / 2) /
                          static_cast<uint64_t>(voice.rate);
      }
    }
    convertedScratch.resize(static_cast<size_t>(frames) * 2);
    const int got = SDL_AudioStreamGet(voice.converter, convertedScratch.data(), wanted);
    produced = got > 0 ? static_cast<size_t>(got) / 4 : 0;
    if (voice.converterFlushed) {
      // After the flush, output beyond framesDue is padding, so at most the frames still due are
      // kept.
      produced = static_cast<size_t>(std::min<uint64_t>(
          produced, voice.framesDue - std::min(voice.framesDue, voice.framesOut)));
    }
    voice.framesOut += produced;
    stereo = convertedScratch.data();
    // The voice stops once its due frames are delivered or the converter has nothing left.
    if (voice.converterFlushed &&
        (voice.framesOut >= voice.framesDue || SDL_AudioStreamAvailable(voice.converter) == 0)) {
      voice.playing = false;
    }
  }
  for (size_t i = 0; i < produced; ++i) {
    accumulator[2 * i] += stereo[2 * i] * voice.gainLeft;
    accumulator[2 * i + 1] += stereo[2 * i + 1] * voice.gainRight;
  }
}

void Mixer::render(int16_t* out, int frames) {
  if (frames <= 0) return;
  std::lock_guard<std::mutex> lock(mutex);
  // Floats, so the sum of several voices cannot wrap before the final clamp.
  accumulator.assign(static_cast<size_t>(frames) * 2, 0.0f);
  for (auto& voice : voices) {
    if (voice->playing) mixVoice(*voice, frames);
  }
  for (size_t i = 0; i < accumulator.size(); ++i) {
    const float value = std::nearbyint(accumulator[i]);
    // Rounded, then clamped, so a sum of 40000 becomes 32767.
    out[i] = static_cast<int16_t>(std::clamp(value, -32768.0f, 32767.0f));
  }
  // The observer gets the finished block while the mutex is still held.
  if (observer) observer(out, frames);
}
