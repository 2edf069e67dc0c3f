#!/usr/bin/env bash
# Installs the Debian packages Velmora needs to build, test and run, only those missing.
# Usage: scripts/install-deps.sh        (as root, or with sudo available)
set -euo pipefail

packages=(
  cmake g++ make pkg-config ccache
  qt6-base-dev qt6-serialport-dev libxml2-dev libxml2-utils
  # Qt Linguist: lrelease compiles the English catalogue, lupdate gathers its texts
  qt6-tools-dev qt6-l10n-tools
  libhamlib-dev libhamlib-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-utils xdotool imagemagick fonts-noto-cjk openbox
  dpkg-dev file desktop-file-utils
  # velmora-tracker wine is tested against Wine itself: its commands and 64-bit Wine (no wine32)
  wine wine64
  python3-sgp4 python3-skyfield
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
