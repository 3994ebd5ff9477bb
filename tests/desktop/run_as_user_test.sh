#!/usr/bin/env bash
# The play command works for an ordinary user: run by a user that is not root, scripts/run.sh
# starts the score server as that user on an unprivileged port and starts the game pointed at it;
# --server-only starts just the server. The test makes (or reuses) a system user for this, so it
# needs root or password-less sudo; otherwise it is skipped.
#
# A stand-in takes the game's place in the copied tree: it notes how run.sh started it and
# whether the server answers at the address it was given, then quits.
#
#   run_as_user_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$1 build=$2
source "$(dirname "$0")/lib.sh"

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  if ! sudo -n true 2>/dev/null; then
    echo "skipped: needs root or password-less sudo to act as another user"
    exit 77
  fi
  as_root=(sudo -n)
fi
user=tessellix-runtest
created=0
if ! id "$user" >/dev/null 2>&1; then
  "${as_root[@]}" useradd --system --no-create-home --shell /usr/sbin/nologin "$user" || {
    echo "cannot create the user $user" >&2
    exit 1
  }
  created=1
fi
remove_user() { ((created)) && "${as_root[@]}" userdel "$user" 2>/dev/null; cleanup; }
trap remove_user EXIT

# The scripts and the server as they ship, in a folder the user owns.
tree=$work/tree
mkdir -p "$tree/scripts/deps" "$tree/build" "$work/home"
cp "$source_dir"/scripts/run.sh "$source_dir"/scripts/install-deps.sh "$source_dir"/scripts/build.sh \
  "$tree/scripts/"
cp "$source_dir"/scripts/deps/*.txt "$tree/scripts/deps/"
cp "$build/tessellix-scored" "$tree/build/"
cat >"$tree/build/tessellix" <<'STANDIN'
#!/usr/bin/env bash
report=$(dirname "$0")/../game-report
port=
for arg; do [[ $arg == 127.0.0.1:* ]] && port=${arg#127.0.0.1:}; done
{
  echo "args: $*"
  echo "user: $(id -un)"
  echo "port: $port"
  if [[ -n $port ]] && exec 3<>"/dev/tcp/127.0.0.1/$port"; then
    printf 'GET / HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3
    echo "answer: $(head -n 1 <&3 | tr -d '\r')"
    exec 3<&-
  fi
  server_uid=$(ps -C tessellix-scored -o uid=,args= | grep -- "--port $port " | awk '{print $1}')
  echo "server uid: $server_uid (game: $(id -u))"
} >"$report"
STANDIN
chmod 755 "$work" "$tree/build/tessellix"
"${as_root[@]}" chown -R "$user" "$tree" "$work/home"

as_user() { "${as_root[@]}" runuser -u "$user" -- env HOME="$work/home" PATH="$PATH" "$@"; }

# The whole play command, without the package check and the build.
as_user bash "$tree/scripts/run.sh" --no-build -- --windowed >"$work/run.log" 2>&1
check "run.sh ends with the game" test $? -eq 0
report=$(cat "$tree/game-report" 2>/dev/null)
echo "$report"
port=$(sed -n 's/^port: //p' <<<"$report")
check "the game is pointed at the local server" grep -q -- "--score-server 127.0.0.1:$port" <<<"$report"
check "and gets its own options" grep -q -- "--windowed" <<<"$report"
check "the port is unprivileged" test "${port:-0}" -ge 1024
check "the game runs as the user" grep -qx "user: $user" <<<"$report"
check "the server answers there" grep -q "^answer: HTTP/1.1 " <<<"$report"
check "the server runs as the user" grep -qx "server uid: $(id -u "$user") (game: $(id -u "$user"))" <<<"$report"
check "the server keeps its scores in the build folder" test -f "$tree/build/scores.sqlite"
check "the server is stopped with the game" \
  bash -c "! pgrep -u '$user' -f 'tessellix-scored --port $port' >/dev/null"

# Only the server, in the foreground.
as_user bash "$tree/scripts/run.sh" --no-build --server-only >"$work/server.log" 2>&1 &
runner=$!
check "--server-only: the server takes connections" \
  bash -c "for i in \$(seq 100); do (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null && exit 0; sleep 0.1; done; exit 1"
server=$(pgrep -u "$user" -f "tessellix-scored --port $port" | head -n 1)
check "--server-only: the server runs as the user" test -n "$server"
check "--server-only: no game is started" test "$(pgrep -u "$user" -c -f "$tree/build/tessellix " || true)" = 0
[[ -n $server ]] && "${as_root[@]}" kill -TERM "$server"
wait "$runner"
check "--server-only: the server stops cleanly on SIGTERM" test $? -eq 0
finish
