#!/usr/bin/env bash
# Renders the program icon's PNG sizes from packaging/icons/velmora.svg. Run it after changing
# the drawing and commit the PNGs with it: the build itself needs no SVG renderer.
# Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
icons="$(cd "$(dirname "$0")/.." && pwd)/packaging/icons"
for size in 16 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$icons/velmora.svg" -o "$icons/velmora-$size.png"
done
