#!/bin/sh
# Takes the pictures in docs/ on a private X server with a window manager:
# makes the demo tree, runs the screenshot driver against it, and leaves
# main-window.png, viewer.png, viewer-find.png and about.png in OUT.
#   tools/screenshots.sh DRIVER OUT
# Needs Xvfb, openbox and xprop (make screenshots installs them).
set -eu
mkdir -p "$2"
# Both hold after the change into the scratch folder below.
driver=$(realpath "$1") out=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/tarn.XXXXXX)
xvfb= wm=
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

python3 "$here/make_demo_tree.py" "$work/Field work"
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"

# Xvfb picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
while [ ! -s "$work/display" ]; do
    kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
export DISPLAY=:$(cat "$work/display")
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# The windows are framed only once the window manager has taken the screen.
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    kill -0 "$wm" 2>/dev/null || { echo "openbox did not start" >&2; exit 1; }
    sleep 0.1
done

cd "$work"
env QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C.UTF-8 \
    "$driver" "$work/Field work" "$out"
