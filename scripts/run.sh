#!/usr/bin/env bash
# Installs what is missing, builds, starts the local score server and then the game, pointed at
# that server. The server listens on an unprivileged port of this machine, so any user can play;
# it is stopped again when the game ends.
#
#   bash scripts/run.sh [--no-build] [--server-only] [-- GAME_OPTIONS...]
#
#   --no-build     use the build folder as it is: no package check, no build
#   --server-only  start only the score server, in the foreground, until SIGINT or SIGTERM
#   GAME_OPTIONS   passed on to the game, for example --windowed
#
# Environment: TX_RUN_PORT, the server's port (28080); TX_RUN_DB, its database
# (build/scores.sqlite).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

build=1
server_only=0
while (($# > 0)); do
  case $1 in
    --no-build) build=0 ;;
    --server-only) server_only=1 ;;
    --) shift; break ;;
    *) echo "run.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
  shift
done

if ((build)); then
  bash scripts/install-deps.sh
  bash scripts/build.sh build
fi

port=${TX_RUN_PORT:-28080}
db=${TX_RUN_DB:-build/scores.sqlite}
if ((server_only)); then
  exec build/tessellix-scored --port "$port" --db "$db"
fi

server_pid=
stop_server() {
  if [[ -n $server_pid ]]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
}
if [[ -x build/tessellix-scored ]]; then
  build/tessellix-scored --port "$port" --db "$db" &
  server_pid=$!
  trap stop_server EXIT
  # Wait (at most five seconds) until the server takes connections.
  for _ in $(seq 50); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break; fi
    if ! kill -0 "$server_pid" 2>/dev/null; then
      echo "run.sh: the score server did not start; online scores will not work" >&2
      server_pid=
      break
    fi
    sleep 0.1
  done
fi
build/tessellix --score-server "127.0.0.1:$port" "$@"
