#!/usr/bin/env bash
# The window's title names the test in hand and marks unsaved changes:
# "Velmar" before a test is open, "Velmar — NAME" once one is, with " *"
# while it has changes that are not in its file; for a few seconds after
# F8 it also says which report was written.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
source "$SOURCE/tests/shell/lib/xvfb.sh"

VELMAR=$BUILD/velmar
[ -x "$VELMAR" ] || fail "velmar not built (is libsdl2-dev installed?)"
start_xvfb

# wait_title TITLE: waits up to 10 s for the window's title to read TITLE.
wait_title() {
  local i got=""
  for i in $(seq 100); do
    got=$(xdotool getwindowname "$WIN" 2>/dev/null)
    [ "$got" = "$1" ] && return
    sleep 0.1
  done
  fail "the window's title is \"$got\", not \"$1\""
}

dir=$WORK/tests
mkdir -p "$dir"
cp "$SOURCE/examples/mirror8.vlm" "$dir/" || fail "cannot copy mirror8.vlm"
cd "$dir"
launch "$WORK/velmar.out" "$VELMAR"
pid=$LAUNCHED
cd "$WORK"
find_window

# Each step: the keys, then the title they lead to.
STEPS=(
  "|Velmar"                                           # the intro
  "space|Velmar"                                      # the load panel
  "Return|Velmar — mirror8.vlm"                       # mirror8.vlm loaded
  "F7 F8|Velmar — mirror8.vlm — report written: mirror8.res"  # the report
  "F2|Velmar — mirror8.vlm"                           # the notice gone by
  "Down space|Velmar — mirror8.vlm *"                 # the mask entry switched
  "space|Velmar — mirror8.vlm *"                      # and back: still changed
  "F1 Return|Velmar — mirror8.vlm"                    # overwritten; the load panel
  "Up n e w Return|Velmar — new.vlm"                  # a new test
  "Down Down Down Down 1 5 0 0 Return|Velmar — new.vlm *"  # its radius of curvature
  "F1|Velmar — new.vlm"                               # written without a question
)
for step in "${STEPS[@]}"; do
  keys=${step%%|*}
  title=${step#*|}
  [ -n "$keys" ] && xdotool key --delay 30 $keys
  wait_title "$title"
done
[ -s "$dir/new.vlm" ] || fail "the new test was not written"
[ -s "$dir/mirror8.res" ] || fail "F8 wrote no mirror8.res"

xdotool key Escape
wait_exit "$pid" 10
[ "$STATUS" -eq 0 ] || { cat "$WORK/velmar.out"; fail "velmar exited with status $STATUS after Esc"; }
echo "PASS: ${#STEPS[@]} titles: before a test, loaded, report written, changed, saved, new"
