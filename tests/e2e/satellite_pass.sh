#!/usr/bin/env bash
# FO-29 at a fixed range rate of -4500 m/s, one FT-847 in satellite mode, stage Uplink.
# The frequencies below are worked out by hand from the catalogue's FO-29 plan (inverting,
# uplink 145.900-146.000 MHz, downlink 435.900-435.800 MHz: H = 435.850 + 145.950 MHz):
#   uplink 145,950,000: D = -2189 -> at the satellite 145,952,189 -> down 435,847,811,
#   D = -6537 -> the downlink radio goes to 435,854,350 (43 58 54 35 11).
#   uplink 145,960,000: D = -2189 -> 145,962,189 -> 435,837,811, D = -6537 -> 435,844,350.
set -euo pipefail
velmora="$1" radiosim="$2" tracker="$3" data="$4"

fail() {
  echo "FAIL: $*"
  echo "--- radio log"; cat "$scratch/radio.log" 2>/dev/null || true
  echo "--- settings"; cat "$scratch/velmora.xml" 2>/dev/null || true
  echo "--- velmora output"; cat "$scratch/velmora.out" 2>/dev/null || true
  exit 1
}

source "$(dirname "$0")/e2e-frame.sh"
require_tools Xvfb xdotool
open_scratch velmora-e2e

radio="$scratch/ft847"
make_station "$scratch" "$velmora" "$data" "$radio"
"$tracker" set --satellite FO-29 --range-rate -4500 >/dev/null || fail "velmora-tracker set"
pids+=("$(start_radio "$radiosim" "$scratch" "$radio")")
for _ in $(seq 50); do [ -e "$radio" ] && break; sleep 0.1; done
[ -e "$radio" ] || fail "the simulated radio did not start"

start_xvfb "$scratch" || fail "the virtual X server did not start"
pids+=("$XVFB_PID")

start_velmora "$scratch/velmora"

click() { click_in_window "$window" "$1" "$2"; }

sleep 3 # the first poll (after one second) applies FO-29
click $((7 + 217 + 40)) $((7 + 10 + 15)) # CAT On

wait_for() { # wait_for <pattern> [seconds]
  local deadline=$((SECONDS + ${2:-10}))
  until grep -q "$1" "$scratch/radio.log" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the radio never received $1"
    sleep 0.2
  done
}
wait_for " 00 00 00 00 00$"  # CAT on
wait_for " 00 00 00 00 4E$"  # satellite mode on
wait_for " 14 59 50 00 21$"  # uplink centre on the satellite TX VFO
wait_for " 00 00 00 00 27$"  # uplink mode LSB
wait_for " 01 00 00 00 17$"  # downlink mode USB
wait_for " 8A 00 00 00 2A$"  # no CTCSS on the uplink
wait_for " 43 58 54 35 11$"  # downlink follows: 435,854,350

# The operator turns the uplink dial; the downlink follows at the next tick.
echo "sattx 145960000" > "$scratch/dial"
wait_for " 43 58 44 35 11$"  # 435,844,350

# A contact, typed into the QSO box and written with Shift+Enter.
click $((73 + 80)) 212
xdotool type --delay 20 "ja1xyz 599"
xdotool key shift+Return
sleep 0.5
xdotool key ctrl+x
for _ in $(seq 100); do kill -0 "$velmora_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$velmora_pid" 2>/dev/null && fail "Exit (Ctrl+X) did not close the program"

wait_for " 00 00 00 00 8E$" 3  # satellite mode off at close
wait_for " 00 00 00 00 80$" 3  # CAT off

log="$scratch/$(date +%Y%m%d).txt"
[ -f "$log" ] || fail "no contact log $log"
grep -q "JA1XYZ 599 FO-29 145950000 435850000   LSB"$'\r'"\$" "$log" || fail "contact line: $(cat "$log")"
head -c 3 "$log" | od -An -tx1 | grep -q "ef bb bf" || fail "the log has no UTF-8 byte-order mark"

settings="$scratch/velmora.xml"
grep -q '<Left Type="9">' "$settings" || fail "/Main/Left not written"
grep -q '<LastMode Type="10">LSB/USB</LastMode>' "$settings" || fail "FO-29's last mode not stored"
xmllint --noout "$settings" 2>/dev/null || fail "the settings file no longer loads"

echo "e2e: 1 passed, 0 failed"
