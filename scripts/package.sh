#!/usr/bin/env bash
# Set up, build in Release and make the Debian package in build-deb/, a build
# directory of its own so that the test build in build/ keeps its settings.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh package
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DOSCILATOR_BUILD_TESTS=OFF -DOSCILATOR_BUILD_BENCH=OFF
cmake --build build-deb -j"$(nproc)"
(cd build-deb && cpack -G DEB)
