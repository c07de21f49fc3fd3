#!/usr/bin/env bash
# Builds the key decoder and field editor fuzz target with clang, replays its
# corpus and fuzzes for a bounded time.  Arguments: BUILD_DIR SOURCE_DIR.
set -euo pipefail
build=$1 src=$2
out=$build/fuzz
mkdir -p "$out"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -ffp-contract=off -I"$src" -o "$out/fuzz_fields" \
  "$src/fuzz/fuzz_fields.cpp" "$src"/ui/*.cpp "$src/platform/graphics.cpp" \
  "$src/platform/font8x8.cpp" "$src/platform/keyboard.cpp" "$src/platform/backend_script.cpp" \
  "$src/platform/pc_keys.cpp" "$src/platform/window.cpp" \
  "$src/platform/png_write.cpp" $(pkg-config --cflags --libs libpng)
"$out/fuzz_fields" -runs=0 "$src/fuzz/corpus/fields"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$out/fuzz_fields" -max_total_time="${VELMAR_FUZZ_SECONDS:-15}" -max_len=256 -timeout=5 \
  -print_final_stats=1 "$work" "$src/fuzz/corpus/fields"
