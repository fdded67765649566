#!/usr/bin/env bash
# Plays an endless game with the mouse in a real window on a virtual X display, recorded:
#   record-window.sh PROGRAM ASSETS WORKDIR FRAMES
# writes WORKDIR/window.txt. Four taps on the wall, a second apart, as a person clicks.
set -euo pipefail
program=$1 assets=$2 work=$3 frames=$4
number=$(( 200 + $$ % 700 ))
while [ -e "/tmp/.X11-unix/X$number" ]; do number=$(( number + 1 )); done
Xvfb ":$number" -screen 0 800x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 200); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.05; done
export DISPLAY=":$number" SDL_AUDIODRIVER=dummy
# Under the sanitizers: the system's X11, D-Bus and GL libraries keep memory of their own to the end; the leak
# check of our code is the headless replay's.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$program" --start game --mode 0 --difficulty 0 --data "$work/data" --assets "$assets" \
  --record "$work/window.txt" --frames "$frames" > "$work/window.log" 2>&1 &
game=$!
window=$(timeout 60 xdotool search --sync --name "Pellomar Brisquet" | head -1)
sleep 1
# Window pixels of a 450x800 window: 1.2 pixels a design point, y from the top.
for x in 144 300 48 225; do
  xdotool mousemove --window "$window" "$x" 80 mousedown 1 sleep 0.05 mouseup 1
  sleep 1
done
wait $game
