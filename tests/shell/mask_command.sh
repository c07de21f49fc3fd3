#!/usr/bin/env bash
# velmar mask as the user runs it, without a display: the table, the drawing
# (well-formed, rendered at true size), the new test the program opens and
# passes through the mask check, the refusal to replace a test, and a bad
# input's one-line message and status.  Usage: mask_command.sh BUILD
set -uo pipefail
BUILD=$(cd "$1" && pwd)
VELMAR=$BUILD/velmar
REPLAY=$BUILD/velmar-replay

fail() {
  echo "FAIL: $*"
  exit 1
}
for tool in xmllint convert identify; do
  command -v "$tool" >/dev/null || fail "$tool not found (scripts/setup.sh installs it)"
done
[ -x "$VELMAR" ] || fail "velmar not built"
[ -x "$REPLAY" ] || fail "velmar-replay not built"
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
cd "$run" || fail "no work folder"
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY)

# The table, the drawing and the new test.
out=$("${nodisplay[@]}" "$VELMAR" mask --diameter 200 --roc 1600 -o mask.svg --test new 2>err)
status=$?
[ "$status" -eq 0 ] || fail "velmar mask exited with $status: $(cat err)"
[ ! -s err ] || fail "velmar mask said on its error output: $(cat err)"
rows=$(printf '%s\n' "$out" | grep -cE '^ +[0-9]+ +[0-9.]+ +[0-9.]+ +[0-9.]+ +[0-9.]+ +[0-9.]+$')
[ "$rows" -eq 7 ] || fail "7 zone rows expected, $rows printed: $out"
zone7=$(printf '%s\n' "$out" | grep -E '^ +7 ')
[ "$(echo $zone7)" = "7 92.582 100.000 96.327 5.7993 2.8996" ] || fail "zone 7 reads: $zone7"

# Well-formed, and at 254 dots per inch ten pixels per millimetre of its
# size, to the 3 pixels (0.3 mm) that ImageMagick's rounding of the size at
# its own 90 dots per inch takes.
xmllint --noout mask.svg || fail "mask.svg is not well-formed XML"
width=$(sed -n 's/.*<svg [^>]*width="\([0-9.]*\)mm".*/\1/p' mask.svg)
height=$(sed -n 's/.*<svg [^>]*height="\([0-9.]*\)mm".*/\1/p' mask.svg)
[ -n "$width" ] && [ -n "$height" ] || fail "mask.svg has no size in mm"
convert -density 254 mask.svg mask.png || fail "mask.svg does not render"
read -r w h <<<"$(identify -format '%w %h' mask.png)"
awk -v w="$w" -v h="$h" -v W="$width" -v H="$height" \
  'BEGIN { exit !((w - W * 10) ^ 2 <= 9 && (h - H * 10) ^ 2 <= 9) }' ||
  fail "rendered at 254 dpi: $w x $h pixels for $width x $height mm"

# The program opens the new test, and F4 passes the mask check: the surface
# screen comes, and Esc then ends the program.
cp "$BUILD/bessel.dat" .
echo "Enter Enter F4 shot surface Esc" >keys
result=$(timeout 60 "$REPLAY" keys --shots .) || fail "velmar-replay failed: $result"
[ "$result" = ended ] || fail "velmar-replay: $result"
[ -s surface.png ] || fail "no surface screen"

# A test is never replaced.
cp new.vlm before.vlm
out=$("${nodisplay[@]}" "$VELMAR" mask --diameter 100 --roc 800 --test new 2>err)
status=$?
[ "$status" -eq 1 ] || fail "replacing a test: status $status, 1 expected"
[ "$(cat err)" = "velmar mask: new.vlm exists and is never replaced; choose another --test name" ] ||
  fail "replacing a test said: $(cat err)"
cmp -s new.vlm before.vlm || fail "new.vlm was changed"

# Bad input: one line naming the option, status 2.
"${nodisplay[@]}" "$VELMAR" mask --diameter 200 --roc 1600 --zones 16 >out 2>err
status=$?
[ "$status" -eq 2 ] || fail "--zones 16: status $status, 2 expected"
[ "$(cat err)" = "velmar mask: --zones must be a whole number from 2 to 15" ] ||
  fail "--zones 16 said: $(cat err)"
[ ! -s out ] || fail "--zones 16 printed: $(cat out)"
echo "PASS: velmar mask prints the table, draws the mask at true size and writes a test the program opens"
