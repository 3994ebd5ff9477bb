/*
 * Reads a credentials file whole, then splits its text into lines to pick the user and password;
 * readRedisCredentials puts the path in front of any parse error.
 */
#include "server/redis_credentials.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

RedisCredentials parseRedisCredentials(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Dropping the CR makes a CR LF file give the same values as an LF one.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  RedisCredentials credentials;
  // Trailing empty lines were dropped, so "pw\n\n" is one line, a password for the default user; a
  // blank line in the middle still counts, so "u\n\npw" is three lines and an error.
  if (lines.size() == 1) {
    credentials.password = lines[0];
  } else if (lines.size() == 2) {
    credentials.user = lines[0];
    credentials.password = lines[1];
  } else {
    throw std::runtime_error(
        "a Redis credentials file holds a user and a password on two lines, or a password alone");
  }
  if (credentials.password.empty()) throw std::runtime_error("the Redis password is empty");
  return credentials;
}

RedisCredentials readRedisCredentials(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read the Redis credentials file " + path);
  std::ostringstream text;
  text << file.rdbuf();
  try {
    return parseRedisCredentials(text.str());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}
