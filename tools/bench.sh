#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench/, or BENCH_BUILD_DIR), runs
# them headless and writes the performance table to docs/performance.md (or
# the file given). Run it on a quiet machine: other work on the cores shows
# up in every figure.
#
#   bash tools/bench.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/docs/performance.md}
build=${BENCH_BUILD_DIR:-$top/build-bench}
"$top/tools/deps.sh"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSETTINGS_BUILD_TESTS=OFF -DSETTINGS_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target bench_startup bench_memory bench_highlight bench_jumpers

export QT_QPA_PLATFORM=offscreen
results=$build/results
mkdir -p "$results"
for name in startup memory highlight jumpers; do
    echo "== bench_$name"
    extra=()
    # Benchmarks without repetitions of their own get five, for medians.
    [[ $name == highlight || $name == jumpers ]] && extra=(--benchmark_repetitions=5)
    # Interleaved repetitions: a drift of the machine during the run then
    # spreads over every benchmark instead of favouring whichever ran first.
    "$build/bench/bench_$name" "${extra[@]}" --benchmark_enable_random_interleaving=true \
        --benchmark_out="$results/$name.json" \
        --benchmark_out_format=json
done

python3 - "$results" "$out" <<'EOF'
import json, os, platform, statistics, sys, time

results, out = sys.argv[1], sys.argv[2]
runs = {}
context = {}
for name in ("startup", "memory", "highlight", "jumpers"):
    with open(os.path.join(results, name + ".json")) as f:
        data = json.load(f)
    context = data["context"]
    for b in data["benchmarks"]:
        if b.get("error_occurred"):
            sys.exit("benchmark %s failed: %s" % (b["name"], b.get("error_message")))
        if b.get("run_type") == "iteration":
            # "BM_X/iterations:5/repeats:5/manual_time" -> "BM_X"; arguments stay.
            parts = [p for p in b["run_name"].split("/")
                     if ":" not in p and p not in ("manual_time", "real_time")]
            runs.setdefault("/".join(parts), []).append(b)

UNIT = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

def ms(name):
    """Median real time of a benchmark's repetitions, in milliseconds."""
    return statistics.median(r["real_time"] * UNIT[r["time_unit"]] for r in runs[name])

def counter(name, key):
    return statistics.median(r[key] for r in runs[name])

rows = []
def row(what, value, target, ok, note=""):
    verdict = "—" if ok is None else "met" if ok else "**missed**"
    rows.append((what, value, target, verdict, note))

s, b = ms("BM_StartupSettings"), ms("BM_StartupBareQt")
row("Start-up to first complete paint, program / bare Qt window",
    "%.3f (%.1f ms / %.1f ms)" % (s / b, s, b), "≤ 1.15", s / b <= 1.15)
bm = ms("BM_StartupBareQtMenuBar")
row("Start-up, program / the same bare window with a menu bar",
    "%.3f (%.1f ms / %.1f ms)" % (s / bm, s, bm), "—", None,
    "for comparison: the yardstick plus one line of menu text")
if "BM_StartupRatio2Paired" in runs:
    pair = counter("BM_StartupRatio2Paired", "pair_ratio")
    row("Start-up at device pixel ratio 2 / ratio 1, median of paired runs",
        "%.3f (%.1f ms / %.1f ms)" % (pair, ms("BM_StartupRatio2Paired"),
                                      counter("BM_StartupRatio2Paired", "ratio1_ms")),
        "≤ 1.20", pair <= 1.20, "same 800 × 600 logical screen; the double photograph")
if "BM_StartupBareQtRatio2Paired" in runs:
    bare = counter("BM_StartupBareQtRatio2Paired", "pair_ratio")
    row("Start-up at ratio 2 / ratio 1 of the bare Qt window, median of paired runs",
        "%.3f (%.1f ms / %.1f ms)" % (bare, ms("BM_StartupBareQtRatio2Paired"),
                                      counter("BM_StartupBareQtRatio2Paired", "ratio1_ms")),
        "—", None, "for comparison: what ratio 2 costs a window with no double photograph")
dd = ms("BM_DecodeDoubleJpegDecoder") if "BM_DecodeDoubleJpegDecoder" in runs else None
if dd is not None:
    row("Double photograph decode (1200 × 894), on a worker thread at start-up",
        "%.3f ms" % dd, "—", None, "only above ratio 1")
d, p = ms("BM_DecodeJpegDecoder"), ms("BM_DecodePlainLibjpeg")
row("Photograph decode, JpegDecoder / plain libjpeg loop",
    "%.3f (%.3f ms / %.3f ms)" % (d / p, d, p), "≤ 1.05", d / p <= 1.05)
nine = ms("BM_BuildImagesAllNine")
row("Rest, glow and hot images of all nine circles", "%.3f ms" % nine, "< 1 ms", nine < 1)
first = ms("BM_PopupFirstOpen")
row("First opening of a popup", "%.2f ms" % first, "—", None, "built, adopted, shown")
again = ms("BM_PopupReopen")
row("Repeated opening of a popup", "%.3f ms" % again, "< 16 ms", again < 16)
m, mb = counter("BM_PeakMemorySettings", "peak_rss_MiB"), counter("BM_PeakMemoryBareQt",
                                                                  "peak_rss_MiB")
row("Peak resident memory, program / bare Qt window",
    "%.3f (%.1f MiB / %.1f MiB)" % (m / mb, m, mb), "≤ 1.10", m / mb <= 1.10)
mm = counter("BM_PeakMemoryBareQtMenuBar", "peak_rss_MiB")
row("Peak memory, program / the same bare window with a menu bar",
    "%.3f (%.1f MiB / %.1f MiB)" % (m / mm, m, mm), "—", None,
    "for comparison: the yardstick plus one line of menu text")

jumpers = []
for name in sorted(runs):
    if name.startswith("BM_JumperPaint"):
        kind, _, orientation = name[len("BM_JumperPaint<"):].partition(">/")
        jumpers.append(("%s, %s" % (kind, ("up", "down", "left", "right")[int(orientation)]),
                        ms(name) * 1000))

lines = [
    "# Performance",
    "",
    "Produced by `bash tools/bench.sh` (Release build of `bench/`, offscreen "
    "platform); figures are medians of repeated runs in one invocation.",
    "",
    "| measure | result | target | verdict | note |",
    "|---|---|---|---|---|",
]
lines += ["| %s | %s | %s | %s | %s |" % r for r in rows]
lines += [
    "",
    "## One paint of each jumper drawing",
    "",
    "| jumper, orientation | µs |",
    "|---|---|",
]
lines += ["| %s | %.1f |" % (n, us) for n, us in jumpers]
lines += [
    "",
    "## Machine",
    "",
    "- %s, %d CPUs at %s MHz, load average %s at the start"
    % (platform.platform(), context.get("num_cpus", 0), context.get("mhz_per_cpu", "?"),
       " / ".join("%.2f" % x for x in context.get("load_avg", []))),
    "- Google Benchmark library build type: %s (Debian ships a debug build of "
    "the library; it costs the loop's own bookkeeping, not the code measured, "
    "and the ratios compare like with like)" % context.get("library_build_type", "?"),
    "- written %s" % time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()),
    "",
]
with open(out + ".table", "w") as f:
    f.write("\n".join(lines))
print("\n".join(lines))
EOF

# Rows measured where users run the program: on a real X server with a
# window manager, each run paired with the same-content yardstick; and the
# set-up with a driver that reports an absurd card count.
cmake --build "$build" --target bench_display bench_cardlist Settings hover_window bench_layout
"$build/bench/bench_layout" "$results/layout.json"
echo "== bench_cardlist"
"$build/bench/bench_cardlist" --benchmark_repetitions=5 \
    --benchmark_out="$results/cardlist.json" --benchmark_out_format=json
echo "== bench_display (Xvfb + openbox)"
dbus-run-session -- bash "$top/tools/bench-x11.sh" "$build/bench/bench_display" \
    "$results/display.json" "$results/display.load" \
    "$build/Settings" "$build/bench/hover_window" "$results/layout.json" "$results/hover.json"

python3 - "$results" "$out.table" <<'EOF'
import json, os, statistics, sys

results, table = sys.argv[1], sys.argv[2]

def iterations(name):
    with open(os.path.join(results, name + ".json")) as f:
        data = json.load(f)
    runs = []
    for b in data["benchmarks"]:
        if b.get("error_occurred"):
            sys.exit("benchmark %s failed: %s" % (b["name"], b.get("error_message")))
        if b.get("run_type") == "iteration":
            runs.append(b)
    return runs

display = iterations("display")
with open(os.path.join(results, "display.load")) as f:
    load = f.read().strip()

def paired(name):
    pairs = [p for p in display if p["run_name"].split("/")[0] == name]
    return pairs, lambda key: statistics.median(p[key] for p in pairs)

pairs, med = paired("BM_PairedOnX11")
t, m = med("time_ratio"), med("memory_ratio")
rows = [
    "| Start-up on X11 (Xvfb + openbox), program / same-content yardstick | "
    "%.3f (%.1f ms / %.1f ms) | ≤ 1.10 | %s | median of %d paired runs' ratios; "
    "yardstick: bare window, menu bar, header line in the same font, photograph; "
    "load average %s |"
    % (t, med("ours_ms"), med("yardstick_ms"), "met" if t <= 1.10 else "**missed**",
       len(pairs), load),
    "| Peak memory on X11 (Xvfb + openbox), program / same-content yardstick | "
    "%.3f (%.1f MiB / %.1f MiB) | ≤ 1.05 | %s | median of the same pairs' ratios |"
    % (m, med("ours_MiB"), med("yardstick_MiB"), "met" if m <= 1.05 else "**missed**"),
]
pairs, med = paired("BM_FirstScreenPairedOnX11")
if pairs:
    t, m = med("time_ratio"), med("memory_ratio")
    rows += [
        "| First screen on X11 (Xvfb + openbox), program / same-content yardstick | "
        "%.3f (%.1f ms / %.1f ms) | ≤ 1.10 | %s | median of %d paired runs' ratios; up to "
        "the main window complete and the instructions window shown with its text painted; "
        "both open it about 100 ms after the main window's first paint |"
        % (t, med("ours_ms"), med("yardstick_ms"), "met" if t <= 1.10 else "**missed**",
           len(pairs)),
        "| Peak memory at the first screen on X11, program / same-content yardstick | "
        "%.3f (%.1f MiB / %.1f MiB) | ≤ 1.05 | %s | median of the same pairs' ratios |"
        % (m, med("ours_MiB"), med("yardstick_MiB"), "met" if m <= 1.05 else "**missed**"),
    ]
hover_path = os.path.join(results, "hover.json")
if os.path.exists(hover_path):
    with open(hover_path) as f:
        hover = json.load(f)["pairs"]
    hmed = lambda key: statistics.median(p[key] for p in hover)
    for what, key in (("first", "first"), ("repeated", "repeated")):
        r, ours = hmed(key + "_ratio"), hmed(key + "_ms")
        rows.append(
            "| Hover to option window on X11, %s opening, program / yardstick | "
            "%.3f (%.2f ms / %.2f ms) | ≤ 1.2 and < 8 ms | %s | median of %d paired runs' "
            "ratios; from the pointer entering a circle (XTest) to the window's frame mapped; "
            "yardstick: a plain Qt tool window of the same size shown on the same enter event |"
            % (what, r, ours, hmed("yardstick_" + key + "_ms"),
               "met" if r <= 1.2 and ours < 8 else "**missed**", len(hover)))
cards = {}
for r in iterations("cardlist"):
    count = int(r["run_name"].split("/")[1])
    cards.setdefault(count, []).append(r["real_time"])
ms = {c: statistics.median(v) for c, v in cards.items()}
rows.append("| Set-up with the driver reporting 2,147,483,647 cards | %.1f ms | — | — | "
            "the list stops at 256 cards (256 reported: %.1f ms, 3: %.1f ms); offscreen |"
            % (ms[2147483647], ms[256], ms[3]))

with open(table) as f:
    lines = f.read().split("\n")
end = lines.index("## One paint of each jumper drawing")
last = max(i for i, line in enumerate(lines[:end]) if line.startswith("| "))
lines[last + 1:last + 1] = rows
with open(table, "w") as f:
    f.write("\n".join(lines))
print("\n".join(rows))
EOF

# The table replaces everything above the analysis marker; the written
# analysis below it stays.
marker='<!-- analysis: kept by tools/bench.sh -->'
{
    cat "$out.table"
    echo "$marker"
    if [ -f "$out" ]; then awk -v m="$marker" 'kept { print } $0 == m { kept = 1 }' "$out"; fi
} >"$out.new"
mv "$out.new" "$out"
rm -f "$out.table"
echo "wrote $out"
