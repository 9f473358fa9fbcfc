/*
 * Checks what Qt's accessibility layer tells a screen reader about the guide's main form: the
 * names and state words of the jumper blocks, the names of the board circles, the parts of an
 * option popup and the roles of its windows. Each test gets a new TMainForm from init, and cleanup
 * deletes it and waits until no top-level widget is left, so tests share no windows. The name and
 * description helpers query an object's accessible interface for one text. openPopup shows the
 * form and sends a mouse-enter message to a circle, and tests that need a popup reach it only this
 * way.
 */
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QtTest>

#include "TApplication.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TButton.h"
#include "TComboBox.h"
#include "TLabel.h"
#include "TMainForm.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"
#include "TSetupSupporter.h"
#include "TTechForm.h"
#include "THelpForm.h"
#include "TThreeJumper.h"
#include "TTwoJumper.h"

// What a screen reader is told about the guide's controls: the names and
// state words of the jumper drawings, the circles, and the parts of a popup.
class tst_Accessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void jumpersAreNamedByTheirLabels_data();
    void jumpersAreNamedByTheirLabels();
    void jumperStateIsToldInWords_data();
    void jumperStateIsToldInWords();
    void clickingAJumperUpdatesItsWordsAndItsPartners();
    void accessibleActionClicksTheJumper();
    void jumperWithoutLabelsStillHasNameAndState();
    void circlesAreNamedByTheirOption();
    void popupPartsAreNamed_data();
    void popupPartsAreNamed();
    void windowsAreWindowsNamedByTheirCaption_data();
    void windowsAreWindowsNamedByTheirCaption();

private:
    QString name(QObject *object) const;
    QString description(QObject *object) const;
    TPopupForm *openPopup(TBoardHighlight *circle);

    TMainForm *form = nullptr;
};

// Refuses to start while any window from an earlier test is still open, then builds the form and
// registers it with the application object.
void tst_Accessibility::init()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    form = new TMainForm;
    Application()->setMainForm(form);
}

void tst_Accessibility::cleanup()
{
    delete form;
    form = nullptr;
    // Clears the idle handler, which the last test reads and runs to build the support windows, so
    // it does not reach into the next test.
    Application()->setOnIdle({});
    // Retries until the popups and support windows are gone as well, because the next init
    // requires an empty list of top-level widgets.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

QString tst_Accessibility::name(QObject *object) const
{
    // With no interface this returns a placeholder instead of dereferencing null, so a comparison
    // fails and shows a readable value.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

QString tst_Accessibility::description(QObject *object) const
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Description) : QStringLiteral("<no interface>");
}

TPopupForm *tst_Accessibility::openPopup(TBoardHighlight *circle)
{
    form->show();
    // Returns null when the form never becomes exposed, so each caller's QVERIFY fails instead of
    // using a popup that was never opened.
    if (!QTest::qWaitForWindowExposed(form))
        return nullptr;
    // Passes the mouse-enter message with zero parameters straight to the circle's handler, then
    // returns the popup that the circle keeps in FPopup.
    TMessage enter{CM_MOUSEENTER, 0, 0, 0};
    circle->CMMouseEnter(enter);
    return circle->FPopup;
}

void tst_Accessibility::jumpersAreNamedByTheirLabels_data()
{
    QTest::addColumn<QString>("jumper");
    // Each row pairs a jumper's object name with the accessible name it must report.
    QTest::addColumn<QString>("expected");
    // Upright blocks take the label over their pins, a three-pin block both
    // of them; turned blocks and unlabelled pins the nearest label, which
    // must not be the clock's "COM" beside it.
    QTest::newRow("clock") << "ClockJumper" << "X1/X4";
    QTest::newRow("input termination") << "TerminateInJumper" << "LDI";
    QTest::newRow("output termination") << "TermoutJumper" << "LDO";
    QTest::newRow("RS-422") << "_422Jumper" << "RS422";
    QTest::newRow("RS-485") << "_485Jumper" << "RS485-A";
}

void tst_Accessibility::jumpersAreNamedByTheirLabels()
{
    QFETCH(QString, jumper);
    QFETCH(QString, expected);
    auto *control = form->findChild<TJumperBase *>(jumper);
    QVERIFY(control);
    QCOMPARE(name(control), expected);
    // Still so once the panel has moved into its popup.
    auto *panel = qobject_cast<TRadioPanel *>(control->parentWidget());
    QVERIFY(panel);
    // Several circles can share one panel; the first match is enough. If none matches, no popup
    // opens and the InPopup check below fails.
    for (TBoardHighlight *circle : form->BoardImage1->findChildren<TBoardHighlight *>()) {
        if (circle->RadioPanel() == panel) {
            QVERIFY(openPopup(circle));
            break;
        }
    }
    QVERIFY(panel->InPopup);
    QCOMPARE(name(control), expected);
}

void tst_Accessibility::jumperStateIsToldInWords_data()
{
    QTest::addColumn<QString>("jumper");
    // The state is kept as an int so one column holds both a two-pin on or off value and a
    // three-pin TJumperState.
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("expected");
    // Two-pin blocks: 1 fitted, 0 open. Three-pin: a TJumperState.
    QTest::newRow("RS-422 fitted") << "_422Jumper" << 1 << "fitted";
    QTest::newRow("RS-422 open") << "_422Jumper" << 0 << "open";
    QTest::newRow("RS-485 open") << "_485Jumper" << 0 << "open";
    QTest::newRow("LDO fitted") << "TermoutJumper" << 1 << "fitted";
    QTest::newRow("clock X1") << "ClockJumper" << int(jsLeft) << "X1";
    QTest::newRow("clock X4") << "ClockJumper" << int(jsRight) << "X4";
    QTest::newRow("clock open") << "ClockJumper" << int(jsOpen) << "open";
}

void tst_Accessibility::jumperStateIsToldInWords()
{
    QFETCH(QString, jumper);
    QFETCH(int, state);
    QFETCH(QString, expected);
    auto *control = form->findChild<TJumperBase *>(jumper);
    QVERIFY(control);
    // Start from a different state so that a stale text would show.
    if (auto *two = qobject_cast<TTwoJumper *>(control)) {
        two->setClosed(!state);
        const QString before = description(two);
        two->setClosed(state);
        QVERIFY(description(two) != before);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(two);
        QCOMPARE(iface->role(), QAccessible::CheckBox);
        QCOMPARE(bool(iface->state().checked), bool(state));
    } else {
        auto *three = qobject_cast<TThreeJumper *>(control);
        QVERIFY(three);
        // The target jsRight goes by way of jsLeft, and every other target by way of jsRight, so
        // the block always moves from a different state.
        three->setJumperState(state == jsRight ? jsLeft : jsRight);
        three->setJumperState(TJumperState(state));
        QCOMPARE(int(three->JumperState()), state);
    }
    QCOMPARE(description(control), expected);
    // The Value text must repeat the description word, so both ways of reading the state agree.
    QCOMPARE(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Value), expected);
}

void tst_Accessibility::clickingAJumperUpdatesItsWordsAndItsPartners()
{
    TPopupForm *popup = openPopup(form->ProtocolHighlight0);
    QVERIFY(popup);
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    // Starts with RS-422 open and RS-485 fitted, so the click must change both blocks and the
    // protocol box.
    form->_422Jumper->setClosed(false);
    form->_485Jumper->setClosed(true);
    QTest::mouseClick(form->_422Jumper, Qt::LeftButton);
    QCOMPARE(description(form->_422Jumper), QStringLiteral("fitted"));
    // The panel's radio rule opened the other one.
    QCOMPARE(description(form->_485Jumper), QStringLiteral("open"));
    QCOMPARE(form->ProtocolBox->currentText(), QStringLiteral("RS-422"));
}

void tst_Accessibility::accessibleActionClicksTheJumper()
{
    // Starts from jsLeft so that the press action has to move the block to jsRight.
    form->ClockJumper->setJumperState(jsLeft);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(form->ClockJumper);
    QAccessibleActionInterface *actions = iface->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames().value(0), QAccessibleActionInterface::pressAction());
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(form->ClockJumper->JumperState(), jsRight);
    // The click event ran too: the main window's handler set the combo.
    QCOMPARE(form->ClockBox->currentText(), QStringLiteral("X4"));
    QCOMPARE(description(form->ClockJumper), QStringLiteral("X4"));

    // A two-pin block offers toggle, which flips Closed; the press check that follows shows that
    // an action it does not offer leaves the state alone.
    iface = QAccessible::queryAccessibleInterface(form->TermoutJumper);
    const bool closed = form->TermoutJumper->Closed();
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(form->TermoutJumper->Closed(), !closed);
    // An action it does not offer does nothing.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(form->TermoutJumper->Closed(), !closed);
}

void tst_Accessibility::jumperWithoutLabelsStillHasNameAndState()
{
    // A bare widget that is never shown, with no guide labels, so only the default name and the
    // plain state words can apply.
    QWidget holder;
    auto *three = new TThreeJumper(&holder);
    auto *two = new TTwoJumper(&holder);
    // A label too far away names nothing.
    auto *far = new TLabel(&holder);
    far->setCaption(QStringLiteral("far"));
    far->move(300, 300);
    // A new two-pin block reports "open", so it starts unfitted.
    QCOMPARE(name(two), QStringLiteral("jumper"));
    QCOMPARE(description(two), QStringLiteral("open"));
    QCOMPARE(name(three), QStringLiteral("jumper"));
    three->setJumperState(jsLeft);
    QCOMPARE(description(three), QStringLiteral("left"));
    three->setJumperState(jsRight);
    QCOMPARE(description(three), QStringLiteral("right"));
    // A name given explicitly wins.
    two->setAccessibleName(QStringLiteral("spare"));
    QCOMPARE(name(two), QStringLiteral("spare"));
}

void tst_Accessibility::circlesAreNamedByTheirOption()
{
    const QList<TBoardHighlight *> circles =
        form->BoardImage1->findChildren<TBoardHighlight *>();
    // Nine circles stand for four options, so several circles share one name; each name is its
    // title with the accelerator marks removed.
    QCOMPARE(circles.size(), 9);
    const QStringList options{QStringLiteral("Clock Rate"),
                              QStringLiteral("Communication Protocol"),
                              QStringLiteral("Output Termination"),
                              QStringLiteral("Input Termination")};
    for (TBoardHighlight *circle : circles) {
        QCOMPARE(name(circle), TBoardHighlight::StripAccelerators(circle->Title()));
        QVERIFY2(options.contains(name(circle)), qPrintable(name(circle)));
    }
}

void tst_Accessibility::popupPartsAreNamed_data()
{
    QTest::addColumn<QString>("circle");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("combo");
    QTest::newRow("clock") << "ClockHighlight" << "Clock Rate" << "ClockBox";
    QTest::newRow("protocol") << "ProtocolHighlight2" << "Communication Protocol"
                              << "ProtocolBox";
    QTest::newRow("output") << "TermoutHighlight0" << "Output Termination" << "TermoutBox";
    QTest::newRow("input") << "TerminHighlight1" << "Input Termination" << "TerminateInBox";
}

void tst_Accessibility::popupPartsAreNamed()
{
    QFETCH(QString, circle);
    QFETCH(QString, title);
    QFETCH(QString, combo);
    auto *highlight = form->findChild<TBoardHighlight *>(circle);
    QVERIFY(highlight);
    TPopupForm *popup = openPopup(highlight);
    QVERIFY(popup);
    QCOMPARE(name(popup), title);
    QCOMPARE(name(highlight->RadioPanel()), title);
    auto *box = form->findChild<TComboBox *>(combo);
    QVERIFY(box);
    // Qt's own combo box interface on Linux gives the current item as the
    // name; with an item chosen the name must still be the option.
    box->setItemIndex(1);
    QCOMPARE(name(box), title);
    QAccessibleInterface *boxFace = QAccessible::queryAccessibleInterface(box);
    QCOMPARE(boxFace->text(QAccessible::Value), box->currentText());
    QCOMPARE(boxFace->role(), QAccessible::ComboBox);
    // Its one child is the drop-down list: it has no text field to type in.
    QCOMPARE(boxFace->childCount(), 1);
    QCOMPARE(boxFace->child(0)->object(), box->view());
    QCOMPARE(name(popup->PreviousButton), QStringLiteral("Previous"));
    QCOMPARE(name(popup->NextButton), QStringLiteral("Next"));
    QCOMPARE(name(popup->DoneButton), QStringLiteral("Done"));
    QCOMPARE(QAccessible::queryAccessibleInterface(popup->DoneButton)->role(),
             QAccessible::Button);
}

// The option, instructions and support windows were told to screen readers
// as a bare client area ("filler"), not as a window with its caption.
void tst_Accessibility::windowsAreWindowsNamedByTheirCaption_data()
{
    QTest::addColumn<QString>("widget");
    // The role is a column because a plain panel inside a window must keep Qt's Client role while
    // real windows report Window.
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("title");

    QTest::newRow("main window") << "main" << QAccessible::Window << "Setup";
    QTest::newRow("option window") << "popup" << QAccessible::Window << "Clock Rate";
    QTest::newRow("instructions") << "help" << QAccessible::Window
                                  << "Instructions for Settings utility";
    QTest::newRow("technical support") << "tech" << QAccessible::Window
                                       << "Technical Support";
    // A plain widget inside a window stays what Qt says it is.
    QTest::newRow("option panel") << "panel" << QAccessible::Client << "Clock Rate";
}

void tst_Accessibility::windowsAreWindowsNamedByTheirCaption()
{
    QFETCH(QString, widget);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, title);

    // The idle handler takes this flag by reference; the test only runs the handler once so that
    // HelpForm and TechForm exist before they are looked up.
    bool done = true;
    TIdleEvent setup = Application()->onIdle(); // builds the support windows
    setup(Application(), done);
    TPopupForm *popup = openPopup(form->ClockHighlight);
    QVERIFY(popup);
    const QHash<QString, QWidget *> widgets{
        {"main", form},
        {"popup", popup},
        {"help", form->SetSup->HelpForm()},
        {"tech", form->SetSup->TechForm()},
        {"panel", form->ClockPanel},
    };
    // An unknown key yields null and the QVERIFY fails.
    QWidget *w = widgets.value(widget);
    QVERIFY(w);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
    QVERIFY(face);
    QCOMPARE(face->role(), role);
    QCOMPARE(face->text(QAccessible::Name), title);
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
