#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "EventLoopWait.h"
#include "Exceptions.h"
#include "ModalWait.h"
#include "TApplication.h"
#include "WindowKeeper.h"

namespace {

// Records the order in which the main window is painted and idle time comes.
class PaintLog : public QObject
{
public:
    QStringList *log;
    bool swallow = false;
    explicit PaintLog(QStringList *log) : log(log) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            *log << QStringLiteral("paint");
            return swallow;
        }
        return false;
    }
};

// A control that moves itself at its first paint and asks to be painted
// again where it now stands, as the picture panel does when it centres.
class MovesAtFirstPaint : public QWidget
{
public:
    QStringList *log;
    MovesAtFirstPaint(QWidget *parent, QStringList *log) : QWidget(parent), log(log) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        *log << QStringLiteral("child paint");
        if (!moved) {
            moved = true;
            move(pos() + QPoint(20, 10));
            update();
        }
    }

private:
    bool moved = false;
};

} // namespace

class tst_TApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void idleEventRunsWhenTheLoopRunsOutOfWork();
    void handlerThatClearsItselfRunsOnce();
    void idleTimeWaitsForTheMainWindowsFirstPaint();
    void idleTimeWaitsForTheRepaintAFirstPaintAskedFor();
    void unpaintedMainWindowHoldsIdleTimeBackForASecondAtMost();
    void exceptionInTheIdleHandlerIsReported();
    void messageBoxStaysInFrontOfProgramWindows();
};

void tst_TApplication::cleanup()
{
    Application()->setOnIdle({});
    Application()->setMainForm(nullptr);
    Application()->setMessageBoxHook({});
}

void tst_TApplication::idleEventRunsWhenTheLoopRunsOutOfWork()
{
    int calls = 0;
    Application()->setOnIdle([&](QObject *sender, bool &done) {
        QCOMPARE(sender, Application());
        QVERIFY(done);
        ++calls;
    });
    QVERIFY(runLoopUntil([&] { return calls > 0; }));
}

void tst_TApplication::handlerThatClearsItselfRunsOnce()
{
    int calls = 0;
    Application()->setOnIdle([&](QObject *, bool &) {
        Application()->setOnIdle({});
        ++calls;
    });
    QVERIFY(runLoopUntil([&] { return calls > 0; }));
    runLoopUntil([] { return false; }, 200);
    QCOMPARE(calls, 1);
}

// Idle work used to run before the main window's first paint had arrived,
// so the window appeared only after the support windows had been built.
void tst_TApplication::idleTimeWaitsForTheMainWindowsFirstPaint()
{
    QStringList log;
    QWidget form;
    form.resize(200, 100);
    Application()->setMainForm(&form);
    PaintLog painter(&log);
    form.installEventFilter(&painter);
    Application()->setOnIdle([&](QObject *, bool &) {
        Application()->setOnIdle({});
        log << QStringLiteral("idle");
    });
    form.show();
    QVERIFY(runLoopUntil([&] { return log.contains(QStringLiteral("idle")); }));
    QVERIFY(log.indexOf(QStringLiteral("paint")) >= 0);
    QVERIFY(log.indexOf(QStringLiteral("paint")) < log.indexOf(QStringLiteral("idle")));
}

// The first paint of the window may not be its complete picture: a control
// that moved itself then is painted again where it stands. Idle work used to
// slip in between the two paints.
void tst_TApplication::idleTimeWaitsForTheRepaintAFirstPaintAskedFor()
{
    QStringList log;
    QWidget form;
    form.resize(200, 100);
    auto *child = new MovesAtFirstPaint(&form, &log);
    child->setGeometry(10, 10, 40, 20);
    Application()->setMainForm(&form);
    Application()->setOnIdle([&](QObject *, bool &) {
        Application()->setOnIdle({});
        log << QStringLiteral("idle");
    });
    form.show();
    QVERIFY(runLoopUntil([&] { return log.contains(QStringLiteral("idle")); }));
    // A window manager's expose may add another paint before the idle time.
    QCOMPARE(log.mid(0, 2), QStringList({QStringLiteral("child paint"),
                                         QStringLiteral("child paint")}));
    QVERIFY2(log.indexOf(QStringLiteral("idle")) >= 2, qPrintable(log.join(u',')));
}

void tst_TApplication::unpaintedMainWindowHoldsIdleTimeBackForASecondAtMost()
{
    QStringList log;
    // The deadline is the application's only timer: its timer event is the
    // moment the wait for a paint gives up.
    struct DeadlineLog : QObject
    {
        QStringList *log = nullptr;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Timer)
                *log << QStringLiteral("deadline");
            return false;
        }
    } deadline;
    deadline.log = &log;
    Application()->installEventFilter(&deadline);

    // A main window set earlier started its own deadline, which must not
    // cut the next main window's wait short.
    QWidget earlier;
    earlier.resize(200, 100);
    Application()->setMainForm(&earlier);
    PaintLog earlierPainter(&log);
    earlierPainter.swallow = true;
    earlier.installEventFilter(&earlierPainter);
    Application()->setOnIdle([](QObject *, bool &) {});
    earlier.show();
    QVERIFY(QTest::qWaitForWindowExposed(&earlier));
    earlier.hide();

    QWidget form;
    form.resize(200, 100);
    Application()->setMainForm(&form);
    // Installed last, so it sees paints first and keeps them from the
    // application: the window counts as never painted.
    PaintLog painter(&log);
    painter.swallow = true;
    form.installEventFilter(&painter);
    log.clear();
    Application()->setOnIdle([&](QObject *, bool &) {
        Application()->setOnIdle({});
        log << QStringLiteral("idle");
    });
    form.show();
    QVERIFY(runLoopUntil([&] { return log.contains(QStringLiteral("idle")); }, 5000));
    Application()->removeEventFilter(&deadline);
    // Held back until the deadline, which came once, for this window.
    QCOMPARE(log.count(QStringLiteral("deadline")), 1);
    QVERIFY2(log.indexOf(QStringLiteral("deadline")) < log.indexOf(QStringLiteral("idle")),
             qPrintable(log.join(u',')));
    Application()->setMainForm(nullptr);
}

void tst_TApplication::exceptionInTheIdleHandlerIsReported()
{
    QStringList boxes;
    Application()->setMessageBoxHook([&](const QString &text, const QString &, unsigned) {
        boxes << text;
        return int(IDOK);
    });
    Application()->setOnIdle([](QObject *, bool &) {
        Application()->setOnIdle({});
        throw EOutOfResources(QStringLiteral("Not enough timers available"));
    });
    QVERIFY(runLoopUntil([&] { return !boxes.isEmpty(); }));
    QCOMPARE(boxes, QStringList{QStringLiteral("Not enough timers available.")});
}

// An error box that a window of the program opened over left the program
// looking frozen: the modal box was hidden and Start did nothing. The box
// must take the focus back when another window opens, without staying on
// top of other programs.
void tst_TApplication::messageBoxStaysInFrontOfProgramWindows()
{
    QWidget main;
    main.setWindowTitle(QStringLiteral("Main"));
    main.resize(400, 300);
    Application()->setMainForm(&main);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QWidget onTop(&main, Qt::Window);
    WindowKeeper::instance()->manage(&onTop, WindowKeeper::Role::Support);
    onTop.setWindowTitle(QStringLiteral("On top"));
    onTop.resize(300, 200);

    bool boxStaysOnTop = false;
    bool boxActiveAfterOnTopOpened = false;
    ModalAnswer<QMessageBox> answer([&](QMessageBox *box) {
        boxStaysOnTop = box->windowFlags() & Qt::WindowStaysOnTopHint;
        const bool boxTookFocus =
            QTest::qWaitFor([&] { return QApplication::activeWindow() == box; });
        onTop.show();
        boxActiveAfterOnTopOpened = boxTookFocus && QTest::qWaitForWindowExposed(&onTop)
            && QTest::qWaitFor([&] { return QApplication::activeWindow() == box; });
        box->button(QMessageBox::Ok)->click();
    });
    const int result = Application()->messageBox(QStringLiteral("The photograph is damaged."),
                                                 QStringLiteral("Setup"),
                                                 MB_OK | MB_ICONEXCLAMATION);
    QVERIFY2(answer.failure().isEmpty(), qPrintable(answer.failure()));
    QCOMPARE(result, int(IDOK));
    QVERIFY(!boxStaysOnTop);
    QVERIFY(boxActiveAfterOnTopOpened);
}

QTEST_MAIN(tst_TApplication)
#include "tst_tapplication.moc"
