#include "media/tools/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

bool writeFileAtomically(const char* path, const void* data, size_t size) {
  std::string temporary = std::string(path) + ".tmpXXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  const char* bytes = static_cast<const char*>(data);
  size_t written = 0;
  bool ok = true;
  while (written < size) {
    ssize_t n = write(fd, bytes + written, size - written);
    if (n <= 0) {
      ok = false;
      break;
    }
    written += static_cast<size_t>(n);
  }
  // The new file gets ordinary permissions (mkstemp makes it owner-only).
  if (ok) ok = fchmod(fd, 0644) == 0;
  if (ok) ok = fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  if (ok) ok = std::rename(temporary.c_str(), path) == 0;
  if (!ok) {
    // The caller may report why: keep the failure's errno past the clean-up.
    const int error = errno;
    unlink(temporary.c_str());
    errno = error;
  }
  return ok;
}
