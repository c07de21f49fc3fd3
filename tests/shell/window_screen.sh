#!/usr/bin/env bash
# The real window shows what the headless run shows for the same keys, pixel
# for pixel at the integer scale.  Under Xvfb with a 1280 x 1024 screen the
# window opens at scale 2; resized it keeps the largest integer scale that
# fits and letterboxes the picture on black.  Closing the window ends the
# program.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
source "$SOURCE/tests/shell/lib/xvfb.sh"

VELMAR=$BUILD/velmar
REPLAY=$BUILD/velmar-replay
CLOSE=$BUILD/tests/x-close
[ -x "$VELMAR" ] && [ -x "$CLOSE" ] || fail "velmar or x-close not built (is libsdl2-dev installed?)"
[ -x "$REPLAY" ] || fail "velmar-replay not built"
start_xvfb

# The keys, as the replay script names them and as xdotool does; the screen
# after each key is shot (the simulated views draw the greys after the 16
# colours).
SCRIPT="shot intro Space shot load Enter shot setup F3 shot readings F4 shot surface A-v shot views Esc"
XKEYS=(space Return F3 F4 alt+v)
SHOTS=(intro load setup readings surface views)

shots=$WORK/shots
mkdir -p "$shots"
headless=$(example_copy headless)
echo "$SCRIPT" >"$WORK/script"
result=$(cd "$headless" && timeout 60 "$REPLAY" "$WORK/script" --shots "$shots") ||
  fail "velmar-replay failed: $result"
[ "$result" = ended ] || fail "velmar-replay: $result after the keys, not ended"
for s in "${SHOTS[@]}"; do
  [ -s "$shots/$s.png" ] || fail "velmar-replay wrote no $s.png"
done

# The window, key by key.
windowed=$(example_copy windowed)
cd "$windowed"
launch "$WORK/velmar.out" "$VELMAR"
pid=$LAUNCHED
cd "$WORK"
find_window
wait_size 1280 960
for i in "${!XKEYS[@]}"; do
  wait_shows "$shots/${SHOTS[i]}.png" 2
  xdotool key "${XKEYS[i]}"
done
last=$shots/${SHOTS[-1]}.png
wait_shows "$last" 2

# Resized: the largest integer scale that fits, centred on black.
xdotool windowmove "$WIN" 0 0
for size in "1280 1024 2" "1000 700 1" "660 500 1" "1279 1024 1"; do
  read -r w h scale <<<"$size"
  xdotool windowsize "$WIN" "$w" "$h"
  wait_size "$w" "$h"
  wait_shows "$last" "$scale"
done

xdotool key Escape
wait_exit "$pid" 10
[ "$STATUS" -eq 0 ] || { cat "$WORK/velmar.out"; fail "velmar exited with status $STATUS after Esc"; }

# A close request ends the program from the intro and from the load panel.
for at in intro load; do
  cd "$(example_copy "closed-$at")"
  launch "$WORK/closed.out" "$VELMAR"
  pid=$LAUNCHED
  cd "$WORK"
  find_window
  wait_shows "$shots/intro.png" 2
  if [ "$at" = load ]; then
    xdotool key space
    wait_shows "$shots/load.png" 2
  fi
  "$CLOSE" "$WIN" || fail "x-close could not send the close request"
  wait_exit "$pid" 10
  [ "$STATUS" -eq 0 ] || { cat "$WORK/closed.out"; fail "velmar exited with status $STATUS after the close at the $at screen"; }
done

echo "PASS: ${#SHOTS[@]} screens equal the headless shots at scale 2, letterboxed when resized; close ends the program"
