/*
 * Keeps four self-resetting flags and a wake flag under one mutex, with a condition variable.
 * signal and wake set a flag and notify; wait takes at most one event. The handling flag spans
 * from wait to finished, so idle also covers an event still being handled.
 */
#include "media/sound/quarter_events.h"

void QuarterEvents::signal(int quarter) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    signalled[quarter & 3] = true;
  }
  changed.notify_all();
}

bool QuarterEvents::wait(int quarter, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex);
  changed.wait_for(lock, timeout, [&] {
    return woken || signalled[0] || signalled[1] || signalled[2] || signalled[3];
  });
  // A wake is consumed by any wait, whether or not it returns an event.
  woken = false;
  if (!signalled[quarter & 3]) return false;
  signalled[quarter & 3] = false;
  // Stays set until the waiter calls finished(), so idle() is false meanwhile.
  handling = true;
  return true;
}

void QuarterEvents::finished() {
  std::lock_guard<std::mutex> lock(mutex);
  handling = false;
}

bool QuarterEvents::idle() {
  std::lock_guard<std::mutex> lock(mutex);
  return !handling && !signalled[0] && !signalled[1] && !signalled[2] && !signalled[3];
}

void QuarterEvents::wake() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    woken = true;
  }
  changed.notify_all();
}

void QuarterEvents::clear() {
  std::lock_guard<std::mutex> lock(mutex);
  for (bool& s : signalled) s = false;
  woken = false;
  handling = false;
}
