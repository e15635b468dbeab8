#!/usr/bin/env bash
# Renders the window and launcher icons from oscilator.svg at every size the
# program and the hicolor theme use; the PNGs are committed so that building
# needs no SVG renderer. Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" oscilator.svg -o "icons/$size.png"
done
