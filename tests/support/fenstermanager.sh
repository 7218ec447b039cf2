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

# Waits up to 10 s until the test "$1 $2" holds; otherwise names the program
# $3 that did not start, shows its log $4 and ends.
warte_auf() {
  for _ in $(seq 1 100); do
    [ "$1" "$2" ] && return 0
    sleep 0.1
  done
  echo "$3 startet nicht:" >&2; cat "$4" >&2; exit 1
}

Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
warte_auf -s "$tmp/display" Xvfb "$tmp/xvfb.log"
display=":$(tr -d '\n' < "$tmp/display")"

# openbox runs its start command once it manages the screen.
DISPLAY=$display openbox --sm-disable --startup "touch $tmp/wm-bereit" >"$tmp/wm.log" 2>&1 &
wm_pid=$!
warte_auf -e "$tmp/wm-bereit" openbox "$tmp/wm.log"

export DISPLAY=$display QT_QPA_PLATFORM=xcb QOR_FENSTERMANAGER=openbox
"$@"
