#!/usr/bin/env bash
# glorble-edit --pack as a designer runs it, without a window: a level with
# its replay packs with its own pictures and the replay's proof, the same
# bytes every time; a level with errors is refused and nothing is written; a
# level without a replay is packed with a note.
#   edit_pack.sh GLORBLE_EDIT DATA_DIR SOURCE_DIR
set -u
edit=$(realpath "$1")
data=$(realpath "$2")
src=$(realpath "$3")
. "$src/tests/support/expect_status.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/here" "$scratch/out"
cd "$scratch/here" || exit 1
pack() { "$edit" --data "$data" --scratch "$scratch/work" --pack "$@"; }
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
# The names and the info record of a pack, read by Python's own zip reader.
contents() {
    /usr/bin/python3 -c 'import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
print(" ".join(z.namelist()))
sys.stdout.write(z.read("glorble.info").decode())' "$1"
}

expect 0 "wrote $scratch/here/01_06.glorble" -- pack "$src/levels/extra/01_06.txt"
listing=$(contents 01_06.glorble)
for want in "^glorble.info " " 01/01_06.lvl" " 01/01_06.replay" " 01/01_06-ground-0.png" \
    "^chapter 1$" "^proof friends 5 goal-update [0-9]* deaths 0$"; do
    grep -q -- "$want" <<<"$listing" || fail "01_06.glorble lacks '$want': $listing"
done
# The game's own files stay out: the player's copy has them.
grep -q "Common/" <<<"$listing" && fail "01_06.glorble carries the game's files"
expect 0 "wrote $scratch/out/again.glorble" -- pack "$src/levels/extra/01_06.txt" ../out/again.glorble
cmp -s 01_06.glorble ../out/again.glorble || fail "the same level packed to other bytes"
# A stale level of the same name where the designer stands is not the one
# the replay is proven on: the level just built is.
mkdir 01 && grep -v '^collectible' "$data/01/01_06.lvl" >01/01_06.lvl
expect 0 "wrote $scratch/out/beside.glorble" -- pack "$src/levels/extra/01_06.txt" ../out/beside.glorble
cmp -s 01_06.glorble ../out/beside.glorble || fail "a level beside the designer changed the pack"
rm -r 01

# Four friends: refused with the problem, nothing written.
grep -v '^friend 9 3$' "$src/levels/extra/01_06.txt" >01_07.txt
expect 1 "4 friends, a level has five" -- pack 01_07.txt
[ -e 01_07.glorble ] && fail "a level with errors was packed"

# No replay beside the source: packed, saying so, with no proof.
{
    echo "# title: Step Up Again"
    printf '# author:\tAnn Example \t\n'  # a tab is a space here too
    echo "# license: CC-BY-4.0"
    cat "$src/levels/extra/01_06.txt"
} >01_08.txt
expect 0 "no replay to carry" -- pack 01_08.txt
listing=$(contents 01_08.glorble)
for want in "^title Step Up Again$" "^author Ann Example$" "^license CC-BY-4.0$"; do
    grep -q -- "$want" <<<"$listing" || fail "01_08.glorble lacks '$want': $listing"
done
grep -q -e "^proof" -e "01_08.replay" <<<"$listing" && fail "01_08.glorble has a replay: $listing"

expect 2 "usage: glorble-edit" -- "$edit" --pack
expect 1 "no such level source" -- pack 01_09.txt
[ "$(ls | sort | tr '\n' ' ')" = "01_06.glorble 01_07.txt 01_08.glorble 01_08.txt " ] ||
    fail "unexpected files: $(ls)"
if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "glorble-edit --pack: all cases passed"
