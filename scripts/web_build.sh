#!/usr/bin/env bash
# Installs what the browser edition needs, if anything is missing, and builds
# it with emscripten into build-web: the page in build-web/web, the core
# driver of the browser tests in build-web/tests/web.
# Usage: scripts/web_build.sh [cmake --build arguments, e.g. --target oscilator_web]
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(emscripten node-acorn cmake make python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# emscripten's JavaScript tools need acorn from Debian's node modules, whichever
# node runs them.
acorn=$(dpkg -L node-acorn | grep -m1 '/acorn/package.json$')
export NODE_PATH=$(dirname "$(dirname "$acorn")")

emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
  -DOSCILATOR_BUILD_UI=OFF -DOSCILATOR_BUILD_TESTS=OFF -DOSCILATOR_BUILD_BENCH=OFF >/dev/null
cmake --build build-web -j"$(nproc)" "$@"
