#!/usr/bin/env bash
# Installs what is missing, builds Velmar into build/ and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cd build
ctest --output-on-failure -j"$(nproc)" --timeout 900
