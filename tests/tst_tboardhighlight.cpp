/*
 * Tests TBoardHighlight, the tinted circle laid over a board photograph: its defaults and the
 * colour and strengths each highlight type loads, the plain and identifier forms of its title, the
 * pixel arithmetic of TintEllipse, the rest, hot and glow images built at the first paint, and
 * which of them a paint shows. The later tests drive the popup shared by linked circles (same
 * title and type on one board) with pointer moves, clicks, menu entries and a tour message. The
 * steps go through perform and the outcome is read back through stateOf and litCircles. Each test
 * must leave no top-level window behind, which init and cleanup check.
 */
#include <QTest>

#include "HighlightFixture.h"
#include "WindowPlacement.h"

namespace {

// For the 65 x 65 images used here this is pixel (32, 32), inside the flat part of the ellipse
// where every pixel has the same tint weight.
QRgb centreOf(const QImage &image)
{
    return image.pixel(image.width() / 2, image.height() / 2);
}

// A lone 65 x 65 circle of the given type over a uniform grey photograph;
// grabbing it runs its first paint.
struct GreyCircle
{
    // The circle is a child of this board, so Qt deletes it with the board when the GreyCircle
    // goes out of scope.
    TBoardImage board;
    TBoardHighlight *circle;

    GreyCircle(THighlightType type, int grey = 100)
    {
        TPicture picture;
        picture.setGraphic(greyImage(200, 200, grey));
        board.setPicture(&picture);
        board.setCenterOnForm(false);
        circle = new TBoardHighlight(&board);
        circle->move(40, 40);
        circle->setHighlightType(type);
        // grab() renders the circle, which runs its first paint and with it the preparation of the
        // three images read by the tests.
        circle->grab();
    }
};

// The checks run in a fixed order: no popup reads None, and visibility comes before the pin, so a
// hidden popup reads Hidden even if it was pinned. Only a visible, pinned popup is split into Held
// or Pinned, according to FCloseOnLeave.
QString stateOf(const TBoardHighlight *circle)
{
    const TPopupForm *popup = HighlightFixture::popupOf(circle);
    if (!popup)
        return QStringLiteral("None");
    if (!popup->isVisible())
        return QStringLiteral("Hidden");
    if (!popup->FHighlight->FPinned)
        return QStringLiteral("Hover");
    return popup->FCloseOnLeave ? QStringLiteral("Held") : QStringLiteral("Pinned");
}

// Names come in the fixed order proto0, clock, proto1, output, joined by spaces. With nothing lit
// the result is the empty string that the table rows expect.
QString litCircles(const HighlightFixture &f)
{
    QStringList lit;
    for (const TBoardHighlight *c : {f.proto0, f.clock, f.proto1, f.output})
        if (c->FLit)
            lit << c->objectName();
    return lit.join(QLatin1Char(' '));
}

} // namespace

class tst_TBoardHighlight : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newCircleHasDesignedDefaults();
    void highlightTypeLoadsColourAndStrengths_data();
    void highlightTypeLoadsColourAndStrengths();
    void settingSameTypeRepaintsNothing();
    void titleForms_data();
    void titleForms();

    void tintMatchesWorkedExample();
    void tintRoundsHalvesToEven();
    void tintRoundsEachStoredValueOnce_data();
    void tintRoundsEachStoredValueOnce();
    void glowRingHasWhiteCore();
    void imagesUseTypeStrengths_data();
    void imagesUseTypeStrengths();
    void imagesStartFromPhotographBeneath();
    void onePixelCircleStaysUntinted();
    void paintShowsImageForLitAndActive_data();
    void paintShowsImageForLitAndActive();
    void changesAfterFirstPaintKeepImagesAndEntry();

    void popupStateFollowsPointer_data();
    void popupStateFollowsPointer();
    void enteringLitCircleShowsNothing();
    void circlesWithoutCreatePopupStayLit();
    void firstLinkedCircleWithCreatePopupBuildsPopup();
    void unlinkedCirclesStayUnlit();
    void radioPanelSharedOnlyAmongLinked_data();
    void radioPanelSharedOnlyAmongLinked();
    void parentOtherThanBoardHasNoLinks();
    void clickRaisesOnClickThenPins();
    void popupActivationBringsEveryLinkedCircleToFront();

private:
    static void perform(HighlightFixture &f, const QString &step);
};

void tst_TBoardHighlight::init()
{
    // A window left open by an earlier test fails the next one here, and the message lists the
    // names of the stray windows.
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(strayWindows().join(", ")));
}

void tst_TBoardHighlight::cleanup()
{
    // Parks the pointer at the same spot the "off" step uses as outside the window, so the next
    // test's circles do not start under the mouse.
    QCursor::setPos(790, 590);
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(strayWindows().join(", ")));
}

void tst_TBoardHighlight::newCircleHasDesignedDefaults()
{
    // Default-constructed with no parent. The float strengths are compared exactly, so they must
    // be stored as these exact binary values.
    TBoardHighlight circle;
    QCOMPARE(circle.size(), QSize(65, 65));
    QCOMPARE(circle.HighlightType(), htSettings);
    QCOMPARE(circle.FTintColor, clYellow);
    QCOMPARE(circle.FRestStrength, 0.5f);
    QCOMPARE(circle.FHotStrength, 0.75f);
    QCOMPARE(circle.FGlowStrength, 1.0f);
    QVERIFY(circle.CreatePopup());
    QVERIFY(!circle.RadioPanel());
    QVERIFY(circle.Title().isEmpty());
    QVERIFY(!circle.FLit && !circle.FPrepared && !circle.FPinned && !circle.FPopupActive);
    QVERIFY(!circle.FPopup && !circle.FMenu);
    QCOMPARE(circle.property("HighlightType").value<THighlightType>(), htSettings);
}

void tst_TBoardHighlight::highlightTypeLoadsColourAndStrengths_data()
{
    QTest::addColumn<THighlightType>("type");
    QTest::addColumn<TColor>("tint");
    QTest::addColumn<float>("rest");
    QTest::addColumn<float>("hot");
    QTest::newRow("options") << htOptions << clBlue << 0.25f << 0.5f;
    QTest::newRow("settings") << htSettings << clYellow << 0.5f << 0.75f;
    QTest::newRow("calibration") << htCalibration << clRed << 0.5f << 0.75f;
}

void tst_TBoardHighlight::highlightTypeLoadsColourAndStrengths()
{
    QFETCH(THighlightType, type);
    QFETCH(TColor, tint);
    QFETCH(float, rest);
    QFETCH(float, hot);
    TBoardHighlight circle;
    // Through the other types and back, so every row runs the writer.
    circle.setHighlightType(type == htOptions ? htCalibration : htOptions);
    // The second call is always a real change, since the first one set a different type.
    circle.setHighlightType(type);
    QCOMPARE(circle.FTintColor, tint);
    QCOMPARE(circle.FRestStrength, rest);
    QCOMPARE(circle.FHotStrength, hot);
    // The glow strength does not depend on the type: it is 1.0 for every row.
    QCOMPARE(circle.FGlowStrength, 1.0f);
}

namespace {
// Only counts paint events; it returns false, so the circle still gets every paint.
struct PaintCounter : QObject
{
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
} // namespace

// A writer given the value it holds must not repaint the circle.
void tst_TBoardHighlight::settingSameTypeRepaintsNothing()
{
    HighlightFixture f;
    QVERIFY(f.show());
    QTRY_VERIFY(f.window->isActiveWindow());
    // Flushes the paints still pending from showing and activation, so every paint counted later
    // comes from the writers below.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    PaintCounter counter;
    f.clock->installEventFilter(&counter);
    // htSettings is the clock's current type, the same type under which its menu entry is filed in
    // changesAfterFirstPaintKeepImagesAndEntry.
    f.clock->setHighlightType(htSettings);
    f.clock->setTitle(f.clock->Title());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 0);
    f.clock->setHighlightType(htCalibration);
    // A real change only schedules a repaint, so QTRY waits for it to arrive.
    QTRY_VERIFY(counter.paints > 0);
}

void tst_TBoardHighlight::titleForms_data()
{
    // In the plain form a single ampersand is dropped and "&&" leaves nothing. The identifier
    // keeps letters, digits and underscores, drops digits until the first letter or underscore,
    // and drops characters outside ASCII.
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("ident");
    QTest::newRow("protocol") << "&Communication Protocol" << "Communication Protocol"
                              << "CommunicationProtocol";
    QTest::newRow("clock") << "Clock &Rate" << "Clock Rate" << "ClockRate";
    QTest::newRow("output") << "&Output Termination" << "Output Termination"
                            << "OutputTermination";
    QTest::newRow("double ampersand") << "A&&B" << "AB" << "AB";
    QTest::newRow("digits only") << "123" << "123" << "";
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("valid identifier") << "_Port2" << "_Port2" << "_Port2";
    QTest::newRow("leading junk") << "9 -x-1 y" << "9 -x-1 y" << "x1y";
    QTest::newRow("adjacent junk") << "a--b" << "a--b" << "ab";
    QTest::newRow("non-ASCII") << QString::fromUtf8("\xc3\x9c" "ber M\xc3\xa4" "x")
                               << QString::fromUtf8("\xc3\x9c" "ber M\xc3\xa4" "x") << "berMx";
}

void tst_TBoardHighlight::titleForms()
{
    QFETCH(QString, title);
    QFETCH(QString, plain);
    QFETCH(QString, ident);
    QCOMPARE(TBoardHighlight::StripAccelerators(title), plain);
    QCOMPARE(TBoardHighlight::MakeIdentifier(title), ident);
    TBoardHighlight circle;
    circle.setTitle(title);
    // setTitle caches both forms, and they agree with the static helpers.
    QCOMPARE(circle.FPlainTitle, plain);
    QCOMPARE(circle.FIdentTitle, ident);
}

void tst_TBoardHighlight::tintMatchesWorkedExample()
{
    QImage image = greyImage(65, 65, 100);
    // 64 and 64 are the last pixel indices (W1, H1). The interior weight is 0.16, times strength
    // 0.5 gives 0.08: red and green 100 + 0.08 * 155 = 112.4 -> 112, blue 100 * 0.92 = 92.
    TBoardHighlight::TintEllipse(image, 64, 64, 0.5f, clYellow, false);
    QCOMPARE(image.pixel(32, 32), qRgb(112, 112, 92));
    // u = -1 and u = 1 lie on the boundary and keep the captured colour.
    QCOMPARE(image.pixel(0, 32), qRgb(100, 100, 100));
    QCOMPARE(image.pixel(64, 32), qRgb(100, 100, 100));
    QCOMPARE(image.pixel(32, 0), qRgb(100, 100, 100));
    QCOMPARE(image.pixel(0, 0), qRgb(100, 100, 100));
    // Inside the flat part every pixel gets the same weight.
    QCOMPARE(image.pixel(20, 40), qRgb(112, 112, 92));
}

// At r = 0.875 the plain ring has weight 1, so strength 0.5 mixes half and
// half: blue 101 * 0.5 = 50.5 must round to the even 50, not up to 51.
void tst_TBoardHighlight::tintRoundsHalvesToEven()
{
    QImage image = greyImage(65, 65, 101);
    TBoardHighlight::TintEllipse(image, 64, 64, 0.5f, clYellow, false);
    // Pixel 4 gives u = 4 * (2/64) - 1 = -0.875. Red and green: 101 + 0.5 * 154 = 178.
    QCOMPARE(image.pixel(4, 32), qRgb(178, 178, 50));
    // The mirror pixel, u = +0.875, rounds the same way.
    QCOMPARE(image.pixel(60, 32), qRgb(178, 178, 50));
}

// u, v and d are single-precision values, each worked out at full precision
// and rounded once as it is stored. Rounding every float operation on its
// own (x * sx before the "- 1", u * u and v * v before their sum) moves them
// by an ulp, and these pixels lie close enough to a half to round the other
// way.
void tst_TBoardHighlight::tintRoundsEachStoredValueOnce_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("grey");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<float>("strength");
    QTest::addColumn<TColor>("tint");
    QTest::addColumn<bool>("glowing");
    QTest::addColumn<QRgb>("expected");
    // u = -9/13, v = -0.625: d = 0.86991495 (0.86991501 from rounded
    // squares), weight 0.26923084, red and green 112.500014 -> 113.
    QTest::newRow("d of one rounding, rest image")
        << QSize(14, 17) << 60 << QPoint(2, 3) << 0.5f << clYellow << false
        << qRgb(113, 113, 44);
    // v = 15 * (2/19) - 1 = 0.57894737 (0.57894742 when 15 * sy is rounded
    // first): doubled weight 0.83816338, blue 221.49982 -> 221.
    QTest::newRow("v of one rounding, glow image")
        << QSize(10, 20) << 48 << QPoint(2, 15) << 1.0f << clBlue << true << qRgb(8, 8, 221);
}

void tst_TBoardHighlight::tintRoundsEachStoredValueOnce()
{
    QFETCH(QSize, size);
    QFETCH(int, grey);
    QFETCH(QPoint, pixel);
    QFETCH(float, strength);
    QFETCH(TColor, tint);
    QFETCH(bool, glowing);
    QFETCH(QRgb, expected);
    QImage image = greyImage(size.width(), size.height(), grey);
    // W1 and H1 are the size minus one, so the scale is 2 / W1 (2/19 for a height of 20, as in the
    // second row).
    TBoardHighlight::TintEllipse(image, size.width() - 1, size.height() - 1, strength, tint,
                                 glowing);
    QCOMPARE(image.pixel(pixel), expected);
}

void tst_TBoardHighlight::glowRingHasWhiteCore()
{
    QImage glow = greyImage(65, 65, 100);
    TBoardHighlight::TintEllipse(glow, 64, 64, 1.0f, clBlue, true);
    // Pixels (4, 32) and (32, 4) lie at r = 0.875, inside the white core, which ends at r =
    // 0.9375.
    QCOMPARE(glow.pixel(4, 32), qRgb(255, 255, 255));
    QCOMPARE(glow.pixel(32, 4), qRgb(255, 255, 255));
    // The interior weight is not doubled: 0.16 towards blue.
    QCOMPARE(glow.pixel(32, 32), qRgb(84, 84, 125));
    // Between the core and the rim the white shades into the tint colour.
    // r = 0.90625: weight 0.75, doubled 1.5, so half white and half blue.
    QCOMPARE(glow.pixel(3, 32), qRgb(128, 128, 255));
    // r = 0.9375, the core's edge: the doubled weight is exactly 1, pure tint.
    QCOMPARE(glow.pixel(2, 32), qRgb(0, 0, 255));
    // u = -1 lies on the boundary and keeps the grey.
    QCOMPARE(glow.pixel(0, 32), qRgb(100, 100, 100));
}

void tst_TBoardHighlight::imagesUseTypeStrengths_data()
{
    QTest::addColumn<THighlightType>("type");
    QTest::addColumn<QRgb>("rest");
    QTest::addColumn<QRgb>("hot");
    QTest::addColumn<QRgb>("glow");
    // Each centre is grey 100 moved towards the tint by 0.16 times the strength. For example,
    // settings hot uses 0.75 * 0.16 = 0.12: 100 + 0.12 * 155 = 118.6 -> 119, and 100 * 0.88 = 88.
    QTest::newRow("options") << htOptions << qRgb(96, 96, 106) << qRgb(92, 92, 112)
                             << qRgb(84, 84, 125);
    QTest::newRow("settings") << htSettings << qRgb(112, 112, 92) << qRgb(119, 119, 88)
                              << qRgb(125, 125, 84);
    QTest::newRow("calibration") << htCalibration << qRgb(112, 92, 92) << qRgb(119, 88, 88)
                                 << qRgb(125, 84, 84);
}

void tst_TBoardHighlight::imagesUseTypeStrengths()
{
    QFETCH(THighlightType, type);
    QFETCH(QRgb, rest);
    QFETCH(QRgb, hot);
    QFETCH(QRgb, glow);
    GreyCircle g(type);
    QVERIFY(g.circle->FPrepared);
    QCOMPARE(centreOf(g.circle->FRestImage), rest);
    QCOMPARE(centreOf(g.circle->FHotImage), hot);
    QCOMPARE(centreOf(g.circle->FGlowImage), glow);
    QCOMPARE(g.circle->FGlowImage.pixel(4, 32), qRgb(255, 255, 255));
}

void tst_TBoardHighlight::imagesStartFromPhotographBeneath()
{
    HighlightFixture f;
    QVERIFY(f.show());
    const QImage photo = syntheticPhoto();
    for (const TBoardHighlight *c : {f.proto0, f.clock, f.proto1, f.output}) {
        // Each image has the circle's own size, and its pixels come from the photograph at the
        // circle's position on the board.
        QCOMPARE(c->FRestImage.size(), c->size());
        // The corners lie outside the ellipse: the photograph, untouched.
        QCOMPARE(c->FRestImage.pixel(0, 0), photo.pixel(c->pos()));
        const QPoint lastCorner(c->width() - 1, c->height() - 1);
        QCOMPARE(c->FGlowImage.pixel(lastCorner), photo.pixel(c->pos() + lastCorner));
    }
}

// W1 or H1 zero leaves the scale factors undefined: such a circle shows the
// photograph beneath it untinted, and painting it must not fault.
void tst_TBoardHighlight::onePixelCircleStaysUntinted()
{
    QImage image = greyImage(1, 20, 100);
    TBoardHighlight::TintEllipse(image, 0, 19, 1.0f, clRed, true);
    // The image is returned unchanged, with no division by zero.
    QCOMPARE(image, greyImage(1, 20, 100));

    TBoardImage board;
    TPicture picture;
    picture.setGraphic(greyImage(50, 50, 100));
    board.setPicture(&picture);
    // Each circle is a child of the board and is deleted with it. grab() runs the first paint,
    // which must still set FPrepared.
    for (const QSize size : {QSize(1, 20), QSize(20, 1), QSize(1, 1)}) {
        auto *circle = new TBoardHighlight(&board);
        circle->resize(size);
        circle->grab();
        QVERIFY(circle->FPrepared);
        QCOMPARE(circle->FGlowImage, greyImage(size.width(), size.height(), 100));
    }
}

void tst_TBoardHighlight::paintShowsImageForLitAndActive_data()
{
    // The rest image is shown when neither flag is set, the hot image when exactly one is set, and
    // the glow image only when both are.
    QTest::addColumn<bool>("lit");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("image");
    QTest::newRow("rest") << false << false << "rest";
    QTest::newRow("lit") << true << false << "hot";
    QTest::newRow("active") << false << true << "hot";
    QTest::newRow("both") << true << true << "glow";
}

void tst_TBoardHighlight::paintShowsImageForLitAndActive()
{
    QFETCH(bool, lit);
    QFETCH(bool, active);
    QFETCH(QString, image);
    GreyCircle g(htCalibration);
    g.circle->FLit = lit;
    g.circle->FPopupActive = active;
    // Converted to RGB32 so the grabbed picture can be compared with the stored images, since
    // QCOMPARE on QImage also compares the format.
    const QImage shown = g.circle->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage &expected = image == QLatin1String("rest")  ? g.circle->FRestImage
                             : image == QLatin1String("hot") ? g.circle->FHotImage
                                                             : g.circle->FGlowImage;
    QCOMPARE(shown, expected);
}

void tst_TBoardHighlight::changesAfterFirstPaintKeepImagesAndEntry()
{
    HighlightFixture f;
    QVERIFY(f.show());
    // A copy taken after the first paint has prepared the images.
    const QImage rest = f.clock->FRestImage;
    f.clock->setHighlightType(htOptions);
    f.clock->setTitle(QStringLiteral("Other"));
    f.clock->repaint();
    // The images from the first paint are not rebuilt when the type or title changes.
    QCOMPARE(f.clock->FRestImage, rest);
    TMenuItem *settings = f.typeMenu(QStringLiteral("&Settings"));
    QVERIFY(settings);
    // The menu entry keeps the type and caption it was filed under at the first paint, so no
    // Options menu appears.
    QVERIFY(HighlightFixture::captions(settings->items()).contains(QStringLiteral("Clock &Rate")));
    QVERIFY(!f.typeMenu(QStringLiteral("&Options")));
}

void tst_TBoardHighlight::popupStateFollowsPointer_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("lit");

    // proto0 and proto1 share a title and a type, so they light and unlight together.
    const QString both = QStringLiteral("ProtocolHighlight0 ProtocolHighlight1");
    auto row = [&](const char *name, const QString &steps, const char *state, const QString &lit) {
        // An empty step string splits into one empty step, which popupStateFollowsPointer skips.
        QTest::newRow(name) << steps.split(QLatin1Char(' ')) << QString::fromLatin1(state) << lit;
    };
    row("none: nothing happened", "", "None", "");
    row("none -> hover: enter", "in:proto0", "Hover", both);
    row("hover -> hidden: leave outside", "in:proto0 out", "Hidden", "");
    row("hover -> held: leave into popup", "in:proto0 popup", "Held", both);
    row("held -> hidden: leave popup", "in:proto0 popup off", "Hidden", "");
    row("held -> hidden: done", "in:proto0 popup done", "Hidden", "");
    row("hover -> pinned: click", "in:proto0 click:proto0", "Pinned", both);
    row("hover -> pinned: click linked", "in:proto0 in:proto1 click:proto1", "Pinned", both);
    row("pinned: leave circle", "in:proto0 click:proto0 out", "Pinned", both);
    row("pinned: leave popup", "in:proto0 click:proto0 popup off", "Pinned", both);
    row("pinned -> hidden: done", "in:proto0 click:proto0 done", "Hidden", "");
    row("pinned -> hidden: close box", "in:proto0 click:proto0 close", "Hidden", "");
    row("hover -> hidden: close box", "in:proto0 close", "Hidden", "");
    row("hidden -> hover: enter linked", "in:proto0 click:proto0 done in:proto1", "Hover", both);
    row("none -> pinned: menu entry", "entry", "Pinned", both);
    row("hover -> pinned: menu entry", "in:proto0 entry", "Pinned", both);
    // A second trigger of the entry undoes the pin made by the first.
    row("pinned -> hidden: menu entry", "entry entry", "Hidden", "");
    row("hidden -> pinned: menu entry", "in:proto0 out entry", "Pinned", both);
    row("held -> hidden: menu entry", "in:proto0 popup entry", "Hidden", "");
    // The tour message sent to the board pins the popup just as the menu entry does.
    row("none -> pinned: tour", "tour", "Pinned", both);
}

void tst_TBoardHighlight::perform(HighlightFixture &f, const QString &step)
{
    const auto circleNamed = [&](const QString &name) {
        // Any name other than proto0 means proto1.
        return name == QLatin1String("proto0") ? f.proto0 : f.proto1;
    };
    // Read before the step runs, so "popup", "done" and "close" act on the popup that earlier
    // steps opened; each of them first checks that it exists.
    TPopupForm *popup = HighlightFixture::popupOf(f.proto0);
    // The pointer itself goes, not only Qt's events: the program reads the
    // server's pointer to tell where it went, and a pointer left behind where
    // a popup then opens would be taken as gone into the popup.
    if (step.startsWith(QLatin1String("in:"))) {
        TBoardHighlight *c = circleNamed(step.mid(3));
        QCursor::setPos(c->mapToGlobal(c->rect().center()));
        QTRY_VERIFY(c->underMouse());
    } else if (step.startsWith(QLatin1String("click:"))) {
        TBoardHighlight *c = circleNamed(step.mid(6));
        // A press and release at the centre, which the circle takes as a click that pins.
        QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
    } else if (step == QLatin1String("out")) {
        // (380, 200) on the central widget lies outside both protocol circles.
        QTest::mouseMove(f.central, QPoint(380, 200));
        QTRY_VERIFY(f.central->underMouse() && !f.proto0->underMouse()
                    && !f.proto1->underMouse());
    } else if (step == QLatin1String("popup")) {
        QVERIFY(popup);
        // Under a window manager the popup opened by the hover is placed and
        // mapped a moment later; a pointer moved there before that lands on
        // the photograph beneath.
        QVERIFY(waitPlaced(popup));
        QCursor::setPos(popup->mapToGlobal(QPoint(popup->width() / 2, 10)));
        QTRY_VERIFY(popup->underMouse());
    } else if (step == QLatin1String("off")) {
        // The parking spot outside the window; the check covers both the window and the popup.
        QCursor::setPos(790, 590);
        QTRY_VERIFY(!f.window->underMouse() && !(popup && popup->underMouse()));
    } else if (step == QLatin1String("done")) {
        QVERIFY(popup);
        QTest::mouseClick(popup->DoneButton, Qt::LeftButton);
    } else if (step == QLatin1String("close")) {
        QVERIFY(popup);
        popup->close();
    } else if (step == QLatin1String("entry")) {
        f.proto0->FindMenuItem()->trigger();
    } else if (step == QLatin1String("tour")) {
        // SendMessage delivers WM_STARTTOUR to the board before it returns.
        SendMessage(f.board, WM_STARTTOUR, 0, 0);
    }
}

void tst_TBoardHighlight::popupStateFollowsPointer()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, state);
    QFETCH(QString, lit);
    HighlightFixture f;
    QVERIFY(f.show());
    for (const QString &step : steps) {
        if (!step.isEmpty())
            perform(f, step);
    }
    // Hiding and showing may happen after the step's events, so the state is polled.
    QTRY_COMPARE(stateOf(f.proto0), state);
    QCOMPARE(litCircles(f), lit);
    // The menu entry's check mark follows the pin.
    const bool pinned = state == QLatin1String("Held") || state == QLatin1String("Pinned");
    QCOMPARE(f.proto0->FindMenuItem()->isChecked(), pinned);
    // proto1 must report the same state as proto0.
    QCOMPARE(stateOf(f.proto1), state);
}

void tst_TBoardHighlight::enteringLitCircleShowsNothing()
{
    HighlightFixture f;
    QVERIFY(f.show());
    // The handler is called directly, with no pointer involved.
    TMessage enter{CM_MOUSEENTER, 0, 0, 0};
    f.proto0->CMMouseEnter(enter);
    TPopupForm *popup = f.proto0->FPopup;
    QVERIFY(popup);
    // Hiding does not run the close path, so both circles stay lit.
    popup->hide(); // hidden without closing: the circles stay lit
    f.proto1->CMMouseEnter(enter);
    f.proto0->CMMouseEnter(enter);
    // Entering a circle that is already lit does not show the popup again.
    QVERIFY(!popup->isVisible());
}

void tst_TBoardHighlight::circlesWithoutCreatePopupStayLit()
{
    HighlightFixture f;
    f.proto0->setCreatePopup(false);
    f.proto1->setCreatePopup(false);
    QVERIFY(f.show());
    QTest::mouseMove(f.proto0, f.proto0->rect().center());
    QTRY_VERIFY(f.proto0->FLit);
    QVERIFY(f.proto1->FLit);
    QTest::mouseMove(f.central, QPoint(380, 200));
    QTest::mouseMove(f.proto1, f.proto1->rect().center());
    QTest::mouseMove(f.central, QPoint(380, 200));
    // Leaving does not unlight circles whose popup creation is off.
    QVERIFY(f.proto0->FLit && f.proto1->FLit);
    // No popup is built for either circle.
    QVERIFY(!HighlightFixture::popupOf(f.proto0));
}

void tst_TBoardHighlight::firstLinkedCircleWithCreatePopupBuildsPopup()
{
    HighlightFixture f;
    f.proto0->setCreatePopup(false);
    QVERIFY(f.show());
    QTest::mouseMove(f.proto0, f.proto0->rect().center());
    // proto0 may not build the popup, so the popup belongs to proto1, the first linked circle that
    // may build one.
    QTRY_VERIFY(f.proto1->FPopup);
    QVERIFY(!f.proto0->FPopup);
    QVERIFY(f.proto1->FPopup->isVisible());
    // The owner's popup closes when the pointer leaves the circle entered.
    QTest::mouseMove(f.central, QPoint(380, 200));
    QTRY_VERIFY(!f.proto1->FPopup->isVisible());
    QVERIFY(!f.proto0->FLit && !f.proto1->FLit);
}

void tst_TBoardHighlight::unlinkedCirclesStayUnlit()
{
    HighlightFixture f;
    // Same title, other type: not linked.
    TBoardHighlight *other = f.circle(QStringLiteral("Other"),
                                      QStringLiteral("&Communication Protocol"),
                                      QRect(200, 20, 20, 20), nullptr);
    other->setHighlightType(htCalibration);
    QVERIFY(f.show());
    QTest::mouseMove(f.proto1, f.proto1->rect().center());
    QTRY_VERIFY(f.proto0->FLit);
    QVERIFY(!f.clock->FLit && !f.output->FLit && !other->FLit);
    // The list includes the circle asked and leaves out the circle with another type.
    QList<TBoardHighlight *> linked = f.proto1->LinkedCircles();
    QCOMPARE(linked.size(), 2);
    QVERIFY(linked.contains(f.proto0) && linked.contains(f.proto1));
    QVERIFY(!other->FPopup);
}

void tst_TBoardHighlight::radioPanelSharedOnlyAmongLinked_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<THighlightType>("type");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("linked") << "&Communication Protocol" << htSettings << true;
    QTest::newRow("other title") << "Clock &Rate" << htSettings << false;
    QTest::newRow("title differs in case") << "&communication protocol" << htSettings << false;
    QTest::newRow("other type") << "&Communication Protocol" << htOptions << false;
}

void tst_TBoardHighlight::radioPanelSharedOnlyAmongLinked()
{
    QFETCH(QString, title);
    QFETCH(THighlightType, type);
    QFETCH(bool, accepted);
    HighlightFixture f;
    auto *own = new TRadioPanel(f.central);
    auto *circle = new TBoardHighlight(f.board);
    circle->setTitle(title);
    circle->setHighlightType(type);
    // A panel not used by any other circle is always accepted.
    circle->setRadioPanel(own);
    QCOMPARE(circle->RadioPanel(), own);
    circle->setRadioPanel(f.protoPanel);
    // The fixture's panel is accepted only by a circle linked to the circles using it: the title
    // must match with case and the type must be the same.
    QCOMPARE(circle->RadioPanel(), accepted ? f.protoPanel : own);
    // Null clears the panel.
    circle->setRadioPanel(nullptr);
    QVERIFY(!circle->RadioPanel());
}

void tst_TBoardHighlight::parentOtherThanBoardHasNoLinks()
{
    QWidget holder;
    holder.move(30, 40);
    auto *panel = new TRadioPanel(&holder);
    panel->move(5, 5);
    auto *a = new TBoardHighlight(&holder);
    a->setRadioPanel(panel);
    auto *b = new TBoardHighlight(&holder);
    a->setTitle(QStringLiteral("Same"));
    b->setTitle(QStringLiteral("Same"));
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    QVERIFY(a->LinkedCircles().isEmpty());
    // Even without a board, the first paint prepares the images, but no menu entry is made.
    a->grab();
    QVERIFY(a->FPrepared);
    QVERIFY(!a->FMenu);
    TMessage enter{CM_MOUSEENTER, 0, 0, 0};
    a->CMMouseEnter(enter);
    QVERIFY(a->FLit && !b->FLit);
    QVERIFY(a->FPopup);
    // The parent's place, frame for frame (under a window manager a moment
    // after mapping).
    QTRY_COMPARE(a->FPopup->frameGeometry().topLeft(), holder.frameGeometry().topLeft());
    a->FPopup->close();
    QVERIFY(!a->FLit);
}

void tst_TBoardHighlight::clickRaisesOnClickThenPins()
{
    HighlightFixture f;
    QVERIFY(f.show());
    bool pinnedWhenClicked = true;
    int clicks = 0;
    f.clock->setOnClick([&](QObject *sender) {
        ++clicks;
        QCOMPARE(sender, f.clock);
        // Records the pin at the moment of the click: OnClick runs before the circle pins.
        pinnedWhenClicked = f.clock->FPinned;
    });
    QTest::mouseMove(f.clock, f.clock->rect().center());
    QTRY_VERIFY(f.clock->FPopup);
    QTest::mouseClick(f.clock, Qt::LeftButton, {}, f.clock->rect().center());
    QCOMPARE(clicks, 1);
    QVERIFY(!pinnedWhenClicked);
    QVERIFY(f.clock->FPinned);
    // A right click is no click; nor is a press released outside the circle.
    QTest::mouseClick(f.clock, Qt::RightButton, {}, f.clock->rect().center());
    QTest::mousePress(f.clock, Qt::LeftButton, {}, f.clock->rect().center());
    // The release happens outside the circle, so it is no click.
    QTest::mouseRelease(f.clock, Qt::LeftButton, {}, QPoint(-5, -5));
    QCOMPARE(clicks, 1);
}

// Bringing a circle to the front moves it to the end of the child list, so
// the walk over the linked circles must look at the same index again after
// each one; stepping on regardless skips the circle that moved into place.
void tst_TBoardHighlight::popupActivationBringsEveryLinkedCircleToFront()
{
    TBoardImage board;
    const auto add = [&](const char *name, const QString &title) {
        auto *c = new TBoardHighlight(&board);
        c->setObjectName(QLatin1String(name));
        c->setTitle(title);
        return c;
    };
    const QString title = QStringLiteral("&Linked");
    // Children in creation order: A, B, X, C, D. X has another title and is not linked.
    add("A", title);
    TBoardHighlight *b = add("B", title);
    TBoardHighlight *x = add("X", QStringLiteral("Other"));
    add("C", title);
    add("D", title);
    const auto state = [&] {
        QStringList result;
        for (QObject *child : board.children())
            if (auto *c = qobject_cast<TBoardHighlight *>(child))
                result << c->objectName() + (c->FPopupActive ? "+" : "-");
        return result;
    };

    b->PopupActivated(true);
    // X stays first. B is brought to the front first, then A, C and D, and all four are marked
    // active.
    QCOMPARE(state(), (QStringList{"X-", "B+", "A+", "C+", "D+"}));
    // Moves X to the end, so the walk during deactivation meets an unlinked circle after the
    // linked ones.
    x->raise();
    b->PopupActivated(false);
    // X is first again, so deactivation also brings B, A, C and D to the front in turn while it
    // clears each flag.
    QCOMPARE(state(), (QStringList{"X-", "B-", "A-", "C-", "D-"}));
}

// Builds the application and runs each private slot, and each test that has a _data function once
// per row.
QTEST_MAIN(tst_TBoardHighlight)
#include "tst_tboardhighlight.moc"
