#!/bin/sh
# Checks the .deb: what it asks the system for, and that the program it
# unpacks starts from there and shows its main window.
#   check_package.sh DEB PROBE SCRATCH APP_ID
#
# The window is seen from inside the program: PROBE, preloaded, waits for the
# main window's first paint, prints its name and title with the application
# and desktop file names, and closes the window as a user would. So the
# check needs no display and no waiting: the program ends by itself through
# its own close path, which also writes the settings file.
set -eu
deb=$1 probe=$2 scratch=$3 id=$4
fail() { echo "FAIL: $*" >&2; exit 1; }
# The program is started from a folder of its own: the probe needs a path
# that holds there.
[ -f "$probe" ] || fail "no probe at $probe"
probe=$(realpath "$probe")

# Run-time packages only, from dpkg-shlibdeps, plus the Qt plugins and the
# fonts the program loads.
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for package in $(echo "$depends" | tr ',|' '\n\n' | sed 's/(.*)//'); do
    case $package in *-dev) fail "depends on the development package $package" ;; esac
done
for needed in libqt6widgets6 libqt6dbus6 libglib2.0-0 libqt6svg6 qt6-image-formats-plugins fonts-wine fonts-liberation2; do
    echo "$depends" | grep -Eq "(^|, )$needed( |,|$)" || fail "does not depend on $needed"
done

rm -rf "$scratch"
mkdir -p "$scratch/root" "$scratch/config" "$scratch/runtime" "$scratch/work"
chmod 700 "$scratch/runtime"
dpkg -x "$deb" "$scratch/root"
desktop=$scratch/root/usr/share/applications/$id.desktop
[ -f "$desktop" ] || fail "the package holds no $id.desktop"

shown=$(cd "$scratch/work" && env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$scratch/config" \
    XDG_RUNTIME_DIR="$scratch/runtime" LD_PRELOAD="$probe" "$scratch/root/usr/bin/tarn-finder" 2>"$scratch/errors") ||
    fail "the program failed: $(cat "$scratch/errors")"
echo "$shown"
window_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
case $shown in
"shown Form1|Tarn Finder v"*"|$window_class|$id") ;;
*) fail "expected the main window of application \"$window_class\", desktop file $id" ;;
esac
grep -q '^\[window\]' "$scratch/config/Tarn Finder/Tarn Finder.ini" || fail "closing did not save the settings"
rm -rf "$scratch"
