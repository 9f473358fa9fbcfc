#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include "Anchors.h"
#include "FormGeometry.h"
#include "WindowPlacement.h"
#include "HighlightFixture.h"
#include "WindowFocus.h"
#include "PointerWatch.h"
#include "TApplication.h"
#include "WindowKeeper.h"
#include "XServerQuery.h"

class tst_TPopupForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clockPanelGivesDesignedClientLayout();
    void circleWithoutPanelGetsPlainWindowWithFocusOnDone();
    void narrowPanelIsWidenedToMinimumWidth();
    void enlargingKeepsLayoutAndFirstSizeIsMinimum();
    void popupStandsWherePanelStoodShiftedByBoardMove_data();
    void popupStandsWherePanelStoodShiftedByBoardMove();
    void popupIsPulledOntoMainWindowsScreen_data();
    void popupIsPulledOntoMainWindowsScreen();
    void adoptedPanelCarriesSettingsAndLines();
    void linesWrittenLaterDoNotReachMemo();
    void activationCallsPanelEventsAndLightsCircles();
    void closingHidesAndKeepsWindow();
    void closingClosesTheDescriptionsContextMenu();
    void showingVisiblePopupKeepsPin();
    void sameTitleUnderAnotherParentFindsFirstPopup();
    void menuDropDownIsNoPopup();
    void panelIsDeletedOnceWithWindow();
    void panelIsDeletedOnceWithOwningCircle();
    void movingOntoOwnButtonDoesNotClose();
    void heldPopupLeftThroughItsFrameCloses_data();
    void heldPopupLeftThroughItsFrameCloses();
    void toolWindowNeverStaysMaximisedOrMinimised_data();
    void toolWindowNeverStaysMaximisedOrMinimised();
    void minimisingMainWindowTakesPinnedPopupAlong();
    void heldPopupFollowsDragByItsCaptionAndClosesAfterwards();
    void heldPopupReachedStraightOntoItsFrameCloses();
    void circleLeaveHeardLateWithButtonHeld_data();
    void circleLeaveHeardLateWithButtonHeld();
    void popupShownAgainFollowsMovedMainWindowUnlessUserMovedIt_data();
    void popupShownAgainFollowsMovedMainWindowUnlessUserMovedIt();
    void popupStaysOnScreenOfMainWindow_data();
    void popupStaysOnScreenOfMainWindow();

private:
    static TPopupForm *open(TBoardHighlight *circle);
};

namespace {

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The real pointer, through the X server's test extension, for what only a
// window manager does: moving a window by its caption bar.
bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool pointerTo(const QPoint &p)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
}

QPoint captionPoint(QWidget *window)
{
    const QRect frame = outerGeometry(window);
    return QPoint(frame.left() + 40, (frame.top() + window->geometry().top()) / 2);
}

// Presses on the window's caption bar, drags it by delta in steps and, when
// release is set, lets go; the window manager moves the window.
bool dragByCaption(QWidget *window, const QPoint &delta, bool release = true)
{
    const QPoint from = captionPoint(window);
    if (!pointerTo(from) || !xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}))
        return false;
    constexpr int Steps = 8;
    for (int i = 1; i <= Steps; ++i) {
        if (!pointerTo(from + delta * i / Steps))
            return false;
    }
    return !release || xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

// A point off the window's frame on whichever side the screen has room.
QPoint awayFrom(QWidget *window)
{
    const QRect frame = outerGeometry(window);
    const QRect screen = window->screen()->geometry();
    const QPoint offFrame[] = {frame.bottomRight() + QPoint(30, 30),
                               frame.topLeft() - QPoint(30, 30),
                               QPoint(frame.left() - 30, frame.bottom() + 30),
                               QPoint(frame.right() + 30, frame.top() - 30)};
    for (const QPoint &p : offFrame)
        if (screen.contains(p))
            return p;
    return screen.center();
}

// Whether the keeper's pointer watch (a child it makes on first need) is
// watching the window's frame.
bool watchingPointer(const QWidget *window)
{
    const auto *watch = WindowKeeper::instance()->findChild<PointerWatch *>();
    return watch && watch->isWatchingPointer(window);
}

} // namespace

void tst_TPopupForm::init()
{
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(strayWindows().join(", ")));
}

void tst_TPopupForm::cleanup()
{
    QCursor::setPos(790, 590);
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), qPrintable(strayWindows().join(", ")));
}

TPopupForm *tst_TPopupForm::open(TBoardHighlight *circle)
{
    TMessage enter{CM_MOUSEENTER, 0, 0, 0};
    circle->CMMouseEnter(enter);
    return HighlightFixture::popupOf(circle);
}

void tst_TPopupForm::clockPanelGivesDesignedClientLayout()
{
    HighlightFixture f;
    QVERIFY(f.show());
    TPopupForm *popup = open(f.clock);
    QVERIFY(popup);
    QCOMPARE(popup->size(), QSize(228, 177));
    QCOMPARE(popup->windowTitle(), QStringLiteral("Clock Rate"));
    QCOMPARE(f.clockPanel->geometry(), QRect(0, 0, 228, 68));
    QCOMPARE(popup->StatusMemo->geometry(), QRect(6, 69, 216, 58));
    QCOMPARE(popup->PreviousButton->geometry(), QRect(6, 133, 58, 25));
    QCOMPARE(popup->NextButton->geometry(), QRect(85, 133, 58, 25));
    QCOMPARE(popup->DoneButton->geometry(), QRect(164, 133, 58, 25));
    QCOMPARE(popup->PopupStatus->geometry(), QRect(0, 158, 228, 19));
    QCOMPARE(popup->PopupStatus->objectName(), QStringLiteral("PopupStatus"));
    QCOMPARE(popup->PreviousButton->text(), QStringLiteral("Previous"));
    QCOMPARE(popup->NextButton->text(), QStringLiteral("Next"));
    QCOMPARE(popup->DoneButton->text(), QStringLiteral("Done"));
    QCOMPARE(popup->property("Tag").toInt(), int(htSettings));

    // Children in their stacking order: panel, status bar, buttons, memo.
    QStringList order;
    for (QObject *child : popup->children())
        if (child->isWidgetType())
            order << child->objectName();
    QCOMPARE(order, (QStringList{"ClockPanel", "PopupStatus", "PreviousButton", "NextButton",
                                 "DoneButton", "StatusMemo"}));

    QCOMPARE(anchors(popup->PopupStatus), akLeft | akRight | akBottom);
    QCOMPARE(anchors(popup->PreviousButton), TAnchors(akLeft | akBottom));
    QCOMPARE(anchors(popup->NextButton), TAnchors(akBottom));
    QCOMPARE(anchors(popup->DoneButton), akRight | akBottom);
    QCOMPARE(anchors(popup->StatusMemo), akLeft | akTop | akRight | akBottom);
    QVERIFY(popup->StatusMemo->isReadOnly());
    QCOMPARE(popup->StatusMemo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(popup->StatusMemo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Above the main window (a tool window is transient for it), not above
    // other programs: a popup covered the browser the user switched to.
    QVERIFY(!(popup->windowFlags() & Qt::WindowStaysOnTopHint));
    QCOMPARE(popup->windowType(), Qt::Tool);
    // A caption bar with a close box and nothing else: a popup maximised
    // from a window manager's button covered the whole guide.
    const Qt::WindowFlags flags = popup->windowFlags();
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
}

// The no-panel window is 194 x 141 outside; offscreen frames may differ
// from a window manager's, so the check goes through the frame helper.
void tst_TPopupForm::circleWithoutPanelGetsPlainWindowWithFocusOnDone()
{
    HighlightFixture f;
    QVERIFY(f.show());
    TPopupForm *popup = open(f.output);
    QVERIFY(popup);
    QCOMPARE(outerSize(popup), QSize(194, 141));
    QCOMPARE(popup->StatusMemo->height(), 58);
    QVERIFY(popup->StatusMemo->toPlainText().isEmpty());
    QCOMPARE(popup->DoneButton->y() - 6 - 58, popup->StatusMemo->y());
    QTRY_COMPARE(QApplication::focusWidget(), popup->DoneButton);
}

void tst_TPopupForm::narrowPanelIsWidenedToMinimumWidth()
{
    HighlightFixture f;
    f.clockPanel->resize(100, 40);
    f.clockPanel->setMemoHeight(30);
    QVERIFY(f.show());
    TPopupForm *popup = open(f.clock);
    QVERIFY(popup);
    const QMargins frame = frameMargins(popup);
    QCOMPARE(outerWidth(popup), 194);
    // 40 + 30 + 51 = 121 client pixels, plus the frame, is below 122.
    QCOMPARE(outerHeight(popup), qMax(122, 121 + frame.top() + frame.bottom()));
    const int cw = popup->width();
    QCOMPARE(f.clockPanel->geometry(), QRect(0, 0, 100, 40));
    QCOMPARE(popup->DoneButton->x(), cw - 64);
    QCOMPARE(popup->NextButton->x(), (cw - 58) / 2);
    QCOMPARE(popup->StatusMemo->width(), cw - 12);
}

void tst_TPopupForm::enlargingKeepsLayoutAndFirstSizeIsMinimum()
{
    HighlightFixture f;
    QVERIFY(f.show());
    TPopupForm *popup = open(f.clock);
    QVERIFY(popup);
    QCOMPARE(popup->minimumSize(), QSize(228, 177));
    popup->resize(278, 217);
    QCOMPARE(popup->StatusMemo->geometry(), QRect(6, 69, 266, 98));
    QCOMPARE(popup->PreviousButton->geometry(), QRect(6, 173, 58, 25));
    QCOMPARE(popup->NextButton->geometry(), QRect(110, 173, 58, 25));
    QCOMPARE(popup->DoneButton->geometry(), QRect(214, 173, 58, 25));
    QCOMPARE(popup->PopupStatus->geometry(), QRect(0, 198, 278, 19));
    // Default FinalAnchors: the panel keeps its size at the top left.
    QCOMPARE(f.clockPanel->geometry(), QRect(0, 0, 228, 68));
    popup->resize(100, 100);
    QCOMPARE(popup->size(), QSize(228, 177));
}

// The place is taken through the main window's client area: with the
// window moved away from the screen's corner, a popup still opens where its
// panel stood, not at the same numbers on the screen.
void tst_TPopupForm::popupStandsWherePanelStoodShiftedByBoardMove_data()
{
    QTest::addColumn<QPoint>("windowAt");

    QTest::newRow("window at the corner") << QPoint(0, 0);
    // Still far enough left for the popup to fit an 800-pixel screen.
    QTest::newRow("window moved") << QPoint(60, 150);
}

void tst_TPopupForm::popupStandsWherePanelStoodShiftedByBoardMove()
{
    QFETCH(QPoint, windowAt);
    HighlightFixture f(true);
    f.window->move(windowAt);
    QVERIFY(f.show());
    QVERIFY(f.board->FHomeTaken);
    QCOMPARE(QPoint(f.board->FHomeLeft, f.board->FHomeTop), QPoint(10, 10));
    TPopupForm *popup = open(f.clock);
    QVERIFY(popup);
    const QPoint moved = f.board->pos() - QPoint(10, 10);
    // The frame's corner: under a window manager it is known a moment later.
    QTRY_COMPARE(popup->frameGeometry().topLeft(),
                 f.central->mapToGlobal(QPoint(450, 20) + moved));

    // Without a panel: at the board's left edge, 38 pixels below it.
    TPopupForm *plain = open(f.output);
    QVERIFY(plain);
    QTRY_COMPARE(plain->frameGeometry().topLeft(),
                 f.central->mapToGlobal(
                     QPoint(f.board->x(), f.board->y() + f.board->height() + 38)));
}

void tst_TPopupForm::popupIsPulledOntoMainWindowsScreen_data()
{
    QTest::addColumn<QPoint>("designed");
    QTest::addColumn<QString>("expected"); // per axis: "as is", "low", "high"

    QTest::newRow("left of screen") << QPoint(-500, 20) << QStringLiteral("low as is");
    QTest::newRow("above screen") << QPoint(100, -300) << QStringLiteral("as is low");
    QTest::newRow("right of screen") << QPoint(5000, 20) << QStringLiteral("high as is");
    QTest::newRow("below screen") << QPoint(100, 5000) << QStringLiteral("as is high");
}

// The whole frame comes onto the screen: its caption bar never stays above
// the top edge.
void tst_TPopupForm::popupIsPulledOntoMainWindowsScreen()
{
    QFETCH(QPoint, designed);
    QFETCH(QString, expected);
    HighlightFixture f;
    f.clockPanel->move(designed);
    QVERIFY(f.show());
    TPopupForm *popup = open(f.clock);
    QVERIFY(popup);
    QVERIFY(waitPlaced(popup));
    // The screen that holds the main window; on one monitor, the primary one.
    const QRect screen = WindowKeeper::screenHolding(f.window)->geometry();
    const QSize outer = popup->frameGeometry().size();
    const QPoint asIs = f.central->mapToGlobal(designed);
    const int x = expected.startsWith(QLatin1String("low"))    ? screen.left()
                  : expected.startsWith(QLatin1String("high")) ? screen.right() + 1 - outer.width()
                                                               : asIs.x();
    const int y = expected.endsWith(QLatin1String("low"))    ? screen.top()
                  : expected.endsWith(QLatin1String("high")) ? screen.bottom() + 1 - outer.height()
                                                             : asIs.y();
    QTRY_COMPARE(popup->frameGeometry().topLeft(), QPoint(x, y));
}

void tst_TPopupForm::adoptedPanelCarriesSettingsAndLines()
{
    HighlightFixture f;
    f.protoPanel->setFinalAnchors(akLeft | akTop | akRight);
    QVERIFY(f.show());
    TPopupForm *popup = open(f.proto0);
    QVERIFY(popup);
    QCOMPARE(f.protoPanel->parentWidget(), popup);
    QVERIFY(f.protoPanel->isVisible());
    QVERIFY(f.protoPanel->InPopup);
    QCOMPARE(anchors(f.protoPanel), akLeft | akTop | akRight);
    QCOMPARE(popup->StatusMemo->toPlainText(), QStringLiteral("RS-485 or RS-422.\nSecond line"));
    QCOMPARE(popup->StatusMemo->geometry().top(), 80 + 1);
    QTRY_VERIFY(f.protoPanel->hasFocus());
    popup->resize(popup->width() + 30, popup->height());
    QCOMPARE(f.protoPanel->width(), 230);
}

void tst_TPopupForm::linesWrittenLaterDoNotReachMemo()
{
    HighlightFixture f;
    QVERIFY(f.show());
    TPopupForm *popup = open(f.proto0);
    QVERIFY(popup);
    f.protoPanel->setLines({QStringLiteral("changed")});
    popup->close();
    open(f.proto0);
    QCOMPARE(popup->StatusMemo->toPlainText(), QStringLiteral("RS-485 or RS-422.\nSecond line"));
}

void tst_TPopupForm::activationCallsPanelEventsAndLightsCircles()
{
    HighlightFixture f;
    int activated = 0;
    int deactivated = 0;
    f.protoPanel->setOnActivate([&](QObject *) { ++activated; });
    f.protoPanel->setOnDeactivate([&](QObject *) { ++deactivated; });
    QVERIFY(f.show());
    TPopupForm *popup = open(f.proto0);
    QVERIFY(popup);
    QTRY_VERIFY(popup->isActiveWindow());
    QTRY_COMPARE(activated, 1);
    QVERIFY(f.proto0->FPopupActive);
    QVERIFY(f.proto1->FPopupActive);
    QVERIFY(!f.clock->FPopupActive);
    // Both linked circles were brought to the front of the board's children.
    const QObjectList children = f.board->children();
    QVERIFY(children.indexOf(f.proto0) > children.indexOf(f.output));
    QVERIFY(children.indexOf(f.proto1) > children.indexOf(f.output));

    // Closing the active popup deactivates it; so does another window.
    popup->close();
    QTRY_COMPARE(deactivated, 1);
    QVERIFY(!f.proto0->FPopupActive);
    QVERIFY(!f.proto1->FPopupActive);
    open(f.proto1);
    QTRY_COMPARE(activated, 2);
    QVERIFY(f.proto1->FPopupActive);
    QVERIFY(activateAndWait(f.window));
    QTRY_COMPARE(deactivated, 2);
    QVERIFY(!f.proto0->FPopupActive);
    QVERIFY(!f.proto1->FPopupActive);
}

void tst_TPopupForm::closingHidesAndKeepsWindow()
{
    HighlightFixture f;
    QVERIFY(f.show());
    QPointer<TPopupForm> popup = open(f.proto0);
    QVERIFY(popup);
    QVERIFY(f.proto0->FLit && f.proto1->FLit);
    popup->close();
    QVERIFY(popup);
    QVERIFY(!popup->isVisible());
    QVERIFY(!f.proto0->FLit && !f.proto1->FLit);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(popup);
    QCOMPARE(open(f.proto1), popup.data());
    QVERIFY(popup->isVisible());
}

// Showing a popup that is already visible only raises it: a pinned popup
// must not lose its pin when a linked circle is entered.
// The description's Copy / Select All menu is a window of its own: closed
// with the popup, not left over the photograph.
void tst_TPopupForm::closingClosesTheDescriptionsContextMenu()
{
    Application(); // as at the program's start
    HighlightFixture f;
    QVERIFY(f.show());
    QPointer<TPopupForm> popup = open(f.proto0);
    QVERIFY(popup);
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QWidget *viewport = popup->StatusMemo->viewport();
    const QPoint at = viewport->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &request);
    QPointer<QMenu> menu;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *candidate = qobject_cast<QMenu *>(widget); candidate && candidate->isVisible())
            menu = candidate;
    QVERIFY(menu);
    QVERIFY(menu->actions().size() > 1);

    popup->close();
    QVERIFY(!popup->isVisible());
    QVERIFY(!menu || !menu->isVisible());
    // It was made to go when closed.
    QTRY_VERIFY(menu.isNull());
}

void tst_TPopupForm::showingVisiblePopupKeepsPin()
{
    HighlightFixture f;
    QVERIFY(f.show());
    TPopupForm *popup = open(f.proto0);
    f.proto0->Pin();
    QVERIFY(f.proto0->FPinned);
    f.proto0->ShowPopup();
    QVERIFY(f.proto0->FPinned);
    popup->close();
    QVERIFY(f.proto0->FPinned);
    f.proto0->ShowPopup();
    QVERIFY(!f.proto0->FPinned);
}

void tst_TPopupForm::sameTitleUnderAnotherParentFindsFirstPopup()
{
    HighlightFixture f;
    auto *otherBoard = new TBoardImage(f.central);
    otherBoard->setCenterOnForm(false);
    otherBoard->setGeometry(10, 220, 100, 40);
    TBoardHighlight *twin = f.circle(QStringLiteral("Twin"), QStringLiteral("Clock &Rate"),
                                     QRect(5, 5, 20, 20), nullptr, otherBoard);
    QVERIFY(f.show());
    QVERIFY(twin->LinkedCircles().contains(twin));
    QVERIFY(!twin->LinkedCircles().contains(f.clock));
    QVERIFY(open(f.clock));
    TMessage enter{CM_MOUSEENTER, 0, 0, 0};
    twin->CMMouseEnter(enter);
    QVERIFY(twin->FLit);
    QVERIFY(!twin->FPopup);
}

// Only forms count in the search: a menu's drop-down titled like the
// circle (tag 0, as any window without one) must not stop it from building
// its popup.
void tst_TPopupForm::menuDropDownIsNoPopup()
{
    HighlightFixture f;
    TBoardHighlight *tools = f.circle(QStringLiteral("Tools"), QStringLiteral("Tools"),
                                      QRect(200, 60, 20, 20), nullptr);
    tools->setHighlightType(htOptions);
    TMenuItem *menu = f.topItem(QStringLiteral("Tools"), QStringLiteral("ToolsMenu"));
    f.menu->add(menu);
    menu->add(f.topItem(QStringLiteral("Item"), QStringLiteral("Item1")));
    // A torn-off menu shows its window title.
    menu->menu()->setWindowTitle(QStringLiteral("Tools"));
    QVERIFY(f.show());
    QVERIFY(open(tools));
}

// The panel belongs to the main window but lives in the popup: it must go
// exactly once, whichever goes first.
void tst_TPopupForm::panelIsDeletedOnceWithWindow()
{
    auto *f = new HighlightFixture;
    QVERIFY(f->show());
    QVERIFY(open(f->proto0));
    QSignalSpy adopted(f->protoPanel, &QObject::destroyed);
    QSignalSpy unadopted(f->clockPanel, &QObject::destroyed);
    delete f;
    QCOMPARE(adopted.count(), 1);
    QCOMPARE(unadopted.count(), 1);
}

void tst_TPopupForm::panelIsDeletedOnceWithOwningCircle()
{
    HighlightFixture f;
    QVERIFY(f.show());
    QVERIFY(open(f.proto0));
    QSignalSpy destroyed(f.protoPanel, &QObject::destroyed);
    delete f.proto0;
    QCOMPARE(destroyed.count(), 1);
    QVERIFY(!f.proto1->RadioPanel());
    TMessage enter{CM_MOUSEENTER, 0, 0, 0};
    f.proto1->Unlight();
    f.proto1->CMMouseEnter(enter);
    TPopupForm *popup = f.proto1->FPopup;
    QVERIFY(popup);
    QCOMPARE(outerSize(popup), QSize(194, 141));
}

void tst_TPopupForm::movingOntoOwnButtonDoesNotClose()
{
    HighlightFixture f;
    QVERIFY(f.show());
    // The pointer itself goes along with each move: on a real X server the
    // leave handlers read the server's pointer, not the test's events.
    auto moveTo = [](QWidget *widget, const QPoint &p) {
        QCursor::setPos(widget->mapToGlobal(p));
        QTest::mouseMove(widget, p);
    };
    moveTo(f.clock, f.clock->rect().center());
    QTRY_VERIFY(f.clock->FPopup && f.clock->FPopup->isVisible());
    TPopupForm *popup = f.clock->FPopup;
    QVERIFY(waitPlaced(popup));
    moveTo(popup, QPoint(popup->width() / 2, 30));
    QTRY_VERIFY(popup->FCloseOnLeave);
    moveTo(popup->DoneButton, popup->DoneButton->rect().center());
    moveTo(popup->StatusMemo, popup->StatusMemo->rect().center());
    moveTo(popup, QPoint(2, 2));
    QVERIFY(popup->isVisible());
    QVERIFY(popup->FCloseOnLeave);
    moveTo(f.window->centralWidget(), QPoint(380, 200));
    QTRY_VERIFY(!popup->isVisible());
    QVERIFY(!popup->FCloseOnLeave);
}

// The platform reports leaving the client area while the pointer is still on
// the window's own frame, and nothing when it leaves the frame: a held popup
// left over its caption bar or bottom edge stayed open and glowing.
void tst_TPopupForm::heldPopupLeftThroughItsFrameCloses_data()
{
    QTest::addColumn<QString>("edge");

    QTest::newRow("caption bar") << QStringLiteral("caption");
    QTest::newRow("bottom edge") << QStringLiteral("bottom");
}

void tst_TPopupForm::heldPopupLeftThroughItsFrameCloses()
{
    QFETCH(QString, edge);
    HighlightFixture f;
    QVERIFY(f.show());
    TPopupForm *popup = open(f.clock);
    QVERIFY(popup);
    QVERIFY(waitPlaced(popup));

    // Held: the pointer went from the circle into the popup.
    QCursor::setPos(popup->geometry().center());
    TMessage leave{CM_MOUSELEAVE, 0, 0, 0};
    f.clock->CMMouseLeave(leave);
    QVERIFY(popup->FCloseOnLeave);

    const QRect frame = popup->frameGeometry();
    const QRect client = popup->geometry();
    const QPoint onFrame = edge == QLatin1String("caption")
        ? QPoint(frame.left() + 20, (frame.top() + client.top() - 1) / 2)
        : QPoint(frame.center().x(), (client.bottom() + 1 + frame.bottom()) / 2);
    QVERIFY(frame.contains(onFrame) && !client.contains(onFrame));
    QCursor::setPos(onFrame);
    QEvent leftClient(QEvent::Leave);
    QApplication::sendEvent(popup, &leftClient);
    QVERIFY(popup->isVisible());

    // Off the frame on whichever side the screen has room: a scaled screen
    // is small, and a pointer set past its edge stays on it.
    const QRect screen = popup->screen()->geometry();
    const QPoint offFrame[] = {frame.bottomRight() + QPoint(30, 30),
                               frame.topLeft() - QPoint(30, 30),
                               QPoint(frame.left() - 30, frame.bottom() + 30),
                               QPoint(frame.right() + 30, frame.top() - 30)};
    const auto away = std::find_if(std::begin(offFrame), std::end(offFrame),
                                   [&](const QPoint &p) { return screen.contains(p); });
    QVERIFY(away != std::end(offFrame));
    QCursor::setPos(*away);
    QTRY_VERIFY(!popup->isVisible());
    QVERIFY(!f.clock->FLit);
}

// openbox offers tool windows its maximise and minimise buttons all the
// same; a maximised popup covered the guide. A popup minimised on its own
// comes back and leaves the main window alone; openbox minimises the whole
// program instead, which minimisingMainWindowTakesPinnedPopupAlong covers.
void tst_TPopupForm::toolWindowNeverStaysMaximisedOrMinimised_data()
{
    QTest::addColumn<Qt::WindowState>("state");

    QTest::newRow("maximised") << Qt::WindowMaximized;
    QTest::newRow("full screen") << Qt::WindowFullScreen;
    QTest::newRow("minimised") << Qt::WindowMinimized;
}

void tst_TPopupForm::toolWindowNeverStaysMaximisedOrMinimised()
{
    QFETCH(Qt::WindowState, state);
    if (state == Qt::WindowMinimized && QGuiApplication::platformName() == QLatin1String("xcb"))
        QSKIP("openbox minimises a transient window's whole group, the main window included");
    HighlightFixture f;
    Application()->setMainForm(f.window);
    QVERIFY(f.show());
    TPopupForm *popup = open(f.clock);
    QVERIFY(popup);
    QVERIFY(waitPlaced(popup));
    const QRect normal = outerGeometry(popup);
    QSignalSpy kept(WindowKeeper::instance(), &WindowKeeper::stateKept);

    popup->setWindowState(state);
    QVERIFY(kept.wait());
    QCOMPARE(kept.takeFirst().at(0).value<QWidget *>(), popup);
    QCOMPARE(popup->windowState(), Qt::WindowNoState);
    QVERIFY(popup->isVisible());
    // The window manager gives back the size and place it had.
    QTRY_COMPARE(outerGeometry(popup), normal);
    QVERIFY(!f.window->isMinimized() && f.window->isVisible());
    Application()->setMainForm(nullptr);
}

// Pin Clock Rate, minimise the main window: the popup's state rule brought
// the main window back at once, so the program could not be minimised while
// a popup was open.
void tst_TPopupForm::minimisingMainWindowTakesPinnedPopupAlong()
{
    HighlightFixture f;
    Application()->setMainForm(f.window);
    QVERIFY(f.show());
    TPopupForm *popup = open(f.clock);
    QVERIFY(popup);
    f.clock->Pin();
    QVERIFY(waitPlaced(popup));
    // Pinning activates the popup: a window manager brings back a minimised
    // window that is activated, so the activation goes first.
    QTRY_VERIFY(QGuiApplication::focusWindow() == popup->windowHandle());
    const QRect normal = outerGeometry(popup);
    QSignalSpy group(WindowKeeper::instance(), &WindowKeeper::groupMinimisedChanged);
    QSignalSpy kept(WindowKeeper::instance(), &WindowKeeper::stateKept);

    f.window->showMinimized();
    QVERIFY(group.wait());
    QCOMPARE(group.takeFirst().at(0).toBool(), true);
    QTRY_VERIFY(popup->isMinimized());
    QVERIFY(f.window->isMinimized());
    QVERIFY(kept.isEmpty());

    f.window->showNormal();
    QVERIFY(group.wait());
    QCOMPARE(group.takeFirst().at(0).toBool(), false);
    QTRY_VERIFY(!popup->isMinimized());
    QVERIFY(popup->isVisible() && f.clock->FPinned);
    // Qt may still read the window manager's word on the minimise (an
    // iconic state property) after the restore was asked: the main window
    // comes back, not necessarily before the popup.
    QTRY_VERIFY(!f.window->isMinimized());
    QTRY_COMPARE(outerGeometry(popup), normal);
    Application()->setMainForm(nullptr);
}

// Dragging a held popup by its caption bar closed it as soon as the pointer
// passed the popup's first left edge: the leave was judged against the
// rectangle Qt last knew, which lags while the window manager moves it.
void tst_TPopupForm::heldPopupFollowsDragByItsCaptionAndClosesAfterwards()
{
    if (!onX11())
        QSKIP("needs a window manager that moves windows by their caption bars");
    HighlightFixture f;
    QVERIFY(f.show());
    TPopupForm *popup = open(f.clock);
    QVERIFY(popup);
    QVERIFY(waitPlaced(popup));

    // Held: the pointer went from the circle into the popup, then up onto
    // its caption bar.
    QVERIFY(pointerTo(popup->geometry().center()));
    TMessage leave{CM_MOUSELEAVE, 0, 0, 0};
    f.clock->CMMouseLeave(leave);
    QVERIFY(popup->FCloseOnLeave);
    const QRect first = popup->geometry();
    QVERIFY(pointerTo(captionPoint(popup)));
    QTRY_VERIFY(watchingPointer(popup));

    auto letGo = qScopeGuard([] { xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}); });
    QVERIFY(dragByCaption(popup, QPoint(-240, 0), false));
    // Where the window manager has it: Qt learns it when the drag ends.
    // Give or take openbox's resistance at other windows' edges.
    QTRY_VERIFY(XServerQuery::clientArea(popup).value_or(first).left() <= first.left() - 200);
    QVERIFY(popup->isVisible());
    letGo.dismiss();
    QVERIFY(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));

    // Judged against the new frame: the pointer on its caption bar, then in
    // its client area, has not left it.
    const auto moved = XServerQuery::clientArea(popup);
    QVERIFY(moved);
    QVERIFY(pointerTo(moved->center()));
    QTRY_VERIFY(!watchingPointer(popup));
    QVERIFY(popup->isVisible());
    QVERIFY(popup->FCloseOnLeave);

    QVERIFY(pointerTo(awayFrom(popup)));
    QTRY_VERIFY(!popup->isVisible());
    QVERIFY(!f.clock->FLit);
}

// Hovering a circle and moving straight onto its popup's caption bar holds
// the popup, but the popup never saw the pointer in its client area and got
// no leave: it stayed open like a pinned one.
void tst_TPopupForm::heldPopupReachedStraightOntoItsFrameCloses()
{
    HighlightFixture f;
    QVERIFY(f.show());
    TPopupForm *popup = open(f.clock);
    QVERIFY(popup);
    QVERIFY(waitPlaced(popup));
    const QPoint caption = captionPoint(popup);
    QVERIFY(outerGeometry(popup).contains(caption) && !popup->geometry().contains(caption));

    QCursor::setPos(caption);
    TMessage leave{CM_MOUSELEAVE, 0, 0, 0};
    f.clock->CMMouseLeave(leave);
    QVERIFY(popup->FCloseOnLeave);
    QVERIFY(popup->isVisible());

    QSignalSpy left(WindowKeeper::instance(), &WindowKeeper::pointerLeftFrame);
    QCursor::setPos(awayFrom(popup));
    QVERIFY(left.wait());
    QCOMPARE(left.first().at(0).value<QWidget *>(), popup);
    QVERIFY(!popup->isVisible());
    QVERIFY(!f.clock->FLit);
}

// On a busy machine a circle may hear of the pointer's leave only once the
// user, gone on into the popup, already sizes it by its bottom edge: the
// pointer beyond the popup with a button held. The popup closed under the
// user's hand; it stays until the button is let go off it. A button held on
// a linked circle is a click there, which pins the popup once it is shown
// again: the popup is not held for it.
void tst_TPopupForm::circleLeaveHeardLateWithButtonHeld_data()
{
    QTest::addColumn<bool>("onLinkedCircle");
    QTest::newRow("beyond the popup") << false;
    QTest::newRow("on a linked circle") << true;
}

void tst_TPopupForm::circleLeaveHeardLateWithButtonHeld()
{
    QFETCH(bool, onLinkedCircle);
    if (!onX11())
        QSKIP("needs the X server's pointer and button state");
    HighlightFixture f;
    QVERIFY(f.show());
    TBoardHighlight *circle = onLinkedCircle ? f.proto0 : f.clock;
    TPopupForm *popup = open(circle);
    QVERIFY(popup);
    QVERIFY(waitPlaced(popup));

    const QPoint target = onLinkedCircle ? f.proto1->mapToGlobal(f.proto1->rect().center())
                                         : awayFrom(popup);
    QVERIFY(pointerTo(target));
    auto letGo = qScopeGuard([] { xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}); });
    QVERIFY(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    QTRY_VERIFY(PointerWatch::mouseButtonHeld());
    TMessage leave{CM_MOUSELEAVE, 0, 0, 0};
    circle->CMMouseLeave(leave);
    QCOMPARE(popup->isVisible(), !onLinkedCircle);
    QCOMPARE(popup->FCloseOnLeave, !onLinkedCircle);
    QCOMPARE(watchingPointer(popup), !onLinkedCircle);

    letGo.dismiss();
    QVERIFY(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    if (!onLinkedCircle) {
        QTRY_VERIFY(!popup->isVisible());
        QVERIFY(!circle->FLit);
    }
}

// A popup kept its first place after the main window moved, and covered
// circles that could then no longer be hovered. One the user moved stays
// where the user put it.
void tst_TPopupForm::popupShownAgainFollowsMovedMainWindowUnlessUserMovedIt_data()
{
    QTest::addColumn<QPoint>("mainMove");
    QTest::addColumn<QSize>("mainGrowth");
    QTest::addColumn<bool>("userMoves");
    QTest::addColumn<bool>("centred"); // the picture panel centres itself on the window

    QTest::newRow("main window moved") << QPoint(40, 30) << QSize(0, 0) << false << false;
    QTest::newRow("main window moved and resized") << QPoint(20, 50) << QSize(60, 40) << false
                                                   << false;
    QTest::newRow("resized, picture centred anew") << QPoint(20, 50) << QSize(60, 40) << false
                                                   << true;
    QTest::newRow("popup moved by the user") << QPoint(40, 30) << QSize(0, 0) << true << false;
}

void tst_TPopupForm::popupShownAgainFollowsMovedMainWindowUnlessUserMovedIt()
{
    QFETCH(QPoint, mainMove);
    QFETCH(QSize, mainGrowth);
    QFETCH(bool, userMoves);
    QFETCH(bool, centred);
    HighlightFixture f(centred);
    Application()->setMainForm(f.window);
    auto noMain = qScopeGuard([] { Application()->setMainForm(nullptr); });
    QVERIFY(f.show());
    // The clock panel was designed at (450, 20), the picture panel at (10, 10).
    const QPoint panelFromPicture(440, 10);
    TPopupForm *popup = open(f.clock);
    QVERIFY(popup);
    QVERIFY(waitPlaced(popup));
    QCOMPARE(outerGeometry(popup).topLeft(),
             f.central->mapToGlobal(f.board->pos() + panelFromPicture));

    QPoint userPlace;
    if (userMoves) {
        const QPoint delta(-60, 40);
        const QPoint before = popup->geometry().topLeft();
        if (onX11())
            QVERIFY(dragByCaption(popup, delta));
        else
            popup->move(popup->pos() + delta);
        QTRY_COMPARE(popup->geometry().topLeft(), before + delta);
        userPlace = outerGeometry(popup).topLeft();
    }
    popup->close();

    const QRect moved(f.window->geometry().topLeft() + mainMove,
                      f.window->size() + mainGrowth);
    const QPoint pictureBefore = f.board->pos();
    f.window->setGeometry(moved);
    QTRY_COMPARE(f.window->geometry(), moved);
    if (centred) // it centres itself when it paints
        QTRY_VERIFY(f.board->pos() != pictureBefore);

    PlacedSpy placedAgain(popup);
    f.clock->Unlight();
    QVERIFY(open(f.clock) == popup);
    QVERIFY(popup->isVisible());
    if (userMoves) {
        QCOMPARE(outerGeometry(popup).topLeft(), userPlace);
    } else {
        QVERIFY(placedAgain.wait());
        QCOMPARE(outerGeometry(popup).topLeft(),
                 f.central->mapToGlobal(f.board->pos() + panelFromPicture));
    }
}

// With the main window on a second monitor, the popup was pulled back onto
// the primary one, far from its circles.
void tst_TPopupForm::popupStaysOnScreenOfMainWindow_data()
{
    QTest::addColumn<QPoint>("designed");
    QTest::addColumn<QString>("expected"); // "left edge" or "right edge" of the screen

    QTest::newRow("towards the primary screen") << QPoint(-600, 20) << QStringLiteral("left edge");
    QTest::newRow("beyond the far edge") << QPoint(5000, 20) << QStringLiteral("right edge");
}

void tst_TPopupForm::popupStaysOnScreenOfMainWindow()
{
    QFETCH(QPoint, designed);
    QFETCH(QString, expected);
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        QSKIP("needs a second screen");
    QScreen *second = screens.at(1);
    HighlightFixture f;
    Application()->setMainForm(f.window);
    auto noMain = qScopeGuard([] { Application()->setMainForm(nullptr); });
    f.window->move(second->geometry().topLeft() + QPoint(100, 100));
    f.clockPanel->move(designed);
    QVERIFY(f.show());
    QCOMPARE(WindowKeeper::instance()->programScreen(), second);
    TPopupForm *popup = open(f.clock);
    QVERIFY(popup);
    QVERIFY(waitPlaced(popup));
    const QRect area = second->geometry();
    const QRect frame = outerGeometry(popup);
    QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x())
                                                  .arg(frame.y()).arg(frame.width())
                                                  .arg(frame.height())));
    if (expected == QLatin1String("left edge"))
        QCOMPARE(frame.left(), area.left());
    else
        QCOMPARE(frame.right(), area.right());
    QCOMPARE(frame.top(), f.central->mapToGlobal(designed).y());
}

QTEST_MAIN(tst_TPopupForm)
#include "tst_tpopupform.moc"
