#!/usr/bin/env bash
# The user guide's pictures and report are those the program makes now:
# scripts/guide_pictures.sh run again gives the same files, the pictures
# pixel for pixel; the guide shows every one of them and no other.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
source "$SOURCE/tests/shell/lib/xvfb.sh"
need compare

GUIDE=$SOURCE/docs/guide.md
KEPT=$SOURCE/docs/guide
fresh=$WORK/guide
"$SOURCE/scripts/guide_pictures.sh" "$BUILD" "$fresh" >"$WORK/make.log" 2>&1 ||
  { cat "$WORK/make.log"; fail "scripts/guide_pictures.sh failed"; }

kept_files=$(cd "$KEPT" && ls)
fresh_files=$(cd "$fresh" && ls)
[ "$kept_files" = "$fresh_files" ] ||
  fail "docs/guide holds $(echo $kept_files), the session makes $(echo $fresh_files): run scripts/guide_pictures.sh"
stale=()
for f in $fresh_files; do
  case $f in
    *.png) diff=$(compare -metric AE "$KEPT/$f" "$fresh/$f" null: 2>&1)
           [ "$diff" = 0 ] || stale+=("$f ($diff pixels)") ;;
    *) cmp -s "$KEPT/$f" "$fresh/$f" || stale+=("$f") ;;
  esac
done
[ ${#stale[@]} -eq 0 ] || fail "out of date in docs/guide: ${stale[*]}; run scripts/guide_pictures.sh"

shown=$(grep -o '](guide/[^)]*)' "$GUIDE" | sed 's/^](guide\///; s/)$//' | sort -u)
[ "$shown" = "$(echo "$kept_files" | sort)" ] ||
  fail "guide.md shows $(echo $shown), docs/guide holds $(echo $kept_files)"
grep -q '(docs/guide.md)' "$SOURCE/README.md" || fail "the README does not link docs/guide.md"
echo "PASS: $(echo "$fresh_files" | wc -w) files of the guide are current and all shown"
