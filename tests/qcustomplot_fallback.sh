#!/usr/bin/env bash
# Configures the project in a scratch build directory with QCustomPlot's CMake
# package switched off, as on a system that ships only the header and the
# library, and builds the program through the fallback.
# Usage: qcustomplot_fallback.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
source_dir=$1
scratch=$2
rm -rf "$scratch"
cmake -S "$source_dir" -B "$scratch" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_DISABLE_FIND_PACKAGE_QCustomPlotQt6=ON \
  -DOSCILATOR_BUILD_TESTS=OFF -DOSCILATOR_BUILD_BENCH=OFF >"$scratch.configure.log" 2>&1 ||
  { cat "$scratch.configure.log"; exit 1; }
found=$(grep -- '-- QCustomPlot: ' "$scratch.configure.log") ||
  { cat "$scratch.configure.log"; echo "no QCustomPlot was chosen"; exit 1; }
echo "$found"
if grep -q 'CMake package' <<<"$found"; then
  echo "the CMake package was used although it was switched off"; exit 1
fi
cmake --build "$scratch" --target oscilator -j2
[ -x "$scratch/app/oscilator" ] || { echo "no program at $scratch/app/oscilator"; exit 1; }
echo "built $scratch/app/oscilator"
