// tessellix-scored [--port N] [--db FILE] [--host ADDRESS]
// The reference score server for the game's online list. Stops cleanly on SIGINT or SIGTERM.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <thread>

#include "server/score_server.h"
#include "server/score_store.h"

namespace {

struct Options {
  int port = TX_SCORE_PORT;
  std::string db = "tessellix-scores.sqlite";
  std::string host = "127.0.0.1";
};

[[noreturn]] void usage(const char* problem) {
  std::fprintf(stderr,
               "tessellix-scored: %s\n"
               "usage: tessellix-scored [--port N] [--db FILE] [--host ADDRESS]\n"
               "  --port N        TCP port to listen on (default %d; 0 picks a free port)\n"
               "  --db FILE       SQLite database of the scores (default tessellix-scores.sqlite)\n"
               "  --host ADDRESS  address to listen on (default 127.0.0.1)\n",
               problem, TX_SCORE_PORT);
  std::exit(2);
}

Options parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") usage("the reference score server");
    if (i + 1 >= argc) usage(("missing value after " + flag).c_str());
    const char* value = argv[++i];
    if (flag == "--port") {
      char* end = nullptr;
      const long port = std::strtol(value, &end, 10);
      if (*value == '\0' || *end != '\0' || port < 0 || port > 65535) usage("bad port");
      options.port = static_cast<int>(port);
    } else if (flag == "--db") {
      options.db = value;
    } else if (flag == "--host") {
      options.host = value;
    } else {
      usage(("unknown option " + flag).c_str());
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parseOptions(argc, argv);

  // SIGINT and SIGTERM are taken by one thread that stops the server; the serving threads
  // never see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  try {
    ScoreStore store(options.db);
    ScoreServer server(store);
    const int port = server.bind(options.host, options.port);
    if (port < 0) {
      std::fprintf(stderr, "tessellix-scored: cannot listen on %s:%d\n", options.host.c_str(),
                   options.port);
      return 1;
    }
    std::printf("tessellix-scored: listening on %s:%d\n", options.host.c_str(), port);
    std::fflush(stdout);
    std::thread stopper([&server, &stopSignals] {
      int signal = 0;
      sigwait(&stopSignals, &signal);
      server.stop();
    });
    const bool served = server.run();
    // run() also returns when the socket fails; wake the stopper so it can be joined.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return served ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tessellix-scored: %s\n", e.what());
    return 1;
  }
}
