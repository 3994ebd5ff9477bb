/*
 * Builds the web site's pages as whole HTML strings. Every page goes through page(), which wraps
 * the content in the shared head, the inline style sheet kStyle, a header and a footer. modeLinks
 * and scoreTable build the parts the list pages share, and the ScoreStore passed in supplies the
 * rows, the purge date and the dates that have daily tables. A page function returns an empty
 * string when its mode or date is not valid, leaving the caller to answer that request otherwise.
 */
#include "server/web_pages.h"

#include <algorithm>

#include "puzzle/daily_seeds.h"
#include "server/score_store.h"

namespace {

// The game's colours: the warm yellow of its background, the navy of its headings, the violet
// of the board's frame.
constexpr const char* kStyle = R"css(
:root { color-scheme: light; }
* { box-sizing: border-box; }
body { margin: 0; background: #facc54; color: #173f6b;
       font: 16px/1.5 system-ui, -apple-system, "Segoe UI", Roboto, "DejaVu Sans", sans-serif; }
header { background: #175eb3; color: #fff; padding: 14px 16px; border-bottom: 5px solid #c761ff; }
header a { color: #fff; text-decoration: none; font-weight: 700; font-size: 1.35rem; }
main { max-width: 760px; margin: 20px auto; padding: 0 12px; }
.card { background: #fffaf0; border: 3px solid #175eb3; border-radius: 14px; padding: 16px 18px;
        box-shadow: 0 4px 0 #c79a2e; }
h1 { margin: 0 0 12px; font-size: 1.6rem; color: #175eb3; }
p { margin: 8px 0; }
nav.modes { display: flex; flex-wrap: wrap; gap: 8px; margin: 0 0 14px; }
nav.modes a { padding: 6px 14px; border-radius: 999px; background: #fff; border: 2px solid #175eb3;
              color: #175eb3; text-decoration: none; font-weight: 600; }
nav.modes a.current { background: #175eb3; color: #fff; }
table { width: 100%; border-collapse: collapse; font-variant-numeric: tabular-nums; }
th, td { padding: 6px 8px; text-align: left; border-bottom: 1px solid #e7d7b0; }
th { color: #175eb3; border-bottom: 2px solid #175eb3; }
td.number, th.number { text-align: right; white-space: nowrap; }
td.name { word-break: break-all; }
th.rank { width: 3.5em; }
th.level { width: 4.5em; }
tr:nth-child(even) td { background: #fff3d6; }
.empty { color: #5c4a1c; font-style: italic; }
.note { color: #5c4a1c; font-size: 0.9rem; }
nav.days { display: flex; flex-wrap: wrap; gap: 6px 14px; margin: 10px 0 0; }
nav.days a, p a { color: #175eb3; font-weight: 600; }
footer { text-align: center; font-size: 0.85rem; color: #3d3214; margin: 18px 0; }
@media (max-width: 480px) {
  body { font-size: 15px; }
  th, td { padding: 5px 4px; }
  h1 { font-size: 1.3rem; }
}
)css";

// The title is escaped for both the title element and the h1; the content is inserted as it is, so
// callers escape any text they put in it.
std::string page(const std::string& title, const std::string& content) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
         escapeHtml(title) + "</title>\n<style>" + kStyle +
         "</style></head>\n<body>\n<header><a href=\"/\">Tessellix</a></header>\n<main>\n"
         "<div class=\"card\">\n<h1>" +
         escapeHtml(title) + "</h1>\n" + content +
         "</div>\n</main>\n<footer>Tessellix - a tile puzzle for the Linux desktop</footer>\n"
         "</body></html>\n";
}

// The names the game gives its modes.
constexpr const char* kModeNames[kModeCount] = {"Casual", "Classic", "Expert"};

// The three modes' pages as links: the weekly lists, or a day's tables when `date` is set.
std::string modeLinks(int current, int32_t date = 0) {
  // `current` = 0, as the home, game and not-found pages pass, marks no link as current.
  std::string links = "<nav class=\"modes\" aria-label=\"Modes\">";
  for (int mode = 1; mode <= kModeCount; ++mode) {
    const std::string n = std::to_string(mode);
    // The ampersand is written as &amp; because it stands inside an HTML attribute; a browser
    // reads it back as a plain '&'.
    const std::string href = date == 0 ? "/scores.php?gid=tsx&amp;d=" + n
                                       : "/daily?d=" + n + "&amp;date=" + formatIsoDate(date);
    links += "<a href=\"" + href + "\"" +
             (mode == current ? " class=\"current\" aria-current=\"page\"" : "") + ">" +
             kModeNames[mode - 1] + "</a>";
  }
  return links + "</nav>\n";
}

// A list's table of up to twenty rows.
std::string scoreTable(const std::vector<ListedScore>& top) {
  std::string rows;
  int rank = 0;
  for (const ListedScore& row : top) {
    // Ranks are row positions counted from 1, in the order store gives them.
    rows += "<tr><td class=\"number\">" + std::to_string(++rank) + "</td><td class=\"name\">" +
            escapeHtml(row.name) + "</td><td class=\"number\">" + std::to_string(row.level) +
            "</td><td class=\"number\">" + groupThousands(row.score) + "</td></tr>\n";
  }
  // With no rows the table keeps its header and shows one cell spanning all four columns.
  if (rows.empty()) rows = "<tr><td colspan=\"4\" class=\"empty\">No scores yet.</td></tr>\n";
  return "<table>\n<thead><tr><th class=\"number rank\">Rank</th><th>Name</th>"
         "<th class=\"number level\">Level</th><th class=\"number\">Score</th></tr>"
         "</thead>\n<tbody>\n" +
         rows + "</tbody>\n</table>\n";
}

}  // namespace

std::string escapeHtml(const std::string& text) {
  std::string out;
  // Only these five characters are replaced; all other bytes, including those of UTF-8 sequences,
  // are copied as they are.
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
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string groupThousands(uint64_t value) {
  std::string digits = std::to_string(value);
  // Commas go in from the right. For 1234567 (7 digits) a comma is inserted at 4, giving
  // "1234,567", then at 1, giving "1,234,567"; values under 1000 give a start of 0 or less and
  // stay as they are.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

std::string homePage() {
  return page("Tessellix",
              "<p>A tile puzzle: a board of coloured blocks, cleared group by group. Click a "
              "group of two or more blocks of one colour to mark it, click it again to remove "
              "it.</p>\n<p><a href=\"/games/tessellix\">About the game</a></p>\n"
              "<h2>Online scores</h2>\n" +
                  modeLinks(0));
}

std::string gamePage() {
  return page("About Tessellix",
              "<p>Each level fills the ten by ten board with blocks in three to six colours. "
              "Remove groups of two or more blocks of one colour; the blocks above fall and the "
              "columns close up to the right. Larger groups score more, and so do higher "
              "levels.</p>\n<p>When no group is left, the level ends: with few enough blocks "
              "left it is cleared with a bonus and the next, harder level begins; with more, "
              "the game is over. The three modes differ in how many blocks a level lets "
              "remain.</p>\n<p>The last removal can be undone. After a game, a good score "
              "enters the table of its mode, and can be sent to the online lists.</p>\n" +
                  modeLinks(0));
}

std::string modeName(int mode) {
  // Any number outside the game's modes gives an empty name.
  return isGameMode(mode) ? kModeNames[mode - 1] : "";
}

std::string scoresPage(ScoreStore& store, const std::string& mode) {
  // Only the exact strings "1", "2" and "3" pass, so mode[0] below is always a digit from 1 to 3.
  if (mode != "1" && mode != "2" && mode != "3") return {};
  const int number = mode[0] - '0';
  return page("Online scores - " + modeName(number),
              modeLinks(number) + scoreTable(store.top(number)) +
                  "<p class=\"note\">List is purged weekly - Last Purge: " + store.lastPurgeDate() +
                  "</p>\n<p><a href=\"/daily?d=" + mode +
                  "\">Daily challenge</a>: the same levels for every player each day.</p>\n");
}

std::string dailyPage(ScoreStore& store, const std::string& mode, const std::string& date,
                      int32_t today) {
  // An empty mode is allowed here, unlike scoresPage, and means mode 1.
  if (!mode.empty() && mode != "1" && mode != "2" && mode != "3") return {};
  const int number = mode.empty() ? 1 : mode[0] - '0';
  const int32_t day = date.empty() ? today : parseIsoDate(date);
  // parseIsoDate's 0 marks a date text that did not parse, and gives no page.
  if (day == 0) return {};
  std::string earlier;
  for (const int32_t other : store.dailyDates()) {
    // The day shown and any day after `today` are left out of the links to other days.
    if (other == day || other > today) continue;
    earlier += "<a href=\"/daily?d=" + std::to_string(number) +
               "&amp;date=" + formatIsoDate(other) + "\">" + formatDayDate(other) + "</a>";
  }
  std::string content = modeLinks(number, day) + scoreTable(store.dailyTop(day, number)) +
                        "<p class=\"note\">Every player gets the same levels on the same day "
                        "(UTC). A game counts for its day when sent by the end of the next.</p>\n";
  // The link back to today is shown only on an earlier day's page.
  if (day != today) {
    content += "<p><a href=\"/daily?d=" + std::to_string(number) + "\">Today's tables</a></p>\n";
  }
  if (!earlier.empty()) {
    content += "<h2>Other days</h2>\n<nav class=\"days\" aria-label=\"Other days\">" + earlier +
               "</nav>\n";
  }
  content += "<p><a href=\"/scores.php?gid=tsx&amp;d=" + std::to_string(number) +
             "\">Weekly list</a></p>\n";
  return page("Daily challenge of " + formatDayDate(day) + " - " + modeName(number), content);
}

std::string notFoundPage() {
  return page("Page not found",
              "<p>There is no page at this address.</p>\n<p><a href=\"/\">Home</a> - "
              "<a href=\"/daily\">Daily challenge</a></p>\n" +
                  modeLinks(0));
}
