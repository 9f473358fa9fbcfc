// The one-time set-up with an installed-cards list, with the stand-in driver
// library reporting a card count from 3 up to 2,147,483,647. The list stops
// at TSetupSupporter::MaxCards, so the set-up takes as long for the largest
// count as for the limit (before the limit, 1,000,000 cards took 41 s).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>

#include <chrono>

#include "CardDriver.h"
#include "DriverSeam.h"
#include "TApplication.h"
#include "ScreenSizeSeam.h"
#include "TSetupSupporter.h"
#include "RunBenchmarks.h"

namespace {

void BM_SetupWithCardCount(benchmark::State &state)
{
    qputenv("NORVELDRV_FIXTURE_CARDS", QByteArray::number(qint64(state.range(0))));
    DriverSeam::reset(NORVELDRV_FIXTURE);
    // The report of a count beyond the limit is answered at once.
    Application()->setMessageBoxHook([](const QString &, const QString &, unsigned) {
        return int(IDOK);
    });
    for (auto _ : state) {
        QMainWindow main;
        main.setCentralWidget(new QWidget);
        Application()->setMainForm(&main);
        auto *supporter = new TSetupSupporter(&main);
        supporter->setCardNameA(QStringLiteral("TWINPORT-2"));
        ScreenSizeSeam::setSize(QSize(1024, 768));
        supporter->setOnGetCardString([](QObject *, int index) {
            return QStringLiteral("TWINPORT-2 #%1 at D000").arg(index);
        });
        const auto start = std::chrono::steady_clock::now();
        supporter->SetupWindows();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        if (!CardDriver::DriverBound()) {
            state.SkipWithError("the stand-in driver library was not bound");
            break;
        }
        Application()->setMainForm(nullptr);
    }
    Application()->setMessageBoxHook({});
}

BENCHMARK(BM_SetupWithCardCount)->Arg(3)->Arg(256)->Arg(2147483647)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (!runBenchmarks(&argc, argv))
        return 1;
    return 0;
}
