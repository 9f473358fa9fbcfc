#!/usr/bin/env bash
# A message box stands above every stay-on-top window of the program and
# has the focus: the program built with a damaged photograph reports it in
# a box, and the instructions window that opens by itself a moment later
# must not hide that box. Enter then answers the box.
# Usage: messagebox.sh SETTINGS_EXECUTABLE PHOTOGRAPH_JPEG [DRIVER_FIXTURE_DIR]
# SETTINGS_DAMAGED_PHOTO names the program built with the damaged photograph.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

exe=${SETTINGS_DAMAGED_PHOTO:-}
[ -x "$exe" ] || e2e_fail "no program built with a damaged photograph ('$exe')"

start_xvfb 1280x1024x24
start_wm
start_app "$exe"
help=$(wait_window "Instructions for Settings utility") || exit 1

# The box: the program's window titled "Setup" that is not the main window
# (the one that spans the screen).
find_box() {
    local id
    BOX=
    for id in $(xdo_search --onlyvisible --name '^Setup$'); do
        window_geometry "$id" || continue
        ((WIDTH < 1000)) && BOX=$id
    done
    [ -n "$BOX" ]
}
poll 20 find_box || e2e_fail "no message box opened"

# Stacking from the window manager's list, bottom to top.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'; }
position_of() { # window id, in decimal or hex
    local i=0 id
    for id in $(stacking); do
        (($(printf '%d' "$id") == $(printf '%d' "$1"))) && { echo "$i"; return; }
        i=$((i + 1))
    done
    echo -1
}
active_window() { xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //'; }
box_in_front() {
    local box help_at
    box=$(position_of "$BOX")
    help_at=$(position_of "$help")
    ((box >= 0 && help_at >= 0 && box > help_at)) &&
        (($(printf '%d' "$(active_window)") == BOX))
}
poll 10 box_in_front ||
    e2e_fail "the box (stacked $(position_of "$BOX"), active $(active_window)) is not above" \
        "the instructions (stacked $(position_of "$help"))"
screenshot "$E2E_TMP/shot.png"
keep_shot "$E2E_TMP/shot.png" messagebox-in-front
e2e_log "the box stands above the instructions and has the focus"

# Enter, typed without aiming at any window, answers the box.
xdotool key Return
poll 10 eval '! window_viewable "$BOX"' || e2e_fail "Enter did not close the box"
# By its id: a search by title walks every window and can come back empty
# while the closing box's windows are being destroyed.
window_viewable "$help" || e2e_fail "the instructions closed too"
e2e_log "Enter answered the box; the instructions are still there"
echo "1 passed, 0 failed"
