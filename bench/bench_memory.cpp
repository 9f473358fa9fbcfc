// Peak resident memory of the program against a bare Qt window showing the
// same photograph, each run until its first complete paint and then quit.
// The kernel's figure for the child (ru_maxrss) is the counter; the time
// column means nothing here. The ratio of the medians is printed at the end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FirstPaintRun.h"
#include "Median.h"
#include "RunBenchmarks.h"

namespace {

// Peak resident set of one run in KiB, or -1 when the run failed.
long peakResidentKiB(const char *exe, const char *argument)
{
    const pid_t pid = spawnToFirstPaint(exe, argument);
    if (pid < 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

std::vector<double> g_settings;
std::vector<double> g_bare;
std::vector<double> g_bareMenuBar;

void peak(benchmark::State &state, const char *exe, std::vector<double> &samples,
          const char *argument = nullptr)
{
    for (auto _ : state) {
        const long kib = peakResidentKiB(exe, argument);
        if (kib < 0) {
            state.SkipWithError("the program did not quit after its first paint");
            break;
        }
        samples.push_back(double(kib));
        state.counters["peak_rss_MiB"] = double(kib) / 1024.0;
    }
}

void BM_PeakMemorySettings(benchmark::State &state) { peak(state, SETTINGS_EXE, g_settings); }
void BM_PeakMemoryBareQt(benchmark::State &state) { peak(state, BARE_WINDOW_EXE, g_bare); }
void BM_PeakMemoryBareQtMenuBar(benchmark::State &state)
{
    peak(state, BARE_WINDOW_EXE, g_bareMenuBar, "--menu-bar");
}

BENCHMARK(BM_PeakMemorySettings)->Iterations(1)->Repetitions(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryBareQt)->Iterations(1)->Repetitions(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryBareQtMenuBar)->Iterations(1)->Repetitions(7)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!runBenchmarks(&argc, argv))
        return 1;
    const double ours = median(g_settings);
    const auto print = [ours](const char *yardstick, double bare) {
        if (ours > 0 && bare > 0)
            std::printf("peak memory, program / %s: %.3f (%.1f MiB / %.1f MiB, medians)\n",
                        yardstick, ours / bare, ours / 1024, bare / 1024);
    };
    print("bare Qt window", median(g_bare));
    print("bare Qt window with a menu bar", median(g_bareMenuBar));
    return 0;
}
