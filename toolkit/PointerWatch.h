#pragma once

#include <QBasicTimer>
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// The pointer on the program's windows as the window manager has them: where
// it is relative to a window's client area and frame, whether a button is
// held (also on a frame, where Qt sees no events), what a window that closes
// when the pointer leaves it does about a leave, and when the pointer has
// left a frame, which raises no event.
class PointerWatch : public QObject
{
    Q_OBJECT

public:
    explicit PointerWatch(QObject *parent = nullptr);

    // Where the pointer is relative to a window, as the window manager has
    // the window now.
    enum class PointerPlace { ClientArea, Frame, Outside };
    Q_ENUM(PointerPlace)
    static PointerPlace pointerPlace(const QWidget *window);
    // Whether a mouse button is held, also on a window manager's frame.
    static bool mouseButtonHeld();

    // What a window that may close when the pointer leaves it does once
    // the pointer has left it or the control it belongs to.
    enum class LeaveAction {
        Close,
        // Open until the pointer has left the window's frame with no
        // button held (pointerLeftFrame).
        WatchFrame,
        KeepOpen,
    };
    Q_ENUM(LeaveAction)
    // The rule, from the facts: where the pointer is relative to the window,
    // whether a button is held, whether the pointer is on the control the
    // window belongs to, whether the window closes on leaving, and whether
    // its frame is watched already.
    static LeaveAction leaveAction(PointerPlace place, bool buttonHeld, bool onOwner,
                                   bool closesOnLeave, bool watched);
    // Takes the rule's decision for the window with the pointer as it is
    // now, and watches its frame when the decision says so.
    LeaveAction pointerLeaving(QWidget *window, bool onOwner, bool closesOnLeave);

    // Emits pointerLeftFrame(window) once the pointer has left the window's
    // frame with no mouse button held. Watching ends early when the pointer
    // comes back into the client area (Qt reports the next leave itself)
    // or the window hides.
    void watchPointerLeaving(QWidget *window);
    bool isWatchingPointer(const QWidget *window) const;

Q_SIGNALS:
    void pointerLeftFrame(QWidget *window);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void checkPointerWatch();

    // The pointer on a frame raises no event, neither when it moves on nor
    // when it leaves: it is looked at on this timer, which runs only while
    // a watched window has the pointer on its frame.
    QBasicTimer m_frameWatch;
    QList<QPointer<QWidget>> m_watched;
    bool m_heldSeen = false; // told in the log once per hold
};
