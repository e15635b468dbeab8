#!/usr/bin/env bash
# Set up, build and run the whole test suite: the Release build, the same suite
# under AddressSanitizer + UndefinedBehaviorSanitizer, and a bounded fuzzing run.
# The two suites come first, so that a plain failure shows before the fuzzers run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
jobs=$(nproc)
# The tests run side by side: each has its own temporary folder and offscreen
# screen; the two that start an X server take turns (RESOURCE_LOCK). Under the
# sanitizers a test that fails is run once more: the leak checker's stop of a
# process at its exit once failed with another test beside it, and passed
# alone; a sanitizer's finding fails both times.
# Each stage says when it starts, so a slow one shows in the log.
stage() { echo "== $1 (${SECONDS} s into the test command)"; }

stage "Release build and tests"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DOSCILATOR_BUILD_TESTS=ON -DOSCILATOR_BUILD_BENCH=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

stage "Sanitizer build and tests"
# -O1 with line tables only: what the sanitizers need for their reports, in
# about 60 % of the build time of -O2 -g. The parts without Qt (the runs, the
# sweep, the files, the front ends' rules, the picture, the command line) and
# their tests: the window and its tests built a second time took a third of
# the test command's time, which is to stay within twenty minutes.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=-O1 -g1 -DNDEBUG" -DOSCILATOR_SANITIZE=ON \
  -DOSCILATOR_BUILD_UI=OFF -DOSCILATOR_BUILD_BENCH=OFF
cmake --build build-asan -j"$jobs"
# Any sanitizer report fails its test (tests/lsan.supp names leaks of system
# libraries under Qt, for a sanitizer build with the window).
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" --repeat until-pass:2

stage "Browser edition"
# The core in WebAssembly against the native core, and the browser page in
# headless Chromium (installs emscripten, chromium and the node packages it needs),
# the native side from the Release build above.
OSCILATOR_NATIVE_BUILD=build bash scripts/web_test.sh

stage "Fuzzing"
# Half a minute per target, both at once; a finding fails the run.
bash scripts/fuzz.sh 30
stage "Done"

