#!/usr/bin/env bash
# The main window at the scale factors 1, 1.25, 1.5 and 2 (QT_SCALE_FACTOR)
# on a big screen: the photograph is shown at the scaled size, and each
# highlight circle shows the part of the photograph beneath it, so the
# circles stay over their jumpers. The screen's photograph, scaled back to
# 600 x 447, is compared with the asset (above scale 1 the double-resolution
# one, scaled down); the circles are tinted, so they are compared with a
# wider tolerance than the rest: aligned, at most 4% of a circle exceeds it;
# one showing the photograph from 3 pixels away, 8 to 15%.
# Above scale 1 the photograph carries the double picture's detail: at 2 it
# is that picture pixel for pixel (fewer than half of its 2 x 2 blocks are
# uniform, where an enlarged 600 x 447 picture makes all of them so); at 1.25
# and 1.5 it matches the double picture brought to the screen's size (4 to 5%
# of the pixels off by more than 12%, against 11% for one a pixel away) and
# is nearer to it than to the single picture enlarged pixel by pixel, as
# the program showed it before (root mean square 0.039 against 0.059 at
# 1.5, 0.045 against 0.058 at 1.25; ImageMagick resamples otherwise than
# Qt, which keeps the first figure from 0). The
# clock circle's popup opens at the same place in logical pixels, relative
# to the picture panel, at every scale.
# Usage: scaling.sh SETTINGS_EXECUTABLE PHOTOGRAPH_JPEG (its double lies
# beside it, named NAME@2x.jpg)
source "$(dirname "$0")/lib.sh"

exe=$1
photo=$2
double=${photo%.jpg}@2x.jpg
"$IM_CONVERT" "$photo" "$E2E_TMP/reference-1.png" || e2e_fail "cannot decode $photo"
"$IM_CONVERT" "$double" "$E2E_TMP/double.png" || e2e_fail "cannot decode $double"
"$IM_CONVERT" "$double" -resize '600x447!' "$E2E_TMP/reference-2.png"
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

# Share of the 2 x 2 blocks of an image that are not one colour throughout.
mixed_blocks() {
    "$IM_CONVERT" "$1" \( "$1" -sample 50% -sample 200% \) -compose difference -composite \
        -threshold 0 -colorspace Gray -threshold 0 -scale 50% -threshold 0 \
        -format '%[fx:mean]' info:
}
# Root mean square difference of two images of the same size, 0 to 1.
rmse() {
    "$IM_COMPARE" -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p'
}

circle_area=0
for circle in "${circles[@]}"; do
    read -r cx cy cw ch <<<"$circle"
    circle_area=$((circle_area + cw * ch))
done

start_xvfb 2560x1600x24
start_wm
failures=0
popup_offset=
for scale in 1 1.25 1.5 2; do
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
        "$E2E_TMP/shown-$scale.png"
    "$IM_CONVERT" "$E2E_TMP/shown-$scale.png" -resize '600x447!' "$E2E_TMP/back-$scale.png"
    reference=$E2E_TMP/reference-2.png
    [ "$scale" = 1 ] && reference=$E2E_TMP/reference-1.png

    if [ "$scale" = 2 ]; then
        mixed=$(mixed_blocks "$E2E_TMP/shown-$scale.png")
        exact=$("$IM_COMPARE" -metric AE -fuzz 4% "$E2E_TMP/shown-$scale.png" \
            "$E2E_TMP/double.png" null: 2>&1 | sed 's/[^0-9.].*//')
        e2e_log "scale 2: $mixed of the 2x2 blocks mixed, ${exact%.*} pixels off the double picture"
        awk -v m="$mixed" 'BEGIN { exit !(m > 0.5) }' ||
            { e2e_log "scale 2: the photograph is pixel-doubled"; failures=$((failures + 1)); }
        # The tinted circles aside (4 x their logical area), the photograph
        # is the double picture itself.
        ((${exact%.*} < 4 * circle_area)) ||
            { e2e_log "scale 2: not the double picture"; failures=$((failures + 1)); }
    elif [ "$scale" != 1 ]; then
        "$IM_CONVERT" "$E2E_TMP/double.png" -filter Triangle -resize "${width}x${height}!" \
            "$E2E_TMP/down.png"
        "$IM_CONVERT" "$E2E_TMP/reference-1.png" -sample "${width}x${height}!" "$E2E_TMP/up.png"
        off=$("$IM_COMPARE" -metric AE -fuzz 12% "$E2E_TMP/shown-$scale.png" "$E2E_TMP/down.png" \
            null: 2>&1 | sed 's/[^0-9.].*//')
        to_double=$(rmse "$E2E_TMP/shown-$scale.png" "$E2E_TMP/down.png")
        to_single=$(rmse "$E2E_TMP/shown-$scale.png" "$E2E_TMP/up.png")
        e2e_log "scale $scale: ${off%.*} pixels off the double picture by more than 12%;" \
            "difference $to_double from it, $to_single from the single one enlarged"
        ((${off%.*} * 100 < width * height * 7)) ||
            { e2e_log "scale $scale: the double picture does not match";
              failures=$((failures + 1)); }
        awk -v d="$to_double" -v s="$to_single" 'BEGIN { exit !(d * 1.2 < s) }' ||
            { e2e_log "scale $scale: the photograph lacks the double picture's detail";
              failures=$((failures + 1)); }
    fi

    outside=$("$IM_COMPARE" -metric AE -fuzz 12% "$E2E_TMP/back-$scale.png" \
        "$reference" null: 2>&1 | sed 's/[^0-9.].*//')
    worst=0
    for circle in "${circles[@]}"; do
        read -r cx cy cw ch <<<"$circle"
        diff=$(block_difference "$E2E_TMP/back-$scale.png" "$cx" "$cy" \
            "$reference" "$cx" "$cy" "$cw" "$ch" 35%)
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
    # Above scale 1 the screen shows detail the scaled-down reference has
    # lost; the comparison at the screen's own size above stands for it.
    [ "$scale" != 1 ] || ((${outside%.*} < 600 * 447 / 25)) ||
        { e2e_log "scale $scale: the photograph does not match"; failures=$((failures + 1)); }
    ((worst <= 7)) ||
        { e2e_log "scale $scale: a circle is not over its place"; failures=$((failures + 1)); }

    # The clock circle's popup opens beside its circle: its corner less the
    # photograph's, in logical pixels, is the same at every scale. The
    # corner is the outer one where the popup's frame is placed, the client
    # area's where the frame is left to the window manager (both in turn).
    cx=$(awk -v l="$left" -v s="$scale" 'BEGIN { printf "%d", l + (511 + 16) * s }')
    cy=$(awk -v t="$top" -v s="$scale" 'BEGIN { printf "%d", t + (127 + 7) * s }')
    move_pointer "$cx" "$cy"
    popup=$(wait_window "Clock Rate") || exit 1
    window_geometry "$popup"
    read -r fl _ ft _ <<<"$(frame_extents "$popup")"
    logical_offset() {
        awk -v px="$1" -v py="$2" -v l="$left" -v t="$top" -v s="$scale" '
            function round(v) { return v < 0 ? -int(-v + 0.5) : int(v + 0.5) }
            BEGIN { printf "%d %d", round((px - l) / s), round((py - t) / s) }'
    }
    offsets="$(logical_offset $((X - ${fl:-0})) $((Y - ${ft:-0}))) $(logical_offset "$X" "$Y")"
    e2e_log "scale $scale: popup at ($X, $Y), logical offsets (outer, client) $offsets"
    if [ -z "$popup_offset" ]; then
        popup_offset=$offsets
    else
        read -r ox oy cx0 cy0 <<<"$popup_offset"
        read -r nx ny cx1 cy1 <<<"$offsets"
        same() { (($1 - $2 <= 1 && $2 - $1 <= 1 && $3 - $4 <= 1 && $4 - $3 <= 1)); }
        same "$nx" "$ox" "$ny" "$oy" || same "$cx1" "$cx0" "$cy1" "$cy0" ||
            { e2e_log "scale $scale: the popup is not where it is at scale 1 ($popup_offset)";
              failures=$((failures + 1)); }
    fi

    kill "$APP_PID" 2>/dev/null
    wait "$APP_PID" 2>/dev/null
done
((failures == 0)) || e2e_fail "$failures check(s) failed"
echo "1 passed, 0 failed"
