#include "PointerWatch.h"

#include <QCursor>
#include <QDebug>
#include <QGuiApplication>
#include <QTimerEvent>
#include <QWidget>

#include "FormGeometry.h"
#include "KeeperLog.h"
#include "XServerQuery.h"

namespace {

// How often the pointer is looked at while it is on a watched frame: often
// enough that leaving a popup's caption bar closes it at once to the eye.
constexpr int FrameWatchInterval = 50;

} // namespace

PointerWatch::PointerWatch(QObject *parent)
    : QObject(parent)
{
}

PointerWatch::PointerPlace PointerWatch::pointerPlace(const QWidget *window)
{
    if (!window || !window->isVisible())
        return PointerPlace::Outside;
    if (XServerQuery::available()) {
        // A window just shown is still where it was made until the window
        // manager maps it: the pointer there is on whatever lies beneath.
        if (!XServerQuery::mapped(window))
            return PointerPlace::Outside;
        // Where the window manager has the window now: Qt learns it only
        // after a move or resize has ended.
        const auto pointer = XServerQuery::pointer();
        const auto client = XServerQuery::clientArea(window);
        if (pointer && client) {
            const QRect frame = client->marginsAdded(
                XServerQuery::frameExtents(window).value_or(QMargins()));
            return client->contains(pointer->position) ? PointerPlace::ClientArea
                   : frame.contains(pointer->position) ? PointerPlace::Frame
                                                       : PointerPlace::Outside;
        }
    }
    const QPoint pointer = QCursor::pos();
    const QRect client = window->geometry();
    const QRect frame = client.marginsAdded(frameMargins(const_cast<QWidget *>(window)));
    return client.contains(pointer)  ? PointerPlace::ClientArea
           : frame.contains(pointer) ? PointerPlace::Frame
                                     : PointerPlace::Outside;
}

bool PointerWatch::mouseButtonHeld()
{
    if (XServerQuery::available()) {
        if (const auto pointer = XServerQuery::pointer())
            return pointer->buttonHeld;
    }
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}

// The leave of a window's client area comes while the pointer may still be
// on the window's own frame (its caption bar or edges), and leaving the frame
// afterwards raises nothing: the frame is watched, and leaving it counts as
// the leave. While a mouse button is held off the window's owner, the user
// drags or sizes the window by its frame, and the window follows the
// pointer; held on the owner, the button is a click there, which decides for
// itself. While the frame is watched already, the watch tells when the
// pointer has left it.
PointerWatch::LeaveAction PointerWatch::leaveAction(PointerPlace place, bool buttonHeld,
                                                    bool onOwner, bool closesOnLeave,
                                                    bool watched)
{
    if (!closesOnLeave)
        return LeaveAction::KeepOpen;
    switch (place) {
    case PointerPlace::ClientArea:
        return LeaveAction::KeepOpen;
    case PointerPlace::Frame:
        return LeaveAction::WatchFrame;
    case PointerPlace::Outside:
        break;
    }
    return watched || (buttonHeld && !onOwner) ? LeaveAction::WatchFrame : LeaveAction::Close;
}

PointerWatch::LeaveAction PointerWatch::pointerLeaving(QWidget *window, bool onOwner,
                                                       bool closesOnLeave)
{
    const PointerPlace place = pointerPlace(window);
    const bool held = mouseButtonHeld();
    const bool watched = isWatchingPointer(window);
    const LeaveAction action = leaveAction(place, held, onOwner, closesOnLeave, watched);
    qCDebug(lcKeeper) << "pointer leaving" << window << "pointer" << place
                      << "button held" << held << "on its owner" << onOwner
                      << "closes on leave" << closesOnLeave << "watched" << watched << "->"
                      << action;
    if (action == LeaveAction::WatchFrame)
        watchPointerLeaving(window);
    return action;
}

// The first look comes from the event loop, after the caller has acted on
// its decision: a window whose pointer left its frame meanwhile is told so
// only once its owner holds it open for that.
void PointerWatch::watchPointerLeaving(QWidget *window)
{
    if (!window)
        return;
    if (!isWatchingPointer(window)) {
        m_watched << window;
        qCDebug(lcKeeper) << "watching the pointer on the frame of" << window;
    }
    if (!m_frameWatch.isActive())
        m_frameWatch.start(FrameWatchInterval, this);
}

bool PointerWatch::isWatchingPointer(const QWidget *window) const
{
    for (const QPointer<QWidget> &watched : m_watched)
        if (watched == window)
            return true;
    return false;
}

void PointerWatch::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_frameWatch.timerId())
        checkPointerWatch();
    else
        QObject::timerEvent(event);
}

// A mouse button held means the user drags or sizes a window by its frame:
// the window follows the pointer, so it has not left, whatever Qt thinks.
// Nor has it come back: the window moves between the readings of the pointer
// and of the window, which may then show the pointer in the client area for a
// moment, and the window manager's grab keeps Qt's leave from telling when it
// is off the window again.
void PointerWatch::checkPointerWatch()
{
    QList<QPointer<QWidget>> left;
    const bool held = mouseButtonHeld();
    for (auto it = m_watched.begin(); it != m_watched.end();) {
        QWidget *window = *it;
        const PointerPlace place = pointerPlace(window);
        if (!window || !window->isVisible()) {
            qCDebug(lcKeeper) << "watch ends: the window is gone or hidden" << window;
            it = m_watched.erase(it);
        } else if (place == PointerPlace::ClientArea && !held) {
            qCDebug(lcKeeper) << "watch ends: the pointer is back in the client area of"
                              << window;
            it = m_watched.erase(it);
        } else if (place == PointerPlace::Outside && !held) {
            qCDebug(lcKeeper) << "the pointer left the frame of" << window;
            left << window;
            it = m_watched.erase(it);
        } else {
            if (held != m_heldSeen)
                qCDebug(lcKeeper) << "kept open while a button is held:" << window
                                  << "pointer" << place;
            ++it;
        }
    }
    m_heldSeen = held && !m_watched.isEmpty();
    if (m_watched.isEmpty())
        m_frameWatch.stop();
    else if (!m_frameWatch.isActive())
        m_frameWatch.start(FrameWatchInterval, this);
    for (const QPointer<QWidget> &window : left)
        if (window)
            emit pointerLeftFrame(window);
}
