#!/usr/bin/env bash
# The program with a QCustomPlot other than Debian's CMake package:
#  1. with the package switched off, as on a system that ships only the header
#     and the library: the plain ones are found;
#  2. QCustomPlot compiled from its sources (Debian's source package, fetched
#     with a private apt state so the system's lists stay as they are): the
#     charts' library, which is what draws through QCustomPlot, and its tests
#     are built against it and pass.
# Usage: qcustomplot_fallback.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
source_dir=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"

configure() {  # build dir, then extra cmake arguments
  local build=$1
  shift
  cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_DISABLE_FIND_PACKAGE_QCustomPlotQt6=ON \
    -DOSCILATOR_BUILD_BENCH=OFF "$@" >"$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
  grep -- '-- QCustomPlot: ' "$build.configure.log" || { cat "$build.configure.log"; echo "no QCustomPlot was chosen"; exit 1; }
}

echo "== without the CMake package"
configure "$scratch/plain" -DOSCILATOR_BUILD_TESTS=OFF
grep -q -- '-- QCustomPlot: .*/qcustomplot.h' "$scratch/plain.configure.log" ||
  { echo "the plain header and library were not chosen"; exit 1; }

echo "== compiled from its sources"
apt_state=$scratch/apt
mkdir -p "$apt_state/lists/partial" "$apt_state/cache/archives/partial"
printf 'deb-src http://deb.debian.org/debian bookworm main\n' >"$apt_state/sources.list"
apt_options=(-o Dir::Etc::SourceList="$apt_state/sources.list" -o Dir::Etc::SourceParts=/nonexistent
             -o Dir::State::Lists="$apt_state/lists" -o Dir::Cache="$apt_state/cache" -o APT::Sandbox::User=root)
apt-get "${apt_options[@]}" -qq update
(cd "$scratch" && apt-get "${apt_options[@]}" -qq source qcustomplot >"$scratch/source.log" 2>&1) ||
  { cat "$scratch/source.log"; exit 1; }
qcp=$(dirname "$(find "$scratch" -maxdepth 2 -name qcustomplot.cpp | head -n 1)")
[ -f "$qcp/qcustomplot.h" ] || { echo "no QCustomPlot sources in $scratch"; exit 1; }
# Unoptimized (-O0, no debug info): what is checked is that it builds and draws
# the same, and an optimized build of it all took most of this test's time.
configure "$scratch/source" -DOSCILATOR_BUILD_TESTS=ON -DOSCILATOR_QCUSTOMPLOT_SOURCE_DIR="$qcp" \
  -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O0
grep -q -- "-- QCustomPlot: compiled from $qcp" "$scratch/source.configure.log" ||
  { echo "the sources were not compiled in"; exit 1; }
# The tests of what draws through QCustomPlot: the charts, their pictures
# and bitmaps. (The whole window and its menu's tests as well took five
# minutes of the test command's twenty.)
cmake --build "$scratch/source" --target chart_tests -j"$(nproc)"
QT_QPA_PLATFORM="offscreen:configfile=$source_dir/tests/offscreen_1920x1080.json" \
  "$scratch/source/tests/chart_tests" --gtest_brief=1
echo "built and tested against $qcp"
