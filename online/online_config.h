#pragma once

#include <string>

// The score server the game posts to and the root of the game's web site. The defaults are
// build configuration (the CMake cache variables TX_SCORE_HOST, TX_SCORE_PORT, TX_WEB_ROOT); the
// command line can point a run at another server (--score-server HOST:PORT), and the web root
// then follows that server, which serves the game's pages too. Set before the game starts and
// read-only afterwards: the online worker reads its copy of the address, never these.

extern const char* const kScoreServerHost;
extern const int kScoreServerPort;
// Scheme and host of the web site, without a trailing slash, for example "http://example.org".
extern const char* const kWebSiteRoot;

const std::string& scoreServerHost();
int scoreServerPort();
const std::string& webSiteRoot();

// Uses the server at host:port for this run, and "http://host[:port]" as the web root (the port
// left out when it is 80).
void setScoreServer(const std::string& host, int port);

// Reads "HOST:PORT" (an IPv6 address in brackets: "[::1]:8080"). The host is not empty, the
// port a decimal number from 1 to 65535. False, with the outputs untouched, for anything else.
bool parseServerAddress(const std::string& text, std::string& host, int& port);
