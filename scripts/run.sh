#!/usr/bin/env bash
# Installs what is missing, builds, starts the local score server and then the game.
# The server is stopped again when the game ends.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/install-deps.sh
bash scripts/build.sh build
server_pid=
if [[ -x build/tessellix-scored ]]; then
  port=$(sed -n 's/^TX_SCORE_PORT:[A-Z]*=//p' build/CMakeCache.txt)
  build/tessellix-scored --port "${port:-80}" --db build/scores.sqlite &
  server_pid=$!
  trap '[[ -n $server_pid ]] && kill $server_pid 2>/dev/null' EXIT
fi
build/tessellix
