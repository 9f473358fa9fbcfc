#!/usr/bin/env bash
# The support layer in the real program: the header line, the instructions
# that open by themselves, Start beginning the guided tour, the Help menu's
# windows, File > Exit, and the card driver library never being opened.
# Usage: support.sh SETTINGS_EXECUTABLE PHOTOGRAPH_JPEG DRIVER_FIXTURE_DIR
# The folder holds a stand-in NORVELDRV.dll that writes to the file named by
# NORVELDRV_MARKER when it is loaded; it goes first on the library path.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

exe=$1
fixture=${3:-}
[ -e "$fixture/NORVELDRV.dll" ] || e2e_fail "no stand-in driver library in '$fixture'"
# The stand-in must mark its loading, or its silence below would prove nothing.
NORVELDRV_MARKER="$E2E_TMP/probe" LD_PRELOAD="$fixture/NORVELDRV.dll" /bin/true
[ -s "$E2E_TMP/probe" ] || e2e_fail "the stand-in library does not mark its loading"

start_xvfb 1280x1024x24
start_wm
start_app env NORVELDRV_MARKER="$E2E_TMP/driver-loaded" \
    LD_LIBRARY_PATH="$fixture${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
    LD_DEBUG=files LD_DEBUG_OUTPUT="$E2E_TMP/ld" "$exe"
wid=$(wait_window "Setup") || exit 1
wait_maximised "$wid"

# ---- The instructions open by themselves.
help=$(wait_window "Instructions for Settings utility") || exit 1
e2e_log "the instructions opened by themselves"

# ---- The header line: one line of dark text centred at the top of the
# client area, below the menu bar (an exact reading is beyond pixels).
header_shown() {
    screenshot "$E2E_TMP/shot.png" || return 1
    window_geometry "$wid" || return 1
    CLIENT_TOP=$(client_top "$E2E_TMP/shot.png") || return 1
    # The bounding box of everything dark in a 40-pixel band.
    read -r TEXT_W TEXT_H TEXT_X TEXT_Y <<<"$("$IM_CONVERT" "$E2E_TMP/shot.png" \
        -crop "${WIDTH}x40+${X}+${CLIENT_TOP}" +repage -threshold 50% \
        -bordercolor white -border 1 -trim -format '%w %h %X %Y' info:)"
    TEXT_X=$((${TEXT_X#+} - 1))
    TEXT_Y=$((${TEXT_Y#+} - 1))
    local right=$((WIDTH - TEXT_X - TEXT_W))
    ((TEXT_W >= 300 && TEXT_W <= 700 && TEXT_H >= 12 && TEXT_H <= 36)) || return 1
    ((TEXT_Y <= 8)) || return 1
    ((TEXT_X - right <= 6 && right - TEXT_X <= 6))
}
poll 20 header_shown ||
    e2e_fail "no centred header line: ${TEXT_W:-?}x${TEXT_H:-?} at ${TEXT_X:-?},${TEXT_Y:-?}" \
        "in a ${WIDTH:-?}-pixel client area"
dark=$(dark_pixels "$E2E_TMP/shot.png" $((X + TEXT_X)) $((CLIENT_TOP + TEXT_Y)) "$TEXT_W" \
    "$TEXT_H")
((dark >= 500)) || e2e_fail "the header line has only $dark dark pixels"
keep_shot "$E2E_TMP/shot.png" support-start
e2e_log "header line ${TEXT_W}x${TEXT_H}, centred, $dark dark pixels"

# ---- Start (Enter) hides the instructions and opens the first circle's
# popup, pinned.
focus_window "$help"
xdotool key Return
wait_window_gone "Instructions for Settings utility" 10
protocol=$(wait_window "Communication Protocol" 10) || exit 1
e2e_log "Start opened the Communication Protocol popup"

located() {
    screenshot "$E2E_TMP/shot.png" && locate_panel "$wid" "$E2E_TMP/shot.png"
}
poll 20 located || e2e_fail "the photograph was not found on the screen"
window_geometry "$wid"
rest_x=$((X + 40))
rest_y=$((PANEL_Y + 20))
# Over the popup and off it again: a pinned popup stays. Hovering the clock
# circle afterwards proves that the pointer's moves have arrived.
window_geometry "$protocol"
move_pointer $((X + WIDTH / 2)) $((Y + HEIGHT - 60))
move_pointer "$rest_x" "$rest_y"
circle_centre 511 127 32 14
move_pointer "$CIRCLE_X" "$CIRCLE_Y"
wait_window "Clock Rate" 10 >/dev/null
move_pointer "$rest_x" "$rest_y"
wait_window_gone "Clock Rate" 10
window_shown "Communication Protocol" ||
    e2e_fail "the tour's popup closed when the pointer left it"
e2e_log "the tour's popup stays open: pinned"

# ---- Its Settings entry carries the check mark, the others none. The check
# column is the strip left of the entries' captions.
menu=$(open_menu "$wid" s) || e2e_fail "alt+s opened no menu"
check_marks() {
    screenshot "$E2E_TMP/menu.png" || return 1
    window_geometry "$menu" || return 1
    local i band=$((HEIGHT / 4))
    MARKS=
    for i in 0 1 2 3; do
        MARKS+=" $(dark_pixels "$E2E_TMP/menu.png" $((X + 2)) $((Y + i * band)) 24 "$band")"
    done
    MARKS=${MARKS# }
    read -r m0 m1 m2 m3 <<<"$MARKS"
    ((m0 >= 5 && m1 == 0 && m2 == 0 && m3 == 0))
}
poll 10 check_marks || e2e_fail "check-mark pixels per Settings entry: $MARKS"
keep_shot "$E2E_TMP/menu.png" support-settings-menu
e2e_log "only the Communication Protocol entry is checked (dark pixels: $MARKS)"
xdotool key Escape
poll 10 eval '[ -z "$(comm -12 <(echo "$menu") <(app_windows))" ]' ||
    e2e_fail "Escape left the menu open"

# ---- Help > How to use this program, Help > Technical Support.
help_command() { # mnemonic of the entry
    open_menu "$wid" h >/dev/null || e2e_fail "alt+h opened no menu"
    xdotool key "$1"
}
# Done closes the tour's popup first, so that Esc below has a tour to start.
protocol=$(_find_window "Communication Protocol")
window_geometry "$protocol"
xdotool mousemove $((X + WIDTH - 64 + 29)) $((Y + HEIGHT - 44 + 12)) click 1
wait_window_gone "Communication Protocol" 10
move_pointer "$rest_x" "$rest_y"
help_command o
help=$(wait_window "Instructions for Settings utility" 10) || exit 1
e2e_log "Help > How to use this program shows the instructions"
# Esc presses Start as Enter does (it is the window's cancel button too).
focus_window "$help"
xdotool key Escape
wait_window_gone "Instructions for Settings utility" 10
wait_window "Communication Protocol" 10 >/dev/null
e2e_log "Esc on the instructions starts the tour again"
help_command t
tech=$(wait_window "Technical Support" 10) || exit 1
screenshot "$E2E_TMP/tech.png"
keep_shot "$E2E_TMP/tech.png" support-technical "$tech"
e2e_log "Help > Technical Support shows its window"

# ---- File > Exit ends the program, its windows with it.
open_menu "$wid" f >/dev/null || e2e_fail "alt+f opened no menu"
xdotool key e
wait_exit 10
e2e_log "File > Exit ended the program"

# ---- The driver library was never opened, nor even looked for.
[ ! -e "$E2E_TMP/driver-loaded" ] || e2e_fail "the driver library was loaded"
compgen -G "$E2E_TMP/ld.*" >/dev/null || e2e_fail "the loader wrote no trace"
grep -q 'libQt6Core' "$E2E_TMP"/ld.* || e2e_fail "the loader's trace names no library"
if grep -il 'norveldrv' "$E2E_TMP"/ld.* >/dev/null; then
    e2e_fail "the program looked for the driver library:" \
        "$(grep -ih 'norveldrv' "$E2E_TMP"/ld.* | head -n 3)"
fi
e2e_log "the driver library was never opened"
echo "1 passed, 0 failed"
