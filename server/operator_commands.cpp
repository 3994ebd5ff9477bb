/*
 * Runs the operator's commands against a score store instead of serving it. parse turns argv into
 * a CommandLine, accepting each option only for the commands that use it and throwing
 * BadCommandLine otherwise. runOperatorCommand then opens the store and hands it to list, remove,
 * bans or reverify, each of which writes either plain text or one JSON object to `out`. jsonText,
 * isoTime and rowJson format rows in the same way for list and for reverify's failing rows. Exit
 * status 2 means a bad command line, 1 means the store or a ban change failed, and 0 means done.
 */
#include "server/operator_commands.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/ban_list.h"
#include "server/record_check.h"
#include "server/score_store.h"

const char* const kOperatorCommandsHelp =
    "Operator commands (tessellix-scored COMMAND [--store STORE] [--redis-credentials FILE]\n"
    "                   [--json] ...):\n"
    "  list [--mode N] [--top N | --all]   rows best first: id, name, level, score, time stored,\n"
    "                                      sender's address, verified (default: each mode's top "
    "20)\n"
    "  remove ID...                        remove rows by id\n"
    "  ban [--name NAME] [--address ADDRESS[/BITS]]...\n"
    "                                      refuse the later submissions of a name, an address or\n"
    "                                      a range; with neither, list the bans\n"
    "  unban [--name NAME] [--address ADDRESS[/BITS]]...   lift bans\n"
    "  reverify [--mode N] [--remove] [--remove-unrecorded]\n"
    "                                      replay every stored record and report the rows whose\n"
    "                                      record does not give their score (and remove them)\n"
    "A running server on the same store sees each change at its next request.\n";

namespace {

// `top` 0 means every row, which is what --all sets and what reverify asks store.rows for. The
// store defaults to a SQLite file in the working directory.
struct CommandLine {
  std::string command;
  std::string store = "sqlite:tessellix-scores.sqlite";
  std::string redisCredentials;
  bool json = false;
  int mode = 0;  // 0: every mode
  int64_t top = 20;
  bool removeFailing = false;
  bool removeUnrecorded = false;
  std::vector<int64_t> ids;
  std::vector<Ban> bans;
};

// Thrown only by parse and its helpers; runOperatorCommand turns it into exit status 2 with the
// help text.
struct BadCommandLine {
  std::string why;
};

// Refuses empty text, trailing characters and values outside [low, high]. "12x" fails on the
// trailing "x"; "--mode 4" fails the 1..3 range.
int64_t wholeNumber(const std::string& flag, const char* text, int64_t low, int64_t high) {
  char* end = nullptr;
  const long long n = std::strtoll(text, &end, 10);
  if (*text == '\0' || *end != '\0' || n < low || n > high) {
    throw BadCommandLine{"bad value for " + flag + ": " + text};
  }
  return n;
}

// argv[0] is the command word. Switches without a value are tried first, then bare ids for remove,
// then options that take a value. Under any other command, a stray bare word reaches the value
// branch and fails there, either as a missing value or as an unknown option.
CommandLine parse(int argc, char** argv) {
  CommandLine line;
  line.command = argv[0];
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--json") {
      line.json = true;
      continue;
    }
    // --all and --top both set `top`, so the later of the two wins: "--top 5 --all" lists
    // everything.
    if (flag == "--all" && line.command == "list") {
      line.top = 0;
      continue;
    }
    if (flag == "--remove" && line.command == "reverify") {
      line.removeFailing = true;
      continue;
    }
    if (flag == "--remove-unrecorded" && line.command == "reverify") {
      line.removeUnrecorded = true;
      continue;
    }
    if (flag.rfind("--", 0) != 0 && line.command == "remove") {
      line.ids.push_back(wholeNumber("an id", argv[i], 1, INT64_MAX));
      continue;
    }
    if (i + 1 >= argc) throw BadCommandLine{"missing value after " + flag};
    const char* value = argv[++i];
    if (flag == "--store") {
      line.store = value;
    } else if (flag == "--db") {
      // --db is shorthand for a SQLite store. --store and --db overwrite each other, so the last
      // one given is used.
      line.store = std::string("sqlite:") + value;
    } else if (flag == "--redis-credentials") {
      line.redisCredentials = value;
    } else if (flag == "--mode" && (line.command == "list" || line.command == "reverify")) {
      line.mode = static_cast<int>(wholeNumber(flag, value, 1, 3));
    } else if (flag == "--top" && line.command == "list") {
      line.top = wholeNumber(flag, value, 1, INT64_MAX);
    } else if ((flag == "--name" || flag == "--address") &&
               (line.command == "ban" || line.command == "unban")) {
      // makeBan checks the value (a name, or an address with an optional /BITS); an empty result
      // is reported as a bad value.
      const auto ban = makeBan(flag == "--name" ? Ban::Kind::Name : Ban::Kind::Address, value);
      if (!ban) throw BadCommandLine{"bad value for " + flag + ": " + value};
      line.bans.push_back(*ban);
    } else {
      throw BadCommandLine{"unknown option " + flag + " for " + line.command};
    }
  }
  // ban with no --name or --address is allowed because it just lists the bans, but remove and
  // unban have nothing to do without arguments.
  if (line.command == "remove" && line.ids.empty()) throw BadCommandLine{"remove needs ids"};
  if (line.command == "unban" && line.bans.empty()) {
    throw BadCommandLine{"unban needs --name or --address"};
  }
  return line;
}

// Text made safe inside a JSON string: quotes, backslashes and every byte outside printable
// ASCII escaped (rows written by hand may hold anything).
std::string jsonText(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The result is always 20 characters for a four-digit year, which fits the 32-byte buffer.
std::string isoTime(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// "verified" only says that a record is stored, not that it replays to the score; reverify is what
// checks that. The object always ends in "}", which reverify relies on.
std::string rowJson(const StoredScore& row) {
  return "{\"id\":" + std::to_string(row.id) + ",\"mode\":" + std::to_string(row.mode) +
         ",\"name\":" + jsonText(row.name) + ",\"level\":" + std::to_string(row.level) +
         ",\"score\":" + std::to_string(row.score) +
         ",\"stored\":" + jsonText(isoTime(row.posted)) + ",\"address\":" + jsonText(row.address) +
         ",\"verified\":" + (row.record.empty() ? "false" : "true") + "}";
}

std::string banJson(const Ban& ban) {
  return std::string("{\"kind\":\"") + (ban.kind == Ban::Kind::Name ? "name" : "address") +
         "\",\"value\":" + jsonText(ban.value) + "}";
}

// Mode 0 from the command line expands to all three modes.
std::vector<int> modesOf(const CommandLine& line) {
  if (line.mode != 0) return {line.mode};
  return {1, 2, 3};
}

// JSON output puts the rows of every mode into one flat array, using `first` to place the commas.
// Text output gives each mode a line such as "mode 2: 20 rows of 57" (shown of stored), and prints
// the column header only when there are rows.
int list(ScoreStore& store, const CommandLine& line, std::FILE* out) {
  if (line.json) std::fputs("{\"rows\":[", out);
  bool first = true;
  for (const int mode : modesOf(line)) {
    const std::vector<StoredScore> rows = store.rows(mode, line.top);
    if (!line.json) {
      std::fprintf(out, "mode %d: %zu row%s of %lld\n", mode, rows.size(),
                   rows.size() == 1 ? "" : "s", static_cast<long long>(store.count(mode)));
      if (!rows.empty()) {
        std::fprintf(out, "%10s  %-14s  %5s  %10s  %-20s  %-15s  %s\n", "ID", "NAME", "LEVEL",
                     "SCORE", "STORED", "ADDRESS", "VERIFIED");
      }
    }
    for (const StoredScore& row : rows) {
      if (line.json) {
        std::fprintf(out, "%s%s", first ? "" : ",", rowJson(row).c_str());
        first = false;
      } else {
        std::fprintf(out, "%10lld  %-14s  %5d  %10u  %-20s  %-15s  %s\n",
                     static_cast<long long>(row.id), row.name.c_str(), row.level, row.score,
                     isoTime(row.posted).c_str(), row.address.empty() ? "-" : row.address.c_str(),
                     row.record.empty() ? "no" : "yes");
      }
    }
  }
  if (line.json) std::fputs("]}\n", out);
  return 0;
}

// The store's count can be smaller than the number of ids asked for, as in "removed 2 of 3 rows".
int remove(ScoreStore& store, const CommandLine& line, std::FILE* out) {
  const int64_t removed = store.remove(line.ids);
  if (line.json) {
    std::fprintf(out, "{\"removed\":%lld}\n", static_cast<long long>(removed));
  } else {
    std::fprintf(out, "removed %lld of %zu row%s\n", static_cast<long long>(removed),
                 line.ids.size(), line.ids.size() == 1 ? "" : "s");
  }
  return 0;
}

// Changes are applied in order and stop at the first one the store refuses, returning 1; changes
// made before it stay in place. On success the full list of bans is printed, which is all a bare
// "ban" does.
int bans(ScoreStore& store, const CommandLine& line, std::FILE* out, std::FILE* err) {
  for (const Ban& ban : line.bans) {
    const bool done = line.command == "ban" ? store.ban(ban) : store.unban(ban);
    if (!done) {
      std::fprintf(err, "tessellix-scored: the store did not take the change to %s\n",
                   ban.value.c_str());
      return 1;
    }
  }
  const std::vector<Ban> now = store.bans();
  if (line.json) {
    std::fputs("{\"bans\":[", out);
    for (size_t i = 0; i < now.size(); ++i) {
      std::fprintf(out, "%s%s", i == 0 ? "" : ",", banJson(now[i]).c_str());
    }
    std::fputs("]}\n", out);
  } else {
    if (now.empty()) std::fputs("no bans\n", out);
    for (const Ban& ban : now) {
      std::fprintf(out, "banned %s %s\n", ban.kind == Ban::Kind::Name ? "name" : "address",
                   ban.value.c_str());
    }
  }
  return 0;
}

// Reads every row of each chosen mode and sorts it into matching, unrecorded (no record to replay)
// or failing. Only the categories the flags name are removed, in one store call, after the whole
// check is done.
int reverify(ScoreStore& store, const CommandLine& line, std::FILE* out) {
  int64_t checked = 0;
  int64_t matching = 0;
  std::vector<std::pair<StoredScore, RecordCheck>> failing;
  std::vector<StoredScore> unrecorded;
  for (const int mode : modesOf(line)) {
    for (StoredScore& row : store.rows(mode, 0)) {
      ++checked;
      const RecordCheck check = checkStoredRecord(row);
      if (check.verdict == RecordCheck::Verdict::Matches) {
        ++matching;
      } else if (check.verdict == RecordCheck::Verdict::Unrecorded) {
        unrecorded.push_back(std::move(row));
      } else {
        failing.emplace_back(std::move(row), check);
      }
    }
  }
  std::vector<int64_t> doomed;
  if (line.removeFailing) {
    for (const auto& [row, check] : failing) doomed.push_back(row.id);
  }
  if (line.removeUnrecorded) {
    for (const StoredScore& row : unrecorded) doomed.push_back(row.id);
  }
  // Skips the store call when neither flag picked any rows.
  const int64_t removed = doomed.empty() ? 0 : store.remove(doomed);

  if (line.json) {
    std::fprintf(out, "{\"checked\":%lld,\"matching\":%lld,\"unrecorded\":[",
                 static_cast<long long>(checked), static_cast<long long>(matching));
    for (size_t i = 0; i < unrecorded.size(); ++i) {
      std::fprintf(out, "%s%lld", i == 0 ? "" : ",", static_cast<long long>(unrecorded[i].id));
    }
    std::fputs("],\"failing\":[", out);
    for (size_t i = 0; i < failing.size(); ++i) {
      std::string row = rowJson(failing[i].first);
      // Drops the row object's closing brace so that "why" can be added inside the same object.
      row.pop_back();
      std::fprintf(out, "%s%s,\"why\":%s}", i == 0 ? "" : ",", row.c_str(),
                   jsonText(failing[i].second.why).c_str());
    }
    std::fprintf(out, "],\"removed\":%lld}\n", static_cast<long long>(removed));
    return 0;
  }
  for (const auto& [row, check] : failing) {
    std::fprintf(out, "row %lld (mode %d, %s, level %d, score %u): %s\n",
                 static_cast<long long>(row.id), row.mode, row.name.c_str(), row.level, row.score,
                 check.why.c_str());
  }
  std::fprintf(out,
               "checked %lld row%s: %lld match their record, %zu have no record, %zu do not "
               "replay to their score; removed %lld\n",
               static_cast<long long>(checked), checked == 1 ? "" : "s",
               static_cast<long long>(matching), unrecorded.size(), failing.size(),
               static_cast<long long>(removed));
  return 0;
}

}  // namespace

// Only an exact, case-sensitive match with one of the five words counts.
bool isOperatorCommand(const char* word) {
  for (const char* command : {"list", "remove", "ban", "unban", "reverify"}) {
    if (std::strcmp(word, command) == 0) return true;
  }
  return false;
}

// Any command word that is not list, remove, ban or unban falls through to reverify, so callers
// check isOperatorCommand first. A failure to open the store, or any std::exception from the
// command, gives status 1.
int runOperatorCommand(int argc, char** argv, std::FILE* out, std::FILE* err) {
  CommandLine line;
  try {
    line = parse(argc, argv);
  } catch (const BadCommandLine& bad) {
    std::fprintf(err, "tessellix-scored %s: %s\n%s", argv[0], bad.why.c_str(),
                 kOperatorCommandsHelp);
    return 2;
  }
  try {
    // The store is opened with the system clock as its time source and is closed when `store` goes
    // out of scope, on every return path.
    const std::unique_ptr<ScoreStore> store = openScoreStore(line.store, std::chrono::system_clock::now, line.redisCredentials);
    if (line.command == "list") return list(*store, line, out);
    if (line.command == "remove") return remove(*store, line, out);
    if (line.command == "ban" || line.command == "unban") return bans(*store, line, out, err);
    return reverify(*store, line, out);
  } catch (const std::exception& e) {
    std::fprintf(err, "tessellix-scored %s: %s\n", line.command.c_str(), e.what());
    return 1;
  }
}
