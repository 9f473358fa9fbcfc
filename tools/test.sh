#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite headless.
# Two build trees (tools/trees.sh), each building only what its cases need:
#   normal     every case (tests/README.md): the test programs offscreen
#              and on an X server with a window manager, the end-to-end
#              cases, the package and the program file's checks;
#   sanitizer  the test programs offscreen, the fuzzers' seeds and the
#              end-to-end cases that exercise memory and file paths, under
#              AddressSanitizer and UndefinedBehaviorSanitizer (any report,
#              leaks included, fails its case); and each fuzzer for
#              FUZZ_SECONDS (default 30; 0 skips them).
# The normal tree is built first with both cores; its cases then run while
# the sanitizer tree builds and runs. Every pass runs even when another
# fails; the time of each phase is printed at the end. Exits non-zero when
# any pass failed.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tools/trees.sh"
run_start=$SECONDS
"$top/tools/deps.sh" || exit 1
logs=$(mktemp -d "${TMPDIR:-/tmp}/settings-test.XXXXXX")
trap 'rm -rf "$logs"' EXIT

# phase NAME COMMAND...: runs a phase into its own log, and notes its time
# and outcome.
phase() {
    local name=$1 start=$SECONDS status
    shift
    echo "== $name: started"
    "$@" >"$logs/$name.log" 2>&1
    status=$?
    printf '%s %d %d\n' "$name" $((SECONDS - start)) $status >>"$logs/phases"
    echo "== $name: $( ((status == 0)) && echo done || echo FAILED) in $((SECONDS - start)) s"
    return $status
}

build() { cmake --build "$1" --target test-programs; }
# Builds and fuzzers that run beside cases yield the processors to them:
# the cases wait for windows and events with time limits, and a build is
# none the worse for using only what they leave.
beside_cases() { (renice -n 19 -p "$BASHPID" >/dev/null && "$@"); }
cases() {
    (cd "$1" && ctest --output-on-failure -j "$2")
}
sanitizer_cases() {
    sanitizer_environment
    cases "$sanitizer_tree" 3
}
fuzzers() {
    FUZZ_BUILD_DIR=$sanitizer_tree FUZZ_BUILT=1 beside_cases "$top/tools/fuzz.sh" \
        "${FUZZ_SECONDS:-30}"
}

phase configure-normal configure_tree normal &
phase configure-sanitizer configure_tree sanitizer &
wait

# The fuzzers are built first and fuzz while the rest of the tree builds,
# so that no processor stands idle at the end.
sanitizer_pass() {
    local fuzzing=$((${FUZZ_SECONDS:-30} > 0))
    if ((fuzzing)) && phase build-fuzzers beside_cases cmake --build "$sanitizer_tree" \
        --target fuzz_rtf fuzz_jpeg fuzz_settings; then
        phase fuzzers fuzzers &
    fi
    phase build-sanitizer beside_cases build "$sanitizer_tree" || return
    phase cases-sanitizer sanitizer_cases
    wait
}
# The normal tree's cases mostly wait for windows and files; the sanitizer
# tree builds meanwhile.
if phase build-normal build "$normal_tree"; then
    phase cases-normal cases "$normal_tree" 3 &
fi
sanitizer_pass
wait

# What failed, in full; then the time of every phase.
for log in "$logs"/*.log; do
    name=$(basename "$log" .log)
    if ! grep -q "^$name [0-9]* 0\$" "$logs/phases"; then
        echo
        echo "==== $name FAILED:"
        cat "$log"
    fi
done
echo
echo "== phases (seconds)"
sort -k1,1 "$logs/phases" | while read -r name seconds status; do
    printf '  %-20s %5d  %s\n' "$name" "$seconds" "$( ((status == 0)) && echo ok || echo FAILED)"
done
printf '  %-20s %5d\n' total $((SECONDS - run_start))

# One closing line for all the cases of both trees.
passed=0 failed=0
for log in "$logs"/cases-*.log; do
    [ -f "$log" ] || continue
    read -r p f < <(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests failed out of \([0-9]*\)$/\1 \2/p' "$log" |
        awk '{ print $2 - $1, $1 }')
    passed=$((passed + ${p:-0})) failed=$((failed + ${f:-0}))
done
status=0
if grep -q ' [1-9][0-9]*$' "$logs/phases"; then
    echo "FAILED: $(awk '$3 != 0 { printf "%s ", $1 }' "$logs/phases")"
    status=1
fi
echo "cases: $passed passed, $failed failed"
exit $status
