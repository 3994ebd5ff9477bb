/*
 * Runs one HTTP POST exchange with the score server for a subclass. resetRequest clears the last
 * result. The add*Field calls build the form body while the state is Ready. startExchange moves to
 * Busy and hands runExchange to a kept worker thread. The worker enciphers the body and exchanges
 * it with the server. parseReceivedReply then skips the headers and calls the subclass's
 * parseReply. finish ends every path in Done or Failed and stores the state last.
 */
#include "online/php_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

#include "online/exchange_threads.h"
#include "online/form_encoding.h"
#include "online/payload_cipher.h"
#include "online/php_exceptions.h"
#include "online/socket_exchange.h"

namespace {

constexpr const char* kNoError = "No error.";
constexpr const char* kThreadFailure = "Unable to create network comm thread.";

// Workers run on the shared ExchangeThreads keeper rather than detached threads, so exit can join
// them or bound its wait.
bool startKeptThread(std::function<void()> work) {
  return ExchangeThreads::shared().start(std::move(work));
}

}  // namespace

PHPBackend::PHPBackend(ServerEndpoint endpoint, const char* payloadKey, const char* scriptPath,
                       const char* userAgent)
    : endpoint_(std::move(endpoint)),
      payloadKey_(payloadKey),
      scriptPath_(scriptPath),
      userAgent_(userAgent),
      replyBuffer_(protocol::kReplyBufferSize),
      threadStarter_(startKeptThread) {
  // The fixed request lines are built once; a failure here is cleared by the reset below and
  // shows up as a failed exchange later.
  try {
    headerStream_ += "POST /";
    headerStream_ += scriptPath_;
    headerStream_ += " HTTP/1.1\r\n";
    headerStream_ += "Host: " + endpoint_.hostName + "\r\n";
    headerStream_ += "User-Agent: ";
    headerStream_ += userAgent_;
    headerStream_ += "\r\n";
    headerStream_ += "Accept: application/octet-stream\r\n";
    headerStream_ += "Accept-Encoding: identity\r\n";
    headerStream_ += "Connection: close\r\n";
    headerStream_ += "Content-Type: application/x-www-form-urlencoded\r\n";
  } catch (const std::exception&) {
  }
  // This also sets the state to Ready, which every field call and startExchange require.
  resetRequest();
}

PHPBackend::~PHPBackend() = default;

void PHPBackend::resetRequest() {
  // A running worker still uses the body and the reply buffer, so nothing is cleared while Busy.
  if (state() == RequestState::Busy) return;
  bodyStream_.clear();
  std::fill(replyBuffer_.begin(), replyBuffer_.end(), 0);
  readPos_ = 0;
  replyLength_ = 0;
  errorCode_ = 0;
  std::snprintf(errorMessage_, sizeof errorMessage_, "%s", kNoError);
  fieldCount_ = 0;
  state_.store(RequestState::Ready, std::memory_order_release);
}

void PHPBackend::beginField(const char* name) {
  // Every field but the first gets a leading '&': fields "a" then "b" give "a=..&b=..".
  if (fieldCount_ > 0) bodyStream_ += '&';
  bodyStream_ += name;
  bodyStream_ += '=';
  ++fieldCount_;
}

void PHPBackend::addTextField(const char* name, const char* text) {
  if (state() != RequestState::Ready) return;
  beginField(name);
  appendFormText(bodyStream_, text);
}

void PHPBackend::addNumberField(const char* name, uint32_t value) {
  if (state() != RequestState::Ready) return;
  beginField(name);
  appendFormNumber(bodyStream_, value);
}

std::string PHPBackend::buildRequestText() {
  // The whole form becomes one value after kOuterField, and Content-Length is taken from this
  // enciphered body.
  bodyStream_ = protocol::kOuterField + encipherPayload(bodyStream_, payloadKey_);
  std::string request = headerStream_;
  request += "Content-Length: " + std::to_string(bodyStream_.size()) + "\r\n\r\n";
  request += bodyStream_;
  return request;
}

void PHPBackend::finish(RequestState state, int32_t code, const char* message) {
  errorCode_ = code;
  // Copied into a fixed buffer: the exception that owns the text is gone once it is handled,
  // and a copy here cannot fail.
  std::snprintf(errorMessage_, sizeof errorMessage_, "%s", message);
  // The state is stored last with release order, so a reader that loads it with acquire order also
  // sees the code and the message.
  state_.store(state, std::memory_order_release);
}

void PHPBackend::parseReceivedReply() {
  try {
    readPos_ = 0;
    skipReplyHeaders();
    parseReply();
    finish(RequestState::Done, 0, kNoError);
  } catch (const PHPSubmissionRejectedException& e) {
    // A rejected submission gets code 99; every other failure here gets 1.
    finish(RequestState::Failed, 99, e.what());
  } catch (const std::exception& e) {
    finish(RequestState::Failed, 1, e.what());
  } catch (...) {
    finish(RequestState::Failed, 1, PHPProtocolException().what());
  }
}

void PHPBackend::runExchange() {
  try {
    const std::string request = buildRequestText();
    replyLength_ =
        exchangeWithServer(endpoint_.hostName, endpoint_.port, request, replyBuffer_.data(),
                           protocol::kReplyBufferSize, endpoint_.replyWaitMs);
  } catch (const std::exception& e) {
    finish(RequestState::Failed, 1, e.what());
    return;
  } catch (...) {
    finish(RequestState::Failed, 1, PHPNetException().what());
    return;
  }
  parseReceivedReply();
}

void PHPBackend::acceptReplyForTesting(const uint8_t* data, size_t size) {
  std::fill(replyBuffer_.begin(), replyBuffer_.end(), 0);
  // A reply longer than the buffer is cut to the buffer's size.
  const size_t kept = std::min(size, replyBuffer_.size());
  if (kept > 0) std::memcpy(replyBuffer_.data(), data, kept);
  replyLength_ = static_cast<int32_t>(kept);
  parseReceivedReply();
}

void PHPBackend::startExchange() {
  if (state() != RequestState::Ready) return;
  // Busy is set before the thread starts, so a second call or resetRequest sees it at once.
  state_.store(RequestState::Busy, std::memory_order_release);
  bool started = false;
  try {
    // The worker holds a shared_ptr to this object, which keeps it alive until runExchange
    // returns. If no shared_ptr owns the object, lock returns null and no thread is started.
    std::shared_ptr<PHPBackend> self = weak_from_this().lock();
    started = self != nullptr && threadStarter_([self = std::move(self)] { self->runExchange(); });
  } catch (...) {
    started = false;
  }
  // This covers both a missing owner and a thread that could not be made, leaving the state Failed
  // rather than Busy.
  if (!started) finish(RequestState::Failed, 1, kThreadFailure);
}
