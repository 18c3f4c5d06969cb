#!/usr/bin/env bash
# Configures and builds one flavour of the game into a build folder.
#   build.sh <build-dir> [extra cmake arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
start=$SECONDS
cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
echo "   (configure: $((SECONDS - start)) s)"
cmake --build "$dir"
