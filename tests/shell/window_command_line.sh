#!/usr/bin/env bash
# `velmar DIR` runs in DIR and `velmar DIR/FILE.vlm` opens that test after
# the intro, whatever folder they are started from: the window shows what the
# headless run shows in that folder for the same keys, pixel for pixel.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
source "$SOURCE/tests/shell/lib/xvfb.sh"

VELMAR=$BUILD/velmar
REPLAY=$BUILD/velmar-replay
[ -x "$VELMAR" ] || fail "velmar not built (is libsdl2-dev installed?)"
[ -x "$REPLAY" ] || fail "velmar-replay not built"
start_xvfb

# replay_shots DIR SCRIPT NAME...: the shots of SCRIPT run headless in DIR.
replay_shots() {
  local dir=$1 script=$2
  echo "$script" >"$WORK/script"
  result=$(cd "$dir" && timeout 60 "$REPLAY" "$WORK/script" --shots "$WORK/shots") ||
    fail "velmar-replay failed: $result"
}
mkdir -p "$WORK/shots" "$WORK/elsewhere"

# The folder: its load panel lists its tests.
folder=$(example_copy folder)
replay_shots "$folder" "shot dir-intro Space shot dir-load Esc"
cd "$WORK/elsewhere"
launch "$WORK/folder.out" "$VELMAR" "$folder"
pid=$LAUNCHED
find_window
wait_shows "$WORK/shots/dir-intro.png" 2
xdotool key space
wait_shows "$WORK/shots/dir-load.png" 2
xdotool key Escape
wait_exit "$pid" 10
[ "$STATUS" -eq 0 ] || { cat "$WORK/folder.out"; fail "velmar DIR exited with status $STATUS"; }

# One test of a folder of several: after the intro its setup panel, then its
# surface error, as when the folder holds that test alone and it is chosen.
alone=$WORK/alone
mkdir -p "$alone"
cp "$SOURCE/examples/four12.vlm" "$SOURCE/examples/bessel.dat" "$alone/"
replay_shots "$alone" "shot file-intro Space Enter shot file-setup F4 shot file-surface Esc"
several=$(example_copy several)
launch "$WORK/file.out" "$VELMAR" "$several/four12.vlm"
pid=$LAUNCHED
find_window
wait_shows "$WORK/shots/file-intro.png" 2
xdotool key space
wait_shows "$WORK/shots/file-setup.png" 2
xdotool key F4
wait_shows "$WORK/shots/file-surface.png" 2
xdotool key Escape
wait_exit "$pid" 10
[ "$STATUS" -eq 0 ] || { cat "$WORK/file.out"; fail "velmar FILE.vlm exited with status $STATUS"; }

echo "PASS: velmar DIR shows DIR's load panel; velmar DIR/four12.vlm opens that test after the intro"
