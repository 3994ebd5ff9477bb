// Prints what playing sound costs on this machine:
//  - the CPU share of each of the process's threads while looping music plays for a few seconds
//    on the SDL audio device (the stream worker "tx-stream" decodes, SDL's audio thread runs the
//    mixer), with the main thread idle;
//  - the time from playSample to the first mixed sample of the effect, over many plays.
// The music is a few seconds of chords and noise encoded with libvorbisenc at 44100 Hz stereo.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "media/sound/sound.h"
#include "media/sound/sound_device.h"
#include "tests/media/sound/sound_test_files.h"

namespace {

using Clock = std::chrono::steady_clock;

struct ThreadTime {
  int tid;
  std::string name;
  double seconds;
};

// CPU time of every thread of this process, read from each thread's CPU clock (Linux encodes
// a thread's clock id from its id: ~tid << 3 | 6), in nanoseconds' precision.
std::vector<ThreadTime> threadTimes() {
  std::vector<ThreadTime> result;
  DIR* dir = opendir("/proc/self/task");
  if (dir == nullptr) return result;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const int tid = std::atoi(entry->d_name);
    std::ifstream commFile(std::string("/proc/self/task/") + entry->d_name + "/comm");
    std::string name;
    std::getline(commFile, name);
    const clockid_t clock = static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | 6);
    timespec time{};
    if (clock_gettime(clock, &time) != 0) continue;
    result.push_back({tid, name, static_cast<double>(time.tv_sec) + time.tv_nsec * 1e-9});
  }
  closedir(dir);
  return result;
}

std::vector<int16_t> musicLikePcm(int seconds) {
  const int rate = 44100;
  std::vector<int16_t> pcm;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  const double chords[4][3] = {
      {261.6, 329.6, 392.0}, {220.0, 261.6, 329.6}, {174.6, 220.0, 261.6}, {196.0, 246.9, 293.7}};
  for (int i = 0; i < seconds * rate; ++i) {
    const double t = static_cast<double>(i) / rate;
    const auto& chord = chords[(i / (rate / 2)) % 4];
    double left = 0, right = 0;
    for (int n = 0; n < 3; ++n) {
      left += std::sin(2 * M_PI * chord[n] * t) * 0.2;
      right += std::sin(2 * M_PI * chord[n] * 2.0 * t + n) * 0.12;
    }
    const double hiss = noise(random) * 0.05;
    pcm.push_back(static_cast<int16_t>((left + hiss) * 20000));
    pcm.push_back(static_cast<int16_t>((right + hiss) * 20000));
  }
  return pcm;
}

std::atomic<bool> armed{false};
std::atomic<int64_t> firstSoundAt{0};

}  // namespace

int main() {
  SoundTempFolder folder;
  const auto music = oggVorbisFile(2, 44100, musicLikePcm(6));
  const std::string effect =
      folder.write("click.wav", waveFile(1, 22050, sineTone(1, 22050, 880.0, 2205, 12000)));

  Sound stream;
  Sound sample;
  if (SoundDevice::get() == nullptr) {
    std::printf("no audio device (try SDL_AUDIODRIVER=dummy)\n");
    return 1;
  }
  std::printf("audio device: %d Hz stereo, 512-frame buffer (%.1f ms)\n",
              SoundDevice::get()->getOutputRate(), 512 * 1000.0 / 44100);

  // 1. CPU while the music loops.
  if (!stream.loadStreamFromMemory(music.data(), static_cast<int>(music.size()))) return 1;
  stream.setVolume(100);
  stream.playStream(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto before = threadTimes();
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(8));
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const auto after = threadTimes();
  std::printf("\nmusic (44100 Hz stereo Ogg Vorbis, %zu bytes) looping for %.1f s:\n", music.size(),
              wall);
  double total = 0;
  for (const ThreadTime& a : after) {
    double was = 0;
    for (const ThreadTime& b : before) {
      if (b.tid == a.tid) was = b.seconds;
    }
    const double share = (a.seconds - was) / wall * 100.0;
    total += share;
    std::printf("  thread %-16s %6.2f %% of one core\n", a.name.c_str(), share);
  }
  std::printf("  whole process    %6.2f %% of one core\n", total);

  // 2. playSample to the first mixed sample, with the music still playing underneath: the
  // effect alone is isolated by playing the stream silently.
  stream.setVolume(0);
  if (!sample.loadSample(effect.c_str(), 100, false, 1)) return 1;
  SoundDevice::get()->getMixer().setObserver([](const int16_t* out, int frames) {
    if (!armed) return;
    for (int i = 0; i < 2 * frames; ++i) {
      if (out[i] != 0) {
        firstSoundAt = Clock::now().time_since_epoch().count();
        armed = false;
        return;
      }
    }
  });
  std::vector<double> latencies;
  std::mt19937 random(3);
  for (int trial = 0; trial < 100; ++trial) {
    std::this_thread::sleep_for(std::chrono::microseconds(20000 + random() % 15000));
    sample.stopSample();
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    firstSoundAt = 0;
    armed = true;
    const auto played = Clock::now();
    sample.playSample();
    while (firstSoundAt == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
    latencies.push_back(std::chrono::duration<double, std::milli>(
                            Clock::duration(firstSoundAt.load()) - played.time_since_epoch())
                            .count());
  }
  SoundDevice::get()->getMixer().setObserver(nullptr);
  std::sort(latencies.begin(), latencies.end());
  double sum = 0;
  for (double l : latencies) sum += l;
  std::printf(
      "\nplaySample to first mixed sample over %zu plays: mean %.2f ms, median %.2f ms, "
      "95th %.2f ms, max %.2f ms\n",
      latencies.size(), sum / latencies.size(), latencies[latencies.size() / 2],
      latencies[latencies.size() * 95 / 100], latencies.back());
  std::printf("(the device then plays it after its buffer of %.1f ms)\n", 512 * 1000.0 / 44100);
  stream.stopStream();
  return 0;
}
