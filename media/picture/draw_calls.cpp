/*
 * Keeps one process-wide count of submitted primitives for benchmarks to read.
 */
#include "media/picture/draw_calls.h"

namespace {
uint64_t drawCalls = 0;
}  // namespace

uint64_t drawCallCount() {
  return drawCalls;
}

void countDrawCall() {
  ++drawCalls;
}
