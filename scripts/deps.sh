#!/usr/bin/env bash
# Installs what is missing for one purpose; each purpose includes the one before.
# Usage: scripts/deps.sh run|package|test
#   run      build the program and run it
#   package  also build the Debian package
#   test     also build and run the tests, benchmarks, fuzzers and checks
set -euo pipefail
profile=${1:?usage: deps.sh run|package|test}

run=(
  cmake g++ make pkg-config
  qt6-base-dev libqcustomplot-dev libqcustomplot2.1-qt6
  fonts-liberation qt6-translations-l10n qt6-wayland
)
package=(dpkg-dev file)
test=(
  libgtest-dev libbenchmark-dev libboost-dev
  xvfb xauth xdotool x11-utils python3 locales
  appstream desktop-file-utils lintian
  clang-14 libclang-rt-14-dev
)

case $profile in
  run) packages=("${run[@]}") ;;
  package) packages=("${run[@]}" "${package[@]}") ;;
  test) packages=("${run[@]}" "${package[@]}" "${test[@]}") ;;
  *) echo "deps.sh: unknown purpose '$profile' (run, package or test)" >&2; exit 2 ;;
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
