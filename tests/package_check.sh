#!/usr/bin/env bash
# The Debian package as a player gets it: made from the build by CPack, clean
# by Debian's own checkers (lintian, desktop-file-validate and appstreamcli:
# no error and no warning), and unpacked into a scratch root, where the tests
# of the installed game find it.
#   package_check.sh BUILD_DIR ROOT
set -euo pipefail
build=$(realpath "$1")
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
debs=("$work"/glorble_*.deb)
[ -f "${debs[0]}" ] || { echo "FAILED: cpack made no glorble_*.deb"; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"
dpkg-deb --field "$deb" Package Version Architecture Depends Installed-Size

rm -rf "$root"
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"

failures=0
# Packed again after every data file's time has changed, as a second build of
# the same commit would leave them: the same bytes.
find "$build/data" -type f -exec touch {} +
mkdir "$work/again"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/again" >"$work/cpack-again.log" 2>&1 ||
    { cat "$work/cpack-again.log"; exit 1; }
cmp "$deb" "$work/again/$(basename "$deb")" ||
    { echo "FAILED: packing the same build twice gave different packages"; failures=$((failures + 1)); }
# Each file once: a file equal to another is a link to it.
twins=$(cd "$root" && find . -type f -size +0 -exec sha256sum {} + | sort | uniq -w64 -D)
[ -z "$twins" ] || { echo "FAILED: files packed twice:"; echo "$twins"; failures=$((failures + 1)); }
# Only libraries the game calls are dependencies.
depends=$(dpkg-deb --field "$deb" Depends)
case "$depends" in
    *libglx0*) echo "FAILED: depends on libglx0, which the game does not call"; failures=$((failures + 1)) ;;
esac
# Each checker's whole output is shown; any error or warning fails the test.
echo "== lintian"
lintian --fail-on error,warning --display-info "$deb" || failures=$((failures + 1))
echo "== desktop-file-validate"
out=$(desktop-file-validate "$root/usr/share/applications/glorble.desktop" 2>&1) ||
    failures=$((failures + 1))
[ -z "$out" ] || { echo "$out"; failures=$((failures + 1)); }
echo "== appstreamcli validate-tree"
# The screenshots are addresses on the homepage: checked as addresses here,
# not fetched (a package build has no network; the screenshot test makes
# the pictures themselves).
appstreamcli validate-tree --no-net --explain "$root" || failures=$((failures + 1))

# A level pack is the game's own file type: named by the extension (the
# desktop-neutral xdg-mime) and by its first bytes (GLib's, as GNOME and most
# file managers look), and opened with the game. The databases the system's
# triggers would make are made in a copy of the installed share folder.
echo "== level pack file type"
share=$work/share
mkdir -p "$share" "$work/home"
cp -r "$root/usr/share/mime" "$root/usr/share/applications" "$share/"
XDG_DATA_DIRS=$share update-mime-database "$share/mime"
update-desktop-database "$share/applications"
printf 'PK\003\004%26sglorble.info' '' >"$work/some.glorble"
cp "$work/some.glorble" "$work/some-pack"
type=application/x-glorble-level
mime() { env XDG_DATA_DIRS="$share:/usr/share" XDG_DATA_HOME="$work/home" xdg-mime query "$@"; }
for got in "$(mime filetype "$work/some.glorble" || true)" \
    "$(XDG_CURRENT_DESKTOP=GNOME mime filetype "$work/some-pack" || true)"; do
    [ "$got" = "$type" ] || { echo "FAILED: a pack is $got, not $type"; failures=$((failures + 1)); }
done
got=$(mime default "$type" || true)
[ "$got" = glorble.desktop ] || { echo "FAILED: a pack opens with '$got'"; failures=$((failures + 1)); }

# What the installed game needs at run time, and nothing of the build's.
for f in usr/games/glorble usr/share/games/glorble/Game/menu.input \
    usr/share/games/glorble/Common/icon.png usr/share/man/man6/glorble.6.gz \
    usr/share/games/glorble/05/05_05.replay \
    usr/share/icons/hicolor/scalable/apps/glorble.svg \
    usr/share/mime/packages/io.github.glorble.glorble.xml; do
    [ -e "$root/$f" ] || { echo "FAILED: $f is not in the package"; failures=$((failures + 1)); }
done
for size in 16 32 48 64 128 256; do
    icon=$root/usr/share/icons/hicolor/${size}x$size/apps/glorble.png
    got=$(identify -format '%wx%h' "$icon" 2>/dev/null || echo missing)
    [ "$got" = "${size}x$size" ] ||
        { echo "FAILED: ${size}x$size icon is $got"; failures=$((failures + 1)); }
done
stray=$(cd "$root" && find . -mindepth 1 \( -name '.*' -o -name '*.tmp' -o -name '*.svg.*' \))
[ -z "$stray" ] || { echo "FAILED: build leftovers in the package:"; echo "$stray"; failures=$((failures + 1)); }

if [ "$failures" -ne 0 ]; then
    echo "package: $failures check(s) failed"
    exit 1
fi
echo "package: clean, unpacked into $root"
