// Arbitrary bytes as a client's path in a log line and as a Redis credentials file. The log
// text must be printable ASCII only and read back to the very bytes; the credentials reader
// must either refuse with its error or give a password of one line.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "server/redis_credentials.h"
#include "server/server_log.h"

namespace {

int hexValue(char c) {
  return c <= '9' ? c - '0' : c - 'a' + 10;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const std::string logged = escapeForLog(bytes);
  std::string back;
  for (size_t i = 0; i < logged.size(); ++i) {
    const char c = logged[i];
    if (c < 0x20 || c > 0x7e) std::abort();
    if (c != '\\') {
      back += c;
      continue;
    }
    if (i + 3 >= logged.size()) std::abort();
    if (logged[i + 1] != 'x') std::abort();
    back += static_cast<char>(hexValue(logged[i + 2]) * 16 + hexValue(logged[i + 3]));
    i += 3;
  }
  if (back != bytes) std::abort();

  try {
    const RedisCredentials credentials = parseRedisCredentials(bytes);
    if (credentials.password.empty()) std::abort();
    if (credentials.password.find('\n') != std::string::npos) std::abort();
    if (credentials.user.find('\n') != std::string::npos) std::abort();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
