#!/usr/bin/env bash
# The real program on a 1366 x 768 X screen, smaller than its window: the
# window must fit the screen, and each button, clicked where it shows, must
# do its work (checked through the logs that "Ulož" writes).
# Usage: small_screen_xvfb.sh PATH_TO_PROGRAM
set -u
program=$(readlink -f "${1:?program path}")
for tool in xvfb-run xdotool timeout; do
    command -v "$tool" >/dev/null || { echo "small_screen_xvfb: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
export program
exec timeout 90 xvfb-run -a -s "-screen 0 1366x768x24" bash -c '
    unset QT_QPA_PLATFORM
    fail() { echo "small_screen_xvfb: $*" >&2; kill "$pid" 2>/dev/null; exit 1; }
    "$program" 2>/dev/null & pid=$!
    window=$(timeout 20 xdotool search --sync --name "^Mechanický nelineárny systém\$" | head -n 1)
    [ -n "$window" ] || fail "no window appeared"
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1366 ] && [ $((Y + HEIGHT)) -le 768 ] ||
        fail "window ${WIDTH}x${HEIGHT} at $X,$Y does not fit the 1366x768 screen"
    # Buttons by their place on the client area (113 x 25 at x = 936).
    click() { xdotool mousemove $((X + 990)) $((Y + $1 + 12)) click 1; sleep 0.4; }
    krokuj=360; vykresli=392; uloz=424; pomoc=456
    # The newest saved log has this many lines.
    expect_lines() {
        local log
        for _ in $(seq 30); do
            log=$(ls -t ./*.txt 2>/dev/null | head -n 1)
            [ -n "$log" ] && [ "$(ls ./*.txt | wc -l)" -ge "$2" ] && break
            sleep 0.1
        done
        [ -n "$log" ] || fail "\"Ulož\" wrote no log"
        lines=$(tr -cd "\n" <"$log" | wc -c)
        [ "$lines" -eq "$1" ] || fail "after $3 the log has $lines lines, not $1"
    }
    click $krokuj; click $uloz; expect_lines 11 1 "Krokuj"
    sleep 1
    click $vykresli; click $uloz; expect_lines 510 2 "Vykresli"
    sleep 1
    click $pomoc; click $uloz; expect_lines 6 3 "Pomoc"
    kill "$pid"
    echo "small_screen_xvfb: window ${WIDTH}x${HEIGHT} at $X,$Y fits; Krokuj, Vykresli, Pomoc and Ulož work"
'
