#include <QtTest>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMetaProperty>

#include "EventLoopWait.h"
#include "Exceptions.h"
#include "FormLoader.h"
#include "TApplication.h"
#include "TBoardImage.h"
#include "TButton.h"
#include "TRichEdit.h"
#include "THelpForm.h"
#include "ScreenSizeSeam.h"
#include "TSetupSupporter.h"
#include "SystemTimerSeam.h"

namespace {

// The supporter under test is the only timer window alive (init checks that
// none is left over), so a running seam timer is the supporter's.
bool supporterTimerActive()
{
    return SystemTimerSeam::running() > 0;
}

// Exposes the window procedure and the tick, which the timer reaches.
class Supporter : public TSetupSupporter
{
public:
    using TSetupSupporter::TSetupSupporter;
    using TSetupSupporter::TimerTick;
    using TSetupSupporter::WndProc;
};

// Counts WM_STARTTOUR messages sent to the object it watches, and keeps
// them from the real panel.
class TourCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == TMessageEvent::eventType()
            && static_cast<TMessageEvent *>(event)->message.Msg == WM_STARTTOUR) {
            ++count;
            return true;
        }
        return false;
    }
};


} // namespace

class tst_TSetupSupporter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void propertiesHaveTheirValuesAfterConstruction_data();
    void propertiesHaveTheirValuesAfterConstruction();
    void definitionSetsChangeButtons_data();
    void definitionSetsChangeButtons();

    void timerRunsExactlyWhileAFlagIsSet();
    void instructionsAreShownByOneTickAndTheTimerStops();
    void assigningOnBeginCalibStartsNoTimer();
    void setCalibratingWithTheHeldValueTouchesNothing();
    void exhaustedTimersReportNotEnoughTimers();
    void exceptionInATickGoesToTheErrorReport();
    void ticksUnderAnOpenErrorReportAreDropped();
    void otherMessagesGoToTheDefaultProcedure();

    void idleSetupRunsOnce();
    void failedSetupIsNotRetriedAtTheNextIdleMoment();

    void closeButtonClickHidesTheSendersWindow();
    void closeButtonClickRejectsANonControl();

    void startButtonHidesAndStartsTheTourOfTheFirstPanel();
    void startButtonWithoutPanelOnlyHides();
    void enterAndEscOnTheOpenedInstructionsStartOneTour_data();
    void enterAndEscOnTheOpenedInstructionsStartOneTour();

private:
    QMainWindow *createMainWindow();

    QPointer<QMainWindow> m_main;
    QList<QPair<QString, unsigned>> m_boxes;
};

void tst_TSetupSupporter::init()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    SystemTimerSeam::reset();
    QCOMPARE(SystemTimerSeam::running(), 0);
    ScreenSizeSeam::setSize({});
    m_boxes.clear();
    Application()->setMessageBoxHook([this](const QString &text, const QString &, unsigned flags) {
        m_boxes.append({text, flags});
        return int(IDOK);
    });
}

void tst_TSetupSupporter::cleanup()
{
        Application()->setOnIdle({});
    Application()->setMainForm(nullptr);
    delete m_main;
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

QMainWindow *tst_TSetupSupporter::createMainWindow()
{
    m_main = new QMainWindow;
    m_main->setCentralWidget(new QWidget);
    m_main->resize(800, 600);
    Application()->setMainForm(m_main);
    return m_main;
}

void tst_TSetupSupporter::propertiesHaveTheirValuesAfterConstruction_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("CompanyName") << "CompanyName" << QVariant(QString());
    QTest::newRow("CardNameA") << "CardNameA" << QVariant(QString());
    QTest::newRow("CardNameB") << "CardNameB" << QVariant(QString());
    QTest::newRow("UseCardNameB") << "UseCardNameB" << QVariant(false);
    QTest::newRow("CallHow") << "CallHow" << QVariant(QString());
    QTest::newRow("MultiPort") << "MultiPort" << QVariant(false);
    QTest::newRow("Channels") << "Channels" << QVariant::fromValue<quint8>(8);
    QTest::newRow("ChangeButtons") << "ChangeButtons" << QVariant(true);
    QTest::newRow("bSeries") << "bSeries" << QVariant(true);
    QTest::newRow("Tag") << "Tag" << QVariant(0);
}

void tst_TSetupSupporter::propertiesHaveTheirValuesAfterConstruction()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    TSetupSupporter supporter;
    const int index = supporter.metaObject()->indexOfProperty(name.toLatin1());
    QVERIFY(index >= 0);
    QCOMPARE(supporter.metaObject()->property(index).read(&supporter), value);
    QVERIFY(!supporter.isCalibrating());
    QVERIFY(!supporter.isHelpPending());
    QVERIFY(!supporterTimerActive());
    QVERIFY(!supporter.HeaderLabel() && !supporter.HelpForm() && !supporter.TechForm()
            && !supporter.PCIForm());
}

// The loader writes what a definition holds: false turns ChangeButtons off,
// and a definition that leaves it out keeps the constructor's true.
void tst_TSetupSupporter::definitionSetsChangeButtons_data()
{
    QTest::addColumn<QVariant>("stored"); // invalid: not in the definition
    QTest::addColumn<bool>("expected");
    QTest::newRow("left out") << QVariant() << true;
    QTest::newRow("true") << QVariant(true) << true;
    QTest::newRow("false") << QVariant(false) << false;
}

void tst_TSetupSupporter::definitionSetsChangeButtons()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, expected);
    QMainWindow *main = createMainWindow();
    ComponentDefinition def{QStringLiteral("SetSup"), QStringLiteral("TSetupSupporter"),
                            QString(), QRect(), {}, {}};
    if (stored.isValid())
        def.properties.append({QStringLiteral("ChangeButtons"), stored});
    FormLoader loader(main, {});
    QCOMPARE(loader.load({def}), QStringList());
    auto *supporter = main->findChild<TSetupSupporter *>(QStringLiteral("SetSup"));
    QVERIFY(supporter);
    QCOMPARE(supporter->ChangeButtons(), expected);

    // What the setting does: a finished calibration gives its button back
    // the caption "Start" only while it is on.
    TButton *button = new TButton(main->centralWidget());
    button->setText(QStringLiteral("Stop"));
    TCalibDisplay display;
    display.ActionButton = &button;
    supporter->AddCalibDisplay(display);
    supporter->StopCalibration();
    QCOMPARE(button->text(), expected ? QStringLiteral("Start") : QStringLiteral("Stop"));
}

void tst_TSetupSupporter::timerRunsExactlyWhileAFlagIsSet()
{
    Supporter supporter;
    supporter.setOnGetCalibString([](QObject *, quint8, bool &bad) {
        bad = false;
        return QString();
    });
    supporter.SetCalibrating(true);
    QVERIFY(supporterTimerActive());
    QTRY_VERIFY(SystemTimerSeam::ticks() >= 2); // a good calibration keeps ticking
    supporter.SetCalibrating(false);
    QVERIFY(!supporterTimerActive());
}

// The instructions window must open once, then the timer must stop: a
// forgotten UpdateTimer would keep ticking into calibration passes.
void tst_TSetupSupporter::instructionsAreShownByOneTickAndTheTimerStops()
{
    createMainWindow();
    auto *supporter = new Supporter(m_main);
    ScreenSizeSeam::setSize(QSize(640, 480));
    int passes = 0;
    supporter->setOnBeginCalib([&](QObject *) { ++passes; });
    supporter->SetupWindows();
    QVERIFY(supporter->isHelpPending());
    QVERIFY(supporterTimerActive());
    QVERIFY(!supporter->HelpForm()->isVisible());

    QTRY_VERIFY(supporter->HelpForm()->isVisible());
    QVERIFY(!supporter->isHelpPending());
    QVERIFY(!supporterTimerActive());
    QCOMPARE(SystemTimerSeam::ticks(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(SystemTimerSeam::ticks(), 1);
    QCOMPARE(passes, 0);
    QVERIFY(m_boxes.isEmpty());
}

void tst_TSetupSupporter::assigningOnBeginCalibStartsNoTimer()
{
    TSetupSupporter supporter;
    supporter.setOnBeginCalib([](QObject *) {});
    QVERIFY(!supporterTimerActive());
    QCOMPARE(SystemTimerSeam::starts(), 0);

    // While calibrating, assigning it restarts the running timer.
    supporter.SetCalibrating(true);
    supporter.setOnBeginCalib({});
    QVERIFY(supporterTimerActive());
    QCOMPARE(SystemTimerSeam::starts(), 2);
}

void tst_TSetupSupporter::setCalibratingWithTheHeldValueTouchesNothing()
{
    TSetupSupporter supporter;
    supporter.SetCalibrating(false);
    QCOMPARE(SystemTimerSeam::stops(), 0);
    QCOMPARE(SystemTimerSeam::starts(), 0);

    supporter.SetCalibrating(true);
    const int stops = SystemTimerSeam::stops();
    supporter.SetCalibrating(true);
    QCOMPARE(SystemTimerSeam::stops(), stops);
    QCOMPARE(SystemTimerSeam::starts(), 1);
    QVERIFY(supporterTimerActive());
}

void tst_TSetupSupporter::exhaustedTimersReportNotEnoughTimers()
{
    TSetupSupporter supporter;
    SystemTimerSeam::setExhausted(true);
    try {
        supporter.SetCalibrating(true);
        QFAIL("no exception");
    } catch (const EOutOfResources &e) {
        QCOMPARE(e.message(), QStringLiteral("Not enough timers available"));
    }
    QVERIFY(supporter.isCalibrating()); // the flag keeps its value
    QVERIFY(!supporterTimerActive());
}

// Nothing may escape a tick into Qt's event loop; the flags stay as they
// were when the exception left.
void tst_TSetupSupporter::exceptionInATickGoesToTheErrorReport()
{
    Supporter supporter;
    QSignalSpy reported(Application(), &TApplication::exceptionReported);
    supporter.setOnBeginCalib([](QObject *) { throw EOutOfResources("Out of paper"); });
    supporter.SetCalibrating(true);
    TMessage message{WM_TIMER, TSetupSupporter::TimerId, 0, 0};
    supporter.WndProc(message);
    QCOMPARE(reported.count(), 1);
    QCOMPARE(reported.at(0).at(0).toString(), QStringLiteral("Out of paper."));
    QVERIFY(supporter.isCalibrating());

    // A Retry that cannot get its timer back is reported the same way.
    supporter.setOnBeginCalib({});
    supporter.setOnGetCalibString([](QObject *, quint8, bool &) { return QString(); });
    supporter.setChannels(0);
    Application()->setMessageBoxHook([](const QString &, const QString &, unsigned flags) {
        if (flags & MB_RETRYCANCEL)
            SystemTimerSeam::setExhausted(true);
        return flags & MB_RETRYCANCEL ? int(IDRETRY) : int(IDOK);
    });
    supporter.WndProc(message);
    QCOMPARE(reported.count(), 2);
    QCOMPARE(reported.at(1).at(0).toString(), QStringLiteral("Not enough timers available."));
}

// The error report of a failed pass is modal and the calibration keeps its
// timer: a tick under the open box used to run another failing pass and
// open another report inside it, piling up boxes without end.
void tst_TSetupSupporter::ticksUnderAnOpenErrorReportAreDropped()
{
    Supporter supporter;
    QSignalSpy reported(Application(), &TApplication::exceptionReported);
    int passes = 0;
    supporter.setOnBeginCalib([&](QObject *) {
        ++passes;
        throw EOutOfResources("Out of paper");
    });
    supporter.SetCalibrating(true);
    TMessage tick{WM_TIMER, TSetupSupporter::TimerId, 0, 0};
    int ticksUnderBox = 0;
    Application()->setMessageBoxHook([&](const QString &, const QString &, unsigned) {
        // What the box's own event loop would deliver while it is open.
        while (ticksUnderBox < 3) {
            ++ticksUnderBox;
            TMessage nested = tick;
            supporter.WndProc(nested);
        }
        return int(IDOK);
    });
    supporter.WndProc(tick);
    QCOMPARE(ticksUnderBox, 3);
    QCOMPARE(passes, 1);
    QCOMPARE(reported.count(), 1);
    QVERIFY(supporter.isCalibrating());
    QVERIFY(supporterTimerActive());

    // Once the report is closed the calibration ticks on.
    supporter.WndProc(tick);
    QCOMPARE(passes, 2);
    QCOMPARE(reported.count(), 2);
    supporter.SetCalibrating(false);
}

void tst_TSetupSupporter::otherMessagesGoToTheDefaultProcedure()
{
    Supporter supporter;
    int passes = 0;
    supporter.setOnBeginCalib([&](QObject *) { ++passes; });
    TMessage message{WM_USER + 5, 1, 2, 77};
    supporter.WndProc(message);
    QCOMPARE(message.Result, qintptr(0));
    QCOMPARE(passes, 0);
}

void tst_TSetupSupporter::idleSetupRunsOnce()
{
    createMainWindow();
    auto *supporter = new TSetupSupporter(m_main);
    ScreenSizeSeam::setSize(QSize(640, 480));
    Application()->setOnIdle([supporter](QObject *sender, bool &done) {
        supporter->IdleSetup(sender, done);
    });
    m_main->show();
    QVERIFY(runLoopUntil([&] { return supporter->HeaderLabel() != nullptr; }));
    QVERIFY(!Application()->onIdle());
    QTRY_VERIFY(supporter->HelpForm()->isVisible());
    // Later idle moments must not build a second set of windows.
    QSignalSpy quietMoments(QAbstractEventDispatcher::instance(),
                            &QAbstractEventDispatcher::aboutToBlock);
    QTest::mouseMove(m_main, QPoint(10, 10));
    QVERIFY(runLoopUntil([&] { return quietMoments.count() >= 3; }));
    QCOMPARE(m_main->findChildren<THelpForm *>().size(), 1);
    QCOMPARE(m_main->findChildren<QLabel *>(QStringLiteral("HeaderLabel")).size(), 1);
}

void tst_TSetupSupporter::failedSetupIsNotRetriedAtTheNextIdleMoment()
{
    createMainWindow();
    auto *supporter = new TSetupSupporter(m_main);
    ScreenSizeSeam::setSize(QSize(640, 480));
    QSignalSpy reported(Application(), &TApplication::exceptionReported);
    SystemTimerSeam::setExhausted(true);
    Application()->setOnIdle([supporter](QObject *sender, bool &done) {
        supporter->IdleSetup(sender, done);
    });
    m_main->show();
    QVERIFY(runLoopUntil([&] { return reported.count() > 0; }));
    QCOMPARE(reported.count(), 1);
    QCOMPARE(reported.at(0).at(0).toString(), QStringLiteral("Not enough timers available."));
    QVERIFY(!Application()->onIdle());
    // The windows were built, but nothing will show the instructions.
    QVERIFY(supporter->HelpForm());
    QVERIFY(!supporter->HelpForm()->isVisible());
    QCOMPARE(m_main->findChildren<THelpForm *>().size(), 1);
}

void tst_TSetupSupporter::closeButtonClickHidesTheSendersWindow()
{
    createMainWindow();
    auto *window = new QWidget(m_main, Qt::Window);
    auto *button = new TButton(window);
    window->show();
    TSetupSupporter supporter;
    supporter.CloseButtonClick(button);
    QVERIFY(window->isHidden());
    QVERIFY(m_main->findChildren<QWidget *>().contains(window)); // hidden, not destroyed
}

void tst_TSetupSupporter::closeButtonClickRejectsANonControl()
{
    TSetupSupporter supporter;
    QObject notAControl;
    QVERIFY_THROWS_EXCEPTION(EInvalidCast, supporter.CloseButtonClick(&notAControl));
    QVERIFY_THROWS_EXCEPTION(EInvalidCast, supporter.CloseButtonClick(nullptr));
}

// Only a direct child counts, and only the first in child order: a panel
// nested in another control, or a later one, must not start a tour.
void tst_TSetupSupporter::startButtonHidesAndStartsTheTourOfTheFirstPanel()
{
    QWidget *client = createMainWindow()->centralWidget();
    auto *holder = new QWidget(client);
    auto *nested = new TBoardImage(holder);
    auto *first = new TBoardImage(client);
    auto *second = new TBoardImage(client);
    TourCounter nestedCount, firstCount, secondCount;
    nested->installEventFilter(&nestedCount);
    first->installEventFilter(&firstCount);
    second->installEventFilter(&secondCount);

    auto *supporter = new TSetupSupporter(m_main);
    ScreenSizeSeam::setSize(QSize(640, 480));
    supporter->SetupWindows();
    THelpForm *help = supporter->HelpForm();
    help->show();
    QVERIFY(help->StartButton->isDefaultButton());
    QVERIFY(help->StartButton->isCancel());
    QTest::mouseClick(help->StartButton, Qt::LeftButton);
    QVERIFY(help->isHidden());
    QCOMPARE(firstCount.count, 1);
    QCOMPARE(secondCount.count, 0);
    QCOMPARE(nestedCount.count, 0);
}

void tst_TSetupSupporter::startButtonWithoutPanelOnlyHides()
{
    createMainWindow();
    auto *supporter = new TSetupSupporter(m_main);
    ScreenSizeSeam::setSize(QSize(640, 480));
    supporter->SetupWindows();
    THelpForm *help = supporter->HelpForm();
    help->show();
    help->StartButtonClick(help->StartButton);
    QVERIFY(help->isHidden());
    QVERIFY(m_boxes.isEmpty());
}

void tst_TSetupSupporter::enterAndEscOnTheOpenedInstructionsStartOneTour_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("inText"); // the user clicked into the text first
    QTest::newRow("Enter") << int(Qt::Key_Return) << false;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << false;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
    QTest::newRow("Enter in the text") << int(Qt::Key_Return) << true;
    QTest::newRow("Esc in the text") << int(Qt::Key_Escape) << true;
}

// The window opens with the focus on Start: its key must press it once,
// not once as the focused button and again as the window's default; from
// the text view Enter and Esc press Start as well.
void tst_TSetupSupporter::enterAndEscOnTheOpenedInstructionsStartOneTour()
{
    QFETCH(int, key);
    QFETCH(bool, inText);
    QWidget *client = createMainWindow()->centralWidget();
    auto *panel = new TBoardImage(client);
    TourCounter tours;
    panel->installEventFilter(&tours);
    auto *supporter = new TSetupSupporter(m_main);
    ScreenSizeSeam::setSize(QSize(640, 480));
    supporter->SetupWindows();
    THelpForm *help = supporter->HelpForm();
    help->show();
    QVERIFY(QTest::qWaitForWindowActive(help));
    QTRY_COMPARE(QApplication::focusWidget(), help->StartButton);
    if (inText) {
        help->HelpRich->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(help->HelpRich));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(help->isHidden());
    QCOMPARE(tours.count, 1);
}

QTEST_MAIN(tst_TSetupSupporter)
#include "tst_tsetupsupporter.moc"
