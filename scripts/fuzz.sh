#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each one: first over its seed corpus in fuzz/corpus/<target>/, then for SECONDS
# (default 60) of fresh inputs. Prints each target's executions; stops with status 1 and the
# saved input when any target finds something.
#
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
#   VELMORA_FUZZ_BUILD_DIR   build folder (default build-fuzz)
#   VELMORA_FUZZ_JOBS        parallel build jobs (default: number of processors)
#   VELMORA_FUZZ_RUNS        run each target for this many executions instead of SECONDS
#   VELMORA_FUZZ_BUILD_ONLY  set to 1: build the targets and run nothing
#
# The targets run one per processor at a time; each prints its line when it ends.
#
# Inputs the fuzzer finds interesting collect in <build>/corpus/<target>/ and carry over to
# the next run, so repeated runs go deeper; the committed seed corpus is never written.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
build="${VELMORA_FUZZ_BUILD_DIR:-$here/build-fuzz}"
jobs="${VELMORA_FUZZ_JOBS:-$(nproc)}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=()
  for dir in "$here"/fuzz/corpus/*/; do
    targets+=("$(basename "$dir")")
  done
fi

launcher=()
if command -v ccache >/dev/null; then
  # The precompiled headers are cached too once ccache may ignore their time stamps.
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVELMORA_FUZZ=ON -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCHMARKS=OFF "${launcher[@]}" \
  >/dev/null
cmake --build "$build" --parallel "$jobs" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
# Leaks inside Qt's and libxml2's one-time initialisation are not ours to fix.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

limit=(-max_total_time="$seconds")
if [ -n "${VELMORA_FUZZ_RUNS:-}" ]; then
  limit=(-runs="$VELMORA_FUZZ_RUNS")
fi

if [ "${VELMORA_FUZZ_BUILD_ONLY:-0}" = 1 ]; then
  exit 0
fi

# One target's runs; its line goes to standard output, its status is the run's outcome:
# 0 no finding, 1 a finding, 130 interrupted.
run_target() {
  local target="$1"
  local seeds="$here/fuzz/corpus/$target"
  local work="$build/corpus/$target"
  local findings="$build/findings/$target"
  mkdir -p "$work" "$findings"
  local log="$build/$target.log"
  # Every seed once: a regression input that crashes again fails at once.
  if ! "$build/bin/$target" -runs=0 -artifact_prefix="$findings/" "$seeds" >"$log" 2>&1; then
    echo "$target: FINDING on the seed corpus (see $log, inputs in $findings)"
    tail -n 40 "$log"
    return 1
  fi
  # Line settings are one short text per input line: a kilobyte already holds dozens of them,
  # and longer inputs only repeat the same work per line at a fraction of the speed.
  local max_len=8192
  case "$target" in
    fuzz_line_settings) max_len=1024 ;;
  esac
  local started=$SECONDS
  # libFuzzer purges the sanitizer's allocator every second once the process uses half the
  # memory limit; an hour's run reaches 1 GB, and with a 2 GB limit the purges took most of
  # its time.
  local status=0
  "$build/bin/$target" "${limit[@]}" -timeout=10 -rss_limit_mb=4096 -max_len="$max_len" \
    -print_final_stats=1 -artifact_prefix="$findings/" "$work" "$seeds" >"$log" 2>&1 || status=$?
  local execs
  execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  local elapsed=$((SECONDS - started))
  case "$status" in
    0) echo "$target: ${execs:-?} executions in $elapsed s, no finding" ;;
    # libFuzzer's exit status when stopped by Ctrl-C or SIGINT; it prints its figures first.
    72)
      echo "$target: interrupted after ${execs:-?} executions in $elapsed s, no finding"
      return 130
      ;;
    *)
      echo "$target: FINDING (see $log, input in $findings)"
      grep -E "ERROR|FINDING|runtime error|Test unit written" "$log" | head -n 10 || true
      return 1
      ;;
  esac
}

failed=0
running=()
# Waits for the oldest run still going and takes its outcome.
reap_one() {
  local status=0
  wait "${running[0]}" || status=$?
  running=("${running[@]:1}")
  if [ "$status" -eq 130 ]; then
    wait || true
    exit 130
  fi
  [ "$status" -eq 0 ] || failed=1
}
for target in "${targets[@]}"; do
  while [ "${#running[@]}" -ge "$jobs" ]; do reap_one; done
  run_target "$target" &
  running+=($!)
done
while [ "${#running[@]}" -gt 0 ]; do reap_one; done
exit "$failed"
