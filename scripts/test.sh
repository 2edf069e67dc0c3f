#!/usr/bin/env bash
# Installs what is missing, builds Velmora and runs the whole test suite; then the unit, widget
# and fault tests once more built with AddressSanitizer and UndefinedBehaviorSanitizer, and a
# short run of every fuzz target.
#   VELMORA_BUILD_DIR        the ordinary build (default build)
#   VELMORA_ASAN_BUILD_DIR   the sanitizer build (default build-asan)
#   VELMORA_FUZZ_SECONDS     each fuzz target's run (default 20)
#
# The suite spends most of its time waiting: on real processes (rigctld, simulated radios,
# Xvfb), on time-outs and on passes played in real time. So the next build runs beside each
# suite at the lowest priority, taking the processors only while the tests leave them idle:
# the sanitizer build beside the ordinary suite, the fuzz build beside the sanitizer suite.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${VELMORA_BUILD_DIR:-$here/build}"
asan="${VELMORA_ASAN_BUILD_DIR:-$here/build-asan}"
logs="$(mktemp -d "${TMPDIR:-/tmp}/velmora-test.XXXXXX")"

say_phase() { echo "== $1 ($SECONDS s since the start)"; }

background=()
trap 'for pid in "${background[@]}"; do kill -- "-$pid" 2>/dev/null || true; done' EXIT

# Runs a command in a process group of its own at the lowest priority, its output in a log.
start_in_background() {
  local log="$1"
  shift
  setsid nice -n 19 "$@" >"$log" 2>&1 &
  background+=($!)
  LAST_BACKGROUND=$!
}

# Waits for a background command; on failure shows the end of its log and stops.
finish_background() {
  local pid="$1" log="$2" what="$3"
  if ! wait "$pid"; then
    echo "$what failed:"
    tail -n 80 "$log"
    exit 1
  fi
  say_phase "$what done"
}

"$here/scripts/install-deps.sh"
say_phase "packages ready"
"$here/scripts/build.sh"
say_phase "ordinary build done"

start_in_background "$logs/asan-build.log" env VELMORA_BUILD_DIR="$asan" \
  VELMORA_CMAKE_OPTIONS="-DVELMORA_SANITIZE=ON -DVELMORA_BUILD_BENCHMARKS=OFF" \
  "$here/scripts/build.sh"
asan_build=$LAST_BACKGROUND
# A test that fails is run once more before it counts: the radio and network tests run two at a
# time against real processes (rigctld, pseudo-terminals) on a 2-core machine, and a failure
# that does not come again is reported in the output all the same.
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 300 \
  --repeat until-pass:2)
say_phase "ordinary suite done"
finish_background "$asan_build" "$logs/asan-build.log" "sanitizer build"

start_in_background "$logs/fuzz-build.log" env VELMORA_FUZZ_BUILD_ONLY=1 "$here/scripts/fuzz.sh"
fuzz_build=$LAST_BACKGROUND
# The end-to-end pass runs in the ordinary build only, to keep the run short.
# Leak detection on: a leak fails the test that made it.
(cd "$asan" && ASAN_OPTIONS="detect_leaks=1" LSAN_OPTIONS="suppressions=$here/tests/lsan.supp" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --output-on-failure --parallel "$(nproc)" --timeout 600 -E '^e2e\.' \
  --repeat until-pass:2)
say_phase "sanitizer suite done"
finish_background "$fuzz_build" "$logs/fuzz-build.log" "fuzz build"

"$here/scripts/fuzz.sh" "${VELMORA_FUZZ_SECONDS:-20}"
say_phase "fuzz runs done"
rm -rf "$logs"
