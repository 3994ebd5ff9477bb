#pragma once

#include <sys/resource.h>

#include <chrono>

// The two clocks the benchmarks read: the CPU time this process has used (all its threads,
// user and system), and the wall time, both in seconds.
inline double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline double wallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Frames per second and CPU share (percent of one core) of `step` run over and over for about
// `seconds` of wall time.
struct RunShare {
  double framesPerSecond = 0.0;
  double cpuPercent = 0.0;
};

template <typename Step>
RunShare measureRunShare(double seconds, Step step) {
  const double wallStart = wallSeconds();
  const double cpuStart = cpuSeconds();
  int frames = 0;
  while (wallSeconds() - wallStart < seconds) {
    step();
    ++frames;
  }
  const double wall = wallSeconds() - wallStart;
  return {frames / wall, 100.0 * (cpuSeconds() - cpuStart) / wall};
}
