#!/usr/bin/env bash
# Real key events in the real window reach getch as the bytes a DOS getch
# gives.  Under Xvfb, xdotool presses keys in the window of build/tests/sdl-keys,
# which prints every key getch returns by its name; a close request ends the
# wait.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
source "$SOURCE/tests/shell/lib/xvfb.sh"

KEYS=$BUILD/tests/sdl-keys
CLOSE=$BUILD/tests/x-close
[ -x "$KEYS" ] && [ -x "$CLOSE" ] || fail "sdl-keys or x-close not built (is libsdl2-dev installed?)"
start_xvfb

# xdotool key name, then the key getch must give for it, by the name a
# replay script gives it (Alt with a letter or digit as A-a .. A-0).
CASES=(
  "F1            F1"
  "F10           F10"
  "shift+F1      S-F1"
  "shift+F10     S-F10"
  "ctrl+F1       C-F1"
  "ctrl+F10      C-F10"
  "alt+F1        A-F1"
  "alt+F10       A-F10"
  "F11           F11"
  "F12           F12"
  "Home          Home"
  "Up            Up"
  "Prior         PgUp"
  "Left          Left"
  "Right         Right"
  "End           End"
  "Down          Down"
  "Next          PgDn"
  "Insert        Ins"
  "Delete        Del"
  "ctrl+Left     C-Left"
  "ctrl+Right    C-Right"
  "ctrl+End      C-End"
  "ctrl+Next     C-PgDn"
  "ctrl+Home     C-Home"
  "ctrl+Prior    C-PgUp"
  "shift+Tab     S-Tab"
  "Tab           Tab"
  "Return        Enter"
  "KP_Enter      Enter"
  "BackSpace     Backspace"
  "space         Space"
  "alt+a         A-a"
  "alt+m         A-m"
  "alt+q         A-q"
  "alt+1         A-1"
  "alt+0         A-0"
  "ctrl+a"
  "KP_Left       Left"
  "KP_Delete     Del"
)
# Typed text arrives as its characters.
TEXT='0123456789.-+eE aZ'
# With NumLock and CapsLock on, the extended keys are unchanged and the
# keypad types its digits.
LOCKED=(
  "F1            F1"
  "Left          Left"
  "ctrl+Left     C-Left"
  "shift+F2      S-F2"
  'KP_Home       "7"'
)

keys=() expected=()
for c in "${CASES[@]}"; do
  read -r k name <<<"$c"
  keys+=("$k")
  [ -n "$name" ] && expected+=("$name")
done
for ((i = 0; i < ${#TEXT}; i++)); do
  ch=${TEXT:i:1}
  if [ "$ch" = " " ]; then expected+=(Space); else expected+=("\"$ch\""); fi
done
locked_keys=()
for c in "${LOCKED[@]}"; do
  read -r k name <<<"$c"
  locked_keys+=("$k")
  expected+=("$name")
done
expected+=(Esc)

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

mapfile -t got < <(grep -v '^ready$' "$out")
n=${#expected[@]}
if [ "${got[*]:0:n}" != "${expected[*]}" ]; then
  for ((i = 0; i < n; i++)); do
    if [ "${got[i]:-nothing}" != "${expected[i]}" ]; then
      echo "key $((i + 1)) of $n: expected ${expected[i]}, got ${got[i]:-nothing}"
      break
    fi
  done
  echo "expected: ${expected[*]}"
  echo "got:      ${got[*]:0:n}"
  fail "the keys did not reach getch as their DOS bytes"
fi
held=("${got[@]:n}")
last=$((${#held[@]} - 1))
[ "$last" -ge 0 ] && [ "${held[last]}" = close ] || fail "the close request did not end the wait: ${held[*]}"
repeats=0
for ((i = 0; i < last; i++)); do
  [ "${held[i]}" = Right ] || fail "a held Right gave ${held[*]}"
  repeats=$((repeats + 1))
done
[ "$repeats" -ge 3 ] || fail "a Right held for 1.5 s gave $repeats key presses, no repeats"
echo "PASS: ${#CASES[@]} keys, typed text and locked keys as DOS bytes; $repeats presses of a held Right; close ends the wait"
