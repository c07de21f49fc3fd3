#!/usr/bin/env bash
# The mouse in the real window: a click on an entry of the key menu gives
# the frame its key gives in the headless run, the wheel on an analysis
# screen the frame of Up or Down; clicks elsewhere, on screens without the
# menu and on the letterbox, and the wheel off the analysis screens do
# nothing.  The pointer is mapped through the window's scale and letterbox.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
source "$SOURCE/tests/shell/lib/xvfb.sh"

VELMAR=$BUILD/velmar
REPLAY=$BUILD/velmar-replay
[ -x "$VELMAR" ] || fail "velmar not built (is libsdl2-dev installed?)"
[ -x "$REPLAY" ] || fail "velmar-replay not built"
start_xvfb

shots=$WORK/shots
mkdir -p "$shots"
folder() {
  local dir=$WORK/$1
  mkdir -p "$dir"
  cp "$SOURCE/examples/mirror8.vlm" "$SOURCE/examples/bessel.dat" "$dir/" || fail "cannot copy the examples"
  echo "$dir"
}
headless=$(folder headless)
echo "shot intro Space shot load Enter shot setup F3 shot readings F4 shot surface Up shot up" \
  "Down Down shot down F6 shot diffraction F7 shot stars F2 shot setup2 Esc" >"$WORK/script"
result=$(cd "$headless" && timeout 60 "$REPLAY" "$WORK/script" --shots "$shots") ||
  fail "velmar-replay failed: $result"
[ "$result" = ended ] || fail "velmar-replay: $result after the keys, not ended"

# Logical pixels on the key menu's entries, and off them.
ESC_ENTRY="60 460" F2_ENTRY="260 460" F3_ENTRY="380 460" F4_ENTRY="470 460"
F6_ENTRY="280 472" F7_ENTRY="440 472"
BETWEEN="124 460" PLOT="300 200" LEFT_OF_PICTURE="-50 460"

cd "$(folder windowed)"
launch "$WORK/velmar.out" "$VELMAR"
pid=$LAUNCHED
cd "$WORK"
find_window
wait_size 1280 960

wait_shows "$shots/intro.png" 2
click_at $F4_ENTRY 2
still_shows "$shots/intro.png" 2
xdotool key space
wait_shows "$shots/load.png" 2
click_at $ESC_ENTRY 2
still_shows "$shots/load.png" 2
kill -0 "$pid" 2>/dev/null || fail "a click on the load panel, which has no key menu, ended the program"
xdotool key Return
wait_shows "$shots/setup.png" 2
wheel up
still_shows "$shots/setup.png" 2

click_at $F3_ENTRY 2
wait_shows "$shots/readings.png" 2
click_at $F4_ENTRY 2
wait_shows "$shots/surface.png" 2
wheel up
wait_shows "$shots/up.png" 2
wheel down
wheel down
wait_shows "$shots/down.png" 2
click_at $BETWEEN 2
click_at $PLOT 2
still_shows "$shots/down.png" 2
click_at $F6_ENTRY 2
wait_shows "$shots/diffraction.png" 2

# Letterboxed at scale 1 in a larger window.
xdotool windowmove "$WIN" 0 0
xdotool windowsize "$WIN" 1000 700
wait_size 1000 700
wait_shows "$shots/diffraction.png" 1
click_at $LEFT_OF_PICTURE 1
still_shows "$shots/diffraction.png" 1
click_at $F7_ENTRY 1
wait_shows "$shots/stars.png" 1
click_at $F2_ENTRY 1
wait_shows "$shots/setup2.png" 1
click_at $ESC_ENTRY 1
wait_exit "$pid" 10
[ "$STATUS" -eq 0 ] || { cat "$WORK/velmar.out"; fail "velmar exited with status $STATUS after a click on <ESC>-Exit"; }
echo "PASS: clicks on six menu entries and the wheel give the frames of their keys at scale 2 and letterboxed; other clicks and wheels do nothing"
