#!/usr/bin/env bash
# Installs what is missing, builds the game and its data, and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" play
"$root/scripts/build.sh" "$root/build-release" -DCMAKE_BUILD_TYPE=Release -DGLORBLE_BENCH=OFF -DGLORBLE_TESTS=OFF
cd "$root/build-release/data"
exec "$root/build-release/glorble"
