#!/usr/bin/env bash
# Unpacks the .deb that cpack left in the build directory into a scratch root
# and checks that the files are where the desktop entry, the metainfo and
# Debian's rules say (both programs and their manual pages), and that it
# names its runtime dependencies.
set -euo pipefail
build=$1
id=io.github.oscilator.Oscilator
deb=$(ls -t "$build"/oscilator_*.deb | head -n 1)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"

desktop=$root/usr/share/applications/$id.desktop
icons=("$root/usr/share/icons/hicolor/scalable/apps/$id.svg")
for size in 16 24 32 48 64 128 256; do
  icons+=("$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png")
done
for f in "$desktop" "$root/usr/share/metainfo/$id.metainfo.xml" "${icons[@]}" \
         "$root/usr/share/man/man1/oscilator.1.gz" "$root/usr/share/man/man1/oscilator-batch.1.gz" \
         "$root/usr/share/doc/oscilator/copyright" "$root/usr/share/doc/oscilator/changelog.gz"; do
  [ -f "$f" ] || { echo "missing: ${f#$root}"; exit 1; }
done
exec_name=$(sed -n 's/^Exec=//p' "$desktop" | cut -d' ' -f1)
[ -x "$root/usr/bin/$exec_name" ] || { echo "Exec=$exec_name is not in /usr/bin"; exit 1; }
[ -x "$root/usr/bin/oscilator-batch" ] || { echo "oscilator-batch is not in /usr/bin"; exit 1; }
# The command-line program runs without Qt.
if objdump -p "$root/usr/bin/oscilator-batch" | grep -q 'NEEDED.*Qt'; then
  echo "oscilator-batch links Qt"; exit 1
fi
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ "$icon" = "$id" ] || { echo "Icon=$icon does not name the installed icon"; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6widgets6 libqcustomplot2.1-qt6 libgif7 fonts-liberation qt6-qpa-plugins; do
  grep -q "$dep" <<<"$depends" || { echo "Depends lacks $dep: $depends"; exit 1; }
done
recommends=$(dpkg-deb -f "$deb" Recommends)
for rec in qt6-wayland qt6-translations-l10n; do
  grep -q "$rec" <<<"$recommends" || { echo "Recommends lacks $rec: $recommends"; exit 1; }
done
echo "ok: $(basename "$deb")"
