// Start-up cost of the program against a bare Qt window showing the same
// photograph, and our libjpeg decoder against a plain libjpeg decode loop.
// Both comparisons are printed as ratios of medians at the end.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <jpeglib.h>

#include "FirstPaintRun.h"
#include "Median.h"
#include "JpegDecoder.h"
#include "RunBenchmarks.h"

namespace {

// Runs the program until it quits after its first paint; returns seconds,
// or a negative value when it failed or hung.
double runToFirstPaint(const char *exe, const char *argument,
                       const std::vector<std::string> &extraEnv = {})
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = spawnToFirstPaint(exe, argument, extraEnv);
    if (pid < 0)
        return -1;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return elapsed.count();
}

void startup(benchmark::State &state, const char *exe, const char *argument = nullptr)
{
    for (auto _ : state) {
        const double seconds = runToFirstPaint(exe, argument);
        if (seconds < 0) {
            state.SkipWithError("the program did not quit after its first paint");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_StartupSettings(benchmark::State &state) { startup(state, SETTINGS_EXE); }
void BM_StartupBareQt(benchmark::State &state) { startup(state, BARE_WINDOW_EXE); }
void BM_StartupBareQtMenuBar(benchmark::State &state)
{
    startup(state, BARE_WINDOW_EXE, "--menu-bar");
}

// The program at device pixel ratio 2 against ratio 1, in pairs run back to
// back (in alternating order), so that both halves of a pair see the same
// load. Both show the same 800 x 600 logical screen: at ratio 2 it is
// 1600 x 1200 device pixels. The iteration time is the ratio-2 run; the
// counters carry the median of the pairs' ratios and the ratio-1 time.
void startupRatio2Paired(benchmark::State &state, const char *exe)
{
    const std::vector<std::string> single = {
        "QT_QPA_PLATFORM=offscreen:configfile=" BENCH_SCREENS_DIR "/single.json"};
    const std::vector<std::string> twice = {
        "QT_QPA_PLATFORM=offscreen:configfile=" BENCH_SCREENS_DIR "/double.json",
        "QT_SCALE_FACTOR=2"};
    std::vector<double> ratios;
    std::vector<double> singles;
    for (auto _ : state) {
        const bool singleFirst = ratios.size() % 2 == 0;
        double one = -1;
        double two = -1;
        if (singleFirst)
            one = runToFirstPaint(exe, nullptr, single);
        two = runToFirstPaint(exe, nullptr, twice);
        if (!singleFirst)
            one = runToFirstPaint(exe, nullptr, single);
        if (one <= 0 || two <= 0) {
            state.SkipWithError("the program did not quit after its first paint");
            break;
        }
        ratios.push_back(two / one);
        singles.push_back(one);
        state.SetIterationTime(two);
    }
    state.counters["pair_ratio"] = median(ratios);
    state.counters["ratio1_ms"] = median(singles) * 1000;
}

void BM_StartupRatio2Paired(benchmark::State &state) { startupRatio2Paired(state, SETTINGS_EXE); }
// What ratio 2 costs any Qt window: the bare one, whose photograph stays
// the single one, pays for the four times larger window surface too.
void BM_StartupBareQtRatio2Paired(benchmark::State &state)
{
    startupRatio2Paired(state, BARE_WINDOW_EXE);
}

QByteArray readAsset(const char *name)
{
    QFile file(QStringLiteral(SETTINGS_SOURCE_DIR "/app/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray &photograph()
{
    static const QByteArray data = readAsset("card.jpg");
    return data;
}

void BM_DecodeJpegDecoder(benchmark::State &state)
{
    for (auto _ : state) {
        QImage image = JpegDecoder::decode(photograph());
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The 1200 x 894 photograph that screens above ratio 1 decode as well.
void BM_DecodeDoubleJpegDecoder(benchmark::State &state)
{
    static const QByteArray data = readAsset("card@2x.jpg");
    for (auto _ : state) {
        QImage image = JpegDecoder::decode(data);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The floor: libjpeg alone, into one reused buffer.
void BM_DecodePlainLibjpeg(benchmark::State &state)
{
    const QByteArray &data = photograph();
    std::vector<unsigned char> pixels(600 * 447 * 4);
    for (auto _ : state) {
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr err;
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(data.constData()),
                     static_cast<unsigned long>(data.size()));
        jpeg_read_header(&cinfo, TRUE);
        cinfo.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&cinfo);
        pixels.resize(size_t(cinfo.output_width) * cinfo.output_height * 4);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = pixels.data() + size_t(cinfo.output_scanline) * cinfo.output_width * 4;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(pixels.data());
    }
}

BENCHMARK(BM_StartupSettings)->UseManualTime()->Iterations(5)->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupBareQt)->UseManualTime()->Iterations(5)->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupBareQtMenuBar)->UseManualTime()->Iterations(5)->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupRatio2Paired)->UseManualTime()->Iterations(5)->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupBareQtRatio2Paired)->UseManualTime()->Iterations(5)->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
// The two decoders do the same libjpeg work; a median of five moved by five
// per cent from run to run, one of 31 interleaved ones (tools/bench.sh
// interleaves) by less than one.
BENCHMARK(BM_DecodeJpegDecoder)->Repetitions(31)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePlainLibjpeg)->Repetitions(31)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeDoubleJpegDecoder)->Repetitions(11)->Unit(benchmark::kMillisecond);

// Keeps the median of each benchmark's repetitions for the closing ratios.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> medians;

    // Colours only on a terminal.
    MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

void printRatio(const MedianReporter &reporter, const char *what, const std::string &ours,
                const std::string &reference)
{
    const auto a = reporter.medians.find(ours);
    const auto b = reporter.medians.find(reference);
    if (a == reporter.medians.end() || b == reporter.medians.end() || b->second <= 0)
        return;
    std::printf("%s: %.3f (%s %.2f ms / %s %.2f ms, medians)\n", what, a->second / b->second,
                ours.c_str(), a->second, reference.c_str(), b->second);
}

} // namespace

int main(int argc, char **argv)
{
    MedianReporter reporter;
    if (!runBenchmarks(&argc, argv, &reporter))
        return 1;
    printRatio(reporter, "start-up to first paint, program / bare Qt window",
               "BM_StartupSettings", "BM_StartupBareQt");
    printRatio(reporter, "start-up to first paint, program / bare Qt window with a menu bar",
               "BM_StartupSettings", "BM_StartupBareQtMenuBar");
    printRatio(reporter, "decode, JpegDecoder / plain libjpeg", "BM_DecodeJpegDecoder",
               "BM_DecodePlainLibjpeg");
    return 0;
}
