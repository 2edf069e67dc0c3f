#!/usr/bin/env bash
# Gathers every translatable text of the program into language/velmora_en.ts (Qt's lupdate) and
# gives each text already written in English itself as its English form; a text in Japanese
# stays unfinished until someone translates it (Qt Linguist, or the file by hand), and the test
# of the catalogue fails until then. The build compiles the catalogue (lrelease) into the
# program.
# Usage: scripts/update-translations.sh [CATALOGUE]
#   CATALOGUE  where to write (default language/velmora_en.ts; another file starts as a copy of
#              it, so the test of the catalogue sees what an update would change)
#   LUPDATE    the lupdate to run (default: the one on the PATH, else Qt 6's)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
kept=language/velmora_en.ts
catalogue="${1:-$kept}"
[ "$catalogue" -ef "$kept" ] || cp "$kept" "$catalogue"
lupdate="${LUPDATE:-$(command -v lupdate || true)}"
[ -n "$lupdate" ] || lupdate=/usr/lib/qt6/bin/lupdate
# The windows, their dialogs and every library whose texts reach them. The terminal tracker
# (tools/) speaks English only, as terminal programs do.
folders=()
for folder in app about config hub language logbook station trackingwindow transceiver tuning; do
  [ -d "$folder" ] && folders+=("$folder")
done
"$lupdate" -silent -locations none -no-obsolete -target-language en \
  "${folders[@]}" -ts "$catalogue"
scripts/fill-english-texts.sh "$catalogue"
