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

failed=0
for target in "${targets[@]}"; do
  seeds="$here/fuzz/corpus/$target"
  work="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$work" "$findings"
  log="$build/$target.log"
  # Every seed once: a regression input that crashes again fails at once.
  if ! "$build/bin/$target" -runs=0 -artifact_prefix="$findings/" "$seeds" >"$log" 2>&1; then
    echo "$target: FINDING on the seed corpus (see $log, inputs in $findings)"
    tail -n 40 "$log"
    failed=1
    continue
  fi
  # Line settings are one short text per input line: a kilobyte already holds dozens of them,
  # and longer inputs only repeat the same work per line at a fraction of the speed.
  max_len=8192
  case "$target" in
    fuzz_line_settings) max_len=1024 ;;
  esac
  started=$SECONDS
  # libFuzzer purges the sanitizer's allocator every second once the process uses half the
  # memory limit; an hour's run reaches 1 GB, and with a 2 GB limit the purges took most of
  # its time.
  status=0
  "$build/bin/$target" "${limit[@]}" -timeout=10 -rss_limit_mb=4096 -max_len="$max_len" \
    -print_final_stats=1 -artifact_prefix="$findings/" "$work" "$seeds" >"$log" 2>&1 || status=$?
  execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  elapsed=$((SECONDS - started))
  case "$status" in
    0) echo "$target: ${execs:-?} executions in $elapsed s, no finding" ;;
    # libFuzzer's exit status when stopped by Ctrl-C or SIGINT; it prints its figures first.
    72)
      echo "$target: interrupted after ${execs:-?} executions in $elapsed s, no finding"
      exit 130
      ;;
    *)
      echo "$target: FINDING (see $log, input in $findings)"
      grep -E "ERROR|FINDING|runtime error|Test unit written" "$log" | head -n 10 || true
      failed=1
      ;;
  esac
done
exit "$failed"
