#!/usr/bin/env bash
# The main window at the scale factors 1.25, 1.5 and 2 (QT_SCALE_FACTOR) on a
# big screen: the photograph is shown at the scaled size, and each highlight
# circle shows the part of the photograph beneath it, so the circles stay
# over their jumpers. The screen's photograph, scaled back to 600 x 447, is
# compared with the asset; the circles are tinted, so they are compared with
# a wider tolerance than the rest: aligned, at most 4% of a circle exceeds
# it; one showing the photograph from 3 pixels away, 8 to 15%.
# Usage: scaling.sh SETTINGS_EXECUTABLE PHOTOGRAPH_JPEG
source "$(dirname "$0")/lib.sh"

exe=$1
photo=$2
"$IM_CONVERT" "$photo" "$E2E_TMP/reference.png" || e2e_fail "cannot decode $photo"
# x y w h of every circle on the photograph.
circles=("134 200 23 14" "566 170 14 22" "123 229 14 22" "144 227 22 14" "511 127 32 14"
    "127 133 14 22" "144 131 22 14" "579 170 14 22" "131 299 23 14")

# IMAGE X0 Y X1: the first column from X0 up to X1 on row Y that is not
# white; IMAGE X Y0 Y1: the first such row of column X.
first_coloured_x() {
    "$IM_CONVERT" "$1" -crop "$(($4 - $2))x1+$2+$3" +repage -depth 8 txt:- |
        awk -F'[,: ()]+' -v x0="$2" \
            'NR > 1 && !($3 == 255 && $4 == 255 && $5 == 255) { print x0 + $1; exit }'
}
first_coloured_y() {
    "$IM_CONVERT" "$1" -crop "1x$(($4 - $3))+$2+$3" +repage -depth 8 txt:- |
        awk -F'[,: ()]+' -v y0="$3" \
            'NR > 1 && !($3 == 255 && $4 == 255 && $5 == 255) { print y0 + $2; exit }'
}

start_xvfb 2560x1600x24
start_wm
failures=0
for scale in 1.25 1.5 2; do
    QT_SCALE_FACTOR=$scale start_app "$exe"
    wid=$(wait_window "Setup") || exit 1
    wait_maximised "$wid"
    # The instructions window opens over the photograph: close it.
    help=$(wait_window "Instructions for Settings utility") || exit 1
    timeout 5 xdotool windowactivate --sync "$help" 2>/dev/null
    xdotool key --clearmodifiers alt+F4
    poll 10 eval '[ -z "$(_find_window "Instructions for Settings utility")" ]' ||
        e2e_fail "the instructions window did not close"
    sleep 0.5 # the last repaint of the uncovered photograph
    shot="$E2E_TMP/shot-$scale.png"
    screenshot "$shot"
    cp "$shot" "${E2E_SHOT_DIR:-/dev/null}/" 2>/dev/null

    # The photograph's left edge: the first coloured pixel on the window's
    width=$(awk -v s="$scale" 'BEGIN { printf "%d", 600 * s + 0.5 }')
    height=$(awk -v s="$scale" 'BEGIN { printf "%d", 447 * s + 0.5 }')
    # client area's middle row; its top edge: down a column just inside it
    # from below the menu bar (away from the centred header line).
    window_geometry "$wid"
    left=$(first_coloured_x "$shot" $((X + 2)) $((Y + HEIGHT / 2)) $((X + WIDTH - 2)))
    [ -n "$left" ] || e2e_fail "no photograph on the screen at $scale"
    below_menu=$(client_top "$shot") || e2e_fail "no menu bar found at $scale"
    top=$(first_coloured_y "$shot" $((left + 5)) "$below_menu" $((Y + HEIGHT - 2)))
    [ -n "$left" ] && [ -n "$top" ] || e2e_fail "no photograph on the screen at $scale"
    expected_left=$(((2560 - width) / 2))
    ((left >= expected_left - 2 && left <= expected_left + 2)) ||
        { e2e_log "scale $scale: photograph at x $left, not centred ($expected_left)";
          failures=$((failures + 1)); }
    "$IM_CONVERT" "$shot" -crop "${width}x${height}+${left}+${top}" +repage \
        -resize '600x447!' "$E2E_TMP/back-$scale.png"

    outside=$("$IM_COMPARE" -metric AE -fuzz 12% "$E2E_TMP/back-$scale.png" \
        "$E2E_TMP/reference.png" null: 2>&1 | sed 's/[^0-9.].*//')
    worst=0
    for circle in "${circles[@]}"; do
        read -r cx cy cw ch <<<"$circle"
        diff=$(block_difference "$E2E_TMP/back-$scale.png" "$cx" "$cy" \
            "$E2E_TMP/reference.png" "$cx" "$cy" "$cw" "$ch" 35%)
        diff=${diff%.*}
        # Share of the circle's pixels, in per cent.
        share=$((100 * diff / (cw * ch)))
        ((share > worst)) && worst=$share
    done
    e2e_log "scale $scale: photograph ${width}x${height} at ($left, $top)," \
        "${outside%.*} pixels off by more than 12%, worst circle $worst% off by more than 35%"
    # Tinted rings and resampled edges aside (a photograph one pixel off
    # differs in over 7% of its pixels), the photograph matches, and no
    # circle shows another part of it.
    ((${outside%.*} < 600 * 447 / 25)) ||
        { e2e_log "scale $scale: the photograph does not match"; failures=$((failures + 1)); }
    ((worst <= 7)) ||
        { e2e_log "scale $scale: a circle is not over its place"; failures=$((failures + 1)); }

    kill "$APP_PID" 2>/dev/null
    wait "$APP_PID" 2>/dev/null
done
((failures == 0)) || e2e_fail "$failures check(s) failed"
echo "1 passed, 0 failed"
