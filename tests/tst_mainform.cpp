#include <QAbstractItemView>
#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QtTest>

#include "EventLoopWait.h"
#include "WindowFocus.h"
#include "FormGeometry.h"
#include "WindowPlacement.h"
#include "Messages.h"
#include "TApplication.h"
#include "THelpForm.h"
#include "TTechForm.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TComboBox.h"
#include "TLabel.h"
#include "TMainForm.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TRadioPanel.h"
#include "TSetupSupporter.h"
#include "TThreeJumper.h"
#include "TTwoJumper.h"

// Wraps every combo box's change event and every jumper's click event of the
// form with a counter, so a test can see which user events a rule raised.
struct EventCounter
{
    QHash<QString, int> counts;

    void watch(TComboBox *box)
    {
        TNotifyEvent original = box->OnChange();
        box->setOnChange([this, box, original](QObject *sender) {
            ++counts[box->objectName()];
            original(sender);
        });
    }
    void watch(TJumperBase *jumper)
    {
        TNotifyEvent original = jumper->OnClick();
        jumper->setOnClick([this, jumper, original](QObject *sender) {
            ++counts[jumper->objectName()];
            original(sender);
        });
    }
    int total() const
    {
        int sum = 0;
        for (int n : counts)
            sum += n;
        return sum;
    }
};

class tst_MainForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void definitionLoadsWhole();
    void componentTreeFollowsTheDefinition();
    void optionPanelsStartHiddenWithTheirSettings();
    void comboBoxesStartEmptyAndJumpersInTheirFirstState();
    void menuBarHoldsFileAndHelp();
    void everyComponentSitsWhereDesigned_data();
    void everyComponentSitsWhereDesigned();
    void circlesNameTheirPanelAndTitle_data();
    void circlesNameTheirPanelAndTitle();
    void labelsCarryTheirCaptions_data();
    void labelsCarryTheirCaptions();
    void panelDescriptionsReadExactly_data();
    void panelDescriptionsReadExactly();
    void optionPanelsFollowTheirTabOrder();
    void windowSettingsFollowTheDefinition();
    void unmaximisedFrameFillsTheWorkArea_data();
    void unmaximisedFrameFillsTheWorkArea();

    void comboChangeSetsTheDrawing_data();
    void comboChangeSetsTheDrawing();
    void jumperClickSetsTheCombo_data();
    void jumperClickSetsTheCombo();
    void clockJumperClickedThreeTimes();
    void panelEntrySelectsTheItemOfTheDrawing_data();
    void panelEntrySelectsTheItemOfTheDrawing();
    void reactivatedPopupKeepsTheDrawingsItem();
    void typedLettersLeaveTheDrawnItemShown();
    void escClosesTheOpenListThenTheOptionWindow();
    void rulesNeverRaiseAnotherUserEvent();
    void protocolInvariantHoldsAfterEveryRule();
    void userChoiceByKeyboardRunsTheHandler();
    void exitClosesTheWindow();
    void menuKeysWorkInEveryWindow_data();
    void menuKeysWorkInEveryWindow();
    void optionWindowShowsItsFocusAtOnce();

    void creationInstallsTheSupportersIdleSetup();
    void setupRunsOnceAtTheFirstIdleMoment();
    void helpCommandBeforeSetupRunsItAndShowsTheWindow_data();
    void helpCommandBeforeSetupRunsItAndShowsTheWindow();
    void helpCommandOnVisibleWindowLeavesItAlone_data();
    void helpCommandOnVisibleWindowLeavesItAlone();
    void idleMomentAfterTheWindowIsGoneDoesNothing();

private:
    QWidget *tourToClockPopup();

    TMainForm *form = nullptr;
};

void tst_MainForm::init()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    form = new TMainForm;
    Application()->setMainForm(form);
}

void tst_MainForm::cleanup()
{
    delete form;
    form = nullptr;
    Application()->setOnIdle({});
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_MainForm::definitionLoadsWhole()
{
    QCOMPARE(form->loadErrors(), QStringList());
    // Every published field is bound to its component.
#define CHECK_FIELD(Class, Name) QVERIFY2(form->Name, #Name);
    MAIN_FORM_FIELDS(CHECK_FIELD)
#undef CHECK_FIELD
    QCOMPARE(form->windowTitle(), QStringLiteral("Setup"));
    QCOMPARE(form->SetSup->CompanyName(), QStringLiteral("NORVEL"));
    QCOMPARE(form->SetSup->CardNameA(), QStringLiteral("TWINPORT-2"));
    QVERIFY(form->SetSup->MultiPort());
    QVERIFY(!form->SetSup->CallHow().isEmpty());
}

void tst_MainForm::componentTreeFollowsTheDefinition()
{
    // Child order is stacking order and the order of the circles' first
    // paints, which orders the Settings menu.
    QStringList circles;
    for (QObject *child : form->BoardImage1->children())
        if (qobject_cast<TBoardHighlight *>(child))
            circles << child->objectName();
    QCOMPARE(circles, (QStringList{"ProtocolHighlight3", "ProtocolHighlight1",
                                   "TermoutHighlight1", "TerminHighlight1", "ClockHighlight",
                                   "TermoutHighlight0", "TerminHighlight0",
                                   "ProtocolHighlight0", "ProtocolHighlight2"}));
    QCOMPARE(form->BoardImage1->geometry(), QRect(142, 112, 600, 447));
    QCOMPARE(form->BoardImage1->First(), form->ProtocolHighlight3);
    QCOMPARE(form->BoardImage1->Menu(), form->MainMenu1);
    QVERIFY(form->BoardImage1->Stretch());
    QVERIFY(!form->BoardImage1->AutoSize());
    QCOMPARE(form->ClockHighlight->geometry(), QRect(511, 127, 32, 14));
    QCOMPARE(form->ClockHighlight->RadioPanel(), form->ClockPanel);
    QCOMPARE(form->ClockHighlight->Title(), QStringLiteral("Clock &Rate"));
    QCOMPARE(form->ProtocolHighlight2->RadioPanel(), form->ProtocolPanel);
    QCOMPARE(form->ProtocolHighlight2->HighlightType(), htSettings);
    QCOMPARE(form->TerminHighlight0->RadioPanel(), form->TerminateInPanel);

    QStringList clockChildren;
    for (QObject *child : form->ClockPanel->children())
        if (child->isWidgetType())
            clockChildren << child->objectName();
    QCOMPARE(clockChildren,
             (QStringList{"ClockJumper", "Label13", "Label14", "Label1", "ClockBox"}));
    QCOMPARE(form->Label14->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(form->Label20->text(), QStringLiteral("RS485-A"));
    QCOMPARE(form->_485Jumper->geometry(), QRect(206, 25, 18, 34));
    QCOMPARE(form->_485Jumper->Orientation(), otLeft);
}

void tst_MainForm::optionPanelsStartHiddenWithTheirSettings()
{
    const QList<std::tuple<TRadioPanel *, QRect, int>> panels{
        {form->ClockPanel, QRect(397, 102, 228, 68), 1},
        {form->TerminateInPanel, QRect(8, 440, 227, 66), 1},
        {form->TermoutPanel, QRect(8, 240, 225, 65), 1},
        {form->ProtocolPanel, QRect(488, 384, 241, 89), 3},
    };
    form->show();
    for (const auto &[panel, bounds, lineCount] : panels) {
        QVERIFY2(!panel->isVisible(), qPrintable(panel->objectName()));
        QCOMPARE(panel->geometry(), bounds);
        QCOMPARE(panel->Lines().size(), lineCount);
        QCOMPARE(panel->MemoHeight(), 58);
        QVERIFY(!panel->RadioEnabled());
        QCOMPARE(panel->FinalAnchors(), akLeft | akTop);
    }
    QCOMPARE(form->ProtocolPanel->Lines().at(1), QString());
    QVERIFY(form->ProtocolPanel->Lines().at(2).startsWith("The RS-485 jumpers are labeled"));
}

void tst_MainForm::comboBoxesStartEmptyAndJumpersInTheirFirstState()
{
    for (TComboBox *box : {form->ClockBox, form->ProtocolBox, form->TermoutBox,
                           form->TerminateInBox}) {
        QCOMPARE(box->ItemIndex(), -1);
        QCOMPARE(box->currentText(), QString());
        QVERIFY(!box->isEditable());
        QCOMPARE(box->count(), 2);
    }
    QCOMPARE(form->ClockBox->Items(), (QStringList{"X1", "X4"}));
    QCOMPARE(form->ProtocolBox->Items(), (QStringList{"RS-485", "RS-422"}));
    QCOMPARE(form->TermoutBox->Items(), (QStringList{"Termination on", "Termination off"}));
    QCOMPARE(form->ClockJumper->JumperState(), jsLeft);
    QVERIFY(form->ClockJumper->AllowOpen());
    QVERIFY(form->TerminateInJumper->Closed());
    QVERIFY(form->TermoutJumper->Closed());
    QVERIFY(form->_485Jumper->Closed());
    QVERIFY(!form->_422Jumper->Closed());
}

void tst_MainForm::menuBarHoldsFileAndHelp()
{
    QStringList captions;
    for (TMenuItem *item : form->MainMenu1->items())
        captions << item->caption();
    QCOMPARE(captions, (QStringList{"&File", "&Help"}));
    QStringList fileCaptions;
    for (TMenuItem *item : form->File1->items())
        fileCaptions << item->caption();
    QCOMPARE(fileCaptions, (QStringList{"&Open Settings...", "&Save Settings As...", "-",
                                        "&Print Setup Sheet...", "Export Setup Sheet as P&DF...",
                                        "-", "&Exit"}));
    QVERIFY(form->N1->isSeparator());
    QCOMPARE(form->PrintSetupSheet1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QVERIFY(form->ExportSetupSheetasPDF1->shortcut().isEmpty());
    QCOMPARE(form->Exit2->caption(), QStringLiteral("&Exit"));
    QCOMPARE(form->Help1->item(0)->caption(), QStringLiteral("H&ow to use this program"));
    QCOMPARE(form->Help1->item(1)->caption(), QStringLiteral("&Technical Support"));
    QStringList helpCaptions;
    for (TMenuItem *item : form->Help1->items())
        helpCaptions << item->caption();
    QCOMPARE(helpCaptions, (QStringList{"H&ow to use this program", "&Technical Support", "-",
                                        "&About", "About &Qt"}));
    // The window-wide keys of the File menu, one command each.
    QStringList keys;
    for (TMenuItem *item : form->File1->items())
        keys << item->shortcut().toString(QKeySequence::PortableText);
    QCOMPARE(keys, (QStringList{"Ctrl+O", "Ctrl+S", "", "Ctrl+P", "", "", "Ctrl+Q"}));
    QCOMPARE(form->Howtousethisprogram1->shortcut(), QKeySequence(Qt::Key_F1));
}

// Positions of the definition, relative to each component's parent (the
// picture panel for circles, the window's client area for option panels,
// the option panel for its contents).
void tst_MainForm::everyComponentSitsWhereDesigned_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("bounds");

    const QList<std::tuple<const char *, const char *, QRect>> rows{
        {"BoardImage1", "ClientArea", QRect(142, 112, 600, 447)},
        {"ProtocolHighlight3", "BoardImage1", QRect(134, 200, 23, 14)},
        {"ProtocolHighlight1", "BoardImage1", QRect(566, 170, 14, 22)},
        {"TermoutHighlight1", "BoardImage1", QRect(123, 229, 14, 22)},
        {"TerminHighlight1", "BoardImage1", QRect(144, 227, 22, 14)},
        {"ClockHighlight", "BoardImage1", QRect(511, 127, 32, 14)},
        {"TermoutHighlight0", "BoardImage1", QRect(127, 133, 14, 22)},
        {"TerminHighlight0", "BoardImage1", QRect(144, 131, 22, 14)},
        {"ProtocolHighlight0", "BoardImage1", QRect(579, 170, 14, 22)},
        {"ProtocolHighlight2", "BoardImage1", QRect(131, 299, 23, 14)},
        {"ClockPanel", "ClientArea", QRect(397, 102, 228, 68)},
        {"TerminateInPanel", "ClientArea", QRect(8, 440, 227, 66)},
        {"TermoutPanel", "ClientArea", QRect(8, 240, 225, 65)},
        {"ProtocolPanel", "ClientArea", QRect(488, 384, 241, 89)},
        {"ClockJumper", "ClockPanel", QRect(139, 23, 43, 18)},
        {"ClockBox", "ClockPanel", QRect(15, 20, 96, 21)},
        {"TerminateInJumper", "TerminateInPanel", QRect(170, 22, 34, 18)},
        {"TerminateInBox", "TerminateInPanel", QRect(18, 17, 131, 21)},
        {"TermoutJumper", "TermoutPanel", QRect(177, 22, 18, 34)},
        {"TermoutBox", "TermoutPanel", QRect(17, 16, 131, 21)},
        {"_422Jumper", "ProtocolPanel", QRect(11, 60, 34, 18)},
        {"_485Jumper", "ProtocolPanel", QRect(206, 25, 18, 34)},
        {"ProtocolBox", "ProtocolPanel", QRect(64, 32, 89, 21)},
    };
    for (const auto &[name, parent, bounds] : rows)
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent)
                            << bounds;
}

void tst_MainForm::everyComponentSitsWhereDesigned()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, bounds);

    auto *widget = form->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), bounds);
    if (auto *box = qobject_cast<TComboBox *>(widget)) {
        QCOMPARE(box->ItemHeight(), 13);
        QVERIFY(!box->isEditable());
    }
}

void tst_MainForm::circlesNameTheirPanelAndTitle_data()
{
    QTest::addColumn<QString>("circle");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("title");

    const QList<std::tuple<const char *, const char *, const char *>> rows{
        {"ProtocolHighlight3", "ProtocolPanel", "&Communication Protocol"},
        {"ProtocolHighlight1", "ProtocolPanel", "&Communication Protocol"},
        {"TermoutHighlight1", "TermoutPanel", "&Output Termination"},
        {"TerminHighlight1", "TerminateInPanel", "&Input Termination"},
        {"ClockHighlight", "ClockPanel", "Clock &Rate"},
        {"TermoutHighlight0", "TermoutPanel", "&Output Termination"},
        {"TerminHighlight0", "TerminateInPanel", "&Input Termination"},
        {"ProtocolHighlight0", "ProtocolPanel", "&Communication Protocol"},
        {"ProtocolHighlight2", "ProtocolPanel", "&Communication Protocol"},
    };
    for (const auto &[circle, panel, title] : rows)
        QTest::newRow(circle) << QString::fromLatin1(circle) << QString::fromLatin1(panel)
                              << QString::fromLatin1(title);
}

void tst_MainForm::circlesNameTheirPanelAndTitle()
{
    QFETCH(QString, circle);
    QFETCH(QString, panel);
    QFETCH(QString, title);

    auto *highlight = form->findChild<TBoardHighlight *>(circle);
    QVERIFY(highlight);
    QVERIFY(highlight->RadioPanel());
    QCOMPARE(highlight->RadioPanel()->objectName(), panel);
    QCOMPARE(highlight->Title(), title);
    QCOMPARE(highlight->HighlightType(), htSettings);
    QVERIFY(highlight->CreatePopup());
}

// Labels size themselves to their caption: a left-justified one keeps its
// designed left edge, a right-justified one its designed right edge.
void tst_MainForm::labelsCarryTheirCaptions_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<bool>("rightJustified");

    QTest::newRow("Label13") << "Label13" << "ClockPanel" << "X1" << QRect(138, 6, 13, 13)
                             << false;
    QTest::newRow("Label14") << "Label14" << "ClockPanel" << "X4" << QRect(168, 6, 13, 13)
                             << true;
    QTest::newRow("Label1") << "Label1" << "ClockPanel" << "COM" << QRect(184, 26, 24, 13)
                            << false;
    QTest::newRow("Label22") << "Label22" << "TerminateInPanel" << "LDI"
                             << QRect(179, 6, 17, 13) << false;
    QTest::newRow("Label21") << "Label21" << "TermoutPanel" << "LDO" << QRect(175, 6, 22, 13)
                             << false;
    QTest::newRow("Label19") << "Label19" << "ProtocolPanel" << "RS422"
                             << QRect(51, 63, 33, 13) << false;
    QTest::newRow("Label20") << "Label20" << "ProtocolPanel" << "RS485-A"
                             << QRect(158, 36, 43, 13) << false;
}

void tst_MainForm::labelsCarryTheirCaptions()
{
    QFETCH(QString, label);
    QFETCH(QString, parent);
    QFETCH(QString, caption);
    QFETCH(QRect, designed);
    QFETCH(bool, rightJustified);

    auto *widget = form->findChild<TLabel *>(label);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->text(), caption);
    QCOMPARE(widget->y(), designed.y());
    if (rightJustified) {
        QCOMPARE(widget->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(widget->geometry().right(), designed.right());
    } else {
        QCOMPARE(widget->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QCOMPARE(widget->x(), designed.x());
    }
}

void tst_MainForm::panelDescriptionsReadExactly_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("clock") << "ClockPanel"
                           << QStringList{
                                  "A crystal oscillator is located on the card. This "
                                  "oscillator permits selection of baud rates up to 115,200 "
                                  "baud with this jumper in the 1X position, or up to 460,800 "
                                  "baud with this jumper in the 4X position."};
    QTest::newRow("input termination")
        << "TerminateInPanel"
        << QStringList{"Set these jumpers to select input port termination."};
    QTest::newRow("output termination")
        << "TermoutPanel" << QStringList{"Set these jumpers to select output port termination."};
    QTest::newRow("protocol")
        << "ProtocolPanel"
        << QStringList{"Set one of these jumpers for each port to select whether the port will "
                       "use the RS-485 or RS-422 protocol. RS-422 is limited to a two-node "
                       "connection. RS-485 allows multiple nodes, and is a two-wire connection, "
                       "making it very flexible.",
                       "",
                       "The RS-485 jumpers are labeled RS485-A and RS485-B, while the RS-422 "
                       "jumpers are both labeled simply RS422."};
}

void tst_MainForm::panelDescriptionsReadExactly()
{
    QFETCH(QString, panel);
    QFETCH(QStringList, lines);

    auto *radioPanel = form->findChild<TRadioPanel *>(panel);
    QVERIFY(radioPanel);
    QCOMPARE(radioPanel->Lines(), lines);
}

// Tab order 1 to 4 on the client area: clock, input termination, output
// termination, protocol.
void tst_MainForm::optionPanelsFollowTheirTabOrder()
{
    const QList<QWidget *> expected{form->ClockPanel, form->TerminateInPanel,
                                    form->TermoutPanel, form->ProtocolPanel};
    QList<QWidget *> seen;
    QWidget *w = form->ClockPanel;
    do {
        if (expected.contains(w))
            seen << w;
        w = w->nextInFocusChain();
    } while (w != form->ClockPanel && seen.size() < expected.size());
    QCOMPARE(seen, expected);
}

// Guards against a window that returns to its designed 831 x 645 when the
// user un-maximises it: the form is client-aligned, so its frame fills the
// desktop's work area.
void tst_MainForm::windowSettingsFollowTheDefinition()
{
    QCOMPARE(form->objectName(), QStringLiteral("MainForm"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Setup"));
    QCOMPARE(form->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(form->font().pixelSize(), 11);
    QVERIFY(!form->font().bold() && !form->font().italic() && !form->font().underline());
    QCOMPARE(form->centralWidget()->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(form->centralWidget()->autoFillBackground());
    QCOMPARE(form->MainMenu1->parent(), form);
}

// Client alignment fills the work area with the outer frame. Under a window
// manager the frame is known only after the window is mapped: aligning the
// client area instead put the caption bar above the screen.
void tst_MainForm::unmaximisedFrameFillsTheWorkArea_data()
{
    QTest::addColumn<bool>("maximisedFirst");

    QTest::newRow("shown normal") << false;
    QTest::newRow("restored from maximised") << true;
}

void tst_MainForm::unmaximisedFrameFillsTheWorkArea()
{
    QFETCH(bool, maximisedFirst);
    if (maximisedFirst) {
        form->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QTRY_VERIFY(form->isMaximized());
        form->showNormal();
    } else {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    QTRY_VERIFY(!form->isMaximized());
    QTRY_COMPARE(form->frameGeometry(), form->screen()->availableGeometry());
}

// The combo box's index after a user change, and the drawing it must give.
// -1 (no item selected) acts as the second item.
void tst_MainForm::comboChangeSetsTheDrawing_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected"); // jumper=state pairs

    QTest::newRow("clock X1") << "ClockBox" << 0 << "ClockJumper=jsLeft";
    QTest::newRow("clock X4") << "ClockBox" << 1 << "ClockJumper=jsRight";
    QTest::newRow("clock none") << "ClockBox" << -1 << "ClockJumper=jsRight";
    QTest::newRow("protocol 485") << "ProtocolBox" << 0 << "_485Jumper=1 _422Jumper=0";
    QTest::newRow("protocol 422") << "ProtocolBox" << 1 << "_485Jumper=0 _422Jumper=1";
    QTest::newRow("protocol none") << "ProtocolBox" << -1 << "_485Jumper=0 _422Jumper=1";
    QTest::newRow("termout on") << "TermoutBox" << 0 << "TermoutJumper=1";
    QTest::newRow("termout off") << "TermoutBox" << 1 << "TermoutJumper=0";
    QTest::newRow("termout none") << "TermoutBox" << -1 << "TermoutJumper=0";
    QTest::newRow("termin on") << "TerminateInBox" << 0 << "TerminateInJumper=1";
    QTest::newRow("termin off") << "TerminateInBox" << 1 << "TerminateInJumper=0";
    QTest::newRow("termin none") << "TerminateInBox" << -1 << "TerminateInJumper=0";
}

static QString stateOf(const TJumperBase *jumper)
{
    if (auto *three = qobject_cast<const TThreeJumper *>(jumper))
        return QString::fromLatin1(QMetaEnum::fromType<TJumperState>().valueToKey(
            three->JumperState()));
    return qobject_cast<const TTwoJumper *>(jumper)->Closed() ? "1" : "0";
}

// The jumper a "jumper=state" pair of a data row names, or null with the
// reason in error. A typo in a row must fail the row, not pass unseen.
static TJumperBase *jumperOf(TMainForm *form, const QString &pair, QString &state,
                             QString &error)
{
    const QStringList parts = pair.split('=');
    if (parts.size() != 2) {
        error = QStringLiteral("\"%1\" is not jumper=state").arg(pair);
        return nullptr;
    }
    auto *jumper = form->findChild<TJumperBase *>(parts.at(0));
    if (!jumper || !(qobject_cast<TThreeJumper *>(jumper) || qobject_cast<TTwoJumper *>(jumper)))
        error = QStringLiteral("%1: no such jumper").arg(parts.at(0));
    else
        state = parts.at(1);
    return error.isEmpty() ? jumper : nullptr;
}

// Compares every jumper of the row with its expected state; returns the
// mismatches, each naming its jumper, or an empty string.
static QString checkStates(TMainForm *form, const QString &expected)
{
    QStringList errors;
    for (const QString &pair : expected.split(' ')) {
        QString state;
        QString error;
        const TJumperBase *jumper = jumperOf(form, pair, state, error);
        if (!jumper)
            errors << error;
        else if (stateOf(jumper) != state)
            errors << QStringLiteral("%1 is %2, expected %3")
                          .arg(jumper->objectName(), stateOf(jumper), state);
    }
    return errors.join(QLatin1String("; "));
}

void tst_MainForm::comboChangeSetsTheDrawing()
{
    QFETCH(QString, box);
    QFETCH(int, index);
    QFETCH(QString, expected);

    // Start from the opposite drawing, so that every rule must act.
    form->ClockJumper->setJumperState(index == 0 ? jsRight : jsLeft);
    form->_485Jumper->setClosed(index != 0);
    form->_422Jumper->setClosed(index == 0);
    form->TermoutJumper->setClosed(index != 0);
    form->TerminateInJumper->setClosed(index != 0);

    auto *combo = form->findChild<TComboBox *>(box);
    QVERIFY2(combo, qPrintable(box));
    combo->setItemIndex(index);
    combo->OnChange()(combo);
    const QString error = checkStates(form, expected);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void tst_MainForm::jumperClickSetsTheCombo_data()
{
    QTest::addColumn<QString>("jumper");
    QTest::addColumn<QString>("before"); // states before the click
    QTest::addColumn<QString>("after");  // states after the click
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("index");

    QTest::newRow("clock left to right") << "ClockJumper" << "ClockJumper=jsLeft"
                                         << "ClockJumper=jsRight" << "ClockBox" << 1;
    QTest::newRow("clock right to open") << "ClockJumper" << "ClockJumper=jsRight"
                                         << "ClockJumper=jsOpen" << "ClockBox" << 0;
    QTest::newRow("clock open to left") << "ClockJumper" << "ClockJumper=jsOpen"
                                        << "ClockJumper=jsLeft" << "ClockBox" << 0;
    QTest::newRow("422 closes") << "_422Jumper" << "_422Jumper=0 _485Jumper=1"
                                << "_422Jumper=1 _485Jumper=0" << "ProtocolBox" << 1;
    QTest::newRow("422 opens") << "_422Jumper" << "_422Jumper=1 _485Jumper=0"
                               << "_422Jumper=0 _485Jumper=1" << "ProtocolBox" << 0;
    QTest::newRow("485 opens") << "_485Jumper" << "_485Jumper=1 _422Jumper=0"
                               << "_485Jumper=0 _422Jumper=1" << "ProtocolBox" << 1;
    QTest::newRow("485 closes") << "_485Jumper" << "_485Jumper=0 _422Jumper=1"
                                << "_485Jumper=1 _422Jumper=0" << "ProtocolBox" << 0;
    QTest::newRow("termout opens") << "TermoutJumper" << "TermoutJumper=1"
                                   << "TermoutJumper=0" << "TermoutBox" << 1;
    QTest::newRow("termout closes") << "TermoutJumper" << "TermoutJumper=0"
                                    << "TermoutJumper=1" << "TermoutBox" << 0;
    QTest::newRow("termin opens") << "TerminateInJumper" << "TerminateInJumper=1"
                                  << "TerminateInJumper=0" << "TerminateInBox" << 1;
    QTest::newRow("termin closes") << "TerminateInJumper" << "TerminateInJumper=0"
                                   << "TerminateInJumper=1" << "TerminateInBox" << 0;
}

// Sets every jumper of the row to its state; returns what the row names
// wrongly (an unknown jumper or state), or an empty string.
static QString setStates(TMainForm *form, const QString &states)
{
    for (const QString &pair : states.split(' ')) {
        QString state;
        QString error;
        TJumperBase *jumper = jumperOf(form, pair, state, error);
        if (!jumper)
            return error;
        if (auto *three = qobject_cast<TThreeJumper *>(jumper)) {
            bool ok = false;
            const int v = QMetaEnum::fromType<TJumperState>().keyToValue(state.toLatin1(), &ok);
            if (!ok)
                return QStringLiteral("%1: no state %2").arg(jumper->objectName(), state);
            three->setJumperState(TJumperState(v));
        } else if (state == "0" || state == "1") {
            qobject_cast<TTwoJumper *>(jumper)->setClosed(state == "1");
        } else {
            return QStringLiteral("%1: state %2 is neither 0 nor 1")
                .arg(jumper->objectName(), state);
        }
    }
    return {};
}

void tst_MainForm::jumperClickSetsTheCombo()
{
    QFETCH(QString, jumper);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, box);
    QFETCH(int, index);

    QString error = setStates(form, before);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    auto *combo = form->findChild<TComboBox *>(box);
    QVERIFY2(combo, qPrintable(box));
    auto *clicked = form->findChild<TJumperBase *>(jumper);
    QVERIFY2(clicked, qPrintable(jumper));
    combo->setItemIndex(index == 0 ? 1 : 0);
    clicked->Click();
    error = checkStates(form, after);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(combo->ItemIndex(), index);
    QCOMPARE(combo->currentText(), combo->itemText(index));
}

void tst_MainForm::clockJumperClickedThreeTimes()
{
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        form->ClockJumper->Click();
        seen << stateOf(form->ClockJumper) + "/" + form->ClockBox->currentText();
    }
    QCOMPARE(seen, (QStringList{"jsRight/X4", "jsOpen/X1", "jsLeft/X1"}));
}

// Entering a panel once showed item 0 beside any drawing: "X1" next to a
// clock jumper at X4, "RS-485" next to a closed RS-422 jumper. Entry now
// selects the item that names the drawing and leaves the drawing alone.
void tst_MainForm::panelEntrySelectsTheItemOfTheDrawing_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("states"); // left as the user set them
    QTest::addColumn<int>("before");     // what the combo box showed
    QTest::addColumn<int>("expected");

    QTest::newRow("clock X4") << "ClockPanel" << "ClockBox" << "ClockJumper=jsRight" << 0 << 1;
    QTest::newRow("clock X1") << "ClockPanel" << "ClockBox" << "ClockJumper=jsLeft" << 1 << 0;
    QTest::newRow("clock open") << "ClockPanel" << "ClockBox" << "ClockJumper=jsOpen" << 1 << 0;
    QTest::newRow("clock first entry") << "ClockPanel" << "ClockBox" << "ClockJumper=jsLeft"
                                       << -1 << 0;
    QTest::newRow("protocol 422") << "ProtocolPanel" << "ProtocolBox"
                                  << "_422Jumper=1 _485Jumper=0" << 0 << 1;
    QTest::newRow("protocol 485") << "ProtocolPanel" << "ProtocolBox"
                                  << "_422Jumper=0 _485Jumper=1" << 1 << 0;
    QTest::newRow("protocol first entry") << "ProtocolPanel" << "ProtocolBox"
                                          << "_422Jumper=0 _485Jumper=1" << -1 << 0;
    QTest::newRow("termout off") << "TermoutPanel" << "TermoutBox" << "TermoutJumper=0" << 0 << 1;
    QTest::newRow("termout on") << "TermoutPanel" << "TermoutBox" << "TermoutJumper=1" << 1 << 0;
    QTest::newRow("termin off") << "TerminateInPanel" << "TerminateInBox"
                                << "TerminateInJumper=0" << 0 << 1;
    QTest::newRow("termin first entry") << "TerminateInPanel" << "TerminateInBox"
                                        << "TerminateInJumper=1" << -1 << 0;
}

void tst_MainForm::panelEntrySelectsTheItemOfTheDrawing()
{
    QFETCH(QString, panel);
    QFETCH(QString, box);
    QFETCH(QString, states);
    QFETCH(int, before);
    QFETCH(int, expected);

    QString error = setStates(form, states);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    auto *combo = form->findChild<TComboBox *>(box);
    QVERIFY2(combo, qPrintable(box));
    auto *radioPanel = form->findChild<TRadioPanel *>(panel);
    QVERIFY2(radioPanel, qPrintable(panel));
    combo->setItemIndex(before);
    radioPanel->OnEnter()(radioPanel);
    QCOMPARE(combo->ItemIndex(), expected);
    QCOMPARE(combo->currentText(), combo->itemText(expected));
    error = checkStates(form, states);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// The tour opens the clock popup pinned, with the focus in its panel;
// returns the popup, or null when it did not get there.
QWidget *tst_MainForm::tourToClockPopup()
{
    form->show();
    if (!QTest::qWaitForWindowActive(form))
        return nullptr;
    form->BoardImage1->setFirst(form->ClockHighlight);
    SendMessage(form->BoardImage1, WM_STARTTOUR, 0, 0);
    QWidget *popup = form->ClockPanel->window();
    if (popup == form || !QTest::qWaitFor([popup] { return popup->isVisible(); })
        || !activateAndWait(popup)
        || !QTest::qWaitFor([this] {
               return form->ClockPanel->isAncestorOf(QApplication::focusWidget());
           }))
        return nullptr;
    return popup;
}

// The path Qt takes: the clock popup is pinned and holds the focus, the user
// sets X4 on the drawing, activates the main window and then the popup
// again. Qt then moves the focus back into the panel from outside it, which
// runs the panel's entry; the drop-down must still read X4.
void tst_MainForm::reactivatedPopupKeepsTheDrawingsItem()
{
    QWidget *popup = tourToClockPopup();
    QVERIFY(popup);
    QCOMPARE(form->ClockBox->currentText(), QStringLiteral("X1"));

    QTest::mouseClick(form->ClockJumper, Qt::LeftButton);
    QCOMPARE(form->ClockJumper->JumperState(), jsRight);
    QCOMPARE(form->ClockBox->currentText(), QStringLiteral("X4"));

    QVERIFY(activateAndWait(form));
    QVERIFY(!form->ClockPanel->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(activateAndWait(popup));
    QTRY_VERIFY(form->ClockPanel->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(form->ClockJumper->JumperState(), jsRight);
    QCOMPARE(form->ClockBox->currentText(), QStringLiteral("X4"));
}

// Typing "X9" over X4 once left "X9" on show, also after the window was
// closed and opened again, while the drawing, the saved file and the sheet
// said X4. The letters choose an item as the list does, and the drawing
// follows it.
void tst_MainForm::typedLettersLeaveTheDrawnItemShown()
{
    const auto drawnItem = [this] {
        return QString::fromLatin1(form->ClockJumper->JumperState() == jsRight ? "X4" : "X1");
    };
    QWidget *popup = tourToClockPopup();
    QVERIFY(popup);
    QTest::keyClick(form->ClockBox, Qt::Key_Down);
    QCOMPARE(form->ClockJumper->JumperState(), jsRight);

    QTest::keyClicks(form->ClockBox, QStringLiteral("X9"));
    QCOMPARE(form->ClockBox->currentText(), drawnItem());

    popup->close();
    QTRY_VERIFY(!popup->isVisible());
    form->ClockHighlight->FindMenuItem()->trigger();
    QTRY_VERIFY(popup->isVisible());
    QVERIFY(activateAndWait(popup));
    QTRY_VERIFY(form->ClockPanel->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(form->ClockBox->currentText(), drawnItem());
}

// Esc in an option window does what its Done button does; with the
// drop-down list open it closes only the list.
void tst_MainForm::escClosesTheOpenListThenTheOptionWindow()
{
    QWidget *popup = tourToClockPopup();
    QVERIFY(popup);
    QVERIFY(form->ClockHighlight->FPinned);
    form->ClockBox->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form->ClockBox);

    form->ClockBox->showPopup();
    QWidget *list = form->ClockBox->view()->window();
    QTRY_VERIFY(list->isVisible());
    QTest::keyClick(form->ClockBox->view(), Qt::Key_Escape);
    QTRY_VERIFY(!list->isVisible());
    QVERIFY(popup->isVisible());
    QVERIFY(form->ClockHighlight->FPinned);

    QVERIFY(activateAndWait(popup));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!popup->isVisible());
    // As Done: its Settings entry unchecked.
    QVERIFY(!form->ClockHighlight->FindMenuItem()->isChecked());
}

// A rule that sets another control through its writer must never raise
// that control's user event, or the handlers would chase each other.
void tst_MainForm::rulesNeverRaiseAnotherUserEvent()
{
    EventCounter counter;
    for (TComboBox *box : form->findChildren<TComboBox *>())
        counter.watch(box);
    for (TJumperBase *jumper : form->findChildren<TJumperBase *>())
        counter.watch(jumper);

    for (TComboBox *box : form->findChildren<TComboBox *>()) {
        for (int index : {0, 1, -1}) {
            box->setItemIndex(index);
            box->OnChange()(box);
        }
    }
    QCOMPARE(counter.total(), 12); // each direct call, nothing more
    for (TJumperBase *jumper : form->findChildren<TJumperBase *>())
        jumper->Click();
    QCOMPARE(counter.total(), 12 + 5);
    for (TRadioPanel *panel : form->findChildren<TRadioPanel *>())
        panel->OnEnter()(panel);
    QCOMPARE(counter.total(), 17);
}

void tst_MainForm::protocolInvariantHoldsAfterEveryRule()
{
    // A fixed walk over every protocol rule; after each exactly one of the
    // two jumpers is closed.
    const QList<std::function<void()>> steps{
        [&] { form->_422Jumper->Click(); },
        [&] { form->_422Jumper->Click(); },
        [&] { form->_485Jumper->Click(); },
        [&] { form->_485Jumper->Click(); },
        [&] { form->ProtocolBox->setItemIndex(1); form->ProtocolBoxChange(form->ProtocolBox); },
        [&] { form->_485Jumper->Click(); },
        [&] { form->ProtocolBox->setItemIndex(-1); form->ProtocolBoxChange(form->ProtocolBox); },
        [&] { form->ProtocolPanelEnter(form->ProtocolPanel); },
        [&] { form->_422Jumper->Click(); },
    };
    for (int i = 0; i < steps.size(); ++i) {
        steps[i]();
        QVERIFY2(form->_422Jumper->Closed() != form->_485Jumper->Closed(),
                 qPrintable(QString::number(i)));
    }
}

void tst_MainForm::userChoiceByKeyboardRunsTheHandler()
{
    // The real event path: the user picks the next item with the keyboard.
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->ProtocolPanel->show();
    form->ProtocolBox->setFocus();
    form->ProtocolBox->setItemIndex(0);
    QTest::keyClick(form->ProtocolBox, Qt::Key_Down);
    QCOMPARE(form->ProtocolBox->ItemIndex(), 1);
    QVERIFY(form->_422Jumper->Closed());
    QVERIFY(!form->_485Jumper->Closed());
}

void tst_MainForm::exitClosesTheWindow()
{
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->Exit2->trigger();
    QTRY_VERIFY(!form->isVisible());
}

// Ctrl+Q ends the program as File, Exit does and F1 shows the instructions,
// in the main window and in its option windows (tool windows, which Qt
// lets the keys of their main window reach) alike.
void tst_MainForm::menuKeysWorkInEveryWindow_data()
{
    QTest::addColumn<bool>("inOptionWindow");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("quits");

    const QKeySequence quit(Qt::CTRL | Qt::Key_Q);
    const QKeySequence help(Qt::Key_F1);
    QTest::newRow("Ctrl+Q in the main window") << false << quit << true;
    QTest::newRow("Ctrl+Q in an option window") << true << quit << true;
    QTest::newRow("F1 in the main window") << false << help << false;
    QTest::newRow("F1 in an option window") << true << help << false;
}

void tst_MainForm::menuKeysWorkInEveryWindow()
{
    QFETCH(bool, inOptionWindow);
    QFETCH(QKeySequence, keys);
    QFETCH(bool, quits);

    // Without the set-up at the first idle moment the instructions appear
    // only when asked for.
    Application()->setOnIdle({});
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QWidget *window = form;
    if (inOptionWindow) {
        form->ClockHighlight->FindMenuItem()->trigger();
        window = form->ClockPanel->window();
        QVERIFY(window != form);
        QVERIFY(activateAndWait(window));
    }
    QTest::keySequence(window, keys);
    if (quits) {
        QTRY_VERIFY(!form->isVisible());
    } else {
        QTRY_VERIFY(form->SetSup->HelpForm() && form->SetSup->HelpForm()->isVisible());
        QVERIFY(form->isVisible());
    }
}

// An option window opened from the Settings menu showed no focus until the
// first Tab: the focus sat on its option panel, which draws none, and the
// style drew a focus frame only after a key had moved the focus.
void tst_MainForm::optionWindowShowsItsFocusAtOnce()
{
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->ClockHighlight->FindMenuItem()->trigger();
    QWidget *popup = form->ClockPanel->window();
    QVERIFY(popup != form);
    QVERIFY(activateAndWait(popup));
    QTRY_COMPARE(QApplication::focusWidget(), form->ClockBox);

    // What the style is told when it draws the box, and what it draws.
    QStyleOptionComboBox option;
    option.initFrom(form->ClockBox);
    QVERIFY(option.state & QStyle::State_HasFocus);
    QVERIFY(option.state & QStyle::State_KeyboardFocusChange);
    const QImage framed = form->ClockBox->grab().toImage();
    popup->setAttribute(Qt::WA_KeyboardFocusChange, false);
    QVERIFY(form->ClockBox->grab().toImage() != framed);
}


// The support layer's windows among the application's top-level windows,
// by class: the set-up must have built each of them exactly once.
static int topLevelCount(const char *className)
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits(className))
            ++n;
    return n;
}

// Guards against a creation handler that installs nothing, or an idle event
// that is not the support component's set-up.
void tst_MainForm::creationInstallsTheSupportersIdleSetup()
{
    QVERIFY(Application()->onIdle());
    QVERIFY(!form->SetSup->HelpForm());
    QVERIFY(!form->SetSup->HeaderLabel());

    bool done = true;
    TIdleEvent idle = Application()->onIdle(); // the handler clears the event
    idle(Application(), done);

    QVERIFY(form->SetSup->HelpForm());
    QVERIFY(form->SetSup->TechForm());
    QVERIFY(!form->SetSup->PCIForm());
    QVERIFY(!Application()->onIdle());
    QVERIFY(done);
    QCOMPARE(form->SetSup->HeaderLabel()->text(),
             QStringLiteral("TWINPORT-2 Series Settings Program"));
    QCOMPARE(form->SetSup->HeaderLabel()->parentWidget(), form->centralWidget());
    QCOMPARE(form->SetSup->HelpForm()->windowTitle(),
             QStringLiteral("Instructions for Settings utility"));
    QCOMPARE(form->SetSup->TechForm()->windowTitle(), QStringLiteral("Technical Support"));
}

// Guards against a set-up that runs again at later idle moments (a second
// header line, windows built twice) or never runs from the event loop, and
// against an installed-cards entry in the File menu without card texts.
void tst_MainForm::setupRunsOnceAtTheFirstIdleMoment()
{
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QVERIFY(runLoopUntil([&] { return form->SetSup->HelpForm() != nullptr; }));
    QVERIFY(!Application()->onIdle());
    const QPointer<THelpForm> help = form->SetSup->HelpForm();
    const QPointer<QLabel> header = form->SetSup->HeaderLabel();

    // The instructions open by themselves on the supporter's timer; the loop
    // has been idle many times by then.
    QVERIFY(runLoopUntil([&] { return help->isVisible(); }));
    QVERIFY(!form->SetSup->isHelpPending());
    QCOMPARE(form->SetSup->HelpForm(), help.data());
    QCOMPARE(form->SetSup->HeaderLabel(), header.data());
    QCOMPARE(form->findChildren<QLabel *>(QStringLiteral("HeaderLabel")).size(), 1);
    QCOMPARE(topLevelCount("THelpForm"), 1);
    QCOMPARE(topLevelCount("TTechForm"), 1);
    QCOMPARE(topLevelCount("TPCIForm"), 0);
    QVERIFY(!Application()->onIdle());
    QCOMPARE(header->text(), QStringLiteral("TWINPORT-2 Series Settings Program"));

    // No installed-cards entry joins the File menu.
    QCOMPARE(form->File1->count(), 7);
    QCOMPARE(form->File1->item(0)->objectName(), QStringLiteral("OpenSettings1"));
    QCOMPARE(form->File1->item(6), form->Exit2);

    help->hide();
}

void tst_MainForm::helpCommandBeforeSetupRunsItAndShowsTheWindow_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window"); // class of the window it shows

    QTest::newRow("how to use") << "Howtousethisprogram1" << "THelpForm";
    QTest::newRow("technical support") << "TechnicalSupport1" << "TTechForm";
}

// The Help commands expect the set-up's windows; chosen before the first
// idle moment they must not dereference missing windows, and the set-up
// they run must still be the only one.
void tst_MainForm::helpCommandBeforeSetupRunsItAndShowsTheWindow()
{
    QFETCH(QString, item);
    QFETCH(QString, window);

    QVERIFY(Application()->onIdle());
    form->findChild<TMenuItem *>(item)->trigger();

    QWidget *shown = item == "TechnicalSupport1"
                         ? static_cast<QWidget *>(form->SetSup->TechForm())
                         : form->SetSup->HelpForm();
    QVERIFY(shown);
    QVERIFY(shown->inherits(qPrintable(window)));
    QVERIFY(shown->isVisible());
    QVERIFY(!Application()->onIdle());

    // Later idle moments and the supporter's timer build nothing more.
    form->show();
    QVERIFY(runLoopUntil([&] { return form->SetSup->HelpForm()->isVisible(); }));
    QCOMPARE(topLevelCount("THelpForm"), 1);
    QCOMPARE(topLevelCount("TTechForm"), 1);
    QCOMPARE(form->findChildren<QLabel *>(QStringLiteral("HeaderLabel")).size(), 1);
    QCOMPARE(form->SetSup->HeaderLabel()->text(),
             QStringLiteral("TWINPORT-2 Series Settings Program"));
}

void tst_MainForm::helpCommandOnVisibleWindowLeavesItAlone_data()
{
    QTest::addColumn<QString>("item");

    QTest::newRow("how to use") << "Howtousethisprogram1";
    QTest::newRow("technical support") << "TechnicalSupport1";
}

// Choosing the command again must not show the window anew: the
// instructions window centres itself on every show, which would throw away
// where the user put it, and it must not be pulled in front either.
void tst_MainForm::helpCommandOnVisibleWindowLeavesItAlone()
{
    QFETCH(QString, item);

    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QVERIFY(runLoopUntil([&] {
        return form->SetSup->HelpForm() && form->SetSup->HelpForm()->isVisible();
    }));
    auto *command = form->findChild<TMenuItem *>(item);
    command->trigger();
    QWidget *window = item == "TechnicalSupport1"
                          ? static_cast<QWidget *>(form->SetSup->TechForm())
                          : form->SetSup->HelpForm();
    QVERIFY(window->isVisible());
    // Under a window manager the instructions window is centred again once
    // its frame is known; the user's move comes after that. The system
    // chooses where the technical-support window opens.
    if (window == form->SetSup->HelpForm())
        QVERIFY(waitPlaced(window));
    // A window manager places a window it maps before the first expose: a
    // move sent earlier would be undone by its placement.
    QTRY_VERIFY(window->windowHandle()->isExposed());

    const QRect moved(window->geometry().topLeft() + QPoint(37, 23),
                      window->size() + QSize(40, 30));
    window->setGeometry(moved);
    QTRY_COMPARE(window->geometry(), moved);
    QVERIFY(activateAndWait(form));

    int shows = 0;
    struct ShowCounter : QObject
    {
        int *count;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Show)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &shows;
    window->installEventFilter(&counter);

    command->trigger();
    // An activation asked of a window manager is granted a round trip later.
    WindowManagerProbe windowManager;
    QVERIFY(windowManager.roundTrip());
    QCoreApplication::processEvents();
    window->removeEventFilter(&counter);
    QCOMPARE(shows, 0);
    QVERIFY(window->isVisible());
    QCOMPARE(window->geometry(), moved);
    // The command must not pull its window in front: the focus stays with
    // the main window.
    if (windowManager.usable())
        QCOMPARE(windowManager.inputFocus(), xcb_window_t(form->winId()));
    QVERIFY(QApplication::activeWindow() != window);
}

// The application outlives the main window: an idle moment after the window
// and its support component are gone must not call into the destroyed
// component (nor try the set-up without a main window).
void tst_MainForm::idleMomentAfterTheWindowIsGoneDoesNothing()
{
    const TIdleEvent idle = Application()->onIdle();
    QVERIFY(idle);
    delete form;
    form = nullptr;

    int reports = 0;
    const auto connection = connect(Application(), &TApplication::exceptionReported, this,
                                    [&reports] { ++reports; });
    bool done = true;
    try {
        idle(Application(), done);
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
    disconnect(connection);
    QCOMPARE(reports, 0);
    QVERIFY(done);
    QVERIFY(!Application()->onIdle());
    QCOMPARE(topLevelCount("THelpForm"), 0);
}

QTEST_MAIN(tst_MainForm)
#include "tst_mainform.moc"
