#!/usr/bin/env bash
# Installs what is missing on Debian 12 and builds Velmar into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev libturbojpeg0-dev libjpeg62-turbo-dev libcli11-dev
          nlohmann-json3-dev libgtest-dev libbenchmark-dev
          clang libclang-rt-14-dev xvfb xdotool x11-apps imagemagick e2fsprogs
          dpkg-dev desktop-file-utils groff-base man-db libxml2-dev libxml2-utils
          emscripten chromium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Any node and npm will do for the browser tests; Debian's when there is none.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi

# The browser tests' packages, as tests/web/package-lock.json pins them.
if [ ! tests/web/node_modules/.package-lock.json -nt tests/web/package-lock.json ]; then
  (cd tests/web && npm ci --no-audit --no-fund)
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${VELMAR_JOBS:-$(nproc)}"
