/*
 * Thin forwards to QObject's own timers; a killed id gets no further QTimerEvents.
 */
#include "SystemTimer.h"

#include <QObject>

int StartSystemTimer(QObject *receiver, int interval)
{
    return receiver->startTimer(interval);
}

void StopSystemTimer(QObject *receiver, int timerId)
{
    receiver->killTimer(timerId);
}
