#!/usr/bin/env bash
# Runs one test program on a private X server with a window manager: Xvfb of
# 1280 x 1024 on a free display, openbox managing it, inside a D-Bus session
# of its own, QT_QPA_PLATFORM=xcb. Window frames, placement, activation and
# pointer events then behave as on a desktop, which the offscreen platform
# cannot show. Every program has a server of its own, so that such cases run
# side by side without sharing a pointer or the focus.
#   xcb_case.sh PROGRAM [ARGUMENTS]
set -uo pipefail

# Without a session bus of its own, Qt starts one that outlives the program.
if [ -z "${SETTINGS_XCB_SESSION:-}" ]; then
    SETTINGS_XCB_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi
unset SETTINGS_XCB_SESSION WAYLAND_DISPLAY

source "$(dirname "$0")/e2e/lib.sh"
start_xvfb 1280x1024x24
start_wm
QT_QPA_PLATFORM=xcb "$@"
exit $?
