#!/usr/bin/env bash
# Configures and builds Velmora into build/ (or $VELMORA_BUILD_DIR).
# Usage: scripts/build.sh [target...]   (no target: everything, the tests and benchmarks too)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${VELMORA_BUILD_DIR:-$here/build}"
# Extra configure options come from VELMORA_CMAKE_OPTIONS; ccache, where installed, keeps
# rebuilds of the ordinary and the sanitizer tree short.
launcher=()
if command -v ccache >/dev/null; then
  # The precompiled headers are cached too once ccache may ignore their time stamps.
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  ${VELMORA_CMAKE_OPTIONS:-} >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$build" --parallel "$(nproc)" --target "$@"
else
  cmake --build "$build" --parallel "$(nproc)"
fi
