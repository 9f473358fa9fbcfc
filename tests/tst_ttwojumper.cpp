/*
 * Checks the two-pin jumper widget and the picture machinery it shares through TJumperBase:
 * declared defaults and enum names in stored definitions, exact pixel pictures, the pin-radius
 * formula, turning the upright work picture into the on-screen one, scaled drawing through
 * PaintPicture, and the rule that a quarter turn swaps the control's size only on a paint after
 * the first. Further tests cover the background taken from a parent TRadioPanel, mouse and
 * accessibility clicks, OnClick exceptions reported through the application's message box hook,
 * and repainting only on a real change. Tests render with the picture helper or count paints of a
 * shown widget, and init and cleanup insist that no top-level widget survives a test.
 */
#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QtTest>

#include <memory>

#include "JumperPictures.h"
#include "PaintCounting.h"
#include "Exceptions.h"
#include "TApplication.h"
#include "TRadioPanel.h"
#include "TTwoJumper.h"

class tst_TTwoJumper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void newJumperHasDeclaredDefaults();
    void workedExampleHoldsToThePixel_data();
    void workedExampleHoldsToThePixel();
    void pinRadiusRoundsHalvesToEven_data();
    void pinRadiusRoundsHalvesToEven();
    void orientationTurnsTheWorkPicture_data();
    void orientationTurnsTheWorkPicture();
    void paintPictureIsTheControlsPaintAtThatSize_data();
    void paintPictureIsTheControlsPaintAtThatSize();
    void turnPictureCarriesEveryPixel_data();
    void turnPictureCarriesEveryPixel();
    void backgroundFollowsTheParentPanel_data();
    void backgroundFollowsTheParentPanel();
    void sizeSwapsOnlyAfterFirstPaintAcrossPairs_data();
    void sizeSwapsOnlyAfterFirstPaintAcrossPairs();
    void shownJumperSwapsSizeOnItsNextPaint();
    void clickTogglesBeforeOnClickRuns();
    void mouseClickNeedsLeftPressAndReleaseInside_data();
    void mouseClickNeedsLeftPressAndReleaseInside();
    void exceptionInOnClickIsReported();
    void settersRepaintOnlyOnChange_data();
    void settersRepaintOnlyOnChange();
    void clickAlwaysRepaints();
    void pictureIsTheSameWhenDisabled();
    void accessibleToggleActsLikeAClick_data();
    void accessibleToggleActsLikeAClick();
};

void tst_TTwoJumper::init()
{
    // Fails at once if an earlier test left a top-level widget behind.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_TTwoJumper::cleanup()
{
    // Widgets live on each test's stack or under a local parent, so all of them must be gone by
    // now.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_TTwoJumper::newJumperHasDeclaredDefaults()
{
    TTwoJumper jumper;
    // 34 by 18 is the size that the pixel examples and most hard-coded points below assume.
    QCOMPARE(jumper.size(), QSize(34, 18));
    QCOMPARE(jumper.Closed(), false);
    QCOMPARE(jumper.Orientation(), otUp);
    QCOMPARE(jumper.BaseColor(), clGray);
    QCOMPARE(jumper.PinColor(), clYellow);
    QCOMPARE(jumper.JumperColor(), clMaroon);
    QCOMPARE(jumper.BorderStyle(), bsSingle);
    QCOMPARE(jumper.FSwapPending, false);
    QCOMPARE(jumper.FPaintedOnce, false);
    // Both bitmaps are still null here; the orientation tests inspect them only after a paint.
    QVERIFY(jumper.FWorkBitmap.isNull());
    QVERIFY(jumper.FRotatedBitmap.isNull());
    QCOMPARE(jumper.metaObject()->className(), "TTwoJumper");
    // Stored definitions write the enums by name.
    QVERIFY(jumper.setProperty("Orientation", QStringLiteral("otLeft")));
    QCOMPARE(jumper.Orientation(), otLeft);
    QVERIFY(jumper.setProperty("BorderStyle", QVariant::fromValue(bsNone)));
    QCOMPARE(jumper.BorderStyle(), bsNone);
    // Generated form code names the values through the class.
    jumper.setOrientation(TTwoJumper::otRight);
    QCOMPARE(jumper.Orientation(), otRight);
}

void tst_TTwoJumper::workedExampleHoldsToThePixel_data()
{
    // Each expected row is one string of 34 characters for the 34 by 18 default picture.
    QTest::addColumn<bool>("closed");
    QTest::addColumn<TBorderStyle>("border");
    QTest::addColumn<QStringList>("expected");

    // Open base (1, 1)–(33, 17) with 9 by 9 corners; pins (8, 6)–(14, 12)
    // and (20, 6)–(26, 12).
    QTest::newRow("open") << false << bsSingle << QStringList{
        "..................................",
        "...############################...",
        "..#gggggggggggggggggggggggggggg#..",
        ".#gggggggggggggggggggggggggggggg#.",
        ".#gggggggggggggggggggggggggggggg#.",
        ".#gggggggggggggggggggggggggggggg#.",
        ".#gggggggyyyyggggggggyyyyggggggg#.",
        ".#ggggggyyyyyyggggggyyyyyygggggg#.",
        ".#ggggggyyyyyyggggggyyyyyygggggg#.",
        ".#ggggggyyyyyyggggggyyyyyygggggg#.",
        ".#ggggggyyyyyyggggggyyyyyygggggg#.",
        ".#gggggggyyyyggggggggyyyyggggggg#.",
        ".#gggggggggggggggggggggggggggggg#.",
        ".#gggggggggggggggggggggggggggggg#.",
        ".#gggggggggggggggggggggggggggggg#.",
        "..#gggggggggggggggggggggggggggg#..",
        "...############################...",
        ".................................."};
    // Closed cap (0, 0)–(34, 18): the pins still show on it.
    QTest::newRow("closed") << true << bsSingle << QStringList{
        "##################################",
        "#rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr#",
        "#rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr#",
        "#rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr#",
        "#rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr#",
        "#rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr#",
        "#rrrrrrrryyyyrrrrrrrryyyyrrrrrrrr#",
        "#rrrrrrryyyyyyrrrrrryyyyyyrrrrrrr#",
        "#rrrrrrryyyyyyrrrrrryyyyyyrrrrrrr#",
        "#rrrrrrryyyyyyrrrrrryyyyyyrrrrrrr#",
        "#rrrrrrryyyyyyrrrrrryyyyyyrrrrrrr#",
        "#rrrrrrrryyyyrrrrrrrryyyyrrrrrrrr#",
        "#rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr#",
        "#rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr#",
        "#rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr#",
        "#rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr#",
        "#rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr#",
        "##################################"};
    // Without a border neither base nor cap has a black outline.
    QTest::newRow("open, no border") << false << bsNone << QStringList{
        "..................................",
        "...gggggggggggggggggggggggggggg...",
        "..gggggggggggggggggggggggggggggg..",
        ".gggggggggggggggggggggggggggggggg.",
        ".gggggggggggggggggggggggggggggggg.",
        ".gggggggggggggggggggggggggggggggg.",
        ".ggggggggyyyyggggggggyyyygggggggg.",
        ".gggggggyyyyyyggggggyyyyyyggggggg.",
        ".gggggggyyyyyyggggggyyyyyyggggggg.",
        ".gggggggyyyyyyggggggyyyyyyggggggg.",
        ".gggggggyyyyyyggggggyyyyyyggggggg.",
        ".ggggggggyyyyggggggggyyyygggggggg.",
        ".gggggggggggggggggggggggggggggggg.",
        ".gggggggggggggggggggggggggggggggg.",
        ".gggggggggggggggggggggggggggggggg.",
        "..gggggggggggggggggggggggggggggg..",
        "...gggggggggggggggggggggggggggg...",
        ".................................."};
    // Without a border the closed cap fills the whole picture with no background corners, and only
    // the pins differ from it.
    QTest::newRow("closed, no border") << true << bsNone << QStringList{
        "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
        "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
        "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
        "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
        "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
        "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
        "rrrrrrrrryyyyrrrrrrrryyyyrrrrrrrrr",
        "rrrrrrrryyyyyyrrrrrryyyyyyrrrrrrrr",
        "rrrrrrrryyyyyyrrrrrryyyyyyrrrrrrrr",
        "rrrrrrrryyyyyyrrrrrryyyyyyrrrrrrrr",
        "rrrrrrrryyyyyyrrrrrryyyyyyrrrrrrrr",
        "rrrrrrrrryyyyrrrrrrrryyyyrrrrrrrrr",
        "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
        "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
        "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
        "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
        "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
        "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr"};
}

void tst_TTwoJumper::workedExampleHoldsToThePixel()
{
    QFETCH(bool, closed);
    QFETCH(TBorderStyle, border);
    QFETCH(QStringList, expected);

    TTwoJumper jumper;
    jumper.setClosed(closed);
    jumper.setBorderStyle(border);
    // art turns the picture into one character per pixel; on a mismatch the actual rows are
    // printed in a form that can be pasted into the table.
    const QStringList actual = art(picture(&jumper));
    if (actual != expected)
        qWarning().noquote() << "\n\"" + actual.join(QLatin1String("\",\n\"")) + "\"";
    QCOMPARE(actual, expected);
}

void tst_TTwoJumper::pinRadiusRoundsHalvesToEven_data()
{
    // Worked trace for 34x18: a = Round(34 / 3.5) = 10, x1 = 11, r = min(10 div 3, Round(4.5)) =
    // min(3, 4) = 3, so the left pin spans 11 ± 3 from column 8, the right one mirrors it about
    // the centre from column 20, both 2r = 6 wide and starting on row 9 - 3 = 6.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("leftPin");
    QTest::addColumn<QRect>("rightPin");

    // a = Round(W / 3.5), x1 = a + 1, r = min(a div 3, Round(H / 4)).
    QTest::newRow("34x18") << QSize(34, 18) << QRect(8, 6, 6, 6) << QRect(20, 6, 6, 6);
    // Round(4.5) is 4, not 5, and smaller than 20 div 3 = 6.
    QTest::newRow("70x18") << QSize(70, 18) << QRect(17, 5, 8, 8) << QRect(45, 5, 8, 8);
    // Round(6.5) is 6, not 7; a = 29 gives 9.
    QTest::newRow("100x26") << QSize(100, 26) << QRect(24, 7, 12, 12)
                            << QRect(64, 7, 12, 12);
    // Here a div 3 = 2 is the smaller bound.
    QTest::newRow("24x40") << QSize(24, 40) << QRect(6, 18, 4, 4) << QRect(14, 18, 4, 4);
}

void tst_TTwoJumper::pinRadiusRoundsHalvesToEven()
{
    QFETCH(QSize, size);
    QFETCH(QRect, leftPin);
    QFETCH(QRect, rightPin);

    TTwoJumper jumper;
    jumper.resize(size);
    const QImage image = picture(&jumper);
    const QRgb pin = qRgb(0xFF, 0xFF, 0);
    // Splitting the search at the middle column gives each pin its own box.
    QCOMPARE(boxOf(image, pin, 0, size.width() / 2), leftPin);
    QCOMPARE(boxOf(image, pin, size.width() / 2, size.width()), rightPin);
}

void tst_TTwoJumper::orientationTurnsTheWorkPicture_data()
{
    QTest::addColumn<TOrientationType>("orientation");
    QTest::addColumn<bool>("closed");
    QTest::newRow("down, open") << otDown << false;
    QTest::newRow("left, open") << otLeft << false;
    QTest::newRow("right, open") << otRight << false;
    // A closed row checks that the cap turns together with the base.
    QTest::newRow("right, closed") << otRight << true;
}

// The 35 by 19 picture has its pins one row above the middle, so a turn
// the wrong way round shows.
void tst_TTwoJumper::orientationTurnsTheWorkPicture()
{
    QFETCH(TOrientationType, orientation);
    QFETCH(bool, closed);
    const int W = 35;
    const int H = 19;

    TTwoJumper upright;
    upright.resize(W, H);
    upright.setClosed(closed);
    const QImage work = picture(&upright);

    TTwoJumper turned;
    const bool lying = orientation == otLeft || orientation == otRight;
    // The turned control is sized to its on-screen shape up front, because a first paint does not
    // swap it.
    turned.resize(lying ? QSize(H, W) : QSize(W, H));
    turned.setClosed(closed);
    turned.setOrientation(orientation);
    const QImage image = picture(&turned);
    QCOMPARE(turned.size(), lying ? QSize(H, W) : QSize(W, H));
    // The work bitmap keeps the upright picture, equal to a plain upright jumper of the same size.
    QCOMPARE(turned.FWorkBitmap, work);

    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // Expected target of each upright pixel: a half turn for otDown, (y, W - 1 - x) for
            // otLeft and (H - 1 - y, x) for the remaining case, which the data uses only for
            // otRight; for otLeft the top-right pixel (34, 0) lands at (0, 0).
            const QPoint to = orientation == otDown ? QPoint(W - 1 - x, H - 1 - y)
                              : orientation == otLeft ? QPoint(y, W - 1 - x)
                                                      : QPoint(H - 1 - y, x);
            // The first pixel not carried over fails with both coordinates, which says more than
            // one whole-image comparison.
            if (image.pixel(to) != work.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("(%1, %2) not carried to (%3, %4)")
                                     .arg(x).arg(y).arg(to.x()).arg(to.y())));
        }
    }
}

void tst_TTwoJumper::paintPictureIsTheControlsPaintAtThatSize_data()
{
    QTest::addColumn<TOrientationType>("orientation");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("factor");
    // Factor 1 checks that PaintPicture at natural size matches the control's own paint.
    QTest::newRow("up, closed, as is") << otUp << true << 1;
    QTest::newRow("up, open, 4x") << otUp << false << 4;
    QTest::newRow("down, open, 4x") << otDown << false << 4;
    QTest::newRow("left, closed, 4x") << otLeft << true << 4;
    QTest::newRow("right, open, 3x") << otRight << false << 3;
}

// The sheet's drawing of a jumper is the paint of a control that many times
// as large, turned the same way, through any painter.
void tst_TTwoJumper::paintPictureIsTheControlsPaintAtThatSize()
{
    QFETCH(TOrientationType, orientation);
    QFETCH(bool, closed);
    QFETCH(int, factor);
    const bool lying = orientation == otLeft || orientation == otRight;
    const QSize basic(35, 19);
    const auto make = [&](TTwoJumper &jumper, int scale) {
        // The large control has the basic shape times scale, transposed for the quarter turns, so
        // it already stands in its turned shape.
        jumper.resize((lying ? basic.transposed() : basic) * scale);
        jumper.setClosed(closed);
        jumper.setOrientation(orientation);
    };
    TTwoJumper jumper;
    make(jumper, 1);
    TTwoJumper large;
    make(large, factor);
    // The large control's own paint is the reference for the scaled drawing.
    const QImage expected = picture(&large);

    // PictureSize must predict the large control's size from the small one.
    QCOMPARE(jumper.PictureSize(factor), large.size());
    QImage drawn(jumper.PictureSize(factor), QImage::Format_RGB32);
    // Magenta marks any pixel that PaintPicture leaves unpainted, so a gap shows as a mismatch.
    drawn.fill(Qt::magenta);
    {
        // The painter is scoped so that it ends before the image is compared.
        QPainter painter(&drawn);
        jumper.PaintPicture(painter, factor);
    }
    // Comparing the character rows first gives a readable failure; the image comparison then
    // checks the exact colours.
    QCOMPARE(art(drawn), art(expected));
    QCOMPARE(drawn, expected);
}

void tst_TTwoJumper::turnPictureCarriesEveryPixel_data()
{
    QTest::addColumn<TOrientationType>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("expected");

    // A 3 by 2 picture whose pixels are the letters a to f.
    QTest::newRow("up") << otUp << QSize(3, 2) << QStringList{"abc", "def"};
    // A half turn reverses both the rows and the columns.
    QTest::newRow("down") << otDown << QSize(3, 2) << QStringList{"fed", "cba"};
    // Turned left, the last column, c over f, becomes the top row.
    QTest::newRow("left") << otLeft << QSize(2, 3) << QStringList{"cf", "be", "ad"};
    // Turned right, the first column read bottom to top, d then a, becomes the top row.
    QTest::newRow("right") << otRight << QSize(2, 3) << QStringList{"da", "eb", "fc"};
}

void tst_TTwoJumper::turnPictureCarriesEveryPixel()
{
    QFETCH(TOrientationType, orientation);
    QFETCH(QSize, size);
    QFETCH(QStringList, expected);

    QImage work(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            work.setPixel(x, y, qRgb('a' + y * 3 + x, 0, 0));
    // A stale picture of another size must be replaced, not reused.
    QImage rotated(7, 7, QImage::Format_RGB32);
    TJumperBase::TurnPicture(work, rotated, orientation);
    // The result takes the turned size, 2 by 3 for the quarter turns, whatever size it had before.
    QCOMPARE(rotated.size(), size);
    QStringList actual;
    for (int y = 0; y < rotated.height(); ++y) {
        QString row;
        for (int x = 0; x < rotated.width(); ++x)
            row += QLatin1Char(char(qRed(rotated.pixel(x, y))));
        actual << row;
    }
    QCOMPARE(actual, expected);
}

void tst_TTwoJumper::backgroundFollowsTheParentPanel_data()
{
    QTest::addColumn<QString>("parentKind");
    QTest::addColumn<TColor>("panelColor");
    QTest::addColumn<TColor>("expected");
    // TColor(0) goes unused in rows without a panel; such a jumper falls back to clBtnFace.
    QTest::newRow("no parent") << QString() << TColor(0) << clBtnFace;
    QTest::newRow("plain parent") << QStringLiteral("QWidget") << TColor(0) << clBtnFace;
    QTest::newRow("panel, default") << QStringLiteral("TRadioPanel") << clBtnFace << clBtnFace;
    // A panel colour other than the default must show through the corners.
    QTest::newRow("panel, blue") << QStringLiteral("TRadioPanel") << clBlue << clBlue;
}

void tst_TTwoJumper::backgroundFollowsTheParentPanel()
{
    QFETCH(QString, parentKind);
    QFETCH(TColor, panelColor);
    QFETCH(TColor, expected);

    std::unique_ptr<QWidget> parent;
    // parentKind chooses no parent, a plain QWidget, or a TRadioPanel painted in the row's colour.
    if (parentKind == QLatin1String("QWidget")) {
        parent = std::make_unique<QWidget>();
    } else if (parentKind == QLatin1String("TRadioPanel")) {
        auto panel = std::make_unique<TRadioPanel>();
        panel->setColor(panelColor);
        parent = std::move(panel);
    }
    // With a parent the jumper is a Qt child deleted along with it; without one the orphan pointer
    // owns and deletes it.
    auto *jumper = new TTwoJumper(parent.get());
    std::unique_ptr<TTwoJumper> orphan(parent ? nullptr : jumper);
    const QImage image = picture(jumper);
    // The corners lie outside the rounded base.
    QCOMPARE(image.pixel(0, 0), TColorToQColor(expected).rgb());
    QCOMPARE(image.pixel(1, 1), TColorToQColor(expected).rgb());
    // (33, 17) is the bottom-right pixel of the 34 by 18 default, which also lies outside the
    // rounded base.
    QCOMPARE(image.pixel(33, 17), TColorToQColor(expected).rgb());
}

void tst_TTwoJumper::sizeSwapsOnlyAfterFirstPaintAcrossPairs_data()
{
    QTest::addColumn<QSize>("loadedSize");
    QTest::addColumn<TOrientationType>("loadedOrientation");
    QTest::addColumn<bool>("paintFirst");
    QTest::addColumn<QList<TOrientationType>>("turns");
    // pending is the expected FSwapPending after the turns, and finalSize the size after the next
    // paint.
    QTest::addColumn<bool>("pending");
    QTest::addColumn<QSize>("finalSize");

    // In the unpainted row the turn still sets a swap pending, but the first paint clears it
    // without swapping, so the stored standing shape survives.
    const QSize lying(34, 18);
    const QSize standing(18, 34);
    using Turns = QList<TOrientationType>;
    // A definition stores the on-screen shape; its orientation must not swap it.
    QTest::newRow("loaded standing") << standing << otUp << false << Turns{otLeft} << true
                                     << standing;
    // After a paint, crossing from upright to a quarter turn marks a swap that the next paint
    // performs.
    QTest::newRow("up to left after paint") << lying << otUp << true << Turns{otLeft} << true
                                            << standing;
    QTest::newRow("left to up after paint") << standing << otLeft << true << Turns{otUp}
                                            << true << lying;
    QTest::newRow("right to down after paint") << standing << otRight << true << Turns{otDown}
                                               << true << lying;
    // Half turns, and moves between left and right, keep the shape, so nothing is pending.
    QTest::newRow("up to down") << lying << otUp << true << Turns{otDown} << false << lying;
    QTest::newRow("left to right") << standing << otLeft << true << Turns{otRight} << false
                                   << standing;
    QTest::newRow("equal value") << lying << otUp << true << Turns{otUp} << false << lying;
    // Crossing back before the paint leaves the shape as it was: an upright
    // jumper must not end standing.
    QTest::newRow("there and back") << lying << otUp << true << Turns{otLeft, otUp} << false
                                    << lying;
    // Up to left sets the swap pending, left to down cancels it, down to right sets it again, so
    // the jumper ends standing.
    QTest::newRow("there, back, there") << lying << otUp << true
                                        << Turns{otLeft, otDown, otRight} << true << standing;
    QTest::newRow("standing, down and back") << standing << otLeft << true
                                             << Turns{otDown, otRight} << false << standing;
    // Left to right stays lying, so the swap set by the first turn remains pending.
    QTest::newRow("left then right") << lying << otUp << true << Turns{otLeft, otRight}
                                     << true << standing;
}

void tst_TTwoJumper::sizeSwapsOnlyAfterFirstPaintAcrossPairs()
{
    QFETCH(QSize, loadedSize);
    QFETCH(TOrientationType, loadedOrientation);
    QFETCH(bool, paintFirst);
    QFETCH(QList<TOrientationType>, turns);
    QFETCH(bool, pending);
    QFETCH(QSize, finalSize);

    TTwoJumper jumper;
    jumper.resize(loadedSize);
    jumper.setOrientation(loadedOrientation);
    // Painting first makes later turns eligible to swap; the paint itself must not change the
    // size.
    if (paintFirst) {
        picture(&jumper);
        QCOMPARE(jumper.size(), loadedSize);
    }
    for (TOrientationType turn : turns)
        jumper.setOrientation(turn);
    QCOMPARE(jumper.size(), loadedSize); // the writer never resizes
    QCOMPARE(jumper.FSwapPending, pending);

    picture(&jumper);
    // The paint consumes any pending swap and marks the jumper painted.
    QCOMPARE(jumper.FSwapPending, false);
    QCOMPARE(jumper.FPaintedOnce, true);
    QCOMPARE(jumper.size(), finalSize);

    // The paint after the swap draws the picture in its new shape, once.
    const QImage image = picture(&jumper);
    QCOMPARE(jumper.size(), finalSize);
    // A reference jumper created already in the final shape and orientation must paint the same
    // picture.
    TTwoJumper reference;
    reference.resize(finalSize);
    reference.setOrientation(jumper.Orientation());
    QCOMPARE(image, picture(&reference));
}

// The swap happens inside a paint of the window's backing store; guards
// against it leaving the control in its old shape or upsetting Qt.
void tst_TTwoJumper::shownJumperSwapsSizeOnItsNextPaint()
{
    // Any warning Qt emits during the test, such as one from resizing inside a paint, fails it.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    TRadioPanel panel;
    auto *jumper = new TTwoJumper(&panel);
    jumper->move(20, 20);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The first paint must have happened so that the turn below is allowed to swap.
    QTRY_VERIFY(jumper->FPaintedOnce);

    jumper->setOrientation(otLeft);
    QTRY_COMPARE(jumper->size(), QSize(18, 34));
    QTRY_VERIFY(!jumper->FSwapPending);
    // The rotated bitmap takes the lying shape while the work bitmap stays upright at 34 by 18.
    QTRY_COMPARE(jumper->FRotatedBitmap.size(), QSize(18, 34));
    QCOMPARE(jumper->FWorkBitmap.size(), QSize(34, 18));
    // The swap keeps the control's top-left position within the panel.
    QCOMPARE(jumper->pos(), QPoint(20, 20));
}

void tst_TTwoJumper::clickTogglesBeforeOnClickRuns()
{
    TTwoJumper jumper;
    QList<bool> seen;
    QObject *sender = nullptr;
    jumper.setOnClick([&](QObject *s) {
        sender = s;
        seen << jumper.Closed();
    });
    // Click flips Closed before OnClick runs, so the first call already sees true.
    jumper.Click();
    jumper.Click();
    jumper.Click();
    QCOMPARE(seen, (QList<bool>{true, false, true}));
    QCOMPARE(sender, &jumper);
}

void tst_TTwoJumper::mouseClickNeedsLeftPressAndReleaseInside_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left inside") << Qt::LeftButton << QPoint(30, 15) << 1;
    // (40, 5) lies beyond the 34-pixel width, so this release falls outside the control.
    QTest::newRow("left, released outside") << Qt::LeftButton << QPoint(40, 5) << 0;
    // Only the left button toggles the jumper.
    QTest::newRow("right inside") << Qt::RightButton << QPoint(30, 15) << 0;
}

void tst_TTwoJumper::mouseClickNeedsLeftPressAndReleaseInside()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, releaseAt);
    QFETCH(int, clicks);

    QWidget window;
    // A window larger than the jumper leaves room for a release outside it.
    window.resize(100, 60);
    auto *jumper = new TTwoJumper(&window);
    jumper->move(10, 10);
    int count = 0;
    jumper->setOnClick([&](QObject *) { ++count; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Press and release use the jumper's own coordinates; the press at (5, 5) is inside the
    // control.
    QTest::mousePress(jumper, button, {}, QPoint(5, 5));
    QTest::mouseRelease(jumper, button, {}, releaseAt);
    QCOMPARE(count, clicks);
    // Closed toggles exactly when a click was counted.
    QCOMPARE(jumper->Closed(), clicks == 1);
}

// Guards against an exception escaping into Qt's event loop.
void tst_TTwoJumper::exceptionInOnClickIsReported()
{
    TTwoJumper jumper;
    jumper.setOnClick([](QObject *) { throw Exception(QStringLiteral("No jumper here")); });
    QString reported;
    // The hook captures the message box text and answers IDOK, so no dialog blocks the test.
    Application()->setMessageBoxHook([&](const QString &text, const QString &, unsigned) {
        reported = text;
        return int(IDOK);
    });
    QTest::mouseClick(&jumper, Qt::LeftButton, {}, QPoint(3, 3));
    // Cleared before any check, so a failing comparison cannot leave the hook set for later tests.
    Application()->setMessageBoxHook({});
    // The report adds a full stop to the exception text.
    QCOMPARE(reported, QStringLiteral("No jumper here."));
    // The toggle happened before OnClick threw and is kept.
    QCOMPARE(jumper.Closed(), true);
}

void tst_TTwoJumper::settersRepaintOnlyOnChange_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("same");
    QTest::addColumn<QVariant>("other");
    // Each same value is the default, so writing it must change nothing.
    QTest::newRow("Closed") << QByteArray("Closed") << QVariant(false) << QVariant(true);
    QTest::newRow("BaseColor") << QByteArray("BaseColor") << QVariant(clGray)
                               << QVariant(clWhite);
    QTest::newRow("PinColor") << QByteArray("PinColor") << QVariant(clYellow)
                              << QVariant(clRed);
    QTest::newRow("JumperColor") << QByteArray("JumperColor") << QVariant(clMaroon)
                                 << QVariant(clBlue);
    QTest::newRow("Orientation") << QByteArray("Orientation") << QVariant::fromValue(otUp)
                                 << QVariant::fromValue(otDown);
    QTest::newRow("BorderStyle") << QByteArray("BorderStyle")
                                 << QVariant::fromValue(bsSingle)
                                 << QVariant::fromValue(bsNone);
}

void tst_TTwoJumper::settersRepaintOnlyOnChange()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, same);
    QFETCH(QVariant, other);

    CountedInWindow<TTwoJumper> stage;
    auto *jumper = stage.widget;
    QVERIFY(stage.showAndSettle());
    const int painted = jumper->paints;

    QVERIFY(jumper->setProperty(property, same));
    // Waiting for pending paints first means a repaint queued by the unchanged write would already
    // be counted.
    QVERIFY(stage.marker.waitForPendingPaints());
    QCOMPARE(jumper->paints, painted);

    QVERIFY(jumper->setProperty(property, other));
    // The new value must read back through the property.
    QCOMPARE(jumper->property(property), other);
    QTRY_COMPARE(jumper->paints, painted + 1);
}

// The radio rule may close the jumper again; the click repaints anyway.
void tst_TTwoJumper::clickAlwaysRepaints()
{
    TRadioPanel panel;
    panel.setRadioEnabled(true);
    auto *jumper = new PaintCounted<TTwoJumper>(&panel);
    jumper->move(8, 8);
    PaintMarker marker(&panel);
    // Closed before showing, so the click would open it but for the radio rule.
    jumper->setClosed(true);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTRY_VERIFY(jumper->paints > 0);
    // Pending paints from showing are flushed so that only the click's repaint is counted.
    QVERIFY(marker.waitForPendingPaints());
    const int painted = jumper->paints;

    jumper->Click();
    // The jumper stays closed after the click, yet one more paint must follow.
    QCOMPARE(jumper->Closed(), true);
    QTRY_COMPARE(jumper->paints, painted + 1);
}

void tst_TTwoJumper::pictureIsTheSameWhenDisabled()
{
    TRadioPanel panel;
    // The panel is the jumper's parent, so disabling the panel disables the jumper as well.
    auto *jumper = new TTwoJumper(&panel);
    jumper->setClosed(true);
    const QImage enabled = picture(jumper);
    jumper->setEnabled(false);
    // Disabling the jumper itself, and then its parent, both leave the picture unchanged.
    QCOMPARE(picture(jumper), enabled);
    panel.setEnabled(false);
    QCOMPARE(picture(jumper), enabled);
}

void tst_TTwoJumper::accessibleToggleActsLikeAClick_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("throws");
    QTest::addColumn<bool>("closedAfter");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("reported");
    // Columns are: enabled, whether OnClick throws, Closed afterwards, calls of OnClick, and the
    // reported text.
    QTest::newRow("enabled") << true << false << true << 1 << QString();
    // A disabled control takes no clicks, from a screen reader neither.
    QTest::newRow("disabled") << false << false << false << 0 << QString();
    // The action arrives from the event loop: a failing OnClick is reported
    // and does not escape into it.
    QTest::newRow("failing OnClick") << true << true << true << 1
                                     << QStringLiteral("No jumper here.");
}

void tst_TTwoJumper::accessibleToggleActsLikeAClick()
{
    QFETCH(bool, enabled);
    QFETCH(bool, throws);
    QFETCH(bool, closedAfter);
    QFETCH(int, clicks);
    QFETCH(QString, reported);

    TTwoJumper jumper;
    jumper.setEnabled(enabled);
    int count = 0;
    jumper.setOnClick([&](QObject *) {
        ++count;
        if (throws)
            throw Exception(QStringLiteral("No jumper here"));
    });
    QString shown;
    Application()->setMessageBoxHook([&](const QString &text, const QString &, unsigned) {
        shown = text;
        return int(IDOK);
    });
    // The toggle action must exist on the jumper's accessible interface.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&jumper);
    QVERIFY(iface && iface->actionInterface());
    // escaped records any std::exception that reaches this call.
    bool escaped = false;
    try {
        iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    } catch (const std::exception &) {
        escaped = true;
    }
    // Cleared before the checks so a failing comparison cannot leave the hook in place.
    Application()->setMessageBoxHook({});
    QVERIFY(!escaped);
    QCOMPARE(jumper.Closed(), closedAfter);
    QCOMPARE(count, clicks);
    // An empty reported value means no message box may have been shown.
    QCOMPARE(shown, reported);
}

QTEST_MAIN(tst_TTwoJumper)
#include "tst_ttwojumper.moc"
