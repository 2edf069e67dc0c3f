#!/usr/bin/env bash
# Installs what is missing, builds Velmora and runs the whole test suite.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
build="${VELMORA_BUILD_DIR:-$here/build}"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
