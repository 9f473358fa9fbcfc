#include <QTest>

#include "PointerWatch.h"

// What a window that closes when the pointer leaves it does about a leave of
// its own or of the control it belongs to (a popup and its circles).
class tst_PointerWatch : public QObject
{
    Q_OBJECT

private slots:
    void leaveAction_data();
    void leaveAction();
};

using Place = PointerWatch::PointerPlace;
using Action = PointerWatch::LeaveAction;

void tst_PointerWatch::leaveAction_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<bool>("held");
    QTest::addColumn<bool>("onOwner");
    QTest::addColumn<bool>("closesOnLeave");
    QTest::addColumn<bool>("watched");
    QTest::addColumn<Action>("expected");

    // A pinned popup closed as soon as the pointer left it.
    QTest::newRow("pinned, pointer gone") << Place::Outside << false << false << false << false
                                          << Action::KeepOpen;
    // Moving onto the popup's own buttons or memo closed it; and a circle
    // left for its popup closed the popup the pointer went into.
    QTest::newRow("into the client area") << Place::ClientArea << false << false << true << false
                                          << Action::KeepOpen;
    // Leaving the client area onto the caption bar closed the popup under
    // the pointer; and leaving the frame afterwards raised nothing, so the
    // popup stayed open like a pinned one.
    QTest::newRow("onto the frame") << Place::Frame << false << false << true << false
                                    << Action::WatchFrame;
    // A leave heard late, the user already dragging or sizing the popup by
    // its frame with the pointer beyond it: the popup closed under the hand.
    QTest::newRow("held off the owner") << Place::Outside << true << false << true << false
                                        << Action::WatchFrame;
    // A button held on the circle is a click there, which pins the popup
    // itself: the popup was held open, watched, for it.
    QTest::newRow("held on the owner") << Place::Outside << true << true << true << false
                                       << Action::Close;
    // A leave Qt reports for the pointer gone on through the watched frame
    // closed the popup past the watch, which then never told that the
    // pointer had left the frame.
    QTest::newRow("gone, frame watched") << Place::Outside << false << false << true << true
                                         << Action::WatchFrame;
    // Left for good: the popup stayed open.
    QTest::newRow("gone, no button") << Place::Outside << false << false << true << false
                                     << Action::Close;
}

void tst_PointerWatch::leaveAction()
{
    QFETCH(Place, place);
    QFETCH(bool, held);
    QFETCH(bool, onOwner);
    QFETCH(bool, closesOnLeave);
    QFETCH(bool, watched);
    QFETCH(Action, expected);
    QCOMPARE(PointerWatch::leaveAction(place, held, onOwner, closesOnLeave, watched), expected);
}

QTEST_GUILESS_MAIN(tst_PointerWatch)
#include "tst_pointerwatch.moc"
