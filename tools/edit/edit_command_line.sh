#!/usr/bin/env bash
# glorble-edit's command line: options, a source that is not a level, missing
# data and a missing display each end with a clear line and a status.
#   edit_command_line.sh GLORBLE_EDIT DATA_DIR SOURCE_DIR
set -u
edit=$(realpath "$1")
data=$(realpath "$2")
. "$3/tests/support/expect_status.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
expect 0 "usage: glorble-edit" -- env -u DISPLAY "$edit" --help
expect 2 "usage: glorble-edit" -- "$edit" --bogus
expect 2 "a level source is named 0C_0L.txt" -- "$edit" --data "$data" notes.txt
expect 2 "a level source is named 0C_0L.txt" -- "$edit" --data "$data" 07_01.txt
expect 1 "no game data (Game/menu.input) found in /nonexistent" -- "$edit" --data /nonexistent 01_01.txt
# A picture renamed as a source: one line naming the file, line and column.
cp "$data/Common/icon.png" 01_09.txt
expect_alone 1 "glorble-edit: $scratch/01_09.txt:[0-9]*:[0-9]*: not a text file" -- \
    env -u DISPLAY "$edit" --data "$data" --scratch "$scratch/work" 01_09.txt
rm 01_09.txt
expect 1 "glorble-edit: cannot open the display (DISPLAY is not set)" -- \
    env -u DISPLAY "$edit" --data "$data" --scratch "$scratch/work" 01_01.txt
expect 1 "glorble-edit: cannot open the display :9999" -- \
    env DISPLAY=:9999 "$edit" --data "$data" --scratch "$scratch/work" 01_01.txt
# Nothing was written on the way out.
if [ -e 01_01.txt ] || [ -e "$scratch/work" ]; then
    echo "FAILED: files written without a window"
    failures=$((failures + 1))
fi
if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "glorble-edit command line: all cases passed"
