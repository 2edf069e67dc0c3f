#!/usr/bin/env bash
# The demo builds what it runs and nothing more: the program and its two tools, optimised and
# without debug information, not the test suite or the benchmarks (minutes on a fresh machine).
# A stand-in cmake records what the demo asks of it; the demo then stops, as nothing was built.
set -euo pipefail
source_dir="$1"

work="$(mktemp -d /tmp/velmora-demo-build.XXXXXX)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  echo "--- cmake was called with"; cat "$work/calls" 2>/dev/null || true
  exit 1
}

# The demo's own scripts, with the package check left out (this test installs nothing).
cp -r "$source_dir/scripts" "$work/scripts"
printf '#!/bin/sh\nexit 0\n' > "$work/scripts/install-deps.sh"
mkdir "$work/fake"
cat > "$work/fake/cmake" <<'CMAKE'
#!/bin/sh
echo "$*" >> "$CMAKE_CALLS"
CMAKE
chmod +x "$work/fake/cmake" "$work/scripts/install-deps.sh"

PATH="$work/fake:$PATH" CMAKE_CALLS="$work/calls" VELMORA_DEMO_BUILD_DIR="$work/build" \
  TMPDIR="$work" DISPLAY= WAYLAND_DISPLAY= bash "$work/scripts/demo.sh" >"$work/demo.out" 2>&1 || true

builds="$(grep -- '--build' "$work/calls" || true)"
[ -n "$builds" ] || fail "the demo built nothing"
[ "$(echo "$builds" | wc -l)" -eq 1 ] || fail "the demo built more than once"
targets="$(echo "$builds" | sed -n 's/.*--target //p' | tr ' ' '\n' | sort | tr '\n' ' ')"
[ "$targets" = "velmora velmora-radio-sim velmora-tracker " ] ||
  fail "the demo builds '${targets:-everything}', not the program and its two tools"

configure="$(grep -v -- '--build' "$work/calls" | head -n 1)"
for option in -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCHMARKS=OFF; do
  case " $configure " in
    *" $option "*) ;;
    *) fail "the demo's build is configured without $option" ;;
  esac
done

# What the demo starts from the build folder is among what it builds.
for used in $(grep -o '\$bin/[a-z-]*' "$work/scripts/demo.sh" | sort -u); do
  case " $targets" in
    *" ${used#\$bin/} "*) ;;
    *) fail "the demo runs ${used#\$bin/} without building it" ;;
  esac
done
echo "demo build: 1 passed, 0 failed"
