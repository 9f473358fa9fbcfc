#!/usr/bin/env bash
# The jumper guide driven as a user drives it, with the real pointer and
# keyboard: the instructions that open by themselves, every circle's popup,
# the Settings menu, pinning, the Next button's walk, and the jumper
# drawings following the user's choices.
# Usage: guide.sh SETTINGS_EXECUTABLE PHOTOGRAPH_JPEG [DRIVER_FIXTURE_DIR]
# E2E_SHOTS=folder keeps the screenshots of the popups and the menu.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The circles on the photograph: name, left, top, width, height, caption of
# the popup they open. Linked circles share one popup.
circles=(
    "ProtocolHighlight3 134 200 23 14 Communication Protocol"
    "ProtocolHighlight1 566 170 14 22 Communication Protocol"
    "TermoutHighlight1 123 229 14 22 Output Termination"
    "TerminHighlight1 144 227 22 14 Input Termination"
    "ClockHighlight 511 127 32 14 Clock Rate"
    "TermoutHighlight0 127 133 14 22 Output Termination"
    "TerminHighlight0 144 131 22 14 Input Termination"
    "ProtocolHighlight0 579 170 14 22 Communication Protocol"
    "ProtocolHighlight2 131 299 23 14 Communication Protocol"
)
# The Settings menu's entries, in menu order, by the popups they open.
entries=("Communication Protocol" "Output Termination" "Input Termination" "Clock Rate")
popups_shown() {
    local caption shown=
    for caption in "${entries[@]}"; do
        window_shown "$caption" && shown+="[$caption]"
    done
    echo "$shown"
}

start_xvfb 1280x1024x24
start_wm
start_app "$1"
wid=$(wait_window "Setup") || exit 1
wait_maximised "$wid"

# ---- The instructions open by themselves; the close box only hides them.
help=$(wait_window "Instructions for Settings utility") || exit 1
e2e_log "the instructions opened by themselves"
click_close_box "$help"
wait_window_gone "Instructions for Settings utility" 10
[ -z "$(popups_shown)" ] || e2e_fail "closing the instructions opened $(popups_shown)"
(($(window_count_named "Communication Protocol") == 0)) ||
    e2e_fail "closing the instructions started the tour"

located() {
    screenshot "$E2E_TMP/shot.png" && locate_panel "$wid" "$E2E_TMP/shot.png"
}
poll 20 located || e2e_fail "the photograph was not found on the screen"
window_geometry "$wid"
# A resting place for the pointer: the white client area left of the
# photograph, away from every circle and every popup.
rest_x=$((X + 40))
rest_y=$((PANEL_Y + 20))
e2e_log "photograph at ($PANEL_X, $PANEL_Y); pointer rests at ($rest_x, $rest_y)"

# ---- Hovering each circle opens its option's popup; leaving closes it.
declare -A seen
for circle in "${circles[@]}"; do
    read -r name left top width height caption <<<"$circle"
    move_pointer "$rest_x" "$rest_y"
    circle_centre "$left" "$top" "$width" "$height"
    move_pointer "$CIRCLE_X" "$CIRCLE_Y"
    poll 10 window_shown "$caption" ||
        e2e_fail "hovering $name at ($CIRCLE_X, $CIRCLE_Y) opened no '$caption' popup"
    [ "$(popups_shown)" = "[$caption]" ] ||
        e2e_fail "hovering $name shows $(popups_shown)"
    count=$(window_count_named "$caption")
    ((count == 1)) || e2e_fail "$count windows titled '$caption' after hovering $name"
    if [ -z "${seen[$caption]:-}" ]; then
        seen[$caption]=1
        screenshot "$E2E_TMP/popup.png"
        keep_shot "$E2E_TMP/popup.png" "hover-${caption// /-}" "$(_find_window "$caption")"
    fi
    move_pointer "$rest_x" "$rest_y"
    wait_window_gone "$caption" 10
    e2e_log "$name opens '$caption' and closes when left"
done

# ---- The Settings menu lists the four options in order; choosing an entry
# opens its popup pinned, choosing it again (now checked) closes it.
open_settings_menu() {
    MENU=$(open_menu "$wid" s) || e2e_fail "alt+s opened no menu"
}
choose_entry() {
    local k
    open_settings_menu
    for ((k = 0; k < $1; k++)); do xdotool key Down; done
    xdotool key Return
}
open_settings_menu
screenshot "$E2E_TMP/menu.png"
keep_shot "$E2E_TMP/menu.png" settings-menu
window_geometry "$MENU"
((HEIGHT >= 4 * 16 && HEIGHT < 5 * 30)) || e2e_fail "the Settings menu is ${HEIGHT} high"
xdotool key Escape
poll 10 eval '[ -z "$(comm -12 <(echo "$MENU") <(app_windows))" ]' ||
    e2e_fail "Escape left the menu open"
for i in "${!entries[@]}"; do
    caption=${entries[i]}
    choose_entry "$i"
    poll 10 window_shown "$caption" ||
        e2e_fail "entry $i of the Settings menu opened no '$caption'"
    [ "$(popups_shown)" = "[$caption]" ] || e2e_fail "entry $i shows $(popups_shown)"
    # Pinned: the pointer crossing the popup and leaving it changes nothing.
    popup=$(_find_window "$caption")
    window_geometry "$popup"
    move_pointer $((X + WIDTH / 2)) $((Y + HEIGHT - 8))
    move_pointer "$rest_x" "$rest_y"
    choose_entry "$i"
    wait_window_gone "$caption" 10
    e2e_log "entry $i: '$caption' opens pinned and closes again"
done
# Four entries and no more: four steps down from the first wrap around to it.
choose_entry 4
poll 10 window_shown "${entries[0]}" || e2e_fail "the Settings menu has more than four entries"
[ "$(popups_shown)" = "[${entries[0]}]" ] || e2e_fail "four steps down open $(popups_shown)"
choose_entry 0
wait_window_gone "${entries[0]}" 10

# ---- A clicked circle pins its popup: leaving it does not close it. The
# next popup opening proves the pointer's moves have all arrived.
read -r name left top width height caption <<<"${circles[4]}"
circle_centre "$left" "$top" "$width" "$height"
move_pointer "$CIRCLE_X" "$CIRCLE_Y"
wait_window "$caption" 10 >/dev/null
xdotool click 1
move_pointer "$rest_x" "$rest_y"
read -r name left top width height other <<<"${circles[2]}"
circle_centre "$left" "$top" "$width" "$height"
move_pointer "$CIRCLE_X" "$CIRCLE_Y"
wait_window "$other" 10 >/dev/null
move_pointer "$rest_x" "$rest_y"
wait_window_gone "$other" 10
window_shown "$caption" || e2e_fail "the pinned '$caption' popup closed when the pointer left"
e2e_log "a clicked circle keeps its popup open"

# ---- Next walks the options in menu order, wrapping around; each step
# closes the old popup and opens the new one pinned.
press_button() { # window, left, top of a 58 x 25 button in its client area
    window_geometry "$1"
    xdotool mousemove $((X + $2 + 29)) $((Y + $3 + 12)) click 1
}
current="Clock Rate"
for next in "Communication Protocol" "Output Termination" "Input Termination" \
    "Clock Rate" "Communication Protocol"; do
    popup=$(_find_window "$current")
    window_geometry "$popup"
    press_button "$popup" $(((WIDTH - 58) / 2)) $((HEIGHT - 44))
    poll 10 window_shown "$next" || e2e_fail "Next in '$current' opened no '$next'"
    [ "$current" = "$next" ] || wait_window_gone "$current" 10
    move_pointer "$rest_x" "$rest_y"
    [ "$(popups_shown)" = "[$next]" ] || e2e_fail "after Next: $(popups_shown)"
    e2e_log "Next: '$current' -> '$next'"
    current=$next
done

# ---- Choosing RS-422 redraws the protocol jumpers. Positions in the panel,
# which fills the popup's client area from its corner: the RS-422 jumper
# (11, 60, 34 x 18, lying) and the RS-485 jumper (206, 25, 18 x 34, standing);
# the points sampled lie on the block, between or beside the pins.
protocol=$(_find_window "Communication Protocol")
jumpers_are() { # window, expected kind at the RS-422 and at the RS-485 jumper
    screenshot "$E2E_TMP/jumpers.png" || return 1
    window_geometry "$1" || return 1
    JUMPERS="$(pixel_kind "$E2E_TMP/jumpers.png" $((X + 11 + 17)) $((Y + 60 + 9)))"
    JUMPERS+=" $(pixel_kind "$E2E_TMP/jumpers.png" $((X + 206 + 9)) $((Y + 25 + 16)))"
    [ "$JUMPERS" = "$2 $3" ]
}
poll 10 jumpers_are "$protocol" base cap ||
    e2e_fail "RS-485 is not drawn as fitted at first: $JUMPERS"
keep_shot "$E2E_TMP/jumpers.png" protocol-rs485 "$protocol"
# The focus goes to the panel itself; a click puts it into the combo box's
# text field, and the Down arrow picks the next item.
window_geometry "$protocol"
xdotool mousemove $((X + 64 + 30)) $((Y + 32 + 10)) click 1
xdotool key Down
poll 10 jumpers_are "$protocol" cap base ||
    e2e_fail "choosing RS-422 did not redraw the jumpers: $JUMPERS"
keep_shot "$E2E_TMP/jumpers.png" protocol-rs422 "$protocol"
move_pointer "$rest_x" "$rest_y"
e2e_log "RS-422 chosen: its jumper closed, the RS-485 one opened"

# ---- Clicking the clock jumper steps its cap: X4 (right), open, X1 (left).
# ClockJumper is 43 x 18 at (139, 23) in its panel; its cap covers columns
# 0-26 at X1 and 15-42 at X4, so columns 3 and 39 tell the three apart.
press_button "$protocol" $(((WIDTH - 58) / 2)) $((HEIGHT - 44))
# Next from the protocol leads through the terminations to the clock rate.
for step in "Output Termination" "Input Termination" "Clock Rate"; do
    poll 10 window_shown "$step" || e2e_fail "Next did not reach '$step'"
    [ "$step" = "Clock Rate" ] && break
    popup=$(_find_window "$step")
    window_geometry "$popup"
    press_button "$popup" $(((WIDTH - 58) / 2)) $((HEIGHT - 44))
done
move_pointer "$rest_x" "$rest_y"
clock=$(_find_window "Clock Rate")
cap_is() { # expected kinds at columns 3 and 39 of the drawing
    screenshot "$E2E_TMP/clock.png" || return 1
    window_geometry "$clock" || return 1
    CAP="$(pixel_kind "$E2E_TMP/clock.png" $((X + 139 + 3)) $((Y + 23 + 9)))"
    CAP+=" $(pixel_kind "$E2E_TMP/clock.png" $((X + 139 + 39)) $((Y + 23 + 9)))"
    [ "$CAP" = "$1 $2" ]
}
poll 10 cap_is cap base || e2e_fail "the clock jumper is not at X1 at first: $CAP"
keep_shot "$E2E_TMP/clock.png" clock-x1 "$clock"
n=0
for expected in "base cap X4" "base base open" "cap base X1"; do
    read -r at3 at39 label <<<"$expected"
    window_geometry "$clock"
    xdotool mousemove $((X + 139 + 21)) $((Y + 23 + 3)) click 1
    poll 10 cap_is "$at3" "$at39" ||
        e2e_fail "click $((n + 1)) on the clock jumper: '$CAP', expected $label"
    n=$((n + 1))
    keep_shot "$E2E_TMP/clock.png" "clock-click$n-$label" "$clock"
    e2e_log "clock jumper click $n: $label"
done
move_pointer "$rest_x" "$rest_y"
window_shown "Clock Rate" || e2e_fail "the pinned clock popup closed"

app_running || e2e_fail "the program ended during the guide"
echo "1 passed, 0 failed"
