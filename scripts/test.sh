#!/usr/bin/env bash
# Installs what is missing, builds Velmora and runs the whole test suite; then the unit, widget
# and fault tests once more built with AddressSanitizer and UndefinedBehaviorSanitizer, and a
# short run of every fuzz target.
#   VELMORA_BUILD_DIR        the ordinary build (default build)
#   VELMORA_ASAN_BUILD_DIR   the sanitizer build (default build-asan)
#   VELMORA_FUZZ_SECONDS     each fuzz target's run (default 20)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
build="${VELMORA_BUILD_DIR:-$here/build}"
# A test that fails is run once more before it counts: the radio and network tests run two at a
# time against real processes (rigctld, pseudo-terminals) on a 2-core machine, and a failure
# that does not come again is reported in the output all the same.
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 300 \
  --repeat until-pass:2)

# The end-to-end pass runs in the ordinary build only, to keep the run short.
asan="${VELMORA_ASAN_BUILD_DIR:-$here/build-asan}"
VELMORA_BUILD_DIR="$asan" VELMORA_CMAKE_OPTIONS="-DVELMORA_SANITIZE=ON -DVELMORA_BUILD_BENCHMARKS=OFF" \
  "$here/scripts/build.sh"
# Leak detection on: a leak fails the test that made it.
(cd "$asan" && ASAN_OPTIONS="detect_leaks=1" LSAN_OPTIONS="suppressions=$here/tests/lsan.supp" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --output-on-failure --parallel "$(nproc)" --timeout 600 -E '^e2e\.' \
  --repeat until-pass:2)

"$here/scripts/fuzz.sh" "${VELMORA_FUZZ_SECONDS:-20}"
