#!/usr/bin/env bash
# Starts the real program in a virtual X server, finds its window by caption,
# checks that the desktop can match it to its launcher (WM_CLASS as the
# desktop entry's StartupWMClass) and that it carries its icon at every size,
# closes it the way a window manager would, and expects the program to end.
# Usage: smoke_xvfb.sh PATH_TO_PROGRAM PATH_TO_DESKTOP_ENTRY
set -u
program=${1:?program path}
desktop_entry=${2:?desktop entry path}
caption='Mechanický nelineárny systém'
icon_sizes='16 24 32 48 64 128 256'

for tool in xvfb-run xdotool xprop timeout python3; do
    command -v "$tool" >/dev/null || { echo "smoke_xvfb: $tool is not installed" >&2; exit 1; }
done
[ -x "$program" ] || { echo "smoke_xvfb: no program at $program" >&2; exit 1; }
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
[ -n "$wm_class" ] || { echo "smoke_xvfb: $desktop_entry has no StartupWMClass" >&2; exit 1; }

close_window=$(dirname "$0")/close_x11_window.py
export program caption wm_class icon_sizes close_window
exec timeout 60 xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
    unset QT_QPA_PLATFORM
    "$program" & pid=$!
    # The window appears once the message loop runs; give it up to 20 s.
    window=$(timeout 20 xdotool search --sync --name "^${caption}\$" | head -n 1)
    if [ -z "$window" ]; then
        echo "smoke_xvfb: no window captioned \"$caption\" appeared" >&2
        kill "$pid" 2>/dev/null; exit 1
    fi
    name=$(xdotool getwindowname "$window")
    [ "$name" = "$caption" ] || { echo "smoke_xvfb: caption is \"$name\"" >&2; kill "$pid"; exit 1; }
    class=$(xprop -id "$window" -notype WM_CLASS | cut -d\" -f4)
    if [ "$class" != "$wm_class" ]; then
        echo "smoke_xvfb: WM_CLASS is \"$class\", the desktop entry says StartupWMClass=$wm_class" >&2
        kill "$pid"; exit 1
    fi
    sizes=$(xprop -len 1000000 -id "$window" _NET_WM_ICON | sed -n "s/.*Icon (\([0-9]*\) x \1).*/\1/p" |
            sort -n | paste -sd " ")
    if [ "$sizes" != "$icon_sizes" ]; then
        echo "smoke_xvfb: window icon sizes are \"$sizes\", not \"$icon_sizes\"" >&2
        kill "$pid"; exit 1
    fi
    # No window manager runs here: send WM_DELETE_WINDOW as one would when
    # the user clicks the close box (this xdotool has no windowclose).
    python3 "$close_window" "$window" || { echo "smoke_xvfb: could not send WM_DELETE_WINDOW" >&2; kill "$pid"; exit 1; }
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "smoke_xvfb: program still running 10 s after its window was closed" >&2
        kill "$pid"; exit 1
    fi
    wait "$pid"; status=$?
    [ "$status" -eq 0 ] || { echo "smoke_xvfb: program exited with status $status" >&2; exit 1; }
    echo "smoke_xvfb: window \"$caption\" (WM_CLASS $class, icon $sizes px) found and closed; program ended with 0"
'
