#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// One HTTP request as the score server's handler sees it, whatever engine received it, and the
// reply it gives.
struct HttpRequest {
  std::string method;                        // "GET", "POST", ...
  std::string path;                          // without the query
  std::map<std::string, std::string> query;  // decoded query arguments
  std::string body;
  std::string clientAddress;  // the peer's IP address as text
};

struct HttpReply {
  int status = 200;
  std::string contentType = "text/plain";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // Why a submission was refused, for the metrics, when the status alone does not say.
  std::string refusal = {};
};
