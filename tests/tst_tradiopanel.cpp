/*
 * Qt Test suite for TRadioPanel that checks a new panel's defaults, how FinalAnchors depends on
 * InPopup, OnEnter on focus entry, reporting of an OnEnter exception through the message-box hook,
 * the radio rule that clicks on jumpers apply, SelectJumper, and background painting. Every test
 * owns its widgets on the stack or parents them to one, so they are destroyed on return and
 * init/cleanup can demand that no top-level widget is left over. Data-driven tests pair a _data
 * function, which adds columns and rows, with a test that QFETCHes each row's values.
 */
#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include "Exceptions.h"
#include "TApplication.h"
#include "TRadioPanel.h"
#include "TThreeJumper.h"
#include "TTwoJumper.h"

namespace {

// A two-pin jumper under another class name: the radio rule leaves it alone.
class TMyJumper : public TTwoJumper
{
    Q_OBJECT

public:
    using TTwoJumper::TTwoJumper;
};

} // namespace

class tst_TRadioPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before and cleanup after every test function, and both fail if any
    // top-level widget exists.
    void init();
    void cleanup();

    void newPanelIsHiddenWithDeclaredDefaults();
    void finalAnchorsApplyAtOnceOnlyInPopup_data();
    void finalAnchorsApplyAtOnceOnlyInPopup();
    void onEnterRaisedWhenFocusComesFromOutside();
    void exceptionInOnEnterIsReported();
    void clickAppliesTheRadioRule_data();
    void clickAppliesTheRadioRule();
    void selectJumperIgnoresRadioEnabled();
    void jumperOutsideAPanelTogglesAlone();
    void backgroundIsPaintedInColor_data();
    void backgroundIsPaintedInColor();
};

void tst_TRadioPanel::init()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_TRadioPanel::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_TRadioPanel::newPanelIsHiddenWithDeclaredDefaults()
{
    // The window lives on the stack, so its destruction at return also deletes the panel, keeping
    // cleanup's check true.
    QWidget window;
    window.setObjectName(QStringLiteral("Form"));
    auto *panel = new TRadioPanel(&window);
    panel->setObjectName(QStringLiteral("ClockPanel"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Shown windows show their children unless these were hidden on purpose.
    QVERIFY(!panel->isVisible());
    QCOMPARE(panel->size(), QSize(194, 100));
    QCOMPARE(panel->windowTitle(), QString());
    QVERIFY(panel->Lines().isEmpty());
    QCOMPARE(panel->MemoHeight(), 58);
    QCOMPARE(panel->RadioEnabled(), false);
    // The anchors applied to the widget and the stored FinalAnchors are read separately, and both
    // start as left and top.
    QCOMPARE(anchors(panel), akLeft | akTop);
    QCOMPARE(panel->FinalAnchors(), akLeft | akTop);
    QCOMPARE(panel->InPopup, false);
    QCOMPARE(panel->Color(), clBtnFace);
    QVERIFY(!panel->OnActivate());
    QVERIFY(!panel->OnDeactivate());
    QVERIFY(!panel->OnEnter());
    QVERIFY(!panel->OnRadioChange());
    QCOMPARE(panel->metaObject()->className(), "TRadioPanel");
}

void tst_TRadioPanel::finalAnchorsApplyAtOnceOnlyInPopup_data()
{
    QTest::addColumn<bool>("inPopup");
    QTest::addColumn<TAnchors>("expected");
    // On the main window the stored value holds all four anchors while the applied ones stay left
    // and top.
    QTest::newRow("on the main window") << false << TAnchors(akLeft | akTop);
    QTest::newRow("in its popup") << true << TAnchors(akLeft | akTop | akRight | akBottom);
}

void tst_TRadioPanel::finalAnchorsApplyAtOnceOnlyInPopup()
{
    QFETCH(bool, inPopup);
    QFETCH(TAnchors, expected);

    QWidget window;
    auto *panel = new TRadioPanel(&window);
    // InPopup is set before setFinalAnchors, since the expected result depends on it at the moment
    // of the call.
    panel->InPopup = inPopup;
    panel->setFinalAnchors(akLeft | akTop | akRight | akBottom);
    QCOMPARE(panel->FinalAnchors(), akLeft | akTop | akRight | akBottom);
    QCOMPARE(anchors(panel), expected);
}

void tst_TRadioPanel::onEnterRaisedWhenFocusComesFromOutside()
{
    QWidget window;
    auto *outside = new QLineEdit(&window);
    auto *panel = new TRadioPanel(&window);
    panel->move(0, 40);
    auto *first = new QLineEdit(panel);
    auto *second = new QLineEdit(panel);
    second->move(0, 30);
    // The panel starts hidden, as the first test shows, so it is shown here or its line edits
    // could not take focus.
    panel->show();
    QList<QObject *> senders;
    panel->setOnEnter([&](QObject *sender) { senders << sender; });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    outside->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), outside);
    // Focus moves during setup may already have raised OnEnter, so only the moves below are
    // counted.
    senders.clear();

    first->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), first);
    QCOMPARE(senders, QList<QObject *>{panel});

    // Moving within the panel is not entering it.
    second->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), second);
    QCOMPARE(senders.size(), 1);

    // Leaving the panel raises nothing, and coming back in through the second edit counts as a
    // fresh entry, making two.
    outside->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), outside);
    QCOMPARE(senders.size(), 1);
    second->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), second);
    QCOMPARE(senders.size(), 2);
}

// Guards against an exception escaping into Qt's event loop.
void tst_TRadioPanel::exceptionInOnEnterIsReported()
{
    QWidget window;
    auto *outside = new QLineEdit(&window);
    auto *panel = new TRadioPanel(&window);
    panel->move(0, 40);
    auto *inside = new QLineEdit(panel);
    panel->show();
    panel->setOnEnter([](QObject *) { throw Exception(QStringLiteral("Entered")); });
    QStringList reported;
    Application()->setMessageBoxHook([&](const QString &text, const QString &, unsigned) {
        reported << text;
        return int(IDOK);
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    outside->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), outside);
    inside->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), inside);
    // The hook is cleared before the comparison, because a failing QCOMPARE returns at once and
    // would leave it set for later tests.
    Application()->setMessageBoxHook({});
    // The report carries the exception text with a full stop added.
    QCOMPARE(reported, QStringList{QStringLiteral("Entered.")});
}

void tst_TRadioPanel::clickAppliesTheRadioRule_data()
{
    // One letter per child, in child order: 'o' open and 'c' closed two-pin
    // jumpers, 'L' a three-pin jumper in jsLeft, 'D' a closed jumper of a
    // class derived from TTwoJumper.
    QTest::addColumn<QString>("children");
    QTest::addColumn<bool>("radioEnabled");
    // Index into children of the jumper that the mouse clicks.
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QString>("expected");
    // Number of OnRadioChange calls expected; the rule reports only when it changes a jumper
    // beyond the click's own toggle.
    QTest::addColumn<int>("radioChanges");

    // With the rule off the click just toggles: "oco" clicked at 0 gives "cco" and no report.
    QTest::newRow("rule off") << "oco" << false << 0 << "cco" << 0;
    // Clicking the open first jumper closes it, the rule opens the second, and the three-pin
    // jumper is untouched.
    QTest::newRow("second closed, click first") << "ocoL" << true << 0 << "cooL" << 1;
    // Only the clicked jumper ends closed and the rule finds nothing to change, so nothing is
    // reported.
    QTest::newRow("all open") << "ooo" << true << 1 << "oco" << 0;
    // The toggle opens it, the rule closes it again, and reports a change.
    QTest::newRow("click the closed one") << "oco" << true << 1 << "oco" << 1;
    // The toggle opens the first jumper, the rule closes it again and opens the third, giving
    // "cLo".
    QTest::newRow("click closed, another closed") << "cLc" << true << 0 << "cLo" << 1;
    // A jumper whose class is derived from TTwoJumper stays closed beside the newly closed one,
    // and no change is reported.
    QTest::newRow("derived class left alone") << "oD" << true << 0 << "cD" << 0;
}

void tst_TRadioPanel::clickAppliesTheRadioRule()
{
    QFETCH(QString, children);
    QFETCH(bool, radioEnabled);
    QFETCH(int, clicked);
    QFETCH(QString, expected);
    QFETCH(int, radioChanges);

    // The panel is never shown and is destroyed at return, together with its jumpers.
    TRadioPanel panel;
    panel.setRadioEnabled(radioEnabled);
    QList<QWidget *> controls;
    for (QChar kind : children) {
        if (kind == QLatin1Char('L')) {
            auto *three = new TThreeJumper(&panel);
            three->setJumperState(jsLeft);
            controls << three;
        } else {
            // Both 'c' and 'D' start closed, as only 'o' means open.
            auto *two = kind == QLatin1Char('D') ? new TMyJumper(&panel) : new TTwoJumper(&panel);
            two->setClosed(kind != QLatin1Char('o'));
            controls << two;
        }
    }
    QList<QObject *> senders;
    panel.setOnRadioChange([&](QObject *sender) { senders << sender; });
    bool closedInOnClick = false;
    // The cast holds for every row, since each clicked index points at an 'o' or 'c' child.
    auto *target = static_cast<TTwoJumper *>(controls.at(clicked));
    // OnClick comes after the rule: it sees the final state.
    target->setOnClick([&](QObject *) {
        closedInOnClick = target->Closed();
        QCOMPARE(senders.size(), radioChanges);
    });

    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, 5));

    QString actual;
    for (QWidget *control : controls) {
        // A '?' marks a three-pin jumper that left jsLeft or a derived jumper that opened, and it
        // matches no expected string.
        if (auto *three = qobject_cast<TThreeJumper *>(control))
            actual += three->JumperState() == jsLeft ? QLatin1Char('L') : QLatin1Char('?');
        else if (qobject_cast<TMyJumper *>(control))
            actual += static_cast<TTwoJumper *>(control)->Closed() ? QLatin1Char('D')
                                                                   : QLatin1Char('?');
        else
            actual += static_cast<TTwoJumper *>(control)->Closed() ? QLatin1Char('c')
                                                                   : QLatin1Char('o');
    }
    QCOMPARE(actual, expected);
    QCOMPARE(closedInOnClick, target->Closed());
    QCOMPARE(senders.size(), radioChanges);
    for (QObject *sender : senders)
        QCOMPARE(sender, target);
}

// The jumper checks RadioEnabled before it calls the rule; the rule does not.
void tst_TRadioPanel::selectJumperIgnoresRadioEnabled()
{
    TRadioPanel panel;
    auto *first = new TTwoJumper(&panel);
    auto *second = new TTwoJumper(&panel);
    second->setClosed(true);
    int changes = 0;
    panel.setOnRadioChange([&](QObject *) { ++changes; });
    // RadioEnabled keeps its default false here, yet SelectJumper still closes the given jumper
    // and opens the other.
    panel.SelectJumper(first);
    QCOMPARE(first->Closed(), true);
    QCOMPARE(second->Closed(), false);
    QCOMPARE(changes, 1);
    // Nothing to change: no report.
    panel.SelectJumper(first);
    QCOMPARE(changes, 1);
    // No jumper of the panel: every one opens.
    panel.SelectJumper(nullptr);
    QCOMPARE(first->Closed(), false);
    QCOMPARE(changes, 2);
}

void tst_TRadioPanel::jumperOutsideAPanelTogglesAlone()
{
    QWidget parent;
    auto *first = new TTwoJumper(&parent);
    auto *second = new TTwoJumper(&parent);
    second->setClosed(true);
    // The parent is a plain QWidget, so Click only toggles the first jumper and the closed second
    // stays closed.
    first->Click();
    QCOMPARE(first->Closed(), true);
    QCOMPARE(second->Closed(), true);
}

void tst_TRadioPanel::backgroundIsPaintedInColor_data()
{
    QTest::addColumn<TColor>("color");
    QTest::newRow("default") << clBtnFace;
    QTest::newRow("maroon") << clMaroon;
}

void tst_TRadioPanel::backgroundIsPaintedInColor()
{
    QFETCH(TColor, color);
    TRadioPanel panel;
    panel.setColor(color);
    QImage image(panel.size(), QImage::Format_RGB32);
    // Magenta differs from both tested colours, so any pixel left unpainted fails the comparison.
    image.fill(Qt::magenta);
    panel.render(&image);
    // TColorToQColor resolves a system colour such as clBtnFace through the panel's palette.
    const QRgb expected = TColorToQColor(color, panel.palette()).rgb();
    QCOMPARE(image.pixel(0, 0), expected);
    // (193, 99) is the bottom-right pixel of the default 194 by 100 size, so the fill reaches both
    // corners.
    QCOMPARE(image.pixel(193, 99), expected);
}

QTEST_MAIN(tst_TRadioPanel)
#include "tst_tradiopanel.moc"
