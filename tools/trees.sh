# The build trees that tools/test.sh and tools/check.sh share; sourced, with
# $top set to the source folder.
#   normal     build/ (or BUILD_DIR): the program as shipped (gcc,
#              RelWithDebInfo), its test programs, the benchmarks.
#   sanitizer  build-asan/ (or ASAN_BUILD_DIR): the same sources built by
#              clang with AddressSanitizer and UndefinedBehaviorSanitizer,
#              unoptimised with line tables only (a third of gcc's compile
#              time, and the reports still name the lines), and the fuzzers.

normal_tree=${BUILD_DIR:-$top/build}
sanitizer_tree=${ASAN_BUILD_DIR:-$top/build-asan}

# configure_tree normal|sanitizer: configures the tree, quietly unless it fails.
configure_tree() {
    local args log status
    case $1 in
    normal)
        args=(-B "$normal_tree" -DSETTINGS_BUILD_TESTS=ON ${CMAKE_ARGS:-})
        ;;
    sanitizer)
        args=(-B "$sanitizer_tree" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
              -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -gline-tables-only"
              -DCMAKE_C_FLAGS_DEBUG="-O0 -gline-tables-only" -DSETTINGS_SANITIZE=ON -DSETTINGS_BUILD_BENCH=OFF
              -DSETTINGS_BUILD_TESTS=ON)
        ;;
    esac
    log=$(cmake -S "$top" -G Ninja "${args[@]}" 2>&1)
    status=$?
    ((status == 0)) || printf '%s\n' "$log" >&2
    return $status
}

# Any sanitizer report, leaks included, fails the program that made it.
# verify_asan_link_order=0: a case may preload an instrumented fixture
# library into an uninstrumented system program.
sanitizer_environment() {
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    export LSAN_OPTIONS=suppressions=$top/tests/lsan.supp:print_suppressions=0
}
