#include "TUtilityWindow.h"

#include <QTimerEvent>

namespace {
bool timersExhausted = false;
}

TUtilityWindow::TUtilityWindow(TWndMethod wndProc, QObject *parent)
    : QObject(parent), m_wndProc(std::move(wndProc))
{
}

TUtilityWindow::~TUtilityWindow()
{
    for (int qtId : std::as_const(m_timers))
        killTimer(qtId);
}

unsigned TUtilityWindow::SetTimer(unsigned id, int interval)
{
    ++m_setCount;
    if (id == 0 || timersExhausted)
        return 0;
    if (int old = m_timers.take(id))
        killTimer(old);
    const int qtId = startTimer(interval);
    if (qtId == 0)
        return 0;
    m_timers.insert(id, qtId);
    return id;
}

bool TUtilityWindow::KillTimer(unsigned id)
{
    ++m_killCount;
    const int qtId = m_timers.take(id);
    if (qtId == 0)
        return false;
    killTimer(qtId);
    return true;
}

qintptr TUtilityWindow::DefWindowProc(TMessage &Message)
{
    Q_UNUSED(Message);
    return 0;
}

void TUtilityWindow::setTimersExhaustedForTests(bool exhausted)
{
    timersExhausted = exhausted;
}

void TUtilityWindow::timerEvent(QTimerEvent *event)
{
    const unsigned id = m_timers.key(event->timerId(), 0);
    if (id == 0)
        return;
    ++m_tickCount;
    TMessage message{WM_TIMER, id, 0, 0};
    if (m_wndProc)
        m_wndProc(message);
}
