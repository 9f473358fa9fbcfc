# A private X server with a window manager, for the test programs' cases on a
# real X server and the display benchmark. Source it from a script running
# under dbus-run-session (otherwise Qt starts a session bus that outlives it).
#
#   source lib.sh
#   start_xvfb 1280x1024x24; start_wm
#   ... (DISPLAY is exported)
# cleanup runs on exit and stops everything these helpers started.

set -uo pipefail

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/e2e.XXXXXX")
E2E_PIDS=()
XVFB_PID=

e2e_log() { echo "[e2e] $*" >&2; }
e2e_fail() {
    echo "[e2e] FAIL: $*" >&2
    if [ -n "${XVFB_PID:-}" ] && ! kill -0 "$XVFB_PID" 2>/dev/null; then
        echo "[e2e] the X server had ended: $(tail -n 5 "$E2E_TMP/xvfb.log")" >&2
    fi
    exit 1
}

# Reads lines from a file descriptor as they come until one matches the
# glob pattern, and prints it; fails when the writer closes the descriptor
# or the timeout (seconds) runs out.
read_until() {
    local fd=$1 pattern=$2 timeout=$3 line
    local deadline=$((SECONDS + timeout))
    while ((SECONDS < deadline)) && IFS= read -r -t $((deadline - SECONDS)) line <&"$fd"; do
        # shellcheck disable=SC2053 # the pattern is a glob
        if [[ $line == $pattern ]]; then
            printf '%s\n' "$line"
            return 0
        fi
    done
    return 1
}

# Starts Xvfb on a free display; exports DISPLAY. Displays are tried from a
# random number upwards, away from the low numbers that desktops and other
# test runs take. -noreset: by default the server resets when its last client
# leaves, and a client connecting during that reset is refused. -r: no key
# repeat; on a loaded machine the release of a synthetic key can come later
# than the repeat delay, and the repeated press then reaches whichever
# window has the focus next (an Enter that closes a box also presses the
# default button of the window behind it).
start_xvfb() {
    local screen=${1:-1280x1024x24} n pid tries number display_fd
    n=$((200 + RANDOM % 600))
    for ((tries = 0; tries < 20; tries++, n++)); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        # Xvfb writes the display number and a newline once it accepts
        # clients; the pipe closes unwritten when it ends first. Opening it
        # here waits for the writing end, which Xvfb's shell opens first.
        rm -f "$E2E_TMP/display"
        mkfifo "$E2E_TMP/display"
        Xvfb ":$n" -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset -r 3>"$E2E_TMP/display" \
            >"$E2E_TMP/xvfb.log" 2>&1 &
        pid=$!
        exec {display_fd}<"$E2E_TMP/display"
        number=$(read_until "$display_fd" "[0-9]*" 20)
        exec {display_fd}<&-
        if [ -n "$number" ]; then
            E2E_PIDS+=($pid)
            XVFB_PID=$pid
            export DISPLAY=":$number"
            xdpyinfo >/dev/null 2>&1 || e2e_fail "display $DISPLAY does not answer"
            e2e_log "Xvfb on $DISPLAY"
            return 0
        fi
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
}

# Starts openbox and waits until it manages the screen: it then names its
# check window on the root. xprop -spy tells the root's properties, and each
# as it changes (all of them: a property named before the window manager
# made its atom is never told), a line at a time.
start_wm() {
    local spy_fd spy_pid ready
    exec {spy_fd}< <(exec stdbuf -oL xprop -root -spy 2>&1)
    spy_pid=$!
    openbox --sm-disable {spy_fd}<&- >"$E2E_TMP/openbox.log" 2>&1 &
    local pid=$!
    E2E_PIDS+=($pid)
    # openbox announces itself (_NET_SUPPORTING_WM_CHECK) before it loads
    # its theme and fonts, which under load takes seconds: a window mapped
    # meanwhile waits for it, beyond a test's wait for the window's first
    # expose. Its list of clients comes last, as it starts managing.
    ready=$(read_until "$spy_fd" "_NET_CLIENT_LIST(WINDOW)*" 20)
    kill "$spy_pid" 2>/dev/null
    exec {spy_fd}<&-
    [ -n "$ready" ] || e2e_fail "openbox did not start: $(cat "$E2E_TMP/openbox.log")"
    kill -0 "$pid" 2>/dev/null || e2e_fail "openbox ended: $(cat "$E2E_TMP/openbox.log")"
}

cleanup() {
    local pid
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${E2E_PIDS[i]}
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    if [ -n "${E2E_KEEP:-}" ]; then
        e2e_log "kept $E2E_TMP"
    else
        rm -rf "$E2E_TMP"
    fi
}
trap cleanup EXIT
