#!/usr/bin/env bash
# A screen reader's view of the real program over AT-SPI: the "Settings"
# menu lists the four options, a jumper drawing of the protocol popup tells
# its name and state, and changing the protocol with the keyboard changes
# the state it tells.
# Usage: atspi.sh SETTINGS_EXECUTABLE PHOTOGRAPH_JPEG
source "$(dirname "$0")/lib.sh"

exe=$1
# The system's interpreter: it has the Debian python3-pyatspi module.
python=/usr/bin/python3
client="$(dirname "$0")/atspi_client.py"
if ! "$python" -c 'import pyatspi' 2>/dev/null; then
    echo "python3-pyatspi is not installed: skipped"
    exit 0
fi
atspi() { "$python" "$client" "$APP_PID" "$@"; }

start_xvfb 1280x1024x24
start_wm
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_app "$exe"
wait_window "Setup" >/dev/null || exit 1
# The instructions window opens by itself shortly after start-up; wait for it
# so that it does not take the keyboard from the popup later.
wait_window "Instructions for Settings utility" >/dev/null || exit 1

# 1. The four options, in any order.
options=$(atspi options | sort) || e2e_fail "the Settings menu cannot be read"
expected=$(printf '%s\n' "Clock Rate" "Communication Protocol" "Input Termination" \
    "Output Termination" | sort)
[ "$options" = "$expected" ] || e2e_fail "Settings menu entries: $(echo $options)"
e2e_log "options: $(echo $options | tr '\n' ',')"

# 2. The protocol popup from its menu entry; its jumpers' names and states.
atspi open "Communication Protocol" || e2e_fail "the protocol entry cannot be pressed"
popup=$(wait_window "Communication Protocol") || exit 1
names=$(atspi names "Communication Protocol") || e2e_fail "the popup cannot be read"
for want in "combo box: Communication Protocol" "push button: Previous" \
    "push button: Next" "push button: Done" "check box: RS422" "check box: RS485-A"; do
    grep -qxF "$want" <<<"$names" || e2e_fail "no '$want' in the popup: $names"
done
state=$(atspi state "Communication Protocol" RS485-A) || exit 1
[ "$state" = "RS485-A: fitted" ] || e2e_fail "before the change: $state"
state=$(atspi state "Communication Protocol" RS422) || exit 1
[ "$state" = "RS422: open" ] || e2e_fail "before the change: $state"
e2e_log "RS-485 chosen: RS485-A fitted, RS422 open"

# 3. RS-422 chosen from the keyboard in the popup's combo box.
timeout 5 xdotool windowactivate --sync "$popup" 2>/dev/null ||
    timeout 5 xdotool windowfocus --sync "$popup"
atspi focus "Communication Protocol" "Communication Protocol" ||
    e2e_fail "the protocol combo box cannot take the focus"
xdotool key --clearmodifiers Down
told() { [ "$(atspi state "Communication Protocol" "$1")" = "$1: $2" ]; }
poll 10 told RS422 fitted ||
    e2e_fail "after Down: $(atspi state "Communication Protocol" RS422)"
told RS485-A open || e2e_fail "after Down: $(atspi state "Communication Protocol" RS485-A)"
e2e_log "RS-422 chosen by keyboard: RS422 fitted, RS485-A open"
echo "1 passed, 0 failed"
