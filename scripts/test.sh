#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once on a normal build, once under
# AddressSanitizer + UndefinedBehaviorSanitizer, and the threaded tests under ThreadSanitizer.
# Rendering tests run under a virtual X display with Mesa's software OpenGL; sound uses SDL's
# dummy audio driver.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/install-deps.sh --tests

export SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1
export GTEST_COLOR=no
jobs=$(nproc)

passed=0
failed=0
run_ctest() { # run_ctest BUILD_DIR [ctest args]
  local dir=$1; shift
  local log="$dir/ctest-output.log"
  local status=0
  xvfb-run -a -s "-screen 0 1024x768x24" \
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 600 "$@" 2>&1 |
    tee "$log" || status=$?
  # "100% tests passed, 0 tests failed out of 210"
  local summary total fails
  summary=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$summary")
  fails=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$summary")
  passed=$((passed + ${total:-0} - ${fails:-0}))
  failed=$((failed + ${fails:-0}))
  return "$status"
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
echo "tests: $passed passed, $failed failed"
