/*
 * Implements the platform timer calls with Qt's own object timers, counting starts, stops and
 * delivered timer events in one static state that the SystemTimerSeam accessors read. Each
 * successful start puts the shared tick counter on the receiver as an event filter, and
 * setExhausted makes every start return 0 without asking Qt.
 */
#include "SystemTimerSeam.h"

#include <QEvent>
#include <QObject>
#include <QSet>

#include "SystemTimer.h"

namespace {

struct SeamState
{
    bool exhausted = false;
    int starts = 0;
    int stops = 0;
    int ticks = 0;
    QSet<int> running;
};

SeamState &state()
{
    static SeamState s;
    return s;
}

// Counts the ticks at the receivers of the seam's timers, which take no
// timers of any other kind.
class TickCounter : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            ++state().ticks;
        return false;
    }
};

// Never deleted: receivers may outlive any one test.
TickCounter *tickCounter = nullptr;

} // namespace

int StartSystemTimer(QObject *receiver, int interval)
{
    if (state().exhausted)
        return 0;
    const int id = receiver->startTimer(interval);
    if (id == 0)
        return 0;
    if (!tickCounter)
        tickCounter = new TickCounter;
    // Removing before installing keeps the filter on the receiver once, so a receiver that starts
    // several timers does not count each tick twice.
    receiver->removeEventFilter(tickCounter);
    receiver->installEventFilter(tickCounter);
    ++state().starts;
    state().running.insert(id);
    return id;
}

void StopSystemTimer(QObject *receiver, int timerId)
{
    receiver->killTimer(timerId);
    ++state().stops;
    state().running.remove(timerId);
}

namespace SystemTimerSeam {

void reset()
{
    SeamState &s = state();
    s.exhausted = false;
    s.starts = 0;
    s.stops = 0;
    // The running set is left alone here, so running() still reports timers started before the
    // reset and not yet stopped.
    s.ticks = 0;
}

void setExhausted(bool exhausted)
{
    state().exhausted = exhausted;
}

int starts()
{
    return state().starts;
}

int stops()
{
    return state().stops;
}

int running()
{
    return int(state().running.size());
}

int ticks()
{
    return state().ticks;
}

} // namespace SystemTimerSeam
