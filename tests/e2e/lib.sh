# Shared helpers for end-to-end tests of the real binary: a private X
# server with a window manager, the program under test, window lookup,
# screenshots and pixel checks. Source it from a test script running under
# dbus-run-session (otherwise Qt starts a session bus that outlives it).
#
#   source lib.sh
#   start_xvfb; start_wm; start_app ./Settings
#   wid=$(wait_window "Setup") || exit 1
#   wait_maximised "$wid"
#   screenshot shot.png
#   locate_panel "$wid" shot.png   # PANEL_X, PANEL_Y: the photograph's corner
#   ...
# cleanup runs on exit and stops everything these helpers started.

set -uo pipefail

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/e2e.XXXXXX")
E2E_PIDS=()
APP_PID=
XVFB_PID=
E2E_TIMEOUT=${E2E_TIMEOUT:-30}

# ImageMagick from the system, not whatever else is called convert on PATH.
IM_CONVERT=${IM_CONVERT:-/usr/bin/convert}
IM_COMPARE=${IM_COMPARE:-/usr/bin/compare}
IM_IMPORT=${IM_IMPORT:-/usr/bin/import}

e2e_log() { echo "[e2e] $*" >&2; }
e2e_fail() {
    echo "[e2e] FAIL: $*" >&2
    if [ -n "${XVFB_PID:-}" ] && ! kill -0 "$XVFB_PID" 2>/dev/null; then
        echo "[e2e] the X server had ended: $(tail -n 5 "$E2E_TMP/xvfb.log")" >&2
    fi
    exit 1
}

# Polls a command until it succeeds or the timeout (seconds) runs out.
poll() {
    local timeout=$1; shift
    local deadline=$((SECONDS + timeout))
    until "$@"; do
        ((SECONDS >= deadline)) && return 1
        sleep 0.1
    done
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
    local screen=${1:-1280x1024x24} n pid tries
    n=$((200 + RANDOM % 600))
    for ((tries = 0; tries < 20; tries++, n++)); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        : >"$E2E_TMP/display"
        Xvfb ":$n" -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset -r 3>"$E2E_TMP/display" \
            >"$E2E_TMP/xvfb.log" 2>&1 &
        pid=$!
        if poll 20 test -s "$E2E_TMP/display"; then
            E2E_PIDS+=($pid)
            XVFB_PID=$pid
            export DISPLAY=":$(head -n1 "$E2E_TMP/display")"
            poll 20 xdpyinfo >/dev/null 2>&1 || e2e_fail "display $DISPLAY does not answer"
            e2e_log "Xvfb on $DISPLAY"
            return 0
        fi
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
}

wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Starts openbox and waits until it manages the screen.
start_wm() {
    openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
    local pid=$!
    E2E_PIDS+=($pid)
    poll 20 wm_ready || e2e_fail "openbox did not start: $(cat "$E2E_TMP/openbox.log")"
    kill -0 "$pid" 2>/dev/null || e2e_fail "openbox ended: $(cat "$E2E_TMP/openbox.log")"
}

# Starts the program in the background; its output goes to $E2E_TMP/app.log.
start_app() {
    QT_QPA_PLATFORM=xcb "$@" >"$E2E_TMP/app.log" 2>&1 &
    APP_PID=$!
    E2E_PIDS+=($APP_PID)
    e2e_log "started $1 as $APP_PID"
}

app_running() { [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; }

# xdotool search, asked again when it met a window that went while it walked
# the tree: Xlib then ends it with a BadWindow error and the list is cut
# short (a window that is plainly there goes missing).
xdo_search() {
    local tries out
    for ((tries = 0; tries < 5; tries++)); do
        out=$(xdotool search "$@" 2>&1)
        case $out in *"X Error"* | *BadWindow* | *BadDrawable*) continue ;; esac
        break
    done
    grep -E '^[0-9]+$' <<<"$out"
}

# sed, not head: head ends at the first line, and with pipefail an xdotool
# that then meets the closed pipe fails the lookup.
_find_window() { xdo_search --onlyvisible --name "^$1\$" | sed -n 1p; }
_window_found() { [ -n "$(_find_window "$1")" ]; }

# Prints the id of the visible window titled exactly NAME.
# The id comes from the lookup that found the window: a second lookup could
# miss a window that is unmapped for a moment while it is being placed.
wait_window() {
    local name=$1 timeout=${2:-$E2E_TIMEOUT} deadline id
    deadline=$((SECONDS + timeout))
    until id=$(_find_window "$name") && [ -n "$id" ]; do
        ((SECONDS >= deadline)) && e2e_fail "no window titled '$name'"
        sleep 0.1
    done
    echo "$id"
}

# Sets X, Y (client area on the screen), WIDTH, HEIGHT of a window. (xdotool's
# own geometry counts the frame offset twice under a reparenting manager.)
window_geometry() {
    local info
    info=$(xwininfo -id "$1") || return 1
    X=$(sed -n 's/.*Absolute upper-left X: *\(-*[0-9]*\).*/\1/p' <<<"$info")
    Y=$(sed -n 's/.*Absolute upper-left Y: *\(-*[0-9]*\).*/\1/p' <<<"$info")
    WIDTH=$(sed -n 's/.*Width: *\([0-9]*\).*/\1/p' <<<"$info")
    HEIGHT=$(sed -n 's/.*Height: *\([0-9]*\).*/\1/p' <<<"$info")
}

# Number of visible windows the program has mapped (main window, menus,
# popups), to wait for one to open or close.
app_window_count() {
    xdo_search --onlyvisible --pid "$APP_PID" | wc -l
}

# Prints the window manager's frame extents: left right top bottom.
frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null |
        sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p'
}

_frame_spans() {
    window_geometry "$1" || return 1
    read -r FRAME_LEFT FRAME_RIGHT FRAME_TOP FRAME_BOTTOM <<<"$(frame_extents "$1")"
    ((WIDTH + ${FRAME_LEFT:-0} + ${FRAME_RIGHT:-0} >= $2))
}

# Waits until the window's frame spans the screen's width (maximised); then
# X, Y, WIDTH, HEIGHT and FRAME_LEFT/RIGHT/TOP/BOTTOM describe it.
wait_maximised() {
    local width
    width=$(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x.*/\1/p')
    poll 20 _frame_spans "$1" "$width" ||
        e2e_fail "the window is not maximised (${WIDTH}x${HEIGHT})"
    _frame_spans "$1" "$width"
}

screenshot() { "$IM_IMPORT" -window root "$1"; }

# Prints "r g b" of one pixel of an image file.
pixel_at() {
    "$IM_CONVERT" "$1" -crop "1x1+$2+$3" -depth 8 txt:- |
        sed -n 's/.*(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\).*/\1 \2 \3/p' | sed -n 1p
}

# Counts pixels that differ by more than FUZZ between a WxH block of image
# A at (ax, ay) and the same-sized block of image B at (bx, by).
block_difference() {
    local a=$1 ax=$2 ay=$3 b=$4 bx=$5 by=$6 w=$7 h=$8 fuzz=${9:-4%}
    "$IM_COMPARE" -metric AE -fuzz "$fuzz" "$a[${w}x${h}+${ax}+${ay}]" \
        "$b[${w}x${h}+${bx}+${by}]" null: 2>&1 | sed 's/[^0-9.].*//'
}

# Prints the colours of a vertical run of N pixels from (x, y) down, one
# "r g b" line per pixel.
column_pixels() {
    "$IM_CONVERT" "$1" -crop "1x$4+$2+$3" +repage -depth 8 txt:- |
        sed -n 's/^[0-9]*,[0-9]*: *(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\).*/\1 \2 \3/p'
}

# The first white row of the main window's client area below its menu bar,
# in screenshot SHOT of a window whose geometry window_geometry has read.
client_top() {
    local shot=$1 y=$Y previous= pixel
    while read -r pixel; do
        if [ "$pixel" = "255 255 255" ] && [ -n "$previous" ] && [ "$previous" != "$pixel" ]; then
            echo "$y"
            return 0
        fi
        previous=$pixel
        y=$((y + 1))
    done < <(column_pixels "$shot" $((X + 4)) "$Y" 80)
    return 1
}

# Sets PANEL_X, PANEL_Y: where the photograph's top-left corner is on the
# screen. The 600 x 447 picture panel centres itself on the window's outer
# size, measured from the client area's corner. Picture coordinates (px, py)
# are then at (PANEL_X + px, PANEL_Y + py).
locate_panel() {
    local wid=$1 shot=$2 top
    window_geometry "$wid" || return 1
    read -r FRAME_LEFT FRAME_RIGHT FRAME_TOP FRAME_BOTTOM <<<"$(frame_extents "$wid")"
    top=$(client_top "$shot") || return 1
    PANEL_X=$((X + (WIDTH + FRAME_LEFT + FRAME_RIGHT - 600) / 2))
    PANEL_Y=$((top + (HEIGHT + FRAME_TOP + FRAME_BOTTOM - 447) / 2))
}

# Waits until the program has ended; fails after the timeout.
wait_exit() {
    local timeout=${1:-10}
    poll "$timeout" eval '! app_running' || e2e_fail "the program is still running"
    wait "$APP_PID" 2>/dev/null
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

# ---- Windows by title, the pointer, pixels of drawn controls -------------

window_shown() { _window_found "$1"; }
window_hidden() { ! _window_found "$1"; }

# Waits until no visible window is titled exactly NAME.
wait_window_gone() {
    local name=$1 timeout=${2:-$E2E_TIMEOUT}
    poll "$timeout" window_hidden "$name" || e2e_fail "the window '$name' is still shown"
}

# Prints how many windows titled exactly NAME exist, shown or hidden.
window_count_named() { xdo_search --name "^$1\$" | wc -l; }

# The program's visible windows, one id a line, sorted; diff two lists to
# find a window that has just opened (a drop-down menu has no title).
app_windows() { xdo_search --onlyvisible --pid "$APP_PID" | sort; }

# Waits for a visible window of the program that is not in the list BEFORE
# and prints its id.
wait_new_window() {
    local before=$1 timeout=${2:-10} deadline=$((SECONDS + ${2:-10})) id
    while ((SECONDS < deadline)); do
        id=$(comm -13 <(echo "$before") <(app_windows) | sed -n 1p)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Moves the pointer and waits until the server has it there. (xdotool's own
# --sync can wait many seconds when the pointer is already in place.)
pointer_at() { [ "$(xdotool getmouselocation 2>/dev/null | cut -d' ' -f1-2)" = "x:$1 y:$2" ]; }
move_pointer() {
    xdotool mousemove "$1" "$2"
    poll 5 pointer_at "$1" "$2" || e2e_fail "the pointer did not reach ($1, $2)"
}

# Clicks the close box of a window's frame: openbox puts it rightmost on the
# title bar.
click_close_box() {
    window_geometry "$1" || return 1
    local left right top bottom
    read -r left right top bottom <<<"$(frame_extents "$1")"
    ((${top:-0} > 0)) || e2e_fail "window $1 has no title bar"
    xdotool mousemove "$((X + WIDTH + right - 8))" "$((Y - top / 2))" click 1
}

# Opens a menu of a window's menu bar from the keyboard (Alt and the
# menu's mnemonic letter), waits until it is on the screen and prints its id.
open_menu() {
    focus_window "$1"
    local before
    before=$(app_windows)
    xdotool key --clearmodifiers "alt+$2"
    wait_new_window "$before" 10
}

# Gives the keyboard to a window (the manager may refuse the active state).
focus_window() {
    timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null ||
        timeout 5 xdotool windowfocus --sync "$1"
}

# Sets CIRCLE_X, CIRCLE_Y: the screen position of the centre of a circle at
# (left, top) with size (width, height) on the photograph; needs PANEL_X/Y.
circle_centre() {
    CIRCLE_X=$((PANEL_X + $1 + $3 / 2))
    CIRCLE_Y=$((PANEL_Y + $2 + $4 / 2))
}

# Names the colour of one pixel of a jumper drawing: "cap" for the dark red
# jumper colour, "base" for the grey base, "pin" for yellow, else "other".
pixel_kind() {
    local r g b
    read -r r g b <<<"$(pixel_at "$1" "$2" "$3")"
    if ((r >= 100 && r <= 160 && g <= 40 && b <= 40)); then
        echo cap
    elif ((r >= 100 && r <= 160 && g >= 100 && g <= 160 && b >= 100 && b <= 160 &&
        r - g <= 12 && g - r <= 12 && b - g <= 12 && g - b <= 12)); then
        echo base
    elif ((r >= 200 && g >= 200 && b <= 60)); then
        echo pin
    else
        echo "other($r,$g,$b)"
    fi
}

# Keeps a copy of a screenshot under E2E_SHOTS (a folder) when it is set,
# cropped to a window's client area when a window id is given.
# Runs in a subshell so that the caller's X, Y, WIDTH, HEIGHT stay as they were.
keep_shot() (
    shot=$1 name=$2 wid=${3:-}
    [ -n "${E2E_SHOTS:-}" ] || exit 0
    mkdir -p "$E2E_SHOTS"
    if [ -n "$wid" ] && window_geometry "$wid"; then
        "$IM_CONVERT" "$shot" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage \
            "$E2E_SHOTS/$name.png"
    else
        cp "$shot" "$E2E_SHOTS/$name.png"
    fi
)

# Counts the dark pixels (every channel below 90) of a WxH block of an image
# at (x, y): text, outlines, check marks.
dark_pixels() {
    "$IM_CONVERT" "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- |
        sed -n 's/^[0-9]*,[0-9]*: *(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\).*/\1 \2 \3/p' |
        awk '$1 < 90 && $2 < 90 && $3 < 90 { n++ } END { print n + 0 }'
}

# ---- Frames as the window manager has them -------------------------------

# Sets FX, FY, FW, FH: a window's outer (frame) geometry on the screen, from
# its client area and the manager's frame extents.
frame_geometry() {
    window_geometry "$1" || return 1
    local left right top bottom
    read -r left right top bottom <<<"$(frame_extents "$1")"
    [ -n "$bottom" ] || return 1
    FX=$((X - left)) FY=$((Y - top))
    FW=$((WIDTH + left + right)) FH=$((HEIGHT + top + bottom))
}

# The window manager's work area: "x y width height" of the first desktop.
work_area() {
    xprop -root _NET_WORKAREA | sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p'
}

# The window's _NET_WM_STATE atoms, comma-separated (empty for none).
wm_state() { xprop -id "$1" _NET_WM_STATE | sed -n 's/.*= *//p' | tr -d ' '; }

# Whether the window is mapped and viewable (not iconified, not withdrawn).
window_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
