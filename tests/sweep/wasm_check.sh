#!/usr/bin/env bash
# The sweep engine built with emscripten (WebAssembly SIMD) against the native
# build: sweep_driver's output (the CSV of a few small sweeps and the shortest
# texts of 100,000 doubles) must be the same bytes.
# Usage: tests/sweep/wasm_check.sh [native build directory, default build-sweep]
# The emscripten build goes to build-sweep-web.
set -euo pipefail
cd "$(dirname "$0")/../.."
native=${1:-build-sweep}
bash scripts/deps.sh web

# emscripten's JavaScript tools need acorn from Debian's node modules.
acorn=$(dpkg -L node-acorn | grep '/acorn/package.json$' | sed -n 1p)
export NODE_PATH=$(dirname "$(dirname "$acorn")")

emcmake cmake -S . -B build-sweep-web -DCMAKE_BUILD_TYPE=Release \
  -DOSCILATOR_BUILD_UI=OFF -DOSCILATOR_BUILD_TESTS=OFF -DOSCILATOR_BUILD_BENCH=OFF >/dev/null
cmake --build build-sweep-web -j"$(nproc)" --target sweep_driver
if [[ ! -f $native/CMakeCache.txt ]]; then
  cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=Release \
    -DOSCILATOR_BUILD_UI=OFF -DOSCILATOR_BUILD_TESTS=ON -DOSCILATOR_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$native" -j"$(nproc)" --target sweep_driver

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$native/tests/sweep/sweep_driver" >"$out/native.txt"
# emscripten 3.1.6 would fetch its .wasm through node's fetch, which takes no paths.
node --no-experimental-fetch build-sweep-web/tests/sweep/sweep_driver.js >"$out/wasm.txt"
if cmp "$out/native.txt" "$out/wasm.txt"; then
  echo "wasm_check: the same $(wc -l <"$out/native.txt") lines from both builds"
else
  diff "$out/native.txt" "$out/wasm.txt" | head -20
  exit 1
fi
