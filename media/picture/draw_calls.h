#pragma once

#include <cstdint>

// How many primitives (quads, lines, points) the picture layer has submitted since the program
// started, for benchmarks.
uint64_t drawCallCount();
void countDrawCall();
