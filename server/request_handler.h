#pragma once

#include <functional>
#include <optional>

#include "server/http_exchange.h"
#include "server/submission_verifier.h"

class FloodGuard;
class ScoreStore;

// What the score server answers, apart from how the bytes travel: the game's POST to
// /backend/backend.php with a "data=" form body, and the three web pages. Anything else gets an
// HTTP error (404 for another path, 405 for another method, 413 for an oversized body, 400 for
// a body that fails a check, 429 for an address over its submission limit, 500 when the
// store fails, 503 while it cannot be reached). GET /health says whether the store answers.
// A score is stored only as `checks` allow (submission_verifier.h); one they do not prove gets
// the refused-submission reply. Safe to call from several threads.
class RequestHandler {
 public:
  // `flood` may be null: no submission limit.
  RequestHandler(ScoreStore& store, FloodGuard* flood, VerificationSettings checks = {})
      : store_(store), flood_(flood), checks_(std::move(checks)) {}

  // The reply, with any replay of a game record done on the calling thread.
  HttpReply handle(const HttpRequest& request);

  // The same in two steps, for an engine that keeps its serving threads free of replays: the
  // reply when it can be given at once, or else the slow rest of the work (replaying the record
  // and storing the score), which may run on any thread and gives the reply.
  struct Answer {
    Answer(HttpReply now) : reply(std::move(now)) {}
    Answer(std::function<HttpReply()> slow) : later(std::move(slow)) {}
    std::optional<HttpReply> reply;
    std::function<HttpReply()> later;
  };
  Answer begin(const HttpRequest& request);

  const VerificationSettings& checks() const { return checks_; }

 private:
  // Runs `work`, turning a store that cannot be reached into 503 and any other failure into 500.
  static Answer guarded(const std::function<Answer()>& work);
  Answer route(const HttpRequest& request);
  Answer submit(const HttpRequest& request);
  HttpReply verifyAndStore(const std::string& clientAddress, const Submission& submission);
  HttpReply store(const std::string& clientAddress, const Submission& submission);
  // A daily game's score, into its date's table (its reply's date field carries the day).
  HttpReply storeDaily(const std::string& clientAddress, const Submission& submission,
                       int32_t date, int64_t now);
  HttpReply refuseScore(const std::string& clientAddress, const Submission& submission,
                        const std::string& why);

  ScoreStore& store_;
  FloodGuard* flood_;
  VerificationSettings checks_;
};

// Largest request body accepted: the longest submission form, enciphered (two hexadecimal
// digits a byte) after "data=". A real submission is far smaller.
inline constexpr size_t kMaxRequestBody =
    std::string_view(protocol::kOuterField).size() + 2 * kLongestSubmissionForm;
