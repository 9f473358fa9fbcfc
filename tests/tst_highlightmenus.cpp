/*
 * Checks how highlight circles on a TBoardImage add type menus and entries to a TMainMenu, and how
 * those entries drive pinning, popups, next/previous stepping and the tour. Most tests build a
 * HighlightFixture, show it, and then inspect menu captions, component names and check marks,
 * along with the circles' FPrepared, FPinned, FLit and FPopup fields. A few tests build their own
 * QMainWindow, menu and board instead. Entries are added as circles paint, so tests show the
 * window and wait for FPrepared, or grab a circle, before reading the menu. init and cleanup
 * require that no top-level window survives a test.
 */
#include <QTest>

#include "HighlightFixture.h"

// Slots fall into two groups: how menus and entries are built, then how entries, popups, pins and
// the tour work together.
class tst_HighlightMenus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void entriesFollowFirstPaintOrder();
    void takenNameMovesToNextNumber();
    void typeMenusStandBeforeListedCaptions_data();
    void typeMenusStandBeforeListedCaptions();
    void sameTitleUnderOtherTypeGetsNextNumber();
    void existingTypeMenuIsUsedAsIs();
    void emptyTitleCreatesMenuWithoutEntry();
    void noMenuMeansNoEntries();

    void checkMarkFollowsPin();
    void checkedEntryClosesPopupOwnedByLinkedCircle();
    void keyboardChoiceOfShownEntryPinsThenCloses();
    void nextAndPreviousWrap_data();
    void nextAndPreviousWrap();
    void singleEntryReopensPinned();
    void circleWithoutEntryIgnoresPreviousAndNext();
    void tourPinsFirstCircle();
    void tourWithoutFirstDoesNothing();

private:
    static TPopupForm *openPinned(TBoardHighlight *circle);
};

void tst_HighlightMenus::init()
{
    // Each test must start with no top-level window open; the names strayWindows() returns,
    // joined, become the failure message.
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(strayWindows().join(", ")));
}

void tst_HighlightMenus::cleanup()
{
    // Puts the pointer at one fixed screen position after every test, so no test inherits a
    // pointer position left by the one before.
    QCursor::setPos(790, 590);
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(strayWindows().join(", ")));
}

// Triggers the circle's menu entry, which pins the circle and shows its popup as the other tests
// check, then returns that popup. FindMenuItem() is dereferenced, so only circles that have an
// entry may be passed.
TPopupForm *tst_HighlightMenus::openPinned(TBoardHighlight *circle)
{
    circle->FindMenuItem()->trigger();
    return HighlightFixture::popupOf(circle);
}

void tst_HighlightMenus::entriesFollowFirstPaintOrder()
{
    HighlightFixture f;
    QVERIFY(f.show());
    QCOMPARE(HighlightFixture::captions(f.menu->items()),
             (QStringList{"&File", "&Settings", "&Help"}));
    TMenuItem *settings = f.typeMenu(QStringLiteral("&Settings"));
    QCOMPARE(settings->objectName(), QStringLiteral("Settings1"));
    // Type menus and their entries are parented to the main window itself, not to the menu bar or
    // the board, and every entry starts unchecked.
    QCOMPARE(settings->parent(), f.window.data());
    QCOMPARE(HighlightFixture::captions(settings->items()),
             (QStringList{"&Communication Protocol", "Clock &Rate", "&Output Termination"}));
    QCOMPARE(HighlightFixture::names(settings->items()),
             (QStringList{"CommunicationProtocol1", "ClockRate1", "OutputTermination1"}));
    for (const TMenuItem *entry : settings->items()) {
        QCOMPARE(entry->parent(), f.window.data());
        QVERIFY(!entry->isChecked());
    }
    // The first protocol circle records the main menu it registered with.
    QCOMPARE(f.proto0->FMenu.data(), f.menu);
}

// Names are unique among all components of the main window, at any depth.
void tst_HighlightMenus::takenNameMovesToNextNumber()
{
    HighlightFixture f;
    auto *taken = new QObject(f.central);
    taken->setObjectName(QStringLiteral("Settings1"));
    auto *alsoTaken = new QObject(f.window);
    // Name lookup ignores case: "clockrate1" still takes ClockRate1, so the clock entry becomes
    // ClockRate2.
    alsoTaken->setObjectName(QStringLiteral("clockrate1"));
    QVERIFY(f.show());
    QCOMPARE(f.typeMenu(QStringLiteral("&Settings"))->objectName(), QStringLiteral("Settings2"));
    QCOMPARE(f.clock->FindMenuItem()->objectName(), QStringLiteral("ClockRate2"));
}

void tst_HighlightMenus::typeMenusStandBeforeListedCaptions_data()
{
    // Each row gives the captions already on the bar, one circle per type letter (o options, c
    // calibration, anything else settings) and the expected bar. In "all three, painted in
    // reverse" the circles paint o, c, s, yet the result reads Settings, Calibration, Options, all
    // ahead of Help: type menus take a fixed type order, not paint order, and Extra stays behind
    // Help. Without Help they are appended after the last caption.
    QTest::addColumn<QStringList>("bar");   // captions before the circles paint
    QTest::addColumn<QStringList>("types"); // one circle of each, in child order
    QTest::addColumn<QStringList>("result");

    QTest::newRow("settings before help")
        << QStringList{"&File", "&Help"} << QStringList{"s"}
        << QStringList{"&File", "&Settings", "&Help"};
    QTest::newRow("all three, painted in reverse")
        << QStringList{"&File", "&Help", "&Extra"} << QStringList{"o", "c", "s"}
        << QStringList{"&File", "&Settings", "&Calibration", "&Options", "&Help", "&Extra"};
    QTest::newRow("options then settings")
        << QStringList{"&File", "&Help"} << QStringList{"o", "s"}
        << QStringList{"&File", "&Settings", "&Options", "&Help"};
    QTest::newRow("no help: appended")
        << QStringList{"&File"} << QStringList{"o"} << QStringList{"&File", "&Options"};
    QTest::newRow("no help: settings before calibration")
        << QStringList{"&File"} << QStringList{"c", "s"}
        << QStringList{"&File", "&Settings", "&Calibration"};
    QTest::newRow("empty bar") << QStringList{} << QStringList{"s"} << QStringList{"&Settings"};
}

void tst_HighlightMenus::typeMenusStandBeforeListedCaptions()
{
    QFETCH(QStringList, bar);
    QFETCH(QStringList, types);
    QFETCH(QStringList, result);

    // Builds its own window so the bar holds exactly the row's captions; this window is never
    // shown.
    QMainWindow window;
    TMainMenu menu(&window, window.menuBar());
    for (const QString &caption : bar) {
        auto *item = new TMenuItem(&window);
        item->setCaption(caption);
        menu.add(item);
    }
    TBoardImage board;
    board.setMenu(&menu);
    for (const QString &t : types) {
        auto *circle = new TBoardHighlight(&board);
        circle->setTitle(QStringLiteral("Entry ") + t);
        circle->setHighlightType(t == QLatin1String("o")   ? htOptions
                                 : t == QLatin1String("c") ? htCalibration
                                                           : htSettings);
        // grab() renders the circle off-screen, which paints it and so registers its menu without
        // showing any window; FPrepared confirms the paint happened.
        circle->grab();
        QVERIFY(circle->FPrepared);
    }
    QCOMPARE(HighlightFixture::captions(menu.items()), result);
}

void tst_HighlightMenus::sameTitleUnderOtherTypeGetsNextNumber()
{
    HighlightFixture f;
    // The fixture's clock circle already holds ClockRate1 under Settings, so this calibration
    // circle with the same title must take ClockRate2: names stay unique across all type menus.
    TBoardHighlight *calib = f.circle(QStringLiteral("CalibClock"), QStringLiteral("Clock &Rate"),
                                      QRect(200, 60, 20, 20), nullptr);
    calib->setHighlightType(htCalibration);
    TBoardHighlight *again = f.circle(QStringLiteral("SecondClock"), QStringLiteral("Clock &Rate"),
                                      QRect(230, 60, 20, 20), nullptr);
    QVERIFY(f.show());
    // Painting after show can come later, so wait for both circles.
    QTRY_VERIFY(calib->FPrepared && again->FPrepared);
    TMenuItem *calibration = f.typeMenu(QStringLiteral("&Calibration"));
    QVERIFY(calibration);
    QCOMPARE(calibration->objectName(), QStringLiteral("Calibration1"));
    QCOMPARE(HighlightFixture::names(calibration->items()), QStringList{"ClockRate2"});
    // The second settings circle with the same title adds nothing.
    QCOMPARE(f.typeMenu(QStringLiteral("&Settings"))->count(), 3);
    // FindMenuItem() on the second circle returns the very entry the clock circle registered.
    QCOMPARE(again->FindMenuItem(), f.clock->FindMenuItem());
}

void tst_HighlightMenus::existingTypeMenuIsUsedAsIs()
{
    HighlightFixture f;
    // A top-level item already captioned &Settings is matched by caption, so it keeps its own name
    // MySettings, stays after &Help and receives the three entries.
    TMenuItem *own = f.topItem(QStringLiteral("&Settings"), QStringLiteral("MySettings"));
    f.menu->add(own); // after "&Help", where the definition put it
    QVERIFY(f.show());
    QCOMPARE(HighlightFixture::captions(f.menu->items()),
             (QStringList{"&File", "&Help", "&Settings"}));
    QCOMPARE(own->count(), 3);
    QCOMPARE(own->objectName(), QStringLiteral("MySettings"));
}

void tst_HighlightMenus::emptyTitleCreatesMenuWithoutEntry()
{
    HighlightFixture f;
    TBoardHighlight *untitled = f.circle(QStringLiteral("Untitled"), QString(),
                                         QRect(200, 60, 20, 20), nullptr);
    untitled->setHighlightType(htOptions);
    QVERIFY(f.show());
    QTRY_VERIFY(untitled->FPrepared);
    // With an empty title the Options menu is still created, but stays empty, and the circle has
    // no entry.
    TMenuItem *options = f.typeMenu(QStringLiteral("&Options"));
    QVERIFY(options);
    QCOMPARE(options->count(), 0);
    QVERIFY(!untitled->FindMenuItem());
}

void tst_HighlightMenus::noMenuMeansNoEntries()
{
    HighlightFixture f;
    // Without a menu, no type menu is made and proto0 records none, yet entering, pinning and
    // NextClick still work on the circle alone.
    f.board->setMenu(nullptr);
    QVERIFY(f.show());
    QVERIFY(!f.proto0->FMenu);
    QVERIFY(!f.typeMenu(QStringLiteral("&Settings")));
    TMessage enter{CM_MOUSEENTER, 0, 0, 0};
    // CMMouseEnter is called directly with a CM_MOUSEENTER message rather than by moving the
    // pointer, so the popup exists at once and nothing has to wait for it.
    f.clock->CMMouseEnter(enter);
    f.clock->Pin();
    QVERIFY(f.clock->FPinned);
    // NextClick with no menu to step through leaves the pinned popup shown.
    f.clock->NextClick(f.clock);
    QVERIFY(f.clock->FPopup->isVisible());
}

void tst_HighlightMenus::checkMarkFollowsPin()
{
    HighlightFixture f;
    QVERIFY(f.show());
    TMenuItem *entry = f.clock->FindMenuItem();
    // Hovering opens the popup, which QTRY waits for; only the click that pins it checks the
    // entry, and the Done button undoes both and hides the popup.
    QTest::mouseMove(f.clock, f.clock->rect().center());
    QTRY_VERIFY(f.clock->FPopup);
    QVERIFY(!entry->isChecked());
    QTest::mouseClick(f.clock, Qt::LeftButton, {}, f.clock->rect().center());
    QVERIFY(entry->isChecked());
    QTest::mouseClick(f.clock->FPopup->DoneButton, Qt::LeftButton);
    QVERIFY(!entry->isChecked());
    QVERIFY(!f.clock->FPopup->isVisible());
}

// The entry was registered by the first circle to paint, but the popup
// belongs to whichever linked circle was entered first.
void tst_HighlightMenus::checkedEntryClosesPopupOwnedByLinkedCircle()
{
    HighlightFixture f;
    QVERIFY(f.show());
    QTest::mouseMove(f.proto1, f.proto1->rect().center());
    QTRY_VERIFY(f.proto1->FPopup);
    QTest::mouseClick(f.proto1, Qt::LeftButton, {}, f.proto1->rect().center());
    // The entry comes from proto0, which painted first, while the popup was opened on proto1;
    // proto0 never got a popup of its own.
    TMenuItem *entry = f.proto0->FindMenuItem();
    QVERIFY(entry->isChecked());
    QVERIFY(!f.proto0->FPopup);
    // Triggering the checked entry closes proto1's popup and clears the lit state of both linked
    // circles.
    entry->trigger();
    QVERIFY(!f.proto1->FPopup->isVisible());
    QVERIFY(!entry->isChecked());
    QVERIFY(!f.proto0->FLit && !f.proto1->FLit);
}

void tst_HighlightMenus::keyboardChoiceOfShownEntryPinsThenCloses()
{
    HighlightFixture f;
    QVERIFY(f.show());
    QTest::mouseMove(f.clock, f.clock->rect().center());
    QTRY_VERIFY(f.clock->FPopup && f.clock->FPopup->isVisible());
    TMenuItem *entry = f.clock->FindMenuItem();
    // trigger() stands for choosing the entry from the keyboard: on a shown but unpinned popup,
    // the first choice pins the circle and checks the entry, and the second closes the popup.
    entry->trigger();
    QVERIFY(f.clock->FPinned);
    QVERIFY(entry->isChecked());
    QVERIFY(f.clock->FPopup->isVisible());
    entry->trigger();
    QVERIFY(!f.clock->FPopup->isVisible());
    QVERIFY(!entry->isChecked());
}

void tst_HighlightMenus::nextAndPreviousWrap_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("to");
    // The Settings order is proto, clock, output (see entriesFollowFirstPaintOrder), so next from
    // output wraps to proto and previous from proto wraps to output; proto1 shares proto0's entry
    // and is not a stop of its own.
    QTest::newRow("next from first") << "proto" << "next" << "clock";
    QTest::newRow("next from last wraps") << "output" << "next" << "proto";
    QTest::newRow("previous from first wraps") << "proto" << "previous" << "output";
    QTest::newRow("previous from middle") << "clock" << "previous" << "proto";
}

void tst_HighlightMenus::nextAndPreviousWrap()
{
    QFETCH(QString, from);
    QFETCH(QString, button);
    QFETCH(QString, to);
    HighlightFixture f;
    QVERIFY(f.show());
    // Maps a row's name to a fixture circle; any name other than proto or clock gives output.
    const auto circle = [&](const QString &name) {
        return name == QLatin1String("proto") ? f.proto0
               : name == QLatin1String("clock") ? f.clock
                                                : f.output;
    };
    TPopupForm *current = openPinned(circle(from));
    QVERIFY(current && current->isVisible());
    QTest::mouseClick(button == QLatin1String("next") ? current->NextButton
                                                      : current->PreviousButton,
                      Qt::LeftButton);
    // The step hides the old popup and unchecks and unlights the old circle, then pins, checks and
    // lights the new one.
    QVERIFY(!current->isVisible());
    QVERIFY(!circle(from)->FindMenuItem()->isChecked());
    TPopupForm *target = HighlightFixture::popupOf(circle(to));
    QVERIFY(target && target->isVisible());
    QVERIFY(target->FHighlight->FPinned);
    QVERIFY(circle(to)->FindMenuItem()->isChecked());
    QVERIFY(circle(to)->FLit);
    QVERIFY(!circle(from)->FLit);
}

void tst_HighlightMenus::singleEntryReopensPinned()
{
    QMainWindow window;
    TMainMenu menu(&window, window.menuBar());
    auto *board = new TBoardImage(&window);
    board->setMenu(&menu);
    auto *circle = new TBoardHighlight(board);
    circle->setTitle(QStringLiteral("&Only"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(circle->FPrepared);
    TPopupForm *popup = openPinned(circle);
    QVERIFY(popup);
    int closes = 0;
    // Wraps the popup's existing close handler, so each close is counted while the original still
    // runs.
    const TCloseEvent close = popup->OnClose();
    popup->setOnClose([&](QObject *sender, TCloseAction &action) {
        ++closes;
        close(sender, action);
    });
    // With a single entry, Next and Previous both land on the same circle: the popup closes once,
    // then reopens pinned and checked.
    QTest::mouseClick(popup->NextButton, Qt::LeftButton);
    QCOMPARE(closes, 1);
    QVERIFY(popup->isVisible());
    QVERIFY(circle->FPinned);
    QVERIFY(circle->FindMenuItem()->isChecked());
    QTest::mouseClick(popup->PreviousButton, Qt::LeftButton);
    QCOMPARE(closes, 2);
    QVERIFY(popup->isVisible());
    QVERIFY(circle->FPinned);
}

void tst_HighlightMenus::circleWithoutEntryIgnoresPreviousAndNext()
{
    HighlightFixture f;
    TBoardHighlight *untitled = f.circle(QStringLiteral("Untitled"), QString(),
                                         QRect(200, 60, 20, 20), nullptr);
    QVERIFY(f.show());
    QTRY_VERIFY(untitled->FPrepared);
    TMessage enter{CM_MOUSEENTER, 0, 0, 0};
    // Without a title the circle has no entry, so Next and Previous find nothing to step to, and
    // the popup stays shown and lit.
    untitled->CMMouseEnter(enter);
    QVERIFY(untitled->FPopup);
    QTest::mouseClick(untitled->FPopup->NextButton, Qt::LeftButton);
    QTest::mouseClick(untitled->FPopup->PreviousButton, Qt::LeftButton);
    QVERIFY(untitled->FPopup->isVisible());
    QVERIFY(untitled->FLit);
}

void tst_HighlightMenus::tourPinsFirstCircle()
{
    HighlightFixture f;
    QVERIFY(f.show());
    f.board->setFirst(f.clock);
    for (int round = 0; round < 2; ++round) { // whether or not it was open before
        // WM_STARTTOUR sent to the board opens, pins, checks and lights the circle set by
        // setFirst.
        SendMessage(f.board, WM_STARTTOUR, 0, 0);
        QVERIFY(f.clock->FPopup && f.clock->FPopup->isVisible());
        QVERIFY(f.clock->FPinned);
        QVERIFY(f.clock->FindMenuItem()->isChecked());
        QVERIFY(f.clock->FLit);
    }
    f.board->setFirst(f.proto1);
    // Starting on proto1 lights its linked proto0 too, and proto1 is the one pinned.
    SendMessage(f.board, WM_STARTTOUR, 0, 0);
    QVERIFY(f.proto0->FLit && f.proto1->FLit);
    QVERIFY(f.proto1->FPinned);
}

void tst_HighlightMenus::tourWithoutFirstDoesNothing()
{
    HighlightFixture f;
    f.board->setFirst(nullptr);
    QVERIFY(f.show());
    // With no first circle, the tour leaves every circle dark and without a popup.
    SendMessage(f.board, WM_STARTTOUR, 0, 0);
    for (const TBoardHighlight *c : {f.proto0, f.clock, f.proto1, f.output})
        QVERIFY(!c->FLit && !c->FPopup);
}

// QTEST_MAIN makes the QApplication the widget tests need.
QTEST_MAIN(tst_HighlightMenus)
#include "tst_highlightmenus.moc"
