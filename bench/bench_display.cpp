// Start-up and peak memory of the program on a real X server (DISPLAY, with
// a window manager), each run paired with a run of a same-content
// yardstick, to two end points:
// - the header line: the bare window with the menu bar, the header line in
//   the same font and the photograph (bare_window --header), against the
//   program run until its header line and its photograph are painted
//   (BENCH_UNTIL=header);
// - the first screen: the same, plus the instructions window shown with its
//   text painted (bare_window --first-screen, BENCH_UNTIL=first-screen).
//
// Each repetition is one pair, the two runs back to back, their order
// alternating from pair to pair; the ratios are taken within each pair, so
// that a change of the machine's load between pairs cancels out. The
// medians of the pairs' ratios are printed at the end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "FirstPaintRun.h"
#include "Median.h"
#include "RunBenchmarks.h"

namespace {

struct Run
{
    double seconds = -1; // negative: failed or hung
    double mib = 0;      // peak resident set
};

Run runOnX(const char *exe, const char *argument, const char *extraEnvironment)
{
    Run run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = spawnToFirstPaint(exe, argument,
                                        extraEnvironment ? std::vector<std::string>{extraEnvironment}
                                                         : std::vector<std::string>{},
                                        "xcb");
    if (pid < 0)
        return run;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    run.seconds = elapsed.count();
    run.mib = double(usage.ru_maxrss) / 1024.0;
    return run;
}

struct EndPoint
{
    const char *until;     // BENCH_UNTIL for the program
    const char *yardstick; // the yardstick's argument
    std::vector<double> timeRatios;
    std::vector<double> memoryRatios;
};

EndPoint g_header{"BENCH_UNTIL=header", "--header", {}, {}};
EndPoint g_firstScreen{"BENCH_UNTIL=first-screen", "--first-screen", {}, {}};

void pairedOnX11(benchmark::State &state, EndPoint &end)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs an X server in DISPLAY");
        return;
    }
    int pairs = int(end.timeRatios.size());
    for (auto _ : state) {
        const bool programFirst = pairs++ % 2 == 0;
        Run ours;
        Run yardstick;
        const auto program = [&] { ours = runOnX(SETTINGS_EXE, nullptr, end.until); };
        const auto bare = [&] { yardstick = runOnX(BARE_WINDOW_EXE, end.yardstick, nullptr); };
        if (programFirst) {
            program();
            bare();
        } else {
            bare();
            program();
        }
        if (ours.seconds < 0 || yardstick.seconds < 0) {
            state.SkipWithError("a program did not quit once its window was complete");
            break;
        }
        state.SetIterationTime(ours.seconds);
        const double timeRatio = ours.seconds / yardstick.seconds;
        const double memoryRatio = ours.mib / yardstick.mib;
        end.timeRatios.push_back(timeRatio);
        end.memoryRatios.push_back(memoryRatio);
        state.counters["time_ratio"] = timeRatio;
        state.counters["memory_ratio"] = memoryRatio;
        state.counters["ours_ms"] = ours.seconds * 1000;
        state.counters["yardstick_ms"] = yardstick.seconds * 1000;
        state.counters["ours_MiB"] = ours.mib;
        state.counters["yardstick_MiB"] = yardstick.mib;
    }
}

void BM_PairedOnX11(benchmark::State &state)
{
    pairedOnX11(state, g_header);
}

void BM_FirstScreenPairedOnX11(benchmark::State &state)
{
    pairedOnX11(state, g_firstScreen);
}

BENCHMARK(BM_PairedOnX11)->UseManualTime()->Iterations(1)->Repetitions(21)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstScreenPairedOnX11)->UseManualTime()->Iterations(1)->Repetitions(21)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!runBenchmarks(&argc, argv))
        return 1;
    for (const EndPoint *end : {&g_header, &g_firstScreen}) {
        if (end->timeRatios.empty())
            continue;
        std::printf("on X11 to %s, program / same-content yardstick, medians of %zu pairs: "
                    "start-up %.3f, peak memory %.3f\n",
                    end->yardstick + 2, end->timeRatios.size(), median(end->timeRatios),
                    median(end->memoryRatios));
    }
    return 0;
}
