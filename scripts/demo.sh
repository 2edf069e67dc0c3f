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
"$here/scripts/build.sh"
bin="${VELMORA_BUILD_DIR:-$here/build}/bin"

scratch="$(mktemp -d /tmp/velmora-demo.XXXXXX)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

# The program keeps its settings, catalogues and log beside its executable, so it runs from a
# copy in the scratch folder; the registry stand-in lives there too.
cp "$bin/velmora" "$bin/Satellite.xml" "$bin/Transceiver.xml" "$scratch/"
export XDG_CONFIG_HOME="$scratch/config"
radio="$scratch/ft847"
cat > "$scratch/velmora.xml" <<XML
<?xml version="1.0" encoding="utf-8"?>
<root>
	<App>
		<RegKey Type="10">Software\\CALSAT32</RegKey>
	</App>
	<Transceiver>
		<Transceiver1>
			<Enable Type="2">-1</Enable>
			<Maker Type="10">YAESU</Maker>
			<Model Type="10">FT-847</Model>
			<Port Type="10">$radio</Port>
			<BaudRate Type="10">57600</BaudRate>
			<DataSize Type="10">8</DataSize>
			<Parity Type="10">None</Parity>
			<StopBit Type="10">2</StopBit>
			<FlowControl Type="10">None</FlowControl>
		</Transceiver1>
	</Transceiver>
</root>
XML

"$bin/velmora-radio-sim" --model FT-847 --link "$radio" --log "$scratch/radio.log" \
  --dial-file "$scratch/dial" >"$scratch/radio.out" 2>&1 &
pids+=($!)
"$bin/velmora-tracker" pass --satellite FO-29 --closest-km 800 --speed-kms 7.4 --duration 600 \
  >"$scratch/tracker.out" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -e "$radio" ] && break; sleep 0.1; done

echo "Scratch folder: $scratch"
echo "Simulated FT-847: $radio (log: $scratch/radio.log)"
echo "Turn its dial: echo 'sattx 145950000' > $scratch/dial"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Press CAT On in the window; close it to end the demo."
  "$scratch/velmora"
  exit 0
fi

echo "No display: running under a virtual X server for a minute."
export DISPLAY=":$((90 + RANDOM % 100))"
Xvfb "$DISPLAY" -screen 0 1024x768x24 >/dev/null 2>&1 &
pids+=($!)
sleep 1
"$scratch/velmora" &
velmora_pid=$!
pids+=($velmora_pid)
window=""
for _ in $(seq 100); do
  window="$(xdotool search --name 'Velmora on CALSAT32' 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "Velmora's window did not appear" >&2; exit 1; }
sleep 2 # the first poll names the satellite
# CAT On sits at 217,10 in the satellite group (7,7) below the menu bar.
menu_height=$(( $(xdotool getwindowgeometry "$window" | awk '/Geometry/ {split($2,a,"x"); print a[2]}') - 235 ))
xdotool mousemove --window "$window" $((7 + 217 + 40)) $((menu_height + 7 + 10 + 15)) click 1
sleep 5
echo 'sattx 145950000' > "$scratch/dial"
sleep 55
import -window "$window" "$scratch/velmora.png"
echo "Screenshot: $scratch/velmora.png"
echo "What the simulated radio received (last 20 commands):"
tail -n 20 "$scratch/radio.log"
xdotool key --window "$window" ctrl+x
wait "$velmora_pid" || true
