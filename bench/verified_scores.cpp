// bench_verified_scores [--scores N] [--seconds S] [--clients C] [--pages P] [--games G]
//                       [--daily-share F]
//
// Measures the score server's checks of game records, on 127.0.0.1 only:
//  1. the bot (the largest group each time, its first removal on each level taken back) plays G
//     games in each mode with level seeds that are times; the longest record of each mode is
//     verified again and again on one thread: its levels, actions and bytes, and the median
//     and p99 time of one check (decode, seed times, replay);
//  2. a fresh SQLite store is seeded with N scores and the server started in-process; P page
//     clients fetch the score pages for S seconds alone (p50/p99 of a page), then again while C
//     clients post those longest records at full speed, each a new connection as the game
//     makes: verified submissions per second with their p50/p99 and the pages' p50/p99 beside
//     them. With --daily-share F (0 to 1), that share of the posts are the bot's daily-challenge
//     games of the server's day in each mode, checked against the day's seeds and ranked in the
//     day's tables; the rest are the longest records as before.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <unistd.h>

#include "online/payload_cipher.h"
#include "online/protocol_constants.h"
#include "puzzle/daily_seeds.h"
#include "server/score_server.h"
#include "server/sqlite_score_store.h"
#include "server/submission_verifier.h"
#include "tests/server/recorded_game.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int64_t kNow = 1'800'000'000;

struct Options {
  long scores = 1000000;
  double seconds = 10;
  int clients = 2;
  int pages = 2;
  int games = 200;
  double dailyShare = 0;
};

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const char* value = argv[i + 1];
    if (flag == "--scores") o.scores = std::clamp(std::atol(value), 0L, 10000000L);
    if (flag == "--seconds") o.seconds = std::clamp(std::atof(value), 1.0, 600.0);
    if (flag == "--clients") o.clients = std::clamp(std::atoi(value), 1, 64);
    if (flag == "--pages") o.pages = std::clamp(std::atoi(value), 1, 64);
    if (flag == "--games") o.games = std::clamp(std::atoi(value), 1, 100000);
    if (flag == "--daily-share") o.dailyShare = std::clamp(std::atof(value), 0.0, 1.0);
  }
  return o;
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(p * values.size()))];
}

size_t actionCount(const GameRecord& record) {
  size_t actions = 0;
  for (const RecordedLevel& level : record.levels) actions += level.actions.size();
  return actions;
}

std::string bodyFor(const RecordedGame& game) {
  const std::string form = "gid=tessellix&dif=" + std::to_string(game.mode) +
                           "&lvl=" + std::to_string(game.level) +
                           "&arg=BENCH&int=" + std::to_string(game.score) + "&rec=" + game.text;
  return "data=" + encipherPayload(form, protocol::kPayloadKey);
}

// The longest record of `games` bot games in `mode`, their first levels a few minutes apart
// within the last day.
RecordedGame longestGame(int mode, int games) {
  RecordedGame longest;
  for (int g = 0; g < games; ++g) {
    RecordedGame game = playRecordedGame(mode, static_cast<uint32_t>(kNow - 86000 + 400 * g));
    if (actionCount(game.record) > actionCount(longest.record)) longest = std::move(game);
  }
  return longest;
}

void seedStore(SqliteScoreStore& store, long count) {
  std::mt19937 random(2026);
  std::vector<Submission> batch;
  for (long i = 0; i < count; ++i) {
    batch.push_back(Submission{1 + static_cast<int>(random() % 3),
                               1 + static_cast<int>(random() % 30),
                               static_cast<uint32_t>(random() % 50000000), "SEED"});
    if (batch.size() == 100000 || i + 1 == count) {
      if (!store.insertMany(batch)) {
        std::fprintf(stderr, "seeding failed\n");
        std::exit(1);
      }
      batch.clear();
    }
  }
}

struct Load {
  std::vector<double> pageMs;
  std::vector<double> submitMs;
  long submissions = 0;
  long accepted = 0;
  long busy = 0;  // 503
  double seconds = 0;
};

Load run(int port, const Options& options, const std::vector<std::string>& bodies, int submitters) {
  Load load;
  std::atomic<bool> stop{false};
  std::atomic<long> submissions{0}, accepted{0}, busy{0};
  std::vector<std::vector<double>> pageMs(static_cast<size_t>(options.pages));
  std::vector<std::vector<double>> submitMs(static_cast<size_t>(submitters));
  std::vector<std::thread> threads;
  for (int p = 0; p < options.pages; ++p) {
    threads.emplace_back([&, p] {
      static const char* const kPaths[] = {"/scores.php?gid=tsx&d=1", "/", "/health",
                                           "/scores.php?gid=tsx&d=3"};
      for (int i = 0; !stop; ++i) {
        httplib::Client client("127.0.0.1", port);
        const auto t0 = Clock::now();
        auto reply = client.Get(kPaths[i % 4]);
        if (reply && reply->status == 200) pageMs[static_cast<size_t>(p)].push_back(msSince(t0));
      }
    });
  }
  for (int c = 0; c < submitters; ++c) {
    threads.emplace_back([&, c] {
      for (size_t i = static_cast<size_t>(c); !stop; ++i) {
        httplib::Client client("127.0.0.1", port);
        const auto t0 = Clock::now();
        auto reply = client.Post("/backend/backend.php", bodies[i % bodies.size()],
                                 "application/x-www-form-urlencoded");
        ++submissions;
        if (reply && reply->status == 200) {
          ++accepted;
          submitMs[static_cast<size_t>(c)].push_back(msSince(t0));
        }
        if (reply && reply->status == 503) ++busy;
      }
    });
  }
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(options.seconds));
  stop = true;
  for (auto& thread : threads) thread.join();
  load.seconds = msSince(start) / 1000.0;
  for (const auto& p : pageMs) load.pageMs.insert(load.pageMs.end(), p.begin(), p.end());
  for (const auto& s : submitMs) load.submitMs.insert(load.submitMs.end(), s.begin(), s.end());
  load.submissions = submissions;
  load.accepted = accepted;
  load.busy = busy;
  return load;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);

  std::vector<RecordedGame> longest;
  std::vector<std::string> bodies;
  for (int mode = 1; mode <= 3; ++mode) {
    RecordedGame game = longestGame(mode, options.games);
    const Submission submission{game.mode, game.level, game.score, "BENCH", game.text};
    if (verifySubmission(submission, kNow, 14 * 86400)) {
      std::fprintf(stderr, "the bot's game of mode %d does not verify\n", mode);
      return 1;
    }
    std::vector<double> ms;
    const auto until = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < until || ms.size() < 20) {
      const auto t0 = Clock::now();
      verifySubmission(submission, kNow, 14 * 86400);
      ms.push_back(msSince(t0));
    }
    std::printf(
        "mode %d: longest of %d bot games: %zu levels, %zu actions, %zu bytes, score %u; "
        "one check p50 %.3f ms, p99 %.3f ms (%zu checks)\n",
        mode, options.games, game.record.levels.size(), actionCount(game.record), game.text.size(),
        game.score, percentile(ms, 0.5), percentile(ms, 0.99), ms.size());
    std::fflush(stdout);
    bodies.push_back(bodyFor(game));
    longest.push_back(std::move(game));
  }
  // The posts in turn: of every 20, the daily share are daily games (the modes in turn).
  std::vector<std::string> posts;
  const int dailyOfTwenty = static_cast<int>(options.dailyShare * 20 + 0.5);
  if (dailyOfTwenty > 0) {
    const int32_t today = utcDateOf(kNow);
    std::vector<std::string> daily;
    for (int mode = 1; mode <= 3; ++mode) {
      const RecordedGame game = playDailyGame(mode, today);
      const Submission submission{game.mode, game.level, game.score, "BENCH", game.text};
      if (verifySubmission(submission, kNow, 14 * 86400)) {
        std::fprintf(stderr, "the bot's daily game of mode %d does not verify\n", mode);
        return 1;
      }
      std::printf("daily game of mode %d on %s: %zu levels, %zu actions, %zu bytes\n", mode,
                  formatIsoDate(today).c_str(), game.record.levels.size(), actionCount(game.record),
                  game.text.size());
      daily.push_back(bodyFor(game));
    }
    for (int i = 0; i < 20; ++i) {
      posts.push_back(i < dailyOfTwenty ? daily[static_cast<size_t>(i) % 3] : bodies[i % 3]);
    }
    // Spread the daily posts among the others.
    std::shuffle(posts.begin(), posts.end(), std::mt19937(7));
  } else {
    posts = bodies;
  }

  const std::filesystem::path db = std::filesystem::temp_directory_path() /
                                   ("tx_bench_verified_" + std::to_string(::getpid()) + ".sqlite");
  {
    SqliteScoreStore store(db.string());
    const auto seeding = Clock::now();
    seedStore(store, options.scores);
    std::printf("seeded %ld scores in %.1f s\n", options.scores, msSince(seeding) / 1000.0);
    ServerLimits limits;
    limits.submissionsPerMinute = 0;
    VerificationSettings checks;
    checks.clock = [] { return kNow; };
    ScoreServer server(store, limits, checks);
    const int port = server.bind("127.0.0.1", 0);
    if (port <= 0) return 1;
    std::thread serving([&server] { server.run(); });

    const Load alone = run(port, options, bodies, 0);
    std::printf("pages alone: %zu pages by %d clients in %.1f s, p50 %.3f ms, p99 %.3f ms\n",
                alone.pageMs.size(), options.pages, alone.seconds, percentile(alone.pageMs, 0.5),
                percentile(alone.pageMs, 0.99));
    const Load beside = run(port, options, posts, options.clients);
    std::printf(
        "with %d clients posting the longest records at full speed (%d of 20 daily games): "
        "%ld submissions, %ld verified and stored = %.1f/s (p50 %.3f ms, p99 %.3f ms), %ld "
        "answered 503; pages p50 %.3f ms, p99 %.3f ms (%zu pages)\n",
        options.clients, dailyOfTwenty, beside.submissions, beside.accepted,
        static_cast<double>(beside.accepted) / beside.seconds, percentile(beside.submitMs, 0.5),
        percentile(beside.submitMs, 0.99), beside.busy, percentile(beside.pageMs, 0.5),
        percentile(beside.pageMs, 0.99), beside.pageMs.size());
    server.stop();
    serving.join();
  }
  std::error_code ignored;
  for (const char* suffix : {"", "-wal", "-shm"})
    std::filesystem::remove(db.string() + suffix, ignored);
  return 0;
}
