#!/usr/bin/env bash
# Exporting the setup sheet through the real file dialog where writing a
# file can go wrong:
# - without a home folder (HOME unset) the dialog proposes a name in the
#   current folder, and the sheet is written there;
# - a name that is a link leading nowhere, or a pipe, is refused with a
#   message box before any question whether to replace it, the dialog
#   stays open, and the link and the pipe stay as they were;
# - when the folder turns read-only between writing and renaming, the box
#   gives the real reason and the earlier sheet stays whole.
# The boxes are read as a screen reader reads them (AT-SPI).
# Usage: filewrite.sh SETTINGS_EXECUTABLE
# RENAME_FAULT_LIBRARY names the test seam that makes a folder read-only at
# the moment of a rename (tests/fixtures/renamefault).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Absolute: the program is started from another folder.
exe=$(readlink -f "$1")
# The system's interpreter: it has the Debian python3-pyatspi module.
python=/usr/bin/python3
client="$(readlink -f "$(dirname "${BASH_SOURCE[0]}")")/atspi_client.py"
"$python" -c 'import pyatspi' 2>/dev/null || e2e_fail "python3-pyatspi is missing"
atspi() { "$python" "$client" "$APP_PID" "$@"; }
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
title="Export Setup Sheet as PDF"

start_xvfb 1280x1024x24
start_wm

# Starts the program (the command given) and waits for its windows.
start_guide() {
    start_app "$@"
    wid=$(wait_window "Setup") || exit 1
    wait_maximised "$wid"
    # The instructions open by themselves; once they have, nothing takes the
    # keyboard from the dialog.
    wait_window "Instructions for Settings utility" >/dev/null || exit 1
}

stop_guide() {
    kill "$APP_PID" 2>/dev/null
    wait "$APP_PID" 2>/dev/null
    APP_PID=
}

# File > Export Setup Sheet as PDF; types NAME over the proposed one when
# given, and accepts.
export_as() {
    open_menu "$wid" f >/dev/null || e2e_fail "alt+f opened no menu"
    xdotool key d
    dialog=$(wait_window "$title" 10) || exit 1
    focus_window "$dialog"
    if [ -n "${1:-}" ]; then
        xdotool key --clearmodifiers ctrl+a
        xdotool type --delay 20 "$1"
    fi
    xdotool key Return
}

# A box titled like the dialog, other than the dialog itself: the dialog's
# replace question, or the program's message after the dialog has closed.
find_box() {
    local id
    BOX=
    for id in $(xdo_search --onlyvisible --name "^$title\$"); do
        [ "$id" != "$dialog" ] && BOX=$id
    done
    [ -n "$BOX" ]
}
box_says() { BOX_TEXT=$(atspi texts "$title" 2>/dev/null) && grep -qF -- "$1" <<<"$BOX_TEXT"; }
# Waits for the box saying TEXT, keeps a picture of it as NAME, and answers
# it with KEY. BOX_TEXT keeps all it said.
answer_box() {
    local text=$1 name=$2 key=$3
    poll 20 box_says "$text" || e2e_fail "no box saying '$text'; shown: ${BOX_TEXT:-nothing}"
    poll 10 find_box || e2e_fail "the box saying '$text' has no window"
    screenshot "$E2E_TMP/box.png"
    keep_shot "$E2E_TMP/box.png" "$name" "$BOX"
    focus_window "$BOX"
    xdotool key --clearmodifiers "$key"
    poll 10 eval '! window_viewable "$BOX"' || e2e_fail "$key did not answer the box '$text'"
}
could_not_save() { echo "The setup sheet could not be saved as \"$1\"."; }

# ---- No home folder: the current folder.
work="$E2E_TMP/work"
elsewhere="$E2E_TMP/elsewhere"
mkdir -p "$work" "$elsewhere"
cd "$work" || exit 1
start_guide env -u HOME "$exe"
export_as
sheet="$work/twinport-2-setup-sheet.pdf"
poll 20 test -s "$sheet" || e2e_fail "no $sheet: $(ls -la "$work")"
wait_window_gone "$title" 10
e2e_log "without HOME the sheet went to the current folder"

# The dialog stays open after refusing a name; Esc closes it.
close_dialog() {
    window_viewable "$dialog" || e2e_fail "the dialog closed on a refused name"
    focus_window "$dialog"
    xdotool key Escape
    wait_window_gone "$title" 10
}

# ---- A link that leads nowhere: refused at once, nothing created.
ln -s "$elsewhere/missing.pdf" "$work/dangling.pdf"
export_as "$work/dangling.pdf"
answer_box "$(could_not_save "$work/dangling.pdf")" filewrite-dangling-link Return
grep -qF "Link to a missing file" <<<"$BOX_TEXT" || e2e_fail "the box said: $BOX_TEXT"
close_dialog
[ -L "$work/dangling.pdf" ] && [ "$(readlink "$work/dangling.pdf")" = "$elsewhere/missing.pdf" ] ||
    e2e_fail "the link changed: $(ls -la "$work")"
[ -z "$(ls -A "$elsewhere")" ] || e2e_fail "a file appeared where the link leads: $(ls -A "$elsewhere")"
e2e_log "a link leading nowhere was refused and left alone"

# ---- A pipe: refused before any question whether to replace it.
mkfifo "$work/pipe.pdf"
export_as "$work/pipe.pdf"
answer_box "$(could_not_save "$work/pipe.pdf")" filewrite-pipe Return
grep -qF "Not a regular file" <<<"$BOX_TEXT" || e2e_fail "the box said: $BOX_TEXT"
close_dialog
[ -p "$work/pipe.pdf" ] || e2e_fail "the pipe is gone: $(ls -la "$work")"
e2e_log "a pipe was refused and left alone"
[ "$(ls -A "$work" | sort | tr '\n' ' ')" = "dangling.pdf pipe.pdf twinport-2-setup-sheet.pdf " ] ||
    e2e_fail "the folder holds: $(ls -A "$work")"
stop_guide

# ---- The folder turns read-only (immutable, which stops the superuser too)
# when the finished sheet is to take the earlier one's name.
probe="$E2E_TMP/probe"
mkdir "$probe"
if ! chattr +i "$probe" 2>/dev/null; then
    e2e_log "this system does not let us set the immutable flag: read-only folder skipped"
    echo "1 passed, 0 failed"
    exit 0
fi
chattr -i "$probe"
[ -f "${RENAME_FAULT_LIBRARY:-}" ] || e2e_fail "no rename seam ('${RENAME_FAULT_LIBRARY:-}')"
export HOME="$E2E_TMP/home"
export XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$HOME/Documents"
sheet="$HOME/Documents/twinport-2-setup-sheet.pdf"
printf 'an earlier sheet' >"$sheet"
start_guide env LD_PRELOAD="$RENAME_FAULT_LIBRARY" RENAME_FAULT=immutable "$exe"
export_as
answer_box "already exists" filewrite-replace-earlier y
answer_box "$(could_not_save "$sheet")" filewrite-read-only-folder Return
grep -qF "Operation not permitted" <<<"$BOX_TEXT" || e2e_fail "the box said: $BOX_TEXT"
[ "$(cat "$sheet")" = "an earlier sheet" ] || e2e_fail "the earlier sheet changed"
[ "$(ls -A "$HOME/Documents")" = "twinport-2-setup-sheet.pdf" ] ||
    e2e_fail "the documents folder holds: $(ls -A "$HOME/Documents")"
e2e_log "the folder's refusal was reported as such; the earlier sheet is whole"
stop_guide
echo "1 passed, 0 failed"
