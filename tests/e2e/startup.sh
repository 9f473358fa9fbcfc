#!/usr/bin/env bash
# Start-up of the real program: the main window "Setup" appears maximised
# with the card photograph centred on it, and File > Exit ends the program.
# Usage: startup.sh SETTINGS_EXECUTABLE PHOTOGRAPH_JPEG
source "$(dirname "$0")/lib.sh"

exe=$1
photo=$2
"$IM_CONVERT" "$photo" "$E2E_TMP/reference.png" || e2e_fail "cannot decode $photo"

start_xvfb 1280x1024x24
start_wm
start_app "$exe"
wid=$(wait_window "Setup") || exit 1

wait_maximised "$wid"
frame_w=$((WIDTH + FRAME_LEFT + FRAME_RIGHT))
frame_h=$((HEIGHT + FRAME_TOP + FRAME_BOTTOM))
e2e_log "client ${WIDTH}x${HEIGHT}+${X}+${Y}, frame ${frame_w}x${frame_h}"

# Patches of the photograph, away from the highlight circles.
patches=("20 20" "300 20" "560 60" "30 400" "300 380" "540 420" "250 100")
matches=0
panel_x=?
panel_y=?
photo_shown() {
    screenshot "$E2E_TMP/shot.png" || return 1
    locate_panel "$wid" "$E2E_TMP/shot.png" || return 1
    panel_x=$PANEL_X
    panel_y=$PANEL_Y
    matches=0
    for patch in "${patches[@]}"; do
        read -r px py <<<"$patch"
        diff=$(block_difference "$E2E_TMP/shot.png" $((panel_x + px)) $((panel_y + py)) \
            "$E2E_TMP/reference.png" "$px" "$py" 16 16)
        [ "${diff%.*}" -le 8 ] 2>/dev/null && matches=$((matches + 1))
    done
    # Windows opened over the photograph at start-up may hide a few patches.
    ((matches >= ${#patches[@]} - 2))
}
poll 60 photo_shown ||
    e2e_fail "photograph not found at ($panel_x, $panel_y):" \
        "$matches of ${#patches[@]} patches match"
e2e_log "photograph at ($panel_x, $panel_y), $matches of ${#patches[@]} patches match"
cp "$E2E_TMP/shot.png" "${E2E_SHOT:-/dev/null}" 2>/dev/null

# File > Exit from the keyboard: the menu opens, "E" chooses Exit.
timeout 5 xdotool windowactivate --sync "$wid" 2>/dev/null ||
    timeout 5 xdotool windowfocus --sync "$wid"
windows=$(app_window_count)
xdotool key --clearmodifiers alt+f
poll 10 eval '(( $(app_window_count) > windows ))' || e2e_fail "the File menu did not open"
xdotool key e
wait_exit 10
e2e_log "File > Exit ended the program"
echo "1 passed, 0 failed"
