#!/usr/bin/env bash
# FO-29 tracked from its elements over Tokyo through the top of a high pass (85 degrees at
# 22:49:36 UTC on 2026-12-14), the clock started just before it: one FT-847 in satellite
# mode, stage Uplink, the uplink left at the passband centre 145,950,000 Hz. The downlink the
# radio is sent must follow the Doppler shift that Skyfield computes for the tracker's instants
# (track_doppler.py), while it swings through zero.
set -euo pipefail
velmora="$1" radiosim="$2" tracker="$3" data="$4" elements="$5"
here="$(cd "$(dirname "$0")" && pwd)"
qth="35.68,139.77,40"
# FO-29's transponder inverts: uplink + downlink = 145.950 + 435.850 MHz.
uplink=145950000 translation=581800000

fail() {
  echo "FAIL: $*"
  echo "--- tracker"; cat "$scratch/track.log" 2>/dev/null || true
  echo "--- radio log"; cat "$scratch/radio.log" 2>/dev/null || true
  echo "--- velmora output"; cat "$scratch/velmora.out" 2>/dev/null || true
  exit 1
}

source "$(dirname "$0")/e2e-frame.sh"
require_tools Xvfb xdotool /usr/bin/python3
open_scratch velmora-e2e-track

radio="$scratch/ft847"
make_station "$scratch" "$velmora" "$data" "$radio"
pids+=("$(start_radio "$radiosim" "$scratch" "$radio")")
for _ in $(seq 50); do [ -e "$radio" ] && break; sleep 0.1; done
[ -e "$radio" ] || fail "the simulated radio did not start"

"$tracker" track --tle "$elements" --satellite FO-29 --qth "$qth" \
  --start 2026-12-14T22:49:20Z --duration 120 >"$scratch/track.log" 2>&1 &
tracker_pid=$!
pids+=($tracker_pid)

start_xvfb "$scratch" || fail "the virtual X server did not start"
pids+=("$XVFB_PID")

start_velmora "$scratch/velmora"
kill -0 "$tracker_pid" 2>/dev/null || fail "the tracker ended at start"

sleep 3 # the first poll applies FO-29
click_in_window "$window" $((7 + 217 + 40)) $((7 + 10 + 15)) # CAT On

# Twenty seconds of the top of the pass, where the range rate turns from approaching to
# receding, and at least forty downlink commands (the clock's ticks alone send forty; the follow
# cycle sends more as the Doppler moves).
deadline=$((SECONDS + 60))
until [ $SECONDS -ge $((deadline - 40)) ] &&
  [ "$(grep -c ' 11$' "$scratch/radio.log" 2>/dev/null || true)" -ge 40 ]; do
  [ $SECONDS -lt $deadline ] || fail "the radio received too few downlink frequencies"
  sleep 0.5
done

kill -TERM "$tracker_pid" 2>/dev/null || true
wait "$tracker_pid" || fail "the tracker did not end cleanly on SIGTERM"
grep -q "Stopped; the last values stay in place." "$scratch/track.log" || fail "no clean stop"
xdotool key ctrl+x
for _ in $(seq 100); do kill -0 "$velmora_pid" 2>/dev/null || break; sleep 0.1; done

/usr/bin/python3 "$here/track_doppler.py" "$elements" FO-29 "$qth" $uplink $translation \
  "$scratch/track.log" "$scratch/radio.log" || fail "the downlink did not follow the Doppler"

echo "e2e: 1 passed, 0 failed"
