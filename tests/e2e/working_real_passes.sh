#!/usr/bin/env bash
# The README's "Working real passes on Linux" steps, as a new user takes them: Velmora installed
# with `cmake --install` into a prefix, a home that holds nothing yet, the amateur element file
# as downloaded (names padded to 24 characters, CRLF), `velmora-tracker track` in a terminal,
# Velmora started from the prefix and CAT On pressed. Nobody sets the tracking key: both sides
# must meet on CALSAT32's. The settings file holds only the radio (a simulated FT-847), as
# Option would store it. FO-29 over Tokyo through the top of a high pass (85 degrees at
# 22:49:36 UTC on 2026-12-14), from a fixed start.
set -euo pipefail
cmake="$1" build="$2" elements="$3"
here="$(cd "$(dirname "$0")" && pwd)"
qth="35.68,139.77,40"
# FO-29's transponder inverts: uplink + downlink = 145.950 + 435.850 MHz; the uplink stays at
# the passband centre that CAT On sends.
uplink=145950000 translation=581800000

fail() {
  echo "FAIL: $*"
  echo "--- tracker"; cat "$scratch/track.log" 2>/dev/null || true
  echo "--- radio log"; tail -n 40 "$scratch/radio.log" 2>/dev/null || true
  echo "--- velmora output"; cat "$scratch/velmora.out" 2>/dev/null || true
  echo "--- files in the home"; (cd "$HOME" 2>/dev/null && find . -type f) || true
  exit 1
}

source "$(dirname "$0")/e2e-frame.sh"
require_tools Xvfb xdotool xmllint /usr/bin/python3
open_scratch velmora-real-passes

prefix="$scratch/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.out" 2>&1 ||
  { cat "$scratch/install.out"; fail "cmake --install"; }

export HOME="$scratch/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

# 1. The element file, shaped as CelesTrak serves amateur.txt.
awk 'NR % 3 == 1 { printf "%-24s\r\n", $0; next } { printf "%s\r\n", $0 }' "$elements" \
  >"$HOME/amateur.txt"

# The radio, as Option stores transceiver 1; nothing else in the settings.
radio="$scratch/ft847"
"$prefix/bin/velmora-radio-sim" --model FT-847 --link "$radio" --log "$scratch/radio.log" \
  </dev/null >"$scratch/radio.out" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -e "$radio" ] && break; sleep 0.1; done
[ -e "$radio" ] || fail "the simulated radio did not start"
mkdir -p "$HOME/.config/velmora"
write_radio_settings "$HOME/.config/velmora/velmora.xml" "$radio"

# 2. The tracker in a terminal beside Velmora.
(cd "$HOME" && exec "$prefix/bin/velmora-tracker" track --tle ~/amateur.txt --satellite FO-29 \
  --qth "$qth" --start 2026-12-14T22:49:20Z --duration 120) >"$scratch/track.log" 2>&1 &
tracker_pid=$!
pids+=($tracker_pid)

# 3. Velmora from the prefix; CAT On.
start_xvfb "$scratch" || fail "the virtual X server did not start"
pids+=("$XVFB_PID")
start_velmora "$prefix/bin/velmora"
kill -0 "$tracker_pid" 2>/dev/null || fail "the tracker ended at start"
[ -f "$HOME/.config/velmora/HKEY_CURRENT_USER.reg" ] || fail "the tracker published nothing"

sleep 3 # the first poll applies FO-29
cat_on_until_tuned "$window" "$scratch/radio.log" ||
  fail "the radio received too few downlink frequencies"

kill -TERM "$tracker_pid" 2>/dev/null || true
wait "$tracker_pid" || fail "the tracker did not end cleanly on SIGTERM"
xdotool key ctrl+x
for _ in $(seq 100); do kill -0 "$velmora_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$velmora_pid" 2>/dev/null && fail "Exit (Ctrl+X) did not close the program"

# The window applied FO-29 (its caption, mode list and plan): at closing it stored the mode it
# showed for that satellite. No key was written for the user.
settings="$HOME/.config/velmora/velmora.xml"
xmllint --noout "$settings" 2>/dev/null || fail "the settings file does not load"
[ "$(xmllint --xpath 'string(/root/Satellite/FO-29/LastMode)' "$settings")" = "LSB/USB" ] ||
  fail "FO-29 was not applied: $(cat "$settings")"
[ -z "$(xmllint --xpath '/root/App' "$settings" 2>/dev/null)" ] || fail "/App was written"

/usr/bin/python3 "$here/published_doppler.py" $uplink $translation \
  "$scratch/track.log" "$scratch/radio.log" || fail "the downlink did not follow the range rate"

echo "working real passes: 1 passed, 0 failed"
