#pragma once

#include <string>

// The user and password the server gives Redis. They come from a file, never from the command
// line, where every user of the machine can read them.
struct RedisCredentials {
  std::string user;  // empty: Redis's default user (a server with only requirepass)
  std::string password;
};

// Reads a credentials file: the user on its first line and the password on its second, or the
// password alone on a single line for the default user. A line's end (LF or CR LF) is not part
// of it; nothing else is trimmed. Throws std::runtime_error, saying why, for a file that cannot
// be read or holds no password.
RedisCredentials readRedisCredentials(const std::string& path);

// The same for the text of such a file.
RedisCredentials parseRedisCredentials(const std::string& text);
