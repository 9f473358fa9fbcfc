#include <QApplication>
#include <QScreen>
#include <QTest>

#include "ScreenFit.h"
#include "WindowKeeper.h"

// Where windows go on a screen: a popup's frame pulled onto the main
// window's screen, the main window filling the work area, a page's window.
class tst_ScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void frameIsKeptOnArea_data();
    void frameIsKeptOnArea();
    void pageSizeFitsWorkArea_data();
    void pageSizeFitsWorkArea();
    void windowFillsWorkArea();
};

void tst_ScreenFit::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_ScreenFit::frameIsKeptOnArea_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("expected");

    const QRect screen(0, 0, 1280, 1024);
    // A popup opened on the screen's edge stood partly off it, out of reach.
    QTest::newRow("inside") << QRect(100, 200, 230, 200) << screen << QPoint(100, 200);
    QTest::newRow("off the left") << QRect(-50, 200, 230, 200) << screen << QPoint(0, 200);
    QTest::newRow("off the right") << QRect(1200, 200, 230, 200) << screen << QPoint(1050, 200);
    // The caption bar above the screen: the popup could not be moved.
    QTest::newRow("off the top") << QRect(100, -30, 230, 200) << screen << QPoint(100, 0);
    QTest::newRow("off the bottom") << QRect(100, 900, 230, 200) << screen << QPoint(100, 824);
    // Pulled in from the right, a frame wider and taller than the screen put
    // its left edge and caption bar off it.
    QTest::newRow("bigger than the screen") << QRect(100, 50, 1400, 1100) << screen
                                            << QPoint(0, 0);
    // Pulled onto the primary screen's numbers while the main window stood
    // on another monitor.
    const QRect second(1280, 0, 1024, 768);
    QTest::newRow("second screen, off its left") << QRect(1250, 100, 230, 200) << second
                                                 << QPoint(1280, 100);
    QTest::newRow("second screen, off its right") << QRect(2200, 700, 230, 200) << second
                                                  << QPoint(2074, 568);
}

void tst_ScreenFit::frameIsKeptOnArea()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, area);
    QFETCH(QPoint, expected);
    QCOMPARE(keptOnArea(frame, area), expected);
}

void tst_ScreenFit::pageSizeFitsWorkArea_data()
{
    QTest::addColumn<QSize>("workArea");
    QTest::addColumn<QSize>("expected");

    // A wide screen: the page's window is as wide as its height makes a page.
    QTest::newRow("wide") << QSize(1280, 1000) << QSize(750, 800);
    // A narrow screen: the window stays within it, beside a margin.
    QTest::newRow("narrow") << QSize(800, 1200) << QSize(720, 960);
}

void tst_ScreenFit::pageSizeFitsWorkArea()
{
    QFETCH(QSize, workArea);
    QFETCH(QSize, expected);
    QCOMPARE(pageSize(workArea), expected);
}

// The main window's frame fills the work area of its screen, with the frame
// expected first and again with the real one.
void tst_ScreenFit::windowFillsWorkArea()
{
    QWidget window;
    window.setGeometry(60, 80, 300, 200);
    WindowKeeper::instance()->fillWorkArea(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(WindowKeeper::instance()->isPlaced(&window));
    QTRY_COMPARE(window.frameGeometry(), window.screen()->availableGeometry());
}

QTEST_MAIN(tst_ScreenFit)
#include "tst_screenfit.moc"
