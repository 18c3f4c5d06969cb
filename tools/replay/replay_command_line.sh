#!/usr/bin/env bash
# glorble-replay's command line, run from a scratch folder as a designer would:
# a playback needs no display unless it takes screenshots, and files named on
# the command line land where the tool was started, never in the data folder.
#   replay_command_line.sh GLORBLE_REPLAY DATA_DIR REPLAY
set -u
tool=$(realpath "$1")
data=$(realpath "$2")
replay=$(realpath "$3")
here=$(dirname "$(realpath "$0")")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
. "$here/../../tests/support/expect_status.sh"

# Without a display: the run plays, its trace is written here.
expect 0 "^updates .* hash " -- env -u DISPLAY "$tool" --data "$data" --trace run.trace "$replay"
[ -s run.trace ] || { echo "FAILED: no trace written in the working folder"; failures=$((failures + 1)); }
[ ! -e "$data/run.trace" ] || { echo "FAILED: the trace went into the data folder"; failures=$((failures + 1)); }
mkdir -p sub
(cd sub && env -u DISPLAY "$tool" --quiet --data "$data" --trace ../up.trace "$replay") ||
    { echo "FAILED: a run from a subfolder"; failures=$((failures + 1)); }
cmp -s run.trace up.trace || { echo "FAILED: ../up.trace differs or is missing"; failures=$((failures + 1)); }
# A level named on the command line is the file where the tool was started,
# if there is one (a designer's level, by a relative or an absolute path; one
# without music plays as quietly), else the data folder's; one in neither
# place, or a replay's level the data folder lacks, is refused in one line.
played=$(env -u DISPLAY "$tool" --data "$data" "$replay")
mkdir -p extra sub
cp "$data/01/01_01.lvl" extra/mine.lvl
grep -v '^music ' "$data/01/01_01.lvl" > extra/quiet.lvl
sed 's/^level .*/level 09\/09_09.lvl/' "$replay" > elsewhere.replay
# status|output|started in|level|replay
while IFS='|' read -r status pattern from level replayed; do
    expect_alone "$status" "$pattern" -- env -u DISPLAY sh -c 'cd "$1" && shift && exec "$@"' - \
        "$from" "$tool" --data "$data" $level "$replayed"
done <<TABLE
0|^$played\$|.|extra/mine.lvl|$replay
0|^$played\$|sub|../extra/quiet.lvl|$replay
0|^$played\$|/|$scratch/extra/quiet.lvl|$replay
0|^$played\$|sub|01/01_01.lvl|$replay
2|^glorble-replay: missing.lvl: no such level (looked in . and $data)\$|.|missing.lvl|$replay
2|^glorble-replay: 09/09_09.lvl: no such level (looked in $data)\$|.||$scratch/elsewhere.replay
TABLE

# Away from any data folder: said so, with where it looked, before any
# binding file is missed.
mkdir -p bin && cp "$tool" bin/
expect_alone 2 "no game data (Game/level.input) found in $scratch, $scratch/bin/data" -- \
    env -u DISPLAY bin/glorble-replay "$replay"
# Screenshots need the display, and say so.
expect_alone 1 "cannot open the display" -- env -u DISPLAY "$tool" --data "$data" --shot 5:a.png "$replay"

# With a display the same run, drawn for a screenshot, gives the same trace.
if [ -n "${DISPLAY:-}" ]; then
    expect 0 "^updates .* hash " -- "$tool" --data "$data" --trace shown.trace --shot 30:shot.png "$replay"
    [ -s shot.png ] || { echo "FAILED: no screenshot in the working folder"; failures=$((failures + 1)); }
    cmp -s run.trace shown.trace || { echo "FAILED: the drawn run differs"; failures=$((failures + 1)); }
fi
if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "replay command line: all cases passed"
