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

    // What the system does with a message nobody handles: nothing, result 0.
    static qintptr DefWindowProc(TMessage &Message);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    TWndMethod m_wndProc;
    QHash<unsigned, int> m_timers; // caller's identifier -> system timer id
};
