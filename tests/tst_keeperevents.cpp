#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "WindowKeeper.h"
#include "XServerSeam.h"

// The window keeper driven by a scripted X server: the server's answers and
// events (frame properties, state properties, maps, the window manager's
// configure notifications) come from the test, Qt's own events from the
// offscreen platform. No window manager, no waiting: each case sends an
// event and looks at what the keeper did.
using XServerSeam::Property;
Q_DECLARE_METATYPE(XServerSeam::Property)

namespace {

const QMargins Frame(2, 24, 2, 4);
const QPoint PopupOffset(250, 200);

// Posted work (the keeper reads the server after Qt has read the event)
// done, and nothing else.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The server has the window where Qt has it, framed and mapped.
void serverFollows(QWidget *window, const QMargins &frame = Frame)
{
    XServerSeam::Window &w = XServerSeam::window(window);
    w.client = window->geometry();
    w.frame = frame;
    w.mapped = true;
}

// A main window and a tool window (a popup) placed beside it by rule,
// following it.
struct Program
{
    QWidget main;
    QWidget *popup = nullptr;
    QSignalSpy placed{WindowKeeper::instance(), &WindowKeeper::placed};

    Program()
    {
        XServerSeam::reset();
        WindowKeeper *keeper = WindowKeeper::instance();
        main.setGeometry(100, 100, 600, 400);
        keeper->manage(&main, WindowKeeper::Role::Main);
        main.show();
        serverFollows(&main);
        popup = new QWidget(&main, Qt::Tool);
        keeper->manage(popup, WindowKeeper::Role::Tool);
        keeper->placeByFrame(popup, [this] { popup->setGeometry(placeOfPopup()); }, true);
    }
    ~Program() { WindowKeeper::instance()->manage(nullptr, WindowKeeper::Role::Main); }

    // Beside the main window's bottom-right corner, as a circle's popup
    // goes with the photograph the main window centres.
    QRect placeOfPopup() const
    {
        return QRect(main.geometry().bottomRight() - PopupOffset, QSize(200, 150));
    }

    // Shown, framed and mapped where the window manager first puts it, and
    // placed by its real frame: the window manager has yet to confirm it.
    bool showPopup()
    {
        popup->show();
        serverFollows(popup);
        XServerSeam::window(popup).client.translate(7, 7);
        XServerSeam::mapped(popup);
        settle();
        return WindowKeeper::instance()->isPlaced(popup);
    }
    // The window manager moves the main window as the user drags it.
    void moveMain(const QPoint &by)
    {
        main.move(main.pos() + by);
        serverFollows(&main);
        settle();
    }
};

} // namespace

class tst_KeeperEvents : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void placedOnceFramedAndMapped_data();
    void placedOnceFramedAndMapped();
    void userMoveIsKept_data();
    void userMoveIsKept();
    void popupFollowsMainWindow_data();
    void popupFollowsMainWindow();
    void unmaximisedWindowComesBackWhereItStood_data();
    void unmaximisedWindowComesBackWhereItStood();
    void placingGivenWhilePlacingRunsAfterIt();
    void placingWaitsOutTheMaximisedSize();
    void placingWaitsForThePlaceGivenBack();
    void placingAsksServerWhatQtTakesAsDone_data();
    void placingAsksServerWhatQtTakesAsDone();
    void groupMinimisedAndRestored();
    void toolWindowKeptNormal_data();
    void toolWindowKeptNormal();
    void frameChangeIsTold_data();
    void frameChangeIsTold();
};

void tst_KeeperEvents::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// A placing goes by the frame the window will have: only once the window
// manager has told the frame, mapped the window (openbox centres some
// windows when it maps them) and has it in its normal state.
void tst_KeeperEvents::placedOnceFramedAndMapped_data()
{
    QTest::addColumn<bool>("framed");
    QTest::addColumn<bool>("mapped");
    QTest::addColumn<bool>("normal");
    QTest::addColumn<Property>("news"); // Other: a map notification
    QTest::addColumn<bool>("placed");
    QTest::newRow("mapped") << true << true << true << Property::Other << true;
    QTest::newRow("frame told") << true << true << true << Property::FrameExtents << true;
    QTest::newRow("state told") << true << true << true << Property::NetWmState << true;
    QTest::newRow("other property") << true << true << true << Property::WmState << true;
    QTest::newRow("no frame yet") << false << true << true << Property::Other << false;
    QTest::newRow("not mapped yet") << true << false << true << Property::FrameExtents << false;
    QTest::newRow("still maximised") << true << true << false << Property::Other << false;
}

void tst_KeeperEvents::placedOnceFramedAndMapped()
{
    QFETCH(bool, framed);
    QFETCH(bool, mapped);
    QFETCH(bool, normal);
    QFETCH(Property, news);
    QFETCH(bool, placed);
    Program program;
    QWidget *popup = program.popup;
    popup->show();
    settle();
    QVERIFY(!WindowKeeper::instance()->isPlaced(popup));

    XServerSeam::Window &server = XServerSeam::window(popup);
    server.client = popup->geometry();
    if (framed)
        server.frame = Frame;
    server.mapped = mapped;
    server.normal = normal;
    if (news == Property::Other)
        XServerSeam::mapped(popup);
    else
        XServerSeam::propertyChanged(popup, news);
    settle();
    QCOMPARE(WindowKeeper::instance()->isPlaced(popup), placed);
    QCOMPARE(program.placed.count(), placed ? 1 : 0);
}

// A popup the user moved stays where the user put it when the main window
// moves; one the window manager moved on its own (before it confirmed the
// place asked, or with a new frame) goes with the main window.
void tst_KeeperEvents::userMoveIsKept_data()
{
    QTest::addColumn<QPoint>("confirmedOff"); // where the window manager put it, off the place asked
    QTest::addColumn<QPoint>("moved");        // then moved on the server
    QTest::addColumn<bool>("newFrame");
    QTest::addColumn<bool>("kept");
    QTest::newRow("moved by the user") << QPoint() << QPoint(40, 0) << false << true;
    QTest::newRow("confirmed within rounding") << QPoint(1, 1) << QPoint(0, 40) << false << true;
    QTest::newRow("not confirmed") << QPoint(3, 0) << QPoint(40, 0) << false << false;
    QTest::newRow("rounding, not a move") << QPoint() << QPoint(2, 0) << false << false;
    QTest::newRow("with a new frame") << QPoint() << QPoint(40, 0) << true << false;
    QTest::newRow("not moved") << QPoint() << QPoint() << false << false;
}

void tst_KeeperEvents::userMoveIsKept()
{
    QFETCH(QPoint, confirmedOff);
    QFETCH(QPoint, moved);
    QFETCH(bool, newFrame);
    QFETCH(bool, kept);
    Program program;
    QVERIFY(program.showPopup());
    QWidget *popup = program.popup;
    XServerSeam::configured(popup, popup->geometry().topLeft() + confirmedOff);

    XServerSeam::Window &server = XServerSeam::window(popup);
    server.client = popup->geometry().translated(moved);
    if (newFrame)
        server.frame = Frame + QMargins(1, 1, 1, 1);
    popup->move(popup->pos() + moved);
    settle();
    const QRect userPlace = popup->geometry();

    program.moveMain(QPoint(-30, -20));
    QCOMPARE(popup->geometry(), kept ? userPlace : program.placeOfPopup());
}

// An open popup goes with the main window whenever it moves, changes size
// or gets another frame (openbox drops the borders of a maximised window
// after its resize): it used to stay where it was, far from its circle.
void tst_KeeperEvents::popupFollowsMainWindow_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("moved") << "moved";
    QTest::newRow("resized") << "resized";
    QTest::newRow("new frame") << "new frame";
}

void tst_KeeperEvents::popupFollowsMainWindow()
{
    QFETCH(QString, change);
    Program program;
    QVERIFY(program.showPopup());
    QWidget *popup = program.popup;
    XServerSeam::configured(popup, popup->geometry().topLeft());
    const int placedBefore = program.placed.count();

    if (change == QLatin1String("moved")) {
        program.moveMain(QPoint(-30, -20));
    } else if (change == QLatin1String("resized")) {
        program.main.resize(program.main.size() + QSize(40, 30));
        serverFollows(&program.main);
        settle();
    } else {
        XServerSeam::window(&program.main).frame = QMargins(0, 19, 0, 0);
        XServerSeam::propertyChanged(&program.main, Property::FrameExtents);
        settle();
    }
    QCOMPARE(program.placed.count(), placedBefore + 1);
    QCOMPARE(popup->geometry(), program.placeOfPopup());
}

// Out of a maximised state a window placed by rule is placed by it again,
// and one the user moved or sized comes back where the user put it.
void tst_KeeperEvents::unmaximisedWindowComesBackWhereItStood_data()
{
    QTest::addColumn<QRect>("byUser"); // the user's frame, or none
    QTest::addColumn<bool>("placedAgain");
    QTest::newRow("placed by rule") << QRect() << true;
    QTest::newRow("moved by the user") << QRect(140, 130, 500, 380) << false;
    QTest::newRow("sized by the user") << QRect(100, 100, 560, 350) << false;
}

void tst_KeeperEvents::unmaximisedWindowComesBackWhereItStood()
{
    QFETCH(QRect, byUser);
    QFETCH(bool, placedAgain);
    XServerSeam::reset();
    WindowKeeper *keeper = WindowKeeper::instance();
    QSignalSpy placed(keeper, &WindowKeeper::placed);
    QWidget window;
    const QRect rule(100, 100, 500, 380);
    keeper->placeByFrame(&window, [&] { window.setGeometry(rule); });
    window.show();
    serverFollows(&window);
    XServerSeam::mapped(&window);
    settle();
    XServerSeam::configured(&window, rule.topLeft());
    QCOMPARE(placed.count(), 1);
    if (byUser.isValid()) {
        XServerSeam::window(&window).client = byUser;
        window.setGeometry(byUser);
        settle();
    }

    XServerSeam::window(&window).normal = false;
    window.setWindowState(Qt::WindowMaximized);
    settle();
    XServerSeam::window(&window).normal = true;
    window.setWindowState(Qt::WindowNoState);
    serverFollows(&window);
    settle();
    QCOMPARE(placed.count(), placedAgain ? 2 : 1);
    QCOMPARE(window.geometry(), byUser.isValid() ? byUser : rule);
}

// A message box lays itself out again when it changes size and asks to be
// centred by its new size; when that happened within the keeper's own
// placing of it, the new placing was lost and the box stood where a box of
// its first size would have been centred.
void tst_KeeperEvents::placingGivenWhilePlacingRunsAfterIt()
{
    XServerSeam::reset();
    WindowKeeper *keeper = WindowKeeper::instance();
    QWidget window;
    window.resize(640, 480);
    const QPoint centre(400, 300);
    const auto centred = [&window, centre] {
        window.move(centre - QPoint(window.width() / 2, window.height() / 2));
    };
    bool laidOut = false;
    keeper->placeByFrame(&window, centred);
    window.show();
    serverFollows(&window);
    // Its placing with the real frame moves it; the move makes it lay
    // itself out at another size, which asks for a placing of its own.
    keeper->placeByFrame(&window, [&] {
        centred();
        if (!laidOut) {
            laidOut = true;
            window.resize(300, 120);
            keeper->placeByFrame(&window, centred);
        }
    });
    XServerSeam::mapped(&window);
    settle();
    QVERIFY(laidOut);
    QCOMPARE(window.size(), QSize(300, 120));
    QCOMPARE(window.pos(), centre - QPoint(150, 60));
}

// Qt hears that a window left its maximised state before it hears of the
// size the window manager gives back: placed then, the window asked for the
// maximised size in its normal state and stayed that big.
void tst_KeeperEvents::placingWaitsOutTheMaximisedSize()
{
    XServerSeam::reset();
    WindowKeeper *keeper = WindowKeeper::instance();
    QSignalSpy placed(keeper, &WindowKeeper::placed);
    QWidget window;
    window.resize(500, 380);
    keeper->placeByFrame(&window, [&] { window.move(100, 100); });
    window.show();
    serverFollows(&window);
    XServerSeam::mapped(&window);
    settle();
    QCOMPARE(placed.count(), 1);

    XServerSeam::window(&window).normal = false;
    window.setWindowState(Qt::WindowMaximized);
    settle();
    const QSize maximised = window.size();
    QVERIFY(maximised != QSize(500, 380));

    XServerSeam::window(&window).normal = true;
    window.setWindowState(Qt::WindowNoState);
    QCOMPARE(window.size(), maximised); // the restored size is still on its way
    QCOMPARE(placed.count(), 1);
    settle();
    QCOMPARE(window.size(), QSize(500, 380));
    QCOMPARE(placed.count(), 2);
}

// openbox un-maximises in steps: the normal state first, then the place it
// gives back, then the frame's borders. Placed at the first step by the
// frame it still had maximised, the main window asked for nothing new, took
// the place given back for the user's resize and stayed there, its caption
// bar above the screen.
void tst_KeeperEvents::placingWaitsForThePlaceGivenBack()
{
    XServerSeam::reset();
    WindowKeeper *keeper = WindowKeeper::instance();
    QSignalSpy placed(keeper, &WindowKeeper::placed);
    QWidget window;
    keeper->manage(&window, WindowKeeper::Role::Main);
    const auto unmanage = qScopeGuard([keeper] {
        keeper->manage(nullptr, WindowKeeper::Role::Main);
    });
    // It fills the work area by the frame the server tells.
    const QRect work(0, 0, 800, 600);
    XServerSeam::Window &server = XServerSeam::window(&window);
    keeper->placeByFrame(&window, [&] {
        window.setGeometry(work.marginsRemoved(server.frame.value_or(QMargins())));
    });
    window.show();
    serverFollows(&window);
    XServerSeam::mapped(&window);
    settle();
    server.client = window.geometry();
    XServerSeam::configured(&window, server.client.topLeft());
    QCOMPARE(placed.count(), 1);
    const QRect given = server.client;

    const QMargins maximisedFrame(0, 19, 0, 0);
    server.normal = false;
    server.frame = maximisedFrame;
    server.client = work.marginsRemoved(maximisedFrame);
    window.setWindowState(Qt::WindowMaximized);
    settle();

    server.normal = true;
    window.setWindowState(Qt::WindowNoState);
    QCOMPARE(placed.count(), 1); // the server still has it where it was maximised
    server.client = given;
    settle();
    QCOMPARE(placed.count(), 2);
    // Placed by the frame it still has, it goes where it was maximised;
    // with the borders given back it is placed again by them.
    server.client = work.marginsRemoved(maximisedFrame);
    XServerSeam::configured(&window, server.client.topLeft());
    server.frame = Frame;
    XServerSeam::propertyChanged(&window, XServerSeam::Property::FrameExtents);
    settle();
    QCOMPARE(placed.count(), 3);
    QCOMPARE(window.geometry(), given);
}

// Qt asks the server only for what differs from its own idea of the window,
// which lags behind the server's: out of a maximised state Qt keeps the
// maximised place. What Qt takes as done already is asked of the server.
void tst_KeeperEvents::placingAsksServerWhatQtTakesAsDone_data()
{
    QTest::addColumn<QPoint>("serverOff"); // where the server has the window, off Qt's idea
    QTest::addColumn<bool>("asked");
    QTest::newRow("server elsewhere") << QPoint(0, 19) << true;
    QTest::newRow("server agrees") << QPoint() << false;
}

void tst_KeeperEvents::placingAsksServerWhatQtTakesAsDone()
{
    QFETCH(QPoint, serverOff);
    QFETCH(bool, asked);
    Program program;
    QVERIFY(program.showPopup());
    QWidget *popup = program.popup;
    XServerSeam::requests().clear();
    XServerSeam::window(popup).client = popup->geometry().translated(serverOff);
    // A new frame: placed again, to where Qt takes the window to be already.
    XServerSeam::window(popup).frame = Frame + QMargins(0, 1, 0, 0);
    XServerSeam::propertyChanged(popup, Property::FrameExtents);
    settle();
    QCOMPARE(program.placed.count(), 2);
    QCOMPARE(XServerSeam::requests(),
             asked ? QList<QRect>{program.placeOfPopup()} : QList<QRect>());
}

// The main window minimised takes the popups with it, and brings them back.
void tst_KeeperEvents::groupMinimisedAndRestored()
{
    Program program;
    QVERIFY(program.showPopup());
    QWidget *popup = program.popup;
    QSignalSpy group(WindowKeeper::instance(), &WindowKeeper::groupMinimisedChanged);

    XServerSeam::window(&program.main).iconic = true;
    XServerSeam::propertyChanged(&program.main, Property::WmState);
    settle();
    QCOMPARE(group.count(), 1);
    QCOMPARE(group.last().first().toBool(), true);
    QVERIFY(popup->windowState() & Qt::WindowMinimized);

    XServerSeam::window(&program.main).iconic = false;
    XServerSeam::propertyChanged(&program.main, Property::WmState);
    settle();
    QCOMPARE(group.count(), 2);
    QCOMPARE(group.last().first().toBool(), false);
    QVERIFY(!(popup->windowState() & Qt::WindowMinimized));
    QVERIFY(popup->isVisible());
}

// A popup maximised by the window manager is asked back to normal, and
// counts as kept only once the window manager has answered and the server
// shows it normal: its word that the window is normal may predate the
// maximise it still has to apply.
void tst_KeeperEvents::toolWindowKeptNormal_data()
{
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("normal");
    QTest::addColumn<bool>("kept");
    QTest::newRow("answered, normal") << true << true << true;
    QTest::newRow("answered, still maximised") << true << false << false;
    QTest::newRow("no answer yet") << false << true << false;
}

void tst_KeeperEvents::toolWindowKeptNormal()
{
    QFETCH(bool, answered);
    QFETCH(bool, normal);
    QFETCH(bool, kept);
    Program program;
    QVERIFY(program.showPopup());
    QWidget *popup = program.popup;
    QSignalSpy stateKept(WindowKeeper::instance(), &WindowKeeper::stateKept);

    XServerSeam::window(popup).normal = false;
    popup->setWindowState(Qt::WindowMaximized);
    settle();
    QCOMPARE(popup->windowState(), Qt::WindowNoState);
    QCOMPARE(stateKept.count(), 0);

    XServerSeam::window(popup).normal = normal;
    if (answered)
        XServerSeam::propertyChanged(popup, Property::NetWmState);
    // Another window's state news: the popup's review comes round again.
    XServerSeam::propertyChanged(&program.main, Property::NetWmState);
    settle();
    QCOMPARE(stateKept.count(), kept ? 1 : 0);
}

// A window manager changes a frame's borders after the resize that called
// for it: what lays itself out by a window's outer size hears of it, for
// the program's windows the keeper holds and the others alike.
void tst_KeeperEvents::frameChangeIsTold_data()
{
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("changed");
    QTest::newRow("kept window") << true << true;
    QTest::newRow("kept window, same frame") << true << false;
    QTest::newRow("other window") << false << true;
}

void tst_KeeperEvents::frameChangeIsTold()
{
    QFETCH(bool, kept);
    QFETCH(bool, changed);
    Program program;
    QVERIFY(program.showPopup());
    QWidget other;
    other.show();
    serverFollows(&other);
    QWidget *window = kept ? program.popup : &other;
    QSignalSpy told(WindowKeeper::instance(), &WindowKeeper::frameChanged);
    if (changed)
        XServerSeam::window(window).frame = QMargins(0, 19, 0, 0);
    XServerSeam::propertyChanged(window, Property::FrameExtents);
    settle();
    QCOMPARE(told.count(), changed ? 1 : 0);
    if (changed)
        QCOMPARE(told.first().first().value<QWidget *>(), window);
}

int main(int argc, char *argv[])
{
    // The scripted server stands in for the X server whatever the platform;
    // windows come from the offscreen one, where no window manager moves them.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tst_KeeperEvents test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keeperevents.moc"
