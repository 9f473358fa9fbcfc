#pragma once

class QObject;

// The platform's timers behind TUtilityWindow's SetTimer and KillTimer:
// StartSystemTimer returns the new timer's id, or 0 when the system has
// none to give; the receiver then gets a QTimerEvent at each interval. They
// are a source file of their own, so that a program linking the toolkit
// can bring its own (a test that needs the system out of timers does).
int StartSystemTimer(QObject *receiver, int interval);
void StopSystemTimer(QObject *receiver, int timerId);
