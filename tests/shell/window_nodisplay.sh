#!/usr/bin/env bash
# Without a display, velmar says so in one line, points to velmar-replay and
# exits with status 1; SDL's invisible drivers do not count as a display.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
VELMAR=$BUILD/velmar
[ -x "$VELMAR" ] || { echo "FAIL: velmar not built (is libsdl2-dev installed?)"; exit 1; }
# In a sanitizer build SDL's display libraries keep allocations to the end.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
EXPECTED="velmar: no display found; velmar-replay runs without one."

run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
cp "$BUILD/bessel.dat" "$run/"
failed=0
for case in "no DISPLAY|" "an X display nobody serves|DISPLAY=:97" \
            "the offscreen driver|SDL_VIDEODRIVER=offscreen" "the dummy driver|SDL_VIDEODRIVER=dummy" \
            "the evdev driver|SDL_VIDEODRIVER=evdev"; do
  name=${case%%|*}
  setting=${case#*|}
  out=$(cd "$run" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER \
        $setting timeout 20 "$VELMAR" </dev/null 2>&1)
  status=$?
  if [ "$status" -ne 1 ] || [ "$out" != "$EXPECTED" ]; then
    echo "FAIL: with $name velmar exited with status $status and said:"
    echo "$out"
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1
echo "PASS: with no display velmar says so in one line and exits with status 1"
