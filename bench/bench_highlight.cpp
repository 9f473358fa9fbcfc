// Cost of the highlight circles' one-time work: the three tinted images of
// a circle (built at its first paint) and opening its popup window.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TPicture.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"
#include "RunBenchmarks.h"

namespace {

QImage photo()
{
    QImage image(600, 447, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 3) & 0xFF, (y * 5) & 0xFF, (x + y) & 0xFF));
    return image;
}

// A picture panel holding that photograph, the parent of the circles that are timed without a
// window.
struct Board
{
    TBoardImage board;

    Board()
    {
        TPicture picture;
        picture.setGraphic(photo());
        board.setPicture(&picture);
        board.setCenterOnForm(false);
    }
};

// The circles of the guide: left, top, width, height on the photograph.
const QRect guideCircles[] = {
    {134, 200, 23, 14}, {566, 170, 14, 22}, {123, 229, 14, 22},
    {144, 227, 22, 14}, {511, 127, 32, 14}, {127, 133, 14, 22},
    {144, 131, 22, 14}, {579, 170, 14, 22}, {131, 299, 23, 14},
};

// Times the building of one circle's tinted images, with the circle's width and height taken from
// the benchmark's two arguments; the four pairs are the sizes that occur in guideCircles.
void BM_BuildImages(benchmark::State &state)
{
    Board b;
    auto *circle = new TBoardHighlight(&b.board);
    circle->setGeometry(100, 100, int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        circle->BuildImages();
        // Using the glow image's pixels keeps the compiler from dropping the build as unused work.
        benchmark::DoNotOptimize(circle->FGlowImage.constBits());
    }
}
BENCHMARK(BM_BuildImages)
    ->Args({23, 14})
    ->Args({14, 22})
    ->Args({22, 14})
    ->Args({32, 14})
    ->Unit(benchmark::kMicrosecond);

// Rebuilds the images of all nine guide circles in each iteration: the whole guide's one-time
// cost.
void BM_BuildImagesAllNine(benchmark::State &state)
{
    Board b;
    QList<TBoardHighlight *> circles;
    for (const QRect &bounds : guideCircles) {
        auto *circle = new TBoardHighlight(&b.board);
        circle->setGeometry(bounds);
        circles << circle;
    }
    for (auto _ : state) {
        for (TBoardHighlight *circle : circles)
            circle->BuildImages();
        benchmark::DoNotOptimize(circles.last()->FGlowImage.constBits());
    }
}
BENCHMARK(BM_BuildImagesAllNine)->Unit(benchmark::kMicrosecond);

// A main window with a picture panel, one circle and its 228 x 68 option
// panel, shown once its first paint has run.
struct PopupFixture
{
    QMainWindow window;
    TBoardImage *board;
    TBoardHighlight *circle;

    // The loop at the end polls events until the circle reports itself prepared, so that its first
    // paint and image building fall outside any timed open.
    PopupFixture()
    {
        auto *central = new QWidget(&window);
        window.setCentralWidget(central);
        auto *menu = new TMainMenu(&window, window.menuBar());
        board = new TBoardImage(central);
        board->setCenterOnForm(false);
        TPicture picture;
        picture.setGraphic(photo());
        board->setPicture(&picture);
        board->setMenu(menu);
        auto *panel = new TRadioPanel(central);
        panel->setGeometry(650, 20, 228, 68);
        panel->setLines({QStringLiteral("Clock source for both ports.")});
        circle = new TBoardHighlight(board);
        circle->setGeometry(511, 127, 32, 14);
        circle->setTitle(QStringLiteral("Clock &Rate"));
        circle->setRadioPanel(panel);
        window.resize(700, 560);
        window.show();
        while (!circle->FPrepared)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    void open()
    {
        // Calls the circle's mouse-enter handler directly, as the pointer entering it would, then
        // handles pending events so that the popup's queued work counts in the timing.
        TMessage enter{CM_MOUSEENTER, 0, 0, 0};
        circle->CMMouseEnter(enter);
        QCoreApplication::processEvents();
    }
};

// Only the open is timed: the fixture is built, and later deleted with its pending events handled,
// while timing is paused, so each iteration opens a popup that has never been open before.
void BM_PopupFirstOpen(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto *f = new PopupFixture;
        state.ResumeTiming();
        f->open();
        state.PauseTiming();
        delete f;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PopupFirstOpen)->Unit(benchmark::kMicrosecond);

// Opens once before the loop; each iteration then closes the popup untimed and times opening it
// again.
void BM_PopupReopen(benchmark::State &state)
{
    PopupFixture f;
    f.open();
    for (auto _ : state) {
        state.PauseTiming();
        f.circle->FPopup->close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        f.open();
    }
}
BENCHMARK(BM_PopupReopen)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Falls back to the offscreen platform so that it runs without a display, but keeps a platform
    // the caller has already chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!runBenchmarks(&argc, argv))
        return 1;
    return 0;
}
