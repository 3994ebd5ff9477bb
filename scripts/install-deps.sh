#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/deps/*.txt that are not installed yet.
# Runs apt-get update once, and only when something is missing. With --tests it then vendors
# axe-core, the accessibility rules the browser test checks the web pages with, from the npm
# registry into build/axe (once; AXE_DIR overrides the folder).
set -euo pipefail
for_tests=false
[[ "${1:-}" == "--tests" ]] && for_tests=true
here=$(cd "$(dirname "$0")" && pwd)
wanted=$(cat "$here"/deps/*.txt | sed 's/#.*//' | tr -s ' \t' '\n' | grep -v '^$' | sort -u)
missing=()
for pkg in $wanted; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
# Debian's nodejs comes without npm; some nodejs builds carry their own npm and conflict with
# Debian's package, so npm is asked for only when no npm command is there.
if $for_tests && ! command -v npm >/dev/null; then missing+=(npm); fi
if ((${#missing[@]} == 0)); then
  echo "install-deps: all ${#wanted} packages present"
else
  echo "install-deps: installing ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi

$for_tests || exit 0
axe_dir=${AXE_DIR:-"$here/../build/axe"}
if [[ ! -f "$axe_dir/node_modules/axe-core/axe.min.js" ]]; then
  echo "install-deps: installing axe-core into $axe_dir"
  mkdir -p "$axe_dir"
  npm install --prefix "$axe_dir" --no-audit --no-fund axe-core@4
fi
