#!/bin/sh
# Installs the build into a scratch root with `cmake --install` and checks
# what lands there: exactly the program, its desktop entry, its icon at every
# size and its metadata, all under one id, and both desktop files as the
# freedesktop validators read them.
#   check_install.sh CMAKE BUILD_DIR SCRATCH APP_ID VERSION
set -eu
cmake=$1 build=$2 root=$3 id=$4 version=$5
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$root"
DESTDIR=$root "$cmake" --install "$build" --prefix /usr >/dev/null
cd "$root/usr"

sizes="16 24 32 48 64 128 256"
expected=$( {
    echo bin/tarn-finder
    echo "share/applications/$id.desktop"
    echo "share/metainfo/$id.metainfo.xml"
    echo "share/icons/hicolor/scalable/apps/$id.svg"
    for size in $sizes; do echo "share/icons/hicolor/${size}x$size/apps/$id.png"; done
} | sort)
installed=$(find . \( -type f -o -type l \) | sed 's|^\./||' | sort)
[ "$installed" = "$expected" ] || fail "installed files differ from the expected ones:
$(printf '%s\n' "$expected" >"$root/expected"; printf '%s\n' "$installed" | diff "$root/expected" - || true)"
[ -x bin/tarn-finder ] || fail "bin/tarn-finder is not executable"

# Each picture is drawn at its folder's size.
for size in $sizes; do
    picture=share/icons/hicolor/${size}x$size/apps/$id.png
    measured=$(python3 -c 'import struct, sys
head = open(sys.argv[1], "rb").read(24)
assert head[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
print("%dx%d" % struct.unpack(">II", head[16:24]))' "$picture") || fail "$picture is not a PNG"
    [ "$measured" = "${size}x$size" ] || fail "$picture is $measured"
done

desktop=share/applications/$id.desktop
metainfo=share/metainfo/$id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate refused $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refused $metainfo"

# The entry starts the installed program by name, with no arguments, and
# shows the installed icon; the metadata names this entry and this version.
grep -qx 'Exec=tarn-finder' "$desktop" || fail "Exec is not the bare program name"
grep -qx "Icon=$id" "$desktop" || fail "Icon is not $id"
grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo launches another entry"
grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\"" "$metainfo" ||
    fail "metainfo has no release $version with a date"
rm -rf "$root"
echo "installed tree of $id $version is complete"
