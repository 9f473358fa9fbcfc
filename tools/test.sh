#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite headless, in
# passes that all run even when one fails:
#   1. the normal build (build/, or BUILD_DIR), unit tests offscreen;
#   2. the unit tests of that build again on a private X server with a
#      window manager (Xvfb and openbox, QT_QPA_PLATFORM=xcb);
#   3. the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer
#      (build-asan/, or ASAN_BUILD_DIR); any sanitizer report, leaks included,
#      fails its test;
#   4. the fuzzers for FUZZ_SECONDS each (default 30; 0 skips them).
# Exits non-zero when any pass failed.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/deps.sh" || exit 1
export QT_QPA_PLATFORM=offscreen
failed=()

# Tests on, whatever an earlier configure left in the cache (a package
# recipe that turned them off would leave stale test programs behind).
echo "== normal build"
if CMAKE_ARGS="-DSETTINGS_BUILD_TESTS=ON ${CMAKE_ARGS:-}" "$top/tools/build.sh"; then
    (cd "${BUILD_DIR:-$top/build}" && ctest --output-on-failure -j2) || failed+=(tests)
    echo "== unit tests on an X server with a window manager"
    "$top/tools/xcb-tests.sh" "${BUILD_DIR:-$top/build}" || failed+=(xcb-tests)
else
    failed+=(build)
fi

echo "== sanitizer build"
asan=${ASAN_BUILD_DIR:-$top/build-asan}
if cmake -S "$top" -B "$asan" -G Ninja -DSETTINGS_SANITIZE=ON -DSETTINGS_BUILD_BENCH=OFF \
    -DSETTINGS_BUILD_TESTS=ON \
    >/dev/null && cmake --build "$asan"; then
    (
        cd "$asan" || exit 1
        # verify_asan_link_order=0: a test may preload an instrumented fixture
        # library into an uninstrumented system program.
        export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0
        export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
        export LSAN_OPTIONS=suppressions=$top/tests/lsan.supp:print_suppressions=0
        ctest --output-on-failure -j2
    ) || failed+=(sanitizer-tests)
else
    failed+=(sanitizer-build)
fi

seconds=${FUZZ_SECONDS:-30}
if ((seconds > 0)); then
    echo "== fuzzers, ${seconds}s each"
    "$top/tools/fuzz.sh" "$seconds" || failed+=(fuzzers)
fi

if ((${#failed[@]})); then
    echo "FAILED: ${failed[*]}"
    exit 1
fi
echo "all passes succeeded"
