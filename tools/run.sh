#!/usr/bin/env bash
# Installs what is missing, builds and starts the program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# The program opens windows: without a display there is no point in
# spending minutes on packages and a build first.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: run it inside a desktop session, or under a virtual one with" \
       "'xvfb-run -a -s \"-screen 0 1280x1024x24\" bash tools/run.sh'." >&2
  exit 1
fi
extra=()
# A Wayland session without XWayland needs Qt's Wayland platform plugin;
# with XWayland the program runs as an X11 client (see README).
if [ -n "${WAYLAND_DISPLAY:-}" ] && [ -z "${DISPLAY:-}" ]; then
  extra+=(qt6-wayland)
fi
"$top/tools/deps.sh" "${extra[@]}"
"$top/tools/build.sh" --target Settings
exec "${BUILD_DIR:-$top/build}/Settings"
