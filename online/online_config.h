#pragma once

// Build configuration of the online parts: the score server the game posts to and the root of
// the game's web site. Set through the CMake cache (TX_SCORE_HOST, TX_SCORE_PORT, TX_WEB_ROOT).

extern const char* const kScoreServerHost;
extern const int kScoreServerPort;
// Scheme and host of the web site, without a trailing slash, for example "http://example.org".
extern const char* const kWebSiteRoot;
