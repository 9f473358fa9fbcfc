#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "TThreeJumper.h"
#include "TTwoJumper.h"
#include "RunBenchmarks.h"

namespace {

const char *const orientationNames[] = {"otUp", "otDown", "otLeft", "otRight"};

// One paint of a jumper of the default size in the given orientation: the
// off-screen picture, its turn and the copy onto the target.
template<typename Jumper>
void BM_JumperPaint(benchmark::State &state)
{
    const auto orientation = TOrientationType(state.range(0));
    Jumper jumper;
    if (orientation == otLeft || orientation == otRight)
        jumper.resize(jumper.height(), jumper.width());
    jumper.setOrientation(orientation);
    QImage target(jumper.size(), QImage::Format_RGB32);
    jumper.render(&target);
    for (auto _ : state) {
        jumper.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetLabel(orientationNames[orientation]);
}

} // namespace

BENCHMARK_TEMPLATE(BM_JumperPaint, TTwoJumper)->DenseRange(otUp, otRight);
BENCHMARK_TEMPLATE(BM_JumperPaint, TThreeJumper)->DenseRange(otUp, otRight);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!runBenchmarks(&argc, argv))
        return 1;
    return 0;
}
