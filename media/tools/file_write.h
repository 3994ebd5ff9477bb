#pragma once

#include <cstddef>

// Replaces the file at `path` with `size` bytes so that it is never seen half-written: the bytes
// go to a temporary file in the same folder, which is flushed and renamed over the old file.
// On any failure the old file stays as it was and the temporary file is removed.
bool writeFileAtomically(const char* path, const void* data, size_t size);
