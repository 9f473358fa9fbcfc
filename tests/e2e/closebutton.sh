#!/usr/bin/env bash
# The window's own close button ends the program, as File > Exit does.
# Usage: closebutton.sh SETTINGS_EXECUTABLE PHOTOGRAPH_JPEG
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x1024x24
start_wm
start_app "$1"
wid=$(wait_window "Setup") || exit 1

# The close button is the rightmost one on openbox's title bar, half-way
# down the top frame edge.
wait_maximised "$wid"
((FRAME_TOP > 0)) || e2e_fail "the window got no title bar"
close_x=$((X + WIDTH + FRAME_RIGHT - 8))
close_y=$((Y - FRAME_TOP / 2))
e2e_log "clicking ($close_x, $close_y)"
xdotool mousemove "$close_x" "$close_y" click 1
wait_exit 10
e2e_log "the close button ended the program"
echo "1 passed, 0 failed"
