#!/usr/bin/env bash
# Installs what a fresh Debian bookworm machine lacks for Glorble. Does
# nothing when everything is already there.
#   setup.sh [play|build|all]
# play:  what building the game and playing it need (play.sh);
# build: that, and the test libraries a build with its tests compiles against;
# all (the default): that, and what the test command and package.sh run
#        besides: the second compiler, the X server, the picture, sound and
#        packaging tools.
set -euo pipefail

play=(
    build-essential cmake ninja-build pkg-config git
    libsfml-dev libbox2d-dev libx11-dev libzip-dev
    fonts-dejavu-core python3 python3-numpy python3-gi python3-gi-cairo gir1.2-rsvg-2.0
    librsvg2-bin vorbis-tools
)
build=(googletest libgtest-dev libgmock-dev libbenchmark-dev)
all=(
    clang clang-format libclang-rt-14-dev lld
    xvfb xauth xdotool x11-utils imagemagick sox
    dpkg-dev lintian desktop-file-utils appstream
    shared-mime-info xdg-utils libfile-mimeinfo-perl libglib2.0-bin
)

case "${1:-all}" in
    play) packages=("${play[@]}") ;;
    build) packages=("${play[@]}" "${build[@]}") ;;
    all) packages=("${play[@]}" "${build[@]}" "${all[@]}") ;;
    *)
        echo "usage: $0 [play|build|all]" >&2
        exit 2
        ;;
esac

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
