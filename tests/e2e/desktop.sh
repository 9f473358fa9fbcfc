#!/usr/bin/env bash
# What a desktop sees of the program's windows: the icon on the main window
# and on a popup (the embedded one, in more than one size), and the window
# class the desktop entry's StartupWMClass names.
# Usage: desktop.sh SETTINGS_EXECUTABLE PHOTOGRAPH_JPEG
source "$(dirname "$0")/lib.sh"

exe=$1
entry="$(dirname "$0")/../../packaging/org.example.TwinportSettings.desktop"

start_xvfb 1280x1024x24
start_wm
start_app "$exe"
wid=$(wait_window "Setup") || exit 1
help=$(wait_window "Instructions for Settings utility") || exit 1

# _NET_WM_ICON holds width, height, pixels for each size in turn.
icon_sizes() {
    xprop -id "$1" -notype 32c _NET_WM_ICON 2>/dev/null | sed -n 's/^[^=]*= *//p' |
        tr -d ' ' | awk -F, '{ i = 1; while (i < NF) { print $i "x" $(i + 1);
                               i += 2 + $i * $(i + 1) } }'
}
for window in "$wid" "$help"; do
    sizes=$(icon_sizes "$window" | tr '\n' ' ')
    [ -n "$sizes" ] || e2e_fail "window $window has no icon"
    for want in 16x16 32x32 48x48; do
        grep -qw "$want" <<<"$sizes" || e2e_fail "window $window: no $want icon in $sizes"
    done
done
e2e_log "icons: $sizes"

class=$(xprop -id "$wid" WM_CLASS | sed -n 's/.*= *"\([^"]*\)", *"\([^"]*\)".*/\2/p')
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ "$class" = "$wm_class" ] ||
    e2e_fail "window class '$class', the desktop entry expects '$wm_class'"
e2e_log "window class $class"
echo "1 passed, 0 failed"
