/*
 * Maps caller-chosen timer identifiers to system timer ids started on this object. Each timer
 * event from a known id becomes a WM_TIMER message for the window procedure, and the destructor
 * stops any timers still running.
 */
#include "TUtilityWindow.h"

#include <QTimerEvent>

#include "SystemTimer.h"

TUtilityWindow::TUtilityWindow(TWndMethod wndProc, QObject *parent)
    : QObject(parent), m_wndProc(std::move(wndProc))
{
}

TUtilityWindow::~TUtilityWindow()
{
    for (int qtId : std::as_const(m_timers))
        StopSystemTimer(this, qtId);
}

unsigned TUtilityWindow::SetTimer(unsigned id, int interval)
{
    if (id == 0)
        return 0;
    // Restarting an id stops its old system timer first, so one id never has two running. A value
    // of 0 from take means the id had no timer. If the new start fails, the id stays unmapped.
    if (int old = m_timers.take(id))
        StopSystemTimer(this, old);
    const int qtId = StartSystemTimer(this, interval);
    if (qtId == 0)
        return 0;
    m_timers.insert(id, qtId);
    return id;
}

bool TUtilityWindow::KillTimer(unsigned id)
{
    const int qtId = m_timers.take(id);
    if (qtId == 0)
        return false;
    StopSystemTimer(this, qtId);
    return true;
}

qintptr TUtilityWindow::DefWindowProc(TMessage &Message)
{
    Q_UNUSED(Message);
    return 0;
}

void TUtilityWindow::timerEvent(QTimerEvent *event)
{
    // A timer id missing from the map maps to 0 and is ignored.
    const unsigned id = m_timers.key(event->timerId(), 0);
    if (id == 0)
        return;
    TMessage message{WM_TIMER, id, 0, 0};
    if (m_wndProc)
        m_wndProc(message);
}
