# Sourced by the end-to-end scripts, after they define fail(): the tools a script needs, a
# scratch folder that goes at exit together with every process listed in pids, and the program
# started under the virtual X server. Brings in the scratch station's helpers too.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/scratch-station.sh"

# require_tools <tool>...
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh)"; exit 1; }
  done
}

# open_scratch <name>: sets scratch; removed at exit (read-only parts included).
pids=()
open_scratch() {
  scratch="$(mktemp -d "/tmp/$1.XXXXXX")"
  trap close_scratch EXIT
}
close_scratch() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  chmod -R u+w "$scratch" 2>/dev/null || true
  rm -rf "$scratch"
}

# start_velmora <executable>: runs it on the virtual X server (already started) with its output
# in $scratch/velmora.out; sets velmora_pid and window, the id of its main window.
start_velmora() {
  unset QT_QPA_PLATFORM
  "$1" >"$scratch/velmora.out" 2>&1 &
  velmora_pid=$!
  pids+=("$velmora_pid")
  window="$(wait_for_window)"
  kill -0 "$velmora_pid" 2>/dev/null || fail "velmora ended at start"
  [ -n "$window" ] || fail "the main window did not appear"
}
