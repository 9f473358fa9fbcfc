#!/usr/bin/env bash
# What a desktop sees of the program's windows: the icon on the main window
# and on a popup (the embedded one, in more than one size), and the window
# class the desktop entry's StartupWMClass names, however the program is
# started.
# Usage: desktop.sh SETTINGS_EXECUTABLE PHOTOGRAPH_JPEG
source "$(dirname "$0")/lib.sh"

exe=$1
# A user's own instance name would win over the program's.
unset RESOURCE_NAME
packaging="$(dirname "$0")/../../packaging"
entry="$packaging/org.example.TwinportSettings.desktop"
metainfo="$packaging/org.example.TwinportSettings.metainfo.xml"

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

# The entry starts the command the AppStream data names, and expects
# windows of that name.
# The command is the first word of Exec; "%f" passes a file the desktop opens.
command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ "$wm_class" = "$command" ] || e2e_fail "StartupWMClass '$wm_class', Exec '$command'"
grep -q "<binary>$command</binary>" "$metainfo" || e2e_fail "the metainfo's binary is not $command"

# WM_CLASS holds the instance, then the class; desktops match either against
# StartupWMClass, so both carry its name.
check_window_class() {
    local wid=$1 how=$2 instance class
    read -r instance class <<<"$(xprop -id "$wid" WM_CLASS |
        sed -n 's/.*= *"\([^"]*\)", *"\([^"]*\)".*/\1 \2/p')"
    [ "$instance" = "$wm_class" ] ||
        e2e_fail "$how: window instance '$instance', the desktop entry expects '$wm_class'"
    [ "$class" = "$wm_class" ] ||
        e2e_fail "$how: window class '$class', the desktop entry expects '$wm_class'"
    e2e_log "$how: WM_CLASS $instance, $class"
}
check_window_class "$wid" "from the build folder"

# The other ways to start it: a copy under the installed name found on PATH,
# a link under another name, and the build folder's program told its display
# with Qt's -display option rather than DISPLAY.
mkdir -p "$E2E_TMP/bin" "$E2E_TMP/links"
cp "$exe" "$E2E_TMP/bin/$command"
ln -s "$(readlink -f "$exe")" "$E2E_TMP/links/jumper-guide"
starts=(
    "on PATH as $command|env PATH=$E2E_TMP/bin:$PATH $command"
    "by a link|$E2E_TMP/links/jumper-guide"
    "with -display|env -u DISPLAY $exe -display $DISPLAY"
)
for start in "${starts[@]}"; do
    how=${start%%|*}
    read -ra argv <<<"${start#*|}"
    kill "$APP_PID" && wait "$APP_PID" 2>/dev/null
    wait_window_gone "Setup"
    start_app "${argv[@]}"
    wid=$(wait_window "Setup") || exit 1
    check_window_class "$wid" "$how"
done
echo "window class checks passed"
