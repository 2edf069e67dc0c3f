#!/usr/bin/env bash
# The Debian package: built with cpack from the build tree, inspected with dpkg-deb (files,
# owners, control fields, dependencies), installed with dpkg into a throwaway root, and its
# desktop entry checked with desktop-file-validate.
set -euo pipefail
cpack="$1" build="$2"

for tool in dpkg-deb dpkg-shlibdeps desktop-file-validate; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh)"; exit 1; }
done

scratch="$(mktemp -d /tmp/velmora-package.XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*"
  echo "--- cpack output"; cat "$scratch/cpack.out" 2>/dev/null || true
  exit 1
}

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.out" 2>&1 ||
  fail "cpack -G DEB"
debs=("$scratch"/out/velmora_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one velmora_*.deb, found: ${debs[*]}"
deb="${debs[0]}"

# Files, each owned by root.
listing="$(dpkg-deb -c "$deb")"
for file in usr/bin/velmora usr/bin/velmora-radio-sim usr/bin/velmora-tracker \
  usr/share/velmora/Satellite.xml usr/share/velmora/Transceiver.xml \
  usr/share/applications/velmora.desktop usr/share/icons/hicolor/scalable/apps/velmora.svg \
  usr/share/icons/hicolor/32x32/apps/velmora.png usr/share/icons/hicolor/128x128/apps/velmora.png \
  usr/share/doc/velmora/README.md; do
  grep -q " \./$file\$" <<<"$listing" || fail "not in the package: $file"
done
grep -v -q " root/root " <<<"$listing" && fail "files not owned by root: $(grep -v ' root/root ' <<<"$listing")"
grep -q "^-rwxr-xr-x .* \./usr/bin/velmora\$" <<<"$listing" || fail "usr/bin/velmora is not 0755"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velmora ] || fail "Package: $(field Package)"
[ "$(field Section)" = hamradio ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
# The radios it drives are named where the operator looks before installing.
for radio in FT-847 FT-2000 IC-9700 IC-9100 IC-910 Hamlib; do
  grep -q -- "$radio" <<<"$(field Description)" || fail "the Description does not name $radio"
done

# Dependencies: what the binaries link, found by dpkg-shlibdeps. Each names a package this
# machine has installed (the program was just built and tested against it).
depends="$(field Depends)"
names="$(tr ',' '\n' <<<"$depends" | sed 's/|.*//; s/(.*//; s/ //g')"
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 libxml2 libc6 libstdc++6; do
  grep -Fxq "$needed" <<<"$names" || fail "Depends lacks $needed: $depends"
done
while read -r dependency; do
  [ -n "$dependency" ] || continue
  dpkg-query -W -f='${Status}' "$dependency" 2>/dev/null | grep -q "install ok installed" ||
    fail "Depends names $dependency, which no installed package provides: $depends"
done <<<"$names"

# Installed into a throwaway root with its own dpkg database; the dependencies are on the host.
root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
force=(--force-depends)
[ "$(id -u)" -eq 0 ] || force+=(--force-not-root)
dpkg --root="$root" "${force[@]}" -i "$deb" >"$scratch/dpkg.out" 2>&1 ||
  { cat "$scratch/dpkg.out"; fail "dpkg -i into a throwaway root"; }
dpkg --root="$root" -s velmora 2>/dev/null | grep -q "^Status: install ok installed" ||
  fail "dpkg does not list velmora as installed"
[ -x "$root/usr/bin/velmora" ] || fail "no usr/bin/velmora in the throwaway root"
ldd "$root/usr/bin/velmora" | grep -q "not found" && fail "unresolved libraries: $(ldd "$root/usr/bin/velmora")"
desktop-file-validate "$root/usr/share/applications/velmora.desktop" || fail "desktop entry"
grep -q "^Categories=.*HamRadio;" "$root/usr/share/applications/velmora.desktop" ||
  fail "the desktop entry is not in the HamRadio category"

echo "package: 1 passed, 0 failed"
