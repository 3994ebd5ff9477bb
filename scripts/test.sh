#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once on a normal build, once under
# AddressSanitizer + UndefinedBehaviorSanitizer, and the threaded tests under ThreadSanitizer.
# Rendering tests run under a virtual X display with Mesa's software OpenGL; sound uses SDL's
# dummy audio driver.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/install-deps.sh

export SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1
export GTEST_COLOR=no
jobs=$(nproc)

run_ctest() { # run_ctest BUILD_DIR [ctest args]
  local dir=$1; shift
  xvfb-run -a -s "-screen 0 1024x768x24" \
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 600 "$@"
}

echo "== normal build"
bash scripts/build.sh build
run_ctest build

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
bash scripts/build.sh build-asan -DTX_SANITIZE=address
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$top/scripts/lsan.supp:print_suppressions=0 \
  run_ctest build-asan

echo "== ThreadSanitizer build (threaded tests)"
bash scripts/build.sh build-tsan -DTX_SANITIZE=thread -DTX_BUILD_DATA=OFF
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  run_ctest build-tsan -L threads

echo "== all test passes finished"
