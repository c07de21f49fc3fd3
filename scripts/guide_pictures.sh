#!/usr/bin/env bash
# Makes the pictures and the report of the user guide (docs/guide.md) with
# the replay tool: the session of docs/guide.keys, run in a folder that
# holds the example tests as a first start from the desktop leaves them.
#
#   scripts/guide_pictures.sh [BUILD [OUT]]
#
# BUILD is the build folder (build/), OUT the folder the pictures go to
# (docs/guide/); the check of the guide writes them elsewhere and compares.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
replay=$(cd "${1:-build}" && pwd)/velmar-replay
[ -x "$replay" ] || { echo "guide_pictures: $replay not built" >&2; exit 1; }
mkdir -p "${2:-docs/guide}"
out=$(cd "${2:-docs/guide}" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The examples, the first name the most recent, as the load panel lists
# them after a first start from the desktop.
k=0
for f in $(ls examples/*.vlm | sort); do
  k=$((k + 1))
  cp "$f" "$work/"
  touch -d "@$((1700000000 - k))" "$work/$(basename "$f")"
done
cp examples/bessel.dat "$work/"
rm -f "$out"/*.png "$out"/report.txt
result=$(cd "$work" && "$replay" "$top/docs/guide.keys" --shots "$out")
[ "$result" = ended ] || { echo "guide_pictures: the session did not end: $result" >&2; exit 1; }
cp "$work/m200f6.res" "$out/report.txt"
echo "guide_pictures: $(ls "$out" | wc -l) files in $out"
