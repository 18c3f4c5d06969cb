#!/usr/bin/env bash
# The game program's command line, run as a player would: options, a level
# it cannot play, a missing data folder and a missing display each end with a
# clear word and a status, never an abort or a blank window.
#   game_command_line.sh GLORBLE DATA_DIR
set -u
game=$(realpath "$1")
data=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
. "$(dirname "$0")/support/expect_status.sh"
expect 0 "usage: glorble" -- env -u DISPLAY "$game" --help
expect 0 "Game/level.input" -- env -u DISPLAY "$game" --help
expect 0 "^Glorble 1.0$" -- env -u DISPLAY "$game" --version
expect 0 "--level FILE" -- env -u DISPLAY "$game" --help
expect 2 "--level needs a level file" -- "$game" --level
expect 1 "cannot read the level file nowhere.lvl" -- "$game" --data "$data" --level nowhere.lvl
expect 1 "cannot read the level file $scratch" -- "$game" --data "$data" --level "$scratch"
# A level source given by mistake and a pack the reader refuses: one line
# each, before any window opens, and nothing written.
printf 'ground 0 0 10 1\n' >01_07.txt
printf 'not a zip archive' >broken.glorble
expect_alone 1 "^glorble: 01_07.txt is a level source, not a level: build it, or open it in the editor (glorble-edit 01_07.txt)$" -- \
    env -u DISPLAY "$game" --data "$data" --level 01_07.txt
expect_alone 1 "^glorble: broken.glorble: not a zip archive$" -- \
    env -u DISPLAY "$game" --data "$data" --level broken.glorble
[ "$(ls -A | tr '\n' ' ')" = "01_07.txt broken.glorble " ] ||
    { echo "FAILED: files written beside the level: $(ls -A)"; failures=$((failures + 1)); }
expect 2 "unknown option --bogus" -- "$game" --bogus
expect 2 "one level file at a time" -- "$game" --fullscreen extra more
# A file alone is the level to play, as the desktop names a pack it opens.
expect 1 "cannot read the level file nowhere.glorble" -- "$game" --data "$data" nowhere.glorble
expect 2 "speed takes 50, 60, 70, 80, 90 or 100" -- "$game" --speed 45
expect 0 "Page Down" -- env -u DISPLAY "$game" --help
expect 1 "no game data (Game/menu.input) found in /nonexistent" -- "$game" --data /nonexistent
# Copied away from its build folder, with no data anywhere near it.
cp "$game" "$scratch/glorble"
expect 1 "no game data .* found in $scratch, $scratch/data" -- "$scratch/glorble"
# Data found, display missing: refused connections are tried for a while. The
# line stands alone, whatever sound devices the machine lacks.
expect_alone 1 "cannot open the display (DISPLAY is not set)" -- \
    env -u DISPLAY -u ALSOFT_DRIVERS "$game" --data "$data"
expect_alone 1 "cannot open the display :9999" -- \
    env -u ALSOFT_DRIVERS DISPLAY=:9999 "$game" --data "$data"
expect_alone 1 "cannot open the display (DISPLAY is not set)" -- \
    env -u DISPLAY -u ALSOFT_DRIVERS "$game" --level "$data/01/01_01.lvl"
if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "game command line: all cases passed"
