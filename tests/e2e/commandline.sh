#!/usr/bin/env bash
# The real program's command line with no display at all: --help, --version
# and usage errors answer on the right stream with the right status, and a
# start without a display ends with one sentence and status 1 instead of
# Qt's abort. Qt's own options keep working.
# Usage: commandline.sh SETTINGS_EXECUTABLE
source "$(dirname "$0")/lib.sh"

exe=$1
version=$(sed -n 's/^project(Settings VERSION \([0-9.]*\).*/\1/p' \
    "$(dirname "$0")/../../CMakeLists.txt")
[ -n "$version" ] || e2e_fail "no project version in CMakeLists.txt"
usage="Usage: twinport-settings [options] [FILE]"

# Runs the program with no display; sets STATUS and the files out and err.
headless() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" \
        >"$E2E_TMP/out" 2>"$E2E_TMP/err"
    STATUS=$?
}
lines() { wc -l <"$E2E_TMP/$1"; }
line() { sed -n "${2}p" "$E2E_TMP/$1"; }

# arguments | status | stream written | its first line | its second line (none:
# the only line, unless it starts the usage)
cases=(
    "--help|0|out|$usage|"
    "-h|0|out|$usage|"
    "--version|0|out|twinport-settings $version|"
    "-v -platform offscreen|0|out|twinport-settings $version|"
    "--bogus|2|err|twinport-settings: Unknown option 'bogus'.|$usage"
    "a.twinport card.jpg|2|err|twinport-settings: Unexpected argument 'card.jpg'.|$usage"
)
for case in "${cases[@]}"; do
    IFS='|' read -r arguments status stream first second <<<"$case"
    read -ra argv <<<"$arguments"
    headless "$exe" "${argv[@]}"
    other=out
    [ "$stream" = out ] && other=err
    [ "$STATUS" = "$status" ] || e2e_fail "'$arguments': status $STATUS, expected $status"
    [ "$(line "$stream" 1)" = "$first" ] ||
        e2e_fail "'$arguments': first line '$(line "$stream" 1)', expected '$first'"
    if [ -n "$second" ]; then
        [ "$(line "$stream" 2)" = "$second" ] ||
            e2e_fail "'$arguments': second line '$(line "$stream" 2)', expected '$second'"
    elif [ "$first" != "$usage" ]; then
        [ "$(lines "$stream")" = 1 ] || e2e_fail "'$arguments' printed more than one line"
    fi
    [ ! -s "$E2E_TMP/$other" ] || e2e_fail "'$arguments' wrote to std$other: $(cat "$E2E_TMP/$other")"
    e2e_log "'$arguments': status $status, $first"
done

# A display number that nothing serves.
n=900
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
for display in "" ":$n"; do
    if [ -z "$display" ]; then
        headless "$exe"
    else
        headless env DISPLAY="$display" "$exe"
    fi
    what="start with DISPLAY='$display'"
    [ "$STATUS" = 1 ] || e2e_fail "$what: status $STATUS, expected 1: $(cat "$E2E_TMP/err")"
    [ "$(lines err)" = 1 ] || e2e_fail "$what: not one line on stderr: $(cat "$E2E_TMP/err")"
    grep -q "desktop session" "$E2E_TMP/err" || e2e_fail "$what: $(cat "$E2E_TMP/err")"
    [ -z "$display" ] || grep -qF "display $display " "$E2E_TMP/err" ||
        e2e_fail "$what: the display is not named: $(cat "$E2E_TMP/err")"
    [ ! -s "$E2E_TMP/out" ] || e2e_fail "$what wrote to stdout"
    e2e_log "$what: $(cat "$E2E_TMP/err")"
done

# Qt's offscreen platform needs no display: the program starts and stays up
# until it is stopped (status 124 from timeout), rather than ending at once.
headless timeout 5 "$exe" -platform offscreen
[ "$STATUS" = 124 ] || e2e_fail "-platform offscreen: status $STATUS: $(cat "$E2E_TMP/err")"
! grep -q "desktop session" "$E2E_TMP/err" || e2e_fail "-platform offscreen: $(cat "$E2E_TMP/err")"
e2e_log "-platform offscreen runs without a display"
echo "command line checks passed"
