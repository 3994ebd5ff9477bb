#!/usr/bin/env bash
# Builds the Debian package of the game and the score server with CPack, from the same install
# rules as `cmake --install`. Its dependencies are computed from the binaries (dpkg-shlibdeps).
#
#   bash scripts/package.sh [--build-dir DIR] [--output DIR] [--no-build]
#
#   --build-dir DIR  the build folder to package (build)
#   --output DIR     where the .deb goes (the build folder)
#   --no-build       package the build folder as it is: no package check, no build
# Prints the path of the .deb on its last line.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

dir=build
output=
build=1
while (($# > 0)); do
  case $1 in
    --build-dir) dir=${2:?--build-dir needs a folder}; shift ;;
    --output) output=${2:?--output needs a folder}; shift ;;
    --no-build) build=0 ;;
    *) echo "package.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
  shift
done
output=${output:-$dir}

if ((build)); then
  bash scripts/install-deps.sh
  bash scripts/build.sh "$dir"
fi
mkdir -p "$output"
output=$(cd "$output" && pwd)
cpack --config "$dir/CPackConfig.cmake" -G DEB -B "$output" >&2
ls -t "$output"/*.deb | head -n 1
