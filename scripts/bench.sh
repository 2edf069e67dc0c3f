#!/usr/bin/env bash
# Builds Velmora and runs every benchmark under bench/, printing each one's figures.
# Run it on a quiet machine: the figures are wall-clock times.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
bin="${VELMORA_BUILD_DIR:-$here/build}/bin"
export QT_QPA_PLATFORM=offscreen
status=0
for bench in "$bin"/bench_*; do
  echo "== $(basename "$bench")"
  "$bench" || status=1
done
exit $status
