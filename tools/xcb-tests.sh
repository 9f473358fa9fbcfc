#!/usr/bin/env bash
# Runs the unit tests (CTest label "unit") a second time on a real X server:
# a private Xvfb of 1280 x 1024 on a free display with openbox managing it,
# inside a D-Bus session of its own, QT_QPA_PLATFORM=xcb. Window frames,
# placement, activation and pointer events then behave as on a desktop,
# which the offscreen platform cannot show.
# Usage: tools/xcb-tests.sh [BUILD_DIR [extra ctest arguments]]
# The tests run one at a time: they share the server's pointer and focus.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${BUILD_DIR:-$top/build}}" && pwd) || exit 1
shift $(($# > 0 ? 1 : 0))

# Without a session bus of its own, Qt starts one that outlives the tests.
if [ -z "${SETTINGS_XCB_SESSION:-}" ]; then
    SETTINGS_XCB_SESSION=1 exec dbus-run-session -- bash "$0" "$build" "$@"
fi

source "$top/tests/e2e/lib.sh"
start_xvfb 1280x1024x24
start_wm
cd "$build" || exit 1
SETTINGS_TEST_PLATFORM=xcb ctest -L unit --output-on-failure "$@"
