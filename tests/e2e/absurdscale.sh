#!/usr/bin/env bash
# Scale factors that are not positive and finite (QT_SCALE_FACTOR -1, 0, nan,
# inf) once crashed the program in its first paint. It now shows its
# windows unscaled, as without a factor, and says so in one warning line.
# Usage: absurdscale.sh SETTINGS_EXECUTABLE
source "$(dirname "$0")/lib.sh"

exe=$1

start_xvfb 1280x1024x24
start_wm
for factor in -1 0 nan inf; do
    QT_SCALE_FACTOR=$factor start_app "$exe"
    wid=$(wait_window "Setup") || exit 1
    wait_maximised "$wid"
    # The instructions window opens after the set-up, so by then the main
    # window, its header line and the photograph have been painted.
    wait_window "Instructions for Settings utility" >/dev/null || exit 1
    app_running || e2e_fail "the program ended at QT_SCALE_FACTOR=$factor"
    # Unscaled: the maximised window spans the screen's width.
    window_geometry "$wid"
    ((WIDTH >= 1200 && WIDTH <= 1280)) ||
        e2e_fail "the window is $WIDTH pixels wide at QT_SCALE_FACTOR=$factor"
    warnings=$(grep -c "QT_SCALE_FACTOR=$factor is not a positive number" "$E2E_TMP/app.log")
    [ "$warnings" = 1 ] ||
        e2e_fail "$warnings warnings at QT_SCALE_FACTOR=$factor: $(cat "$E2E_TMP/app.log")"
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null
    e2e_log "QT_SCALE_FACTOR=$factor: shown unscaled, one warning"
done
