#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "online/protocol_constants.h"

enum class RequestState : int32_t { Ready = 1, Busy = 2, Done = 4, Failed = 8 };

// Where a backend sends its requests and how long it waits for the first reply byte.
struct ServerEndpoint {
  std::string hostName;
  int port = 80;
  int replyWaitMs = protocol::kReplyWaitMs;
};

// The general part of the online service: builds the form request, runs the HTTP exchange on a
// worker thread (kept by ExchangeThreads until it ends) and reads typed values from the reply. A
// derived class says what the reply body means (parseReply).
//
// Threads: the game thread builds a request only while the state is Ready and sets Busy before
// the worker starts; from then on only the worker touches the body, the reply and the results,
// and it publishes Done or Failed as its last write (release). Readers load the state with
// acquire ordering and look at the results only after seeing Done or Failed.
//
// Lifetime: backends live in a shared_ptr, and the worker holds one reference to its backend
// for the whole exchange, so the game may drop its own reference at exit while a worker is
// still busy: the object then goes away when the worker ends.
class PHPBackend : public std::enable_shared_from_this<PHPBackend> {
 public:
  virtual ~PHPBackend();
  PHPBackend(const PHPBackend&) = delete;
  PHPBackend& operator=(const PHPBackend&) = delete;

  // Empties the body and the reply, sets Ready with error code 0 and "No error.". Ignored while
  // a worker is Busy: the running exchange owns the object until it ends.
  void resetRequest();
  // Append one form field; both do nothing unless the state is Ready.
  void addTextField(const char* name, const char* text);
  void addNumberField(const char* name, uint32_t value);

  // Runs on the worker: enciphers the body, runs the exchange, skips the headers, parses the
  // reply and ends in Done, or in Failed with error code 99 (submission refused) or 1.
  void runExchange();

  RequestState state() const { return state_.load(std::memory_order_acquire); }
  // Valid once the state is Done or Failed (or right after a reset).
  int32_t errorCode() const { return errorCode_; }
  const char* errorMessage() const { return errorMessage_; }

  // The form body as built so far (before the exchange enciphers it).
  const std::string& body() const { return bodyStream_; }
  // Enciphers the body, replaces it by "data=" and the hexadecimal digits, and returns the whole
  // request text: the fixed header lines, Content-Length, the blank line and the body.
  std::string buildRequestText();

  // Reply reading, moving the read position forward. Every read leaves at least two received
  // bytes after the ones it takes, or throws PHPProtocolException.
  void skipReplyHeaders();
  int32_t readInt32();
  int8_t readByte();
  // Copies n bytes into buffer and a NUL after them. A negative n reads an empty text and takes
  // no bytes; n that does not fit in bufferSize with its NUL throws PHPProtocolException.
  void readText(int n, char* buffer, size_t bufferSize);

  // Takes the given bytes as the received reply (cut at the reply buffer's size) and runs the
  // framing and the parse with the same error handling as an exchange. For tests and fuzzing.
  void acceptReplyForTesting(const uint8_t* data, size_t size);

  // How a worker thread is started. Returns false when no thread could be created.
  using ThreadStarter = bool (*)(std::function<void()> work);
  void setThreadStarterForTesting(ThreadStarter starter) { threadStarter_ = starter; }
  void setReplyWaitForTesting(int ms) { endpoint_.replyWaitMs = ms; }

 protected:
  PHPBackend(ServerEndpoint endpoint, const char* payloadKey, const char* scriptPath,
             const char* userAgent);

  // What the reply body means; called with the read position at the first data byte.
  virtual void parseReply() = 0;

  // Starts the worker for the request built since the last reset, if the state is Ready: sets
  // Busy, then starts a worker thread holding a reference to this object. When the thread
  // cannot be created the state becomes Failed with code 1 at once.
  void startExchange();

 private:
  void finish(RequestState state, int32_t code, const char* message);
  void parseReceivedReply();
  void beginField(const char* name);

  std::string headerStream_;
  std::string bodyStream_;
  ServerEndpoint endpoint_;
  const char* payloadKey_;
  const char* scriptPath_;
  const char* userAgent_;
  int32_t fieldCount_ = 0;
  std::atomic<RequestState> state_{RequestState::Ready};
  int32_t errorCode_ = 0;
  char errorMessage_[128] = {};
  std::vector<uint8_t> replyBuffer_;
  int32_t readPos_ = 0;
  int32_t replyLength_ = 0;
  ThreadStarter threadStarter_;
};
