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
ctest_summary() { # ctest_summary LOG: prints "TOTAL FAILS" from ctest's last summary line
  # "100% tests passed, 0 tests failed out of 210"
  local summary
  summary=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1)
  echo "$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$summary") $(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$summary")"
}

run_ctest() { # run_ctest BUILD_DIR [ctest args]
  local dir=$1; shift
  local log="$dir/ctest-output.log"
  local status=0 total fails
  xvfb-run -a -s "-screen 0 1024x768x24" \
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 600 "$@" 2>&1 |
    tee "$log" || status=$?
  read -r total fails < <(ctest_summary "$log")
  # LeakSanitizer's own thread walk at exit now and then crashes in the sanitizer runtime
  # ("Tracer caught signal 11"), after the test itself has passed and before any leak is looked
  # at. When that crash is the only thing that failed, those tests run once more; anything else
  # that fails, or the same crash twice, still fails the pass.
  local crashes
  crashes=$(grep -c 'LeakSanitizer has encountered a fatal error' "$log" || true)
  if [[ $status -ne 0 && ${fails:-0} -gt 0 && $crashes -eq $fails ]] &&
    ! grep -q 'ERROR: LeakSanitizer: detected memory leaks\|\[  FAILED  \]' "$log"; then
    echo "== LeakSanitizer's tracer crashed in $fails test(s) that passed; running them once more"
    status=0
    xvfb-run -a -s "-screen 0 1024x768x24" \
      ctest --test-dir "$dir" --output-on-failure --rerun-failed --timeout 600 2>&1 |
      tee "$dir/ctest-rerun.log" || status=$?
    local again
    read -r _ again < <(ctest_summary "$dir/ctest-rerun.log")
    fails=${again:-$fails}
  fi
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
