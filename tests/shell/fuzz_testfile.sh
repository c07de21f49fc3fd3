#!/usr/bin/env bash
# Builds the test file reader's fuzz target with clang, replays the corpus
# and fuzzes for a bounded time.  Usage: fuzz_testfile.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
src=$2
seconds=${VELMAR_FUZZ_SECONDS:-20}

out=$build/fuzz
mkdir -p "$out"
clang++ -std=c++20 -g -O1 -ffp-contract=off -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=all -I"$src" \
  "$src/fuzz/fuzz_testfile.cpp" "$src/files/testfile.cpp" "$src/files/history.cpp" "$src/files/store.cpp" \
  -o "$out/fuzz_testfile"

# Every file of the corpus, once.
"$out/fuzz_testfile" -runs=0 "$src/fuzz/corpus/testfile"

# New inputs go to a scratch copy, never into the source tree.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$src/fuzz/corpus/testfile/"* "$work/"
"$out/fuzz_testfile" -max_total_time="$seconds" -max_len=8192 -timeout=5 \
  -artifact_prefix="$out/" "$work" 2>"$out/fuzz_testfile.log" || {
  tail -40 "$out/fuzz_testfile.log"
  exit 1
}
tail -3 "$out/fuzz_testfile.log"
