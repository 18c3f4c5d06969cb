#!/usr/bin/env bash
# Configures and builds one flavour of the game into a build folder.
#   build.sh <build-dir> [extra cmake arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
start=$SECONDS
# A unity build: the files of each library are compiled a few at a time, so
# that the headers they share are read once per batch. It took a quarter off
# the processor time of a whole build. Another -DCMAKE_UNITY_BUILD given
# after this one wins.
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_UNITY_BUILD=ON "$@" >/dev/null
echo "   (configure: $((SECONDS - start)) s)"
cmake --build "$dir"
