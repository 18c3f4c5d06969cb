#!/usr/bin/env bash
# Installs what is missing, builds the game in release mode and makes its
# Debian package, build-release/package/glorble_VERSION_ARCH.deb, and the
# screenshots its AppStream metadata names, build-release/screenshots/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build-release" -DCMAKE_BUILD_TYPE=Release -DGLORBLE_BENCH=OFF -DGLORBLE_TESTS=OFF
cmake --build "$root/build-release" --target screenshots
(cd "$root/build-release" && cpack -G DEB)
ls "$root"/build-release/package/glorble_*.deb
