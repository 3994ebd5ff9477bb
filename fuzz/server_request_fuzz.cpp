// Feeds arbitrary requests to the score server's handler as its HTTP engine hands them over:
// the first byte picks the method, the second the path, the bytes up to the first newline are
// the "d" argument and the rest is the body, sent as it comes, enciphered as a game would send
// it, so that the form parsing behind the cipher is reached too, and as the record field after
// five good ones, so that the record's check and replay are reached as well.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "online/payload_cipher.h"
#include "online/protocol_constants.h"
#include "server/flood_guard.h"
#include "server/request_handler.h"
#include "server/sqlite_score_store.h"

namespace {

// One store for the whole run, in a temporary file removed at exit.
struct FuzzStore {
  FuzzStore()
      : path(std::filesystem::temp_directory_path() /
             ("tx_fuzz_server_" + std::to_string(::getpid()) + ".sqlite")),
        store(path.string()),
        flood(50),
        handler(store, &flood),
        unlimited(store, nullptr) {}
  ~FuzzStore() {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"})
      std::filesystem::remove(path.string() + suffix, ignored);
  }
  std::filesystem::path path;
  SqliteScoreStore store;
  FloodGuard flood;
  RequestHandler handler;
  RequestHandler unlimited;  // no submission limit, so that every record is checked
};

void check(const HttpReply& reply) {
  if (reply.status < 200 || reply.status > 599) std::abort();
  if (reply.status == 200 && reply.body.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzStore fuzz;
  static const char* const kMethods[] = {"POST", "GET", "HEAD", "PUT", "DELETE", "OPTIONS"};
  static const char* const kPaths[] = {"/backend/backend.php", "/", "/games/tessellix",
                                       "/scores.php", "/backend/other.php"};
  std::string_view input(reinterpret_cast<const char*>(data), size);
  HttpRequest request;
  request.method = kMethods[input.empty() ? 0 : static_cast<uint8_t>(input[0]) % 6];
  request.path = kPaths[input.size() < 2 ? 0 : static_cast<uint8_t>(input[1]) % 5];
  request.clientAddress = "10.0.0." + std::to_string(input.size() < 3 ? 0 : input[2] & 7);
  input.remove_prefix(std::min<size_t>(3, input.size()));
  const size_t newline = input.find('\n');
  if (newline != std::string_view::npos) {
    request.query["d"] = std::string(input.substr(0, newline));
    input.remove_prefix(newline + 1);
  }
  request.body = std::string(input);
  check(fuzz.handler.handle(request));
  request.body = "data=" + encipherPayload(input, protocol::kPayloadKey);
  check(fuzz.handler.handle(request));
  const std::string form =
      "gid=tessellix&dif=1&lvl=2&arg=FUZZ&int=" + std::to_string(input.size()) +
      "&rec=" + std::string(input);
  request.method = "POST";
  request.path = "/backend/backend.php";
  request.body = "data=" + encipherPayload(form, protocol::kPayloadKey);
  check(fuzz.unlimited.handle(request));
  return 0;
}
