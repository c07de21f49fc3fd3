#!/usr/bin/env bash
# Builds the web edition into build-web/ and serves that folder on
# http://127.0.0.1:8000/ until stopped (Ctrl+C).  --build-only only builds.
# Installs what is missing on Debian 12, with sudo when not root.
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=0
case "${1:-}" in
  --build-only) build_only=1 ;;
  "") ;;
  *) echo "usage: scripts/web.sh [--build-only]" >&2; exit 2 ;;
esac

packages=(emscripten cmake make python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi

emcmake cmake -S . -B build-web >/dev/null
cmake --build build-web -j"${VELMAR_JOBS:-$(nproc)}"
[ "$build_only" -eq 1 ] && exit 0

echo "Velmar is at http://127.0.0.1:8000/ (Ctrl+C stops the server)"
exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build-web
