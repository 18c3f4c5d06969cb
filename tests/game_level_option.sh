#!/usr/bin/env bash
# glorble --level FILE in a window: the level is played alone and the game
# exits 0 after its finish sequence, or when the level is left from its menu
# (Escape, then Enter). A file that is no level plays silently as what the
# reader can take from it (nothing) and is left the same way.
#   game_level_option.sh GLORBLE DATA_DIR
set -u
game=$(realpath "$1")
data=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
scratch=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done; rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
. "$here/support/expect_status.sh"
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

# The creature starts just above the goal: it falls onto it and the finish
# sequence runs by itself. Pictures come from the game's data beside it.
cat >finish.lvl <<'LEVEL'
background 130 190 235
level -5 -5 5 -5 5 5 -5 5
spawn 0 0
goal 0 1.2
polygon 0 3 4 point -5 -0.5 point 5 -0.5 point 5 0.5 point -5 0.5
LEVEL
expect 0 "" -- timeout 60 "$game" --data "$data" --level finish.lvl

# Left from the in-level menu; the level's own data folder is found from the
# level's place (DATA/01/01_01.lvl) with no --data given.
leave() {  # leave LEVEL STDERR_FILE [OPTION...]: plays it, leaves it from the menu; the exit status
    local name="glorble-level-test-$$-$RANDOM"
    (exec -a "$name" "$game" --level "$1" "${@:3}") 2>"$2" &
    local pid=$!
    pids+=("$pid")
    # Escape and Enter are sent again while the game runs, in case the first
    # ones came before the level was there to take them.
    sleep 1.5
    for _ in $(seq 10); do
        local id
        id=$(xdotool search --classname "^$name\$" 2>/dev/null | head -1)
        if [ -n "$id" ]; then
            xdotool key --window "$id" Escape 2>/dev/null
            sleep 0.5
            xdotool key --window "$id" Return 2>/dev/null
        fi
        for _ in $(seq 30); do
            if ! kill -0 "$pid" 2>/dev/null; then
                wait "$pid"
                return $?
            fi
            sleep 0.1
        done
    done
    return 98
}
leave "$data/01/01_01.lvl" shipped.err
status=$?
[ "$status" -eq 0 ] || { echo "FAILED: leaving 01_01 from its menu: status $status"; failures=$((failures + 1)); }

# A picture renamed as a level: the game says nothing about it and plays on.
# It lies in no data folder: the data is named (a build whose data another
# build made has none beside its program).
cp "$data/Common/icon.png" picture.lvl
leave picture.lvl picture.err --data "$data"
status=$?
[ "$status" -eq 0 ] || { echo "FAILED: leaving a picture played as a level: status $status"; failures=$((failures + 1)); }
if grep -q "picture.lvl" picture.err; then
    echo "FAILED: the game spoke about the bad level:"
    cat picture.err
    failures=$((failures + 1))
fi
if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "game --level: all cases passed"
