#include "server/request_handler.h"

#include "puzzle/daily_seeds.h"
#include "server/ban_list.h"
#include "server/flood_guard.h"
#include "server/refused_words.h"
#include "server/reply_writer.h"
#include "server/score_store.h"
#include "server/server_log.h"
#include "server/submission_decoder.h"
#include "server/web_pages.h"

namespace {

constexpr const char* kEndpoint = "/backend/backend.php";

// The game skips one line after the headers before it reads the data, and needs two bytes
// after the data's closing marker: the body is that line, the data and a closing CR LF.
constexpr const char* kDataLine = "tessellix-scores 1\r\n";

HttpReply data(const std::string& replyData) {
  return {200, "application/octet-stream", kDataLine + replyData + "\r\n", {}};
}

HttpReply refuse(int status, const std::string& why) {
  return {status, "text/plain", why + "\n", {}};
}

HttpReply page(const std::string& html) {
  return {200, "text/html; charset=utf-8", html, {}};
}

HttpReply notFound() {
  return {404, "text/html; charset=utf-8", notFoundPage(), {}};
}

std::string queryValue(const HttpRequest& request, const char* key) {
  const auto found = request.query.find(key);
  return found == request.query.end() ? std::string() : found->second;
}

// The game shows its connection message; the next request may find the store back.
HttpReply storeUnreachable() {
  HttpReply reply = refuse(503, "the score store cannot be reached");
  reply.headers.emplace_back("Retry-After", "5");
  return reply;
}

}  // namespace

HttpReply RequestHandler::handle(const HttpRequest& request) {
  Answer answer = begin(request);
  return answer.reply ? std::move(*answer.reply) : answer.later();
}

RequestHandler::Answer RequestHandler::begin(const HttpRequest& request) {
  Answer answer = guarded([&] { return route(request); });
  if (answer.later) {
    answer.later = [slow = std::move(answer.later)] {
      return guarded([&] { return Answer(slow()); }).reply.value();
    };
  }
  return answer;
}

RequestHandler::Answer RequestHandler::guarded(const std::function<Answer()>& work) {
  try {
    return work();
  } catch (const StoreUnavailable&) {
    return storeUnreachable();
  } catch (const std::exception& e) {
    // A fault of ours: this request fails, the server goes on serving the others.
    logProblem("a request failed: " + escapeForLog(e.what()));
    return refuse(500, "internal error");
  } catch (...) {
    logProblem("a request failed");
    return refuse(500, "internal error");
  }
}

RequestHandler::Answer RequestHandler::route(const HttpRequest& request) {
  const bool get = request.method == "GET" || request.method == "HEAD";
  if (request.path == kEndpoint) {
    if (request.method == "POST") return submit(request);
    HttpReply reply = refuse(405, "only POST is served here");
    reply.headers.emplace_back("Allow", "POST");
    return reply;
  }
  // An address with a trailing slash finds the page without it.
  std::string path = request.path;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (get && path == "/") return page(homePage());
  if (get && path == "/health") {
    return store_.healthy() ? HttpReply{200, "text/plain", "ok\n", {}}
                            : refuse(503, "the score store cannot be reached");
  }
  if (get && path == "/games/tessellix") return page(gamePage());
  if (get && path == "/scores.php") {
    const std::string html = scoresPage(store_, queryValue(request, "d"));
    return html.empty() ? notFound() : page(html);
  }
  if (get && path == "/daily") {
    const std::string html =
        dailyPage(store_, queryValue(request, "d"), queryValue(request, "date"),
                  utcDateOf(verificationNow(checks_)));
    return html.empty() ? notFound() : page(html);
  }
  return notFound();
}

RequestHandler::Answer RequestHandler::submit(const HttpRequest& request) {
  if (flood_ != nullptr && !flood_->allow(request.clientAddress)) {
    return refuse(429, "too many submissions from this address");
  }
  if (request.body.size() > kMaxRequestBody) return refuse(413, "the request body is too large");
  std::string why;
  const auto submission = decodeSubmission(request.body, &why);
  if (!submission) return refuse(400, why);
  if (isRefusedName(submission->name)) return refuseScore(request.clientAddress, *submission, "");
  // A banned name or sender is refused the way a refused name is, before any replay; the bans
  // are read from the store each time, so a ban made while the server runs holds from the next
  // submission.
  if (isBanned(store_.bans(), submission->name, request.clientAddress)) {
    HttpReply reply = data(writeRefusedReply());
    reply.refusal = "banned";
    return reply;
  }
  if (!submission->record) {
    if (!checks_.allowUnverified) {
      return refuseScore(request.clientAddress, *submission, "no game record");
    }
    return store(request.clientAddress, *submission);
  }
  return std::function<HttpReply()>(
      [this, address = request.clientAddress, checked = std::move(*submission)] {
        return verifyAndStore(address, checked);
      });
}

HttpReply RequestHandler::verifyAndStore(const std::string& clientAddress,
                                         const Submission& submission) {
  if (checks_.beforeReplayForTesting) checks_.beforeReplayForTesting();
  const int64_t now = verificationNow(checks_);
  int32_t dailyDate = 0;
  const auto why = verifySubmission(submission, now, checks_.maxGameAgeSeconds, &dailyDate);
  if (why) return refuseScore(clientAddress, submission, *why);
  if (dailyDate != 0) return storeDaily(clientAddress, submission, dailyDate, now);
  return store(clientAddress, submission);
}

HttpReply RequestHandler::storeDaily(const std::string& clientAddress, const Submission& submission,
                                     int32_t date, int64_t now) {
  // Tables whose date is more than the kept days before today go with this submission.
  const int32_t oldestKept = addDays(utcDateOf(now), -checks_.dailyKeepDays);
  const auto result = store_.submitDaily(date, oldestKept, submission,
                                         SubmissionOrigin{clientAddress, *submission.record});
  if (!result) return refuse(500, "the score could not be stored");
  return data(writeListReply(*result, submission.name));
}

HttpReply RequestHandler::store(const std::string& clientAddress, const Submission& submission) {
  // The row keeps its sender and its record (empty for a score let in unverified).
  const auto result =
      store_.submit(submission, SubmissionOrigin{clientAddress, submission.record.value_or("")});
  if (!result) return refuse(500, "the score could not be stored");
  return data(writeListReply(*result, submission.name));
}

HttpReply RequestHandler::refuseScore(const std::string& clientAddress,
                                      const Submission& submission, const std::string& why) {
  HttpReply reply = data(writeRefusedReply());
  // The metrics count refusals by a few fixed reasons; the log line says exactly why.
  if (why.empty()) {
    reply.refusal = "name";
    return reply;
  }
  reply.refusal = submission.record ? "record" : "unverified";
  if (checks_.logRefusals) logRefusedScore(clientAddress, submission, why);
  return reply;
}
