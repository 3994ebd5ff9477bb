#include "media/input/input_sampler.h"

#include <algorithm>

namespace {

bool valid(int control) {
  return control >= 0 && control < InputSampler::kControls;
}

}  // namespace

void InputSampler::change(int control, bool down) {
  if (!valid(control)) return;
  Control& c = controls[control];
  if (c.now == down) return;
  c.now = down;
  ++c.waiting;
  waiting.push_back({control, down, nowX, nowY});
}

void InputSampler::changeButton(bool down, int x, int y) {
  move(x, y);
  change(kButton, down);
}

void InputSampler::move(int x, int y) {
  pointerKnown = true;
  nowX = x;
  nowY = y;
}

void InputSampler::take(const Change& change) {
  Control& c = controls[change.control];
  c.sampled = change.down;
  --c.waiting;
}

void InputSampler::sample() {
  sampledX = nowX;
  sampledY = nowY;
  while (waiting.size() > kMaxWaiting) {
    take(waiting.front());
    waiting.pop_front();
  }
  std::bitset<kControls> changed;
  bool released = false;
  while (!waiting.empty()) {
    const Change next = waiting.front();
    // A control changes once a sample. A press after a release waits for the next sample too:
    // the frame that sees the release is the one in which whatever the first press latched lets
    // go, so the second must come after it to read as a press of its own.
    if (changed[next.control] || (next.down && released)) break;
    waiting.pop_front();
    changed[next.control] = true;
    released = released || !next.down;
    take(next);
    if (next.control == kButton && controls[kButton].waiting > 0) {
      // A press replayed after the fact happened where the pointer was then.
      sampledX = next.x;
      sampledY = next.y;
    }
  }
}

void InputSampler::settle(int control) {
  if (!valid(control)) return;
  Control& c = controls[control];
  c.sampled = c.now;
  c.waiting = 0;
  waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                               [control](const Change& w) { return w.control == control; }),
                waiting.end());
}

void InputSampler::reset() {
  controls = {};
  waiting.clear();
  pointerKnown = false;
  nowX = nowY = sampledX = sampledY = 0;
}

bool InputSampler::down(int control) const {
  return valid(control) && controls[control].sampled;
}

bool InputSampler::downNow(int control) const {
  return valid(control) && controls[control].now;
}
