#include "server/score_server.h"

#include <httplib.h>

#include "server/refused_words.h"
#include "server/reply_writer.h"
#include "server/score_store.h"
#include "server/submission_decoder.h"
#include "server/web_pages.h"

namespace {

constexpr const char* kEndpoint = "/backend/backend.php";

// The game skips one line after the headers before it reads the data, and needs two bytes
// after the data's closing marker: the body is that line, the data and a closing CR LF.
constexpr const char* kDataLine = "tessellix-scores 1\r\n";

void sendData(httplib::Response& response, const std::string& data) {
  response.set_content(kDataLine + data + "\r\n", "application/octet-stream");
}

void refuse(httplib::Response& response, int status, const std::string& why) {
  response.status = status;
  response.set_content(why + "\n", "text/plain");
}

}  // namespace

ScoreServer::ScoreServer(ScoreStore& store) : http_(std::make_unique<httplib::Server>()) {
  http_->set_payload_max_length(kMaxRequestBody);
  http_->set_tcp_nodelay(true);
  http_->set_read_timeout(5, 0);
  http_->set_write_timeout(5, 0);
  http_->Post(kEndpoint, [&store](const httplib::Request& request, httplib::Response& response) {
    std::string why;
    const auto submission = decodeSubmission(request.body, &why);
    if (!submission) return refuse(response, 400, why);
    if (isRefusedName(submission->name)) return sendData(response, writeRefusedReply());
    const auto result = store.submit(*submission);
    if (!result) return refuse(response, 500, "the score could not be stored");
    sendData(response, writeListReply(*result, submission->name));
  });
  const auto wrongMethod = [](const httplib::Request&, httplib::Response& response) {
    response.set_header("Allow", "POST");
    refuse(response, 405, "only POST is served here");
  };
  http_->Get(kEndpoint, wrongMethod);
  http_->Get("/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(homePage(), "text/html");
  });
  http_->Get("/games/tessellix", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(gamePage(), "text/html");
  });
  http_->Get("/scores.php", [&store](const httplib::Request& request, httplib::Response& response) {
    const std::string html = scoresPage(store, request.get_param_value("d"));
    if (html.empty()) return refuse(response, 404, "no such list");
    response.set_content(html, "text/html");
  });
  http_->Put(kEndpoint, wrongMethod);
  http_->Delete(kEndpoint, wrongMethod);
  http_->Patch(kEndpoint, wrongMethod);
  http_->Options(kEndpoint, wrongMethod);
}

ScoreServer::~ScoreServer() = default;

int ScoreServer::bind(const std::string& host, int port) {
  if (port == 0) return http_->bind_to_any_port(host);
  return http_->bind_to_port(host, port) ? port : -1;
}

bool ScoreServer::run() {
  return http_->listen_after_bind();
}

void ScoreServer::stop() {
  http_->stop();
}
