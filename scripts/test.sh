#!/usr/bin/env bash
# Installs what is missing, builds Velmar into build/ and runs every test:
# the normal build, then the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/).  The normal build's run also
# builds the Debian package, installs it on this machine with apt and
# removes it again (as root, or with sudo that asks no password; skipped
# otherwise, and refused where a velmar is installed already;
# VELMAR_PACKAGE_TEST=0 leaves it out).  VELMAR_JOBS sets how many jobs
# build and test at once (default: the processors).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=${VELMAR_JOBS:-$(nproc)}

(cd build && VELMAR_PACKAGE_TEST=${VELMAR_PACKAGE_TEST:-1} ctest --output-on-failure -j"$jobs" --timeout 900)

# The fuzz targets carry their own sanitizers and ran above.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVELMAR_SANITIZE=ON -DVELMAR_BENCH=OFF -DVELMAR_FUZZ_TESTS=OFF >/dev/null
cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
(cd build-asan && ctest --output-on-failure -j"$jobs" --timeout 900)
