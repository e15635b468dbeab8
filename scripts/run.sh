#!/usr/bin/env bash
# Set up, build in Release and start the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh run
# A new build directory builds the program alone, since the test tools are not
# installed for this purpose; one that scripts/test.sh set up keeps its tests.
if [ -f build/CMakeCache.txt ]; then
  cmake -S . -B build
else
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DOSCILATOR_BUILD_TESTS=OFF -DOSCILATOR_BUILD_BENCH=OFF
fi
cmake --build build -j"$(nproc)" --target oscilator
exec ./build/app/oscilator
