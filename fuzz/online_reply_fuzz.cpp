// Feeds arbitrary bytes to the game as a received reply: framing and parsing must end in Done
// or Failed without reading outside what was received.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "online/net_online_scores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::shared_ptr<NetOnlineScores> service =
      NetOnlineScores::create(ServerEndpoint{"127.0.0.1", 9, 10});
  service->acceptReplyForTesting(data, size);
  const RequestState state = service->state();
  if (state != RequestState::Done && state != RequestState::Failed) std::abort();
  if (state == RequestState::Done) {
    const int32_t count = service->entryCount();
    if (count < 1 || count > 20 || service->entries().size() != static_cast<size_t>(count)) {
      std::abort();
    }
    for (const ScoreEntry& entry : service->entries()) {
      if (std::memchr(entry.name, 0, sizeof entry.name) == nullptr) std::abort();
    }
  }
  return 0;
}
