// The guide on screens of device pixel ratio 1, 1.25, 1.5 and 2 (CTest runs
// this program once per QT_SCALE_FACTOR): the photograph is drawn from the
// double-resolution picture above ratio 1, the circles are tinted at device
// resolution over their jumpers, and the jumper drawings keep whole pixels.
// Every check reads the ratio the program runs at.

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include <cmath>

#include "PaintCounting.h"
#include "JpegDecoder.h"
#include "JumperPictures.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TMainForm.h"
#include "TPicture.h"
#include "TThreeJumper.h"
#include "TTwoJumper.h"

namespace {

QImage asset(const char *name)
{
    QFile file(QStringLiteral(SETTINGS_SOURCE_DIR "/app/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return JpegDecoder::decode(file.readAll());
}

// The window as it shows on the screen, in device pixels.
QImage screenOf(QWidget *window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The board's photograph area in the window's device pixels.
QRect deviceRectOf(const QWidget *board, qreal ratio)
{
    const QPoint at = board->mapTo(board->window(), QPoint(0, 0));
    const auto first = [ratio](int v) { return int(std::ceil(v * ratio - 0.5)); };
    return QRect(QPoint(first(at.x()), first(at.y())),
                 QPoint(first(at.x() + board->width()) - 1,
                        first(at.y() + board->height()) - 1));
}

int channelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Mean difference over the pixels of two images of the same size.
double meanDifference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += channelDifference(a.pixel(x, y), b.pixel(x, y));
    return sum / (double(a.width()) * a.height());
}

// The photograph as a screen of the ratio shows it, from the given picture,
// at the board's place in the window; drawn here, independently of the panel.
QImage expectedScreen(const QImage &picture, const QWidget *board, qreal ratio, QSize device)
{
    QImage image(device, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(ratio, ratio);
    painter.drawImage(QRectF(board->mapTo(board->window(), QPoint(0, 0)), board->size()),
                      picture);
    return image;
}

QImage withoutRatio(QImage image)
{
    image.setDevicePixelRatio(1);
    return image;
}

} // namespace

class tst_HighDpi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void doublePictureDecodedOnlyAboveRatioOne();
    void photographShowsDeviceDetail();
    void circlesAreTintedAtDeviceResolution();
    void circlesStayOverTheirJumpers();
    void circleMatchesTintOfDoubleCapture_data();
    void circleMatchesTintOfDoubleCapture();
    void jumperDrawingsKeepWholePixels_data();
    void jumperDrawingsKeepWholePixels();
    void windowMovedToScreenOfOtherRatio();

private:
    bool waitForFirstPaint();

    qreal m_ratio = 1;
    TMainForm *m_form = nullptr;
    QImage m_single;
    QImage m_double;
};

void tst_HighDpi::initTestCase()
{
    m_single = asset("card.jpg");
    m_double = asset("card@2x.jpg");
    QCOMPARE(m_single.size(), QSize(600, 447));
    QCOMPARE(m_double.size(), QSize(1200, 894));
    m_form = new TMainForm;
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    QVERIFY(waitForFirstPaint());
    m_ratio = m_form->devicePixelRatioF();
    qInfo("device pixel ratio %g", m_ratio);
}

void tst_HighDpi::cleanupTestCase()
{
    delete m_form;
}

bool tst_HighDpi::waitForFirstPaint()
{
    const auto circles = m_form->BoardImage1->findChildren<TBoardHighlight *>();
    return QTest::qWaitFor([&] {
        if (!m_form->BoardImage1->FHomeTaken)
            return false;
        for (const TBoardHighlight *circle : circles)
            if (!circle->FPrepared)
                return false;
        return !circles.isEmpty();
    });
}

void tst_HighDpi::doublePictureDecodedOnlyAboveRatioOne()
{
    const TPicture *picture = m_form->BoardImage1->Picture();
    QVERIFY(picture->hasDouble());
    QCOMPARE(picture->isDoubleDecoded(), m_ratio > 1);
    QCOMPARE(picture->graphicFor(m_ratio).size(), m_ratio > 1 ? QSize(1200, 894)
                                                               : QSize(600, 447));
    // The logical geometry is the picture's own size at every ratio.
    QCOMPARE(m_form->BoardImage1->size(), QSize(600, 447));
    QCOMPARE(m_form->BoardImage1->TargetRect(), QRect(0, 0, 600, 447));
}

void tst_HighDpi::photographShowsDeviceDetail()
{
    const QImage screen = screenOf(m_form);
    TBoardImage *board = m_form->BoardImage1;
    const QRect area = deviceRectOf(board, m_ratio);
    QVERIFY(screen.rect().contains(area));
    const QImage shown = screen.copy(area);
    QVector<QRect> circles;
    for (const TBoardHighlight *circle : board->findChildren<TBoardHighlight *>())
        circles << circle->DeviceRect(m_ratio).translated(-area.topLeft());
    const auto underCircle = [&](int x, int y) {
        for (const QRect &c : circles)
            if (c.contains(x, y))
                return true;
        return false;
    };

    if (m_ratio == 1 || m_ratio == 2) {
        // One picture pixel per device pixel: the asset itself, to the bit.
        const QImage &expected = m_ratio == 1 ? m_single : m_double;
        QCOMPARE(shown.size(), expected.size());
        int off = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (!underCircle(x, y) && shown.pixel(x, y) != expected.pixel(x, y))
                    ++off;
        QCOMPARE(off, 0);
    }
    if (m_ratio == 2) {
        // A pixel-doubled 600 x 447 picture would make every block uniform.
        int uniform = 0;
        const int blocks = 600 * 447;
        for (int y = 0; y < 894; y += 2)
            for (int x = 0; x < 1200; x += 2) {
                const QRgb p = shown.pixel(x, y);
                if (shown.pixel(x + 1, y) == p && shown.pixel(x, y + 1) == p
                    && shown.pixel(x + 1, y + 1) == p)
                    ++uniform;
            }
        qInfo("%d of %d blocks uniform", uniform, blocks);
        QVERIFY2(uniform < blocks / 2, qPrintable(QString::number(uniform)));
    }
    if (m_ratio > 1) {
        // Closer to the double picture brought to the screen's size than to
        // the single one enlarged: the detail comes from the double one.
        const QImage fromDouble =
            expectedScreen(m_double, board, m_ratio, screen.size()).copy(area);
        const QImage fromSingle =
            expectedScreen(m_single, board, m_ratio, screen.size()).copy(area);
        const double toDouble = meanDifference(shown, fromDouble);
        const double toSingle = meanDifference(shown, fromSingle);
        qInfo("mean difference %.2f from the double picture, %.2f from the single", toDouble,
              toSingle);
        QVERIFY2(toDouble * 2 < toSingle, qPrintable(QString::number(toDouble)));
    }
}

void tst_HighDpi::circlesAreTintedAtDeviceResolution()
{
    const QImage screen = screenOf(m_form);
    const auto circles = m_form->BoardImage1->findChildren<TBoardHighlight *>();
    QCOMPARE(circles.size(), 9);
    for (TBoardHighlight *circle : circles) {
        const QRect device = circle->DeviceRect(m_ratio);
        QVERIFY(std::abs(device.width() - circle->width() * m_ratio) <= 1);
        QVERIFY(std::abs(device.height() - circle->height() * m_ratio) <= 1);
        for (const QImage *image : {&circle->FRestImage, &circle->FHotImage,
                                    &circle->FGlowImage}) {
            QCOMPARE(image->size(), device.size());
            QCOMPARE(image->devicePixelRatio(), m_ratio);
        }
        // On the screen, pixel for pixel where the circle is (its edge row
        // and column may belong to the panel at a fractional ratio, and a
        // neighbour may overlap it).
        const QRect inner = device.adjusted(1, 1, -1, -1);
        int off = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x) {
                bool covered = false;
                for (const TBoardHighlight *other : circles)
                    covered = covered
                              || (other != circle && other->DeviceRect(m_ratio).contains(x, y));
                if (!covered
                    && screen.pixel(x, y) != circle->FRestImage.pixel(QPoint(x, y) - device.topLeft()))
                    ++off;
            }
        QVERIFY2(off == 0, qPrintable(QStringLiteral("%1: %2 pixels differ")
                                          .arg(circle->objectName()).arg(off)));
    }
}

void tst_HighDpi::circlesStayOverTheirJumpers()
{
    // Outside its ellipse a circle shows the photograph beneath it; its
    // corners must be the photograph of that very place, which is where
    // the jumper block lies.
    TBoardImage *board = m_form->BoardImage1;
    const QImage &source = m_ratio > 1 ? m_double : m_single;
    const QImage expected = expectedScreen(source, board, m_ratio, screenOf(m_form).size());
    for (TBoardHighlight *circle : board->findChildren<TBoardHighlight *>()) {
        const QRect device = circle->DeviceRect(m_ratio);
        const QImage &rest = circle->FRestImage;
        const int tolerance = m_ratio == 1 || m_ratio == 2 ? 0 : 3;
        for (const QPoint corner : {QPoint(0, 0), QPoint(rest.width() - 1, 0),
                                    QPoint(0, rest.height() - 1),
                                    QPoint(rest.width() - 1, rest.height() - 1)}) {
            const QRgb want = m_ratio == 1 || m_ratio == 2
                                  ? source.pixel(circle->pos() * m_ratio + corner)
                                  : expected.pixel(device.topLeft() + corner);
            QVERIFY2(channelDifference(rest.pixel(corner), want) <= tolerance,
                     qPrintable(circle->objectName()));
        }
    }
}

void tst_HighDpi::circleMatchesTintOfDoubleCapture_data()
{
    QTest::addColumn<QString>("image");
    QTest::newRow("rest") << QStringLiteral("rest");
    QTest::newRow("hot") << QStringLiteral("hot");
    QTest::newRow("glow") << QStringLiteral("glow");
}

void tst_HighDpi::circleMatchesTintOfDoubleCapture()
{
    if (m_ratio != 2)
        QSKIP("checks the ratio-2 images");
    QFETCH(QString, image);
    TBoardHighlight *circle = m_form->TermoutHighlight0;
    const bool glow = image == QLatin1String("glow");
    const float strength = glow                          ? circle->FGlowStrength
                           : image == QLatin1String("hot") ? circle->FHotStrength
                                                         : circle->FRestStrength;
    const QImage &actual = glow                          ? circle->FGlowImage
                           : image == QLatin1String("hot") ? circle->FHotImage
                                                         : circle->FRestImage;
    // The 2x capture: the double picture beneath the circle, 2 x 2 device
    // pixels per logical one.
    const QImage capture = m_double.copy(QRect(circle->pos() * 2, circle->size() * 2));
    QImage expected = capture;
    TBoardHighlight::TintEllipse(expected, expected.width() - 1, expected.height() - 1, strength,
                                 circle->FTintColor, glow);
    QCOMPARE(withoutRatio(actual), expected);

    // The formula by hand at the pixel nearest the centre, inside r < 0.77:
    // weight 0.16 times the strength towards the tint colour.
    const QPoint centre(capture.width() / 2, capture.height() / 2);
    const float a = float(0.16 * double(strength));
    const float b = float(1.0 - double(a));
    const QRgb base = capture.pixel(centre);
    const TColor c = circle->FTintColor;
    const auto blend = [&](int value, int tint) {
        return int(std::nearbyint(double(value) * b + double(tint) * a));
    };
    const QRgb want = qRgb(blend(qRed(base), c & 0xFF), blend(qGreen(base), (c >> 8) & 0xFF),
                           blend(qBlue(base), (c >> 16) & 0xFF));
    QCOMPARE(actual.pixel(centre), want);
    // The ellipse is inscribed in the device rectangle: the middle of the
    // left edge (u = -1) keeps the photograph.
    QCOMPARE(actual.pixel(0, capture.height() / 2), capture.pixel(0, capture.height() / 2));
}

void tst_HighDpi::jumperDrawingsKeepWholePixels_data()
{
    QTest::addColumn<bool>("three");
    QTest::addColumn<int>("orientation");
    QTest::newRow("two-pin, up") << false << int(JumperTypes::otUp);
    QTest::newRow("two-pin, left") << false << int(JumperTypes::otLeft);
    QTest::newRow("three-pin, up") << true << int(JumperTypes::otUp);
    QTest::newRow("three-pin, right") << true << int(JumperTypes::otRight);
}

void tst_HighDpi::jumperDrawingsKeepWholePixels()
{
    QFETCH(bool, three);
    QFETCH(int, orientation);
    std::unique_ptr<TJumperBase> jumper;
    std::function<int()> paints;
    if (three) {
        auto counted = std::make_unique<PaintCounted<TThreeJumper>>();
        paints = [p = counted.get()] { return p->paints; };
        jumper = std::move(counted);
    } else {
        auto counted = std::make_unique<PaintCounted<TTwoJumper>>();
        paints = [p = counted.get()] { return p->paints; };
        jumper = std::move(counted);
    }
    jumper->setOrientation(JumperTypes::TOrientationType(orientation));
    jumper->show();
    QVERIFY(QTest::qWaitForWindowExposed(jumper.get()));
    QTRY_VERIFY(paints() > 0);
    const QImage logical = picture(jumper.get());
    const QImage device = jumper->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = jumper->devicePixelRatioF();
    QCOMPARE(device.size(), (QSizeF(logical.size()) * ratio).toSize());
    // At ratio 2 every logical pixel is a 2 x 2 block of its own colour. At
    // other ratios each device pixel is one of the logical pixels around the
    // place its centre maps to (the rounding of the edges is Qt's): never a
    // blend of them.
    const bool exact = ratio == std::floor(ratio);
    int off = 0;
    for (int y = 0; y < device.height(); ++y)
        for (int x = 0; x < device.width(); ++x) {
            const QPoint from(int((x + 0.5) / ratio), int((y + 0.5) / ratio));
            bool found = false;
            for (int dy = exact ? 0 : -1; dy <= (exact ? 0 : 1) && !found; ++dy)
                for (int dx = exact ? 0 : -1; dx <= (exact ? 0 : 1) && !found; ++dx) {
                    const QPoint p = from + QPoint(dx, dy);
                    found = logical.rect().contains(p) && logical.pixel(p) == device.pixel(x, y);
                }
            if (!found)
                ++off;
        }
    QCOMPARE(off, 0);
}

void tst_HighDpi::windowMovedToScreenOfOtherRatio()
{
    QScreen *other = nullptr;
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->devicePixelRatio() != m_ratio)
            other = screen;
    if (!other)
        QSKIP("needs a second screen of another pixel ratio");
    const qreal ratio = other->devicePixelRatio();
    TBoardImage *board = m_form->BoardImage1;
    // Moved as a window manager moves it: the window lands on the screen.
    m_form->windowHandle()->setScreen(other);
    m_form->move(other->availableGeometry().topLeft());
    QTRY_COMPARE(m_form->devicePixelRatioF(), ratio);
    m_form->update();
    const auto circles = board->findChildren<TBoardHighlight *>();
    for (TBoardHighlight *circle : circles) {
        circle->update();
        QTRY_COMPARE(circle->FRestImage.devicePixelRatio(), ratio);
        QCOMPARE(circle->FRestImage.size(), circle->DeviceRect(ratio).size());
    }
    QCOMPARE(board->Picture()->isDoubleDecoded(), ratio > 1 || m_ratio > 1);
    const QImage screen = screenOf(m_form);
    const QRect area = deviceRectOf(board, ratio);
    const QImage expected = ratio == 2 ? m_double : m_single;
    if (ratio == 1 || ratio == 2) {
        // Away from the circles, the photograph of the new ratio, exactly.
        const QRect patch(40 * ratio, 20 * ratio, 60 * ratio, 40 * ratio);
        QCOMPARE(withoutRatio(screen.copy(patch.translated(area.topLeft()))),
                 expected.copy(patch));
    }
}

QTEST_MAIN(tst_HighDpi)
#include "tst_highdpi.moc"
