#!/usr/bin/env bash
# The setup sheet from the running guide: a choice made in a popup by
# keyboard, then File > Export Setup Sheet as PDF through the real file
# dialog, the file name typed in; the PDF is one page naming the choice.
# Ctrl+P opens the print preview, and Esc closes it.
# Usage: setupsheet.sh SETTINGS_EXECUTABLE
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

exe=$1
for tool in pdfinfo pdftotext; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing (package poppler-utils)"
done

# A home of its own: the dialog starts in its documents folder.
export HOME="$E2E_TMP/home"
mkdir -p "$HOME/Documents"
export XDG_CONFIG_HOME="$HOME/.config"

start_xvfb 1280x1024x24
start_wm
start_app "$exe"
wid=$(wait_window "Setup") || exit 1
wait_maximised "$wid"

# ---- Start the tour from the instructions: the protocol popup opens; a
# click into its drop-down's text field (64, 32 in the panel that fills
# the popup) and Down choose RS-422, whose jumper (11, 60, 34 x 18) then
# shows its cap.
help=$(wait_window "Instructions for Settings utility") || exit 1
focus_window "$help"
xdotool key Return
popup=$(wait_window "Communication Protocol" 10) || exit 1
window_geometry "$popup"
xdotool mousemove $((X + 64 + 30)) $((Y + 32 + 10)) click 1
xdotool key Down
rs422_fitted() {
    screenshot "$E2E_TMP/popup.png" || return 1
    [ "$(pixel_kind "$E2E_TMP/popup.png" $((X + 11 + 17)) $((Y + 60 + 9)))" = cap ]
}
poll 10 rs422_fitted || e2e_fail "RS-422 was not chosen in the popup"
e2e_log "RS-422 chosen in the protocol popup"

# ---- File > Export Setup Sheet as PDF from the keyboard: alt+f, then D.
open_menu "$wid" f >/dev/null || e2e_fail "alt+f opened no menu"
xdotool key d
dialog=$(wait_window "Export Setup Sheet as PDF" 10) || exit 1
focus_window "$dialog"
screenshot "$E2E_TMP/dialog.png"
keep_shot "$E2E_TMP/dialog.png" setupsheet-dialog "$dialog"
# The name field holds the proposed name, selected or not: replace it.
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "typed-sheet"
xdotool key Return
sheet="$HOME/Documents/typed-sheet.pdf"
poll 20 test -s "$sheet" || e2e_fail "no $sheet after the dialog: $(ls -la "$HOME/Documents")"
wait_window_gone "Export Setup Sheet as PDF" 10
e2e_log "the dialog wrote $sheet"

pages=$(pdfinfo "$sheet" | sed -n 's/^Pages: *//p')
[ "$pages" = 1 ] || e2e_fail "the sheet has '$pages' pages"
text=$(pdftotext -raw "$sheet" - | tr -s ' \n' '  ')
for row in "1 Communication Protocol RS-422" "2 Output Termination Termination on" \
    "3 Input Termination Termination on" "4 Clock Rate X1"; do
    grep -qF "$row" <<<"$text" || e2e_fail "the sheet lacks '$row': $text"
done
# Nothing else was left in the folder (no temporary file).
[ "$(ls -A "$HOME/Documents")" = "typed-sheet.pdf" ] ||
    e2e_fail "the documents folder holds: $(ls -A "$HOME/Documents")"
e2e_log "one page, the four options with RS-422 chosen"

# ---- Ctrl+P opens the print preview; Esc closes it.
focus_window "$wid"
xdotool key --clearmodifiers ctrl+p
preview=$(wait_window "Print Setup Sheet" 20) || exit 1
screenshot "$E2E_TMP/preview.png"
keep_shot "$E2E_TMP/preview.png" setupsheet-preview "$preview"
focus_window "$preview"
xdotool key Escape
wait_window_gone "Print Setup Sheet" 10
app_running || e2e_fail "the program ended"
e2e_log "the print preview opened with Ctrl+P and closed with Esc"
echo "1 passed, 0 failed"
