#!/usr/bin/env bash
# One program for the whole pass: FO-29 over Tokyo through the top of a high pass (85 degrees at
# 22:49:36 UTC on 2026-12-14), Velmora's Tracking window clock started just before it with
# --start. A scratch station as the operator's: the amateur element file as downloaded in the
# element folder, the station saved by "velmora-tracker station", a simulated FT-847. The
# Tracking window is opened with Ctrl+T, FO-29 picked and followed, CAT On pressed in the main
# window; the main window must take FO-29 and the radio's downlink follow the range rate the
# window publishes. A screenshot of both windows is kept in ARTEFACT.
set -euo pipefail
velmora="$1" radiosim="$2" tracker="$3" data="$4" elements="$5" artefact="$6"
here="$(cd "$(dirname "$0")" && pwd)"
# FO-29's transponder inverts: uplink + downlink = 145.950 + 435.850 MHz; the uplink stays at
# the passband centre that CAT On sends.
uplink=145950000 translation=581800000

fail() {
  echo "FAIL: $*"
  echo "--- published"; tail -n 20 "$scratch/published.log" 2>/dev/null || true
  echo "--- radio log"; tail -n 40 "$scratch/radio.log" 2>/dev/null || true
  echo "--- velmora output"; cat "$scratch/velmora.out" 2>/dev/null || true
  [ -n "${DISPLAY:-}" ] && import -window root "$artefact" 2>/dev/null &&
    echo "--- the screen: $artefact"
  exit 1
}

source "$(dirname "$0")/e2e-frame.sh"
require_tools Xvfb xdotool openbox import xmllint /usr/bin/python3
open_scratch velmora-e2e-tracking
mkdir -p "$(dirname "$artefact")"
rm -f "$artefact"

radio="$scratch/ft847"
make_station "$scratch" "$velmora" "$data" "$radio"
# The two windows side by side on the 1024 x 768 screen, where the operator left them, in
# English whatever this machine's language (the screenshot is the README's picture).
sed -i 's|</root>|	<Main><Left Type="9">8</Left><Top Type="9">40</Top></Main>\
	<Tracking><Left Type="9">340</Left><Top Type="9">40</Top><Width Type="9">676</Width><Height Type="9">500</Height></Tracking>\
	<Options><Language Type="10">en</Language></Options>\
</root>|' "$scratch/velmora.xml"

# The station, saved beside the portable copy as the terminal tracker saves it; the elements
# shaped as CelesTrak serves amateur.txt (names padded to 24 characters, CRLF).
cp "$tracker" "$scratch/velmora-tracker"
"$scratch/velmora-tracker" station --qth 35.68,139.77,40 >"$scratch/station.out" 2>&1 ||
  { cat "$scratch/station.out"; fail "the station was not saved"; }
mkdir -p "$scratch/elements"
awk 'NR % 3 == 1 { printf "%-24s\r\n", $0; next } { printf "%s\r\n", $0 }' "$elements" \
  >"$scratch/elements/amateur.txt"

pids+=("$(start_radio "$radiosim" "$scratch" "$radio")")
for _ in $(seq 50); do [ -e "$radio" ] && break; sleep 0.1; done
[ -e "$radio" ] || fail "the simulated radio did not start"

start_xvfb "$scratch" || fail "the virtual X server did not start"
pids+=("$XVFB_PID")
start_window_manager || fail "the window manager did not start"
pids+=("$WM_PID")

# Velmora, its Tracking window's clock 56 seconds before the top of the pass.
unset QT_QPA_PLATFORM
"$scratch/velmora" --start 2026-12-14T22:48:40Z >"$scratch/velmora.out" 2>&1 &
velmora_pid=$!
pids+=("$velmora_pid")
window="$(wait_for_window)"
[ -n "$window" ] || fail "the main window did not appear"

# Tracking (Ctrl+T) from the main window.
xdotool windowactivate --sync "$window" key ctrl+t
tracking=""
for _ in $(seq 100); do
  tracking="$(xdotool search --name '^Tracking$' 2>/dev/null | head -n 1 || true)"
  [ -n "$tracking" ] && break
  sleep 0.1
done
[ -n "$tracking" ] || fail "Ctrl+T opened no Tracking window"

# FO-29 picked in the table of coming passes (a click on the table below its rows gives it the
# keys, and typing a name's start selects that row), then Follow (Alt+F). The table fills from a
# search off the window's thread, which a loaded machine may take a while to finish: again until
# the key names FO-29.
reg="$XDG_CONFIG_HOME/velmora/HKEY_CURRENT_USER.reg"
for _ in $(seq 10); do
  sleep 2
  xdotool windowactivate --sync "$tracking" mousemove --window "$tracking" 150 350 click 1
  xdotool type --delay 100 "FO-29"
  xdotool key alt+f
  for _ in $(seq 20); do
    grep -q '"Satellite"="FO-29"' "$reg" 2>/dev/null && break 2
    sleep 0.1
  done
done
grep -q '"Satellite"="FO-29"' "$reg" 2>/dev/null || fail "Follow published no FO-29"

# What the window publishes, one line per new range rate, for the check at the end.
(
  last=""
  while :; do
    rate="$(sed -n 's/^"RangeRate"="\(.*\)"\r\{0,1\}$/\1/p' "$reg" 2>/dev/null | head -n 1)"
    if [ -n "$rate" ] && [ "$rate" != "$last" ]; then
      echo "$(date -u '+%F %T') UTC Satellite=\"FO-29\" RangeRate=\"$rate\""
      last="$rate"
    fi
    sleep 0.1
  done
) >"$scratch/published.log" &
pids+=($!)

sleep 3 # the first poll applies FO-29
xdotool windowactivate --sync "$window"
cat_on_until_tuned "$window" "$scratch/radio.log" ||
  fail "the radio received too few downlink frequencies"

# Both windows as the operator sees them, near the top of the pass.
xdotool windowactivate --sync "$tracking"
sleep 1
import -window root -crop 1024x570+0+0 +repage "$artefact" || fail "no screenshot"
echo "screenshot: $artefact"

# A contact logged as the operator logs one (QSO Data, Alt+Q; Write, Alt+W): the line names the
# satellite the main window shows, the one whose name its caption took.
xdotool windowactivate --sync "$window" key alt+q
xdotool type --delay 50 "JA1YAA 59"
xdotool key alt+w
contact=""
for _ in $(seq 50); do
  contact="$(grep -h "JA1YAA 59" "$scratch"/[0-9]*.txt 2>/dev/null | head -n 1 || true)"
  [ -n "$contact" ] && break
  sleep 0.1
done
[ -n "$contact" ] || fail "the contact was not logged"
echo "logged: $contact"
case "$contact" in
  *"JA1YAA 59 FO-29 145950000 435850000 "*) ;;
  *) fail "the contact does not name FO-29 and its centre frequencies: $contact" ;;
esac

xdotool windowactivate --sync "$window" key ctrl+x
for _ in $(seq 100); do kill -0 "$velmora_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$velmora_pid" 2>/dev/null && fail "Exit (Ctrl+X) did not close the program"

# The main window applied FO-29 (its caption, mode list and plan): at closing it stored the
# mode it showed for that satellite.
settings="$scratch/velmora.xml"
[ "$(xmllint --xpath 'string(/root/Satellite/FO-29/LastMode)' "$settings")" = "LSB/USB" ] ||
  fail "FO-29 was not applied: $(cat "$settings")"

/usr/bin/python3 "$here/published_doppler.py" $uplink $translation \
  "$scratch/published.log" "$scratch/radio.log" || fail "the downlink did not follow the range rate"

echo "tracking window pass: 1 passed, 0 failed"
