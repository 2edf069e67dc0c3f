#!/usr/bin/env bash
# Renews the README's picture, docs/tracking-window.png: the end-to-end FO-29 pass
# (ctest e2e.TrackingWindowPass: Velmora and its Tracking window under a virtual X server, in
# English, near the top of the pass) keeps its screenshot as build/artefacts/tracking-window-pass.png;
# this runs it and stores the screenshot with a reduced palette, half the bytes.
# Usage: scripts/readme-picture.sh      (after scripts/build.sh)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${VELMORA_BUILD_DIR:-$here/build}"
(cd "$build" && ctest -R '^e2e\.TrackingWindowPass$' --output-on-failure)
convert "$build/artefacts/tracking-window-pass.png" -colors 96 "$here/docs/tracking-window.png"
echo "docs/tracking-window.png renewed"
