#!/usr/bin/env bash
# glorble-check's command line, run from a scratch folder as a designer would:
# level files named from there, one line for what is no level, the data folder
# said missing with where it was looked for, and no sound device opened.
#   check_command_line.sh GLORBLE_CHECK DATA_DIR SOURCE_DIR [SOUND_PROBE]
set -u
tool=$(realpath "$1")
data=$(realpath "$2")
source=$(realpath "$3")
probe=${4:-}
here=$(dirname "$(realpath "$0")")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
. "$here/../../tests/support/expect_status.sh"

mkdir -p levels/01 && cp "$data/01/01_01.lvl" levels/01/
ln -s "$data" d
# A level named from here, not from the data folder.
expect 0 "1 level checked, 0 errors" -- "$tool" --no-reach --data "$data" levels/01/01_01.lvl
expect 0 "1 level checked, 0 errors" -- "$tool" --no-reach --data d d/01/01_01.lvl
expect_output 2 1 "^nowhere.lvl: error: cannot open nowhere.lvl$" -- "$tool" --data d nowhere.lvl
# What is no level: one line (and the count), never records or raw bytes.
expect_output 2 1 "01_01.txt: error: a level source, not a built level" -- \
    "$tool" --data "$data" "$source/levels/src/01_01.txt"
expect_output 2 1 "^levels: error: a folder, not a level file$" -- "$tool" --data d levels
picture=$(ls "$data"/01/*.png | head -1)
expect_output 2 1 "error: not a level file: not text" -- "$tool" --data "$data" "$picture"
# No data folder anywhere it looks: said, with where.
mkdir -p bin && cp "$tool" bin/
expect_alone 2 "no game data (Game/menu.input) found in $scratch, $scratch/bin/data" -- bin/glorble-check
# The checker plays no sound: it opens OpenAL's null output, never the
# machine's device, whose absence would print an error for every sound of
# the level. Without a display that is so for every program; with one, it is
# the checker's own doing.
if [ -n "${DISPLAY:-}" ]; then
    expect_alone 0 "^1 level checked, 0 errors" -- \
        env -u ALSOFT_DRIVERS "$tool" --no-reach --data "$data" levels/01/01_01.lvl
    if [ -n "$probe" ]; then
        expect_output 2 0 "^sound device opened; drivers: null$" -- env -u ALSOFT_DRIVERS \
            LD_PRELOAD="$probe" "$tool" --no-reach --data "$data" levels/01/01_01.lvl
    fi
fi
if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "check command line: all cases passed"
