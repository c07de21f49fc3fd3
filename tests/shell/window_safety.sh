#!/usr/bin/env bash
# Nothing is lost in the real window: SIGTERM, SIGHUP and a killed X server
# during an edit each leave a recovery copy of the changed test, and closing
# the window ends the program through the save step from the screens that
# Esc does not leave (the load panel of an empty folder, a field holding
# text that is no number, a folder where nothing can be written).
set -uo pipefail
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
source "$SOURCE/tests/shell/lib/xvfb.sh"

VELMAR=$BUILD/velmar
REPLAY=$BUILD/velmar-replay
CLOSE=$BUILD/tests/x-close
[ -x "$VELMAR" ] && [ -x "$CLOSE" ] || fail "velmar or x-close not built (is libsdl2-dev installed?)"
[ -x "$REPLAY" ] || fail "velmar-replay not built"

# Recovery copies that cannot stay in the folder go home: a home of our own.
export HOME=$WORK/home
mkdir -p "$HOME"
IMMUTABLE=()
trap 'for d in "${IMMUTABLE[@]}"; do chattr -i "$d" 2>/dev/null; done; cleanup' EXIT

# The keys as the replay script names them; the window gets them from xdotool.
LOAD="Space Enter Down Down Down Down \"1234\" Enter"  # the example loaded, its RoC changed
XLOAD=(key space Return Down Down Down Down type 1234 key Return)

# A folder holding only the 8-inch example.
example_folder() {
  local dir=$WORK/$1
  mkdir -p "$dir"
  cp "$SOURCE/examples/mirror8.vlm" "$SOURCE/examples/bessel.dat" "$dir/" || fail "cannot copy the example"
  echo "$dir"
}

# xdo ARGS...: "key K..." and "type TEXT" groups, sent to the window in turn.
xdo() {
  local mode=key
  local a
  for a in "$@"; do
    case $a in
      key | type) mode=$a ;;
      *) xdotool "$mode" --delay 30 "$a" ;;
    esac
  done
}

# The screens the window must reach, shot headless; and the recovery copy
# the headless program leaves for the same change (Esc, then Esc in the
# save panel): the bytes every copy below must hold.
shots=$WORK/shots
mkdir -p "$shots"
headless() {
  local dir=$1 script=$2
  echo "$script" >"$WORK/script"
  (cd "$dir" && timeout 60 "$REPLAY" "$WORK/script" --shots "$shots" >/dev/null 2>&1) || fail "velmar-replay failed on: $script"
}
headless "$(example_folder h1)" "$LOAD \"56\" shot editing"
headless "$(example_folder h2)" "$LOAD \"x\" shot notanumber"
headless "$(example_folder h3)" "$LOAD Esc shot savepanel"
mkdir -p "$WORK/h4" && cp "$SOURCE/examples/bessel.dat" "$WORK/h4/"
headless "$WORK/h4" "Space \"ab\" shot emptyload"
h5=$(example_folder h5)
headless "$h5" "$LOAD Esc Esc"
expected=$(ls "$h5"/.velmar/unsaved/mirror8-*.vlm 2>/dev/null | head -n1)
[ -n "$expected" ] || fail "the headless run left no recovery copy"
EXPECTED=$WORK/expected.vlm
cp "$expected" "$EXPECTED"

# expect_copy BASE OUT: one recovery copy below BASE, holding the change,
# and the program's output naming it.
expect_copy() {
  local copies=("$1"/.velmar/unsaved/mirror8-*.vlm)
  [ ${#copies[@]} -eq 1 ] && [ -f "${copies[0]}" ] || fail "no single recovery copy in $1/.velmar/unsaved: ${copies[*]}"
  cmp -s "${copies[0]}" "$EXPECTED" || fail "the recovery copy ${copies[0]} does not hold the changed test"
  grep -qF "velmar: the changed test mirror8.vlm was not saved; it is kept in ${copies[0]}" "$2" ||
    { cat "$2"; fail "the output does not say where the copy is"; }
}

# start_in DIR: velmar in DIR, its window found; sets pid.
start_in() {
  cd "$1"
  launch "$WORK/velmar.out" "$VELMAR"
  pid=$LAUNCHED
  cd "$WORK"
  find_window
}

start_xvfb

# Signals during an edit: the copy, and an end by that signal.
for sig in TERM HUP; do
  dir=$(example_folder "sig$sig")
  start_in "$dir"
  xdo "${XLOAD[@]}" type 56
  wait_shows "$shots/editing.png" 2
  kill -"$sig" "$pid"
  wait_exit "$pid" 10
  want=$((128 + $(kill -l "$sig")))
  [ "$STATUS" -eq "$want" ] || { cat "$WORK/velmar.out"; fail "after SIG$sig velmar exited with status $STATUS, not $want"; }
  expect_copy "$dir" "$WORK/velmar.out"
done

# Closed on the load panel of an empty folder: the program ends.
dir=$WORK/empty
mkdir -p "$dir" && cp "$SOURCE/examples/bessel.dat" "$dir/"
start_in "$dir"
xdo key space type ab
wait_shows "$shots/emptyload.png" 2
"$CLOSE" "$WIN" || fail "x-close could not send the close request"
wait_exit "$pid" 10
[ "$STATUS" -eq 0 ] || { cat "$WORK/velmar.out"; fail "closed on an empty folder's load panel, velmar exited with status $STATUS"; }

# Closed on a field holding text that is no number, after a change: the
# save panel asks; closed again there, the change is kept as a copy.
dir=$(example_folder notanumber)
start_in "$dir"
xdo "${XLOAD[@]}" type x
wait_shows "$shots/notanumber.png" 2
"$CLOSE" "$WIN" || fail "x-close could not send the close request"
wait_shows "$shots/savepanel.png" 2
"$CLOSE" "$WIN" || fail "x-close could not send the close request"
wait_exit "$pid" 10
[ "$STATUS" -eq 0 ] || { cat "$WORK/velmar.out"; fail "closed twice, velmar exited with status $STATUS"; }
expect_copy "$dir" "$WORK/velmar.out"
cmp -s "$dir/mirror8.vlm" "$SOURCE/examples/mirror8.vlm" || fail "the test file changed without a save"

# Closed over a folder where nothing can be written: Overwrite fails, and
# the program ends with the copy in the home folder.
dir=$(example_folder locked)
if chattr +i "$dir" 2>/dev/null; then
  IMMUTABLE+=("$dir")
  start_in "$dir"
  xdo "${XLOAD[@]}"
  "$CLOSE" "$WIN" || fail "x-close could not send the close request"
  wait_shows "$shots/savepanel.png" 2
  xdo key Return
  wait_exit "$pid" 10
  chattr -i "$dir"
  [ "$STATUS" -eq 0 ] || { cat "$WORK/velmar.out"; fail "over a locked folder velmar exited with status $STATUS"; }
  expect_copy "$HOME" "$WORK/velmar.out"
  locked="; over a locked folder the copy went home"
else
  locked="; no immutable attribute here, the locked folder was not tried"
fi

# The X server killed during an edit: the display is lost, the copy stays.
xvfb_pid=${PIDS[0]}
dir=$(example_folder lost)
start_in "$dir"
xdo "${XLOAD[@]}" type 56
wait_shows "$shots/editing.png" 2
kill -KILL "$xvfb_pid"
wait_exit "$pid" 10
[ "$STATUS" -eq 1 ] || { cat "$WORK/velmar.out"; fail "after the display was lost velmar exited with status $STATUS, not 1"; }
grep -qx "velmar: the display was lost" "$WORK/velmar.out" || { cat "$WORK/velmar.out"; fail "the lost display was not told"; }
expect_copy "$dir" "$WORK/velmar.out"

echo "PASS: SIGTERM, SIGHUP and a lost display leave a recovery copy; a close ends the empty load panel, a field that is no number and a folder that takes nothing$locked"
