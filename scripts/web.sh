#!/usr/bin/env bash
# Set up, build the browser edition and serve it on this machine.
set -euo pipefail
cd "$(dirname "$0")/.."
# The page's folder: its files, the three WebAssembly modules and the service worker.
bash scripts/web_build.sh --target oscilator_page
echo "The page is at http://127.0.0.1:8000/ (Ctrl+C stops the server)"
exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build-web/page
