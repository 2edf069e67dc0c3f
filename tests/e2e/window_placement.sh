#!/usr/bin/env bash
# The main window and the options dialog under a window manager that frames them (openbox), as
# on a desktop: centred by their outer size, title bar included, and a stored dialog place that
# would put its buttons below the work area is not kept.
set -euo pipefail
velmora="$1" tracker="$2" data="$3"

fail() {
  echo "FAIL: $*"
  echo "--- settings"; cat "$scratch/velmora.xml" 2>/dev/null || true
  echo "--- velmora output"; cat "$scratch/velmora.out" 2>/dev/null || true
  exit 1
}

source "$(dirname "$0")/e2e-frame.sh"
require_tools Xvfb xdotool xwininfo xprop openbox
open_scratch velmora-placement

make_station "$scratch" "$velmora" "$data" "$scratch/no-radio"
"$tracker" set --satellite FO-29 --range-rate 0 >/dev/null || fail "velmora-tracker set"
start_xvfb "$scratch" || fail "the virtual X server did not start"
pids+=("$XVFB_PID")
start_window_manager || fail "the window manager did not start"
pids+=("$WM_PID")
unset QT_QPA_PLATFORM

read -r _ _ screen_w screen_h < <(xwininfo -root | awk '/^  Width/ {w=$2} /^  Height/ {h=$2}
  END {print 0, 0, w, h}')
read -r work_x work_y work_w work_h < <(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' |
  tr -d ',' | awk '{print $1, $2, $3, $4}') || fail "the window manager published no work area"

# wait_for_framed <title>: the window's id once the window manager has framed it and Velmora has
# placed it (its outer place stays the same for half a second).
wait_for_framed() {
  local window="" last="" now
  for _ in $(seq 150); do
    window="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)"
    if [ -n "$window" ] && xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; then
      now="$(outer_geometry "$window")"
      [ "$now" = "$last" ] && { echo "$window"; return; }
      last="$now"
      sleep 0.5
    else
      sleep 0.1
    fi
  done
}

# expect_centred <what> <left top width height> <area width> <area height>
expect_centred() {
  local what="$1" left top width height
  read -r left top width height <<<"$2"
  local want_left=$((($3 - width) / 2)) want_top=$((($4 - height) / 2))
  [ "$height" -gt "$5" ] || fail "$what has no title bar: outer height $height"
  [ "$left" -eq "$want_left" ] && [ "$top" -eq "$want_top" ] ||
    fail "$what is at $left,$top ($width x $height outside), not centred at $want_left,$want_top"
}

start_framed_velmora() {
  "$scratch/velmora" >"$scratch/velmora.out" 2>&1 &
  velmora_pid=$!
  pids+=("$velmora_pid")
  main="$(wait_for_framed 'Velmora on CALSAT32')"
  [ -n "$main" ] || fail "the main window did not appear"
}
open_options() {
  xdotool windowactivate --sync "$main" >/dev/null 2>&1 || fail "the main window cannot be activated"
  xdotool key ctrl+o
  options="$(wait_for_framed '^Options$')"
  [ -n "$options" ] || fail "the options dialog did not open"
}
# 取消し (Cancel in English): the buttons sit in the desktop's order at the right of the
# 41-pixel panel at the dialog's foot; under this window manager that is OK, 取消し, 保存, each
# 80 pixels wide with 6 between them and 8 to the edge, so 取消し's middle is 134 pixels from the
# right.
close_options() {
  local width height
  width=$(xwininfo -id "$options" | awk '/^  Width/ {print $2}')
  height=$(xwininfo -id "$options" | awk '/^  Height/ {print $2}')
  xdotool mousemove --window "$options" $((width - 134)) $((height - 20)) click 1
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Options$' >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "取消し did not close the options dialog"
}
stop_velmora() {
  xdotool windowactivate --sync "$main" >/dev/null 2>&1 || fail "the main window cannot be activated"
  xdotool key ctrl+x
  for _ in $(seq 100); do kill -0 "$velmora_pid" 2>/dev/null || return 0; sleep 0.1; done
  fail "Exit (Ctrl+X) did not close the program"
}

# First start: no place stored. The window is centred on the screen, the dialog in the work area.
start_framed_velmora
main_place="$(outer_geometry "$main")"
main_height=$(xwininfo -id "$main" | awk '/^  Height/ {print $2}')
expect_centred "the main window" "$main_place" "$screen_w" "$screen_h" "$main_height"
open_options
options_height=$(xwininfo -id "$options" | awk '/^  Height/ {print $2}')
expect_centred "the options dialog" "$(outer_geometry "$options")" "$work_w" "$work_h" \
  "$options_height"
if [ -n "${VELMORA_SCREENSHOT_DIR:-}" ]; then
  import -window root "$VELMORA_SCREENSHOT_DIR/placement.png"
fi
close_options
stop_velmora

# A dialog place whose window fits the work area only without its title bar: centred instead.
sed -i "/<Options>/,/<\/Options>/ {
  s|<Top Type=\"9\">[-0-9]*</Top>|<Top Type=\"9\">$((work_h - options_height))</Top>|
  s|<Left Type=\"9\">[-0-9]*</Left>|<Left Type=\"9\">10</Left>|
}" "$scratch/velmora.xml"
grep -q "<Top Type=\"9\">$((work_h - options_height))</Top>" "$scratch/velmora.xml" ||
  fail "the dialog's place was not stored under /Options"
start_framed_velmora
[ "$(outer_geometry "$main")" = "$main_place" ] ||
  fail "the main window opened at $(outer_geometry "$main"), not where it closed ($main_place)"
open_options
expect_centred "the options dialog with a stored place too low" "$(outer_geometry "$options")" \
  "$work_w" "$work_h" "$options_height"
close_options
stop_velmora
echo "window placement: 1 passed, 0 failed"
