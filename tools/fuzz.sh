#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ (or FUZZ_BUILD_DIR)
# and runs each over its seed corpus for SECONDS (default 60). New inputs go
# to a scratch corpus, never into the committed seeds; a crash, hang or
# sanitizer report leaves its input in build-fuzz/findings/ and fails.
#
#   bash tools/fuzz.sh            # one minute each
#   bash tools/fuzz.sh 3600       # an hour each
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${FUZZ_BUILD_DIR:-$top/build-fuzz}

# A clang tree made elsewhere (the test command's sanitizer tree) is used as
# it is configured; FUZZ_BUILT=1 says its fuzzers are built already (that
# command builds the rest of the tree meanwhile).
if [ -z "${FUZZ_BUILT:-}" ]; then
    if [ ! -f "$build/build.ninja" ]; then
        CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSETTINGS_BUILD_BENCH=OFF >/dev/null
    fi
    cmake --build "$build" --target fuzz_rtf fuzz_jpeg fuzz_settings
fi

findings=$build/findings
mkdir -p "$findings"
export QT_QPA_PLATFORM=offscreen
status=0
run() {
    local name=$1 corpus=$2
    shift 2
    local scratch=$build/corpus_$name
    mkdir -p "$scratch"
    echo "== $name: ${seconds}s"
    # One process, so that a finding stops the run at once and the report
    # stays readable; -timeout turns a hang into a finding.
    if ! "$build/tests/$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/$name-" "$@" \
        "$scratch" "$top/tests/fuzz/$corpus" >"$build/$name.log" 2>&1; then
        tail -n 60 "$build/$name.log"
        echo "== $name FAILED; inputs in $findings"
        status=1
    else
        grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ *DONE)' \
            "$build/$name.log" || true
    fi
}
run fuzz_rtf corpus_rtf -dict="$top/tests/fuzz/rtf.dict"
run fuzz_jpeg corpus_jpeg
# Inputs may grow past the reader's 64 KB limit, from the seed at the limit.
run fuzz_settings corpus_settings -dict="$top/tests/fuzz/settings.dict" -max_len=66000
exit $status
