#!/usr/bin/env bash
# glorble-replay given a level pack, from a scratch folder: the pack's level
# plays with the replay it carries, or with one named, exactly as the same
# level and replay from the data folder; a pack it cannot read is one line
# naming it, exit 1; nothing is written.
#   replay_pack.sh GLORBLE_REPLAY DATA_DIR SOURCE_DIR
set -u
tool=$(realpath "$1")
data=$(realpath "$2")
src=$(realpath "$3")
. "$src/tests/support/expect_status.sh"
version=$(sed -n 's/.*kGameVersion = "\(.*\)".*/\1/p' "$src/shell/game_version.h")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
# pack OUT [REPLAY]: 01/01_01.lvl of the data folder packed by Python's own
# zip writer, the info record first; with the replay and a proof if given.
pack() {
    /usr/bin/python3 - "$data" "$version" "$@" <<'PY'
import sys, zipfile
data, version, out = sys.argv[1:4]
replay = sys.argv[4] if len(sys.argv) > 4 else None
info = ("title First Steps\nauthor The Glorble developers\nlicense MIT\nchapter 1\n"
        "game %s\nlevel 01/01_01.lvl\n" % version)
if replay:
    info += "proof friends 5 goal-update 1 deaths 0\n"
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("glorble.info", info)
    z.write(data + "/01/01_01.lvl", "01/01_01.lvl")
    if replay:
        z.write(replay, "01/01_01.replay")
PY
}
pack first.glorble "$src/levels/replays/01_01.replay"
pack bare.glorble
printf 'not a zip\n' >junk.glorble

run() { env -u DISPLAY "$tool" --data "$data" "$@" 2>&1; }
from_data=$(run 01/01_01.lvl "$src/levels/replays/01_01.replay")
grep -q "^updates .* goal [0-9]* .* hash " <<<"$from_data" || fail "the level from the data: $from_data"
[ "$(run first.glorble)" = "$from_data" ] || fail "the pack's own replay: $(run first.glorble)"
[ "$(run first.glorble "$src/levels/replays/01_01.replay")" = "$from_data" ] ||
    fail "the pack's level with a replay named"
expect_alone 1 "^glorble-replay: junk.glorble: not a zip archive$" -- run junk.glorble
expect_alone 1 "^glorble-replay: gone.glorble: cannot be read$" -- run gone.glorble
expect 2 "bare.glorble: carries no replay" -- run bare.glorble
[ "$(ls | tr '\n' ' ')" = "bare.glorble first.glorble junk.glorble " ] || fail "files written: $(ls)"
if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "glorble-replay with packs: all cases passed"
