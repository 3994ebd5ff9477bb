/*
 * Gathers a music loop in three equal-length stereo buffers: the dry mix, the room send and the
 * echo send. add pans a voice and writes it from start, wrapping past the end, into the dry mix
 * and into each send above zero. mixdown adds the looped reverb and echo to a copy of the dry mix
 * and normalises it.
 */
#include "tools/audio/loop_mix.h"

#include <cmath>

namespace audiogen {

LoopMix::LoopMix(size_t frames) : dry_(frames), reverbSend_(frames), echoSend_(frames) {}

void LoopMix::add(size_t start, const std::vector<float>& voice, float gain, float pan,
                  float reverbSend, float echoSend) {
  size_t n = frames();
  if (n == 0) return;
  // Pan 0 gives angle π/4, so each side gets gain × 0.707; pan −1 sends everything left.
  double angle = (static_cast<double>(pan) + 1.0) * kPi / 4.0;
  float left = gain * static_cast<float>(std::cos(angle));
  float right = gain * static_cast<float>(std::sin(angle));
  size_t index = start % n;
  for (float sample : voice) {
    float l = sample * left, r = sample * right;
    dry_.left[index] += l;
    dry_.right[index] += r;
    if (reverbSend > 0.0f) {
      reverbSend_.left[index] += reverbSend * l;
      reverbSend_.right[index] += reverbSend * r;
    }
    if (echoSend > 0.0f) {
      echoSend_.left[index] += echoSend * l;
      echoSend_.right[index] += echoSend * r;
    }
    if (++index == n) index = 0;
  }
}

StereoBuffer LoopMix::mixdown(const Reverb& reverb, float reverbWet, const EchoSettings& echo,
                              float peak) const {
  StereoBuffer out = dry_;
  addLoopedReverb(reverbSend_, out, reverb, reverbWet);
  addLoopedEcho(echoSend_, out, echo.delayFrames, echo.delayFrames, echo.feedback, echo.level);
  normalise(out, peak);
  return out;
}

}  // namespace audiogen
