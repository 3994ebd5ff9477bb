#include "server/web_pages.h"

#include "server/score_store.h"

namespace {

std::string page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
         "</title></head>\n<body>\n<h1>" + title + "</h1>\n" + body + "</body></html>\n";
}

// Stored names hold only A-Z, 0-9, space, '.' and '!', but escape anyway.
std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::string homePage() {
  return page("Tessellix",
              "<p>A tile puzzle game.</p>\n<p><a href=\"/games/tessellix\">The game</a> - "
              "online lists: <a href=\"/scores.php?gid=tsx&amp;d=1\">mode 1</a>, "
              "<a href=\"/scores.php?gid=tsx&amp;d=2\">mode 2</a>, "
              "<a href=\"/scores.php?gid=tsx&amp;d=3\">mode 3</a></p>\n");
}

std::string gamePage() {
  return page("Tessellix",
              "<p>Click a group of two or more blocks of one colour to mark it, click it again "
              "to remove it. Clear the board down to what the level allows.</p>\n"
              "<p><a href=\"/\">Home</a></p>\n");
}

std::string scoresPage(ScoreStore& store, const std::string& mode) {
  if (mode != "1" && mode != "2" && mode != "3") return {};
  std::string rows;
  int rank = 0;
  for (const ListedScore& row : store.top(mode[0] - '0')) {
    rows += "<tr><td>" + std::to_string(++rank) + "</td><td>" + escaped(row.name) + "</td><td>" +
            std::to_string(row.level) + "</td><td>" + std::to_string(row.score) + "</td></tr>\n";
  }
  return page("Tessellix online scores, mode " + mode,
              "<table>\n<tr><th>Rank</th><th>Name</th><th>Level</th><th>Score</th></tr>\n" + rows +
                  "</table>\n<p>List is purged weekly - Last Purge: " + store.lastPurgeDate() +
                  "</p>\n<p><a href=\"/\">Home</a></p>\n");
}
