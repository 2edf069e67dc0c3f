# Sourced by scripts/demo.sh and the end-to-end test: a station in a scratch folder.
# Velmora keeps its settings, catalogues and log beside its executable, so it runs from a copy
# in the folder; the registry stand-in lives there too (XDG_CONFIG_HOME).

# make_station <scratch> <velmora> <catalogue folder> <radio device>
make_station() {
  local scratch="$1" velmora="$2" data="$3" radio="$4"
  cp "$velmora" "$scratch/velmora"
  cp "$data/Satellite.xml" "$data/Transceiver.xml" "$scratch/"
  export XDG_CONFIG_HOME="$scratch/config"
  # The single-instance lock lives in the runtime folder: a station of its own does not collide
  # with a Velmora the user already runs.
  export XDG_RUNTIME_DIR="$scratch/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  write_radio_settings "$scratch/velmora.xml" "$radio"
}

# write_radio_settings <settings file> <radio device>: transceiver 1 is the simulated FT-847, as
# Option stores it. No tracking key is stored, as on a new installation: Velmora then reads
# Software\CALSAT32, where the tracker publishes.
write_radio_settings() {
  cat > "$1" <<XML
<?xml version="1.0" encoding="utf-8"?>
<root>
	<Transceiver>
		<Transceiver1>
			<Enable Type="2">-1</Enable>
			<Maker Type="10">YAESU</Maker>
			<Model Type="10">FT-847</Model>
			<Port Type="10">$2</Port>
			<BaudRate Type="10">57600</BaudRate>
			<DataSize Type="10">8</DataSize>
			<Parity Type="10">None</Parity>
			<StopBit Type="10">2</StopBit>
			<FlowControl Type="10">None</FlowControl>
		</Transceiver1>
	</Transceiver>
</root>
XML
}

# start_radio <radio-sim> <scratch> <radio device>: a simulated FT-847 logging to radio.log,
# its dial turned through the file "dial". Prints its pid.
start_radio() {
  local radiosim="$1" scratch="$2" radio="$3"
  "$radiosim" --model FT-847 --link "$radio" --log "$scratch/radio.log" \
    --dial-file "$scratch/dial" </dev/null >"$scratch/radio.out" 2>&1 &
  echo $!
}

# wait_for_window: the id of Velmora's main window, or nothing after ten seconds.
wait_for_window() {
  local window=""
  for _ in $(seq 100); do
    window="$(xdotool search --name 'Velmora on CALSAT32' 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
  done
  echo "$window"
}

# click_in_window <window> <x> <y>: a click at x, y of the window's client area below the menu
# bar (the controls' own coordinates; the client area is 235 pixels high, and the notice line
# and the status line's three lines below it 76).
click_in_window() {
  local window="$1" x="$2" y="$3" height menu
  height=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {split($2, a, "x"); print a[2]}')
  menu=$((height - 235 - 76))
  xdotool mousemove --window "$window" "$x" $((menu + y)) click 1
}

# Presses CAT On (at 217,10 in the satellite group, which sits at 7,7) in Velmora's window and
# waits up to a minute for 15 s of tuning and the simulated radio's log to hold 30 downlink
# frequencies (FT-847 opcode 11): the clock's ticks alone send 30 in that time, the follow cycle
# more as the Doppler moves. False when it does not.
cat_on_until_tuned() {
  local window="$1" radio_log="$2"
  click_in_window "$window" $((7 + 217 + 40)) $((7 + 10 + 15))
  local deadline=$((SECONDS + 60))
  until [ $SECONDS -ge $((deadline - 45)) ] &&
    [ "$(grep -c ' 11$' "$radio_log" 2>/dev/null || true)" -ge 30 ]; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.5
  done
}

# start_xvfb <scratch>: a virtual X server on a free display, ready when this returns.
# Sets DISPLAY and XVFB_PID; fails when no server came up within ten seconds.
start_xvfb() {
  local scratch="$1"
  rm -f "$scratch/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
  done
  [ -s "$scratch/display" ] || return 1
  export DISPLAY=":$(head -n 1 "$scratch/display")"
}

# start_window_manager: openbox on $DISPLAY, which frames windows with a border and a title bar
# as a desktop does. Sets WM_PID; fails when it has not taken over within ten seconds. Taken
# over means the work area is published too: openbox sets it a moment after its check window.
start_window_manager() {
  openbox >/dev/null 2>&1 &
  WM_PID=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
      xprop -root _NET_WORKAREA 2>/dev/null | grep -q '=' && return 0
    sleep 0.1
  done
  return 1
}

# outer_geometry <window>: "left top width height" of the window with the frame that the window
# manager put round it.
outer_geometry() {
  local window="$1" x y w h left right top bottom
  read -r x y w h < <(xwininfo -id "$window" |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
         /^  Width/ {w=$2} /^  Height/ {h=$2} END {print x, y, w, h}')
  read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
    sed -n 's/.*= //p' | tr -d ',')
  echo $((x - ${left:-0})) $((y - ${top:-0})) $((w + ${left:-0} + ${right:-0})) \
    $((h + ${top:-0} + ${bottom:-0}))
}
