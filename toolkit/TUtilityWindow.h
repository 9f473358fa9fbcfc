#pragma once

#include <QHash>
#include <QObject>

#include <functional>

#include "Messages.h"

// A hidden utility window: an invisible object whose timers deliver WM_TIMER
// messages (WParam = the timer's identifier) to a window procedure. Timers
// are named by the caller's identifiers, as with SetTimer and KillTimer.
class TUtilityWindow : public QObject
{
    Q_OBJECT

public:
    using TWndMethod = std::function<void(TMessage &Message)>;

    explicit TUtilityWindow(TWndMethod wndProc, QObject *parent = nullptr);
    ~TUtilityWindow() override;

    // Starts (or restarts) timer id; returns id, or 0 when no timer can be had.
    unsigned SetTimer(unsigned id, int interval);
    // Stops timer id; false when it was not running.
    bool KillTimer(unsigned id);
    bool TimerActive(unsigned id) const { return m_timers.contains(id); }

    // What the system does with a message nobody handles: nothing, result 0.
    static qintptr DefWindowProc(TMessage &Message);

    // Diagnostics: timers started and stopped, ticks delivered.
    int SetTimerCount() const { return m_setCount; }
    int KillTimerCount() const { return m_killCount; }
    int TickCount() const { return m_tickCount; }

    // Test only: makes every later SetTimer fail as if the system had run
    // out of timers.
    static void setTimersExhaustedForTests(bool exhausted);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    TWndMethod m_wndProc;
    QHash<unsigned, int> m_timers; // caller's identifier -> Qt timer id
    int m_setCount = 0;
    int m_killCount = 0;
    int m_tickCount = 0;
};
