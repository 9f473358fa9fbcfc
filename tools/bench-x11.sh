#!/usr/bin/env bash
# Runs the paired start-up and memory benchmark on a private X server with a
# window manager (Xvfb + openbox), as users run the program, and then the
# paired hover benchmark when its programs are given. Called by
# tools/bench.sh inside dbus-run-session; writes the benchmarks' JSON and
# the load averages before and after the runs.
#
#   bash tools/bench-x11.sh BENCH_DISPLAY RESULT_JSON LOAD_FILE \
#       [PROGRAM HOVER_YARDSTICK LAYOUT_JSON HOVER_JSON]
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tests/e2e/lib.sh"
bench=$1
json=$2
load=$3

start_xvfb 1920x1080x24
start_wm
read -r l1 l5 l15 _ </proc/loadavg
"$bench" --benchmark_out="$json" --benchmark_out_format=json
status=$?
if ((status == 0 && $# >= 7)); then
    /usr/bin/python3 "$top/tools/bench-hover.py" "$4" "$5" "$6" "$7"
    status=$?
fi
read -r e1 e5 e15 _ </proc/loadavg
echo "$l1 / $l5 / $l15 at the start, $e1 / $e5 / $e15 at the end" >"$load"
exit $status
