#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// The four position notifications of a stream's ring: the mixer signals event i when the play
// position enters quarter i, and the stream worker waits for them. Each event resets itself when
// a wait takes it.
class QuarterEvents {
 public:
  void signal(int quarter);
  // Waits up to `timeout` for event `quarter`; returns early, without taking it, when another
  // event is signalled or wake() is called, so that the waiter can move on at once.
  bool wait(int quarter, std::chrono::milliseconds timeout);
  // The waiter reports that it has handled the event it took.
  void finished();
  // No event is waiting and none is being handled.
  bool idle();
  // Wakes a waiter without signalling anything (used to stop the worker promptly).
  void wake();
  void clear();

 private:
  std::mutex mutex;
  std::condition_variable changed;
  bool signalled[4] = {};
  bool woken = false;
  bool handling = false;
};
