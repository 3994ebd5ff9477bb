/*
 * Holds this run's score server address and web root, starting from the build-time defaults.
 * setScoreServer replaces all three values together, and parseServerAddress reads a HOST:PORT
 * argument for it.
 */
#include "online/online_config.h"

#include <cstddef>

const char* const kScoreServerHost = TX_SCORE_HOST;
const int kScoreServerPort = TX_SCORE_PORT;
const char* const kWebSiteRoot = TX_WEB_ROOT;

namespace {

struct ServerSetting {
  std::string host = kScoreServerHost;
  int port = kScoreServerPort;
  std::string webRoot = kWebSiteRoot;
};

ServerSetting& setting() {
  // The setting is made on first use, so the defaults are copied from the constants when it is
  // first read.
  static ServerSetting value;
  return value;
}

}  // namespace

const std::string& scoreServerHost() {
  return setting().host;
}
int scoreServerPort() {
  return setting().port;
}
const std::string& webSiteRoot() {
  return setting().webRoot;
}

void setScoreServer(const std::string& host, int port) {
  ServerSetting& s = setting();
  s.host = host;
  s.port = port;
  const std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  s.webRoot = "http://" + shown + (port == 80 ? "" : ":" + std::to_string(port));
}

bool parseServerAddress(const std::string& text, std::string& host, int& port) {
  // rfind takes the last colon, so "[::1]:8080" splits into "[::1]" and "8080".
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos) return false;
  std::string name = text.substr(0, colon);
  const std::string digits = text.substr(colon + 1);
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') {
    name = name.substr(1, name.size() - 2);
  } else if (name.find(':') != std::string::npos) {
    return false;  // a bare IPv6 address is ambiguous: it needs its brackets
  }
  // More than five digits is refused before the loop, so the value cannot overflow an int. "99999"
  // still reaches the range check below and fails it.
  if (name.empty() || digits.empty() || digits.size() > 5) return false;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return false;
  host = name;
  port = value;
  return true;
}
