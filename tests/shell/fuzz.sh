#!/usr/bin/env bash
# Runs a fuzz target of build/fuzz: every file of its corpus once, then
# fuzzing for a bounded time (VELMAR_FUZZ_SECONDS, 20 by default).  New
# inputs go to a scratch folder, never into the source tree; an input that
# fails is kept in build/fuzz.
# Usage: fuzz.sh BUILD_DIR SOURCE_DIR TARGET MAX_LEN, TARGET fuzz_NAME with
# its corpus in fuzz/corpus/NAME.
set -euo pipefail
build=$1 src=$2 target=$3 max_len=$4
seconds=${VELMAR_FUZZ_SECONDS:-20}
out=$build/fuzz
bin=$out/$target
corpus=$src/fuzz/corpus/${target#fuzz_}
[ -x "$bin" ] || { echo "FAIL: $bin not built (the fuzz build of build/fuzz)"; exit 1; }

"$bin" -runs=0 "$corpus"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$corpus"/* "$work/"
log=$out/$target.log
"$bin" -max_total_time="$seconds" -max_len="$max_len" -timeout=5 -print_final_stats=1 \
  -artifact_prefix="$out/" "$work" 2>"$log" || {
  tail -40 "$log"
  exit 1
}
tail -3 "$log"
