#!/usr/bin/env bash
# Installs what a fresh Debian bookworm machine lacks to build, play and test
# Glorble. Does nothing when everything is already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    clang clang-format libclang-rt-14-dev lld
    libsfml-dev libbox2d-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool x11-utils imagemagick libx11-dev
    sox vorbis-tools
    fonts-dejavu-core librsvg2-bin python3 python3-numpy
    dpkg-dev lintian desktop-file-utils appstream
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
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update
# On CI's throw-away machines dpkg need not sync every file it unpacks to
# disk (a crash there loses nothing that matters): it installs faster.
unsafe_io=()
if [ "${CI:-}" = true ]; then unsafe_io=(-o Dpkg::Options::=--force-unsafe-io); fi
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${unsafe_io[@]}" \
    "${missing[@]}"
