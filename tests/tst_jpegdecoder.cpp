/*
 * Checks JpegDecoder::decode on the card photograph and on broken input, TMainForm's loading of
 * that photograph, and TPicture's graphic, transparency, double-resolution picture and change
 * notifications. Decoder output is compared for size, RGB32 format and every pixel against
 * plainDecode, a direct libjpeg decode. Broken input must raise EJpegError with a message starting
 * "JPEG error: ". TPicture tests count OnChange calls, which fixes how many notifications each
 * operation raises. Photographs are read from SETTINGS_SOURCE_DIR/app, and init and cleanup
 * require that no top-level window is left open.
 */
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <csetjmp>
#include <vector>

#include <jpeglib.h>

#include "Exceptions.h"
#include "JpegDecoder.h"
#include "TApplication.h"
#include "TBoardImage.h"
#include "TMainForm.h"
#include "TPicture.h"

namespace {

QByteArray photograph(const char *name = "card.jpg")
{
    // Reads a file beside the sources; a missing or unreadable file gives an empty array, which
    // only the size test checks for directly.
    QFile file(QStringLiteral(SETTINGS_SOURCE_DIR "/app/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// An independent decode: plain libjpeg into packed RGB rows, the way every
// libjpeg example does it.
std::vector<unsigned char> plainDecode(const QByteArray &data, int &width, int &height)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    // jpeg_std_error keeps libjpeg's default handling, which ends the process on an error, so this
    // decode is used only on the good photograph.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Asking for JCS_RGB makes libjpeg write three bytes per pixel in R, G, B order, which the
    // buffer size and row offsets assume.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    width = int(cinfo.output_width);
    height = int(cinfo.output_height);
    // size_t arithmetic keeps the product from overflowing int; for 600 x 447 the buffer is 804600
    // bytes.
    std::vector<unsigned char> pixels(size_t(width) * height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Each scanline starts width * 3 bytes after the previous one: row 2 of a 600-wide image
        // begins at byte 3600.
        JSAMPROW row = pixels.data() + size_t(cinfo.output_scanline) * width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return pixels;
}

QString decodeError(const QByteArray &data)
{
    // Returns the EJpegError message, or an empty string if decode succeeded; any other exception
    // escapes and fails the test.
    try {
        JpegDecoder::decode(data);
    } catch (const EJpegError &e) {
        return e.message();
    }
    return {};
}

} // namespace

class tst_JpegDecoder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void photographDecodesToItsSizeAndFormat();
    void photographMatchesPlainLibjpegPixelForPixel();
    void photographIsEmbeddedAsResource();
    void photographShowsJumpersAsGuideFirstShowsThem_data();
    void photographShowsJumpersAsGuideFirstShowsThem();
    void badDataThrowsClearError_data();
    void badDataThrowsClearError();
    void decoderRecoversAfterError();
    void badPhotographLeavesPanelEmptyAndIsReportedOnce();

    void loadingNotifiesOnceWithPictureAsSender();
    void failedLoadLeavesPictureAndRaisesNothing();
    void assignCopiesGraphicAndTransparency();
    void clearEmptiesAndNotifies();
    void doublePictureServesRatiosAboveOne_data();
    void doublePictureServesRatiosAboveOne();
    void doublePictureGoesWithTheGraphic();
    void transparencyNotifiesOnlyOnChange();
};

void tst_JpegDecoder::init()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_JpegDecoder::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_JpegDecoder::photographDecodesToItsSizeAndFormat()
{
    const QByteArray data = photograph();
    QVERIFY(!data.isEmpty());
    const QImage image = JpegDecoder::decode(data);
    QCOMPARE(image.size(), QSize(600, 447));
    // RGB32 stores each pixel as a 0xffRRGGBB QRgb, which lets the next test read scanlines
    // directly as QRgb.
    QCOMPARE(image.format(), QImage::Format_RGB32);
}

// Guards against channel order mistakes (BGRX versus RGBX) and row offsets:
// every pixel must equal an independent decode of the same data.
void tst_JpegDecoder::photographMatchesPlainLibjpegPixelForPixel()
{
    const QByteArray data = photograph();
    const QImage image = JpegDecoder::decode(data);
    int width = 0;
    int height = 0;
    const std::vector<unsigned char> plain = plainDecode(data, width, height);
    QCOMPARE(QSize(width, height), image.size());
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // Pixel (1, 1) of a 600-wide image sits at byte (600 + 1) * 3 = 1803 of plain.
            const unsigned char *p = &plain[(size_t(y) * width + x) * 3];
            // qRgb sets alpha to 255, as RGB32 does, so any mismatch is in colour or position.
            if (row[x] != qRgb(p[0], p[1], p[2]))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) differs").arg(x).arg(y)));
        }
    }
}

void tst_JpegDecoder::photographIsEmbeddedAsResource()
{
    // The photograph embedded in the program must match the file on disk byte for byte.
    QCOMPARE(TMainForm::photographData(), photograph());
}

void tst_JpegDecoder::photographShowsJumpersAsGuideFirstShowsThem_data()
{
    // Centres are coordinates in the 600 x 447 photograph; capped says whether the jumper there
    // carries a shunt.
    QTest::addColumn<QPoint>("centre");
    QTest::addColumn<bool>("capped");
    // Centres of the highlight circles of the main window.
    QTest::newRow("port A output termination") << QPoint(134, 144) << true;
    QTest::newRow("port A input termination") << QPoint(155, 138) << true;
    QTest::newRow("port B output termination") << QPoint(130, 240) << true;
    QTest::newRow("port B input termination") << QPoint(155, 234) << true;
    QTest::newRow("port A RS-485") << QPoint(573, 181) << true;
    QTest::newRow("port B RS-485") << QPoint(586, 181) << true;
    QTest::newRow("clock at X1") << QPoint(522, 134) << true;
    QTest::newRow("port A RS-422 open") << QPoint(145, 207) << false;
    QTest::newRow("port B RS-422 open") << QPoint(142, 306) << false;
}

// The photograph must show a jumper under every circle, with its shunt as
// the option panels first show them; the shunts are blue.
void tst_JpegDecoder::photographShowsJumpersAsGuideFirstShowsThem()
{
    QFETCH(QPoint, centre);
    QFETCH(bool, capped);
    const QImage image = JpegDecoder::decode(photograph());
    int blue = 0;
    int dark = 0;
    // A 7 x 7 window gives 49 samples around the centre, so a count above 30 needs well over half
    // of them.
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const QColor c = image.pixelColor(centre + QPoint(dx, dy));
            // A pixel counts as blue when blue beats red by over 40 and green by over 20: (20, 60,
            // 120) counts, (100, 100, 120) does not.
            if (c.blue() > c.red() + 40 && c.blue() > c.green() + 20)
                ++blue;
            // value() is the largest of the three channels, so the first test catches near-black
            // pixels; (150, 100, 90) counts through the second test, since 90 < 150 - 30.
            if (c.value() < 90 || (c.red() > 120 && c.blue() < c.red() - 30))
                ++dark; // black carrier or brass pins
        }
    // Capped rows need mostly blue; open rows need no blue at all and mostly dark or brass.
    if (capped)
        QVERIFY2(blue > 30, qPrintable(QString::number(blue)));
    else
        QVERIFY2(blue == 0 && dark > 30, qPrintable(QStringLiteral("%1 %2").arg(blue).arg(dark)));
}

void tst_JpegDecoder::badDataThrowsClearError_data()
{
    QTest::addColumn<QByteArray>("data");
    const QByteArray good = photograph();
    QByteArray middleDamaged = good;
    // Overwrites 400 bytes from the middle of the file with a varying pattern, keeping the length
    // unchanged.
    for (qsizetype i = good.size() / 2; i < good.size() / 2 + 400; ++i)
        middleDamaged[i] = char(0xA5 ^ (i * 7));
    // Keeps only the file's first two bytes, the start marker, ahead of the frame header below.
    QByteArray hugeHeader = good.left(2);
    // A start-of-frame claiming 65000 x 65000 pixels, then nothing.
    hugeHeader += QByteArray::fromHex("ffc0001108fde8fde803012200021101031101");

    // Rows cover no data, non-JPEG input, truncation at several points, damaged scan data, an
    // oversized frame and another format's signature.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a JPEG") << QByteArray("This is plain text, not a picture.");
    QTest::newRow("start marker only") << good.left(2);
    QTest::newRow("headers only") << good.left(600);
    QTest::newRow("cut in half") << good.left(good.size() / 2);
    QTest::newRow("last bytes missing") << good.left(good.size() - 10);
    QTest::newRow("scan data damaged") << middleDamaged;
    QTest::newRow("huge frame without scan") << hugeHeader;
    QTest::newRow("PNG signature") << QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
}

// libjpeg's default error handling would exit the process; bad data must be
// an exception with a message instead, never a crash or a grey-filled image.
void tst_JpegDecoder::badDataThrowsClearError()
{
    QFETCH(QByteArray, data);
    const QString message = decodeError(data);
    QVERIFY2(message.startsWith(QStringLiteral("JPEG error: ")), qPrintable(message));
    // The prefix "JPEG error: " is 12 characters long, so this length check demands some detail
    // after it.
    QVERIFY(message.size() > 12);
}

void tst_JpegDecoder::decoderRecoversAfterError()
{
    QVERIFY(!decodeError(photograph().left(1000)).isEmpty());
    // A failed decode must leave nothing behind that spoils the next call.
    QCOMPARE(JpegDecoder::decode(photograph()).size(), QSize(600, 447));
}

// The program must run on with an empty panel, telling the user once.
void tst_JpegDecoder::badPhotographLeavesPanelEmptyAndIsReportedOnce()
{
    QStringList reports;
    // The hook stands in for the message box: it records each text and answers IDOK, so nothing
    // waits on a dialog.
    Application()->setMessageBoxHook([&](const QString &text, const QString &, unsigned) {
        reports << text;
        return int(IDOK);
    });
    TBoardImage board;
    board.setAutoSize(false);
    // ignoreMessage also makes the test fail unless the warning is actually logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("card photograph could not be shown"));
    QVERIFY(!TMainForm::loadPhotograph(board.Picture(), photograph().left(5000), &board));
    QVERIFY(!board.Picture()->hasGraphic());
    // The report may arrive through the event loop, hence QTRY; a further round of events must not
    // add a second one.
    QTRY_COMPARE(reports.size(), 1);
    QVERIFY2(reports.first().contains(QStringLiteral("JPEG error: ")), qPrintable(reports.first()));
    QCoreApplication::processEvents();
    QCOMPARE(reports.size(), 1);
    Application()->setMessageBoxHook({});

    // A failed load does not stop the same board from loading the good photograph afterwards.
    QVERIFY(TMainForm::loadPhotograph(board.Picture(), photograph(), &board));
    QCOMPARE(board.Picture()->width(), 600);
}

void tst_JpegDecoder::loadingNotifiesOnceWithPictureAsSender()
{
    TPicture picture;
    QList<QObject *> senders;
    picture.setOnChange([&](QObject *sender) { senders << sender; });
    QVERIFY(!picture.hasGraphic());
    picture.loadFromJpeg(photograph());
    QVERIFY(picture.hasGraphic());
    QCOMPARE(picture.width(), 600);
    QCOMPARE(picture.height(), 447);
    // Exactly one notification, with the picture itself as sender.
    QCOMPARE(senders, QList<QObject *>{&picture});
}

void tst_JpegDecoder::failedLoadLeavesPictureAndRaisesNothing()
{
    TPicture picture;
    picture.loadFromJpeg(photograph());
    // cacheKey identifies the image data, so an unchanged key proves the old graphic is still held
    // after the throw.
    const qint64 key = picture.graphic().cacheKey();
    int changes = 0;
    picture.setOnChange([&](QObject *) { ++changes; });
    QVERIFY_THROWS_EXCEPTION(EJpegError, picture.loadFromJpeg(photograph().left(3000)));
    QCOMPARE(picture.graphic().cacheKey(), key);
    QCOMPARE(changes, 0);
}

void tst_JpegDecoder::assignCopiesGraphicAndTransparency()
{
    TPicture source;
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    source.setGraphic(image);
    source.setTransparent(true);
    TPicture target;
    int changes = 0;
    target.setOnChange([&](QObject *) { ++changes; });
    // Graphic and transparency both change, yet assign notifies only once.
    target.assign(source);
    QCOMPARE(target.graphic(), image);
    QVERIFY(target.Transparent());
    QCOMPARE(changes, 1);
}

void tst_JpegDecoder::clearEmptiesAndNotifies()
{
    TPicture picture;
    picture.loadFromJpeg(photograph());
    int changes = 0;
    picture.setOnChange([&](QObject *) { ++changes; });
    // Clearing counts as one change, and an empty picture reports width 0.
    picture.clear();
    QVERIFY(!picture.hasGraphic());
    QCOMPARE(picture.width(), 0);
    QCOMPARE(changes, 1);
}

void tst_JpegDecoder::transparencyNotifiesOnlyOnChange()
{
    TPicture picture;
    int changes = 0;
    picture.setOnChange([&](QObject *) { ++changes; });
    // A new picture is not transparent, so setting false is no change and raises nothing.
    picture.setTransparent(false);
    QCOMPARE(changes, 0);
    picture.setTransparent(true);
    QCOMPARE(changes, 1);
}

void tst_JpegDecoder::doublePictureServesRatiosAboveOne_data()
{
    QTest::addColumn<QByteArray>("data");
    // Rows give the double-resolution data, the ratio passed to graphicFor, whether
    // decodeDoubleAhead runs first, the size served and a warning pattern, if any. Ratio 1 serves
    // the single 600 x 447 graphic; 1.5 and 2 serve the 1200 x 894 double, twice each side.
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("ahead");
    QTest::addColumn<QSize>("served");
    QTest::addColumn<QString>("warning");
    const QByteArray twice = photograph("card@2x.jpg");
    QTest::newRow("ratio 1") << twice << qreal(1) << false << QSize(600, 447) << QString();
    QTest::newRow("ratio 1.5") << twice << qreal(1.5) << false << QSize(1200, 894) << QString();
    QTest::newRow("ratio 2, decoded ahead")
        << twice << qreal(2) << true << QSize(1200, 894) << QString();
    // The single picture offered as the double: the wrong size, not used.
    QTest::newRow("not twice the size")
        << photograph() << qreal(2) << false << QSize(600, 447)
        << QStringLiteral("The high-resolution picture is 600x447, not twice 600x447: not used.");
    // A truncated double fails to decode, so the single graphic is served with a warning.
    QTest::newRow("broken, decoded ahead")
        << twice.left(4000) << qreal(2) << true << QSize(600, 447)
        << QStringLiteral("The high-resolution picture could not be decoded: .*");
}

void tst_JpegDecoder::doublePictureServesRatiosAboveOne()
{
    QFETCH(QByteArray, data);
    QFETCH(qreal, ratio);
    QFETCH(bool, ahead);
    QFETCH(QSize, served);
    QFETCH(QString, warning);
    TPicture picture;
    picture.loadFromJpeg(photograph());
    picture.setDoubleJpeg(data);
    if (ahead)
        picture.decodeDoubleAhead();
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    QCOMPARE(picture.graphicFor(ratio).size(), served);
    // Only a ratio above 1 costs the decode; a failed one is not retried.
    QCOMPARE(picture.isDoubleDecoded(), ratio > 1);
    // Asking again must give the same size.
    QCOMPARE(picture.graphicFor(ratio).size(), served);
    // Ratio 1 always gets the single graphic itself.
    QCOMPARE(picture.graphicFor(1), picture.graphic());
    if (served.width() == 1200)
        QCOMPARE(picture.graphicFor(ratio), JpegDecoder::decode(data));
}

void tst_JpegDecoder::doublePictureGoesWithTheGraphic()
{
    TPicture picture;
    picture.loadFromJpeg(photograph());
    picture.setDoubleJpeg(photograph("card@2x.jpg"));
    picture.decodeDoubleAhead();
    TPicture copy;
    copy.assign(picture);
    // assign carries the decoded double along with the graphic.
    QCOMPARE(copy.graphicFor(2).size(), QSize(1200, 894));
    // A new graphic makes the double a picture of something else: dropped,
    // with the decode under way.
    picture.loadFromJpeg(photograph());
    QVERIFY(!picture.hasDouble());
    QCOMPARE(picture.graphicFor(2).size(), QSize(600, 447));
    // clear drops the double too, and an empty picture serves a null image at ratio 2.
    copy.clear();
    QVERIFY(!copy.hasDouble());
    QVERIFY(copy.graphicFor(2).isNull());
}

// QTEST_MAIN makes the QApplication that the board and message-box tests need.
QTEST_MAIN(tst_JpegDecoder)
#include "tst_jpegdecoder.moc"
