/*
 * Qt Test suite that checks how TBoardImage, a picture panel, sizes, places, paints and reacts to
 * input. Most tests build the panel either in a Stage (window, container and a paint-counting
 * panel) or in a LoadedBoard (a main window filled by FormLoader from a component definition).
 * They then drive it through property setters, paint events, WM_STARTTOUR messages, or synthetic
 * mouse and context-menu events, and check geometry, paint counts, widget attributes or logged
 * callbacks. init and cleanup both demand an empty list of top-level widgets, so each test must
 * destroy every window it makes; Stage and LoadedBoard own theirs through unique_ptr. Centring
 * happens when the panel paints, so positions that depend on it are checked with QTRY_ macros.
 */
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTest>

#include <memory>

#include "FormLoader.h"
#include "HighlightTypes.h"
#include "PaintCounting.h"
#include "Messages.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TMainMenu.h"
#include "TPicture.h"
#include "TPopupForm.h"
#include "TPopupMenu.h"
#include "XServerQuery.h"

namespace {

using CountingBoard = PaintCounted<TBoardImage>;

// Builds an opaque single-colour RGB32 image; tests use its size as the picture size and its
// colour to find the picture's pixels in a rendering.
QImage solidImage(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The TPicture lives only for this call, so the panel must take what it needs from it inside
// setPicture. Setting the picture is how the tests trigger AutoSize, the aspect ratio and the
// opaque-paint attribute.
void setGraphic(TBoardImage &board, const QImage &image)
{
    TPicture picture;
    picture.setGraphic(image);
    board.setPicture(&picture);
}

// A plain window with a plain container holding the panel: the container is
// not a window's client area, so the panel centres on its own size.
struct Stage
{
    // Owns the top-level window; the container and panel are its Qt children, so destroying the
    // Stage deletes all three and leaves nothing for cleanup to find.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget *container = new QWidget(window.get());
    CountingBoard *board = new CountingBoard(container);

    // The window is 40 pixels larger than the container in each direction and the container sits
    // at (20, 20), a 20-pixel margin all round. The default 900 x 700 container is what the (150,
    // 126) expectations for a 600 x 447 panel come from: (900 - 600) / 2 = 150 and (700 - 447) / 2
    // = 126.
    explicit Stage(const QSize &containerSize = QSize(900, 700))
    {
        window->resize(containerSize + QSize(40, 40));
        container->setGeometry(QRect(QPoint(20, 20), containerSize));
    }
    // Returns false if the window is not exposed in time; callers wrap it in QVERIFY so they stop
    // before checking anything that needs a paint.
    bool show()
    {
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
};

} // namespace

// Each private slot is a QTest case, and a slot ending in _data supplies the rows for the case of
// the same name.
class tst_TBoardImage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void constructorSetsDefaults();
    void equalValueSettersRepaintNothing_data();
    void equalValueSettersRepaintNothing();
    void targetRectFollowsMode_data();
    void targetRectFollowsMode();
    void autoSizeTakesPictureSizeAndKeepsPosition();
    void autoSizeOffKeepsPanelSize();
    void aspectRatioSurvivesEmptyPicture();
    void opaqueOnlyWhenPictureCoversPanel_data();
    void opaqueOnlyWhenPictureCoversPanel();
    void paintDrawsPictureIntoTargetRectOnly();
    void noPictureDrawsNothing();
    void centresOnParent_data();
    void centresOnParent();
    void centresOnOuterSizeOfMainWindow();
    void homeRecordedOnceAtFirstPaint();
    void parentResizeRecentresAtNextPaint();
    void startTourWithoutFirstDoesNothing();
    void startTourOpensAndPinsFirstPopup();
    void leftPressNeverMovesPanel();
    void autoSizeQueryFollowsAlign_data();
    void autoSizeQueryFollowsAlign();
    void mouseEventsAreThePanelsOwn_data();
    void mouseEventsAreThePanelsOwn();
    void definitionSetsThePublishedProperties_data();
    void definitionSetsThePublishedProperties();
    void alignmentDecidesThePlace_data();
    void alignmentDecidesThePlace();
    void popupMenuOpensOverThePanelOnly();
};

// Several tests count top-level widgets to prove that no popup opened, so a window left by an
// earlier test would falsify them.
void tst_TBoardImage::init()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// Failing here points at the test that leaked a window rather than the one that runs after it.
void tst_TBoardImage::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// A freshly built panel is 105 x 105 with AutoSize, Scale and CenterOnForm on, every other switch
// off, no handlers, no home, aspect ratio 1 and an empty picture. The class name must be
// TBoardImage, the name LoadedBoard's definition uses for the panel.
void tst_TBoardImage::constructorSetsDefaults()
{
    TBoardImage board;
    QCOMPARE(board.size(), QSize(105, 105));
    QVERIFY(board.AutoSize());
    QVERIFY(board.Scale());
    QVERIFY(board.CenterOnForm());
    QVERIFY(!board.Center());
    QVERIFY(!board.Stretch());
    QVERIFY(!board.Transparent());
    QVERIFY(!board.First());
    QVERIFY(!board.Menu());
    QCOMPARE(board.Align(), alNone);
    QVERIFY(!board.OnClick() && !board.OnDblClick() && !board.OnMouseDown()
            && !board.OnMouseMove() && !board.OnMouseUp());
    QVERIFY(!board.FHomeTaken);
    QCOMPARE(board.FAspectRatio, 1.0);
    QVERIFY(!board.Picture()->hasGraphic());
    QCOMPARE(QString::fromLatin1(board.metaObject()->className()), QStringLiteral("TBoardImage"));
}

// Only boolean properties can be listed here, since the test reads the current value with toBool
// and writes its negation.
void tst_TBoardImage::equalValueSettersRepaintNothing_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::newRow("Stretch") << QByteArray("Stretch");
    QTest::newRow("Center") << QByteArray("Center");
    QTest::newRow("Scale") << QByteArray("Scale");
    QTest::newRow("Transparent") << QByteArray("Transparent");
}

// A setter given the value it holds must not repaint; a new value must.
void tst_TBoardImage::equalValueSettersRepaintNothing()
{
    QFETCH(QByteArray, property);
    Stage stage;
    // With CenterOnForm off, no paint-time centring moves the panel between the measurements.
    stage.board->setCenterOnForm(false);
    setGraphic(*stage.board, solidImage(50, 40, qRgb(10, 200, 30)));
    QVERIFY(stage.show());
    PaintMarker marker(stage.window.get());
    QTRY_VERIFY(stage.board->paints > 0);
    // Waiting for pending paints before taking the baseline, and again after the equal-value
    // write, keeps a paint already in flight from being counted against the setter.
    QVERIFY(marker.waitForPendingPaints());
    const int paints = stage.board->paints;
    const QSize size = stage.board->size();

    const bool current = stage.board->property(property).toBool();
    // setProperty returns true only for a property declared on the meta-object, so this also
    // proves each listed name is published.
    QVERIFY(stage.board->setProperty(property, current));
    QVERIFY(marker.waitForPendingPaints());
    QCOMPARE(stage.board->paints, paints);
    QCOMPARE(stage.board->size(), size);

    // The negated value must read back and cause at least one more paint; QTRY_VERIFY lets that
    // paint arrive asynchronously.
    QVERIFY(stage.board->setProperty(property, !current));
    QCOMPARE(stage.board->property(property).toBool(), !current);
    QTRY_VERIFY(stage.board->paints > paints);
}

// Rows trace the target rect for a 100 x 80 panel. Centring a 30 x 20 picture gives ((100 - 30) /
// 2, (80 - 20) / 2) = (35, 30). For 31 x 21 the differences 69 and 59 truncate to 34 and 29. For
// 125 x 95, -25 / 2 and -15 / 2 truncate toward zero to -12 and -7.
void tst_TBoardImage::targetRectFollowsMode_data()
{
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("center");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("expected");
    // The panel is 100 x 80.
    QTest::newRow("stretch wins over center") << true << true << QSize(30, 20)
                                             << QRect(0, 0, 100, 80);
    QTest::newRow("plain at the corner") << false << false << QSize(30, 20)
                                        << QRect(0, 0, 30, 20);
    QTest::newRow("centred") << false << true << QSize(30, 20) << QRect(35, 30, 30, 20);
    QTest::newRow("centred, odd difference truncates") << false << true << QSize(31, 21)
                                                      << QRect(34, 29, 31, 21);
    QTest::newRow("centred, larger picture goes negative") << false << true << QSize(125, 95)
                                                          << QRect(-12, -7, 125, 95);
}

void tst_TBoardImage::targetRectFollowsMode()
{
    QFETCH(bool, stretch);
    QFETCH(bool, center);
    QFETCH(QSize, picture);
    QFETCH(QRect, expected);
    TBoardImage board;
    // AutoSize goes off first; otherwise the picture would resize the panel and every row would
    // yield the picture's own rect.
    board.setAutoSize(false);
    board.resize(100, 80);
    setGraphic(board, solidImage(picture.width(), picture.height(), qRgb(1, 2, 3)));
    board.setStretch(stretch);
    board.setCenter(center);
    // TargetRect is checked without a paint, straight from the settings and the picture size.
    QCOMPARE(board.TargetRect(), expected);
}

// With AutoSize on, a new picture resizes the panel to 64 x 48 while its top-left stays at (7, 9).
void tst_TBoardImage::autoSizeTakesPictureSizeAndKeepsPosition()
{
    TBoardImage board;
    board.move(7, 9);
    setGraphic(board, solidImage(64, 48, qRgb(1, 2, 3)));
    QCOMPARE(board.geometry(), QRect(7, 9, 64, 48));

    // CanAutoSize writes its in-out arguments. Starting both at 1 shows that the 64 x 48 comes
    // from the picture, not from the inputs.
    int w = 1;
    int h = 1;
    QVERIFY(board.CanAutoSize(w, h));
    QCOMPARE(QSize(w, h), QSize(64, 48));

    // Switching AutoSize back on consults the query again.
    board.setAutoSize(false);
    board.resize(10, 10);
    board.setAutoSize(true);
    QCOMPARE(board.geometry(), QRect(7, 9, 64, 48));
}

// With AutoSize off, a new picture leaves both the size and the position of the panel untouched.
void tst_TBoardImage::autoSizeOffKeepsPanelSize()
{
    TBoardImage board;
    board.setAutoSize(false);
    board.setGeometry(142, 112, 600, 447);
    setGraphic(board, solidImage(64, 48, qRgb(1, 2, 3)));
    QCOMPARE(board.geometry(), QRect(142, 112, 600, 447));
}

// The aspect ratio is height over width, 100 / 200 = 0.5, and clearing the picture keeps the last
// ratio rather than resetting it to 1. After the clear the panel no longer claims opaque painting,
// although the 200 x 100 picture covered it.
void tst_TBoardImage::aspectRatioSurvivesEmptyPicture()
{
    TBoardImage board;
    setGraphic(board, solidImage(200, 100, qRgb(1, 2, 3)));
    QCOMPARE(board.FAspectRatio, 0.5);
    board.Picture()->clear();
    QCOMPARE(board.FAspectRatio, 0.5);
    QVERIFY(!board.testAttribute(Qt::WA_OpaquePaintEvent));
}

// The panel claims opaque painting only when it fills every pixel: when stretched, or when the
// picture is at least the panel's size in both directions, and not when transparent. 99 x 200
// misses by one column and 200 x 79 by one row; the transparent row is stretched and still not
// opaque.
void tst_TBoardImage::opaqueOnlyWhenPictureCoversPanel_data()
{
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<bool>("opaque");
    QTest::newRow("stretched") << QSize(100, 80) << QSize(10, 10) << true << false << true;
    QTest::newRow("picture covers panel") << QSize(100, 80) << QSize(100, 80) << false << false
                                          << true;
    QTest::newRow("picture too narrow") << QSize(100, 80) << QSize(99, 200) << false << false
                                        << false;
    QTest::newRow("picture too low") << QSize(100, 80) << QSize(200, 79) << false << false
                                     << false;
    QTest::newRow("transparent") << QSize(100, 80) << QSize(10, 10) << true << true << false;
}

void tst_TBoardImage::opaqueOnlyWhenPictureCoversPanel()
{
    QFETCH(QSize, panel);
    QFETCH(QSize, picture);
    QFETCH(bool, stretch);
    QFETCH(bool, transparent);
    QFETCH(bool, opaque);
    TBoardImage board;
    // AutoSize off keeps the panel at the row's size instead of the picture's.
    board.setAutoSize(false);
    board.resize(panel);
    board.setStretch(stretch);
    board.setTransparent(transparent);
    setGraphic(board, solidImage(picture.width(), picture.height(), qRgb(1, 2, 3)));
    QCOMPARE(board.testAttribute(Qt::WA_OpaquePaintEvent), opaque);
    // Transparent set on the panel must be passed on to its picture.
    QCOMPARE(board.Picture()->Transparent(), transparent);
}

// In a 40 x 30 panel, a centred 10 x 6 picture covers (15, 12) to (24, 17) inclusive. The probes
// require red at both corners and the canvas blue just left, right and below, so nothing outside
// the target rect is painted.
void tst_TBoardImage::paintDrawsPictureIntoTargetRectOnly()
{
    TBoardImage board;
    board.setAutoSize(false);
    board.setCenterOnForm(false);
    board.resize(40, 30);
    board.setCenter(true);
    setGraphic(board, solidImage(10, 6, qRgb(200, 0, 0)));
    QImage canvas(40, 30, QImage::Format_RGB32);
    canvas.fill(qRgb(0, 0, 255));
    // Empty render flags drop the window background and children, so only what paintEvent draws
    // reaches the canvas.
    board.render(&canvas, {}, {}, QWidget::RenderFlags());
    QCOMPARE(canvas.pixel(15, 12), qRgb(200, 0, 0));
    QCOMPARE(canvas.pixel(24, 17), qRgb(200, 0, 0));
    QCOMPARE(canvas.pixel(14, 12), qRgb(0, 0, 255));
    QCOMPARE(canvas.pixel(25, 17), qRgb(0, 0, 255));
    QCOMPARE(canvas.pixel(15, 18), qRgb(0, 0, 255));
    // FDrawing must be cleared again once painting ends.
    QVERIFY(!board.FDrawing);
}

// Without a picture, a paint must leave every canvas pixel as it was and the aspect ratio at its
// default 1.
void tst_TBoardImage::noPictureDrawsNothing()
{
    TBoardImage board;
    board.setCenterOnForm(false);
    QImage canvas(105, 105, QImage::Format_RGB32);
    canvas.fill(qRgb(0, 0, 255));
    const QImage before = canvas;
    board.render(&canvas, {}, {}, QWidget::RenderFlags());
    QCOMPARE(canvas, before);
    QCOMPARE(board.FAspectRatio, 1.0);
}

// Positions for a 600 x 447 panel are (parent - panel) / 2 per axis, truncated toward zero. So -5
// / 2 gives -2, -1 / 2 gives 0, and 901 - 600 = 301 gives 150.
void tst_TBoardImage::centresOnParent_data()
{
    QTest::addColumn<QSize>("parent");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("larger parent") << QSize(900, 700) << QPoint(150, 126);
    QTest::newRow("same size") << QSize(600, 447) << QPoint(0, 0);
    QTest::newRow("difference -5 gives -2") << QSize(595, 442) << QPoint(-2, -2);
    QTest::newRow("difference -1 gives 0") << QSize(599, 446) << QPoint(0, 0);
    QTest::newRow("odd difference truncates") << QSize(901, 448) << QPoint(150, 0);
}

void tst_TBoardImage::centresOnParent()
{
    QFETCH(QSize, parent);
    QFETCH(QPoint, expected);
    Stage stage(parent);
    stage.board->setAutoSize(false);
    // Stretch with a picture of the panel's own size; the starting (142, 112) must be replaced by
    // the centred position.
    stage.board->setStretch(true);
    stage.board->setGeometry(142, 112, 600, 447);
    setGraphic(*stage.board, solidImage(600, 447, qRgb(1, 2, 3)));
    QVERIFY(stage.show());
    // Centring happens at paint time, so the position is polled until the paint has run.
    QTRY_COMPARE(stage.board->pos(), expected);
}

// In a main window the panel's parent is the central widget; the panel
// centres on the window's outer size, menu bar and frame included. openbox
// drops a frame's borders on a maximise after the resize that called for
// it: the panel stood centred on the old frame, a pixel or three off, and a
// popup opened from its circles stood off with it.
void tst_TBoardImage::centresOnOuterSizeOfMainWindow()
{
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    auto *client = new QWidget(&window);
    window.setCentralWidget(client);
    auto *board = new TBoardImage(client);
    board->setAutoSize(false);
    board->setGeometry(5, 5, 200, 100);
    window.resize(500, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // frameGeometry includes the frame and menu bar, so this outer size is larger than the central
    // widget the panel sits in.
    const QSize outer = window.frameGeometry().size();
    QVERIFY(client->height() < outer.height()); // the menu bar takes its share
    // Expected: (outer - panel) / 2 per axis, taken from the frame size, not from the client
    // widget's size.
    QTRY_COMPARE(board->pos(),
                 QPoint((outer.width() - 200) / 2, (outer.height() - 100) / 2));

    if (!XServerQuery::available())
        return; // the frame changes with the state only under a window manager
    // frameExtents yields an empty result until the window manager reports one, so the test waits
    // before dereferencing it.
    QTRY_VERIFY(XServerQuery::frameExtents(&window));
    const QMargins normal = *XServerQuery::frameExtents(&window);
    window.setWindowState(Qt::WindowMaximized);
    // Maximising must change the frame extents; waiting for that change is what exposes a panel
    // still centred on the old frame.
    QTRY_VERIFY(XServerQuery::frameExtents(&window) != normal);
    // Recomputes the expected position from the X server's client area plus frame extents on each
    // retry, since both settle after the state change. (-1, -1) while either is missing keeps
    // QTRY_COMPARE retrying.
    const auto centred = [&window] {
        const auto area = XServerQuery::clientArea(&window);
        const auto frame = XServerQuery::frameExtents(&window);
        if (!area || !frame)
            return QPoint(-1, -1);
        const QSize outer = area->marginsAdded(*frame).size();
        return QPoint((outer.width() - 200) / 2, (outer.height() - 100) / 2);
    };
    QTRY_COMPARE(board->pos(), centred());
}

// Home is the position before the first centring: (142, 112) is recorded although that paint moves
// the panel to (150, 126). A later move and synchronous repaint must not overwrite it.
void tst_TBoardImage::homeRecordedOnceAtFirstPaint()
{
    Stage stage;
    stage.board->setAutoSize(false);
    stage.board->setGeometry(142, 112, 600, 447);
    QVERIFY(!stage.board->FHomeTaken);
    QVERIFY(stage.show());
    QTRY_VERIFY(stage.board->FHomeTaken);
    QCOMPARE(stage.board->FHomeLeft, 142);
    QCOMPARE(stage.board->FHomeTop, 112);
    QTRY_COMPARE(stage.board->pos(), QPoint(150, 126));

    stage.board->move(3, 4);
    stage.board->repaint();
    QCOMPARE(stage.board->FHomeLeft, 142);
    QCOMPARE(stage.board->FHomeTop, 112);
}

// Centring uses the parent's current size at each paint. After the container shrinks to 700 x 500,
// the 600 x 447 panel goes to ((700 - 600) / 2, (500 - 447) / 2) = (50, 26); update() asks for
// that paint, and home stays at 0.
void tst_TBoardImage::parentResizeRecentresAtNextPaint()
{
    Stage stage;
    stage.board->setAutoSize(false);
    stage.board->setGeometry(0, 0, 600, 447);
    QVERIFY(stage.show());
    QTRY_COMPARE(stage.board->pos(), QPoint(150, 126));
    stage.container->resize(700, 500);
    stage.board->update();
    QTRY_COMPARE(stage.board->pos(), QPoint(50, 26));
    QCOMPARE(stage.board->FHomeLeft, 0);
}

// Without a First circle, WM_STARTTOUR returns 0, opens no window and leaves the panel's geometry
// unchanged.
void tst_TBoardImage::startTourWithoutFirstDoesNothing()
{
    Stage stage;
    stage.board->setCenterOnForm(false);
    QVERIFY(stage.show());
    const QRect geometry = stage.board->geometry();
    QCOMPARE(SendMessage(stage.board, WM_STARTTOUR, 0, 0), qintptr(0));
    // Lets any posted reaction to the message run before the window count is taken.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::topLevelWidgets().size(), 1);
    QCOMPARE(stage.board->geometry(), geometry);
}

// The tour acts as enter, click and leave on the First circle: its popup
// must be open and pinned afterwards, also when it was open before.
void tst_TBoardImage::startTourOpensAndPinsFirstPopup()
{
    QMainWindow window;
    auto *menu = new TMainMenu(&window, window.menuBar());
    auto *client = new QWidget(&window);
    window.setCentralWidget(client);
    auto *board = new TBoardImage(client);
    board->setCenterOnForm(false);
    board->setAutoSize(false);
    board->setGeometry(0, 0, 300, 200);
    setGraphic(*board, solidImage(300, 200, qRgb(30, 120, 60)));
    board->setMenu(menu);
    // The circle sits inside the 300 x 200 panel, so its popup opens over a visible area.
    auto *circle = new TBoardHighlight(board);
    circle->setHighlightType(htSettings);
    circle->setTitle(QStringLiteral("&Communication Protocol"));
    circle->setGeometry(134, 100, 23, 14);
    board->setFirst(circle);
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // In the second round the popup from the first round is still open and pinned; the tour must
    // leave it open and pinned rather than toggle it closed.
    for (int round = 0; round < 2; ++round) {
        SendMessage(board, WM_STARTTOUR, 0, 0);
        QVERIFY(circle->FPopup);
        QTRY_VERIFY(circle->FPopup->isVisible());
        QVERIFY(circle->FPinned);
    }
}

// A left press, drag and release on the panel must neither move it nor open any window.
void tst_TBoardImage::leftPressNeverMovesPanel()
{
    Stage stage;
    stage.board->setCenterOnForm(false);
    stage.board->move(30, 40);
    setGraphic(*stage.board, solidImage(100, 80, qRgb(1, 2, 3)));
    QVERIFY(stage.show());
    const QRect geometry = stage.board->geometry();
    QTest::mousePress(stage.board, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(stage.board, QPoint(60, 50));
    QTest::mouseRelease(stage.board, Qt::LeftButton, {}, QPoint(60, 50));
    QCoreApplication::processEvents();
    QCOMPARE(stage.board->geometry(), geometry);
    QCOMPARE(QApplication::topLevelWidgets().size(), 1);
}

// The query proposes the picture's width unless the alignment sets the
// width, and its height unless the alignment sets the height; an aligned
// panel that sizes itself to its picture keeps its strip.
void tst_TBoardImage::autoSizeQueryFollowsAlign_data()
{
    QTest::addColumn<TAlign>("align");
    QTest::addColumn<QSize>("proposed");
    QTest::addColumn<QRect>("geometry"); // in a 300 x 200 parent, picture 64 x 48

    // Geometry in the 300 x 200 parent: top keeps height 48 across the full width at y 0; bottom
    // sits at 200 - 48 = 152; right at 300 - 64 = 236. For client the query proposes neither
    // dimension and leaves both at 1.
    QTest::newRow("none") << alNone << QSize(64, 48) << QRect(7, 9, 64, 48);
    QTest::newRow("top") << alTop << QSize(1, 48) << QRect(0, 0, 300, 48);
    QTest::newRow("bottom") << alBottom << QSize(1, 48) << QRect(0, 152, 300, 48);
    QTest::newRow("left") << alLeft << QSize(64, 1) << QRect(0, 0, 64, 200);
    QTest::newRow("right") << alRight << QSize(64, 1) << QRect(236, 0, 64, 200);
    QTest::newRow("client") << alClient << QSize(1, 1) << QRect(0, 0, 300, 200);
}

void tst_TBoardImage::autoSizeQueryFollowsAlign()
{
    QFETCH(TAlign, align);
    QFETCH(QSize, proposed);
    QFETCH(QRect, geometry);

    QWidget parent;
    parent.resize(300, 200);
    auto *board = new TBoardImage(&parent);
    board->move(7, 9);
    board->setAlign(align);
    QCOMPARE(board->Align(), align);
    // Reading Align through the meta-object shows it is published as a TAlign property, not only
    // reachable by accessor.
    QCOMPARE(board->property("Align").value<TAlign>(), align);
    setGraphic(*board, solidImage(64, 48, qRgb(1, 2, 3)));
    int w = 1;
    int h = 1;
    QVERIFY(board->CanAutoSize(w, h));
    QCOMPARE(QSize(w, h), proposed);
    // The alignment places the panel, overriding the move to (7, 9) in every row but alNone.
    QCOMPARE(board->geometry(), geometry);
}

// Each step: press, release, dbl or move; the button (L, R, M or -); the
// point on the panel; optionally shift or ctrl. Events go to the widget
// under the point, as the window system's do: a circle-like child sits at
// (60, 0, 40, 40) and takes nothing, so Qt hands its events to the panel.
void tst_TBoardImage::mouseEventsAreThePanelsOwn_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("expected");

    // In expected logs, down and up show the button letter, the TShiftState value the callback
    // received and the panel point. click and dblclick come from OnClick and OnDblClick. Rows show
    // no click on a release outside the 100-wide panel and no click or dblclick for the right or
    // middle button.
    QTest::newRow("left click") << "press L 10,10; release L 12,11"
                                << "down L 8 10,10; click; up L 0 12,11";
    QTest::newRow("right click") << "press R 10,10; release R 10,10"
                                 << "down R 16 10,10; up R 0 10,10";
    QTest::newRow("middle click") << "press M 5,70; release M 5,70"
                                  << "down M 32 5,70; up M 0 5,70";
    QTest::newRow("released outside") << "press L 10,10; release L 150,10"
                                      << "down L 8 10,10; up L 0 150,10";
    QTest::newRow("double click")
        << "press L 10,10; release L 10,10; dbl L 10,10; release L 10,10"
        << "down L 8 10,10; click; up L 0 10,10; dblclick; down L 72 10,10; up L 0 10,10";
    QTest::newRow("right double click") << "press R 10,10; release R 10,10; dbl R 10,10"
                                        << "down R 16 10,10; up R 0 10,10; down R 80 10,10";
    QTest::newRow("keys held") << "press L 10,10 shift; release L 10,10 ctrl"
                               << "down L 9 10,10; click; up L 4 10,10";
    QTest::newRow("moves") << "move - 20,30; press L 20,30; move - 25,35; release L 25,35"
                           << "move 0 20,30; down L 8 20,30; move 8 25,35; click; up L 0 25,35";
    // Every point in this row lies on the child, and the panel must report none of these events.
    QTest::newRow("on the child") << "move - 70,10; press L 70,10; release L 70,10; dbl R 70,10"
                                  << "";
}

void tst_TBoardImage::mouseEventsAreThePanelsOwn()
{
    QFETCH(QString, steps);
    QFETCH(QString, expected);

    Stage stage;
    TBoardImage *board = stage.board;
    board->setCenterOnForm(false);
    board->setAutoSize(false);
    board->setGeometry(30, 40, 100, 80);
    // A plain child over the panel's top-right 40 x 40 corner; points with x from 60 to 99 and y
    // below 40 land on it.
    auto *child = new QWidget(board);
    child->setGeometry(60, 0, 40, 40);

    QStringList log;
    // TMouseButton is used as an index into "LRM", so its values must convert to 0, 1 and 2.
    const auto buttonName = [](TMouseButton b) { return QString("LRM").at(int(b)); };
    // The lambdas capture the log by reference and are all called while it is alive; OnClick also
    // checks that the sender is the panel itself.
    board->setOnClick([&](QObject *sender) {
        QCOMPARE(sender, board);
        log << "click";
    });
    board->setOnDblClick([&](QObject *) { log << "dblclick"; });
    board->setOnMouseDown([&](QObject *, TMouseButton b, TShiftState s, int x, int y) {
        log << QStringLiteral("down %1 %2 %3,%4").arg(buttonName(b)).arg(s).arg(x).arg(y);
    });
    board->setOnMouseUp([&](QObject *, TMouseButton b, TShiftState s, int x, int y) {
        log << QStringLiteral("up %1 %2 %3,%4").arg(buttonName(b)).arg(s).arg(x).arg(y);
    });
    board->setOnMouseMove([&](QObject *, TShiftState s, int x, int y) {
        log << QStringLiteral("move %1 %2,%3").arg(s).arg(x).arg(y);
    });
    // Mouse tracking must be on by default, or moves with no button held would never reach
    // OnMouseMove.
    QVERIFY(board->hasMouseTracking());
    QVERIFY(stage.show());

    const QHash<QString, Qt::MouseButton> buttons{
        {"L", Qt::LeftButton}, {"R", Qt::RightButton}, {"M", Qt::MiddleButton},
        {"-", Qt::NoButton}};
    const QHash<QString, QEvent::Type> types{
        {"press", QEvent::MouseButtonPress}, {"release", QEvent::MouseButtonRelease},
        {"dbl", QEvent::MouseButtonDblClick}, {"move", QEvent::MouseMove}};
    // held mirrors the buttons still down after each step: a release clears its button, and any
    // other step adds it (NoButton adds nothing).
    Qt::MouseButtons held;
    for (const QString &step : steps.split("; ")) {
        const QStringList part = step.split(' ');
        const QEvent::Type type = types.value(part.at(0));
        const Qt::MouseButton button = buttons.value(part.at(1));
        const QStringList xy = part.at(2).split(',');
        const QPoint point(xy.at(0).toInt(), xy.at(1).toInt());
        Qt::KeyboardModifiers keys;
        if (part.size() > 3)
            keys = part.at(3) == "shift" ? Qt::ShiftModifier : Qt::ControlModifier;
        if (type == QEvent::MouseButtonRelease)
            held &= ~button;
        else
            held |= button;
        // Mirrors window-system delivery: childAt returns the deepest child under the point, and
        // the event carries coordinates mapped into that child.
        QWidget *target = board->childAt(point) ? board->childAt(point) : board;
        const QPoint local = target->mapFrom(board, point);
        QMouseEvent event(type, local, target->mapToGlobal(local), button, held, keys);
        QApplication::sendEvent(target, &event);
    }
    QCOMPARE(log.join("; "), expected);
    // No sequence of mouse steps may move the panel.
    QCOMPARE(board->geometry(), QRect(30, 40, 100, 80));
}

namespace {

// Wraps a name as a ComponentReference, the form in which a definition points at another
// component; the tests read back the loaded target by its objectName.
QVariant reference(const char *name)
{
    return QVariant::fromValue(ComponentReference{QString::fromLatin1(name)});
}

// A main window whose definition holds a picture panel with the given
// settings, a circle, a main menu and a popup menu for it to name.
struct LoadedBoard
{
    std::unique_ptr<QMainWindow> main = std::make_unique<QMainWindow>();
    TBoardImage *board = nullptr;
    // Messages FormLoader returned; every test expects this to be empty.
    QStringList errors;

    // The panel defaults to 600 x 447 at (142, 112) with AutoSize off, and the row's settings are
    // appended after AutoSize. Circle1 is defined as a child of the panel and Zoom1 as the single
    // item of PopupMenu1.
    explicit LoadedBoard(const QList<PropertyValue> &settings)
    {
        main->setCentralWidget(new QWidget);
        main->resize(800, 600);
        ComponentDefinition panel{QStringLiteral("BoardImage1"), QStringLiteral("TBoardImage"),
                                  QString(), QRect(142, 112, 600, 447),
                                  {{QStringLiteral("AutoSize"), false}}, {}};
        panel.properties << settings;
        const FormDefinition definition{
            panel,
            {QStringLiteral("Circle1"), QStringLiteral("TBoardHighlight"),
             QStringLiteral("BoardImage1"), QRect(10, 10, 32, 14), {}, {}},
            {QStringLiteral("MainMenu1"), QStringLiteral("TMainMenu"), QString(), QRect(), {}, {}},
            {QStringLiteral("PopupMenu1"), QStringLiteral("TPopupMenu"), QString(), QRect(), {},
             {}},
            {QStringLiteral("Zoom1"), QStringLiteral("TMenuItem"), QStringLiteral("PopupMenu1"),
             QRect(), {{QStringLiteral("Caption"), QStringLiteral("&Zoom")}}, {}},
        };
        FormLoader loader(main.get(), {});
        errors = loader.load(definition);
        // Stays null if loading did not create the panel; tests check it before use.
        board = main->findChild<TBoardImage *>(QStringLiteral("BoardImage1"));
    }
};

} // namespace

// Every property the panel publishes must take what a stored definition
// holds: a definition setting Enabled once got "no such property".
void tst_TBoardImage::definitionSetsThePublishedProperties_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("stored");   // as the definition holds it
    QTest::addColumn<QVariant>("expected"); // as the panel reads it back

    // Set and enum values are stored as text and must be parsed: "[akLeft,akRight,akBottom]" into
    // a TAnchors flag set, "alRight" into alRight. References must resolve to objects with the
    // named objectName.
    QTest::newRow("Anchors") << "Anchors" << QVariant("[akLeft,akRight,akBottom]")
                             << QVariant::fromValue(TAnchors(akLeft | akRight | akBottom));
    QTest::newRow("Constraints.MinWidth") << "Constraints.MinWidth" << QVariant(700)
                                          << QVariant(700);
    QTest::newRow("Constraints.MaxHeight") << "Constraints.MaxHeight" << QVariant(300)
                                           << QVariant(300);
    QTest::newRow("Enabled") << "Enabled" << QVariant(false) << QVariant(false);
    QTest::newRow("ParentShowHint") << "ParentShowHint" << QVariant(false) << QVariant(false);
    QTest::newRow("ShowHint") << "ShowHint" << QVariant(true) << QVariant(true);
    QTest::newRow("Visible") << "Visible" << QVariant(false) << QVariant(false);
    QTest::newRow("PopupMenu") << "PopupMenu" << reference("PopupMenu1")
                               << QVariant("PopupMenu1");
    QTest::newRow("First") << "First" << reference("Circle1") << QVariant("Circle1");
    QTest::newRow("Menu") << "Menu" << reference("MainMenu1") << QVariant("MainMenu1");
    QTest::newRow("Align") << "Align" << QVariant("alRight") << QVariant::fromValue(alRight);
}

void tst_TBoardImage::definitionSetsThePublishedProperties()
{
    QFETCH(QString, property);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, expected);

    // Each row loads a fresh window whose definition holds just this one setting on top of the
    // defaults.
    LoadedBoard loaded({{property, stored}});
    QCOMPARE(loaded.errors, QStringList());
    QVERIFY(loaded.board);
    TBoardImage *board = loaded.board;

    // A field of a value property is read through its property.
    QVariant actual;
    if (const qsizetype dot = property.indexOf('.'); dot > 0) {
        const QVariant whole = board->property(property.left(dot).toLatin1());
        // The value property's type must have a gadget meta-object; the field is then read
        // straight from the variant's data.
        const QMetaObject *gadget = whole.metaType().metaObject();
        QVERIFY(gadget);
        const int index = gadget->indexOfProperty(property.mid(dot + 1).toLatin1());
        QVERIFY(index >= 0);
        actual = gadget->property(index).readOnGadget(whole.constData());
    } else {
        actual = board->property(property.toLatin1());
    }
    // A reference reads back as a QObject pointer and is compared by the target's name.
    if (stored.userType() == qMetaTypeId<ComponentReference>()) {
        const auto *target = qvariant_cast<QObject *>(actual);
        QVERIFY(target);
        actual = target->objectName();
    }
    QCOMPARE(actual, expected);

    // What each setting does to the panel.
    loaded.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(loaded.main.get()));
    // The constraints must win over the definition's 600 x 447: MinWidth 700 widens the panel and
    // MaxHeight 300 lowers it.
    if (property == QLatin1String("Constraints.MinWidth"))
        QCOMPARE(board->width(), 700);
    else if (property == QLatin1String("Constraints.MaxHeight"))
        QCOMPARE(board->height(), 300);
    else if (property == QLatin1String("Enabled"))
        QVERIFY(!board->isEnabled());
    else if (property == QLatin1String("Visible"))
        QVERIFY(!board->isVisible());
    else if (property == QLatin1String("ShowHint"))
        QVERIFY(!board->ParentShowHint()); // setting ShowHint leaves the parent's
    else if (property != QLatin1String("ParentShowHint"))
        QVERIFY(board->isVisible() && board->isEnabled());
}

// With an alignment the panel stands where the alignment puts it in the
// 800 x 600 client area and CenterOnForm (left on) does not move it: a
// client-aligned panel was once moved to (2, 2) inside an 804 x 604 frame.
void tst_TBoardImage::alignmentDecidesThePlace_data()
{
    QTest::addColumn<QString>("align");
    QTest::addColumn<QRect>("expected"); // null: centred on the window's outer size

    // alBottom keeps the height 447 at y 600 - 447 = 153, and alRight keeps the width 600 at x 800
    // - 600 = 200; left and top fill the other direction.
    QTest::newRow("alNone") << "alNone" << QRect();
    QTest::newRow("alTop") << "alTop" << QRect(0, 0, 800, 447);
    QTest::newRow("alBottom") << "alBottom" << QRect(0, 153, 800, 447);
    QTest::newRow("alLeft") << "alLeft" << QRect(0, 0, 600, 600);
    QTest::newRow("alRight") << "alRight" << QRect(200, 0, 600, 600);
    QTest::newRow("alClient") << "alClient" << QRect(0, 0, 800, 600);
}

void tst_TBoardImage::alignmentDecidesThePlace()
{
    QFETCH(QString, align);
    QFETCH(QRect, expected);

    LoadedBoard loaded({{QStringLiteral("Align"), align}});
    QCOMPARE(loaded.errors, QStringList());
    TBoardImage *board = loaded.board;
    QVERIFY(board->CenterOnForm());
    loaded.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(loaded.main.get()));
    // The expected rects assume an 800 x 600 client area, so the test waits for the central widget
    // to reach it.
    QTRY_COMPARE(loaded.main->centralWidget()->size(), QSize(800, 600));
    // Once home is taken, the first paint has run and any centring it does has happened.
    QTRY_VERIFY(board->FHomeTaken);
    // Every paint centres an unaligned panel: paint once more, now.
    board->repaint();

    if (expected.isNull()) {
        const QSize outer = loaded.main->frameGeometry().size();
        // An unaligned panel is centred on the window's outer size: (outer - 600) / 2 and (outer -
        // 447) / 2.
        expected = QRect(QPoint((outer.width() - 600) / 2, (outer.height() - 447) / 2),
                         QSize(600, 447));
    }
    QCOMPARE(board->geometry(), expected);
}

// A right click on the panel itself opens its popup menu; one on a circle
// belongs to the circle.
void tst_TBoardImage::popupMenuOpensOverThePanelOnly()
{
    // CenterOnForm off keeps the panel at its defined (142, 112), so the points mapped from it
    // stay put.
    LoadedBoard loaded({{QStringLiteral("PopupMenu"), reference("PopupMenu1")},
                        {QStringLiteral("CenterOnForm"), false}});
    QCOMPARE(loaded.errors, QStringList());
    auto *popup = loaded.main->findChild<TPopupMenu *>(QStringLiteral("PopupMenu1"));
    QVERIFY(popup);
    // The single item is Zoom1 from the definition.
    QCOMPARE(popup->count(), 1);
    loaded.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(loaded.main.get()));
    TBoardImage *board = loaded.board;

    auto *circle = board->findChild<TBoardHighlight *>(QStringLiteral("Circle1"));
    // (5, 5) lies inside the 32 x 14 circle, so this right click belongs to the circle.
    QContextMenuEvent onCircle(QContextMenuEvent::Mouse, QPoint(5, 5),
                               circle->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(circle, &onCircle);
    // The menu exists after loading but must stay hidden for a click on the circle.
    QVERIFY(popup->menu());
    QVERIFY(!popup->menu()->isVisible());

    // (300, 200) is inside the 600 x 447 panel and well away from the circle at (10, 10).
    const QPoint inside(300, 200);
    QContextMenuEvent onPanel(QContextMenuEvent::Mouse, inside, board->mapToGlobal(inside));
    QApplication::sendEvent(board, &onPanel);
    QVERIFY(popup->menu());
    QTRY_VERIFY(popup->menu()->isVisible());
    QCOMPARE(popup->menu()->actions().size(), 1);
    QCOMPARE(popup->menu()->actions().first()->text(), QStringLiteral("&Zoom"));
    // The menu is a popup window; hiding it before the window is destroyed leaves nothing open at
    // the end of the test.
    popup->menu()->hide();
}

// Supplies main() and creates the QApplication that the widget tests need; the moc include that
// follows is required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_TBoardImage)
#include "tst_tboardimage.moc"
