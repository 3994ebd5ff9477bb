#pragma once

#include <cstdint>

// Raw time that only moves when a test says so. Installing it replaces the monotonic clock
// under getMilliseconds; the destructor puts the real clock back.
class ManualClock {
 public:
  explicit ManualClock(uint64_t startMs = 1000);
  ~ManualClock();
  void advance(uint64_t ms);
  void set(uint64_t ms);
  uint64_t now() const;
};
