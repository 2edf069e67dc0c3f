#!/usr/bin/env bash
# A whole satellite pass without any hardware: a simulated FT-847 on a pseudo-terminal, the
# tracker publishing an FO-29 fly-by, and Velmora in a scratch folder set up to use both.
# With a display you press CAT On yourself and watch the frequencies follow the pass; closing
# the window stops everything this script started. Without a display the same runs under a
# virtual X server: CAT On is pressed for you, and after a minute a screenshot is saved and
# what the radio received is printed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
# Only what the demo runs, optimised and without debug information, in a folder of its own (the
# test suite's build keeps its settings); configuring puts the shipped catalogues beside them.
demo_build="${VELMORA_DEMO_BUILD_DIR:-$here/build-demo}"
VELMORA_BUILD_DIR="$demo_build" \
  VELMORA_CMAKE_OPTIONS="-DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCHMARKS=OFF" \
  "$here/scripts/build.sh" velmora velmora-radio-sim velmora-tracker
bin="$demo_build/bin"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/velmora-demo.XXXXXX")"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

source "$here/scripts/scratch-station.sh"
radio="$scratch/ft847"
make_station "$scratch" "$bin/velmora" "$bin" "$radio"
pids+=("$(start_radio "$bin/velmora-radio-sim" "$scratch" "$radio")")
"$bin/velmora-tracker" pass --satellite FO-29 --closest-km 800 --speed-kms 7.4 --duration 600 \
  >"$scratch/tracker.out" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -e "$radio" ] && break; sleep 0.1; done

echo "Scratch folder: $scratch"
echo "Simulated FT-847: $radio (log: $scratch/radio.log)"
echo "Turn its dial: echo 'sattx 145960000' > $scratch/dial"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Press CAT On in the window; close it to end the demo."
  "$scratch/velmora"
  exit 0
fi

echo "No display: running under a virtual X server for a minute."
start_xvfb "$scratch" || { echo "The virtual X server did not start" >&2; exit 1; }
pids+=("$XVFB_PID")
"$scratch/velmora" &
velmora_pid=$!
pids+=($velmora_pid)
window="$(wait_for_window)"
[ -n "$window" ] || { echo "Velmora's window did not appear" >&2; exit 1; }
sleep 2 # the first poll names the satellite
# CAT On sits at 217,10 in the satellite group, which sits at 7,7.
click_in_window "$window" $((7 + 217 + 40)) $((7 + 10 + 15))
sleep 5
echo 'sattx 145960000' > "$scratch/dial"
sleep 55
import -window "$window" "$scratch/velmora.png"
echo "Screenshot: $scratch/velmora.png"
echo "What the simulated radio received (last 20 commands):"
tail -n 20 "$scratch/radio.log"
xdotool key ctrl+x
wait "$velmora_pid" || true
