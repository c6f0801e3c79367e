#!/usr/bin/env bash
# Runs a test on a real X screen with a window manager, as a user's desktop has them:
#   onrealscreen.sh WIDTHxHEIGHT SCALE COMMAND...
# Exits 77 (skipped) when Xvfb or openbox is not installed; under CI that is a failure.
set -u
size=$1 scale=$2
shift 2
if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null; then
    echo "Xvfb or openbox is not installed"
    [ "${CI:-}" = true ] && exit 1
    exit 77
fi
exec 3< <(Xvfb -displayfd 1 -screen 0 "${size}x24" -nolisten tcp 2>/dev/null)
xvfb=$!
read -r -t 20 display <&3 || { kill "$xvfb"; exit 1; }
export DISPLAY=:$display QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$@"
status=$?
kill "$wm" "$xvfb" 2>/dev/null
wait "$wm" 2>/dev/null
exit $status
