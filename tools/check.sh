#!/usr/bin/env bash
# The developer's loop: builds only what the chosen cases need, incrementally,
# and runs them, side by side. Cases that belong on an X server start one of
# their own, so nothing here needs a display.
#
#   bash tools/check.sh                 # every case of the normal build
#   bash tools/check.sh unit            # a kind: unit xcb e2e package fuzz-seed static
#   bash tools/check.sh windowkeeper    # cases whose name matches (offscreen and _xcb)
#   bash tools/check.sh 'e2e_frames' -V # further arguments go to ctest
#
# SANITIZE=1 uses the sanitizer build instead (the fuzzers' seed cases live
# there); JOBS sets how many cases run at once (default: the cores).
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tools/trees.sh"

selection=()
if (($# > 0)); then
    case $1 in
    unit | xcb | e2e | package | fuzz-seed | static) selection=(-L "^$1\$") ;;
    *) selection=(-R "$1") ;;
    esac
    shift
fi

tree=normal
[ -n "${SANITIZE:-}" ] && tree=sanitizer
dir=${normal_tree}
[ "$tree" = sanitizer ] && dir=$sanitizer_tree

# Configured once; afterwards ninja runs cmake again only when a build file
# changed, which also brings the list of cases up to date.
if [ ! -f "$dir/build.ninja" ]; then
    configure_tree "$tree" || exit 1
fi
cmake --build "$dir" --target build.ninja >/dev/null || exit 1

mapfile -t cases < <(cd "$dir" && ctest -N "${selection[@]}" | sed -n 's/^ *Test *#[0-9]*: //p')
if ((${#cases[@]} == 0)); then
    echo "no case matches ${selection[*]:-anything}" >&2
    exit 1
fi
mapfile -t targets < <(printf '%s\n' "${cases[@]}" |
    awk 'NR == FNR { want[$1] = 1; next } ($1 in want) { for (i = 2; i <= NF; i++) print $i }' \
        - "$dir/case-targets.txt" | sort -u)
echo "== building ${#targets[@]} targets for ${#cases[@]} cases"
cmake --build "$dir" --target "${targets[@]}" || exit 1

[ "$tree" = sanitizer ] && sanitizer_environment
cd "$dir" && ctest "${selection[@]}" --output-on-failure -j "${JOBS:-$(nproc)}" "$@"
