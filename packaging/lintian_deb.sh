#!/usr/bin/env bash
# Runs lintian on the .deb that cpack left in the build directory: any error
# or warning fails the check; its full report is printed either way.
set -euo pipefail
build=$1
command -v lintian >/dev/null || { echo "lintian is not installed" >&2; exit 1; }
deb=$(ls -t "$build"/oscilator_*.deb | head -n 1)
echo "lintian $(basename "$deb"):"
lintian --display-info --fail-on error,warning "$deb"
echo "lintian: no error, no warning"
