#!/usr/bin/env bash
# Velmora installed like any desktop program: `cmake --install` into a prefix that is then made
# read-only, started under a virtual X server with HOME and the XDG folders in a scratch
# folder. It must read the shipped catalogues from share/velmora/, keep its settings and its
# contact log in the user's folders, and leave the prefix exactly as installed.
#
# The tests run as root, and root may write a read-only folder; so "untouched" is checked by
# comparing every path, mode, size and time stamp in the prefix before and after the run.
set -euo pipefail
cmake="$1" build="$2"

fail() {
  echo "FAIL: $*"
  echo "--- files in the scratch folder"; (cd "$scratch" && find . -path ./prefix -prune -o -print) || true
  echo "--- velmora output"; cat "$scratch/velmora.out" 2>/dev/null || true
  exit 1
}

source "$(dirname "$0")/e2e-frame.sh"
require_tools Xvfb xdotool desktop-file-validate xmllint
open_scratch velmora-install

prefix="$scratch/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.out" 2>&1 ||
  { cat "$scratch/install.out"; fail "cmake --install"; }

for file in bin/velmora bin/velmora-radio-sim bin/velmora-tracker \
  share/velmora/Satellite.xml share/velmora/Transceiver.xml \
  share/applications/velmora.desktop share/icons/hicolor/scalable/apps/velmora.svg \
  share/icons/hicolor/16x16/apps/velmora.png share/icons/hicolor/48x48/apps/velmora.png \
  share/icons/hicolor/256x256/apps/velmora.png share/doc/velmora/README.md; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
for program in velmora velmora-radio-sim velmora-tracker; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done
desktop-file-validate "$prefix/share/applications/velmora.desktop" || fail "desktop entry"
# Nothing beside the installed program: catalogues and settings are not looked for there.
[ "$(ls "$prefix/bin")" = "$(printf 'velmora\nvelmora-radio-sim\nvelmora-tracker')" ] ||
  fail "bin/ holds more than the three programs: $(ls "$prefix/bin")"

chmod -R a-w "$prefix"
snapshot() { (cd "$prefix" && find . -printf '%p %m %s %T@\n' | sort); }
before="$(snapshot)"

# The user's folders, all in the scratch folder; the home itself holds nothing yet.
export HOME="$scratch/home"
export XDG_CONFIG_HOME="$scratch/home/config"
export XDG_DATA_HOME="$scratch/home/data"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

# The tracking values under CALSAT32's key, where a first start (no "/App/RegKey" yet) looks
# for them; the installed tool publishes them there unless told another key.
"$prefix/bin/velmora-tracker" set --satellite FO-29 --range-rate -4500 >/dev/null ||
  fail "velmora-tracker set"

start_xvfb "$scratch" || fail "the virtual X server did not start"
pids+=("$XVFB_PID")

start_velmora "$prefix/bin/velmora"

sleep 3 # the first poll (after one second) applies FO-29 from the shipped catalogue
# A contact, typed into the QSO box and written with Shift+Enter; then Exit (Ctrl+X).
click_in_window "$window" $((73 + 80)) 212
xdotool type --delay 20 "ja1xyz 599"
xdotool key shift+Return
sleep 0.5
xdotool key ctrl+x
for _ in $(seq 100); do kill -0 "$velmora_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$velmora_pid" 2>/dev/null && fail "Exit (Ctrl+X) did not close the program"

settings="$XDG_CONFIG_HOME/velmora/velmora.xml"
[ -f "$settings" ] || fail "no settings file $settings"
xmllint --noout "$settings" 2>/dev/null || fail "the settings file does not load"
grep -q '<Left Type="9">' "$settings" || fail "/Main/Left not written"
grep -q '<LastMode Type="10">LSB/USB</LastMode>' "$settings" || fail "FO-29's last mode not stored"

log="$XDG_DATA_HOME/velmora/log/$(date +%Y%m%d).txt"
[ -f "$log" ] || fail "no contact log $log"
# The plan's centres prove that the shipped catalogue was read.
grep -q "JA1XYZ 599 FO-29 145950000 435850000   LSB"$'\r'"\$" "$log" || fail "contact line: $(cat "$log")"

# The shipped catalogue served as it is: no user copy was made of it.
[ ! -e "$XDG_DATA_HOME/velmora/Satellite.xml" ] || fail "a user copy of Satellite.xml was written"

after="$(snapshot)"
[ "$before" = "$after" ] || fail "the prefix changed: $(diff <(echo "$before") <(echo "$after"))"

echo "install: 1 passed, 0 failed"
