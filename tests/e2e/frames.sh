#!/usr/bin/env bash
# Frames, placement and stacking under a window manager, read from the X
# server: the main window's frame fills the work area when un-maximised; the
# instructions are centred over the main window frame for frame; a popup's
# frame stands exactly at its place, which follows the main window, and is
# pulled whole onto the screen; a held popup left through its frame closes;
# popups refuse to stay maximised; openbox minimises a popup together with
# the main window it belongs to, and the program comes back as a whole.
# Usage: frames.sh SETTINGS_EXECUTABLE PHOTOGRAPH_JPEG [DRIVER_FIXTURE_DIR]
# E2E_SHOTS=folder keeps the screenshots of each case.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The designed places (left, top) of the picture panel and the option panels.
board_home=(142 112)
clock_panel=(397 102)
termout_panel=(8 240)
termin_panel=(8 440)
protocol_panel=(488 384)

start_xvfb 1280x1024x24
start_wm
start_app "$1"
wid=$(wait_window "Setup") || exit 1
wait_maximised "$wid"
read -r WA_X WA_Y WA_W WA_H <<<"$(work_area)"
e2e_log "work area ${WA_W}x${WA_H}+${WA_X}+${WA_Y}"

frame_text() { echo "(${FX}, ${FY}) ${FW}x${FH}"; }

# ---- The instructions: centred over the main window, frame for frame.
help=$(wait_window "Instructions for Settings utility") || exit 1
help_centred() {
    frame_geometry "$wid" || return 1
    local mx=$((2 * FX + FW)) my=$((2 * FY + FH))
    frame_geometry "$help" || return 1
    DX=$((2 * FX + FW - mx)) DY=$((2 * FY + FH - my))
    ((DX >= -2 && DX <= 2 && DY >= -2 && DY <= 2))
}
poll 10 help_centred ||
    e2e_fail "instructions frame $(frame_text) is off the main window's centre by" \
        "($((DX / 2)), $((DY / 2)))"
e2e_log "instructions frame $(frame_text), centred"
screenshot "$E2E_TMP/shot.png"
keep_shot "$E2E_TMP/shot.png" frames-instructions
click_close_box "$help"
wait_window_gone "Instructions for Settings utility" 10

# Sets PANEL_X, PANEL_Y for the main window as it stands, and REST_X,
# REST_Y: a resting place for the pointer left of the photograph, clear of
# every circle and popup. The first time the photograph is found on the
# screen, which also gives the menu bar's height; the window may later stand
# partly off the screen, so from then on the panel's centring is worked out
# from the window's geometry.
locate() {
    located() { screenshot "$E2E_TMP/shot.png" && locate_panel "$wid" "$E2E_TMP/shot.png"; }
    if [ -z "${MENU_H:-}" ]; then
        poll 20 located || e2e_fail "the photograph was not found on the screen"
        MENU_H=$((PANEL_Y - Y - (HEIGHT + FRAME_TOP + FRAME_BOTTOM - 447) / 2))
    else
        window_geometry "$wid"
        read -r FRAME_LEFT FRAME_RIGHT FRAME_TOP FRAME_BOTTOM <<<"$(frame_extents "$wid")"
        PANEL_X=$((X + (WIDTH + FRAME_LEFT + FRAME_RIGHT - 600) / 2))
        PANEL_Y=$((Y + MENU_H + (HEIGHT + FRAME_TOP + FRAME_BOTTOM - 447) / 2))
    fi
    REST_X=$((PANEL_X - 60))
    REST_Y=$((PANEL_Y + 20 > 30 ? PANEL_Y + 20 : 30))
    move_pointer "$REST_X" "$REST_Y"
}

# The outer top-left corner a popup is designed to get: where its panel
# stood on the main window's client area, moved as the picture panel moved.
designed_place() { # panel left, panel top
    PLACE_X=$((PANEL_X - board_home[0] + $1))
    PLACE_Y=$((PANEL_Y - board_home[1] + $2))
}

# Hovers a circle (left top width height on the photograph) and waits for
# the popup titled CAPTION; POPUP is its window.
hover_circle() { # caption left top width height
    circle_centre "$2" "$3" "$4" "$5"
    move_pointer "$CIRCLE_X" "$CIRCLE_Y"
    POPUP=$(wait_window "$1" 10) || exit 1
}

frame_at() { frame_geometry "$1" && ((FX == $2 && FY == $3)); }
frame_is() { frame_geometry "$1" && ((FX == $2 && FY == $3 && FW == $4 && FH == $5)); }

# Hovers a circle and checks that its popup's frame stands at (x, y).
check_popup_at() { # caption left top width height x y name
    hover_circle "$1" "$2" "$3" "$4" "$5"
    poll 10 frame_at "$POPUP" "$6" "$7" ||
        e2e_fail "$8: '$1' frame at $(frame_text), expected at ($6, $7)"
    screenshot "$E2E_TMP/shot.png"
    keep_shot "$E2E_TMP/shot.png" "frames-$8"
    e2e_log "$8: '$1' frame $(frame_text)"
    move_pointer "$REST_X" "$REST_Y"
    wait_window_gone "$1" 10
}

# ---- A popup's frame stands at its place, taken through the main window's
# client area (maximised: below the caption and menu bars). A popup is
# placed when it is first made, so each case below opens another one.
locate
designed_place "${termout_panel[@]}"
check_popup_at "Output Termination" 127 133 14 22 "$PLACE_X" "$PLACE_Y" maximised

# ---- Un-maximised, the main window's frame fills the work area.
wmctrl -i -r "$wid" -b remove,maximized_vert,maximized_horz
fills_work_area() {
    frame_geometry "$wid" && [[ "$(wm_state "$wid")" != *MAXIMIZED* ]] &&
        ((FX == WA_X && FY == WA_Y && FW == WA_W && FH == WA_H))
}
poll 10 fills_work_area || e2e_fail "un-maximised main window frame $(frame_text)"
screenshot "$E2E_TMP/shot.png"
keep_shot "$E2E_TMP/shot.png" frames-unmaximised
e2e_log "un-maximised main window frame $(frame_text)"

# Moves and sizes the main window's frame as a user would.
place_main() { # x y width height
    local left right top bottom
    read -r left right top bottom <<<"$(frame_extents "$wid")"
    wmctrl -i -r "$wid" -e "0,$(($1 + left)),$(($2 + top)),$(($3 - left - right)),$(($4 - top - bottom))"
    poll 10 frame_is "$wid" "$@" || e2e_fail "the main window did not move: frame $(frame_text)"
}

# ---- Popups follow the main window: beside their circles wherever it is.
place_main 150 120 1000 760
locate
designed_place "${termin_panel[@]}"
check_popup_at "Input Termination" 144 131 22 14 "$PLACE_X" "$PLACE_Y" moved

# ---- Pulled onto the screen, the whole frame is on it: off the top edge
# the caption bar stays on the screen, off the bottom edge the frame's
# bottom meets the screen's.
place_main 150 -230 1000 760
locate
designed_place "${clock_panel[@]}"
((PLACE_Y < 0)) || e2e_fail "the clock popup's place ($PLACE_Y) is not above the screen"
check_popup_at "Clock Rate" 511 127 32 14 "$PLACE_X" 0 above-screen

place_main 150 500 1000 760
locate
designed_place "${protocol_panel[@]}"
hover_circle "Communication Protocol" 566 170 14 22
ends_at_bottom() { frame_geometry "$POPUP" && ((FX == PLACE_X && FY + FH == WA_H)); }
poll 10 ends_at_bottom ||
    e2e_fail "below-screen: frame $(frame_text), expected at x $PLACE_X ending at $WA_H"
((PLACE_Y + FH > WA_H)) || e2e_fail "the protocol popup's place ($PLACE_Y) fits the screen"
screenshot "$E2E_TMP/shot.png"
keep_shot "$E2E_TMP/shot.png" frames-below-screen
e2e_log "below-screen: 'Communication Protocol' frame $(frame_text)"
move_pointer "$REST_X" "$REST_Y"
wait_window_gone "Communication Protocol" 10

# ---- A held popup left through its frame closes: over the caption bar or
# the bottom edge, then away.
wmctrl -i -r "$wid" -b add,maximized_vert,maximized_horz
wait_maximised "$wid"
locate
designed_place "${clock_panel[@]}"
for edge in caption bottom; do
    hover_circle "Clock Rate" 511 127 32 14
    # Placed with the frame expected, then again with the real one.
    poll 10 frame_at "$POPUP" "$PLACE_X" "$PLACE_Y" ||
        e2e_fail "held: frame $(frame_text), expected at ($PLACE_X, $PLACE_Y)"
    read -r left right top bottom <<<"$(frame_extents "$POPUP")"
    # Into the client area: held.
    move_pointer $((FX + FW / 2)) $((FY + top + 30))
    window_shown "Clock Rate" || e2e_fail "moving into the popup closed it"
    if [ "$edge" = caption ]; then
        move_pointer $((FX + 20)) $((FY + top / 2))
    else
        move_pointer $((FX + FW / 2)) $((FY + FH - (bottom + 1) / 2))
    fi
    window_shown "Clock Rate" || e2e_fail "moving onto the $edge frame closed the popup"
    move_pointer "$REST_X" "$REST_Y"
    poll 10 window_hidden "Clock Rate" ||
        e2e_fail "the held popup left over its $edge frame stayed open"
    e2e_log "the held popup left over its $edge frame closed"
done

# ---- A popup never stays maximised. Minimising it minimises the program:
# openbox iconifies a window together with the window it is transient for,
# exactly as when the main window is minimised, so the program cannot tell
# the two apart and keeps the group together; activating the main window
# brings both back. The requests go as the frame's buttons send them;
# xprop -spy records what the window manager did with them.
circle_centre 511 127 32 14
move_pointer "$CIRCLE_X" "$CIRCLE_Y"
popup=$(wait_window "Clock Rate" 10) || exit 1
xdotool click 1 # pinned: it stays open whatever the pointer does
move_pointer "$REST_X" "$REST_Y"
window_viewable "$popup" || e2e_fail "the pinned popup closed"
# Its place once the real frame is known: the one it must come back to.
poll 10 frame_at "$popup" "$PLACE_X" "$PLACE_Y" ||
    e2e_fail "pinned: frame $(frame_text), expected at ($PLACE_X, $PLACE_Y)"
normal="$FX $FY $FW $FH"
spy_state() { # window log
    xprop -spy -id "$1" _NET_WM_STATE >"$2" 2>/dev/null &
    E2E_PIDS+=($!)
    SPY_PID=$!
    poll 5 test -s "$2" || e2e_fail "xprop -spy wrote nothing"
}
back_to_normal() {
    window_viewable "$popup" && [[ "$(wm_state "$popup")" != *MAXIMIZED* ]] &&
        [[ "$(wm_state "$popup")" != *HIDDEN* ]] && frame_geometry "$popup" &&
        [ "$FX $FY $FW $FH" = "$normal" ]
}

# xprop reads the state when told of a change: when the program has undone
# the change by then, it prints the state undone, yet the line itself shows
# that the window manager made the change.
state_changed() { # log lines-before word
    grep -q "$3" "$1" || (($(wc -l <"$1") > $2))
}
spy_state "$popup" "$E2E_TMP/max.log"
max_before=$(wc -l <"$E2E_TMP/max.log")
wmctrl -i -r "$popup" -b add,maximized_vert,maximized_horz
poll 10 state_changed "$E2E_TMP/max.log" "$max_before" MAXIMIZED ||
    e2e_fail "the window manager did not maximise the popup: $(cat "$E2E_TMP/max.log")"
poll 10 back_to_normal || e2e_fail "the popup stayed maximised: $(wm_state "$popup"), $(frame_text)"
kill "$SPY_PID"
e2e_log "maximised by the window manager, the popup came back to $(frame_text)"

spy_state "$popup" "$E2E_TMP/min.log"
spy_state "$wid" "$E2E_TMP/main.log"
min_before=$(wc -l <"$E2E_TMP/min.log")
xdotool windowminimize "$popup"
poll 10 state_changed "$E2E_TMP/min.log" "$min_before" HIDDEN ||
    e2e_fail "the window manager did not minimise the popup: $(cat "$E2E_TMP/min.log")"
main_hidden() {
    ! window_viewable "$wid" && [[ "$(wm_state "$wid")" == *HIDDEN* ]]
}
poll 10 main_hidden || e2e_fail "the main window stayed shown: $(wm_state "$wid")"
window_viewable "$popup" && e2e_fail "the popup came back alone: $(wm_state "$popup")"
wmctrl -i -a "$wid"
main_shown() {
    window_viewable "$wid" && [[ "$(wm_state "$wid")" != *HIDDEN* ]] &&
        [[ "$(wm_state "$wid")" == *MAXIMIZED_VERT* ]]
}
poll 10 main_shown || e2e_fail "the main window did not come back: $(wm_state "$wid")"
poll 10 back_to_normal || e2e_fail "the popup did not come back with it: $(wm_state "$popup")"
screenshot "$E2E_TMP/shot.png"
keep_shot "$E2E_TMP/shot.png" frames-after-minimise
e2e_log "minimised with the program, both came back ($(wm_state "$wid"))"
echo "1 passed, 0 failed"
