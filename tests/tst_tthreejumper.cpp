/*
 * Checks the three-pin jumper widget against its declared behaviour: default property values,
 * exact pixel pictures for each cap state and border, pin and cap geometry at other sizes, turned
 * pictures, the deferred size swap on quarter turns, click stepping through the cap states, the
 * AllowOpen rule, and repainting only when a property really changes. Most tests render a widget
 * with the picture helper and compare pixels or character rows, while the repaint tests count
 * paints of a shown widget instead. Each test builds its widgets on its own stack, and init and
 * cleanup insist that no top-level widget outlives a test.
 */
#include <QApplication>
#include <QtTest>

#include "JumperPictures.h"
#include "PaintCounting.h"
#include "TRadioPanel.h"
#include "TThreeJumper.h"
#include "TTwoJumper.h"

namespace {

// Pixel colours that the default pin, cap and base colours paint as; the tests compare picture
// pixels with them directly.
const QRgb pin = qRgb(0xFF, 0xFF, 0);
const QRgb cap = qRgb(0x80, 0, 0);
const QRgb base = qRgb(0x80, 0x80, 0x80);

} // namespace

class tst_TThreeJumper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void newJumperHasDeclaredDefaults();
    void workedExampleHoldsToThePixel_data();
    void workedExampleHoldsToThePixel();
    void pinsOfLargerPictures_data();
    void pinsOfLargerPictures();
    void capFollowsTheTurn_data();
    void capFollowsTheTurn();
    void quarterTurnSwapsSizeAfterFirstPaint();
    void clicksStepTheCap_data();
    void clicksStepTheCap();
    void allowOpenKeepsTheCapOn();
    void settersRepaintOnlyOnChange_data();
    void settersRepaintOnlyOnChange();
    void isNotTakenForATwoPinJumper();
};

void tst_TThreeJumper::init()
{
    // Fails at once if an earlier test left a top-level widget behind, since the picture and paint
    // checks assume a fresh application.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_TThreeJumper::cleanup()
{
    // Every widget here lives on the test's stack, so by cleanup all of them must already be
    // destroyed.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_TThreeJumper::newJumperHasDeclaredDefaults()
{
    TThreeJumper jumper;
    // 43 by 18 is the size that every worked example and hard-coded point below is drawn at.
    QCOMPARE(jumper.size(), QSize(43, 18));
    QCOMPARE(jumper.JumperState(), jsOpen);
    QCOMPARE(jumper.AllowOpen(), true);
    QCOMPARE(jumper.Orientation(), otUp);
    QCOMPARE(jumper.BaseColor(), clGray);
    QCOMPARE(jumper.PinColor(), clYellow);
    QCOMPARE(jumper.JumperColor(), clMaroon);
    QCOMPARE(jumper.BorderStyle(), bsSingle);
    // Both swap flags start cleared before any paint; quarterTurnSwapsSizeAfterFirstPaint depends
    // on this starting point.
    QCOMPARE(jumper.FSwapPending, false);
    QCOMPARE(jumper.FPaintedOnce, false);
    // A stored definition may give the enum by its name as a string; setProperty must convert it
    // and report success.
    QVERIFY(jumper.setProperty("JumperState", QStringLiteral("jsRight")));
    QCOMPARE(jumper.JumperState(), jsRight);
}

void tst_TThreeJumper::workedExampleHoldsToThePixel_data()
{
    QTest::addColumn<TJumperState>("state");
    QTest::addColumn<TBorderStyle>("border");
    QTest::addColumn<QStringList>("expected");

    // Base (1, 1)–(42, 17) with 9 by 9 corners; jsLeft cap (0, 0)–(27, 18),
    // jsRight cap (15, 0)–(43, 18); pins (7, 6)–(13, 12), (18, 6)–(24, 12)
    // and (30, 6)–(36, 12).
    QTest::newRow("open") << jsOpen << bsSingle << QStringList{
        "...........................................",
        "...#####################################...",
        "..#ggggggggggggggggggggggggggggggggggggg#..",
        ".#ggggggggggggggggggggggggggggggggggggggg#.",
        ".#ggggggggggggggggggggggggggggggggggggggg#.",
        ".#ggggggggggggggggggggggggggggggggggggggg#.",
        ".#ggggggyyyygggggggyyyyggggggggyyyygggggg#.",
        ".#gggggyyyyyygggggyyyyyyggggggyyyyyyggggg#.",
        ".#gggggyyyyyygggggyyyyyyggggggyyyyyyggggg#.",
        ".#gggggyyyyyygggggyyyyyyggggggyyyyyyggggg#.",
        ".#gggggyyyyyygggggyyyyyyggggggyyyyyyggggg#.",
        ".#ggggggyyyygggggggyyyyggggggggyyyygggggg#.",
        ".#ggggggggggggggggggggggggggggggggggggggg#.",
        ".#ggggggggggggggggggggggggggggggggggggggg#.",
        ".#ggggggggggggggggggggggggggggggggggggggg#.",
        "..#ggggggggggggggggggggggggggggggggggggg#..",
        "...#####################################...",
        "..........................................."};
    // With jsLeft the cap spans the first two pins, which stay visible on it, and ends in its own
    // black edge at column 26; the base and the third pin show to its right with their outline
    // intact.
    QTest::newRow("left") << jsLeft << bsSingle << QStringList{
        "###########################................",
        "#rrrrrrrrrrrrrrrrrrrrrrrrr##############...",
        "#rrrrrrrrrrrrrrrrrrrrrrrrr#ggggggggggggg#..",
        "#rrrrrrrrrrrrrrrrrrrrrrrrr#gggggggggggggg#.",
        "#rrrrrrrrrrrrrrrrrrrrrrrrr#gggggggggggggg#.",
        "#rrrrrrrrrrrrrrrrrrrrrrrrr#gggggggggggggg#.",
        "#rrrrrrryyyyrrrrrrryyyyrrr#ggggyyyygggggg#.",
        "#rrrrrryyyyyyrrrrryyyyyyrr#gggyyyyyyggggg#.",
        "#rrrrrryyyyyyrrrrryyyyyyrr#gggyyyyyyggggg#.",
        "#rrrrrryyyyyyrrrrryyyyyyrr#gggyyyyyyggggg#.",
        "#rrrrrryyyyyyrrrrryyyyyyrr#gggyyyyyyggggg#.",
        "#rrrrrrryyyyrrrrrrryyyyrrr#ggggyyyygggggg#.",
        "#rrrrrrrrrrrrrrrrrrrrrrrrr#gggggggggggggg#.",
        "#rrrrrrrrrrrrrrrrrrrrrrrrr#gggggggggggggg#.",
        "#rrrrrrrrrrrrrrrrrrrrrrrrr#gggggggggggggg#.",
        "#rrrrrrrrrrrrrrrrrrrrrrrrr#ggggggggggggg#..",
        "#rrrrrrrrrrrrrrrrrrrrrrrrr##############...",
        "###########################................"};
    // With jsRight the cap runs from column 15 to the right edge, over the middle and last pins,
    // while the first pin stays on bare base.
    QTest::newRow("right") << jsRight << bsSingle << QStringList{
        "...............############################",
        "...#############rrrrrrrrrrrrrrrrrrrrrrrrrr#",
        "..#gggggggggggg#rrrrrrrrrrrrrrrrrrrrrrrrrr#",
        ".#ggggggggggggg#rrrrrrrrrrrrrrrrrrrrrrrrrr#",
        ".#ggggggggggggg#rrrrrrrrrrrrrrrrrrrrrrrrrr#",
        ".#ggggggggggggg#rrrrrrrrrrrrrrrrrrrrrrrrrr#",
        ".#ggggggyyyyggg#rrryyyyrrrrrrrryyyyrrrrrrr#",
        ".#gggggyyyyyygg#rryyyyyyrrrrrryyyyyyrrrrrr#",
        ".#gggggyyyyyygg#rryyyyyyrrrrrryyyyyyrrrrrr#",
        ".#gggggyyyyyygg#rryyyyyyrrrrrryyyyyyrrrrrr#",
        ".#gggggyyyyyygg#rryyyyyyrrrrrryyyyyyrrrrrr#",
        ".#ggggggyyyyggg#rrryyyyrrrrrrrryyyyrrrrrrr#",
        ".#ggggggggggggg#rrrrrrrrrrrrrrrrrrrrrrrrrr#",
        ".#ggggggggggggg#rrrrrrrrrrrrrrrrrrrrrrrrrr#",
        ".#ggggggggggggg#rrrrrrrrrrrrrrrrrrrrrrrrrr#",
        "..#gggggggggggg#rrrrrrrrrrrrrrrrrrrrrrrrrr#",
        "...#############rrrrrrrrrrrrrrrrrrrrrrrrrr#",
        "...............############################"};
    // Without a border the base loses its outline; the cap keeps its own.
    QTest::newRow("left, no border") << jsLeft << bsNone << QStringList{
        "###########################................",
        "#rrrrrrrrrrrrrrrrrrrrrrrrr#ggggggggggggg...",
        "#rrrrrrrrrrrrrrrrrrrrrrrrr#gggggggggggggg..",
        "#rrrrrrrrrrrrrrrrrrrrrrrrr#ggggggggggggggg.",
        "#rrrrrrrrrrrrrrrrrrrrrrrrr#ggggggggggggggg.",
        "#rrrrrrrrrrrrrrrrrrrrrrrrr#ggggggggggggggg.",
        "#rrrrrrryyyyrrrrrrryyyyrrr#ggggyyyyggggggg.",
        "#rrrrrryyyyyyrrrrryyyyyyrr#gggyyyyyygggggg.",
        "#rrrrrryyyyyyrrrrryyyyyyrr#gggyyyyyygggggg.",
        "#rrrrrryyyyyyrrrrryyyyyyrr#gggyyyyyygggggg.",
        "#rrrrrryyyyyyrrrrryyyyyyrr#gggyyyyyygggggg.",
        "#rrrrrrryyyyrrrrrrryyyyrrr#ggggyyyyggggggg.",
        "#rrrrrrrrrrrrrrrrrrrrrrrrr#ggggggggggggggg.",
        "#rrrrrrrrrrrrrrrrrrrrrrrrr#ggggggggggggggg.",
        "#rrrrrrrrrrrrrrrrrrrrrrrrr#ggggggggggggggg.",
        "#rrrrrrrrrrrrrrrrrrrrrrrrr#gggggggggggggg..",
        "#rrrrrrrrrrrrrrrrrrrrrrrrr#ggggggggggggg...",
        "###########################................"};
}

void tst_TThreeJumper::workedExampleHoldsToThePixel()
{
    QFETCH(TJumperState, state);
    QFETCH(TBorderStyle, border);
    QFETCH(QStringList, expected);

    TThreeJumper jumper;
    jumper.setJumperState(state);
    jumper.setBorderStyle(border);
    // art turns the picture into one character per pixel, so a mismatch can be read row by row.
    const QStringList actual = art(picture(&jumper));
    // On a mismatch the actual rows are printed as quoted, comma-separated literals that can be
    // pasted straight into the data table.
    if (actual != expected)
        qWarning().noquote() << "\n\"" + actual.join(QLatin1String("\",\n\"")) + "\"";
    QCOMPARE(actual, expected);
}

void tst_TThreeJumper::pinsOfLargerPictures_data()
{
    // Pins are centred on the middle row: with r = 4 and H = 20 they span rows 10 - 4 = 6 to 13,
    // and with r = 1 and H = 18 rows 8 to 9, matching the rectangles below.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("firstPin");
    QTest::addColumn<QRect>("middlePin");
    QTest::addColumn<QRect>("lastPin");
    QTest::addColumn<QRect>("leftCap");

    // a = Round(78 / 4.5) = 17, r = min(17 div 3, Round(18 / 4)) = 4, not 5;
    // cx = 40, g = 24: the jsLeft cap is (0, 0)–(52, 20).
    QTest::newRow("80x20") << QSize(80, 20) << QRect(14, 6, 8, 8) << QRect(36, 6, 8, 8)
                           << QRect(58, 6, 8, 8) << QRect(0, 0, 52, 20);
    // a = Round(4.22) = 4 limits r to 1; cx = 10, g = 7.
    QTest::newRow("21x18") << QSize(21, 18) << QRect(4, 8, 2, 2) << QRect(9, 8, 2, 2)
                           << QRect(15, 8, 2, 2) << QRect(0, 0, 13, 18);
}

void tst_TThreeJumper::pinsOfLargerPictures()
{
    QFETCH(QSize, size);
    QFETCH(QRect, firstPin);
    QFETCH(QRect, middlePin);
    QFETCH(QRect, lastPin);
    QFETCH(QRect, leftCap);

    TThreeJumper jumper;
    jumper.resize(size);
    jumper.setJumperState(jsLeft);
    const QImage image = picture(&jumper);
    // Each pin is searched within a column range bounded by its neighbours, so one box never
    // merges two pins.
    QCOMPARE(boxOf(image, pin, 0, firstPin.right() + 1), firstPin);
    QCOMPARE(boxOf(image, pin, firstPin.right() + 1, lastPin.left()), middlePin);
    QCOMPARE(boxOf(image, pin, lastPin.left(), size.width()), lastPin);
    // The black outline is searched across the full width; the jsLeft cap's edge starts at column
    // 0.
    const QRect outline = boxOf(image, qRgb(0, 0, 0), 0, size.width());
    QCOMPARE(outline.left(), 0);
    // The cap's outline runs along the whole picture's top row up to its end.
    QCOMPARE(boxOf(image, qRgb(0, 0, 0), 0, size.width()).top(), 0);
    // The cap's right edge is black at mid-height, the column before it holds cap colour and the
    // column after it does not, which pins the cap's width to leftCap.
    QCOMPARE(image.pixel(leftCap.right(), size.height() / 2), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(leftCap.right() - 1, 1), cap);
    QVERIFY(image.pixel(leftCap.right() + 1, size.height() / 2) != cap);
}

void tst_TThreeJumper::capFollowsTheTurn_data()
{
    QTest::addColumn<TOrientationType>("orientation");
    QTest::addColumn<TJumperState>("state");
    QTest::addColumn<QPoint>("capped");
    QTest::addColumn<QPoint>("bare");

    // Points just outside the outer pins, in on-screen coordinates of a
    // 43 by 18 picture (18 by 43 for the quarter turns).
    QTest::newRow("up, left") << otUp << jsLeft << QPoint(4, 9) << QPoint(38, 9);
    QTest::newRow("up, right") << otUp << jsRight << QPoint(38, 9) << QPoint(4, 9);
    // Turned half round, the jsLeft cap ends up on the right, so the capped and bare points trade
    // places.
    QTest::newRow("down, left") << otDown << jsLeft << QPoint(38, 9) << QPoint(4, 9);
    // A quarter turn to the left carries upright point (x, y) to (y, 42 - x), so the left cap
    // lands near the bottom: (4, 9) maps to (9, 38).
    QTest::newRow("left, left") << otLeft << jsLeft << QPoint(9, 38) << QPoint(9, 4);
    // Turned right, the upright left end lies at the top instead.
    QTest::newRow("right, left") << otRight << jsLeft << QPoint(9, 4) << QPoint(9, 38);
    QTest::newRow("right, right") << otRight << jsRight << QPoint(9, 38) << QPoint(9, 4);
}

void tst_TThreeJumper::capFollowsTheTurn()
{
    QFETCH(TOrientationType, orientation);
    QFETCH(TJumperState, state);
    QFETCH(QPoint, capped);
    QFETCH(QPoint, bare);

    // An upright jumper in the same state provides the reference picture that is turned below.
    TThreeJumper upright;
    upright.setJumperState(state);
    const QImage work = picture(&upright);

    TThreeJumper jumper;
    // A fresh jumper has not been painted, so setting a quarter turn does not swap its size; the
    // lying shape is therefore set by hand first.
    if (orientation == otLeft || orientation == otRight)
        jumper.resize(18, 43);
    jumper.setOrientation(orientation);
    jumper.setJumperState(state);
    const QImage image = picture(&jumper);
    QCOMPARE(image.pixel(capped), cap);
    QCOMPARE(image.pixel(bare), base);

    QImage turned;
    // The turned control must equal the upright picture passed through TurnPicture, pixel for
    // pixel.
    TJumperBase::TurnPicture(work, turned, orientation);
    QCOMPARE(image, turned);
}

// The size swap is shared with the two-pin jumper; this guards the
// three-pin jumper's own default size going through it.
void tst_TThreeJumper::quarterTurnSwapsSizeAfterFirstPaint()
{
    TThreeJumper jumper;
    // The first paint marks the jumper painted; only after it may a quarter turn swap the size.
    picture(&jumper);
    jumper.setOrientation(otRight);
    // setOrientation alone leaves the size; the swap waits for the next paint.
    QCOMPARE(jumper.size(), QSize(43, 18));
    picture(&jumper);
    QCOMPARE(jumper.size(), QSize(18, 43));
    // Left and right are both quarter turns, so moving between them needs no second swap.
    jumper.setOrientation(otLeft);
    picture(&jumper);
    QCOMPARE(jumper.size(), QSize(18, 43));
}

void tst_TThreeJumper::clicksStepTheCap_data()
{
    QTest::addColumn<bool>("allowOpen");
    QTest::addColumn<QList<TJumperState>>("steps");
    using States = QList<TJumperState>;
    // With AllowOpen, clicks step open, left, right and back to open; the callback sees the state
    // after each step.
    QTest::newRow("open allowed") << true << States{jsLeft, jsRight, jsOpen, jsLeft};
    // With open refused the jumper starts at jsLeft, and clicks only alternate between the two
    // capped states.
    QTest::newRow("open refused") << false << States{jsRight, jsLeft, jsRight, jsLeft};
}

void tst_TThreeJumper::clicksStepTheCap()
{
    QFETCH(bool, allowOpen);
    QFETCH(QList<TJumperState>, steps);

    TThreeJumper jumper;
    jumper.setAllowOpen(allowOpen);
    QList<TJumperState> seen;
    jumper.setOnClick([&](QObject *sender) {
        QCOMPARE(sender, &jumper);
        seen << jumper.JumperState();
    });
    for (int i = 0; i < steps.size(); ++i)
        QTest::mouseClick(&jumper, Qt::LeftButton, {}, QPoint(20, 9));
    QCOMPARE(seen, steps);
}

void tst_TThreeJumper::allowOpenKeepsTheCapOn()
{
    TThreeJumper jumper;
    jumper.setAllowOpen(false);
    // Turning AllowOpen off on an open jumper moves it to jsLeft.
    QCOMPARE(jumper.JumperState(), jsLeft);
    jumper.setJumperState(jsRight);
    const QImage right = picture(&jumper);
    // A refused open leaves both the state and the picture as they were.
    jumper.setJumperState(jsOpen);
    QCOMPARE(jumper.JumperState(), jsRight);
    QCOMPARE(picture(&jumper), right);
    // Allowing open again does not change the current state by itself.
    jumper.setAllowOpen(true);
    QCOMPARE(jumper.JumperState(), jsRight);
    jumper.setJumperState(jsOpen);
    QCOMPARE(jumper.JumperState(), jsOpen);
    QVERIFY(picture(&jumper) != right);
    // A stored definition reads the state before AllowOpen.
    TThreeJumper loaded;
    // Applied in stored order, the open state is accepted first, then AllowOpen false moves it to
    // jsLeft, where it stays after open is allowed again.
    loaded.setProperty("JumperState", QVariant::fromValue(jsOpen));
    loaded.setProperty("AllowOpen", false);
    QCOMPARE(loaded.JumperState(), jsLeft);
    loaded.setAllowOpen(true);
    QCOMPARE(loaded.JumperState(), jsLeft);
}

void tst_TThreeJumper::settersRepaintOnlyOnChange_data()
{
    QTest::addColumn<bool>("allowOpen");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("repaints");
    QTest::newRow("same state") << true << QByteArray("JumperState")
                                << QVariant::fromValue(jsOpen) << false;
    QTest::newRow("new state") << true << QByteArray("JumperState")
                               << QVariant::fromValue(jsRight) << true;
    // AllowOpen false puts the jumper at jsLeft, so writing jsOpen is refused and nothing changes
    // on screen.
    QTest::newRow("refused open") << false << QByteArray("JumperState")
                                  << QVariant::fromValue(jsOpen) << false;
    QTest::newRow("same AllowOpen") << true << QByteArray("AllowOpen") << QVariant(true)
                                    << false;
    // Turning AllowOpen on repaints even though the state stays jsLeft.
    QTest::newRow("new AllowOpen") << false << QByteArray("AllowOpen") << QVariant(true)
                                   << true;
    QTest::newRow("same BaseColor") << true << QByteArray("BaseColor") << QVariant(clGray)
                                    << false;
    QTest::newRow("new PinColor") << true << QByteArray("PinColor") << QVariant(clRed)
                                  << true;
    QTest::newRow("same Orientation") << true << QByteArray("Orientation")
                                      << QVariant::fromValue(otUp) << false;
}

void tst_TThreeJumper::settersRepaintOnlyOnChange()
{
    QFETCH(bool, allowOpen);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(bool, repaints);

    CountedInWindow<TThreeJumper> stage;
    auto *jumper = stage.widget;
    jumper->setAllowOpen(allowOpen);
    QVERIFY(stage.showAndSettle());
    // The paint count after the jumper is shown is the baseline for the single property write
    // below.
    const int painted = jumper->paints;

    QVERIFY(jumper->setProperty(property, value));
    if (repaints) {
        QTRY_COMPARE(jumper->paints, painted + 1);
    } else {
        // For an unchanged value, waiting for pending paints first means a queued repaint would
        // already be counted before the count is compared.
        QVERIFY(stage.marker.waitForPendingPaints());
        QCOMPARE(jumper->paints, painted);
    }
}

// Guards against the panel's radio rule or a name check mistaking a
// three-pin jumper for a two-pin one.
void tst_TThreeJumper::isNotTakenForATwoPinJumper()
{
    TThreeJumper jumper;
    // Checked three ways, by class name, by inherits and by qobject_cast, since code may tell the
    // jumpers apart by any of them.
    QCOMPARE(jumper.metaObject()->className(), "TThreeJumper");
    QVERIFY(!jumper.inherits("TTwoJumper"));
    QVERIFY(!qobject_cast<TTwoJumper *>(&jumper));
}

QTEST_MAIN(tst_TThreeJumper)
#include "tst_tthreejumper.moc"
