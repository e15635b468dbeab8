#!/usr/bin/env bash
# Installs what is missing for one purpose.
# Usage: scripts/deps.sh run|package|web|webtest|test|bench
#   run      build the desktop program and run it
#   package  as run, and build the Debian package
#   web      build the browser edition and serve it
#   webtest  as web, and test it against the native core in headless Chromium
#   test     all of the above: build and run all tests, fuzzers and checks, build the benchmarks
#   bench    as test, and the Python peers the benchmarks run against
set -euo pipefail
profile=${1:?usage: deps.sh run|package|web|webtest|test|bench}

run=(
  cmake g++ make pkg-config
  qt6-base-dev libqcustomplot-dev libqcustomplot2.1-qt6 libgif-dev
  fonts-liberation qt6-translations-l10n qt6-wayland
  libcli11-dev
)
package=(dpkg-dev file)
web=(emscripten node-acorn cmake make python3)
webtest=(chromium g++ libgtest-dev)
# node's own npm comes with the machine's node; Debian's only where there is none
# (the page's build installs its GIF encoder through npm).
command -v npm >/dev/null || web+=(npm)
test=(
  libgtest-dev libbenchmark-dev libboost-dev
  xvfb xauth xdotool x11-utils python3 locales
  appstream desktop-file-utils lintian
  clang-14 libclang-rt-14-dev
)
# No test needs them: the peers of the benchmarks, and pandas of the README's example.
bench=(python3-numpy python3-numba python3-matplotlib python3-pil python3-pandas)

case $profile in
  run) packages=("${run[@]}") ;;
  package) packages=("${run[@]}" "${package[@]}") ;;
  web) packages=("${web[@]}") ;;
  webtest) packages=("${web[@]}" "${webtest[@]}") ;;
  test) packages=("${run[@]}" "${package[@]}" "${web[@]}" "${webtest[@]}" "${test[@]}") ;;
  bench) packages=("${run[@]}" "${package[@]}" "${web[@]}" "${webtest[@]}" "${test[@]}" "${bench[@]}") ;;
  *) echo "deps.sh: unknown purpose '$profile' (run, package, web, webtest, test or bench)" >&2; exit 2 ;;
esac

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
