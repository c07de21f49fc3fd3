#!/usr/bin/env bash
# Real key events in the real window reach getch as the bytes a DOS getch
# gives.  Under Xvfb, xdotool presses keys in the window of build/tests/sdl-keys,
# which prints every byte getch returns; a close request ends the wait.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
source "$SOURCE/tests/shell/lib/xvfb.sh"

KEYS=$BUILD/tests/sdl-keys
CLOSE=$BUILD/tests/x-close
[ -x "$KEYS" ] && [ -x "$CLOSE" ] || fail "sdl-keys or x-close not built (is libsdl2-dev installed?)"
start_xvfb

# xdotool key name, then the bytes getch must give for it.
CASES=(
  "F1            0 59"
  "F10           0 68"
  "shift+F1      0 84"
  "shift+F10     0 93"
  "ctrl+F1       0 94"
  "ctrl+F10      0 103"
  "alt+F1        0 104"
  "alt+F10       0 113"
  "F11           0 133"
  "F12           0 134"
  "Home          0 71"
  "Up            0 72"
  "Prior         0 73"
  "Left          0 75"
  "Right         0 77"
  "End           0 79"
  "Down          0 80"
  "Next          0 81"
  "Insert        0 82"
  "Delete        0 83"
  "ctrl+Left     0 115"
  "ctrl+Right    0 116"
  "ctrl+End      0 117"
  "ctrl+Next     0 118"
  "ctrl+Home     0 119"
  "ctrl+Prior    0 132"
  "shift+Tab     0 15"
  "Tab           9"
  "Return        13"
  "KP_Enter      13"
  "BackSpace     8"
  "space         32"
  "alt+a         0 30"
  "alt+m         0 50"
  "alt+q         0 16"
  "alt+1         0 120"
  "alt+0         0 129"
  "ctrl+a"
  "KP_Left       0 75"
  "KP_Delete     0 83"
)
# Typed text arrives as its characters.
TEXT='0123456789.-+eE aZ'
# With NumLock and CapsLock on, the extended keys are unchanged and the
# keypad types its digits.
LOCKED=(
  "F1            0 59"
  "Left          0 75"
  "ctrl+Left     0 115"
  "shift+F2      0 85"
  "KP_Home       55"
)

keys=() expected=()
for c in "${CASES[@]}"; do
  read -r k bytes <<<"$c"
  keys+=("$k")
  expected+=($bytes)
done
for ((i = 0; i < ${#TEXT}; i++)); do
  expected+=($(printf '%d' "'${TEXT:i:1}"))
done
locked_keys=()
for c in "${LOCKED[@]}"; do
  read -r k bytes <<<"$c"
  locked_keys+=("$k")
  expected+=($bytes)
done
expected+=(27)

out=$WORK/keys.out
launch "$out" "$KEYS"
pid=$LAUNCHED
for i in $(seq 100); do
  grep -q '^ready$' "$out" && break
  sleep 0.1
done
grep -q '^ready$' "$out" || { cat "$out"; fail "sdl-keys did not open its window"; }
find_window

xdotool key --delay 30 "${keys[@]}"
xdotool type --delay 30 "$TEXT"
xdotool key --delay 30 Num_Lock Caps_Lock "${locked_keys[@]}" Num_Lock Caps_Lock
xdotool key Escape
# A held key repeats; then the close request ends the wait for keys.
xdotool keydown Right
sleep 1.5
xdotool keyup Right
"$CLOSE" "$WIN" || fail "x-close could not send the close request"

wait_exit "$pid" 10
[ "$STATUS" -eq 0 ] || { cat "$out"; fail "sdl-keys exited with status $STATUS"; }

got=($(grep -v '^ready$' "$out"))
n=${#expected[@]}
if [ "${got[*]:0:n}" != "${expected[*]}" ]; then
  echo "expected: ${expected[*]}"
  echo "got:      ${got[*]:0:n}"
  fail "the keys did not reach getch as their DOS bytes"
fi
held=("${got[@]:n}")
last=$((${#held[@]} - 1))
[ "$last" -ge 0 ] && [ "${held[last]}" = close ] || fail "the close request did not end the wait: ${held[*]}"
repeats=0
for ((i = 0; i < last; i += 2)); do
  [ "${held[i]} ${held[i + 1]:-}" = "0 77" ] || fail "a held Right gave ${held[*]}"
  repeats=$((repeats + 1))
done
[ "$repeats" -ge 3 ] || fail "a Right held for 1.5 s gave $repeats key presses, no repeats"
echo "PASS: ${#CASES[@]} keys, typed text and locked keys as DOS bytes; $repeats presses of a held key; close ends the wait"
