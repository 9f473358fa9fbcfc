#include <QAbstractItemView>
#include <QApplication>
#include <QStyleHints>
#include <QTest>

#include "TComboBox.h"

// The combo box of the option panels: its change event comes from the user
// only, and it shows one of its items or none, never text of its own.
class tst_TComboBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsEmptyWithoutSelection();
    void indexSetByCodeRaisesNoChange_data();
    void indexSetByCodeRaisesNoChange();
    void choosingAnItemRaisesChange();
    void typingChoosesAnItemByItsFirstLetters_data();
    void typingChoosesAnItemByItsFirstLetters();
    void typedTextIsNeverInsertedAsItem();
    void indexSetByCodeReplacesTypedChoice_data();
    void indexSetByCodeReplacesTypedChoice();
    void listItemsTakeTheItemHeight_data();
    void listItemsTakeTheItemHeight();

private:
    struct Box
    {
        QStringList changes; // the text and index seen by each change event
        QWidget window;
        TComboBox *box = nullptr;

        Box()
        {
            box = new TComboBox(&window);
            box->setGeometry(10, 10, 120, 21);
            box->setItems({QStringLiteral("X1"), QStringLiteral("X4")});
            box->setOnChange([this](QObject *sender) {
                auto *b = qobject_cast<TComboBox *>(sender);
                changes << QStringLiteral("%1:%2").arg(b->currentText()).arg(b->ItemIndex());
            });
        }
        bool show()
        {
            window.show();
            box->setFocus();
            return QTest::qWaitForWindowActive(&window);
        }
    };
};

void tst_TComboBox::initTestCase()
{
    // The letters of one row make one search however slowly a loaded
    // machine delivers them.
    QGuiApplication::styleHints()->setKeyboardInputInterval(60 * 1000);
}

void tst_TComboBox::init()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_TComboBox::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_TComboBox::startsEmptyWithoutSelection()
{
    Box b;
    QCOMPARE(b.box->ItemIndex(), -1);
    QCOMPARE(b.box->currentText(), QString());
    QCOMPARE(b.box->Items(), (QStringList{"X1", "X4"}));
    QVERIFY(!b.box->isEditable());
}

void tst_TComboBox::indexSetByCodeRaisesNoChange_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("text");

    QTest::newRow("first item") << -1 << 0 << 0 << "X1";
    QTest::newRow("second item") << 0 << 1 << 1 << "X4";
    QTest::newRow("same item again") << 1 << 1 << 1 << "X4";
    QTest::newRow("none") << 1 << -1 << -1 << "";
    // An index outside the items selects nothing.
    QTest::newRow("past the end") << 0 << 2 << -1 << "";
    QTest::newRow("below -1") << 1 << -5 << -1 << "";
}

void tst_TComboBox::indexSetByCodeRaisesNoChange()
{
    QFETCH(int, start);
    QFETCH(int, index);
    QFETCH(int, expected);
    QFETCH(QString, text);

    Box b;
    QVERIFY(b.show());
    b.box->setItemIndex(start);
    b.box->setItemIndex(index);
    QCOMPARE(b.box->ItemIndex(), expected);
    QCOMPARE(b.box->currentText(), text);
    QCOMPARE(b.changes, QStringList());
}

void tst_TComboBox::choosingAnItemRaisesChange()
{
    Box b;
    QVERIFY(b.show());
    b.box->setItemIndex(0);
    // The arrow keys choose the next item as the drop-down list would.
    QTest::keyClick(b.box, Qt::Key_Down);
    QCOMPARE(b.changes, QStringList{"X4:1"});
    QTest::keyClick(b.box, Qt::Key_Up);
    QCOMPARE(b.changes, (QStringList{"X4:1", "X1:0"}));
}

// Guards against a drop-down that kept typed text no item spells ("X9"
// over X4) on show while its drawing, the saved file and the sheet went by
// the item chosen before. Typing chooses an item by its first letters, as a
// drop-down list does, with one change event for each item reached, seeing
// that item; letters that spell no further item leave it alone.
void tst_TComboBox::typingChoosesAnItemByItsFirstLetters_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("changes");

    QTest::newRow("letter over no selection") << -1 << "X" << "X1" << QStringList{"X1:0"};
    QTest::newRow("letter again goes to the next item") << 0 << "X" << "X4"
                                                        << QStringList{"X4:1"};
    QTest::newRow("letter in other case") << -1 << "x" << "X1" << QStringList{"X1:0"};
    QTest::newRow("letters spelling an item") << -1 << "X4" << "X4"
                                              << QStringList{"X1:0", "X4:1"};
    QTest::newRow("letters past every item") << 1 << "X9" << "X1" << QStringList{"X1:0"};
    QTest::newRow("no item starts so") << 1 << "Z9" << "X4" << QStringList();
    QTest::newRow("no item starts so, none shown") << -1 << "COM" << "" << QStringList();
}

void tst_TComboBox::typingChoosesAnItemByItsFirstLetters()
{
    QFETCH(int, start);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QStringList, changes);

    Box b;
    QVERIFY(b.show());
    b.box->setItemIndex(start);
    // Keys go to the combo box, which holds the focus, as the user's do.
    QTest::keyClicks(b.box, typed);
    QCOMPARE(b.box->currentText(), shown);
    QCOMPARE(b.box->ItemIndex(), b.box->findText(shown, Qt::MatchExactly));
    QCOMPARE(b.changes, changes);
}

void tst_TComboBox::typedTextIsNeverInsertedAsItem()
{
    Box b;
    QVERIFY(b.show());
    QTest::keyClicks(b.box, QStringLiteral("X8"));
    QTest::keyClick(b.box, Qt::Key_Return);
    QCOMPARE(b.box->Items(), (QStringList{"X1", "X4"}));
    QCOMPARE(b.box->currentText(), QStringLiteral("X1"));
}

// A panel entry sets the drawn item again after the user typed a choice.
void tst_TComboBox::indexSetByCodeReplacesTypedChoice_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");

    QTest::newRow("same item") << 0 << "X1";
    QTest::newRow("other item") << 1 << "X4";
    QTest::newRow("none") << -1 << "";
}

void tst_TComboBox::indexSetByCodeReplacesTypedChoice()
{
    QFETCH(int, index);
    QFETCH(QString, text);

    Box b;
    QVERIFY(b.show());
    QTest::keyClicks(b.box, QStringLiteral("X"));
    QCOMPARE(b.changes, QStringList{"X1:0"});
    b.changes.clear();
    b.box->setItemIndex(index);
    QCOMPARE(b.box->currentText(), text);
    QCOMPARE(b.box->ItemIndex(), index);
    QCOMPARE(b.changes, QStringList());
}

// ItemHeight was once stored and never reached the list.
void tst_TComboBox::listItemsTakeTheItemHeight_data()
{
    QTest::addColumn<int>("height");
    QTest::newRow("default 13") << 0;
    QTest::newRow("taller") << 24;
    QTest::newRow("shorter") << 9;
}

void tst_TComboBox::listItemsTakeTheItemHeight()
{
    QFETCH(int, height);
    Box b;
    if (height == 0) {
        height = 13;
        QCOMPARE(b.box->ItemHeight(), height);
    } else {
        b.box->setItemHeight(height);
    }
    QVERIFY(b.show());
    b.box->showPopup();
    QAbstractItemView *list = b.box->view();
    QTRY_VERIFY(list->isVisible());
    for (int row = 0; row < b.box->count(); ++row)
        QCOMPARE(list->visualRect(list->model()->index(row, 0)).height(), height);
    b.box->hidePopup();
}

QTEST_MAIN(tst_TComboBox)
#include "tst_tcombobox.moc"
