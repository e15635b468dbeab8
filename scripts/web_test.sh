#!/usr/bin/env bash
# Browser edition tests: the core's WebAssembly output against the native one,
# and the page in headless Chromium (Debian's) driven by playwright-core.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh webtest

bash scripts/web_build.sh

# The native side of the comparisons: the same driver, built with GCC, and
# the native sweep the analysis panel's is compared with. In a Release build
# with the tests that OSCILATOR_NATIVE_BUILD names (the test command's), else
# in a build of their own.
native=${OSCILATOR_NATIVE_BUILD:-build-web-native}
if [ -z "${OSCILATOR_NATIVE_BUILD:-}" ]; then
  cmake -S . -B build-web-native -DCMAKE_BUILD_TYPE=Release \
    -DOSCILATOR_BUILD_UI=OFF -DOSCILATOR_BUILD_TESTS=ON -DOSCILATOR_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$native" -j"$(nproc)" --target core_driver sweep_csv_driver

# playwright-core brings no browser and downloads none; the tests use /usr/bin/chromium.
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
node --test --test-concurrency=1 tests/web/
