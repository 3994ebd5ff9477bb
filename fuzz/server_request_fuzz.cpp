// Feeds arbitrary request bodies to the score server's decoder, both as they come and
// enciphered as a game would send them, so that the form parsing behind the cipher is reached.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "online/payload_cipher.h"
#include "online/protocol_constants.h"
#include "server/submission_decoder.h"

namespace {

void check(const std::optional<Submission>& s) {
  if (!s) return;
  if (s->mode < 1 || s->mode > 3 || s->level < 1 || s->level > kMaxLevel) std::abort();
  if (s->name.empty() || s->name.size() > 14) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  check(decodeSubmission(input));
  check(decodeSubmission("data=" + encipherPayload(input, protocol::kPayloadKey)));
  return 0;
}
