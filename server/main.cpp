// tessellix-scored [--port N] [--store sqlite:FILE|redis://HOST:PORT[/DB]] [--host ADDRESS]
// [limits...] [checks...]; or tessellix-scored COMMAND ... for the operator's commands on a
// store (list, remove, ban, unban, reverify); --help lists them.
// The reference score server for the game's online list. Stops cleanly on SIGINT or SIGTERM.
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "puzzle/daily_seeds.h"
#include "server/metrics.h"
#include "server/metrics_server.h"
#include "server/operator_commands.h"
#include "server/score_server.h"
#include "server/score_store.h"
#include "server/store_health.h"

namespace {

// Requests are logged unless --quiet turns it off; every other limit keeps its default.
ServerLimits loggingLimits() {
  ServerLimits limits;
  limits.logRequests = true;
  return limits;
}

// The command-line settings; limits and checks start from their types' defaults, the same values
// usage() prints.
struct Options {
  int port = TX_SCORE_PORT;
  std::string store = "sqlite:tessellix-scores.sqlite";
  std::string host = "127.0.0.1";
  std::string metricsAddress;    // empty: no metrics page
  std::string redisCredentials;  // file of the Redis user and password
  ServerLimits limits = loggingLimits();
  VerificationSettings checks;
};

constexpr long kSecondsPerDay = 24 * 60 * 60;

// Prints the options with the current defaults and exits: to stdout with status 0 for --help,
// otherwise to stderr after the "tessellix-scored: " prefix and the problem text, which carries
// its own newline.
[[noreturn]] void usage(const char* problem, int status = 2) {
  const ServerLimits defaults;
  const VerificationSettings checks;
  std::fprintf(
      status == 0 ? stdout : stderr,
      "%s%s"
      "usage: tessellix-scored [OPTION VALUE]...\n"
      "       tessellix-scored COMMAND [--store STORE] [--json] ...\n"
      "  --port N                  TCP port to listen on (default %d; 0 picks a free port)\n"
      "  --store sqlite:FILE       keep the scores in an SQLite database (default "
      "sqlite:tessellix-scores.sqlite)\n"
      "  --store redis://HOST:PORT[/DB]  keep them in Redis, shared by several instances\n"
      "  --db FILE                 the same as --store sqlite:FILE\n"
      "  --redis-credentials FILE  Redis user and password: two lines, or the password alone\n"
      "  --host ADDRESS            address to listen on (default 127.0.0.1)\n"
      "  --metrics-address HOST:PORT  serve GET /metrics there (default: off)\n"
      "  --quiet                   no log line for each request (problems are still logged)\n"
      "  --help                    this list\n"
      "Limits on clients:\n"
      "  --threads N               serving threads (default %d)\n"
      "  --max-connections N       open connections in all (default %d)\n"
      "  --max-per-address N       open connections from one address (default %d)\n"
      "  --request-deadline S      seconds for a request's headers and body to arrive "
      "(default %d)\n"
      "  --max-header-bytes N      bytes of request line and headers (default %zu)\n"
      "  --keep-alive-requests N   requests on one connection before it is closed "
      "(default %d)\n"
      "  --submissions-per-minute N  scores one address may send a minute; 0 for no "
      "limit (default %d)\n"
      "  --trusted-proxy CIDR      a load balancer whose X-Forwarded-For names the client;\n"
      "                            exempt from --max-per-address (repeatable)\n"
      "Checks of the scores:\n"
      "  --allow-unverified        store scores sent without the record of their game\n"
      "  --max-game-age DAYS       how long ago a game may have begun (default %lld)\n"
      "  --replay-threads N        threads that replay the records of games (default %d)\n"
      "  --replay-queue N          records that may wait for them; more get 503 "
      "(default %zu)\n"
      "  --daily-keep-days N       days a daily table is kept after its date (default %d)\n"
      "  --fixed-clock SECONDS     for tests: the time the checks take as now, in seconds "
      "since the epoch\n"
      "  --date-from-environment   for tests: the checks take the day from TESSELLIX_DATE "
      "(YYYY-MM-DD)\n"
      "%s",
      status == 0 ? "" : "tessellix-scored: ", status == 0 ? "" : problem, TX_SCORE_PORT,
      defaults.threads, defaults.maxConnections, defaults.maxConnectionsPerAddress,
      defaults.requestDeadlineSeconds, defaults.maxHeaderBytes, defaults.keepAliveRequests,
      defaults.submissionsPerMinute,
      static_cast<long long>(checks.maxGameAgeSeconds / kSecondsPerDay), checks.replayThreads,
      checks.replayQueue, checks.dailyKeepDays, kOperatorCommandsHelp);
  std::exit(status);
}

// Accepts only a whole decimal argument within low..high and exits through usage() otherwise: "",
// "12x" and "--threads 0" are all refused.
long number(const std::string& flag, const char* value, long low, long high) {
  char* end = nullptr;
  const long n = std::strtol(value, &end, 10);
  if (*value == '\0' || *end != '\0' || n < low || n > high) {
    usage(("bad value for " + flag + "\n").c_str());
  }
  return n;
}

// Flags are read left to right and a later one overrides an earlier one, so --db and --store set
// the same store, and --fixed-clock and --date-from-environment the same clock, with the last one
// winning. The three flags without a value are handled first; every other flag takes the next
// argument.
Options parseOptions(int argc, char** argv) {
  Options options;
  ServerLimits& limits = options.limits;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") usage("", 0);
    if (flag == "--quiet") {
      options.limits.logRequests = false;
      continue;
    }
    if (flag == "--date-from-environment") {
      // Read only when asked for, so that an installed server never takes its day from a
      // variable left in its environment.
      const char* text = std::getenv("TESSELLIX_DATE");
      // A result of 0 counts as failure; an unset variable is passed on as empty text.
      const int32_t date = parseIsoDate(text != nullptr ? text : "");
      if (date == 0) usage("TESSELLIX_DATE is not a date YYYY-MM-DD\n");
      const int64_t midnight = dayStartSeconds(date);
      // The clock keeps the real UTC time of day but moves it onto the given date: at 13:45:10 it
      // returns midnight plus 49510.
      options.checks.clock = [midnight] {
        const int64_t real = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
        return midnight + real % 86400;
      };
      continue;
    }
    if (flag == "--allow-unverified") {
      options.checks.allowUnverified = true;
      continue;
    }
    // Every remaining flag needs a value, so a flag that ends the list is reported as missing one,
    // even an unknown flag.
    if (i + 1 >= argc) usage(("missing value after " + flag + "\n").c_str());
    const char* value = argv[++i];
    if (flag == "--port") {
      options.port = static_cast<int>(number(flag, value, 0, 65535));
    } else if (flag == "--db") {
      options.store = std::string("sqlite:") + value;
    } else if (flag == "--store") {
      options.store = value;
    } else if (flag == "--host") {
      options.host = value;
    } else if (flag == "--metrics-address") {
      options.metricsAddress = value;
    } else if (flag == "--redis-credentials") {
      options.redisCredentials = value;
    } else if (flag == "--threads") {
      limits.threads = static_cast<int>(number(flag, value, 1, 256));
    } else if (flag == "--max-connections") {
      limits.maxConnections = static_cast<int>(number(flag, value, 1, 1000000));
    } else if (flag == "--max-per-address") {
      limits.maxConnectionsPerAddress = static_cast<int>(number(flag, value, 1, 1000000));
    } else if (flag == "--request-deadline") {
      limits.requestDeadlineSeconds = static_cast<int>(number(flag, value, 1, 3600));
    } else if (flag == "--max-header-bytes") {
      // At least 4096 bytes and at most 1 << 24, which is 16 MiB.
      limits.maxHeaderBytes = static_cast<size_t>(number(flag, value, 4096, 1 << 24));
    } else if (flag == "--keep-alive-requests") {
      limits.keepAliveRequests = static_cast<int>(number(flag, value, 1, 1000000));
    } else if (flag == "--submissions-per-minute") {
      limits.submissionsPerMinute = static_cast<int>(number(flag, value, 0, 1000000));
    } else if (flag == "--trusted-proxy") {
      if (!limits.trustedProxies.add(value)) usage(("bad value for " + flag + "\n").c_str());
    } else if (flag == "--max-game-age") {
      // Given in days, stored in seconds: 30 becomes 2592000.
      options.checks.maxGameAgeSeconds = number(flag, value, 1, 3650) * kSecondsPerDay;
    } else if (flag == "--replay-threads") {
      options.checks.replayThreads = static_cast<int>(number(flag, value, 1, 256));
    } else if (flag == "--replay-queue") {
      options.checks.replayQueue = static_cast<size_t>(number(flag, value, 0, 100000));
    } else if (flag == "--daily-keep-days") {
      options.checks.dailyKeepDays = static_cast<int>(number(flag, value, 1, 3650));
    } else if (flag == "--fixed-clock") {
      // Up to 2 * INT32_MAX, which is 4294967294 seconds; the clock then returns that same instant
      // on every call.
      const int64_t now = number(flag, value, 0, INT32_MAX * 2L);
      options.checks.clock = [now] { return now; };
    } else {
      usage(("unknown option " + flag + "\n").c_str());
    }
  }
  // Set after the loop, so a --quiet anywhere on the line silences refusal logs along with request
  // logs.
  options.checks.logRefusals = options.limits.logRequests;
  return options;
}

// Each connection is a socket: make room for as many as the limit allows.
void raiseOpenFileLimit(int connections) {
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0) return;
  // 64 descriptors to spare beyond the connections: a limit of 1000 connections asks for 1064.
  const rlim_t wanted = static_cast<rlim_t>(connections) + 64;
  if (files.rlim_cur >= wanted) return;
  // Only the soft limit is raised, capped at the hard limit unless that is unlimited; if setrlimit
  // fails, the server keeps the old limit.
  files.rlim_cur = files.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, files.rlim_max);
  setrlimit(RLIMIT_NOFILE, &files);
}

}  // namespace

int main(int argc, char** argv) {
  // Checked before option parsing, so a command word given first never reaches parseOptions and
  // takes its arguments by the commands' own rules.
  if (argc > 1 && isOperatorCommand(argv[1])) {
    return runOperatorCommand(argc - 1, argv + 1, stdout, stderr);
  }
  const Options options = parseOptions(argc, argv);

  // SIGINT and SIGTERM are taken by one thread that stops the server; the serving threads
  // never see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Blocked before any other thread exists, so every thread started later inherits the mask and
  // the two signals wait for the stopper's sigwait.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // A write to a connection the client has closed then fails with EPIPE instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);

  try {
    const std::unique_ptr<ScoreStore> store =
        openScoreStore(options.store, std::chrono::system_clock::now, options.redisCredentials);
    raiseOpenFileLimit(options.limits.maxConnections);
    GuardedStore guarded(*store);
    ServerMetrics metrics;
    // The metrics read the store's state through these two callbacks, which ask the guard for up()
    // and errors().
    metrics.watchStore([&guarded] { return guarded.up(); },
                       [&guarded] { return guarded.errors(); });
    MetricsServer metricsServer(metrics);
    // An empty address means no metrics page; a negative result from bind ends start-up with
    // status 1 before the score server is built.
    if (!options.metricsAddress.empty() && metricsServer.bind(options.metricsAddress) < 0) {
      std::fprintf(stderr, "tessellix-scored: cannot serve metrics on %s\n",
                   options.metricsAddress.c_str());
      return 1;
    }
    ScoreServer server(guarded, options.limits, options.checks);
    server.setMetrics(&metrics);
    // The returned port is the one actually bound, which differs from the option when --port 0
    // asks for a free port.
    const int port = server.bind(options.host, options.port);
    if (port < 0) {
      std::fprintf(stderr, "tessellix-scored: cannot listen on %s:%d\n", options.host.c_str(),
                   options.port);
      return 1;
    }
    std::printf("tessellix-scored: listening on %s:%d\n", options.host.c_str(), port);
    // Flushed so that a process reading stdout through a pipe sees the listening line and its port
    // at once.
    std::fflush(stdout);
    // The stopper sleeps in sigwait until SIGINT or SIGTERM and then calls stop(), which lets
    // run() return.
    std::thread stopper([&server, &stopSignals] {
      int signal = 0;
      sigwait(&stopSignals, &signal);
      server.stop();
    });
    // Serving goes on in the server's own threads until the stopper has seen a signal.
    const bool served = server.run();
    // Joined before the server and store go out of scope, since the stopper refers to the server.
    stopper.join();
    return served ? 0 : 1;
  } catch (const std::exception& e) {
    // An exception from opening the store or from any later start-up step ends the program here
    // with status 1.
    std::fprintf(stderr, "tessellix-scored: %s\n", e.what());
    return 1;
  }
}
