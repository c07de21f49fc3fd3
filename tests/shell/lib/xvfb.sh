# Shared by the window checks: a private X server and the programs they need.
#
# Source it after setting BUILD.  start_xvfb starts Xvfb with a 1280 x 1024
# screen, on which the 640 x 480 picture fits at scale 2, and sets DISPLAY;
# the server and every program started with `launch` are stopped on exit.

# In a sanitizer build the display libraries (D-Bus, the GL drivers) keep
# allocations until the program ends; they are not this program's leaks.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

WORK=$(mktemp -d)
PIDS=()

fail() {
  echo "FAIL: $*"
  exit 1
}

cleanup() {
  local p
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null; done
  rm -rf "$WORK"
}
trap cleanup EXIT

need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool not found (scripts/setup.sh installs it)"
  done
}

# The real ImageMagick convert, in front of any wrapper of the same name.
CONVERT=convert
[ -x /usr/bin/convert ] && CONVERT=/usr/bin/convert

start_xvfb() {
  need Xvfb xdotool xwd "$CONVERT" compare
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  PIDS+=($!)
  local i
  for i in $(seq 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.1
  done
  [ -s "$WORK/display" ] || { cat "$WORK/xvfb.log"; fail "Xvfb did not start"; }
  export DISPLAY=":$(head -n1 "$WORK/display")"
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}

# launch OUT CMD...: runs CMD in the background, its output in OUT; LAUNCHED
# is its pid.
launch() {
  local out=$1
  shift
  "$@" >"$out" 2>&1 &
  LAUNCHED=$!
  PIDS+=("$LAUNCHED")
}

# wait_exit PID SECONDS: waits for a launched program to end and sets STATUS
# to its exit status; fails when it is still running after SECONDS.
wait_exit() {
  local i
  for i in $(seq $(($2 * 10))); do
    if ! kill -0 "$1" 2>/dev/null; then
      STATUS=0
      wait "$1" || STATUS=$?
      return
    fi
    sleep 0.1
  done
  fail "the program did not end within $2 s"
}

# Sets WIN to the window of the program launched last, once it is on the
# screen and has the keyboard focus.  The window is found by the program's
# process: xdotool matches names in the "C" character set only, and the
# title changes.  A window mapped and at once replaced (a video driver
# that recreates its window for the renderer) is gone before it takes the
# focus: then it is looked for again.
find_window() {
  local try
  for try in 1 2 3 4 5; do
    WIN=$(timeout 10 xdotool search --sync --onlyvisible --pid "$LAUNCHED" | head -n1) || true
    [ -n "$WIN" ] || fail "no window of the program appeared within 10 s"
    timeout 10 xdotool windowfocus --sync "$WIN" 2>/dev/null && return
    sleep 0.2
  done
  fail "the window did not take the focus"
}

# A fresh copy of the example folder, the current directory of a run.
example_copy() {
  local dir=$WORK/$1
  cp -r "$SOURCE/examples" "$dir" || fail "cannot copy examples/"
  echo "$dir"
}

# Sets WIN_W and WIN_H to the size of the window.
window_size() {
  eval "$(xdotool getwindowgeometry --shell "$WIN" | grep -E '^(WIDTH|HEIGHT)=')"
  WIN_W=$WIDTH
  WIN_H=$HEIGHT
}

# wait_size W H: waits up to 5 s for the window to take the size W x H.
wait_size() {
  local i
  for i in $(seq 50); do
    window_size
    [ "$WIN_W" = "$1" ] && [ "$WIN_H" = "$2" ] && return
    sleep 0.1
  done
  fail "the window is ${WIN_W}x$WIN_H, not $1x$2"
}

# differing_pixels SHOT SCALE: grabs the window and sets DIFF to the number
# of pixels in which it differs from the 640 x 480 SHOT drawn at SCALE,
# centred, on black.  The window must lie on the screen: xwd grabs only what
# the screen shows.
differing_pixels() {
  window_size
  local s=$2 x=$(((WIN_W - 640 * $2) / 2)) y=$(((WIN_H - 480 * $2) / 2))
  DIFF=grab-failed
  xwd -id "$WIN" -silent >"$WORK/grab.xwd" 2>/dev/null || return
  "$CONVERT" "xwd:$WORK/grab.xwd" "png:$WORK/grab.png" || return
  "$CONVERT" -size "${WIN_W}x${WIN_H}" xc:black \( "$1" -sample "$((s * 100))%" \) \
    -geometry "+$x+$y" -composite "png:$WORK/want.png" || return
  DIFF=$(compare -metric AE "$WORK/want.png" "$WORK/grab.png" null: 2>&1)
}

# wait_shows SHOT SCALE: waits up to 10 s for the window to show SHOT at
# SCALE, pixel for pixel; fails with the last difference, and leaves the
# grab in the build folder.
wait_shows() {
  local i
  for i in $(seq 40); do
    differing_pixels "$1" "$2"
    [ "$DIFF" = 0 ] && return
    sleep 0.25
  done
  local keep
  keep="$BUILD/window-$(basename "$1" .png)-x$2.png"
  cp "$WORK/grab.png" "$keep" 2>/dev/null
  fail "the window (${WIN_W}x$WIN_H) does not show $(basename "$1") at scale $2: $DIFF pixels differ (grab in $keep)"
}

# click_at X Y SCALE: a left click at the logical pixel (X, Y) of the
# picture, drawn at SCALE and centred in the window.
click_at() {
  window_size
  local s=$3
  local x=$(((WIN_W - 640 * s) / 2 + s * $1 + s / 2)) y=$(((WIN_H - 480 * s) / 2 + s * $2 + s / 2))
  xdotool mousemove --window "$WIN" "$x" "$y" click 1 || fail "xdotool could not click at $x,$y"
}

# wheel up|down: one notch of the mouse wheel over the window.
wheel() {
  local button=4
  [ "$1" = down ] && button=5
  xdotool mousemove --window "$WIN" 320 240 click "$button" || fail "xdotool could not turn the wheel"
}

# still_shows SHOT SCALE: the window shows SHOT, and still does half a
# second later, after the events before this call had time to arrive.
still_shows() {
  wait_shows "$1" "$2"
  sleep 0.5
  wait_shows "$1" "$2"
}
