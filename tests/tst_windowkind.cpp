#include <QTest>
#include <QWidget>

#include "WindowKind.h"

Q_DECLARE_METATYPE(WindowKeeper::Role)

// What each kind of window tells the window manager, one row per rule.
class tst_WindowKind : public QObject
{
    Q_OBJECT

private slots:
    void flags_data();
    void flags();
    void windowType_data();
    void windowType();
    void mainWindowKeepsItsOwnFlags();
};

void tst_WindowKind::flags_data()
{
    QTest::addColumn<WindowKeeper::Role>("role");
    QTest::addColumn<Qt::WindowFlags>("flag");
    QTest::addColumn<bool>("set");
    using R = WindowKeeper::Role;
    // Option windows covered a browser the user switched to: stay-on-top
    // puts a window above every program.
    QTest::newRow("tool window not on top of other programs")
        << R::Tool << Qt::WindowFlags(Qt::WindowStaysOnTopHint) << false;
    QTest::newRow("support window not on top of other programs")
        << R::Support << Qt::WindowFlags(Qt::WindowStaysOnTopHint) << false;
    // Option windows offered maximise and minimise, which they refuse; a
    // maximised popup covered the guide.
    QTest::newRow("tool window has no maximise button")
        << R::Tool << Qt::WindowFlags(Qt::WindowMaximizeButtonHint) << false;
    QTest::newRow("tool window has no minimise button")
        << R::Tool << Qt::WindowFlags(Qt::WindowMinimizeButtonHint) << false;
    // Without it some of Qt's platforms give the window a window's default
    // buttons besides the ones named.
    QTest::newRow("tool window's buttons are its own")
        << R::Tool << Qt::WindowFlags(Qt::CustomizeWindowHint) << true;
    // A caption bar with a close box, small as a tool window's; transient
    // for the main window (Qt writes WM_TRANSIENT_FOR for tool windows),
    // so it stays above that window.
    QTest::newRow("tool window is a tool window")
        << R::Tool << Qt::WindowFlags(Qt::Tool) << true;
    QTest::newRow("tool window has a caption")
        << R::Tool << Qt::WindowFlags(Qt::WindowTitleHint) << true;
    QTest::newRow("tool window has a close box")
        << R::Tool << Qt::WindowFlags(Qt::WindowCloseButtonHint) << true;
    // The instructions went under the main window when it was clicked:
    // Qt writes WM_TRANSIENT_FOR for dialogs, not for plain windows.
    QTest::newRow("support window is transient for the main window")
        << R::Support << Qt::WindowFlags(Qt::Dialog) << true;
    // A support window may be maximised and minimised (with the program).
    QTest::newRow("support window has maximise and minimise buttons")
        << R::Support << Qt::WindowFlags(Qt::WindowMinMaxButtonsHint) << true;
    // Naming any button, a window has only the buttons named: a support
    // window lost its close box and caption.
    QTest::newRow("support window has a close box")
        << R::Support << Qt::WindowFlags(Qt::WindowCloseButtonHint) << true;
    QTest::newRow("support window has a caption and window menu")
        << R::Support << (Qt::WindowTitleHint | Qt::WindowSystemMenuHint) << true;
}

void tst_WindowKind::flags()
{
    QFETCH(WindowKeeper::Role, role);
    QFETCH(Qt::WindowFlags, flag);
    QFETCH(bool, set);
    const Qt::WindowFlags flags = WindowKind::of(role).flags;
    QCOMPARE((flags & flag) == flag, set);

    // The window given its kind has the flags, as Qt keeps them.
    QWidget main;
    auto *window = new QWidget(&main, Qt::Window);
    WindowKind::apply(window, role);
    QCOMPARE((window->windowFlags() & flag) == flag, set);
}

void tst_WindowKind::windowType_data()
{
    QTest::addColumn<WindowKeeper::Role>("role");
    QTest::addColumn<QByteArrayList>("types");
    using R = WindowKeeper::Role;
    // openbox ignores the Motif hints and offers maximise and minimise to
    // utility windows (a tool window's type in Qt); it withdraws both from
    // a toolbar, with the same frame, focus and stacking.
    QTest::newRow("tool window is a toolbar to the window manager")
        << R::Tool << QByteArrayList{"TOOLBAR", "UTILITY"};
    // Qt's type from the flags: a dialog, as window managers take a
    // transient window with no type of its own.
    QTest::newRow("support window keeps Qt's type") << R::Support << QByteArrayList{};
}

void tst_WindowKind::windowType()
{
    QFETCH(WindowKeeper::Role, role);
    QFETCH(QByteArrayList, types);
    QCOMPARE(WindowKind::of(role).netWmTypes, types);
}

// The main window's flags are its own (the program's main form says them).
void tst_WindowKind::mainWindowKeepsItsOwnFlags()
{
    QWidget main(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    const Qt::WindowFlags before = main.windowFlags();
    WindowKind::apply(&main, WindowKeeper::Role::Main);
    QCOMPARE(main.windowFlags(), before);
}

QTEST_MAIN(tst_WindowKind)
#include "tst_windowkind.moc"
