#pragma once

#include <string>

class ScoreStore;

// The small web site the game's links open when the site root points at this server: a home
// page, the game's page, and the online list of a mode ("/scores.php?gid=tsx&d=N").
std::string homePage();
std::string gamePage();
// The list of mode d (1 to 3) as HTML; nothing for any other mode.
std::string scoresPage(ScoreStore& store, const std::string& mode);
