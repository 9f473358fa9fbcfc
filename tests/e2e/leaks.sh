#!/usr/bin/env bash
# A short journey through the real program ends cleanly: hover a circle, pin
# its popup, Next, choose an item from the keyboard, open both Help windows,
# then File > Exit. In a sanitizer build the program must exit 0 with no
# AddressSanitizer, UndefinedBehaviorSanitizer or LeakSanitizer report; leaks
# inside system libraries are suppressed by tests/lsan.supp, none of ours.
# Usage: leaks.sh SETTINGS_EXECUTABLE PHOTOGRAPH_JPEG
source "$(dirname "$0")/lib.sh"

exe=$1
sanitized=0
if ldd "$exe" 2>/dev/null | grep -q libasan; then
    sanitized=1
    supp=$(cd "$(dirname "$0")/.." && pwd)/lsan.supp
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
    export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi

start_xvfb 1280x1024x24
start_wm
start_app "$exe"
wid=$(wait_window "Setup" 60) || exit 1
wait_maximised "$wid"
panel_found() { screenshot "$E2E_TMP/shot.png" && locate_panel "$wid" "$E2E_TMP/shot.png"; }
poll 60 panel_found || e2e_fail "the photograph was not found"

# The instructions come up by themselves over the photograph; close them
# from the keyboard (openbox's Alt+F4) to uncover the circles.
help=$(wait_window "Instructions for Settings utility" 60) || exit 1
timeout 5 xdotool windowactivate --sync "$help" 2>/dev/null ||
    timeout 5 xdotool windowfocus --sync "$help"
xdotool key --clearmodifiers alt+F4
help_gone() { ! _window_found "Instructions for Settings utility"; }
poll 20 help_gone || e2e_fail "Alt+F4 left the instructions open"

# Hover the clock circle (32 x 14 at 511, 127 on the photograph), then pin.
xdotool mousemove $((PANEL_X + 511 + 16)) $((PANEL_Y + 127 + 7))
popup=$(wait_window "Clock Rate" 30) || exit 1
xdotool click 1
e2e_log "Clock Rate pinned"

# Next, half-way along the popup's bottom row of buttons (58 x 25, 44 px up
# from the client area's bottom edge).
window_geometry "$popup"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 44 + 12)) click 1
clock_gone() { ! _window_found "Clock Rate"; }
poll 20 clock_gone || e2e_fail "Next left the Clock Rate popup open"
e2e_log "Next opened the following option"

# The new popup has the keyboard in its option panel: Tab reaches the combo
# box, Down chooses the next item.
xdotool key Tab Down

# Both Help windows from the menu.
timeout 5 xdotool windowactivate --sync "$wid" 2>/dev/null ||
    timeout 5 xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers alt+h o
wait_window "Instructions for Settings utility" 30 >/dev/null || exit 1
timeout 5 xdotool windowactivate --sync "$wid" 2>/dev/null ||
    timeout 5 xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers alt+h t
wait_window "Technical Support" 30 >/dev/null || exit 1
e2e_log "both Help windows shown"

# File > Exit; the sanitizers' exit report is in the program's output.
timeout 5 xdotool windowactivate --sync "$wid" 2>/dev/null ||
    timeout 5 xdotool windowfocus --sync "$wid"
windows=$(app_window_count)
xdotool key --clearmodifiers alt+f
poll 10 eval '(( $(app_window_count) > windows ))' || e2e_fail "the File menu did not open"
xdotool key e
poll 60 eval '! app_running' || e2e_fail "the program is still running"
wait "$APP_PID"
status=$?
APP_PID=
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$E2E_TMP/app.log"; then
    grep -vE '^(QStandardPaths|qt\.)' "$E2E_TMP/app.log" | head -n 80 >&2
    e2e_fail "sanitizer report (exit status $status)"
fi
((status == 0)) || { tail -n 20 "$E2E_TMP/app.log" >&2; e2e_fail "exit status $status"; }
if ((sanitized)); then
    e2e_log "no sanitizer report at exit"
else
    e2e_log "not a sanitizer build: the journey ran, leaks were not checked"
fi
echo "1 passed, 0 failed"
