/*
 * Drives TSetupSupporter's calibration passes. BeginCalibration starts the pass; each timer tick
 * asks OnGetCalibString for every channel, writes "Channel n\t" followed by the handler's text
 * into every registered display's list, and a pass where every channel stays bad shows a "Total
 * A/D failure" box. Boxes go to the application's message box hook, which records each one along
 * with the supporter's calibrating and timer state when it opens and answers from a queue. init
 * resets the timer seam, so a running seam timer belongs to the supporter. Displays hold pointers
 * to the fields of a fixture, so a test can swap or null a field between ticks.
 */
#include <QtTest>

#include <QApplication>
#include <QComboBox>

#include "Exceptions.h"
#include "TApplication.h"
#include "TButton.h"
#include "TSetupSupporter.h"
#include "Messages.h"
#include "SystemTimerSeam.h"

namespace {

// The supporter under test is the only timer window alive (init checks that
// none is left over), so a running seam timer is the supporter's.
bool supporterTimerActive()
{
    return SystemTimerSeam::running() > 0;
}

// Makes TimerTick and WndProc public so tests can run a tick directly or deliver a WM_TIMER
// message by hand.
class Supporter : public TSetupSupporter
{
public:
    using TSetupSupporter::TimerTick;
    using TSetupSupporter::WndProc;
};

// One calibration display: a list with a line per channel, a button that
// reads "Stop" while calibrating, and a control the pass hides. The display
// entry points at these fields.
struct DisplayFixture
{
    // Each line starts as "old i", so lines the pass leaves alone can be told apart; the button
    // starts as "Stop" with a click counter, and the hide control is shown so that hiding it can
    // be seen.
    explicit DisplayFixture(int lines)
    {
        for (int i = 0; i < lines; ++i)
            list->addItem(QStringLiteral("old %1").arg(i));
        button->setText(QStringLiteral("Stop"));
        button->setOnClick([this](QObject *) { ++stopClicks; });
        hide->show();
    }
    // Deletes whatever the fields point to at the end, including a replacement list a test has put
    // in, or a null.
    ~DisplayFixture()
    {
        delete list;
        delete button;
        delete hide;
    }
    // The entry stores the addresses of the three fields, not their current values.
    TCalibDisplay entry() { return TCalibDisplay{&list, &button, &hide}; }

    QComboBox *list = new QComboBox;
    TButton *button = new TButton;
    QWidget *hide = new QWidget;
    int stopClicks = 0;
};

// One shown box, with the calibration state and timer state taken when it opened.
struct Box
{
    QString text;
    QString caption;
    unsigned flags;
    bool calibratingWhenShown;
    bool timerWhenShown;
};

} // namespace

class tst_Calibration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void pass_data();
    void pass();

    void itsAllBadIsOneVariableForTheWholePass();
    void retryRunsASecondPassOnTheTimer();
    void displaysAreReadThroughTheirVariablesAtEachUse();
    void shortListEndsThePassAndKeepsCalibrating();
    void showChannelTextNeedsAnExistingLine();
    void resetButtonsCopiesAnEmptyStartHandler();
    void stopCalibrationRestoresTheButtons();
    void atMost256Displays();

private:
    void answerBoxes(Supporter &supporter, QList<int> answers);

    QList<Box> m_boxes;
};

void tst_Calibration::init()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    SystemTimerSeam::reset();
    QCOMPARE(SystemTimerSeam::running(), 0);
    m_boxes.clear();
}

void tst_Calibration::cleanup()
{
    // Removes the hook, which captures this and a reference to a supporter that has now been
    // destroyed.
    Application()->setMessageBoxHook({});
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// Records every box together with the calibration state at the moment it
// opens, and answers from the list (IDOK once it runs out).
void tst_Calibration::answerBoxes(Supporter &supporter, QList<int> answers)
{
    // The answers are copied into a mutable lambda and consumed front to back: {IDRETRY, IDCANCEL}
    // answers the first box with Retry and the second with Cancel.
    Application()->setMessageBoxHook(
        [this, &supporter, answers](const QString &text, const QString &caption,
                                    unsigned flags) mutable {
            m_boxes.append({text, caption, flags, supporter.isCalibrating(),
                            supporterTimerActive()});
            return answers.isEmpty() ? int(IDOK) : answers.takeFirst();
        });
}

void tst_Calibration::pass_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("goodChannel"); // -1: every channel bad
    QTest::addColumn<int>("displays");
    QTest::addColumn<bool>("changeButtons");
    QTest::addColumn<bool>("calibString"); // OnGetCalibString assigned
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("caption"); // of the box shown; empty: none
    QTest::addColumn<bool>("calibratingAfter");
    QTest::addColumn<bool>("buttonsRestored");

    // In "channel 1 of 3 good", only channel 1 clears the bad flag, so no box opens, calibration
    // keeps running and the buttons still read "Stop". With no displays, buttonsRestored is false
    // because there is no button to check.
    const QString failure = QStringLiteral("Total A/D failure");
    const QString missing = QStringLiteral("OnGetCalibString Not Assigned");
    QTest::newRow("no channels") << 0 << -1 << 2 << true << true << int(IDCANCEL)
                                 << failure << false << true;
    QTest::newRow("channel 1 of 3 good") << 3 << 1 << 2 << true << true << 0
                                         << QString() << true << false;
    QTest::newRow("all bad, cancel") << 3 << -1 << 2 << true << true << int(IDCANCEL)
                                     << failure << false << true;
    QTest::newRow("all bad, retry") << 3 << -1 << 2 << true << true << int(IDRETRY)
                                    << failure << true << false;
    QTest::newRow("no displays, good") << 3 << 0 << 0 << true << true << 0
                                       << QString() << true << false;
    QTest::newRow("no displays, bad") << 3 << -1 << 0 << true << true << int(IDCANCEL)
                                      << failure << false << false;
    QTest::newRow("ChangeButtons off") << 3 << -1 << 2 << false << true << int(IDCANCEL)
                                       << failure << false << false;
    QTest::newRow("no OnGetCalibString") << 3 << -1 << 2 << true << false << 0
                                         << missing << false << true;
}

void tst_Calibration::pass()
{
    QFETCH(int, channels);
    QFETCH(int, goodChannel);
    QFETCH(int, displays);
    QFETCH(bool, changeButtons);
    QFETCH(bool, calibString);
    QFETCH(int, answer);
    QFETCH(QString, caption);
    QFETCH(bool, calibratingAfter);
    QFETCH(bool, buttonsRestored);

    Supporter supporter;
    supporter.setChannels(quint8(channels));
    supporter.setChangeButtons(changeButtons);
    int startClicks = 0;
    supporter.setOnStartButtonClick([&](QObject *) { ++startClicks; });
    int begins = 0;
    supporter.setOnBeginCalib([&](QObject *sender) {
        QCOMPARE(sender, &supporter);
        ++begins;
    });
    QList<int> asked;
    if (calibString) {
        supporter.setOnGetCalibString([&](QObject *sender, quint8 channel, bool &bad) {
            if (sender != &supporter)
                return QStringLiteral("wrong sender");
            asked << channel;
            if (channel == goodChannel)
                bad = false;
            return QStringLiteral("reading %1").arg(channel * 10);
        });
    }
    std::vector<std::unique_ptr<DisplayFixture>> shown;
    for (int i = 0; i < displays; ++i) {
        // Each display gets one more line than there are channels, so the last line shows that the
        // pass writes only channels 0 to channels-1.
        shown.push_back(std::make_unique<DisplayFixture>(channels + 1));
        supporter.AddCalibDisplay(shown.back()->entry());
    }
    answerBoxes(supporter, {answer});

    supporter.BeginCalibration();
    // One tick is run by hand instead of waiting for the seam timer, so the test controls when the
    // pass happens.
    supporter.TimerTick();

    QCOMPARE(begins, 1);
    QCOMPARE(supporter.isCalibrating(), calibratingAfter);
    QCOMPARE(supporterTimerActive(), calibratingAfter);
    if (caption.isEmpty()) {
        QVERIFY(m_boxes.isEmpty());
    } else {
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].caption, caption);
        if (calibString) {
            QCOMPARE(m_boxes[0].text, QStringLiteral(
                "Total A/D failure. The card may not be installed, or it may be installed "
                "at a different base address."));
            QCOMPARE(m_boxes[0].flags, 0x50135u);
        } else {
            QCOMPARE(m_boxes[0].text, QStringLiteral(
                "Error: calibration begun, but OnGetCalibString isn't assigned."));
            QCOMPARE(m_boxes[0].flags, 0x50030u);
        }
        // A tick must never arrive while the modal box is open.
        QVERIFY(!m_boxes[0].calibratingWhenShown);
        QVERIFY(!m_boxes[0].timerWhenShown);
    }

    QList<int> expectedChannels;
    if (calibString) {
        // Without a handler no channel is asked; with one, every channel is asked once, in order
        // from 0.
        for (int c = 0; c < channels; ++c)
            expectedChannels << c;
    }
    QCOMPARE(asked, expectedChannels);

    for (const auto &d : shown) {
        QCOMPARE(d->hide->isHidden(), calibString);
        for (int c = 0; c < channels; ++c) {
            const QString line = calibString
                ? QStringLiteral("Channel %1\treading %2").arg(c).arg(c * 10)
                : QStringLiteral("old %1").arg(c);
            QCOMPARE(d->list->itemText(c), line);
        }
        QCOMPARE(d->list->itemText(channels), QStringLiteral("old %1").arg(channels));
        QCOMPARE(d->button->text(), buttonsRestored ? QStringLiteral("Start")
                                                    : QStringLiteral("Stop"));
        // A button that is still "Stop" runs the fixture's stop handler, and a restored one runs
        // the supporter's start handler; for example, two restored displays give two start clicks.
        d->button->click();
        QCOMPARE(d->stopClicks, buttonsRestored ? 0 : 1);
    }
    QCOMPARE(startClicks, buttonsRestored ? displays : 0);
}

// A later handler may set the flag again after an earlier one cleared it.
void tst_Calibration::itsAllBadIsOneVariableForTheWholePass()
{
    Supporter supporter;
    supporter.setChannels(3);
    QList<bool> seen;
    supporter.setOnGetCalibString([&](QObject *, quint8 channel, bool &bad) {
        seen << bad;
        if (channel == 0)
            bad = false;
        if (channel == 2)
            bad = true;
        return QString();
    });
    answerBoxes(supporter, {IDCANCEL});
    supporter.BeginCalibration();
    supporter.TimerTick();
    QCOMPARE(seen, (QList<bool>{true, false, false}));
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY(!supporter.isCalibrating());
}

// Retry must restart the timer, so the next pass comes by itself and calls
// OnBeginCalib and hides the hide controls again.
void tst_Calibration::retryRunsASecondPassOnTheTimer()
{
    Supporter supporter;
    supporter.setChannels(2);
    DisplayFixture display(2);
    supporter.AddCalibDisplay(display.entry());
    int begins = 0;
    supporter.setOnBeginCalib([&](QObject *) { ++begins; });
    supporter.setOnGetCalibString([](QObject *, quint8, bool &) { return QStringLiteral("x"); });
    // The "x" handler never clears the flag, so both passes fail; the first box gets Retry and the
    // second gets Cancel.
    answerBoxes(supporter, {IDRETRY, IDCANCEL});

    supporter.BeginCalibration();
    // No tick is run by hand here: the waits last until the seam timer delivers each pass.
    QTRY_COMPARE(begins, 1);
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY(supporter.isCalibrating());
    QCOMPARE(display.button->text(), QStringLiteral("Stop"));
    // Shows the control again, so hiding it once more proves that the second pass went through the
    // start steps.
    display.hide->show();

    QTRY_COMPARE(begins, 2);
    QVERIFY(display.hide->isHidden());
    QCOMPARE(m_boxes.size(), 2);
    QVERIFY(!supporter.isCalibrating());
    QVERIFY(!supporterTimerActive());
    QCOMPARE(display.button->text(), QStringLiteral("Start"));
}

void tst_Calibration::displaysAreReadThroughTheirVariablesAtEachUse()
{
    Supporter supporter;
    supporter.setChannels(1);
    DisplayFixture display(1);
    supporter.AddCalibDisplay(display.entry());
    supporter.setOnGetCalibString([](QObject *, quint8, bool &bad) {
        bad = false;
        return QStringLiteral("ok");
    });
    supporter.BeginCalibration();
    supporter.TimerTick();
    QCOMPARE(display.list->itemText(0), QStringLiteral("Channel 0\tok"));

    // Swaps in a new list between ticks; the next tick writes to the new one, so the supporter
    // reads the field through its address each time.
    QComboBox *replaced = display.list;
    display.list = new QComboBox;
    display.list->addItem(QStringLiteral("new"));
    supporter.TimerTick();
    QCOMPARE(display.list->itemText(0), QStringLiteral("Channel 0\tok"));
    delete replaced;

    // A variable emptied by the application is skipped, not dereferenced.
    delete display.list;
    display.list = nullptr;
    supporter.TimerTick();
    QVERIFY(supporter.isCalibrating());
    // Ends calibration so no timer is left running after the supporter is gone.
    supporter.SetCalibrating(false);
}

// A list shorter than Channels is a list-index error: it ends the pass in
// the error report, and a running calibration keeps its timer.
void tst_Calibration::shortListEndsThePassAndKeepsCalibrating()
{
    Supporter supporter;
    supporter.setChannels(3);
    DisplayFixture display(2);
    supporter.AddCalibDisplay(display.entry());
    supporter.setOnGetCalibString([](QObject *, quint8, bool &) { return QStringLiteral("v"); });
    QSignalSpy reported(Application(), &TApplication::exceptionReported);
    answerBoxes(supporter, {});
    supporter.BeginCalibration();
    // Delivered through WndProc with the supporter's timer id, so the exception goes to
    // exceptionReported instead of escaping the test.
    TMessage tick{WM_TIMER, TSetupSupporter::TimerId, 0, 0};
    supporter.WndProc(tick);
    QCOMPARE(reported.count(), 1);
    QCOMPARE(reported.at(0).at(0).toString(), QStringLiteral("List index out of bounds (2)."));
    QVERIFY(supporter.isCalibrating());
    QVERIFY(supporterTimerActive());
    QCOMPARE(display.list->itemText(1), QStringLiteral("Channel 1\tv"));
    supporter.SetCalibrating(false);
}

void tst_Calibration::showChannelTextNeedsAnExistingLine()
{
    Supporter supporter;
    DisplayFixture a(3), b(5);
    supporter.AddCalibDisplay(a.entry());
    supporter.AddCalibDisplay(b.entry());
    supporter.ShowChannelText(2, QStringLiteral("fine"));
    QCOMPARE(a.list->itemText(2), QStringLiteral("Channel 2\tfine"));
    QCOMPARE(b.list->itemText(2), QStringLiteral("Channel 2\tfine"));
    QVERIFY_THROWS_EXCEPTION(EListError, supporter.ShowChannelText(4, QStringLiteral("x")));
    QCOMPARE(a.list->count(), 3); // never adds a line
}

void tst_Calibration::resetButtonsCopiesAnEmptyStartHandler()
{
    Supporter supporter;
    DisplayFixture display(1);
    supporter.AddCalibDisplay(display.entry());
    // No start handler was ever set, so ResetButtons copies an empty handler onto the button, sets
    // its text back to "Start" and ends calibration.
    supporter.BeginCalibration();
    supporter.ResetButtons();
    QVERIFY(!display.button->onClick());
    QCOMPARE(display.button->text(), QStringLiteral("Start"));
    QVERIFY(!supporter.isCalibrating());
}

void tst_Calibration::stopCalibrationRestoresTheButtons()
{
    Supporter supporter;
    DisplayFixture display(1);
    supporter.AddCalibDisplay(display.entry());
    // With ChangeButtons off, StopCalibration ends the pass and the timer but leaves the button's
    // text as "Stop".
    supporter.setChangeButtons(false);
    supporter.BeginCalibration();
    supporter.StopCalibration();
    QVERIFY(!supporter.isCalibrating());
    QVERIFY(!supporterTimerActive());
    QCOMPARE(display.button->text(), QStringLiteral("Stop"));
}

void tst_Calibration::atMost256Displays()
{
    Supporter supporter;
    // Empty entries are accepted up to the limit; one more throws Exception, and the count stays
    // at 256.
    for (int i = 0; i < TSetupSupporter::MaxCalibDisplays; ++i)
        supporter.AddCalibDisplay({});
    QVERIFY_THROWS_EXCEPTION(Exception, supporter.AddCalibDisplay({}));
    QCOMPARE(supporter.CalibDisplayCount(), 256);
}

QTEST_MAIN(tst_Calibration)
#include "tst_calibration.moc"
