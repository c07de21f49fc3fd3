#!/usr/bin/env bash
# bench/report_process.sh [BUILD_DIR [RUNS]]: the cost of one whole
# `velmar report FILE` process, as a shell loop over one-file reports pays
# it, beside the start of velmar-replay; and the shared libraries each
# program loads.  Give the build folder of another version to compare;
# TMPDIR=/dev/shm leaves out the cost of the disk's syncs.
#   bench/report_process.sh build 1000
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-1000}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/velmar-process-XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$source_dir/examples/mirror8.vlm" "$source_dir/examples/bessel.dat" "$work/"
cd "$work"

# Milliseconds per run of the command, over $runs runs after one to warm up.
per_run() {
  "$@" >/dev/null 2>&1 </dev/null || { echo "failed: $*" >&2; exit 1; }
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1 </dev/null; done
  end=$(date +%s%N)
  awk -v ns=$((end - start)) -v n="$runs" 'BEGIN { printf "%.3f", ns / 1e6 / n }' 
}

libraries() { ldd "$1" | grep -c '=>' || true; }

: >empty.keys
echo "velmar report mirror8.vlm: $(per_run "$build/velmar" report mirror8.vlm) ms a run" \
     "($runs runs; $(libraries "$build/velmar") shared libraries)"
if [ -x "$build/velmar-replay" ]; then
  echo "velmar-replay, start to its first wait: $(per_run "$build/velmar-replay" empty.keys) ms a run" \
       "($(libraries "$build/velmar-replay") shared libraries)"
fi
if [ -x "$build/velmar-window" ]; then
  echo "velmar-window: $(libraries "$build/velmar-window") shared libraries"
fi
