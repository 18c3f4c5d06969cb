#!/usr/bin/env bash
# The screenshot tool on the test display: every screenshot that the
# installed AppStream metadata names is made, at the window's size, and shows
# the game rather than a blank window.
#   package_screenshots.sh SOURCE_DIR BUILD_DIR ROOT
set -euo pipefail
source_dir=$1
build=$2
metainfo=$3/usr/share/metainfo/io.github.glorble.glorble.metainfo.xml
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 "$source_dir/tools/screenshots/screenshots.py" --build "$build" \
    --list "$source_dir/packaging/screenshots.txt" --out "$out" --display "${DISPLAY:?the screenshots need an X server}"
failures=0
names=$(sed -n 's|.*<image>.*/\([^/<]*\)</image>.*|\1|p' "$metainfo")
[ -n "$names" ] || { echo "FAILED: no screenshot in $metainfo"; exit 1; }
for name in $names; do
    shot=$out/$name
    size=$(identify -format '%wx%h' "$shot" 2>/dev/null || echo missing)
    # Thousands of colours: the game's pictures, not a cleared window.
    colours=$(convert "$shot" -format %k info: 2>/dev/null || echo 0)
    echo "$name: $size, $colours colours"
    if [ "$size" != 960x620 ] || [ "$colours" -lt 2000 ]; then
        echo "FAILED: $name"
        failures=$((failures + 1))
    fi
done
[ -z "${GLORBLE_SHOT_DIR:-}" ] || cp "$out"/*.png "$GLORBLE_SHOT_DIR"/
exit $((failures != 0))
