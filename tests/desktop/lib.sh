# Shared by the tests of the installed game: checks that count their failures, a temporary
# folder removed at exit, and a game run in the background until a file appears.
# The tests run the real binaries on the virtual display the test command provides.

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
check() { # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else fail "$what"; fi
}
finish() {
  if ((failures > 0)); then
    for log in "$work"/*.log; do
      [[ -f $log ]] && { echo "--- $log" >&2; cat "$log" >&2; }
    done
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}

work=$(mktemp -d)
game_pid=
cleanup() {
  if [[ -n $game_pid ]]; then kill -KILL "$game_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# wait_for_file FILE SECONDS: true once FILE exists.
wait_for_file() {
  local file=$1 tenths=$(($2 * 10))
  for ((i = 0; i < tenths; i++)); do
    [[ -e $file ]] && return 0
    sleep 0.1
  done
  return 1
}

# start_game LOG BINARY [ARG...]: starts the game in a window in the background (game_pid).
# The environment of the caller applies (XDG_DATA_HOME and the like).
start_game() {
  local log=$1
  shift
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$@" --windowed >"$log" 2>&1 &
  game_pid=$!
}

# stop_game: asks the running game to quit as a desktop would (SIGTERM becomes the window's quit
# request) and answers its exit status.
stop_game() {
  local status=0
  kill -TERM "$game_pid" 2>/dev/null || true
  for ((i = 0; i < 200; i++)); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$game_pid" 2>/dev/null || true
  wait "$game_pid" || status=$?
  game_pid=
  return "$status"
}
