// The operator's commands of tessellix-scored against the server program as it runs, on SQLite
// and on Redis: a removed row leaves the replies and the pages at once, bans by name and by
// address refuse a sender until lifted, reverify finds a row written behind the server's back,
// and list --json reads back as the store holds it. Real sockets on 127.0.0.x.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "json_reader.h"
#include "online/payload_cipher.h"
#include "online/protocol_constants.h"
#include "puzzle/board.h"
#include "puzzle/game_record.h"
#include "puzzle/puzzle_state.h"
#include "recorded_game.h"
#include "redis_fixture.h"
#include "running_server.h"
#include "server/score_store.h"
#include "server_fixture.h"
#include "tests/puzzle/record_bot.h"

namespace {

// What the game reads from a submission's reply: the row count (-2 for a refusal), the names
// listed and the posted score's position.
struct ListReply {
  int32_t count = 0;
  std::vector<std::string> names;
  int32_t position = 0;
};

// Reads four bytes starting at `at` with the first byte least significant: the loop starts from
// bytes[at + 3] and shifts each earlier byte in below it, so 01 00 00 00 gives 1. There is no
// bounds check, so the caller must make sure that at + 4 <= bytes.size().
int32_t int32At(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return static_cast<int32_t>(value);
}

// Any failure is recorded through ADD_FAILURE and gives back an empty list with count 0. A
// caller's test for count == -2 or count > 0 therefore fails too, instead of passing by chance.
ListReply readListReply(const std::string& reply) {
  ListReply list;
  const size_t headersEnd = reply.find("\r\n\r\n");
  if (reply.compare(0, 15, "HTTP/1.1 200 OK") != 0 || headersEnd == std::string::npos) {
    ADD_FAILURE() << reply;
    return list;
  }
  size_t at = reply.find('\n', headersEnd + 4) + 1;  // past the line before the data
  // Eight bytes must remain here, one word for the version and one for the row count.
  if (at + 8 > reply.size() || int32At(reply, at) != 65537) {
    ADD_FAILURE() << "no version word";
    return list;
  }
  list.count = int32At(reply, at + 4);
  at += 8;
  // The loop stops early when the reply runs out. In that case names can hold fewer entries than
  // count says.
  for (int32_t row = 0; row < list.count && at + 2 <= reply.size(); ++row) {
    // The name's length is the byte after the marker, read unsigned. For "FIRST" it is 5, so the
    // row takes 2 + 5 + 6 = 13 bytes.
    const size_t length = static_cast<uint8_t>(reply[at + 1]);
    list.names.push_back(reply.substr(at + 2, length));
    at += 2 + length + 2 + 4;  // marker, length, name, extra, level, score
  }
  // The position is one byte past the end of the rows. With a refusal (count -2) or an empty list
  // it is not read and stays 0.
  if (list.count > 0 && at + 5 <= reply.size()) list.position = int32At(reply, at + 1);
  return list;
}

// One submission in mode 1 sent from `source` (a loopback address) to the server on 127.0.0.1,
// with the game's record when given.
ListReply submitFrom(int port, const std::string& source, const std::string& name, uint32_t score,
                     int level = 3, const std::string& record = "") {
  // The fields are joined as a query string, enciphered with the protocol's key and sent as the
  // form field data. Mode (dif) is fixed at 1, and rec is added only when a record is given.
  const std::string body =
      "data=" + encipherPayload("gid=tessellix&dif=1&lvl=" + std::to_string(level) +
                                    "&arg=" + name + "&int=" + std::to_string(score) +
                                    (record.empty() ? "" : "&rec=" + record),
                                protocol::kPayloadKey);
  // The request is written by hand so that the socket can be bound to `source` before connecting.
  // That gives each case its own peer address on the server's side.
  const std::string request =
      "POST /backend/backend.php HTTP/1.1\r\nHost: test\r\nConnection: close\r\n"
      "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
      std::to_string(body.size()) + "\r\n\r\n" + body;
  // from keeps port 0, so bind picks any free local port on the chosen loopback address.
  sockaddr_in from{};
  sockaddr_in to{};
  from.sin_family = to.sin_family = AF_INET;
  inet_pton(AF_INET, source.c_str(), &from.sin_addr);
  inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  to.sin_port = htons(static_cast<uint16_t>(port));
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // With the receive timeout, a server that never answers ends the recv loop after 10 s instead of
  // hanging the test.
  timeval timeout{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  // If either step fails, the empty ListReply counts as neither a refusal nor a stored score.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    ::close(fd);
    ADD_FAILURE() << "cannot connect from " << source;
    return {};
  }
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  // The request asked for Connection: close, so reading until recv returns 0 collects the whole
  // reply before it is parsed.
  std::string reply;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, n);
  ::close(fd);
  return readListReply(reply);
}

// status stays -1 when the pipe cannot be made or the program did not exit normally. out holds
// everything it wrote to standard output.
struct CommandRun {
  int status = -1;
  std::string out;
};

// Runs tessellix-scored with the arguments and gives its exit status and standard output (its
// complaints are dropped).
CommandRun runProgram(std::vector<std::string> args) {
  // The program's path also becomes argv[0]. The argv pointers point into args, which lives until
  // execv has run in the child.
  args.insert(args.begin(), TX_SCORED_PROGRAM);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t pid = ::fork();
  // In the child, standard output goes to the pipe and standard error to /dev/null. Both pipe ends
  // are then closed so that only the duplicated descriptor stays open. If execv fails, the child
  // exits with 127.
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    const int none = ::open("/dev/null", O_WRONLY);
    ::dup2(none, STDERR_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::execv(TX_SCORED_PROGRAM, argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  // The parent reads to end of file before waitpid. A child writing more than the pipe holds would
  // otherwise block while the parent waits for it to exit.
  CommandRun run;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) run.out.append(buffer, n);
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A program killed by a signal reports -1, never a status that a test could take for 0 or 2.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The mode-1 scores page of the running server.
std::string scoresPage(int port) {
  httplib::Client client("127.0.0.1", port);
  const auto result = client.Get("/scores.php?gid=tsx&d=1");
  // A failed request gives an empty page, so the callers' find checks see no names.
  return result ? result->body : std::string();
}

// Each test runs once per store named by the parameter. The server and every command the test runs
// are pointed at the same store, so both see the same rows.
class OperatorCommandsTest : public TempFolderTest,
                             public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // For Redis a fresh server process is started and its URL is used. For SQLite the store is the
    // temporary folder's database file.
    if (GetParam() == "redis") {
      redis_ = std::make_unique<RedisProcess>();
      store_ = redis_->url();
    } else {
      store_ = "sqlite:" + dbPath();
    }
    // With --allow-unverified the server stores submissions that carry no record, which the list
    // test later sees as unverified rows.
    server_ = std::make_unique<RunningServer>(
        dbPath(), std::vector<std::string>{"--store", store_, "--submissions-per-minute", "0",
                                           "--quiet", "--allow-unverified"});
    // A port of 0 means the server never listened. Every later step would fail, so the test stops
    // here.
    ASSERT_GT(server_->port(), 0);
  }

  // tessellix-scored COMMAND --store STORE ARGUMENTS...
  CommandRun command(const std::string& name, const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> args = {name, "--store", store_};
    args.insert(args.end(), arguments.begin(), arguments.end());
    return runProgram(args);
  }

  // The rows of `list --json --all --mode 1`, read back; fails the test when it does not parse.
  std::vector<JsonValue> listed() {
    // --all lists every row rather than a top slice, and --mode 1 matches the mode that submitFrom
    // always sends.
    const CommandRun run = command("list", {"--json", "--all", "--mode", "1"});
    EXPECT_EQ(run.status, 0);
    const auto json = readJson(run.out);
    if (!json) {
      ADD_FAILURE() << "list --json is no JSON: " << run.out;
      return {};
    }
    // operator[] uses map::at, so output without a "rows" key throws std::out_of_range instead of
    // giving an empty list.
    return (*json)["rows"].items;
  }

  // Gives the id of the first listed row with that name. It gives 0 after recording a failure when
  // there is none, so a missing row also fails the command that uses the id.
  int64_t idOf(const std::string& name) {
    for (const JsonValue& row : listed()) {
      if (row["name"].text == name) return row["id"].number();
    }
    ADD_FAILURE() << name << " is not listed";
    return 0;
  }

  int port() const { return server_->port(); }

  // redis_ stays null for SQLite. Because it is declared before server_, it is destroyed after it,
  // so the server stops before the Redis it talks to.
  std::unique_ptr<RedisProcess> redis_;
  std::string store_;
  std::unique_ptr<RunningServer> server_;
};

// The four scores are spaced so that each later step has a known place once the second one is
// removed.
TEST_P(OperatorCommandsTest, RemovedRowLeavesRepliesAndPagesAndThoseBelowMoveUp) {
  for (const auto& [name, score] : std::vector<std::pair<std::string, uint32_t>>{
           {"FIRST", 500}, {"OFFENSIVE", 400}, {"THIRD", 300}, {"FOURTH", 200}}) {
    submitFrom(port(), "127.0.0.1", name, score);
  }
  EXPECT_NE(scoresPage(port()).find("OFFENSIVE"), std::string::npos);

  const CommandRun removed = command("remove", {std::to_string(idOf("OFFENSIVE"))});
  EXPECT_EQ(removed.status, 0);
  EXPECT_EQ(removed.out, "removed 1 of 1 row\n");

  // Below FOURTH, the fourth place is now the fifth score sent.
  const ListReply next = submitFrom(port(), "127.0.0.1", "FIFTH", 100);
  EXPECT_EQ(next.names, (std::vector<std::string>{"FIRST", "THIRD", "FOURTH", "FIFTH"}));
  EXPECT_EQ(next.position, 4);
  EXPECT_EQ(submitFrom(port(), "127.0.0.1", "BETWEEN", 250).position, 3);
  EXPECT_EQ(scoresPage(port()).find("OFFENSIVE"), std::string::npos);

  // An id that is no longer there removes nothing.
  EXPECT_EQ(command("remove", {"--json", std::to_string(idOf("FIRST") + 1)}).out,
            "{\"removed\":0}\n");
}

TEST_P(OperatorCommandsTest, BannedNameAndAddressAreRefusedUntilLifted) {
  // The name is given in lower case here, and the ban list below shows it upper-cased.
  ASSERT_EQ(command("ban", {"--name", "cheater", "--address", "127.0.0.2"}).status, 0);
  const CommandRun bans = command("ban", {"--json"});
  EXPECT_EQ(bans.out,
            "{\"bans\":[{\"kind\":\"name\",\"value\":\"CHEATER\"},"
            "{\"kind\":\"address\",\"value\":\"127.0.0.2\"}]}\n");

  struct Case {
    std::string source;
    std::string name;
    bool refused;
  };
  // A name ban matches the whole name only, and an address ban matches the exact address only.
  const std::vector<Case> banned = {
      {"127.0.0.1", "CHEATER", true},    // the name from anywhere
      {"127.0.0.2", "HONEST", true},     // anything from the address
      {"127.0.0.3", "HONEST", false},    // a neighbour of the address
      {"127.0.0.1", "CHEATER2", false},  // a name holding the banned one
  };
  // The server marks a refusal with the row count -2.
  for (const Case& c : banned) {
    EXPECT_EQ(submitFrom(port(), c.source, c.name, 10).count == -2, c.refused)
        << c.name << " from " << c.source;
  }

  // Lifting both bans in one call leaves the list empty, which the command reports as "no bans".
  EXPECT_EQ(command("unban", {"--name", "CHEATER", "--address", "127.0.0.2"}).out, "no bans\n");
  EXPECT_GT(submitFrom(port(), "127.0.0.1", "CHEATER", 10).count, 0);
  EXPECT_GT(submitFrom(port(), "127.0.0.2", "HONEST", 10).count, 0);

  // A range takes in every address within it.
  ASSERT_EQ(command("ban", {"--address", "127.0.0.0/30"}).status, 0);
  EXPECT_EQ(submitFrom(port(), "127.0.0.3", "HONEST", 10).count, -2);
  EXPECT_GT(submitFrom(port(), "127.0.0.5", "HONEST", 10).count, 0);
}

TEST_P(OperatorCommandsTest, ListJsonMatchesTheStoreWithEachRowsSender) {
  submitFrom(port(), "127.0.0.1", "ONE", 300);
  submitFrom(port(), "127.0.0.4", "TWO", 700);
  submitFrom(port(), "127.0.0.4", "THREE", 300);

  const std::vector<JsonValue> rows = listed();
  const std::unique_ptr<ScoreStore> store = openScoreStore(store_);
  const std::vector<StoredScore> stored = store->rows(1, 0);
  ASSERT_EQ(rows.size(), 3u);
  ASSERT_EQ(stored.size(), 3u);
  // Rows come highest score first. ONE and THREE tie at 300 and keep the order they were sent in.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"TWO", "127.0.0.4"}, {"ONE", "127.0.0.1"}, {"THREE", "127.0.0.4"}};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]["name"].text, expected[i].first);
    EXPECT_EQ(rows[i]["address"].text, expected[i].second);
    EXPECT_EQ(rows[i]["id"].number(), stored[i].id);
    EXPECT_EQ(rows[i]["score"].number(), stored[i].score);
    // Level 3 is submitFrom's default, and these scores come without a record, so none of them is
    // verified.
    EXPECT_EQ(rows[i]["level"].number(), 3);
    EXPECT_EQ(rows[i]["mode"].number(), 1);
    EXPECT_FALSE(rows[i]["verified"].boolean);
    // Only the stored time's length is checked, against a timestamp written out in the same
    // 20-character form.
    EXPECT_EQ(rows[i]["stored"].text.size(), std::string("2026-12-13T12:00:00Z").size());
  }
  // The top N is the first N of the whole list.
  const auto top = readJson(command("list", {"--json", "--mode", "1", "--top", "2"}).out);
  ASSERT_TRUE(top);
  ASSERT_EQ((*top)["rows"].items.size(), 2u);
  EXPECT_EQ((*top)["rows"].items[1]["name"].text, "ONE");
}

TEST_P(OperatorCommandsTest, ReverifyFindsARowWrittenBehindTheServersBack) {
  // A game played through the rules, stored with its record, and the same record under a
  // forged score: both written by another program straight into the store.
  GameRecord record;
  Board board;
  PuzzleState state;
  playBotGame(1, 4242, board, state, record);
  const std::string text = encodeGameRecord(record);
  {
    // The store handle is closed at the end of this block, before the server and the command read
    // the same store.
    const std::unique_ptr<ScoreStore> store = openScoreStore(store_);
    ASSERT_TRUE(store->submit(Submission{1, state.level, state.score, "GENUINE"},
                              SubmissionOrigin{"192.0.2.1", text}));
    ASSERT_TRUE(store->submit(Submission{1, state.level, state.score + 100000, "FORGED"},
                              SubmissionOrigin{"192.0.2.2", text}));
    ASSERT_TRUE(store->submit(Submission{1, state.level, 5, "GARBLED"},
                              SubmissionOrigin{"192.0.2.3", "not a record"}));
  }
  submitFrom(port(), "127.0.0.1", "UNRECORDED", 1);

  const CommandRun report = command("reverify", {"--json"});
  ASSERT_EQ(report.status, 0);
  const auto json = readJson(report.out);
  ASSERT_TRUE(json) << report.out;
  // The four rows checked are GENUINE, FORGED, GARBLED and UNRECORDED. Only GENUINE replays to its
  // stored score, and UNRECORDED has no record to replay.
  EXPECT_EQ((*json)["checked"].number(), 4);
  EXPECT_EQ((*json)["matching"].number(), 1);
  ASSERT_EQ((*json)["unrecorded"].items.size(), 1u);
  EXPECT_EQ((*json)["unrecorded"].items[0].number(), idOf("UNRECORDED"));
  const std::vector<JsonValue>& failing = (*json)["failing"].items;
  ASSERT_EQ(failing.size(), 2u);
  EXPECT_EQ(failing[0]["name"].text, "FORGED");
  // The reason quotes what the record actually replays to, which is the genuine score, 100000
  // below the forged one.
  EXPECT_EQ(failing[0]["why"].text, "the record replays to mode 1, level " +
                                        std::to_string(state.level) + ", score " +
                                        std::to_string(state.score));
  EXPECT_EQ(failing[1]["name"].text, "GARBLED");
  EXPECT_EQ((*json)["removed"].number(), 0);

  // With --remove the failing rows go, and the running server no longer lists them.
  ASSERT_EQ(command("reverify", {"--remove"}).status, 0);
  // This submission's reply shows only the rows left after the removal.
  const ListReply next = submitFrom(port(), "127.0.0.1", "LAST", 0);
  EXPECT_EQ(next.names, (std::vector<std::string>{"GENUINE", "UNRECORDED", "LAST"}));
  EXPECT_TRUE(listed()[0]["verified"].boolean);
}

TEST_P(OperatorCommandsTest, RowsDeletedOrAddedByHandAreSeenAtTheNextRequest) {
  // Only SQLite lets another program edit the server's rows while it runs.
  if (GetParam() != "sqlite") GTEST_SKIP() << "a Redis list is read afresh at each request";
  submitFrom(port(), "127.0.0.1", "KEPT", 300);
  submitFrom(port(), "127.0.0.1", "DELETED", 200);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
  // The busy timeout waits up to 5000 ms if the running server holds the database lock, instead of
  // failing at once.
  sqlite3_busy_timeout(db, 5000);
  EXPECT_EQ(
      sqlite3_exec(db,
                   "DELETE FROM scores WHERE name = 'DELETED'; INSERT INTO scores(mode, name, "
                   "level, score, posted) VALUES(1, 'ADDED', 2, 250, 0)",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  // ADDED (250) sits between KEPT (300) and NEXT (100), so NEXT is third. DELETED must already be
  // gone from the reply.
  const ListReply next = submitFrom(port(), "127.0.0.1", "NEXT", 100);
  EXPECT_EQ(next.names, (std::vector<std::string>{"KEPT", "ADDED", "NEXT"}));
  EXPECT_EQ(next.position, 3);
}

TEST_P(OperatorCommandsTest, ACheckedScoreKeepsItsRecordAndReverifiesClean) {
  const RecordedGame game = playRecordedGame(1, static_cast<uint32_t>(std::time(nullptr) - 600));
  // A record that passes the check makes the row verified, and the record is stored exactly as
  // sent.
  ASSERT_GT(submitFrom(port(), "127.0.0.6", "CHECKED", game.score, game.level, game.text).count, 0);
  const std::vector<JsonValue> rows = listed();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0]["verified"].boolean);
  EXPECT_EQ(rows[0]["address"].text, "127.0.0.6");
  EXPECT_EQ(openScoreStore(store_)->rows(1, 1).at(0).record, game.text);
  const auto report = readJson(command("reverify", {"--json"}).out);
  ASSERT_TRUE(report);
  EXPECT_EQ((*report)["matching"].number(), 1);
  EXPECT_TRUE((*report)["failing"].items.empty());
}

// The parameter's text names each instance, so tests show up as …/sqlite and …/redis.
INSTANTIATE_TEST_SUITE_P(BothStores, OperatorCommandsTest, ::testing::Values("sqlite", "redis"),
                         [](const auto& info) { return info.param; });

// Each command line is missing an argument, has a bad value or has an option that does not belong.
// The store path is one that cannot be opened, so status 2 must come from reading the command line
// alone.
TEST(OperatorCommandLine, BadCommandLinesAreRefusedWithStatusTwo) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"remove"},
                                             {"remove", "x"},
                                             {"unban"},
                                             {"ban", "--name", "lower_case"},
                                             {"ban", "--address", "300.1.1.1"},
                                             {"list", "--mode", "4"},
                                             {"list", "--remove"},
                                             {"reverify", "--store"}}) {
    std::vector<std::string> withStore = args;
    // The store is inserted right after the command name. For "reverify --store" this leaves a
    // trailing --store that has no value.
    withStore.insert(withStore.begin() + 1, {"--store", "sqlite:/nonexistent/never/opened"});
    EXPECT_EQ(runProgram(withStore).status, 2) << args[0] << " " << args.size();
  }
}

}  // namespace
