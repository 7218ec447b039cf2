#!/usr/bin/env bash
# Runs one test program on an X server of its own with a window manager
# (openbox), so that its windows get the frames, placement and focus a
# desktop gives them. The offscreen platform and a bare X server have no
# frames: stored window sizes look right there and drift on a desktop.
#
#   fenstermanager.sh PROGRAM [ARGS...]
#
# Each call starts its own server (Xvfb picks a free display number), so
# tests run in parallel. Screen 1280x1024, as a small office monitor.
set -euo pipefail

tmp=$(mktemp -d)
xvfb_pid=""
wm_pid=""
aufraeumen() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap aufraeumen EXIT

Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$tmp/display" ] && break
  sleep 0.1
done
if [ ! -s "$tmp/display" ]; then
  echo "Xvfb startet nicht:" >&2; cat "$tmp/xvfb.log" >&2; exit 1
fi
display=":$(tr -d '\n' < "$tmp/display")"

# openbox runs its start command once it manages the screen.
DISPLAY=$display openbox --sm-disable --startup "touch $tmp/wm-bereit" >"$tmp/wm.log" 2>&1 &
wm_pid=$!
for _ in $(seq 1 100); do
  [ -e "$tmp/wm-bereit" ] && break
  sleep 0.1
done
if [ ! -e "$tmp/wm-bereit" ]; then
  echo "openbox startet nicht:" >&2; cat "$tmp/wm.log" >&2; exit 1
fi

export DISPLAY=$display QT_QPA_PLATFORM=xcb QOR_FENSTERMANAGER=openbox
"$@"
