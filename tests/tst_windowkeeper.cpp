#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "FormGeometry.h"
#include "ModalWait.h"
#include "TApplication.h"
#include "WindowKeeper.h"
#include "WindowPlacement.h"
#include "XServerQuery.h"

// A main window with a tool window (a popup) and a support window (the
// instructions), each managed in its role.
struct ProgramWindows
{
    QWidget main;
    QWidget *tool = nullptr;
    QWidget *support = nullptr;

    ProgramWindows()
    {
        main.setWindowTitle(QStringLiteral("Main"));
        main.setGeometry(60, 80, 500, 400);
        tool = new QWidget(&main, Qt::Window);
        tool->setWindowTitle(QStringLiteral("Tool"));
        tool->setGeometry(700, 200, 200, 150);
        support = new QWidget(&main, Qt::Window);
        support->setWindowTitle(QStringLiteral("Support"));
        support->setGeometry(700, 500, 200, 150);
        Application()->setMainForm(&main);
        WindowKeeper::instance()->manage(tool, WindowKeeper::Role::Tool);
        WindowKeeper::instance()->manage(support, WindowKeeper::Role::Support);
    }
    ~ProgramWindows() { Application()->setMainForm(nullptr); }

    bool show()
    {
        main.show();
        tool->show();
        support->show();
        return QTest::qWaitForWindowExposed(&main) && QTest::qWaitForWindowExposed(tool)
               && QTest::qWaitForWindowExposed(support);
    }
};

class tst_WindowKeeper : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void minimisingMainWindowTakesProgramAndRestoringBringsItBack();
    void toolWindowMinimisedAloneComesBackAndLeavesMainWindowAlone();
    void toolWindowComesBackFromMaximisedOrFullScreen_data();
    void toolWindowComesBackFromMaximisedOrFullScreen();
    void messageBoxIsCentredOverMainWindowWithFocus();
    void userPlaceToldByQtWithoutWindowServer_data();
    void userPlaceToldByQtWithoutWindowServer();
    void windowComesBackFromMaximisedWhereItStood_data();
    void windowComesBackFromMaximisedWhereItStood();
    void frameChangedWhilePlacingPlacesWindowAgain();
    void programScreenHoldsMainWindow();
};

void tst_WindowKeeper::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// The popups' own state rule restored the main window whenever the window
// manager minimised them with it: the program could not be minimised while
// any popup was open.
void tst_WindowKeeper::minimisingMainWindowTakesProgramAndRestoringBringsItBack()
{
    ProgramWindows w;
    QVERIFY(w.show());
    QSignalSpy group(WindowKeeper::instance(), &WindowKeeper::groupMinimisedChanged);

    w.main.showMinimized();
    QVERIFY(group.wait());
    QCOMPARE(group.takeFirst().at(0).toBool(), true);
    QTRY_VERIFY(w.tool->isMinimized() && w.support->isMinimized());
    QVERIFY(w.main.isMinimized());
    QVERIFY(w.tool->isVisible() && w.support->isVisible());

    w.main.showNormal();
    QVERIFY(group.wait());
    QCOMPARE(group.takeFirst().at(0).toBool(), false);
    QTRY_VERIFY(!w.tool->isMinimized() && !w.support->isMinimized());
    QVERIFY(!w.main.isMinimized());
    QVERIFY(w.tool->isVisible() && w.support->isVisible());
    QVERIFY(group.isEmpty());
}

void tst_WindowKeeper::toolWindowMinimisedAloneComesBackAndLeavesMainWindowAlone()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QSKIP("openbox minimises a transient window's whole group, the main window included");
    ProgramWindows w;
    QVERIFY(w.show());
    QSignalSpy kept(WindowKeeper::instance(), &WindowKeeper::stateKept);
    QSignalSpy group(WindowKeeper::instance(), &WindowKeeper::groupMinimisedChanged);

    w.tool->showMinimized();
    QVERIFY(kept.wait());
    QCOMPARE(kept.takeFirst().at(0).value<QWidget *>(), w.tool);
    QVERIFY(!w.tool->isMinimized());
    QVERIFY(!w.main.isMinimized());
    QVERIFY(group.isEmpty());

    // A support window is free to go to the task bar on its own.
    w.support->showMinimized();
    QVERIFY(w.support->isMinimized());
    QVERIFY(!w.main.isMinimized());
}

// openbox offers tool windows its maximise button all the same; a maximised
// popup covered the guide.
void tst_WindowKeeper::toolWindowComesBackFromMaximisedOrFullScreen_data()
{
    QTest::addColumn<Qt::WindowState>("state");

    QTest::newRow("maximised") << Qt::WindowMaximized;
    QTest::newRow("full screen") << Qt::WindowFullScreen;
}

void tst_WindowKeeper::toolWindowComesBackFromMaximisedOrFullScreen()
{
    QFETCH(Qt::WindowState, state);
    ProgramWindows w;
    QVERIFY(w.show());
    const QSize normalSize = w.tool->size();
    QSignalSpy kept(WindowKeeper::instance(), &WindowKeeper::stateKept);

    w.tool->setWindowState(state);
    QVERIFY(kept.wait());
    QCOMPARE(kept.takeFirst().at(0).value<QWidget *>(), w.tool);
    QCOMPARE(w.tool->windowState(), Qt::WindowNoState);
    QTRY_COMPARE(w.tool->size(), normalSize);
    QVERIFY(!w.main.isMinimized() && w.main.isVisible());
}

// Without a parent (so that it stays above the option and support windows)
// a box was centred on the screen, partly outside the main window.
void tst_WindowKeeper::messageBoxIsCentredOverMainWindowWithFocus()
{
    QWidget main;
    main.setWindowTitle(QStringLiteral("Main"));
    main.setGeometry(20, 60, 702, 525);
    Application()->setMainForm(&main);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QWidget onTop(&main, Qt::Window);
    WindowKeeper::instance()->manage(&onTop, WindowKeeper::Role::Support);
    onTop.setGeometry(100, 100, 300, 200);
    onTop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&onTop));

    QRect boxFrame;
    bool boxActive = false;
    ModalAnswer<QMessageBox> answer([&](QMessageBox *box) {
        if (waitPlaced(box)) {
            boxFrame = outerGeometry(box);
            boxActive = QTest::qWaitFor([&] { return QApplication::activeWindow() == box; });
        }
        box->button(QMessageBox::Ok)->click();
    });
    Application()->messageBox(QStringLiteral("The photograph is damaged."),
                              QStringLiteral("Setup"), MB_OK | MB_ICONEXCLAMATION);
    Application()->setMainForm(nullptr);

    QVERIFY2(answer.failure().isEmpty(), qPrintable(answer.failure()));
    QVERIFY(boxFrame.isValid());
    const QPoint offset = boxFrame.center() - outerGeometry(&main).center();
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
             qPrintable(QStringLiteral("box %1,%2 %3x%4 off the main window's centre by %5,%6")
                            .arg(boxFrame.x()).arg(boxFrame.y()).arg(boxFrame.width())
                            .arg(boxFrame.height()).arg(offset.x()).arg(offset.y())));
    QVERIFY(boxActive);
}

// Out of a maximised state a window comes back where it stood: where its
// placing put it, or, once the user moved or sized it, where the user put
// it. The keeper used to place a window by rule again whatever the user had
// done, so a main window the user had made smaller filled the work area
// again at every un-maximise.
void tst_WindowKeeper::windowComesBackFromMaximisedWhereItStood_data()
{
    // What xdotool does, as a user would: the client area moved to, and sized to.
    QTest::addColumn<QPoint>("moveTo");
    QTest::addColumn<QSize>("sizeTo");
    QTest::newRow("placed") << QPoint() << QSize();
    QTest::newRow("moved") << QPoint(300, 260) << QSize();
    QTest::newRow("moved and sized") << QPoint(240, 200) << QSize(320, 220);
}

void tst_WindowKeeper::windowComesBackFromMaximisedWhereItStood()
{
    if (!XServerQuery::available())
        QSKIP("needs an X server with a window manager");
    QFETCH(QPoint, moveTo);
    QFETCH(QSize, sizeTo);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Placed"));
    window.resize(400, 300);
    const QPoint place(100, 120);
    WindowKeeper::instance()->placeByFrame(&window, [&window, place] { moveFrame(&window, place); });
    window.show();
    QVERIFY(waitPlaced(&window));
    const auto serverFrame = [&window]() -> QRect {
        const auto client = XServerQuery::clientArea(&window);
        const auto frame = XServerQuery::frameExtents(&window);
        return client && frame ? client->marginsAdded(*frame) : QRect();
    };
    QTRY_COMPARE(serverFrame().topLeft(), place);
    QRect expected = serverFrame();

    const auto xdotool = [&window](const char *command, const QPoint &p) {
        return QProcess::execute(QStringLiteral("xdotool"),
                                 {QLatin1String(command), QString::number(window.winId()),
                                  QString::number(p.x()), QString::number(p.y())});
    };
    if (sizeTo.isValid()) {
        QCOMPARE(xdotool("windowsize", QPoint(sizeTo.width(), sizeTo.height())), 0);
        QTRY_COMPARE(XServerQuery::clientArea(&window)->size(), sizeTo);
    }
    if (!moveTo.isNull()) {
        QCOMPARE(xdotool("windowmove", moveTo), 0);
        QTRY_VERIFY(serverFrame().topLeft() != place);
        QTRY_COMPARE(window.pos(), serverFrame().topLeft());
        expected = serverFrame();
    }

    // Maximised as a user sees it: the window manager's state and size have
    // both reached the program before the user can un-maximise it.
    const QSize normalSize = window.size();
    window.setWindowState(Qt::WindowMaximized);
    QTRY_VERIFY(!XServerQuery::normalState(&window));
    QTRY_VERIFY(window.size() != normalSize);
    window.setWindowState(Qt::WindowNoState);
    QTRY_VERIFY(XServerQuery::normalState(&window));
    QTRY_COMPARE(serverFrame(), expected);
}

// Where no window server can be asked (offscreen, other platforms), Qt's
// geometry tells whether the user moved or sized a window placed by rule:
// such a window is not placed by rule again out of a maximised state.
void tst_WindowKeeper::userPlaceToldByQtWithoutWindowServer_data()
{
    QTest::addColumn<QPoint>("moveBy");
    QTest::addColumn<QSize>("sizeTo");
    QTest::addColumn<int>("placedAgain");
    QTest::newRow("placed") << QPoint() << QSize() << 1;
    QTest::newRow("moved") << QPoint(40, 30) << QSize() << 0;
    QTest::newRow("sized") << QPoint() << QSize(360, 280) << 0;
}

void tst_WindowKeeper::userPlaceToldByQtWithoutWindowServer()
{
    if (XServerQuery::available())
        QSKIP("the X server's word counts there");
    QFETCH(QPoint, moveBy);
    QFETCH(QSize, sizeTo);
    QFETCH(int, placedAgain);
    WindowKeeper *keeper = WindowKeeper::instance();
    QWidget window;
    window.resize(400, 300);
    keeper->placeByFrame(&window, [&window] { window.move(100, 120); });
    window.show();
    QVERIFY(waitPlaced(&window));
    if (!moveBy.isNull())
        window.move(window.pos() + moveBy);
    if (sizeTo.isValid())
        window.resize(sizeTo);
    const QRect normal = window.geometry();

    QSignalSpy placed(keeper, &WindowKeeper::placed);
    window.setWindowState(Qt::WindowMaximized);
    QTRY_VERIFY(window.geometry() != normal);
    window.setWindowState(Qt::WindowNoState);
    QTRY_COMPARE(window.size(), normal.size());
    QCoreApplication::processEvents();
    QCOMPARE(placed.count(), placedAgain);
}

// openbox gives an un-maximised window its borders back just after its
// state: the frame changes while the window is being placed by it, and the
// window is then placed again by the new frame. Here the frame is changed
// the way the window manager does, by the window's frame property, from
// within the placing that settles the window.
void tst_WindowKeeper::frameChangedWhilePlacingPlacesWindowAgain()
{
    if (!XServerQuery::available())
        QSKIP("needs an X server with a window manager");
    QWidget window;
    window.setWindowTitle(QStringLiteral("Reframed"));
    window.resize(400, 300);
    const QPoint place(100, 120);
    const QMargins changed(7, 31, 7, 9);
    bool changeFrame = true;
    WindowKeeper::instance()->placeByFrame(&window, [&] {
        moveFrame(&window, place);
        if (changeFrame && XServerQuery::mapped(&window) && XServerQuery::frameExtents(&window)) {
            changeFrame = false;
            QProcess::execute(QStringLiteral("xprop"),
                              {QStringLiteral("-id"), QString::number(window.winId()),
                               QStringLiteral("-f"), QStringLiteral("_NET_FRAME_EXTENTS"),
                               QStringLiteral("32c"), QStringLiteral("-set"),
                               QStringLiteral("_NET_FRAME_EXTENTS"),
                               QStringLiteral("%1,%2,%3,%4")
                                   .arg(changed.left())
                                   .arg(changed.right())
                                   .arg(changed.top())
                                   .arg(changed.bottom())});
        }
    });
    window.show();
    QTRY_VERIFY(!changeFrame);
    QCOMPARE(XServerQuery::frameExtents(&window), std::optional<QMargins>(changed));
    QTRY_COMPARE(XServerQuery::clientArea(&window)->topLeft(),
                 place + QPoint(changed.left(), changed.top()));
    QVERIFY(WindowKeeper::instance()->isPlaced(&window));
}

// On several monitors the program's windows belong to the screen that holds
// the main window, not to the primary one.
void tst_WindowKeeper::programScreenHoldsMainWindow()
{
    QWidget main;
    Application()->setMainForm(&main);
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        main.setGeometry(QRect(screen->geometry().topLeft() + QPoint(40, 40), QSize(300, 200)));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(WindowKeeper::instance()->programScreen(), screen);
        main.hide();
    }
    Application()->setMainForm(nullptr);
}

QTEST_MAIN(tst_WindowKeeper)
#include "tst_windowkeeper.moc"
