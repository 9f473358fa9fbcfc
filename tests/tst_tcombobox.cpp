#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "TComboBox.h"

// The combo box of the option panels: its change event comes from the user
// only, and its index names the item the text field shows.
class tst_TComboBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsEmptyWithoutSelection();
    void indexSetByCodeRaisesNoChange_data();
    void indexSetByCodeRaisesNoChange();
    void choosingAnItemRaisesChange();
    void typedTextNamesTheMatchingItem_data();
    void typedTextNamesTheMatchingItem();
    void typedTextIsNeverInsertedAsItem();
    void indexSetByCodeReplacesTypedText_data();
    void indexSetByCodeReplacesTypedText();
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
    QVERIFY(b.box->isEditable());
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

// Guards against an index that kept naming the previously chosen item while
// the text field showed another item typed in by hand, and against a change
// event that saw the typed letters before the completion filled in the item.
void tst_TComboBox::typedTextNamesTheMatchingItem_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("expected");

    QTest::newRow("other item over a selection") << 1 << "X1" << "X1" << 0;
    QTest::newRow("item over no selection") << -1 << "X4" << "X4" << 1;
    QTest::newRow("completed item") << 1 << "X" << "X1" << 0;
    QTest::newRow("item in other case") << 0 << "x4" << "x4" << 1;
    QTest::newRow("no item") << 0 << "X2" << "X2" << -1;
    QTest::newRow("no item over no selection") << -1 << "COM" << "COM" << -1;
}

void tst_TComboBox::typedTextNamesTheMatchingItem()
{
    QFETCH(int, start);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, expected);

    Box b;
    QVERIFY(b.show());
    b.box->setItemIndex(start);
    b.box->lineEdit()->selectAll();
    // Keys go to the combo box, which holds the focus, as the user's do.
    QTest::keyClicks(b.box, typed);
    QCOMPARE(b.box->currentText(), shown);
    QCOMPARE(b.box->ItemIndex(), expected);
    // One change per key, the last one seeing what the user sees.
    QCOMPARE(b.changes.size(), typed.size());
    QCOMPARE(b.changes.last(), QStringLiteral("%1:%2").arg(shown).arg(expected));
}

void tst_TComboBox::typedTextIsNeverInsertedAsItem()
{
    Box b;
    QVERIFY(b.show());
    QTest::keyClicks(b.box->lineEdit(), QStringLiteral("X8"));
    QTest::keyClick(b.box->lineEdit(), Qt::Key_Return);
    QCOMPARE(b.box->Items(), (QStringList{"X1", "X4"}));
    QCOMPARE(b.box->ItemIndex(), -1);
}

// A panel entry sets item 0 again after the user typed over it.
void tst_TComboBox::indexSetByCodeReplacesTypedText_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");

    QTest::newRow("same item") << 0 << 0 << "X1";
    QTest::newRow("other item") << 0 << 1 << "X4";
    QTest::newRow("none") << 0 << -1 << "";
    QTest::newRow("none over none") << -1 << -1 << "";
}

void tst_TComboBox::indexSetByCodeReplacesTypedText()
{
    QFETCH(int, start);
    QFETCH(int, index);
    QFETCH(QString, text);

    Box b;
    QVERIFY(b.show());
    b.box->setItemIndex(start);
    b.box->lineEdit()->selectAll();
    QTest::keyClicks(b.box, QStringLiteral("COM"));
    QCOMPARE(b.box->ItemIndex(), -1);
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
