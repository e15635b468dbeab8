#!/usr/bin/env bash
# Installs what the browser edition needs, if anything is missing (npm's
# packages too), and builds it with emscripten into build-web (or
# $OSCILATOR_WEB_BUILD): the page in build-web/page, the core driver of the
# browser tests in build-web/tests/web.
# Usage: scripts/web_build.sh [cmake --build arguments, e.g. --target oscilator_web]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh web

# emscripten's JavaScript tools need acorn from Debian's node modules, whichever
# node runs them.
acorn=$(dpkg -L node-acorn | grep '/acorn/package.json$' | sed -n 1p)  # reads it all: no SIGPIPE under pipefail
export NODE_PATH=$(dirname "$(dirname "$acorn")")

# The page serves npm's gifenc (package-lock.json) as a file of its folder;
# npm ci installs it where it is missing or not the locked version.
locked=$(node -p "require('./package-lock.json').packages['node_modules/gifenc'].version")
installed=$(node -p "try { require('./node_modules/gifenc/package.json').version } catch { '' }")
if [ "$locked" != "$installed" ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi

build=${OSCILATOR_WEB_BUILD:-build-web}
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DOSCILATOR_BUILD_UI=OFF -DOSCILATOR_BUILD_TESTS=OFF -DOSCILATOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" "$@"
