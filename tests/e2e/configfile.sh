#!/usr/bin/env bash
# Saved configurations with the real program. Without any display,
# --export-sheet writes the sheet of a settings file, or of the factory
# settings, read back with pdftotext, and fails with one sentence. Then on
# Xvfb + openbox: a settings file named on the command line is open at
# start, File > Save Settings As saves it through the real file dialog, File
# > Open Settings opens another one through it, and a bad file ends in one
# message box and changes nothing. Help > About shows the program's box.
# Usage: configfile.sh SETTINGS_EXECUTABLE
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

exe=$1
for tool in pdftotext xdotool; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing"
done

# A home of its own: the dialogs start in its documents folder.
export HOME="$E2E_TMP/home"
docs="$HOME/Documents"
mkdir -p "$docs"
export XDG_CONFIG_HOME="$HOME/.config"

# The settings of a file: its lines without comments and blank lines.
settings_of() { grep -v '^[#;]' "$1" | sed '/^[[:space:]]*$/d'; }
same_settings() {
    [ -s "$2" ] || e2e_fail "no file $2"
    [ "$(settings_of "$1")" = "$(settings_of "$2")" ] ||
        e2e_fail "$2 holds $(settings_of "$2"), expected $(settings_of "$1")"
}
sheet_text() { pdftotext -raw "$1" - | tr -s ' \n' '  '; }
headless() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" \
        >"$E2E_TMP/out" 2>"$E2E_TMP/err"
    STATUS=$?
}

nocap="$E2E_TMP/lab.twinport"
cat >"$nocap" <<'SETTINGS'
# The lab's cards
format = 1
card = TWINPORT-2
Communication Protocol = RS-422
Output Termination = Termination off
Input Termination = Termination on
Clock Rate = X1
Clock Rate jumper = No cap fitted
SETTINGS
x4="$docs/fast.twinport"
cat >"$x4" <<'SETTINGS'
format = 1
card = TWINPORT-2
Communication Protocol = RS-485
Output Termination = Termination on
Input Termination = Termination off
Clock Rate = X4
SETTINGS
bad="$docs/broken.twinport"
sed 's/^Clock Rate = X4$/Clock Rate = X8/' "$x4" >"$bad"

# ---- The sheet of a file and of the factory settings, with no display.
headless "$exe" --export-sheet "$E2E_TMP/lab.pdf" "$nocap"
[ "$STATUS" = 0 ] || e2e_fail "export of $nocap: status $STATUS: $(cat "$E2E_TMP/err")"
[ ! -s "$E2E_TMP/out" ] && [ ! -s "$E2E_TMP/err" ] ||
    e2e_fail "export wrote: $(cat "$E2E_TMP/out" "$E2E_TMP/err")"
text=$(sheet_text "$E2E_TMP/lab.pdf")
for row in "1 Communication Protocol RS-422" "2 Output Termination Termination off" \
    "3 Input Termination Termination on" "4 Clock Rate No cap fitted" " COM " \
    "The photograph shows the card as shipped"; do
    grep -qF "$row" <<<"$text" || e2e_fail "the sheet of $nocap lacks '$row': $text"
done
e2e_log "--export-sheet without a display: the cap fitted nowhere is printed as such"

headless "$exe" --export-sheet "$E2E_TMP/factory.pdf"
[ "$STATUS" = 0 ] || e2e_fail "factory export: status $STATUS: $(cat "$E2E_TMP/err")"
text=$(sheet_text "$E2E_TMP/factory.pdf")
for row in "1 Communication Protocol RS-485" "4 Clock Rate X1"; do
    grep -qF "$row" <<<"$text" || e2e_fail "the factory sheet lacks '$row': $text"
done
e2e_log "--export-sheet of the factory settings"

# arguments | what the one line on stderr says
failures=(
    "$E2E_TMP/bad.pdf $bad|$bad: Line 6: \"X8\" is not a value of Clock Rate (X1, X4)."
    "$E2E_TMP/no/folder.pdf|could not be written to $E2E_TMP/no/folder.pdf"
)
for case in "${failures[@]}"; do
    IFS='|' read -r arguments expected <<<"$case"
    read -ra argv <<<"$arguments"
    headless "$exe" --export-sheet "${argv[@]}"
    [ "$STATUS" = 1 ] || e2e_fail "'$arguments': status $STATUS, expected 1"
    [ "$(wc -l <"$E2E_TMP/err")" = 1 ] || e2e_fail "'$arguments': $(cat "$E2E_TMP/err")"
    grep -qF "$expected" "$E2E_TMP/err" || e2e_fail "'$arguments': $(cat "$E2E_TMP/err")"
    [ ! -e "${argv[0]}" ] || e2e_fail "'$arguments' left ${argv[0]}"
    e2e_log "'$arguments': $(cat "$E2E_TMP/err")"
done

# ---- The guide started with a settings file.
start_xvfb 1280x1024x24
start_wm
start_app "$exe" "$nocap"
wid=$(wait_window "Setup") || exit 1
wait_maximised "$wid"
help=$(wait_window "Instructions for Settings utility") || exit 1
click_close_box "$help"
wait_window_gone "Instructions for Settings utility" 10

# Runs a file dialog titled TITLE from the main window with KEYS and enters
# NAME in it. Sets DIALOG to its id.
file_dialog() {
    local keys=$1 title=$2 name=$3
    focus_window "$wid"
    xdotool key --clearmodifiers "$keys"
    DIALOG=$(wait_window "$title" 10) || exit 1
    focus_window "$DIALOG"
    # The name field holds a proposed name, selected or not: replace it.
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$name"
    xdotool key Return
    poll 10 eval '! window_viewable "$DIALOG"' || e2e_fail "the dialog '$title' stayed open"
}
save_as() {
    file_dialog ctrl+s "Save Settings As" "$1"
    poll 20 test -s "$docs/$1.twinport" || e2e_fail "no $1.twinport: $(ls -A "$docs")"
}

save_as started
same_settings "$nocap" "$docs/started.twinport"
e2e_log "the file named on the command line was open: saved again, it reads the same"

# ---- Open through the dialog, then a bad file.
file_dialog ctrl+o "Open Settings" "$x4"
save_as opened
same_settings "$x4" "$docs/opened.twinport"
e2e_log "File > Open Settings set every option as the file says"

file_dialog ctrl+o "Open Settings" "$bad"
box_shown() {
    BOX=$(_find_window "Open Settings")
    [ -n "$BOX" ] && [ "$BOX" != "$DIALOG" ]
}
poll 10 box_shown || e2e_fail "no message box about $bad"
screenshot "$E2E_TMP/box.png"
keep_shot "$E2E_TMP/box.png" configfile-bad-file "$BOX"
focus_window "$BOX"
xdotool key Return
poll 10 eval '! window_viewable "$BOX"' || e2e_fail "the message box stayed open"
save_as after-bad
same_settings "$x4" "$docs/after-bad.twinport"
[ "$(ls -A "$docs" | sort | tr '\n' ' ')" = \
    "after-bad.twinport broken.twinport fast.twinport opened.twinport started.twinport " ] ||
    e2e_fail "the documents folder holds: $(ls -A "$docs")"
e2e_log "a bad file gave one message box and changed nothing"

# ---- Help > About from the keyboard.
open_menu "$wid" h >/dev/null || e2e_fail "alt+h opened no menu"
xdotool key a
about=$(wait_window "About Twinport Settings" 10) || exit 1
screenshot "$E2E_TMP/about.png"
keep_shot "$E2E_TMP/about.png" configfile-about "$about"
focus_window "$about"
xdotool key Return
wait_window_gone "About Twinport Settings" 10
app_running || e2e_fail "the program ended"

# ---- A bad file named on the command line: the guide starts with the
# factory settings and says why once its window is up.
open_menu "$wid" f >/dev/null || e2e_fail "alt+f opened no menu"
xdotool key e
wait_exit 10
start_app "$exe" "$bad"
wid=$(wait_window "Setup") || exit 1
DIALOG=none # no file dialog this time: any window of that title is the box
poll 20 box_shown || e2e_fail "no message box about $bad at start"
focus_window "$BOX"
xdotool key Return
poll 10 eval '! window_viewable "$BOX"' || e2e_fail "the message box stayed open"
help=$(wait_window "Instructions for Settings utility") || exit 1
click_close_box "$help"
wait_window_gone "Instructions for Settings utility" 10
save_as factory
factory="$E2E_TMP/factory.twinport"
printf '%s\n' "format = 1" "card = TWINPORT-2" "Communication Protocol = RS-485" \
    "Output Termination = Termination on" "Input Termination = Termination on" \
    "Clock Rate = X1" >"$factory"
same_settings "$factory" "$docs/factory.twinport"
e2e_log "a bad file on the command line: one message box, the factory settings"
echo "1 passed, 0 failed"
