#pragma once

#include <cstdint>
#include <string>

class ScoreStore;

// The small web site the game's links open when the site root points at this server: a home
// page, the game's page, the online list of a mode ("/scores.php?gid=tsx&d=N") and its daily
// tables. Plain HTML
// with its style inline, no scripts, readable from a phone's width to a desktop's.
std::string homePage();
std::string gamePage();
// The list of mode d (1 to 3) as HTML, the same best twenty the game shows; nothing for any
// other mode.
std::string scoresPage(ScoreStore& store, const std::string& mode);
// The daily tables ("/daily?d=N&date=YYYY-MM-DD"): the best twenty of the date's table of mode
// d (1 when not given), the date `today` (yyyymmdd) when none is given, with links to the other
// modes and to the other days that have tables. Nothing for a mode or a date that is not one.
std::string dailyPage(ScoreStore& store, const std::string& mode, const std::string& date,
                      int32_t today);
// What an address that names no page gets, with the 404 status.
std::string notFoundPage();
// "Casual", "Classic" or "Expert", as the game names its modes 1 to 3.
std::string modeName(int mode);

// Text made safe to stand in HTML, in element content and in quoted attributes.
std::string escapeHtml(const std::string& text);
// A number with a comma between groups of three digits, as the game writes scores: 1,234,567.
std::string groupThousands(uint64_t value);
