#pragma once

#include <benchmark/benchmark.h>

// The body of Google Benchmark's own main, for programs that need
// something around it: a QApplication first, a summary afterwards.
// False when an argument was not the library's; it has said which.
inline bool runBenchmarks(int *argc, char **argv,
                          benchmark::BenchmarkReporter *reporter = nullptr)
{
    benchmark::Initialize(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(*argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks(reporter);
    benchmark::Shutdown();
    return true;
}
