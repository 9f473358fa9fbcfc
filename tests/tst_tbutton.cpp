/*
 * Qt Test cases for TButton that build a window with a line edit and two TButtons, one set as the
 * default and one as the cancel button. Each case sends keys through QTest and compares the
 * captions collected by the buttons' click handlers. Each test makes its own Window on the stack.
 * init and cleanup check that no top-level widget exists before and after each case, so a window
 * left over from one case would fail the next. The _data methods store keys and modifiers as ints,
 * and the tests cast them back to Qt types.
 */
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "TButton.h"

// The default (Enter) and cancel (Esc) roles of buttons on plain windows.
class tst_TButton : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keysPressTheButtonOfTheirRole_data();
    void keysPressTheButtonOfTheirRole();
    void rolesSwitchedOffLeaveTheKeysAlone();
    void keysActOnlyInTheButtonsWindow();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
};

namespace {

// Test fixture: clicks records the caption of each button whose handler ran, in order, so one
// comparison checks both which buttons were pressed and how many times.
struct Window
{
    QStringList clicks;
    QWidget window;
    QLineEdit *edit = nullptr;
    TButton *ok = nullptr;
    TButton *cancel = nullptr;

    // The edit and both buttons are children of window, so they are destroyed with it when the
    // Window goes out of scope.
    Window()
    {
        edit = new QLineEdit(&window);
        ok = new TButton(&window);
        ok->setText(QStringLiteral("OK"));
        ok->setDefaultButton(true);
        cancel = new TButton(&window);
        cancel->setText(QStringLiteral("Cancel"));
        cancel->setCancel(true);
        for (TButton *b : {ok, cancel})
            b->setOnClick([this](QObject *sender) {
                clicks << qobject_cast<TButton *>(sender)->text();
            });
    }
    // Returns false instead of failing so that callers can wrap it in QVERIFY. Focus goes to the
    // edit, so keys reach the window through a widget that is not a button.
    bool show()
    {
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        edit->setFocus();
        return edit->hasFocus();
    }
};

} // namespace

void tst_TButton::init()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_TButton::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_TButton::keysPressTheButtonOfTheirRole_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("pressed");

    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << "OK";
    // A real keypad Enter key comes with KeypadModifier, so this row sends that modifier too.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "OK";
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << "Cancel";
}

void tst_TButton::keysPressTheButtonOfTheirRole()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, pressed);

    Window w;
    QVERIFY(w.ok->isDefaultButton());
    QVERIFY(w.cancel->isCancel());
    QVERIFY(w.show());
    QTest::keyClick(w.edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w.clicks, QStringList{pressed});
}

void tst_TButton::rolesSwitchedOffLeaveTheKeysAlone()
{
    Window w;
    w.ok->setDefaultButton(true); // again: still one role, one press
    // With both roles switched off, neither Return nor Escape may reach a handler.
    w.ok->setDefaultButton(false);
    w.cancel->setCancel(false);
    QVERIFY(!w.ok->isDefaultButton());
    QVERIFY(!w.cancel->isCancel());
    QVERIFY(w.show());
    QTest::keyClick(w.edit, Qt::Key_Return);
    QTest::keyClick(w.edit, Qt::Key_Escape);
    QCOMPARE(w.clicks, QStringList());

    // Switching the role back on twice after it was off must still give exactly one press for one
    // Return.
    w.ok->setDefaultButton(true);
    w.ok->setDefaultButton(true);
    QTest::keyClick(w.edit, Qt::Key_Return);
    QCOMPARE(w.clicks, QStringList{"OK"});
}

void tst_TButton::keysActOnlyInTheButtonsWindow()
{
    Window w;
    QVERIFY(w.show());
    // A separate top-level window takes activation, and keys typed there must not reach w's
    // buttons. other is declared after w, so it is destroyed first, and both are gone before
    // cleanup checks.
    QWidget other;
    auto *edit = new QLineEdit(&other);
    other.show();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(w.clicks, QStringList());
}

// A keyboard user who tabs to a button and presses Enter means that button,
// whether or not the window has a default button.
void tst_TButton::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<bool>("withDefault");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("pressed");

    // Cancel holds the focus in every row, so Return and Enter press it even while OK is the
    // default.
    QTest::newRow("Return, other button default") << true << int(Qt::Key_Return) << "Cancel";
    QTest::newRow("Enter, other button default") << true << int(Qt::Key_Enter) << "Cancel";
    QTest::newRow("Return, no default") << false << int(Qt::Key_Return) << "Cancel";
    QTest::newRow("Esc still cancels") << true << int(Qt::Key_Escape) << "Cancel";
}

void tst_TButton::enterPressesTheFocusedButton()
{
    QFETCH(bool, withDefault);
    QFETCH(int, key);
    QFETCH(QString, pressed);

    Window w;
    w.ok->setDefaultButton(withDefault);
    QVERIFY(w.show());
    // Moved after show because show puts the focus on the edit.
    w.cancel->setFocus();
    QVERIFY(w.cancel->hasFocus());
    QTest::keyClick(w.cancel, Qt::Key(key));
    QCOMPARE(w.clicks, QStringList{pressed});
}

QTEST_MAIN(tst_TButton)
#include "tst_tbutton.moc"
